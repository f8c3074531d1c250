/*
 * Keeps an ordered list of items that others own, draws them as stacked rows and turns mouse and
 * keys into selection and messages. Adding, removing and replacing go through _Adopt() and
 * _Release(), which keep each item's owner and the running height total, and then
 * _FixupScrollBar(). The selection lives in the items; the private select and deselect methods
 * change it and return whether anything changed, and their public callers notify from that answer.
 * fAnchorIndex is the row that keys and shift-clicks go on from, fTrackingFrom the row a drag
 * began at, and -1 means none.
 */
#include <ListView.h>

#include <algorithm>
#include <cmath>

#include <ArchiveFields.h>
#include <ControlLook.h>
#include <Font.h>
#include <Looper.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Window.h>
#include <WindowPrivate.h>

namespace {

// The scroll step when there are no rows to take one from.
const float kDefaultScrollStep = 20.0f;
// Rows scrolled per notch of the mouse wheel.
const float kWheelRows = 3.0f;

// What a row adds to the height of the list: rows are stacked at whole pixels. A height
// that is not a number adds nothing, rather than spoil the total for good.
double StackedHeight(float height)
{
    return std::isfinite(height) ? ceilf(height) : 0.0;
}

// Where the row at index ends up when the row at from is taken out and put back at to.
int32 IndexAfterMove(int32 index, int32 from, int32 to)
{
    // Moving row 1 to 4 brings row 3 to 2; moving row 4 to 1 brings row 2 to 3.
    if (index == from)
        return to;
    if (from < index && index <= to)
        return index - 1;
    if (to <= index && index < from)
        return index + 1;
    return index;
}

} // namespace

BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), fSelectMessage(NULL), fScrollView(NULL),
      fListType(type), fAnchorIndex(-1), fTrackingFrom(-1), fItemsHeight(0)
{
    SetViewColor(255, 255, 255);
    SetLowColor(255, 255, 255);
}

BListView::BListView(BMessage* archive)
    : BView(archive), BInvoker(BPrivate::ArchivedMessage(archive, "_msg"), NULL),
      fSelectMessage(BPrivate::ArchivedMessage(archive, "_2nd_msg")), fScrollView(NULL),
      fListType(
          list_view_type(BPrivate::ArchivedInt32(archive, "_lv_type", B_SINGLE_SELECTION_LIST))),
      fAnchorIndex(-1), fTrackingFrom(-1), fItemsHeight(0)
{
    // Runs after fListType is set, so items archived as selected follow AddItem()'s rule for the
    // list's type.
    for (int32 i = 0; i < BPrivate::CountArchived(archive, "_l_items"); i++) {
        BListItem* item = BPrivate::InstantiateArchived<BListItem>(archive, "_l_items", i);
        if (item != NULL)
            AddItem(item);
    }
}

status_t BListView::Archive(BMessage* archive, bool deep) const
{
    status_t status = BView::Archive(archive, deep);
    if (status != B_OK)
        return status;
    status = BPrivate::FirstError({
        archive->AddInt32("_lv_type", fListType),
        BPrivate::AddMessageIfAny(archive, "_msg", Message()),
        BPrivate::AddMessageIfAny(archive, "_2nd_msg", fSelectMessage),
    });
    // Items go only into a deep archive, and the first failure ends the loop.
    for (int32 i = 0; deep && status == B_OK && i < CountItems(); i++)
        status = BPrivate::AddArchive(archive, "_l_items", _ItemAt(i), deep);
    return status;
}

BArchivable* BListView::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BListView"))
        return NULL;
    return new BListView(archive);
}

// Clearing the owner keeps a later SetHeight() on a surviving item from calling into the deleted
// list.
BListView::~BListView()
{
    // The items belong to whoever added them; they outlive the list.
    for (int32 i = 0; i < CountItems(); i++)
        _ItemAt(i)->fOwner = NULL;
    delete fSelectMessage;
}

bool BListView::_IsValidIndex(int32 index) const
{
    return index >= 0 && index < CountItems();
}

