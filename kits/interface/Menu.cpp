// Menus: the list of items, its bookkeeping (radio mode, the label that follows the marked
// item, enabling), the layout of the items from the font and drawing them. What happens while
// a menu is open lives in MenuTracker.cpp.
#include <Menu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Application.h>
#include <ControlLook.h>
#include <MenuItem.h>
#include <MenuPrivate.h>
#include <MenuTracker.h>
#include <MenuWindow.h>
#include <Window.h>

namespace {

// Works on plain ASCII alone and ignores the locale, so bytes of multibyte characters pass through
// unchanged.
char LowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

// Only plain ASCII letters and digits are chosen as triggers: a key types them alone.
bool IsTriggerCandidate(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Where a trigger stands in a label, in either case; -1 when it is not in it.
int32 TriggerOffset(const char* label, char trigger)
{
    for (int32 i = 0; label[i] != '\0'; i++) {
        if (LowerCase(label[i]) == LowerCase(trigger))
            return i;
    }
    return -1;
}

// The first letter of a word that no other item has yet, else any such letter of the label;
// -1 when every one is taken.
int32 ChooseTriggerOffset(const char* label, const bool taken[256])
{
    // The table is indexed by the lower-case letter, so "S" and "s" count as the same trigger.
    auto isFree = [&](int32 i) {
        return IsTriggerCandidate(label[i]) && !taken[(uint8)LowerCase(label[i])];
    };
    // Two passes over the label: starts of words first, then any position. With "s" taken, "Save
    // As" gives offset 5, the "A" of the second word, and not the "a" at offset 1.
    for (int32 i = 0; label[i] != '\0'; i++) {
        bool startsWord = i == 0 || !IsTriggerCandidate(label[i - 1]);
        if (startsWord && isFree(i))
            return i;
    }
    for (int32 i = 0; label[i] != '\0'; i++) {
        if (isFree(i))
            return i;
    }
    return -1;
}

} // namespace

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
{
    _Init(layout);
}

BMenu::BMenu(const char* name, float width, float height)
    : BView(BRect(0, 0, width, height), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
{
    _Init(B_ITEMS_IN_MATRIX);
    // Set after _Init(), which clears both. A size above 0 later overrides the extent of the items
    // in _LayOutMatrix().
    fMatrixWidth = width;
    fMatrixHeight = height;
}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
             bool resizeToFit)
    : BView(frame, name, resizingMode, flags)
{
    _Init(layout);
    // Has to follow _Init(), which turns resizing on; set earlier, the caller's choice would be
    // lost.
    fResizeToFit = resizeToFit;
}

void BMenu::_Init(menu_layout layout)
{
    fSuperitem = NULL;
    fLayout = layout;
    fMatrixWidth = 0;
    fMatrixHeight = 0;
    fMaxContentWidth = 0;
    fPreferredWidth = 0;
    fPreferredHeight = 0;
    fHighlighted = -1;
    fVisibleHeight = 0;
    fScrollOffset = 0;
    fScrollRange = 0;
    fItemCount = 0;
    fEnabled = true;
    fRadioMode = false;
    fLabelFromMarked = false;
    fTriggersEnabled = true;
    fTriggersShown = false;
    fTriggersValid = false;
    fResizeToFit = true;
    fLayoutValid = false;
    fTranslucent = false;
    SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
    SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

// Menus refuse to be archived; the message is left untouched.
status_t BMenu::Archive(BMessage* /*archive*/, bool /*deep*/) const
{
    return B_NOT_ALLOWED;
}

BMenu::~BMenu()
{
    // An open submenu deleted without its superitem leaves its window first.
    BPrivate::MenuWindow::TakeAway(this);
    for (BMenuItem* item : fItems) {
        // Already out of the menu: its destructor leaves nothing to remove.
        item->fMenu = NULL;
        delete item;
    }
    fItems.clear();
    fItemCount = 0;
    // The superitem outlives this menu here, so its pointer is cleared rather than left dangling.
    if (fSuperitem != NULL)
        fSuperitem->fSubmenu = NULL;
}

// #pragma mark - View hooks

void BMenu::AttachedToWindow()
{
    // Each opening starts at the first item.
    fScrollOffset = 0;
    // _LayOut() ends with _UpdateScrolling() itself. A layout that is still valid needs that step
    // on its own, because the window, and with it the visible height, may differ from the last
    // opening.
    if (!fLayoutValid)
        _LayOut();
    else
        _UpdateScrolling();
    BView::AttachedToWindow();
}

void BMenu::Draw(BRect updateRect)
{
    // Layout is lazy: changes merely mark it invalid, and the first of attaching, drawing or
    // asking for the preferred size computes it.
    if (!fLayoutValid)
        _LayOut();
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    look.DrawMenuBackground(this, Bounds());
    for (BMenuItem* item : fItems) {
        if (item->Frame().Intersects(updateRect))
            item->Draw();
    }
    if (_IsScrolling()) {
        // Over the items that the arrows and the bevel cut short.
        _DrawScrollArrows();
        look.DrawMenuBorder(this, Bounds());
    }
}

// Either pointer may be NULL. The sizes follow BRect, where a width or height is one less than the
// number of pixels covered.
void BMenu::GetPreferredSize(float* width, float* height)
{
    if (!fLayoutValid)
        _LayOut();
    if (width != NULL)
        *width = fPreferredWidth;
    if (height != NULL)
        *height = fPreferredHeight;
}

void BMenu::ResizeToPreferred()
{
    float width;
    float height;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

void BMenu::SetFont(const BFont* font, uint32 mask)
{
    BView::SetFont(font, mask);
    InvalidateLayout();
}

// #pragma mark - Adding and removing items

bool BMenu::AddItem(BMenuItem* item)
{
    return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
    // A matrix needs a frame for its items, so the index versions refuse that layout, just as the
    // frame version refuses the others. On false the item still belongs to the caller.
    if (fLayout == B_ITEMS_IN_MATRIX)
        return false;
    return _AddItem(item, index);
}

bool BMenu::AddItem(BMenuItem* item, BRect frame)
{
    if (fLayout != B_ITEMS_IN_MATRIX || item == NULL || !frame.IsValid())
        return false;
    if (!_AddItem(item, CountItems()))
        return false;
    item->_SetFrame(frame);
    return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
    return AddItem(submenu, CountItems());
}

bool BMenu::AddItem(BMenu* submenu, int32 index)
{
    // A submenu hangs from one superitem at a time, and a menu cannot contain itself. Checking
    // before the item is made means a refused submenu keeps the superitem it already has.
    if (submenu == NULL || submenu->fSuperitem != NULL || submenu == this)
        return false;
    BMenuItem* item = new BMenuItem(submenu);
    if (AddItem(item, index))
        return true;
    // The caller keeps the submenu it could not add.
    item->fSubmenu = NULL;
    submenu->fSuperitem = NULL;
    delete item;
    return false;
}

bool BMenu::AddItem(BMenu* submenu, BRect frame)
{
    if (submenu == NULL || submenu->fSuperitem != NULL || submenu == this)
        return false;
    BMenuItem* item = new BMenuItem(submenu);
    if (AddItem(item, frame))
        return true;
    // Both links are cut before the delete, so that the submenu stays with the caller and does not
    // point to a deleted item.
    item->fSubmenu = NULL;
    submenu->fSuperitem = NULL;
    delete item;
    return false;
}

bool BMenu::AddSeparatorItem()
{
    // In a matrix menu AddItem() refuses the separator, which is then deleted here since nobody
    // else holds it.
    BMenuItem* separator = new BSeparatorItem;
    if (AddItem(separator))
        return true;
    delete separator;
    return false;
}

bool BMenu::_AddItem(BMenuItem* item, int32 index)
{
    // An item that is already in a menu is refused, so no item is listed twice. An index equal to
    // the count appends.
    if (item == NULL || item->fMenu != NULL || index < 0 || index > CountItems())
        return false;
    fItems.insert(fItems.begin() + index, item);
    fItemCount = (int32)fItems.size();
    item->_SetMenu(this);
    // The highlight follows its item: with item 2 highlighted, an insertion at 1 makes it 3. The
    // value -1, for no highlight, is below any valid index and stays.
    if (fHighlighted >= index)
        fHighlighted++;
    // An item can arrive already marked. In radio mode the earlier mark has to go, and a label
    // that follows the mark has to be updated, just as if it had been marked in place.
    if (item->IsMarked())
        _MarkChanged(item);
    InvalidateLayout();
    return true;
}

bool BMenu::RemoveItem(BMenuItem* item)
{
    int32 index = IndexOf(item);
    if (index < 0)
        return false;
    return RemoveItem(index) != NULL;
}

// The item passes to the caller, who has to delete it or add it elsewhere. The other ways of
// removing items go through here, so closing the submenu, the count and the highlight are handled
// in one place.
BMenuItem* BMenu::RemoveItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return NULL;
    BMenuItem* item = fItems[index];
    // A submenu open from the item closes before the item leaves: the caller may delete it
    // next, and the submenu's window must no longer show it, nor read its supermenu.
    if (item->fSubmenu != NULL)
        BPrivate::MenuWindow::TakeAway(item->fSubmenu);
    fItems.erase(fItems.begin() + index);
    fItemCount = (int32)fItems.size();
    item->_SetMenu(NULL);
    // Indices after the removed item move down by one: with 3 highlighted, removing 1 leaves 2.
    // Removing the highlighted item itself leaves no highlight.
    if (fHighlighted == index)
        fHighlighted = -1;
    else if (fHighlighted > index)
        fHighlighted--;
    InvalidateLayout();
    return item;
}

bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
    // The whole range is checked first, so a range that does not fit removes nothing.
    if (index < 0 || count < 0 || index + count > CountItems())
        return false;
    for (int32 i = 0; i < count; i++) {
        // The index stays the same because the later items move up: index 1 and count 2 on A, B,
        // C, D take B and then C.
        BMenuItem* item = RemoveItem(index);
        if (deleteItems)
            delete item;
    }
    return true;
}

bool BMenu::RemoveItem(BMenu* submenu)
{
    int32 index = IndexOf(submenu);
    if (index < 0)
        return false;
    BMenuItem* item = RemoveItem(index);
    // Cleared after RemoveItem(index), which needs the link to close an open submenu, and before
    // the delete, so that the submenu remains with the caller.
    item->fSubmenu = NULL;
    submenu->fSuperitem = NULL;
    delete item;
    return true;
}

// #pragma mark - Finding items

BMenuItem* BMenu::ItemAt(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return NULL;
    return fItems[index];
}

BMenu* BMenu::SubmenuAt(int32 index) const
{
    BMenuItem* item = ItemAt(index);
    return item != NULL ? item->Submenu() : NULL;
}

int32 BMenu::CountItems() const
{
    // The count is kept apart from the list in an atomic, so reading it does not touch the list
    // itself. Whatever changes fItems must store the new size here as well, since the bounds
    // checks of the other methods rely on it.
    return fItemCount.load();
}

int32 BMenu::IndexOf(BMenuItem* item) const
{
    auto found = std::find(fItems.begin(), fItems.end(), item);
    return item != NULL && found != fItems.end() ? (int32)(found - fItems.begin()) : -1;
}

int32 BMenu::IndexOf(BMenu* submenu) const
{
    for (int32 i = 0; submenu != NULL && i < CountItems(); i++) {
        if (fItems[i]->Submenu() == submenu)
            return i;
    }
    return -1;
}

BMenuItem* BMenu::FindItem(uint32 command) const
{
    // Searches depth first: an item is compared before its submenu, and that submenu is searched
    // before the next item. Items without a message do not match, whatever command is asked for.
    for (BMenuItem* item : fItems) {
        if (item->Message() != NULL && item->Command() == command)
            return item;
        if (item->Submenu() != NULL) {
            if (BMenuItem* found = item->Submenu()->FindItem(command))
                return found;
        }
    }
    return NULL;
}

BMenuItem* BMenu::FindItem(const char* label) const
{
    if (label == NULL)
        return NULL;
    for (BMenuItem* item : fItems) {
        // The comparison is exact, including case. The order is the same as in the search by
        // command.
        if (strcmp(item->Label(), label) == 0)
            return item;
        if (item->Submenu() != NULL) {
            if (BMenuItem* found = item->Submenu()->FindItem(label))
                return found;
        }
    }
    return NULL;
}

BMenuItem* BMenu::FindMarked()
{
    for (BMenuItem* item : fItems) {
        if (item->IsMarked())
            return item;
    }
    return NULL;
}

// #pragma mark - Settings

status_t BMenu::SetTargetForItems(BHandler* target)
{
    status_t result = B_OK;
    for (BMenuItem* item : fItems) {
        // A failure does not stop the loop: the remaining items still get the target, and the
        // first error is what the caller sees.
        status_t status = item->SetTarget(target);
        if (result == B_OK)
            result = status;
    }
    return result;
}

status_t BMenu::SetTargetForItems(BMessenger messenger)
{
    status_t result = B_OK;
    for (BMenuItem* item : fItems) {
        status_t status = item->SetTarget(messenger);
        if (result == B_OK)
            result = status;
    }
    return result;
}

void BMenu::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    // Called through the superitem, the caller may hold the supermenu's window while this
    // menu is open in its own.
    _RedrawLevel(this, BRect());
    BMenu* supermenu = Supermenu();
    // The superitem looks different when its submenu is disabled, so its frame in the supermenu is
    // redrawn too.
    if (supermenu != NULL)
        _RedrawLevel(supermenu, fSuperitem->Frame());
}

