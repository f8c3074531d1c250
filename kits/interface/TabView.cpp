/*
 * Shows one page at a time under a row of overlapping tabs. Each BTab ties a page to its own
 * state, while the BTabView holds the order of the tabs and the indices of the front tab and the
 * focused tab. The pages share one container view below the row, where changing the front tab
 * hides the old page and shows the new one. Mouse and arrow keys both lead to Select() and
 * SetFocusTab(), which keep the indices and the tabs' own flags in step. The container has to
 * exist before the first tab is added, since attaching a tab puts its page there.
 */
#include <TabView.h>

#include <algorithm>
#include <cmath>

#include <ArchiveFields.h>
#include <ControlLook.h>
#include <Font.h>
#include <ViewPrivate.h>
#include <Window.h>

namespace {

// The first tab starts this far from the tab view's left edge.
const float kTabOffset = 6.0f;
// Room between a tab's label and its slanted sides.
const float kLabelPadding = 8.0f;
// The width of every tab of a B_WIDTH_AS_USUAL tab view, unless a label needs more.
const float kUsualTabWidth = 80.0f;

// The container of the pages. It draws the page area's raised edges over the pages, so
// that a page can fill the whole area and still sit in a frame.
class TabContainerView : public BView
{
public:
    // B_DRAW_ON_CHILDREN is what gets DrawAfterChildren() called, and B_FRAME_EVENTS is what gets
    // FrameResized() called; the frame drawing depends on both flags.
    TabContainerView(BRect frame)
        : BView(frame, "view container", B_FOLLOW_ALL,
                B_WILL_DRAW | B_DRAW_ON_CHILDREN | B_FRAME_EVENTS)
    {
        SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    }

    void DrawAfterChildren(BRect updateRect) override
    {
        BPrivate::ControlLook::Default().DrawTabPageFrame(this, Bounds());
    }

    void FrameResized(float width, float height) override
    {
        BView::FrameResized(width, height);
        // The right and bottom edges move.
        Invalidate();
    }
};

} // namespace

// #pragma mark - BTab

BTab::BTab(BView* contentsView)
    : fView(contentsView), fTabView(NULL), fViewHidden(false), fSelected(false), fEnabled(true),
      fFocus(false)
{
}

// The page starts as not hidden by the tab, because Archive() takes the tab's own Hide() out of
// the page's archive. A missing page leaves a tab with a NULL view, which the other methods allow
// for.
BTab::BTab(BMessage* archive)
    : BArchivable(archive), fView(BPrivate::InstantiateArchived<BView>(archive, "_view", 0)),
      fTabView(NULL), fViewHidden(false), fSelected(false),
      fEnabled(!BPrivate::ArchivedBool(archive, "_disable")), fFocus(false)
{
}

status_t BTab::Archive(BMessage* archive, bool deep) const
{
    status_t status = BArchivable::Archive(archive, deep);
    // Only a disabled tab gets this field, so an archive without it yields an enabled tab.
    if (status == B_OK && !fEnabled)
        status = archive->AddBool("_disable", true);
    if (status != B_OK || !deep || fView == NULL)
        return status;
    BMessage page;
    status = fView->Archive(&page, deep);
    // Hide() calls nest, so the stored count can hold one from the tab and more from the page's
    // owner. A count of 2 is written as 1, and a count of 1 is dropped altogether, which leaves
    // the page shown when it is restored.
    int32 hidden = 0;
    if (status == B_OK && fViewHidden && page.FindInt32("_hidden", &hidden) == B_OK) {
        // The tab's own Hide() is not the page's.
        status = hidden > 1 ? page.ReplaceInt32("_hidden", hidden - 1) : page.RemoveName("_hidden");
    }
    if (status == B_OK)
        status = archive->AddMessage("_view", &page);
    return status;
}

BArchivable* BTab::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BTab"))
        return NULL;
    return new BTab(archive);
}

BTab::~BTab()
{
    // A page still in the container goes with the view hierarchy; a page that never made it
    // into a tab view is the tab's to free.
    if (fView != NULL && fView->Parent() == NULL)
        delete fView;
}