// Does not check the index; callers must have validated it.
BListItem* BListView::_ItemAt(int32 index) const
{
    return static_cast<BListItem*>(fList.ItemAtFast(index));
}

void BListView::_Adopt(BListItem* item)
{
    item->fOwner = this;
    fItemsHeight += StackedHeight(item->Height());
}

// Takes the item's rounded height off the total. The owner is cleared only if it is still this
// list, so an item that another list has adopted keeps its new owner.
void BListView::_Release(BListItem* item)
{
    fItemsHeight -= StackedHeight(item->Height());
    if (item->fOwner == this)
        item->fOwner = NULL;
}

void BListView::_ItemHeightChanged(float previous, float height)
{
    fItemsHeight += StackedHeight(height) - StackedHeight(previous);
}

void BListView::_UpdateItem(BListItem* item)
{
    BFont font;
    GetFont(&font);
    item->Update(this, &font);
}

bool BListView::AddItem(BListItem* item)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BListView::AddItem()");
    return AddItem(item, CountItems());
}

bool BListView::AddItem(BListItem* item, int32 atIndex)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BListView::AddItem()");
    // An index equal to the count appends; anything beyond is refused.
    if (item == NULL || atIndex < 0 || atIndex > CountItems())
        return false;
    if (!fList.AddItem(item, atIndex))
        return false;
    // An insert at or above the anchor pushes it down: with the anchor at 3, an insert at 1 makes
    // it 4.
    if (fAnchorIndex >= atIndex)
        fAnchorIndex++;
    // The owner has to be set before the update: a new item counts 0 here, and the height it then
    // measures reaches the total through the owner.
    _Adopt(item);
    _UpdateItem(item);
    _FixupScrollBar();
    if (Window() != NULL)
        Invalidate();
    // An item that comes in selected changes the selection.
    if (item->IsSelected()) {
        if (fListType == B_SINGLE_SELECTION_LIST) {
            // Deselected first so that Select() sees a change: it clears the other rows, selects
            // this one and notifies once.
            item->Deselect();
            Select(atIndex);
        } else {
            _NotifySelectionChanged();
        }
    }
    return true;
}

BListItem* BListView::RemoveItem(int32 index)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BListView::RemoveItem()");
    if (!_IsValidIndex(index))
        return NULL;
    BListItem* item = static_cast<BListItem*>(fList.RemoveItem(index));
    _Release(item);
    // Row numbers shift, so a drag under way ends. The anchor is dropped with its own row and
    // moves up by one when a row above it goes.
    fTrackingFrom = -1;
    if (fAnchorIndex == index)
        fAnchorIndex = -1;
    else if (fAnchorIndex > index)
        fAnchorIndex--;
    bool wasSelected = item->IsSelected();
    // The list forgets the row's selection but leaves the item otherwise untouched.
    item->Deselect();
    _FixupScrollBar();
    if (Window() != NULL)
        Invalidate();
    // Notified last, so SelectionChanged() finds the row gone and the scroll bar updated.
    if (wasSelected)
        _NotifySelectionChanged();
    return item;
}

bool BListView::RemoveItem(BListItem* item)
{
    // An item that is not in the list gives index -1, which the other overload refuses.
    return RemoveItem(IndexOf(item)) != NULL;
}

bool BListView::RemoveItems(int32 index, int32 count)
{
    if (!_IsValidIndex(index) || count < 0)
        return false;
    // Cuts the count to the rows there are: 10 from index 3 of 5 removes 2.
    count = std::min(count, CountItems() - index);
    bool selectionChanged = false;
    for (int32 i = index; i < index + count; i++) {
        // The items are only released here and leave fList together below, so the indexes hold
        // during the loop.
        if (_ItemAt(i)->IsSelected()) {
            _ItemAt(i)->Deselect();
            selectionChanged = true;
        }
        _Release(_ItemAt(i));
    }
    fList.RemoveItems(index, count);
    fAnchorIndex = -1;
    fTrackingFrom = -1;
    _FixupScrollBar();
    if (Window() != NULL)
        Invalidate();
    if (selectionChanged)
        _NotifySelectionChanged();
    return true;
}

