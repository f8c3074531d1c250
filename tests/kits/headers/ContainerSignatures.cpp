// BTabView and BTab (TabView.h), BBox (Box.h) and BAlert (Alert.h), held to the platform's
// signatures, defaults and hooks.
#include <Alert.h>
#include <Box.h>
#include <TabView.h>

#include "SignatureChecks.h"

// BTabView and BTab.
static_assert(B_TAB_FIRST == 999 && B_TAB_FRONT == 1000 && B_TAB_ANY == 1001);
HOLDS_BASE(BView, BTabView);
// A tab is archivable but is no view itself, which is why its drawing hooks below take the view to
// draw in as an argument.
HOLDS_BASE(BArchivable, BTab);
HOLDS_CONSTRUCTOR(BTabView, BRect, const char*);
HOLDS_CONSTRUCTOR(BTabView, BRect, const char*, button_width, uint32, uint32);
HOLDS_METHOD(BTabView, int32, CountTabs, () const);
HOLDS_METHOD(BTabView, BView*, ViewForTab, (int32) const);
HOLDS_METHOD(BTabView, BView*, ContainerView, () const);
HOLDS_METHOD(BTabView, int32, Selection, () const);
HOLDS_METHOD(BTabView, int32, FocusTab, () const);
HOLDS_METHOD(BTabView, float, TabHeight, () const);
HOLDS_METHOD(BTabView, button_width, TabWidth, () const);
// The tab argument is left out, so AddTab needs a default for it, although it is also a virtual
// hook.
HOLDS_CALL(BTabView, AddTab(static_cast<BView*>(NULL)));

// Constness is part of what override matches: TabAt and TabFrame are const here, and a platform
// hook without it would leave these two overriding nothing.
struct TabViewHooks : BTabView
{
    void AddTab(BView*, BTab*) override;
    BTab* RemoveTab(int32) override;
    BTab* TabAt(int32) const override;
    void Select(int32) override;
    void SetFocusTab(int32, bool) override;
    void SetTabHeight(float) override;
    void SetTabWidth(button_width) override;
    BRect TabFrame(int32) const override;
    BRect DrawTabs() override;
    void DrawBox(BRect) override;
};

HOLDS_CONSTRUCTOR(BTab);
HOLDS_CONSTRUCTOR(BTab, BView*);
HOLDS_METHOD(BTab, const char*, Label, () const);
HOLDS_METHOD(BTab, BView*, View, () const);
HOLDS_METHOD(BTab, bool, IsSelected, () const);
HOLDS_METHOD(BTab, bool, IsEnabled, () const);
HOLDS_METHOD(BTab, void, MakeFocus, (bool));
HOLDS_CALL(BTab, MakeFocus());
HOLDS_METHOD(BTab, bool, IsFocus, () const);
// The fourth argument of DrawTab is left out. The position has to be a tab_position, since a plain
// int such as 999 does not convert to an enum.
HOLDS_CALL(BTab, DrawTab(static_cast<BView*>(NULL), BRect(), B_TAB_FIRST));

struct TabHooks : BTab
{
    void SetLabel(const char*) override;
    void SetView(BView*) override;
    void Select(BView*) override;
    void Deselect() override;
    void SetEnabled(bool) override;
    void DrawTab(BView*, BRect, tab_position, bool) override;
    void DrawLabel(BView*, BRect) override;
    void DrawFocusMark(BView*, BRect) override;
};

// BBox: every argument after the frame has a default.
HOLDS_BASE(BView, BBox);
HOLDS_CONSTRUCTOR(BBox, BRect);
HOLDS_CONSTRUCTOR(BBox, BRect, const char*, uint32, uint32, border_style);
HOLDS_METHOD(BBox, border_style, Border, () const);
HOLDS_METHOD(BBox, void, SetLabel, (const char*));
// The two setters differ in their result as well: text returns nothing and a view returns a
// status. Both take pointers, so a bare NULL is ambiguous and needs a cast.
HOLDS_METHOD(BBox, status_t, SetLabel, (BView*));
HOLDS_METHOD(BBox, const char*, Label, () const);
HOLDS_METHOD(BBox, BView*, LabelView, () const);

struct BoxHooks : BBox
{
    void SetBorder(border_style) override;
};

// BAlert: a window; Go() waits for the answer, Go(BInvoker*) sends it.
static_assert(B_EMPTY_ALERT == 0 && B_INFO_ALERT == 1 && B_IDEA_ALERT == 2);
static_assert(B_WARNING_ALERT == 3 && B_STOP_ALERT == 4);
static_assert(B_EVEN_SPACING == 0 && B_OFFSET_SPACING == 1);
HOLDS_BASE(BWindow, BAlert);
HOLDS_CONSTRUCTOR(BAlert, const char*, const char*, const char*);
// The type of the seventh argument chooses between this constructor and the next, not its value:
// B_INFO_ALERT and B_OFFSET_SPACING are both 1, yet the first selects this one and the second the
// one with a spacing.
HOLDS_CONSTRUCTOR(BAlert, const char*, const char*, const char*, const char*, const char*,
                  button_width, alert_type);
HOLDS_CONSTRUCTOR(BAlert, const char*, const char*, const char*, const char*, const char*,
                  button_width, button_spacing);
HOLDS_CONSTRUCTOR(BAlert, const char*, const char*, const char*, const char*, const char*,
                  button_width, button_spacing, alert_type);
// The number is the index of the pressed button, counted as ButtonAt counts. The BInvoker form
// returns a status instead, so its result must not be read as a choice.
HOLDS_METHOD(BAlert, int32, Go, ());
HOLDS_METHOD(BAlert, status_t, Go, (BInvoker*));
HOLDS_METHOD(BAlert, void, SetShortcut, (int32, char));
HOLDS_METHOD(BAlert, char, Shortcut, (int32) const);
HOLDS_METHOD(BAlert, BButton*, ButtonAt, (int32) const);
HOLDS_METHOD(BAlert, BTextView*, TextView, () const);