// A tab stores no label of its own: the page's name serves as the label, so a tab without a page
// has none. Callers have to cope with NULL.
const char* BTab::Label() const
{
    return fView != NULL ? fView->Name() : NULL;
}

void BTab::SetLabel(const char* label)
{
    if (fView == NULL)
        return;
    fView->SetName(label);
    if (fTabView != NULL)
        fTabView->_InvalidateTabs();
}

bool BTab::IsSelected() const
{
    return fSelected;
}

// Hides the page at most once on the tab's behalf. Since Hide() calls add up, fViewHidden makes
// sure that a single Show() in _ShowView() undoes it, and a page hidden by its owner stays hidden.
void BTab::_HideView()
{
    if (fView != NULL && !fViewHidden) {
        fView->Hide();
        fViewHidden = true;
    }
}

void BTab::_ShowView()
{
    if (fView != NULL && fViewHidden) {
        fView->Show();
        fViewHidden = false;
    }
}

// Brings the page under the given owner if it is somewhere else, then lifts the tab's own hiding.
// It changes this tab alone; BTabView::Select() is what deselects the previous one.
void BTab::Select(BView* owner)
{
    if (fView != NULL && owner != NULL && fView->Parent() != owner) {
        if (fView->Parent() != NULL)
            fView->RemoveSelf();
        owner->AddChild(fView);
    }
    _ShowView();
    fSelected = true;
}

void BTab::Deselect()
{
    _HideView();
    fSelected = false;
}

void BTab::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    if (fTabView != NULL)
        fTabView->_InvalidateTabs();
}

bool BTab::IsEnabled() const
{
    return fEnabled;
}

void BTab::MakeFocus(bool focus)
{
    fFocus = focus;
}

bool BTab::IsFocus() const
{
    return fFocus;
}

// Swaps the page while the tab keeps its place and selection. A page that sits in the container is
// deleted here, so pointers to it are dead afterwards.
void BTab::SetView(BView* view)
{
    if (view == fView)
        return;
    BView* container = fTabView != NULL ? fTabView->ContainerView() : NULL;
    if (fView != NULL && container != NULL && fView->Parent() == container) {
        fView->RemoveSelf();
        delete fView;
    }
    fView = view;
    // The flag described the old page. The new one has not been hidden by this tab yet, and a
    // stale true would make _HideView() skip it.
    fViewHidden = false;
    if (fView != NULL && container != NULL) {
        // Hiding comes before AddChild(), so that the page of a tab in the background never
        // appears on screen.
        if (!fSelected)
            _HideView();
        container->AddChild(fView);
    }
    if (fTabView != NULL)
        fTabView->_InvalidateTabs();
}

BView* BTab::View() const
{
    return fView;
}

// Takes the tab into a tab view with its page hidden and unselected; showing it is left to
// Select(). A page that still has another parent is removed first, as a view can have only one.
void BTab::_Attach(BTabView* tabView)
{
    fTabView = tabView;
    fSelected = false;
    if (fView == NULL)
        return;
    if (fView->Parent() != NULL)
        fView->RemoveSelf();
    _HideView();
    tabView->ContainerView()->AddChild(fView);
}

// Undoes _Attach(). The page ends up without a parent, so the tab's destructor will free it unless
// the page is given a new parent first.
void BTab::_Detach()
{
    if (fView != NULL && fView->Parent() != NULL)
        fView->RemoveSelf();
    // The page leaves as the ordinary, shown view it came in as.
    _ShowView();
    fTabView = NULL;
    fSelected = false;
    fFocus = false;
}

// Centres the underline with the same arithmetic as DrawLabel(), so that the line sits exactly
// under the text. Both depend on the owner's current font.
void BTab::DrawFocusMark(BView* owner, BRect frame)
{
    const char* label = Label();
    float width = owner->StringWidth(label != NULL ? label : "");
    float left = floorf(frame.left + (frame.Width() - width) / 2);
    BPrivate::ControlLook::Default().DrawFocusUnderline(owner, left, left + width,
                                                        frame.bottom - 4);
}