void BListView::MakeEmpty()
{
    if (IsEmpty())
        return;
    RemoveItems(0, CountItems());
}

BListItem* BListView::ItemAt(int32 index) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BListView::ItemAt()");
    return static_cast<BListItem*>(fList.ItemAt(index));
}

BListItem* BListView::FirstItem() const
{
    return ItemAt(0);
}

BListItem* BListView::LastItem() const
{
    return ItemAt(CountItems() - 1);
}

int32 BListView::IndexOf(BListItem* item) const
{
    if (item == NULL)
        return -1;
    return fList.IndexOf(item);
}

int32 BListView::IndexOf(BPoint point) const
{
    // Adds up rounded heights from the top, as Draw() does. A row includes its top edge and leaves
    // its bottom edge to the next: with rows 16 high, y = 16 belongs to row 1. The x coordinate
    // plays no part.
    float top = 0;
    for (int32 i = 0; i < CountItems(); i++) {
        float bottom = top + ceilf(_ItemAt(i)->Height());
        if (point.y >= top && point.y < bottom)
            return i;
        top = bottom;
    }
    return -1;
}

bool BListView::HasItem(BListItem* item) const
{
    return IndexOf(item) >= 0;
}

int32 BListView::CountItems() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BListView::CountItems()");
    return fList.CountItems();
}

bool BListView::IsEmpty() const
{
    return fList.IsEmpty();
}

BListItem** BListView::Items() const
{
    return static_cast<BListItem**>(fList.Items());
}

// Stops as soon as the function returns true; a NULL function visits nothing.
void BListView::DoForEach(bool (*function)(BListItem* item))
{
    for (int32 i = 0; function != NULL && i < CountItems(); i++) {
        if (function(_ItemAt(i)))
            break;
    }
}

void BListView::DoForEach(bool (*function)(BListItem* item, void* argument), void* argument)
{
    for (int32 i = 0; function != NULL && i < CountItems(); i++) {
        if (function(_ItemAt(i), argument))
            break;
    }
}

bool BListView::SwapItems(int32 a, int32 b)
{
    if (!fList.SwapItems(a, b))
        return false;
    // The keyboard and shift-clicks go on from the item last clicked, wherever it went.
    if (fAnchorIndex == a)
        fAnchorIndex = b;
    else if (fAnchorIndex == b)
        fAnchorIndex = a;
    if (Window() != NULL) {
        InvalidateItem(a);
        InvalidateItem(b);
    }
    return true;
}

bool BListView::MoveItem(int32 from, int32 to)
{
    if (!fList.MoveItem(from, to))
        return false;
    if (fAnchorIndex >= 0)
        fAnchorIndex = IndexAfterMove(fAnchorIndex, from, to);
    if (Window() != NULL)
        Invalidate();
    return true;
}

bool BListView::ReplaceItem(int32 index, BListItem* item)
{
    if (!_IsValidIndex(index) || item == NULL)
        return false;
    BListItem* previous = _ItemAt(index);
    bool wasSelected = previous->IsSelected();
    previous->Deselect();
    _Release(previous);
    fList.ReplaceItem(index, item);
    _Adopt(item);
    _UpdateItem(item);
    _FixupScrollBar();
    if (Window() != NULL)
        Invalidate();
    bool changed = wasSelected != item->IsSelected();
    // An item that comes in selected is the one selected row of a single-selection list.
    if (item->IsSelected() && fListType == B_SINGLE_SELECTION_LIST) {
        // _DeselectAll() stands first so that || cannot skip it.
        changed = _DeselectAll(index, index) || changed;
        fAnchorIndex = index;
    }
    if (changed)
        _NotifySelectionChanged();
    return true;
}

