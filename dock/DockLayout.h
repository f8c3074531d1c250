// Where the dock sits on the screen and where its tabs sit in it: a bar along the chosen edge,
// centred, as long as its tabs need. Each tab starts with its handle, a grip across the bar,
// and goes on with its body, which shows its name; a collapsed tab (a tab that hides itself
// while the pointer is elsewhere) is its handle alone. When the tabs do not fit the screen
// their bodies shrink, down to a minimum; beyond that the bar shows as many tabs as fit along
// the edge and ends in an overflow mark that stands for the tabs it does not show.
#ifndef DOCK_LAYOUT_H
#define DOCK_LAYOUT_H

#include <vector>

#include <DesktopIntegration.h>
#include <Rect.h>

class DockLayout
{
public:
    static constexpr float kBarThickness = 30;       // of a bar at the top or bottom
    static constexpr float kSideBarThickness = 110;  // of a bar at the left or right
    static constexpr float kTabLength = 100;         // along a horizontal bar, with room
    static constexpr float kMinTabLength = 48;       // still a few letters of a name
    static constexpr float kTabHeight = 22;          // stacked in a vertical bar, with room
    static constexpr float kMinTabHeight = 16;       // still a line of text
    static constexpr float kHandleLength = 8;        // a handle across a horizontal bar
    static constexpr float kHandleHeight = 6;        // a handle across a vertical bar
    static constexpr float kInset = 4;               // between the bar's edge and its tabs
    static constexpr float kGap = 4;                 // between two tabs
    static constexpr float kOverflowMarkLength = 16; // along the bar
    // What stays on the screen of an auto-hidden bar, for the pointer to touch.
    static constexpr float kHiddenStrip = 2;

    // location is "top", "bottom", "left" or "right" (anything else counts as "bottom");
    // screen is the frame of the screen the bar is on. collapsed has one entry per tab.
    DockLayout(const char* location, const std::vector<bool>& collapsed, BRect screen);
    // That many tabs, none collapsed.
    DockLayout(const char* location, int32 tabCount, BRect screen);

    bool IsVertical() const { return fVertical; }

    // The window's frame on the screen, shown and auto-hidden.
    BRect WindowFrame() const;
    BRect HiddenFrame() const;
    // The edge the shown bar keeps free of other windows.
    BPrivate::WindowStrut Strut() const;

    // How many tabs are shown: the first ones, all of them unless the bar overflows.
    int32 CountShownTabs() const { return (int32)fStarts.size(); }
    // A shown tab, its handle and its body, in the window's coordinates; a collapsed tab
    // has no body (an invalid rectangle).
    BRect TabFrame(int32 index) const;
    BRect HandleFrame(int32 index) const;
    BRect BodyFrame(int32 index) const;
    bool IsCollapsed(int32 index) const;
    // The shown tab at a point of the window, or -1.
    int32 TabAt(BPoint where) const;
    bool Overflows() const { return CountShownTabs() < (int32)fCollapsed.size(); }
    // The overflow mark at the bar's far end, in the window's coordinates; only when the bar
    // overflows.
    BRect OverflowFrame() const;

private:
    float _Thickness() const { return fVertical ? kSideBarThickness : kBarThickness; }
    float _HandleLength() const { return fVertical ? kHandleHeight : kHandleLength; }
    float _LengthOf(int32 index) const;
    // The length of a bar holding the first count tabs with bodies of that length, plus the
    // overflow mark.
    float _LengthFor(int32 count, float body, bool mark) const;
    void _Fit(float room);
    // A stretch along the bar, across its whole thickness inside the inset.
    BRect _Across(float start, float length) const;

    bool fVertical;
    bool fAtStart; // top or left
    std::vector<bool> fCollapsed;
    BRect fScreen;
    float fTabLength; // of each shown tab that is not collapsed
    std::vector<float> fStarts;
    float fLength; // of the bar, along its edge
};

#endif // DOCK_LAYOUT_H