void BTab::DrawLabel(BView* owner, BRect frame)
{
    const char* label = Label();
    if (label == NULL)
        return;
    font_height height;
    owner->GetFontHeight(&height);
    float width = owner->StringWidth(label);
    float x = floorf(frame.left + (frame.Width() - width) / 2);
    // Centres the text by its ascent and descent, then moves it down one pixel. With a frame top
    // of 0, a height of 23, an ascent of 11 and a descent of 3, the baseline is floor((23 + 11 -
    // 3) / 2) + 1 = 16.
    float y = floorf(frame.top + (frame.Height() + height.ascent - height.descent) / 2) + 1;
    rgb_color text = {0, 0, 0, 255};
    if (!fEnabled)
        text = tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DISABLED_LABEL_TINT);
    owner->SetHighColor(text);
    owner->MovePenTo(x, y);
    owner->DrawString(label);
}

void BTab::DrawTab(BView* owner, BRect frame, tab_position position, bool full)
{
    // The slant comes from the tab view where there is one, because TabFrame() overlaps neighbours
    // by that same amount. A tab on its own falls back on a third of its frame's height.
    float slant = fTabView != NULL ? fTabView->_Slant() : floorf(frame.Height() / 3);
    BPrivate::ControlLook::Default().DrawTab(owner, frame, slant, position == B_TAB_FRONT,
                                             fEnabled ? 0 : BPrivate::ControlLook::kDisabled);
    DrawLabel(owner, frame);
}

// #pragma mark - BTabView

BTabView::BTabView(BRect frame, const char* name, button_width width, uint32 resizingMode,
                   uint32 flags)
    : BView(frame, name, resizingMode, flags), fContainerView(NULL), fTabWidthSetting(width),
      fTabHeight(0), fSelection(-1), fFocusTab(-1)
{
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    font_height height;
    GetFontHeight(&height);
    // One line of text plus 8 pixels of room. This has to be known before _AddContainer(), which
    // places the container's top edge at this height.
    fTabHeight = ceilf(height.ascent + height.descent + height.leading) + 8;
    _AddContainer();
}

BTabView::BTabView(BMessage* archive)
    : BView(archive), fContainerView(NULL),
      fTabWidthSetting(button_width(BPrivate::ArchivedInt32(archive, "_but_width"))), fTabHeight(0),
      fSelection(-1), fFocusTab(-1)
{
    font_height height;
    GetFontHeight(&height);
    fTabHeight = BPrivate::ArchivedFloat(
        archive, "_tab_height", ceilf(height.ascent + height.descent + height.leading) + 8);
    _AddContainer();
    for (int32 i = 0; i < BPrivate::CountArchived(archive, "_l_tabs"); i++) {
        BTab* tab = BPrivate::InstantiateArchived<BTab>(archive, "_l_tabs", i);
        // The tab already holds its restored page, so passing that same view keeps AddTab() from
        // replacing it.
        if (tab != NULL)
            AddTab(tab->View(), tab);
    }
    // Adding the tabs may already have brought the first one to the front, so the stored selection
    // is applied once all of them exist. A stored -1 matches no tab and changes nothing.
    Select(BPrivate::ArchivedInt32(archive, "_sel", 0));
}

status_t BTabView::Archive(BMessage* archive, bool deep) const
{
    status_t status = BView::Archive(archive, deep);
    if (status != B_OK)
        return status;
    status = BPrivate::FirstError({
        archive->AddInt32("_but_width", fTabWidthSetting),
        archive->AddFloat("_tab_height", fTabHeight),
        archive->AddInt32("_sel", fSelection),
    });
    // A shallow archive leaves out the tabs but still records the selection and the sizes.
    for (int32 i = 0; deep && status == B_OK && i < CountTabs(); i++)
        status = BPrivate::AddArchive(archive, "_l_tabs", fTabs[i], deep);
    return status;
}

BArchivable* BTabView::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BTabView"))
        return NULL;
    return new BTabView(archive);
}

// Fills everything below the tab row. The container is an internal part of the tab view and is
// marked as such before it becomes a child.
void BTabView::_AddContainer()
{
    BRect bounds = Bounds();
    fContainerView = new TabContainerView(
        BRect(bounds.left, bounds.top + fTabHeight, bounds.right, bounds.bottom));
    BPrivate::ViewPrivate::MarkAsPart(fContainerView);
    AddChild(fContainerView);
}