void BListView::SortItems(int (*compare)(const void*, const void*))
{
    if (compare == NULL)
        return;
    // The anchor is followed by its item, since the sort moves the rows. With no anchor,
    // ItemAt(-1) gives NULL and IndexOf() turns that back into -1.
    BListItem* anchor = ItemAt(fAnchorIndex);
    // The comparison gets pointers to the list's slots, as the platform's does.
    fList.SortItems(compare);
    fAnchorIndex = IndexOf(anchor);
    if (Window() != NULL)
        Invalidate();
}

// Returns the row of the index-th selected item, counted from 0, or -1 if there are not that many.
// With rows 1, 4 and 6 selected, index 1 gives 4.
int32 BListView::CurrentSelection(int32 index) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BListView::CurrentSelection()");
    if (index < 0)
        return -1;
    for (int32 i = 0; i < CountItems(); i++) {
        // The index is decremented only at selected rows, since && stops at the others.
        if (_ItemAt(i)->IsSelected() && index-- == 0)
            return i;
    }
    return -1;
}

bool BListView::IsItemSelected(int32 index) const
{
    return _IsValidIndex(index) && _ItemAt(index)->IsSelected();
}

// Deselects the rows outside exceptFrom to exceptTo, both of which are spared, and returns whether
// any was selected. Notifying is left to the caller.
bool BListView::_DeselectAll(int32 exceptFrom, int32 exceptTo)
{
    bool changed = false;
    for (int32 i = 0; i < CountItems(); i++) {
        if ((i < exceptFrom || i > exceptTo) && _ItemAt(i)->IsSelected()) {
            _ItemAt(i)->Deselect();
            InvalidateItem(i);
            changed = true;
        }
    }
    return changed;
}

// Clears the other rows unless extend is set; a single-selection list clears them regardless. The
// anchor moves even when the row was selected already.
bool BListView::_Select(int32 index, bool extend)
{
    if (!_IsValidIndex(index))
        return false;
    bool changed = false;
    if (!extend || fListType == B_SINGLE_SELECTION_LIST)
        changed = _DeselectAll(index, index);
    fAnchorIndex = index;
    if (!_ItemAt(index)->IsSelected()) {
        _ItemAt(index)->Select();
        InvalidateItem(index);
        changed = true;
    }
    return changed;
}

bool BListView::_SelectRange(int32 from, int32 to, bool extend)
{
    // A single-selection list takes just the end row of the range.
    if (fListType == B_SINGLE_SELECTION_LIST)
        return _Select(to, false);
    // Clips the range to the rows there are: -3 to 10 in a list of 5 becomes 0 to 4.
    from = std::max<int32>(from, 0);
    to = std::min<int32>(to, CountItems() - 1);
    if (from > to)
        return false;
    bool changed = extend ? false : _DeselectAll(from, to);
    for (int32 i = from; i <= to; i++) {
        if (!_ItemAt(i)->IsSelected()) {
            _ItemAt(i)->Select();
            InvalidateItem(i);
            changed = true;
        }
    }
    fAnchorIndex = to;
    return changed;
}

bool BListView::_Deselect(int32 index)
{
    if (!IsItemSelected(index))
        return false;
    _ItemAt(index)->Deselect();
    InvalidateItem(index);
    return true;
}

void BListView::Select(int32 index, bool extend)
{
    if (_Select(index, extend))
        _NotifySelectionChanged();
}

void BListView::Select(int32 from, int32 to, bool extend)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BListView::Select()");
    if (_SelectRange(from, to, extend))
        _NotifySelectionChanged();
}

void BListView::Deselect(int32 index)
{
    if (_Deselect(index))
        _NotifySelectionChanged();
}

void BListView::DeselectAll()
{
    BPrivate::WindowPrivate::CheckLocked(this, "BListView::DeselectAll()");
    // The spared range 0 to -1 is empty, so no row is left out.
    if (_DeselectAll(0, -1))
        _NotifySelectionChanged();
}

