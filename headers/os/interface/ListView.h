// A view that shows a vertical list of rows and lets the user select among them.
#ifndef _LIST_VIEW_H
#define _LIST_VIEW_H

#include <Invoker.h>
#include <List.h>
#include <ListItem.h>
#include <View.h>

class BScrollView;

enum list_view_type
{
    B_SINGLE_SELECTION_LIST = 0,
    B_MULTIPLE_SELECTION_LIST = 1
};

// The list never frees its items: not when they are removed, not when the list is emptied
// and not when the list itself is deleted. Whoever adds an item keeps it.
//
// The selection message is posted on every change of the selection, whether the user or
// the program made it and deselection included; nothing is posted when a call leaves the
// selection as it was. The invocation message (BInvoker's message) is posted when the user
// double-clicks a row or presses Enter. Both go to the target, the window by default, with
// "when", "source" and the selected indices in "index".
class BListView : public BView, public BInvoker
{
public:
    BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
    // Besides the view's fields: the list type ("_lv_type"), the invocation message
    // ("_msg"), the selection message ("_2nd_msg") and, when archived deep, the rows
    // ("_l_items", each with its selection). The rows made from the archive belong to the
    // caller, as any rows do: the list does not free them.
    BListView(BMessage* archive);
    virtual ~BListView();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    virtual bool AddItem(BListItem* item);
    virtual bool AddItem(BListItem* item, int32 atIndex);
    virtual BListItem* RemoveItem(int32 index);
    virtual bool RemoveItem(BListItem* item);
    virtual bool RemoveItems(int32 index, int32 count);
    virtual void MakeEmpty();

    BListItem* ItemAt(int32 index) const;
    BListItem* FirstItem() const;
    BListItem* LastItem() const;
    int32 IndexOf(BListItem* item) const;
    int32 IndexOf(BPoint point) const;
    bool HasItem(BListItem* item) const;
    int32 CountItems() const;
    bool IsEmpty() const;

    // The list's array of rows, CountItems() long; it moves when the list changes.
    BListItem** Items() const;
    // Calls function with each row in order, until it returns true.
    void DoForEach(bool (*function)(BListItem* item));
    void DoForEach(bool (*function)(BListItem* item, void* argument), void* argument);

    bool SwapItems(int32 a, int32 b);
    bool MoveItem(int32 from, int32 to);
    bool ReplaceItem(int32 index, BListItem* item);
    void SortItems(int (*compare)(const void*, const void*));

    // The index-th selected row's index, counting selected rows from the top; negative
    // when there is no such row.
    int32 CurrentSelection(int32 index = 0) const;
    void Select(int32 index, bool extend = false);
    void Select(int32 from, int32 to, bool extend = false);
    void Deselect(int32 index);
    void DeselectAll();
    bool IsItemSelected(int32 index) const;
    void ScrollToSelection();

    virtual void SetListType(list_view_type type);
    list_view_type ListType() const;

    virtual void SetSelectionMessage(BMessage* message);
    BMessage* SelectionMessage() const;
    uint32 SelectionCommand() const;
    virtual void SetInvocationMessage(BMessage* message);
    BMessage* InvocationMessage() const;
    uint32 InvocationCommand() const;

    virtual status_t Invoke(BMessage* message = NULL);

    void InvalidateItem(int32 index);
    // The row's rectangle in the list's coordinates; rows are stacked by their heights.
    BRect ItemFrame(int32 index);

    virtual void SelectionChanged();

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void MouseUp(BPoint where);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void MakeFocus(bool focus = true);
    virtual void FrameResized(float width, float height);
    virtual void MessageReceived(BMessage* message);
    virtual void TargetedByScrollView(BScrollView* scrollView);

private:
    bool _Select(int32 index, bool extend);
    bool _SelectRange(int32 from, int32 to, bool extend);
    bool _Deselect(int32 index);
    bool _DeselectAll(int32 exceptFrom, int32 exceptTo);
    void _NotifySelectionChanged();
    void _UpdateItem(BListItem* item);
    void _FixupScrollBar();
    void _ScrollToItem(int32 index);
    void _MoveSelection(int32 delta);
    float _ItemsHeight() const;
    bool _IsValidIndex(int32 index) const;
    BListItem* _ItemAt(int32 index) const;

    // The total height of the rows is kept as rows come, go and change their heights, so
    // that adding a row costs the same however many rows there are.
    friend class BListItem;
    void _Adopt(BListItem* item);
    void _Release(BListItem* item);
    void _ItemHeightChanged(float previous, float height);

    BList fList;
    BMessage* fSelectMessage;
    BScrollView* fScrollView;
    list_view_type fListType;
    int32 fAnchorIndex;
    // The row where a press began while the pointer drags the selection along.
    int32 fTrackingFrom;
    // The sum of the rows' heights, each rounded up as the rows are stacked; a double, so
    // that adding and taking away whole pixels stays exact.
    double fItemsHeight;
};

#endif // _LIST_VIEW_H