BTabView::~BTabView()
{
    // Pages in the container still have a parent at this point, so the tabs leave them alone and
    // they are freed along with the container as child views.
    for (BTab* tab : fTabs)
        delete tab;
}

// Takes over the tab, which the destructor will delete. Without a tab, one is made around the
// target; with both, the target replaces the tab's page unless it is that page already.
void BTabView::AddTab(BView* target, BTab* tab)
{
    if (tab == NULL)
        tab = new BTab(target);
    else if (target != NULL && tab->View() != target)
        tab->SetView(target);
    // A tab may be in the list only once, otherwise the destructor would delete it twice.
    if (std::find(fTabs.begin(), fTabs.end(), tab) != fTabs.end())
        return;
    fTabs.push_back(tab);
    tab->_Attach(this);
    // With nothing selected yet, the first tab is tried. Select() refuses a disabled tab, so the
    // selection can remain -1 and is tried again on the next AddTab() or in AttachedToWindow().
    if (fSelection < 0)
        Select(0);
    _InvalidateTabs();
}

// Hands the tab back to the caller, who owns it and its page from then on. An index out of range
// gives NULL and changes nothing.
BTab* BTabView::RemoveTab(int32 index)
{
    if (index < 0 || index >= CountTabs())
        return NULL;
    BTab* tab = fTabs[index];
    fTabs.erase(fTabs.begin() + index);
    tab->_Detach();
    // Runs after the erase, since it counts the remaining tabs, and before Select(), which looks
    // at fFocusTab.
    _FocusAfterRemoving(index);
    if (index == fSelection) {
        // The old index now names a different tab or none. Clearing it keeps Select() from
        // deselecting the wrong tab. Removing the front tab 2 of three leaves two tabs, so min(2,
        // 1) picks tab 1.
        fSelection = -1;
        if (!fTabs.empty())
            Select(std::min(index, CountTabs() - 1));
    } else if (index < fSelection) {
        // The front tab is still the same one, but it moved one place to the left.
        fSelection--;
    }
    _InvalidateTabs();
    return tab;
}

// The focus stays on the tab it was on; a removed focused tab hands it to the tab that took
// its place, or to the new last tab, so that FocusTab() and the tabs' IsFocus() agree.
void BTabView::_FocusAfterRemoving(int32 index)
{
    int32 focus = fFocusTab;
    if (focus > index)
        focus--;
    else if (focus == index)
        focus = std::min(index, CountTabs() - 1);
    // Cleared first, because SetFocusTab() would otherwise take the tab now at the old index for
    // the previous holder of the focus. If no tabs are left, focus is -1 and this value stands.
    fFocusTab = -1;
    SetFocusTab(focus, true);
}

BTab* BTabView::TabAt(int32 index) const
{
    return index >= 0 && index < CountTabs() ? fTabs[index] : NULL;
}

int32 BTabView::CountTabs() const
{
    return int32(fTabs.size());
}

BView* BTabView::ViewForTab(int32 index) const
{
    BTab* tab = TabAt(index);
    return tab != NULL ? tab->View() : NULL;
}

BView* BTabView::ContainerView() const
{
    return fContainerView;
}

// Moves the front position to another tab. Unknown indices and disabled tabs are ignored, so
// callers can't assume that Selection() equals the index afterwards.
void BTabView::Select(int32 index)
{
    BTab* tab = TabAt(index);
    if (tab == NULL || !tab->IsEnabled())
        return;
    if (index == fSelection && tab->IsSelected())
        return;
    BTab* old = TabAt(fSelection);
    if (old != NULL) {
        // Must come before Deselect(), while the page holding the keyboard focus is still shown.
        _MoveFocusOutOf(old->View());
        old->Deselect();
    }
    tab->Select(fContainerView);
    fSelection = index;
    // The focus mark follows the selection while the tab view has the keyboard, or if no tab has
    // the mark yet. Otherwise it stays where it was.
    if (fFocusTab < 0 || IsFocus())
        SetFocusTab(index, true);
    _InvalidateTabs();
}

int32 BTabView::Selection() const
{
    return fSelection;
}