// Calls the hook first, then sends the selection message. The NULL test matters: Invoke(NULL)
// would fall back to the invocation message.
void BListView::_NotifySelectionChanged()
{
    SelectionChanged();
    if (fSelectMessage != NULL)
        Invoke(fSelectMessage);
}

void BListView::SelectionChanged() {}

void BListView::SetListType(list_view_type type)
{
    if (type == fListType)
        return;
    fListType = type;
    // A second selected row is one too many for the new type: the first is kept and the rest are
    // cleared. Select() reads fListType, so that is set before.
    if (type == B_SINGLE_SELECTION_LIST && CurrentSelection(1) >= 0)
        Select(CurrentSelection(0));
}

list_view_type BListView::ListType() const
{
    return fListType;
}

void BListView::SetSelectionMessage(BMessage* message)
{
    // The list owns its message and deletes the one it replaces; setting the same one again must
    // not delete it.
    if (message == fSelectMessage)
        return;
    delete fSelectMessage;
    fSelectMessage = message;
}

BMessage* BListView::SelectionMessage() const
{
    return fSelectMessage;
}

uint32 BListView::SelectionCommand() const
{
    return fSelectMessage != NULL ? fSelectMessage->what : 0;
}

void BListView::SetInvocationMessage(BMessage* message)
{
    SetMessage(message);
}

BMessage* BListView::InvocationMessage() const
{
    return Message();
}

uint32 BListView::InvocationCommand() const
{
    return Command();
}

// Adds the time, the list and one "index" for each selected row, in ascending order, to a copy, so
// that the fields do not pile up in the stored message. NULL stands for the invocation message,
// and without one the result is B_BAD_VALUE.
status_t BListView::Invoke(BMessage* message)
{
    if (message == NULL)
        message = Message();
    if (message == NULL)
        return B_BAD_VALUE;
    BMessage copy(*message);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    for (int32 i = 0; i < CountItems(); i++) {
        if (_ItemAt(i)->IsSelected())
            copy.AddInt32("index", i);
    }
    return BInvoker::Invoke(&copy);
}

float BListView::_ItemsHeight() const
{
    return float(fItemsHeight);
}

// Adds up the rounded heights above the row, so the time taken grows with the index. Rectangles
// include both edges, hence the - 1: with rows 16 high, row 2 spans 32 to 47.
BRect BListView::ItemFrame(int32 index)
{
    if (!_IsValidIndex(index))
        return BRect();
    float top = 0;
    for (int32 i = 0; i < index; i++)
        top += ceilf(_ItemAt(i)->Height());
    BRect bounds = Bounds();
    return BRect(bounds.left, top, bounds.right, top + ceilf(_ItemAt(index)->Height()) - 1);
}

void BListView::InvalidateItem(int32 index)
{
    if (Window() == NULL || !_IsValidIndex(index))
        return;
    Invalidate(ItemFrame(index));
}

void BListView::ScrollToSelection()
{
    int32 selected = CurrentSelection(0);
    if (selected >= 0)
        _ScrollToItem(selected);
}

// Scrolls just far enough to show the row, and not at all if it is in view. With bounds from 0 to
// 99 and a row from 112 to 127, the top becomes 127 - 99 = 28.
void BListView::_ScrollToItem(int32 index)
{
    BRect frame = ItemFrame(index);
    BRect bounds = Bounds();
    float top = bounds.top;
    if (frame.top < bounds.top)
        top = frame.top;
    else if (frame.bottom > bounds.bottom)
        top = frame.bottom - bounds.Height();
    else
        return;
    BScrollBar* bar = fScrollView != NULL ? fScrollView->ScrollBar(B_VERTICAL) : NULL;
    // The bar scrolls the view itself and so stays in step with it.
    if (bar != NULL)
        bar->SetValue(top);
    else
        ScrollTo(bounds.left, top);
}