// The state is derived on each call by walking up the supermenus. Disabling a menu therefore
// affects all levels below it without changing their own flags, and enabling it brings their own
// settings back.
bool BMenu::IsEnabled() const
{
    if (!fEnabled)
        return false;
    // A submenu of a disabled menu cannot be reached.
    BMenu* supermenu = Supermenu();
    return supermenu == NULL || supermenu->IsEnabled();
}

void BMenu::SetRadioMode(bool radioMode)
{
    // Turning the mode on leaves existing marks alone; surplus ones are cleared when
    // _MarkChanged() next runs for a marked item. Turning it off also ends the label that follows
    // the mark, which depends on there being a single one.
    fRadioMode = radioMode;
    if (!radioMode)
        fLabelFromMarked = false;
}

bool BMenu::IsRadioMode() const
{
    return fRadioMode;
}

void BMenu::SetTriggersEnabled(bool enabled)
{
    if (enabled == fTriggersEnabled)
        return;
    fTriggersEnabled = enabled;
    if (fTriggersShown)
        Invalidate();
}

bool BMenu::AreTriggersEnabled() const
{
    return fTriggersEnabled;
}

void BMenu::SetLabelFromMarked(bool labelFromMarked)
{
    fLabelFromMarked = labelFromMarked;
    if (!labelFromMarked)
        return;
    // The label needs one marked item at most, hence radio mode. _MarkChanged() then clears
    // surplus marks and copies the label; with nothing marked, the superitem keeps its present
    // label.
    fRadioMode = true;
    if (BMenuItem* marked = FindMarked())
        _MarkChanged(marked);
}

