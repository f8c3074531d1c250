// BListView, BListItem and BStringItem (ListView.h, ListItem.h) and BScrollView
// (ScrollView.h, ScrollBar.h), held to the platform's signatures, defaults and hooks.
#include <ListItem.h>
#include <ListView.h>
#include <ScrollBar.h>
#include <ScrollView.h>

#include "SignatureChecks.h"

// BListView: a view and an invoker. Removing an item by pointer answers bool.
static_assert(B_SINGLE_SELECTION_LIST == 0 && B_MULTIPLE_SELECTION_LIST == 1);
HOLDS_BASE(BView, BListView);
HOLDS_BASE(BInvoker, BListView);
// With the frame and the name given, the list type and both uint32 arguments have to come from
// defaults.
HOLDS_CONSTRUCTOR(BListView, BRect, const char*);
HOLDS_CONSTRUCTOR(BListView, BRect, const char*, list_view_type, uint32, uint32);
HOLDS_METHOD(BListView, BListItem*, ItemAt, (int32) const);
HOLDS_METHOD(BListView, BListItem*, FirstItem, () const);
HOLDS_METHOD(BListView, BListItem*, LastItem, () const);
HOLDS_METHOD(BListView, int32, IndexOf, (BListItem*) const);
HOLDS_METHOD(BListView, int32, IndexOf, (BPoint) const);
HOLDS_METHOD(BListView, bool, HasItem, (BListItem*) const);
HOLDS_METHOD(BListView, int32, CountItems, () const);
HOLDS_METHOD(BListView, bool, IsEmpty, () const);
// A member pointer's type carries no default arguments: this line fixes the int32 parameter, and
// the call after it compiles only if the argument may be left out.
HOLDS_METHOD(BListView, int32, CurrentSelection, (int32) const);
HOLDS_CALL(BListView, CurrentSelection());
HOLDS_METHOD(BListView, void, Select, (int32, bool));
HOLDS_METHOD(BListView, void, Select, (int32, int32, bool));
HOLDS_CALL(BListView, Select(1));
// The literal 2 matches int32 exactly but needs a conversion to bool, so with its last bool
// defaulted the range form is preferred.
HOLDS_CALL(BListView, Select(1, 2));
HOLDS_METHOD(BListView, void, Deselect, (int32));
HOLDS_METHOD(BListView, void, DeselectAll, ());
HOLDS_METHOD(BListView, bool, IsItemSelected, (int32) const);
HOLDS_METHOD(BListView, void, ScrollToSelection, ());
HOLDS_METHOD(BListView, void, InvalidateItem, (int32));
HOLDS_METHOD(BListView, BMessage*, SelectionMessage, () const);
HOLDS_METHOD(BListView, uint32, SelectionCommand, () const);
HOLDS_METHOD(BListView, BMessage*, InvocationMessage, () const);
HOLDS_METHOD(BListView, uint32, InvocationCommand, () const);
HOLDS_METHOD(BListView, list_view_type, ListType, () const);
// The comparison function has the same type as the one qsort takes.
HOLDS_METHOD(BListView, void, SortItems, (int (*)(const void*, const void*)));
HOLDS_METHOD(BListView, bool, SwapItems, (int32, int32));
HOLDS_METHOD(BListView, bool, MoveItem, (int32, int32));
HOLDS_METHOD(BListView, bool, ReplaceItem, (int32, BListItem*));
// ItemFrame is held to a non-const type, so adding const to the method would make the cast fail.
HOLDS_METHOD(BListView, BRect, ItemFrame, (int32));
HOLDS_CALL(BListView, Invoke());

// Each override compiles only if BListView or one of its bases declares a virtual method with
// these parameters and a fitting return type, which a member pointer cannot show. The methods need
// no bodies because no object of the struct is made.
struct ListViewHooks : BListView
{
    bool AddItem(BListItem*) override;
    bool AddItem(BListItem*, int32) override;
    BListItem* RemoveItem(int32) override;
    bool RemoveItem(BListItem*) override;
    bool RemoveItems(int32, int32) override;
    void MakeEmpty() override;
    void SetSelectionMessage(BMessage*) override;
    void SetInvocationMessage(BMessage*) override;
    status_t Invoke(BMessage*) override;
    void SelectionChanged() override;
    void SetListType(list_view_type) override;
};

// BListItem draws itself through its owner; BStringItem is a list item with a text.
HOLDS_BASE(BArchivable, BListItem);
HOLDS_BASE(BListItem, BStringItem);
static_assert(std::is_abstract_v<BListItem>);

// is_constructible is false for an abstract class, so BListItem's constructors are tested through
// this one. Overriding DrawItem makes it concrete, the using line passes the base constructors on,
// and the other two overrides prove that those methods are virtual.
struct DrawnItem : BListItem
{
    using BListItem::BListItem;
    void DrawItem(BView*, BRect, bool) override;
    void Update(BView*, const BFont*) override;
    void SetEnabled(bool) override;
};

HOLDS_CONSTRUCTOR(DrawnItem);
HOLDS_CONSTRUCTOR(DrawnItem, uint32, bool);
// Default arguments come from the static type, so the call goes through BListItem itself: the
// override in DrawnItem gives its bool no default.
HOLDS_CALL(BListItem, DrawItem(static_cast<BView*>(NULL), BRect()));
HOLDS_METHOD(BListItem, bool, IsSelected, () const);
HOLDS_METHOD(BListItem, void, Select, ());
HOLDS_METHOD(BListItem, void, Deselect, ());
HOLDS_METHOD(BListItem, bool, IsEnabled, () const);
HOLDS_METHOD(BListItem, float, Height, () const);
HOLDS_METHOD(BListItem, float, Width, () const);
HOLDS_METHOD(BListItem, void, SetHeight, (float));
HOLDS_METHOD(BListItem, void, SetWidth, (float));
HOLDS_METHOD(BListItem, bool, IsExpanded, () const);
HOLDS_METHOD(BListItem, void, SetExpanded, (bool));
HOLDS_METHOD(BListItem, uint32, OutlineLevel, () const);
HOLDS_CONSTRUCTOR(BStringItem, const char*);
HOLDS_CONSTRUCTOR(BStringItem, const char*, uint32, bool);
HOLDS_METHOD(BStringItem, const char*, Text, () const);

struct StringItemHooks : BStringItem
{
    void SetText(const char*) override;
};

// BScrollView: built around its target, with the bars' thickness of the platform.
static_assert(B_V_SCROLL_BAR_WIDTH == 14.0f && B_H_SCROLL_BAR_HEIGHT == 14.0f);
HOLDS_BASE(BView, BScrollView);
HOLDS_BASE(BView, BScrollBar);
// A name and a target are enough; the other five arguments have to be defaulted.
HOLDS_CONSTRUCTOR(BScrollView, const char*, BView*);
HOLDS_CONSTRUCTOR(BScrollView, const char*, BView*, uint32, uint32, bool, bool, border_style);
HOLDS_METHOD(BScrollView, BScrollBar*, ScrollBar, (orientation) const);
HOLDS_METHOD(BScrollView, border_style, Border, () const);
HOLDS_METHOD(BScrollView, void, SetTarget, (BView*));
HOLDS_METHOD(BScrollView, BView*, Target, () const);

// An override whose return type differed from the base's, such as void for the status_t here,
// would stop the build.
struct ScrollViewHooks : BScrollView
{
    void SetBorder(border_style) override;
    status_t SetBorderHighlighted(bool) override;
};
