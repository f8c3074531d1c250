// A view that shows one of several pages, chosen by a row of tabs along its top.
#ifndef _TAB_VIEW_H
#define _TAB_VIEW_H

#include <vector>

#include <Archivable.h>
#include <InterfaceDefs.h>
#include <View.h>

class BTabView;

enum tab_position
{
    B_TAB_FIRST = 999,
    B_TAB_FRONT,
    B_TAB_ANY
};

// One tab of a BTabView and the page view it brings to the front. The label is the page
// view's name: SetLabel renames the view, and does nothing while the tab has no view.
class BTab : public BArchivable
{
public:
    BTab(BView* contentsView = NULL);
    // "_disable" for a disabled tab and, archived deep, the page in "_view" (archived as
    // shown: the tab view shows the selected page). Whether the tab is selected is the tab
    // view's to archive.
    BTab(BMessage* archive);
    virtual ~BTab();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    const char* Label() const;
    virtual void SetLabel(const char* label);

    bool IsSelected() const;
    // Shows the page inside owner, the tab view's container; Deselect hides it again.
    virtual void Select(BView* owner);
    virtual void Deselect();

    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;

    void MakeFocus(bool focus = true);
    bool IsFocus() const;

    // The tab does not own a view that it has not been given by a tab view; a view set here
    // replaces the old one, which is deleted when it belonged to a tab view's container.
    virtual void SetView(BView* view);
    BView* View() const;

    virtual void DrawFocusMark(BView* owner, BRect frame);
    virtual void DrawLabel(BView* owner, BRect frame);
    virtual void DrawTab(BView* owner, BRect frame, tab_position position, bool full = true);

private:
    friend class BTabView;

    void _Attach(BTabView* tabView);
    void _Detach();
    void _HideView();
    void _ShowView();

    BView* fView;
    BTabView* fTabView;
    bool fViewHidden;
    bool fSelected;
    bool fEnabled;
    bool fFocus;
};

// The pages live in one container view, the tab view's first child, which fills the area
// below the tabs; every page is a child of the container and only the selected one is shown.
// TabHeight is the font's ascent + descent + leading, rounded up, plus 8.
class BTabView : public BView
{
public:
    BTabView(BRect frame, const char* name, button_width width = B_WIDTH_AS_USUAL,
             uint32 resizingMode = B_FOLLOW_ALL,
             uint32 flags = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP |
                            B_FRAME_EVENTS | B_NAVIGABLE);
    // Besides the view's fields: the tab width ("_but_width"), the tab height
    // ("_tab_height"), the selected tab ("_sel") and, archived deep, the tabs with their
    // pages ("_l_tabs"). The container is made anew.
    BTabView(BMessage* archive);
    virtual ~BTabView();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    // Appends a tab at the right; a NULL tab makes a new one. The tab view owns the tab and
    // its page from now on. The first tab added is selected.
    virtual void AddTab(BView* target, BTab* tab = NULL);
    // Takes the tab and its page out; neither is deleted.
    virtual BTab* RemoveTab(int32 index);

    virtual BTab* TabAt(int32 index) const;
    int32 CountTabs() const;
    BView* ViewForTab(int32 index) const;
    BView* ContainerView() const;

    virtual void Select(int32 index);
    int32 Selection() const;
    virtual void SetFocusTab(int32 index, bool focus);
    int32 FocusTab() const;

    virtual void SetTabHeight(float height);
    float TabHeight() const;
    virtual void SetTabWidth(button_width width);
    button_width TabWidth() const;

    virtual BRect TabFrame(int32 index) const;
    virtual BRect DrawTabs();
    virtual void DrawBox(BRect selectedTabFrame);

    virtual void Draw(BRect updateRect);
    virtual void AttachedToWindow();
    virtual void MouseDown(BPoint where);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void MakeFocus(bool focus = true);
    virtual void FrameResized(float width, float height);

private:
    friend class BTab;

    void _AddContainer();
    float _TabWidth(int32 index) const;
    float _Slant() const;
    void _LayoutContainer();
    void _InvalidateTabs();
    void _MoveFocusOutOf(BView* page);
    void _FocusAfterRemoving(int32 index);
    int32 _TabAt(BPoint where) const;
    int32 _NextEnabledTab(int32 from, int32 step) const;

    std::vector<BTab*> fTabs;
    BView* fContainerView;
    button_width fTabWidthSetting;
    float fTabHeight;
    int32 fSelection;
    int32 fFocusTab;
};

#endif // _TAB_VIEW_H