bool BMenu::IsLabelFromMarked()
{
    return fLabelFromMarked;
}

void BMenu::SetMaxContentWidth(float width)
{
    // The value 0 means no limit, and negative widths are turned into it.
    fMaxContentWidth = std::max(0.0f, width);
    InvalidateLayout();
}

float BMenu::MaxContentWidth() const
{
    return fMaxContentWidth;
}

BMenu* BMenu::Supermenu() const
{
    return fSuperitem != NULL ? fSuperitem->Menu() : NULL;
}

BMenuItem* BMenu::Superitem() const
{
    return fSuperitem;
}

menu_layout BMenu::Layout() const
{
    return fLayout;
}

BPoint BMenu::ScreenLocation()
{
    BMenu* supermenu = Supermenu();
    // Without a supermenu in a window there are no coordinates to convert, and the origin of the
    // screen is returned.
    if (supermenu == NULL || supermenu->Window() == NULL)
        return BPoint(0, 0);
    // The first item lines up with the superitem, at the right of the supermenu.
    BRect item = fSuperitem->Frame();
    BPoint where = supermenu->ConvertToScreen(BPoint(supermenu->Bounds().right + 1, item.top));
    where.y -= BPrivate::ControlLook::Default().MenuBorder();
    return where;
}

void BMenu::InvalidateLayout()
{
    fLayoutValid = false;
    // The labels may have changed too.
    fTriggersValid = false;
    Invalidate();
}