void BListView::_FixupScrollBar()
{
    BScrollBar* bar = fScrollView != NULL ? fScrollView->ScrollBar(B_VERTICAL) : NULL;
    if (bar == NULL)
        return;
    // Height() is bottom minus top, one less than the pixel rows shown.
    float visible = Bounds().Height() + 1;
    float total = _ItemsHeight();
    // With 20 rows of 16 in a view 100 high, the maximum is 320 - 100 = 220 and the proportion 100
    // / 320 = 0.3125.
    float maximum = std::max(0.0f, total - visible);
    bar->SetRange(0, maximum);
    bar->SetProportion(total > 0 ? std::min(1.0f, visible / total) : 1.0f);
    float step = IsEmpty() ? kDefaultScrollStep : std::max(1.0f, ceilf(FirstItem()->Height()));
    // A big step leaves one row of overlap, 100 - 16 = 84, but is never less than a small step.
    bar->SetSteps(step, std::max(step, visible - step));
}

void BListView::AttachedToWindow()
{
    BView::AttachedToWindow();
    // A valid target set before the list was attached is kept.
    if (!Messenger().IsValid())
        SetTarget(Window());
    // Items added earlier are measured again with the font of the attached view.
    for (int32 i = 0; i < CountItems(); i++)
        _UpdateItem(_ItemAt(i));
    _FixupScrollBar();
}

void BListView::FrameResized(float width, float height)
{
    BView::FrameResized(width, height);
    // Rows keep the heights they have; only the visible part of them changes.
    _FixupScrollBar();
}

void BListView::TargetedByScrollView(BScrollView* scrollView)
{
    fScrollView = scrollView;
    _FixupScrollBar();
}

void BListView::Draw(BRect updateRect)
{
    BRect bounds = Bounds();
    float top = 0;
    for (int32 i = 0; i < CountItems(); i++) {
        BListItem* item = _ItemAt(i);
        float height = ceilf(item->Height());
        BRect frame(bounds.left, top, bounds.right, top + height - 1);
        top += height;
        // Rows above the update area are skipped but still counted in top; the first row below it
        // ends the loop.
        if (frame.bottom < updateRect.top)
            continue;
        if (frame.top > updateRect.bottom)
            break;
        // The background is painted here whatever the kind of item, so DrawItem() gets false for
        // complete.
        BPrivate::ControlLook::Default().DrawListRowBackground(this, frame, item->IsSelected());
        item->DrawItem(this, frame, false);
    }
}

void BListView::MouseDown(BPoint where)
{
    if (!IsFocus())
        MakeFocus(true);
    int32 clicks = 1;
    int32 modifierKeys = 0;
    BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
    if (current != NULL) {
        current->FindInt32("clicks", &clicks);
        current->FindInt32("modifiers", &modifierKeys);
    }
    int32 index = IndexOf(where);
    if (index < 0) {
        // A click below the last row clears the selection.
        DeselectAll();
        return;
    }
    // A double click invokes only on a selected row; on another one it goes on to the selection
    // rules below.
    if (clicks >= 2 && IsItemSelected(index)) {
        Invoke();
        return;
    }
    if (fListType == B_MULTIPLE_SELECTION_LIST && (modifierKeys & B_SHIFT_KEY) != 0 &&
        fAnchorIndex >= 0) {
        Select(std::min(fAnchorIndex, index), std::max(fAnchorIndex, index), true);
        // Select() left the anchor at the larger index; this puts it on the clicked row. From
        // anchor 5, a click on 2 selects 2 to 5 and moves the anchor to 2.
        fAnchorIndex = index;
    } else if (fListType == B_MULTIPLE_SELECTION_LIST && (modifierKeys & B_COMMAND_KEY) != 0) {
        if (IsItemSelected(index))
            Deselect(index);
        else
            Select(index, true);
    } else {
        Select(index);
        // Until the button is let go the selection follows the pointer.
        fTrackingFrom = index;
        // Asks for pointer events outside the view too, so the drag goes on when the pointer
        // leaves the list.
        SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
    }
}