void BTabView::SetFocusTab(int32 index, bool focus)
{
    BTab* tab = TabAt(index);
    if (tab == NULL)
        return;
    BTab* old = TabAt(fFocusTab);
    if (focus) {
        // Clearing before setting matters when both are the same tab, which would otherwise end up
        // without its flag.
        if (old != NULL)
            old->MakeFocus(false);
        tab->MakeFocus(true);
        fFocusTab = index;
    } else if (index == fFocusTab) {
        tab->MakeFocus(false);
        fFocusTab = -1;
    }
    _InvalidateTabs();
}

int32 BTabView::FocusTab() const
{
    return fFocusTab;
}

void BTabView::SetTabHeight(float height)
{
    if (height <= 0 || height == fTabHeight)
        return;
    fTabHeight = height;
    // The container's top edge depends on the tab height, so it has to move along; the whole view
    // is redrawn because the boundary between row and page shifts.
    _LayoutContainer();
    if (Window() != NULL)
        Invalidate();
}

float BTabView::TabHeight() const
{
    return fTabHeight;
}

void BTabView::SetTabWidth(button_width width)
{
    if (width == fTabWidthSetting)
        return;
    fTabWidthSetting = width;
    _InvalidateTabs();
}

button_width BTabView::TabWidth() const
{
    return fTabWidthSetting;
}

float BTabView::_Slant() const
{
    return floorf(fTabHeight / 3);
}

// A label needs its own width plus a slant and padding on both sides. At a tab height of 24 the
// slant is 8, so a label 40 wide needs 40 + 2 * (8 + 8) = 72, which the usual width raises to 80.
float BTabView::_TabWidth(int32 index) const
{
    auto labelWidth = [this](BTab* tab) {
        const char* label = tab->Label();
        return ceilf(StringWidth(label != NULL ? label : "")) + 2 * (_Slant() + kLabelPadding);
    };
    switch (fTabWidthSetting) {
    case B_WIDTH_FROM_LABEL:
        return labelWidth(fTabs[index]);
    case B_WIDTH_FROM_WIDEST: {
        float widest = 0;
        for (BTab* tab : fTabs)
            widest = std::max(widest, labelWidth(tab));
        return widest;
    }
    // This covers B_WIDTH_AS_USUAL as well as any unknown number read from an archive.
    default:
        return std::max(kUsualTabWidth, labelWidth(fTabs[index]));
    }
}

BRect BTabView::TabFrame(int32 index) const
{
    if (index < 0 || index >= CountTabs())
        return BRect();
    // Neighbouring tabs share their slanted sides.
    float left = kTabOffset;
    // Each tab begins one slant before the previous one ends. With widths of 80 and a slant of 8,
    // tab 0 covers 6 to 85 and tab 1 covers 78 to 157.
    for (int32 i = 0; i < index; i++)
        left += _TabWidth(i) - _Slant();
    return BRect(left, 0, left + _TabWidth(index) - 1, fTabHeight - 1);
}

// Draws from back to front: the other tabs from left to right, then the front tab over its
// neighbours, then the focus mark. _TabAt() searches in the reverse order, so a change here needs
// one there.
BRect BTabView::DrawTabs()
{
    for (int32 i = 0; i < CountTabs(); i++) {
        if (i != fSelection)
            fTabs[i]->DrawTab(this, TabFrame(i), i == 0 ? B_TAB_FIRST : B_TAB_ANY, true);
    }
    // Without a selection this is the empty BRect, which is also what DrawBox() is then given.
    BRect selected = TabFrame(fSelection);
    if (fSelection >= 0)
        fTabs[fSelection]->DrawTab(this, selected, B_TAB_FRONT, true);
    if (IsFocus() && fFocusTab >= 0)
        fTabs[fFocusTab]->DrawFocusMark(this, TabFrame(fFocusTab));
    return selected;
}

void BTabView::DrawBox(BRect selectedTabFrame)
{
    BRect bounds = Bounds();
    BPrivate::ControlLook::Default().DrawTabBaseLine(
        this, BRect(bounds.left, fTabHeight - 1, bounds.right, fTabHeight - 1), selectedTabFrame);
}