// #pragma mark - Private

void BMenu::_ItemChanged(BMenuItem* item)
{
    InvalidateLayout();
}

void BMenu::_ShowEnabled()
{
    // A disabled menu gives up its highlight before it is redrawn.
    if (!IsEnabled())
        _SetHighlighted(-1);
    Invalidate();
}

// Redraws a menu that may be open in a window of its own. An invalid area, such as a default
// BRect, stands for the whole menu and goes through _ShowEnabled().
void BMenu::_RedrawLevel(BMenu* menu, BRect area)
{
    BPrivate::MenuWindow* window = dynamic_cast<BPrivate::MenuWindow*>(menu->Window());
    // IsLocked() tells whether the calling thread holds the lock. If it does not, the window is
    // sent a message to do the work in its own thread; waiting for its lock while holding another
    // menu's could deadlock. The message does not carry the area.
    if (window != NULL && !window->IsLocked()) {
        window->PostMessage(BPrivate::kMsgMenuRedraw);
        return;
    }
    if (!area.IsValid())
        menu->_ShowEnabled();
    else
        menu->Invalidate(area);
}

void BMenu::_MarkChanged(BMenuItem* item)
{
    if (item->IsMarked() && fRadioMode) {
        for (BMenuItem* other : fItems) {
            // The field is written directly, so clearing the other marks does not lead back into
            // this method.
            if (other != item && other->fMarked) {
                other->fMarked = false;
                Invalidate(other->Frame());
            }
        }
    }
    if (fLabelFromMarked && fSuperitem != NULL) {
        // Looked up afresh because this also runs when a mark is taken away. With none left, the
        // superitem falls back to the name of the menu.
        BMenuItem* marked = FindMarked();
        fSuperitem->SetLabel(marked != NULL ? marked->Label() : Name());
    }
}