void BListView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
    if (fTrackingFrom < 0)
        return;
    int32 buttons = 0;
    BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
    if (current != NULL)
        current->FindInt32("buttons", &buttons);
    // A move with no button down ends the drag even if MouseUp() did not come.
    if (buttons == 0) {
        fTrackingFrom = -1;
        return;
    }
    // Past either end of the rows the selection goes to the row at that end, however far
    // the pointer went: a drag below the list scrolls it to its last row.
    int32 index = IndexOf(where);
    if (index < 0 && !IsEmpty())
        index = where.y < 0 ? 0 : CountItems() - 1;
    if (index < 0)
        return;
    // The range starts where the drag began, not at the anchor, which Select() moves each time.
    // Without extend, a drag that turns back gives up rows: from 3 to 6 and back to 4 leaves 3 and
    // 4.
    if (fListType == B_MULTIPLE_SELECTION_LIST)
        Select(std::min(fTrackingFrom, index), std::max(fTrackingFrom, index));
    else
        Select(index);
    _ScrollToItem(index);
}

void BListView::MouseUp(BPoint where)
{
    fTrackingFrom = -1;
}

void BListView::_MoveSelection(int32 delta)
{
    if (IsEmpty())
        return;
    int32 current = fAnchorIndex >= 0 ? fAnchorIndex : CurrentSelection(0);
    // Without a selection, a move down starts above the first row and a move up below the
    // last: Down and Home come to the first row, Up and End to the last.
    if (current < 0)
        current = delta > 0 ? -1 : CountItems();
    // Clamping keeps the move within the rows: in a list of 10, a page of 6 down from row 7 aims
    // at 13 and lands on 9. Home without a selection gives 10 - 10 = 0.
    int32 next = std::clamp<int32>(current + delta, 0, CountItems() - 1);
    Select(next);
    _ScrollToItem(next);
}

void BListView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes < 1) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    // A page is as many rows as the list shows whole; rows are stacked at whole pixels.
    float page = Bounds().Height() + 1;
    // The first row's height stands for that of the others; the minimum of 1 avoids dividing by
    // zero.
    float rowHeight = IsEmpty() ? kDefaultScrollStep : std::max(1.0f, ceilf(FirstItem()->Height()));
    switch (bytes[0]) {
    case B_UP_ARROW:
        _MoveSelection(-1);
        break;
    case B_DOWN_ARROW:
        _MoveSelection(1);
        break;
    case B_HOME:
        _MoveSelection(-CountItems());
        break;
    case B_END:
        _MoveSelection(CountItems());
        break;
    case B_PAGE_UP:
        // In a view 100 high with rows of 16 a page is 6 rows; the minimum of 1 keeps the key
        // working when not one row fits.
        _MoveSelection(-std::max<int32>(1, int32(page / rowHeight)));
        break;
    case B_PAGE_DOWN:
        _MoveSelection(std::max<int32>(1, int32(page / rowHeight)));
        break;
    case B_ENTER:
        if (CurrentSelection(0) >= 0)
            Invoke();
        break;
    default:
        BView::KeyDown(bytes, numBytes);
        break;
    }
}

void BListView::MakeFocus(bool focus)
{
    BView::MakeFocus(focus);
    // The window may already have moved its focus when it tells the old view.
    if (fScrollView != NULL)
        fScrollView->SetBorderHighlighted(focus && IsFocus());
}

void BListView::MessageReceived(BMessage* message)
{
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        BScrollBar* bar = fScrollView != NULL ? fScrollView->ScrollBar(B_VERTICAL) : NULL;
        float delta = 0;
        if (bar != NULL && message->FindFloat("be:wheel_delta_y", &delta) == B_OK) {
            float smallStep, bigStep;
            bar->GetSteps(&smallStep, &bigStep);
            // With a small step of 16, which _FixupScrollBar() takes from the first row, a delta
            // of 1 scrolls by 48.
            bar->SetValue(bar->Value() + delta * smallStep * kWheelRows);
        }
        return;
    }
    BView::MessageReceived(message);
}
