// The scripting vocabulary shared with the dock. Every text below exists once, as the
// constant declared here, and is passed around as a pointer to it: Request, Fetch and Apply
// tell sections, groups and request names apart by address, so callers pass these constants
// and never a copy of their text.
#ifndef DOCK_PROTOCOL_H
#define DOCK_PROTOCOL_H

#include <GraphicsDefs.h>
#include <OS.h>
#include <SupportDefs.h>

// Where every request goes: the application that answers to the platform's own Deskbar
// signature, and in it the window named "Dock".
extern const char kDockSignature[];
extern const char kWindowProperty[];

// "Dock" names the dock's window and the section of the dock-wide settings; "Tabs" names the
// section of the tab collection. Both also label the window's two pages.
extern const char kDock[];
extern const char kTabs[];

// Groups understood by Request.
extern const char kGroupAll[];
extern const char kGroupCommon[];

// Request names of the section "Tabs"; neither text is sent to the dock.
extern const char kCountTabs[];
extern const char kTabSameColor[];

// Dock-wide properties, in the order in which the start-up load reads them.
extern const char kAutoHide[];
extern const char kBackColor[];
extern const char kHideEffectDelay[];
extern const char kAlwaysOnTop[];
extern const char kDockLocation[];
extern const char kDrawOuterFrame[];
extern const char kTransparentMenus[];
extern const char kShowToolTips[];
extern const char kHideStandardDeskbar[];
extern const char kUseWindowShapping[];

// Tab properties ("AutoHide" above is one of them too).
extern const char kName[];
extern const char kDrawCpuUsageBars[];
extern const char kDoAlphaBlendedActiveHandles[];
extern const char kFrameColor[];

// The tab collection: "tab" for one tab, "tabs" when the collection is counted.
extern const char kTab[];
extern const char kTabsCollection[];

// Fields of requests and replies.
extern const char kData[];
extern const char kError[];
extern const char kResponse[];

// Values of "DockLocation".
extern const char kTop[];
extern const char kBottom[];
extern const char kLeft[];
extern const char kRight[];

// Shown in place of a tab's name when the dock could not be asked for it.
extern const char kNameFetchFailure[];

// One step of the delay slider is a fifth of a second; the dock counts in microseconds.
const int32 kDelayStep = 200000;

class BMessage;

// A colour travels as exactly four bytes of B_RGB_COLOR_TYPE, red, green, blue, alpha, added
// as one fixed-size item. FindColor fails (and leaves the colour alone) for a field that is
// missing, of another type, or not four bytes long.
status_t AddColor(BMessage* message, const char* name, rgb_color color);
status_t FindColor(const BMessage& message, const char* name, rgb_color* color);

// A colour control's int32 value holds red, green and blue from the highest byte down and
// 0 in the lowest; the alpha byte is not carried.
int32 ColorControlValue(rgb_color color);

#endif // DOCK_PROTOCOL_H