void BMenu::_LayOut()
{
    switch (fLayout) {
    case B_ITEMS_IN_ROW:
        _LayOutRow();
        break;
    case B_ITEMS_IN_MATRIX:
        _LayOutMatrix();
        break;
    case B_ITEMS_IN_COLUMN:
    default:
        _LayOutColumn();
        break;
    }
    // Set before resizing, so that anything asking for the preferred size during ResizeTo() does
    // not start a second layout.
    fLayoutValid = true;
    if (fResizeToFit) {
        // An open menu keeps to its window, which the screen limits; it scrolls instead.
        float height = fPreferredHeight;
        if (_InMenuWindow())
            height = std::min(height, Window()->Bounds().Height());
        if (Bounds().Width() != fPreferredWidth || Bounds().Height() != height)
            ResizeTo(fPreferredWidth, height);
    }
    _UpdateScrolling();
}

// Lays the items out in two passes: the first stacks them and finds the widest label, the second
// gives them all the same right edge, which is not known until then.
void BMenu::_LayOutColumn()
{
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    float border = look.MenuBorder();
    float labelWidth = 0;
    float top = border;
    for (BMenuItem* item : fItems) {
        float width = 0;
        float height = 0;
        item->GetContentSize(&width, &height);
        if (fMaxContentWidth > 0)
            width = std::min(width, fMaxContentWidth);
        labelWidth = std::max(labelWidth, ceilf(width));
        float itemHeight = ceilf(height) + 2 * look.MenuItemTopPadding();
        // Frames include their last row, hence the -1. With a border of 2 and two items 20 high,
        // the frames run from 2 to 21 and from 22 to 41, top ends at 42 and the preferred height
        // becomes 43, which covers 44 rows.
        item->_SetFrame(BRect(border, top, border, top + itemHeight - 1));
        top += itemHeight;
    }
    float width = border + look.MenuLabelLeft() + labelWidth + look.MenuLabelRight() +
                  _TrailingWidth() + border;
    for (BMenuItem* item : fItems) {
        BRect frame = item->Frame();
        frame.right = width - 1 - border;
        item->_SetFrame(frame);
    }
    fPreferredWidth = width - 1;
    fPreferredHeight = top + border - 1;
}

// The counterpart of the column: the first pass places the items from left to right and finds the
// greatest height, the second gives them all that height. Neither the maximum content width nor
// the trailing column for shortcuts and arrows is applied here.
void BMenu::_LayOutRow()
{
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    float border = look.MenuBorder();
    float left = border;
    float height = look.MenuItemHeight(this);
    for (BMenuItem* item : fItems) {
        float contentWidth = 0;
        float contentHeight = 0;
        item->GetContentSize(&contentWidth, &contentHeight);
        height = std::max(height, ceilf(contentHeight) + 2 * look.MenuItemTopPadding());
        float width = look.MenuLabelLeft() + ceilf(contentWidth) + look.MenuLabelRight();
        item->_SetFrame(BRect(left, border, left + width - 1, border));
        left += width;
    }
    for (BMenuItem* item : fItems) {
        BRect frame = item->Frame();
        frame.bottom = border + height - 1;
        item->_SetFrame(frame);
    }
    fPreferredWidth = left + border - 1;
    fPreferredHeight = border + height + border - 1;
}