void BTabView::Draw(BRect updateRect)
{
    if (updateRect.top > fTabHeight)
        return;
    BRect selected = DrawTabs();
    DrawBox(selected);
}

void BTabView::AttachedToWindow()
{
    BView::AttachedToWindow();
    if (fSelection < 0 && !fTabs.empty())
        Select(0);
}

// Finds the tab under a point, or -1. Where two tabs overlap, the one drawn on top wins.
int32 BTabView::_TabAt(BPoint where) const
{
    if (where.y < 0 || where.y >= fTabHeight)
        return -1;
    // The front tab lies over its neighbours, and each tab over the one on its left.
    if (fSelection >= 0 && TabFrame(fSelection).Contains(where))
        return fSelection;
    for (int32 i = CountTabs() - 1; i >= 0; i--) {
        if (TabFrame(i).Contains(where))
            return i;
    }
    return -1;
}

void BTabView::MouseDown(BPoint where)
{
    int32 index = _TabAt(where);
    if (index < 0)
        return;
    // Taking the keyboard focus first lets Select() see IsFocus() and move the mark along with the
    // front tab.
    if (!IsFocus() && (Flags() & B_NAVIGABLE) != 0)
        MakeFocus(true);
    Select(index);
    // Needed even after Select(), which returns early for a tab that is already in front and so
    // would leave the mark elsewhere.
    SetFocusTab(index, true);
}

// Walks from the given tab in steps of 1 or -1 and skips disabled tabs. It stops at either end
// without wrapping around, and a start of -1 with step 1 begins at tab 0.
int32 BTabView::_NextEnabledTab(int32 from, int32 step) const
{
    for (int32 i = from + step; i >= 0 && i < CountTabs(); i += step) {
        if (fTabs[i]->IsEnabled())
            return i;
    }
    return -1;
}

void BTabView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes < 1) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    int32 step = 0;
    if (bytes[0] == B_LEFT_ARROW)
        step = -1;
    else if (bytes[0] == B_RIGHT_ARROW)
        step = 1;
    if (step == 0) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    // The search starts at the front tab, not the focused one. At the end of the row the key is
    // used up without effect.
    int32 next = _NextEnabledTab(fSelection, step);
    if (next >= 0) {
        Select(next);
        SetFocusTab(next, true);
    }
}

void BTabView::MakeFocus(bool focus)
{
    BView::MakeFocus(focus);
    _InvalidateTabs();
}

void BTabView::FrameResized(float width, float height)
{
    BView::FrameResized(width, height);
    _InvalidateTabs();
}

void BTabView::_LayoutContainer()
{
    BRect bounds = Bounds();
    fContainerView->MoveTo(bounds.left, bounds.top + fTabHeight);
    // BRect heights are one less than the pixel count, but the difference still fits: a view of
    // height 199 with tabs of 24 leaves 175, from 24 to 199. A view lower than its tabs gives a
    // height of 0.
    fContainerView->ResizeTo(bounds.Width(), std::max(0.0f, bounds.Height() - fTabHeight));
}

void BTabView::_MoveFocusOutOf(BView* page)
{
    // Keys must not go on to a control that is no longer shown.
    BView* focus = Window() != NULL ? Window()->CurrentFocus() : NULL;
    if (page == NULL || focus == NULL)
        return;
    // The focused view may sit deep inside the page, so its parents are followed until the page
    // turns up. If it never does, the focus is outside and stays put.
    for (BView* view = focus; view != NULL; view = view->Parent()) {
        if (view != page)
            continue;
        // A navigable tab view takes the focus itself, so that the arrow keys go on working;
        // otherwise the focused view just gives it up.
        if ((Flags() & B_NAVIGABLE) != 0)
            MakeFocus(true);
        else
            focus->MakeFocus(false);
        return;
    }
}

// Redraws the tab row alone and leaves the pages untouched. Without a window there is nothing to
// redraw, which lets the setters run before the view is attached.
void BTabView::_InvalidateTabs()
{
    if (Window() == NULL)
        return;
    BRect bounds = Bounds();
    Invalidate(BRect(bounds.left, bounds.top, bounds.right, bounds.top + fTabHeight));
}