void BMenu::_LayOutMatrix()
{
    // The items keep the frames they were added with.
    BRect extent(0, 0, 0, 0);
    for (BMenuItem* item : fItems)
        extent = extent | item->Frame();
    float border = BPrivate::ControlLook::Default().MenuBorder();
    // A size given to the constructor wins. Otherwise the far edge of the items plus the border is
    // used: with a right edge of 99 and a border of 2 the width is 101.
    fPreferredWidth = fMatrixWidth > 0 ? fMatrixWidth : extent.right + border;
    fPreferredHeight = fMatrixHeight > 0 ? fMatrixHeight : extent.bottom + border;
}

// Width of the column at the right that submenu arrows and shortcuts share, so the widest entry
// decides. An item with a submenu counts with its arrow, even if it has a shortcut as well.
float BMenu::_TrailingWidth() const
{
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    float trailing = 0;
    for (BMenuItem* item : fItems) {
        if (item->Submenu() != NULL) {
            trailing = std::max(trailing, look.MenuSubmenuArrowWidth());
        } else if (item->fShortcut != 0) {
            float width = ceilf(StringWidth(item->_ShortcutLabel().String()));
            trailing = std::max(trailing, look.MenuShortcutGap() + width);
        }
    }
    return trailing;
}

void BMenu::_SetHighlighted(int32 index)
{
    if (index == fHighlighted)
        return;
    BMenuItem* old = ItemAt(fHighlighted);
    // Stored before the items are told, so that they find the new index if they ask. An index out
    // of range clears the highlight, and the old item is deselected before the new one is
    // selected.
    fHighlighted = ItemAt(index) != NULL ? index : -1;
    if (old != NULL)
        old->_SetSelected(false);
    if (BMenuItem* item = ItemAt(fHighlighted))
        item->_SetSelected(true);
}

int32 BMenu::_SelectableItemAt(BPoint where) const
{
    for (int32 i = 0; i < CountItems(); i++) {
        // The search ends at the first item that contains the point; one that cannot be chosen
        // gives -1.
        if (fItems[i]->Frame().Contains(where))
            return fItems[i]->_IsSelectable() ? i : -1;
    }
    return -1;
}

// Wraps around at both ends. From -1 the search begins at the first item, or at the last when
// going backward; an empty menu gives -1.
int32 BMenu::_NextSelectable(int32 from, bool backward) const
{
    int32 count = CountItems();
    int32 index = from >= 0 && from < count ? from : -1;
    for (int32 step = 0; step < count; step++) {
        if (index < 0)
            index = backward ? count - 1 : 0;
        else
            index = (index + (backward ? count - 1 : 1)) % count;
        if (fItems[index]->_IsSelectable())
            return index;
    }
    return -1;
}

// The opener is taken from the topmost menu, so items at any depth share one default target;
// without a valid opener it is the application.
BMessenger BMenu::_DefaultTarget() const
{
    const BMenu* root = this;
    while (root->Supermenu() != NULL)
        root = root->Supermenu();
    if (root->fOpener.IsValid())
        return root->fOpener;
    return be_app_messenger;
}

// #pragma mark - Triggers

void BMenu::_UpdateTriggers()
{
    if (fTriggersValid)
        return;
    bool taken[256] = {};
    // Triggers set explicitly are reserved first, so that an automatic choice cannot take one from
    // an item further down. One that is not in its label has the offset -1 but still works as a
    // key.
    for (BMenuItem* item : fItems) {
        item->fMenuTrigger = item->fTrigger;
        item->fTriggerOffset =
            item->fTrigger != 0 ? TriggerOffset(item->Label(), item->fTrigger) : -1;
        // The cast matters where char is signed: a byte above 127 would otherwise be a negative
        // index.
        if (item->fTrigger != 0)
            taken[(uint8)LowerCase(item->fTrigger)] = true;
    }
    for (BMenuItem* item : fItems) {
        if (item->fTrigger != 0)
            continue;
        // Items are served in menu order: for "Open" and "Options" the first gets "O" and the
        // second, finding it taken, gets "p" at offset 1.
        item->fTriggerOffset = ChooseTriggerOffset(item->Label(), taken);
        item->fMenuTrigger = item->fTriggerOffset >= 0 ? item->Label()[item->fTriggerOffset] : 0;
        if (item->fMenuTrigger != 0)
            taken[(uint8)LowerCase(item->fMenuTrigger)] = true;
    }
    fTriggersValid = true;
}

int32 BMenu::_ItemWithTrigger(char key)
{
    if (!fTriggersEnabled || key == 0)
        return -1;
    _UpdateTriggers();
    // Two items may have been given the same trigger explicitly; the first that can be chosen gets
    // the key.
    for (int32 i = 0; i < CountItems(); i++) {
        BMenuItem* item = fItems[i];
        if (item->fMenuTrigger != 0 && LowerCase(item->fMenuTrigger) == LowerCase(key) &&
            item->_IsSelectable())
            return i;
    }
    return -1;
}

void BMenu::_SetTriggersShown(bool shown)
{
    if (shown == fTriggersShown)
        return;
    fTriggersShown = shown;
    if (fTriggersEnabled)
        Invalidate();
}

// #pragma mark - Scrolling

bool BMenu::_InMenuWindow() const
{
    return dynamic_cast<BPrivate::MenuWindow*>(Window()) != NULL;
}

void BMenu::_UpdateScrolling()
{
    float arrow = BPrivate::ControlLook::Default().MenuScrollArrowHeight();
    fVisibleHeight = Bounds().Height();
    // Only an open menu scrolls: elsewhere nothing would move it.
    bool scrolls =
        fLayout == B_ITEMS_IN_COLUMN && _InMenuWindow() && fPreferredHeight > fVisibleHeight;
    // The two arrows cover part of the view, so their height adds to the range. With a preferred
    // height of 500, a visible height of 300 and arrows of 10, the range is 220; at that offset
    // the origin is 210, and the last item ends just above the bottom arrow.
    fScrollRange = scrolls ? fPreferredHeight - fVisibleHeight + 2 * arrow : 0;
    // The range may have shrunk since the last call, and an old offset must not point past its
    // end.
    fScrollOffset = std::clamp(fScrollOffset, 0.0f, fScrollRange);
    // The view's origin puts the first item below the top arrow at the offset 0.
    ScrollTo(0, scrolls ? fScrollOffset - arrow : 0);
}

bool BMenu::_ScrollBy(float delta)
{
    // Clamped to the range, which is 0 when the menu does not scroll; the offset then stays 0 and
    // the view is not moved. The result tells whether anything moved.
    float offset = std::clamp(floorf(fScrollOffset + delta), 0.0f, fScrollRange);
    if (offset == fScrollOffset)
        return false;
    fScrollOffset = offset;
    ScrollTo(0, offset - BPrivate::ControlLook::Default().MenuScrollArrowHeight());
    return true;
}

void BMenu::_ScrollToShow(int32 index)
{
    BMenuItem* item = ItemAt(index);
    if (item == NULL || !_IsScrolling())
        return;
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    float edge = look.MenuBorder() + look.MenuScrollArrowHeight();
    // The items between the arrows, in the menu's coordinates at the offset 0.
    float shownTop = look.MenuBorder();
    float shownBottom = fVisibleHeight - edge - look.MenuScrollArrowHeight();
    BRect frame = item->Frame();
    // Moves by the least amount that brings the item into view. With a visible height of 300, a
    // border of 2 and arrows of 10, shownBottom is 278; an item ending at 320 at offset 0 scrolls
    // by 42 and then ends at row 288, right at the bottom arrow.
    if (frame.top < shownTop + fScrollOffset)
        _ScrollBy(frame.top - shownTop - fScrollOffset);
    else if (frame.bottom > shownBottom + fScrollOffset)
        _ScrollBy(frame.bottom - shownBottom - fScrollOffset);
}

float BMenu::_ScrollStep() const
{
    BMenuItem* first = ItemAt(0);
    // The height of a BRect is one less than its rows, so the 1 makes a step exactly one item.
    return first != NULL ? first->Frame().Height() + 1 : 0;
}

// Gives -1 over the top arrow, 1 over the bottom one and 0 elsewhere. The point is relative to the
// visible area, not to the scrolled content, and the border counts as part of the arrow next to
// it.
int32 BMenu::_ScrollArrowAt(BPoint where) const
{
    if (!_IsScrolling() || where.y < 0 || where.y > fVisibleHeight)
        return 0;
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    float edge = look.MenuBorder() + look.MenuScrollArrowHeight();
    if (where.y < edge)
        return -1;
    if (where.y > fVisibleHeight - edge)
        return 1;
    return 0;
}

int32 BMenu::_SelectableItemAtWindowPoint(BPoint where) const
{
    if (!_IsScrolling())
        return _SelectableItemAt(where);
    // Items reach under the arrows, so a point there must not choose the item they cover.
    if (where.y < 0 || where.y > fVisibleHeight || _ScrollArrowAt(where) != 0)
        return -1;
    float arrow = BPrivate::ControlLook::Default().MenuScrollArrowHeight();
    // Turns a row of the window into the menu's coordinates: at offset 42 with arrows of 10, row
    // 50 is 50 + 42 - 10 = 82.
    return _SelectableItemAt(BPoint(where.x, where.y + fScrollOffset - arrow));
}

int32 BMenu::_PageSelectable(int32 from, bool backward) const
{
    BMenuItem* item = ItemAt(from);
    if (item == NULL)
        return _NextSelectable(-1, backward);
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    // A menu that does not scroll is a single page, so the move goes to its first or last
    // selectable item.
    float page = _IsScrolling()
                     ? fVisibleHeight - 2 * (look.MenuBorder() + look.MenuScrollArrowHeight())
                     : fPreferredHeight;
    // With items 20 high, a page of 100 and a start at item 0 ending at 21, the limit is 121: item
    // 5 ends exactly there and is taken, item 6 ends at 141 and stops the search. Unlike
    // _NextSelectable() this does not wrap, and with nothing further on it returns the start.
    float limit = backward ? item->Frame().top - page : item->Frame().bottom + page;
    int32 step = backward ? -1 : 1;
    int32 found = from;
    for (int32 i = from + step; i >= 0 && i < CountItems(); i += step) {
        BRect frame = fItems[i]->Frame();
        bool beyond = backward ? frame.top < limit : frame.bottom > limit;
        // At least one item on, even past a page of what cannot be chosen.
        if (beyond && found != from)
            break;
        if (fItems[i]->_IsSelectable())
            found = i;
    }
    return found;
}

void BMenu::_DrawScrollArrows()
{
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    // Bounds() moves along with the scrolling, so rectangles derived from it keep the arrows in
    // place in the window while the items move beneath them.
    BRect bounds = Bounds();
    float border = look.MenuBorder();
    float arrow = look.MenuScrollArrowHeight();
    BRect top(bounds.left + border, bounds.top + border, bounds.right - border,
              bounds.top + border + arrow - 1);
    BRect bottom(top.left, bounds.bottom - border - arrow + 1, top.right, bounds.bottom - border);
    // An arrow is drawn disabled once the offset has reached its end of the range.
    look.DrawMenuScrollArrow(this, top, true,
                             fScrollOffset > 0 ? 0 : BPrivate::ControlLook::kDisabled);
    look.DrawMenuScrollArrow(this, bottom, false,
                             fScrollOffset < fScrollRange ? 0 : BPrivate::ControlLook::kDisabled);
}

// #pragma mark - MenuPrivate

namespace BPrivate {

// Records the flag without redrawing anything. These functions give other code access to private
// state of a menu, and they accept a NULL menu.
void MenuPrivate::SetTranslucent(BMenu* menu, bool translucent)
{
    if (menu != NULL)
        menu->fTranslucent = translucent;
}

bool MenuPrivate::IsTranslucent(const BMenu* menu)
{
    return menu != NULL && menu->fTranslucent;
}

BWindow* MenuPrivate::WindowOf(const BMenu* menu)
{
    return menu != NULL ? menu->Window() : NULL;
}

bool MenuPrivate::LastPointer(const BMenu* menu, BPoint* screenPoint)
{
    // A menu in no window, or in one of another kind, gives false and leaves screenPoint
    // unwritten.
    MenuWindow* window = menu != NULL ? dynamic_cast<MenuWindow*>(menu->Window()) : NULL;
    return window != NULL && window->LastPointer(screenPoint);
}

int32 MenuPrivate::HighlightedIndex(const BMenu* menu)
{
    return menu != NULL ? menu->fHighlighted : -1;
}

} // namespace BPrivate
