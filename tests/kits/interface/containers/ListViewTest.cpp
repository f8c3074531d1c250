/*
 * Checks BListView from the outside, in a shown window: selection, messages, mouse and keys,
 * changes to the rows, and drawing. Build fills a list with ColorItems and shows it; a test then
 * calls the list through Locked or sends input through WindowTesting, and compares rows, pixels or
 * the number of kSelected and kInvoked messages that the RecordingWindow kept. Where a count has
 * to cover one step alone, ClearReceived runs just before that step. The list does not own its
 * items: TearDown deletes those in fItems, and an item on a test's stack has to leave the list
 * before the test returns.
 */
#include <ListView.h>

#include <cmath>
#include <functional>
#include <string>

#include <ScrollView.h>

#include "ContainerTesting.h"

namespace {

// Both codes begin with 't', which makes RecordingWindow::MessageReceived keep them. With another
// first letter they would go on to BWindow and never be counted.
const uint32 kSelected = 'tSEL';
const uint32 kInvoked = 'tINV';

// A change that a test makes to its list.
using Edit = std::function<void(BListView*)>;

// A row that paints itself in one known colour for each state and remembers what happened
// to it.
class ColorItem : public BListItem
{
public:
    // When deleted is given, the destructor sets it to true, so a test can tell whether the list
    // freed the item. The flag has to outlive the item.
    explicit ColorItem(bool* deleted = NULL) : fDeleted(deleted) {}
    ~ColorItem() override
    {
        if (fDeleted != NULL)
            *fDeleted = true;
    }

    void DrawItem(BView* owner, BRect frame, bool complete) override
    {
        // One pixel from the middle of a row tells its state: green when selected, red when not.
        owner->SetHighColor(IsSelected() ? make_color(10, 200, 10) : make_color(200, 10, 10));
        owner->FillRect(frame);
    }

    void Update(BView* owner, const BFont* font) override
    {
        // The base class sizes the row from the view and the font, so a height set by hand lasts
        // only until the next update. Counting the calls shows when the list asked for one.
        BListItem::Update(owner, font);
        updates++;
    }

    int updates = 0;
    // Its place in the list as the test built it.
    int32 number = 0;

private:
    bool* fDeleted;
};

// Owns the rows in fItems, while the list belongs to the window once it is added to the background
// view. Each test has to set fList, through Build or by itself, because TearDown empties that
// list.
class ListViewTest : public WindowTest
{
public:
    // A list 180 pixels high; rows as high as the font, or rowHeight pixels.
    void Build(list_view_type type, int rows, float rowHeight = 0)
    {
        // Both edges of a BRect count, so 10 to 189 is 180 pixels high and 10 to 149 is 140 wide.
        fList = new BListView(BRect(10, 10, 149, 189), "list", type);
        for (int i = 0; i < rows; i++) {
            fItems.push_back(new ColorItem());
            fItems.back()->number = i;
            fList->AddItem(fItems.back());
        }
        // The list takes over both messages. No target is set, so they go to the window the list
        // is attached to, where they are recorded.
        fList->SetSelectionMessage(new BMessage(kSelected));
        fList->SetInvocationMessage(new BMessage(kInvoked));
        fWindow->Background()->AddChild(fList);
        // Stored before _SetRowHeights reads it, and kept because Refill needs the same height
        // later.
        fRowHeight = rowHeight;
        // Attaching updated the rows to the font; the heights asked for come after.
        _SetRowHeights();
        ShowAndWait();
    }

    // Empties the list and adds the items again, in their first order: nothing is selected
    // and no row was clicked. The window must be locked.
    void Refill()
    {
        // MakeEmpty leaves the items alive, so the same objects can go back in. Adding them sizes
        // them to the font again, hence the second call of _SetRowHeights.
        fList->MakeEmpty();
        for (ColorItem* item : fItems)
            fList->AddItem(item);
        _SetRowHeights();
    }

    void TearDown() override
    {
        // Stands in for WindowTest::TearDown, so it quits the window itself. The order matters:
        // the rows leave the list, the window goes and takes the list with it, and only then are
        // the items deleted, so the list never holds a pointer to a freed row.
        if (fWindow->Lock()) {
            fList->MakeEmpty();
            fWindow->Quit();
        }
        fWindow = NULL;
        for (ColorItem* item : fItems)
            delete item;
    }

    // The middle of row index, in window coordinates.
    BPoint RowCenter(int32 index)
    {
        // ItemFrame answers in the list's own coordinates, which InWindow then converts. With rows
        // of 16 pixels, row 1 spans 16 to 31 and its middle is at 23.5.
        BRect frame;
        Locked([&] { frame = fList->ItemFrame(index); });
        return InWindow(fList, BPoint(20, (frame.top + frame.bottom) / 2));
    }

    int32 Selection()
    {
        // Starts at -2, which is neither a row nor the -1 for no selection, so a Locked that could
        // not take the lock shows up as a wrong value.
        int32 selection = -2;
        Locked([&] { selection = fList->CurrentSelection(0); });
        return selection;
    }

    std::vector<int32> SelectedRows()
    {
        std::vector<int32> rows;
        Locked([&] {
            // CurrentSelection(i) gives the selected row number i in the order of the list, and -1
            // past the last one, which ends the loop.
            for (int32 i = 0; fList->CurrentSelection(i) >= 0; i++)
                rows.push_back(fList->CurrentSelection(i));
        });
        return rows;
    }

    // A click on a row with those modifier keys held.
    void ClickWith(int32 row, uint32 modifierKeys)
    {
        // The modifier state travels ahead of the click in a message of its own and stays in force
        // until the next one. ClickWith(row, 0) is therefore also the way to let the keys go.
        BMessage modifiersChanged(B_MODIFIERS_CHANGED);
        modifiersChanged.AddInt32("modifiers", int32(modifierKeys));
        ASSERT_EQ(B_OK, fWindow->PostMessage(&modifiersChanged));
        ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, RowCenter(row)));
    }

    void Press(char key)
    {
        // The key is sent as a string of one byte, so it needs the closing zero.
        const char bytes[] = {key, 0};
        ASSERT_EQ(B_OK, WindowTesting::KeyPress(fWindow, bytes));
        // Waits so that a selection message caused by the key has reached the window before the
        // test counts it.
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
    }

    BListView* fList = NULL;
    // Holds the rows in the order they were built, whatever the test does to the list's own order.
    // Refill goes back to this order, and TearDown deletes what is in here.
    std::vector<ColorItem*> fItems;

private:
    void _SetRowHeights()
    {
        // A height of 0 means that the rows keep the height the font gave them.
        if (fRowHeight <= 0)
            return;
        for (ColorItem* item : fItems)
            item->SetHeight(fRowHeight);
    }

    float fRowHeight = 0;
};

// The steps build on each other: each starts from the selection the one before it left. "Select(3)
// moves it" relies on row 1 being selected, and "DeselectAll again" on nothing being selected, so
// a step put in between may change the counts after it.
TEST_F(ListViewTest, SelectionMessageOnEveryChangeAndNeverWithoutOne)
{
    Build(B_SINGLE_SELECTION_LIST, 5);
    struct Step
    {
        const char* action;
        std::function<void(ListViewTest*)> run;
        int32 messages;
        int32 selection;
    };
    // Turns a call on the list into a step that runs with the window locked, since the steps
    // themselves run on the test's thread.
    auto code = [](std::function<void(BListView*)> call) {
        return [call](ListViewTest* test) { test->Locked([&] { call(test->fList); }); };
    };
    auto click = [](int32 row) {
        return [row](ListViewTest* test) {
            ASSERT_EQ(B_OK, WindowTesting::Click(test->fWindow, test->RowCenter(row)));
        };
    };
    // The list is 180 pixels high, and the five rows have to end above 175 for this click to miss
    // them.
    auto clickBelowRows = [](ListViewTest* test) {
        ASSERT_EQ(B_OK, WindowTesting::Click(test->fWindow,
                                             test->InWindow(test->fList, BPoint(20, 175))));
    };
    const Step steps[] = {
        {"Select(1) by code", code([](BListView* list) { list->Select(1); }), 1, 1},
        {"Select(1) again", code([](BListView* list) { list->Select(1); }), 0, 1},
        {"Select(3) moves it", code([](BListView* list) { list->Select(3); }), 1, 3},
        {"Deselect(0), not selected", code([](BListView* list) { list->Deselect(0); }), 0, 3},
        {"DeselectAll", code([](BListView* list) { list->DeselectAll(); }), 1, -1},
        {"DeselectAll again", code([](BListView* list) { list->DeselectAll(); }), 0, -1},
        {"Select(9), no such row", code([](BListView* list) { list->Select(9); }), 0, -1},
        {"click row 2", click(2), 1, 2},
        {"click row 2 again", click(2), 0, 2},
        {"click row 0", click(0), 1, 0},
        {"click below the rows", clickBelowRows, 1, -1},
        {"click below the rows again", clickBelowRows, 0, -1},
        {"Select(4) then Deselect(4)", code([](BListView* list) {
             // Both calls run under one lock and still have to post a message each: changes are
             // not merged into one, even when the selection ends where it began.
             list->Select(4);
             list->Deselect(4);
         }),
         2, -1},
    };
    for (const Step& step : steps) {
        fWindow->ClearReceived();
        step.run(this);
        // The count below is only complete once the window has handled what the step posted.
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
        EXPECT_EQ(step.messages, fWindow->CountReceived(kSelected)) << step.action;
        EXPECT_EQ(step.selection, Selection()) << step.action;
        // No step may invoke, not even the two single clicks in a row on row 2.
        EXPECT_EQ(0, fWindow->CountReceived(kInvoked)) << step.action;
    }
}

TEST_F(ListViewTest, RemovingTheSelectedRowPostsAndFreesNothing)
{
    Build(B_SINGLE_SELECTION_LIST, 4);
    bool deleted = false;
    // Kept out of fItems, because the test itself watches over its deletion and deletes it at the
    // end.
    ColorItem* extra = new ColorItem(&deleted);
    Locked([&] {
        fList->AddItem(extra);
        fList->Select(1);
    });
    fWindow->ClearReceived();

    // Row 2 goes first, while row 1 is selected. Row 1 lies above it and so keeps its index for
    // the removal that follows.
    BListItem* removed = NULL;
    Locked([&] { removed = fList->RemoveItem(2); });
    EXPECT_EQ(fItems[2], removed);
    EXPECT_EQ(0, fWindow->CountReceived(kSelected)) << "an unselected row went";

    Locked([&] { removed = fList->RemoveItem(1); });
    EXPECT_EQ(fItems[1], removed);
    EXPECT_EQ(1, fWindow->CountReceived(kSelected)) << "the selected row went";
    EXPECT_EQ(-1, Selection());
    EXPECT_FALSE(removed->IsSelected());

    bool found = true;
    Locked([&] {
        // Removing by item answers whether it was found, while removing by index hands back the
        // item. Neither may free it, nor may MakeEmpty.
        found = fList->RemoveItem(extra);
        fList->MakeEmpty();
    });
    EXPECT_TRUE(found);
    EXPECT_FALSE(deleted) << "the list freed an item";
    Locked([&] { EXPECT_EQ(NULL, fList->RemoveItem(0)); });
    delete extra;
    EXPECT_TRUE(deleted);
}

TEST_F(ListViewTest, AddingAtAnIndexAndFindingItems)
{
    Build(B_SINGLE_SELECTION_LIST, 3);
    // Lives on the stack, so it has to be out of the list by the end of the test; RemoveItems(1,
    // 2) below takes it out.
    ColorItem inserted;
    Locked([&] {
        // Index 5 lies beyond the end of three rows and is refused, as is NULL. The count of 4
        // further down shows that neither left a row behind.
        EXPECT_FALSE(fList->AddItem(&inserted, 5));
        EXPECT_FALSE(fList->AddItem(NULL));
        EXPECT_TRUE(fList->AddItem(&inserted, 1));
        EXPECT_EQ(4, fList->CountItems());
        EXPECT_EQ(&inserted, fList->ItemAt(1));
        EXPECT_EQ(fItems[1], fList->ItemAt(2));
        EXPECT_EQ(1, fList->IndexOf(&inserted));
        EXPECT_TRUE(fList->HasItem(&inserted));
        EXPECT_EQ(fItems[0], fList->FirstItem());
        EXPECT_EQ(fItems[2], fList->LastItem());
        EXPECT_EQ(NULL, fList->ItemAt(4));
        EXPECT_EQ(NULL, fList->ItemAt(-1));
        // The second argument is a count: two rows from index 1 on, which are inserted and
        // fItems[1]. What stays is fItems[0] and fItems[2].
        EXPECT_TRUE(fList->RemoveItems(1, 2));
        EXPECT_EQ(2, fList->CountItems());
        EXPECT_EQ(fItems[2], fList->ItemAt(1));
        fList->MakeEmpty();
        EXPECT_TRUE(fList->IsEmpty());
    });
}

// The classic list interface: the rows' array, and a walk over them that a row can stop.
TEST_F(ListViewTest, ItemsArrayAndDoForEach)
{
    Build(B_SINGLE_SELECTION_LIST, 4);
    Locked([&] {
        BListItem** items = fList->Items();
        for (int32 i = 0; i < 4; i++)
            EXPECT_EQ(fItems[i], items[i]);

        // The function stops the walk by returning true, here at the disabled row 2. Rows 0, 1 and
        // 2 were visited by then, which makes three.
        fItems[2]->SetEnabled(false);
        // DoForEach takes a plain function pointer, so the lambda cannot capture a local variable,
        // but it can use a static one. Its value survives the test, so it is set to 0 before each
        // walk.
        static int32 visited;
        visited = 0;
        fList->DoForEach([](BListItem* item) {
            visited++;
            return !item->IsEnabled();
        });
        EXPECT_EQ(3, visited);

        float total = 0;
        // The second form passes a pointer along, so the sum needs no static. Returning false goes
        // on to the next row, through all four.
        fList->DoForEach(
            [](BListItem* item, void* sum) {
                *static_cast<float*>(sum) += item->Height();
                return false;
            },
            &total);
        EXPECT_FLOAT_EQ(4 * fItems[0]->Height(), total);
    });
}

TEST_F(ListViewTest, SingleListKeepsOneRowMultipleListExtends)
{
    Build(B_SINGLE_SELECTION_LIST, 5);
    Locked([&] {
        // The type of the second argument picks the overload: a bool extends the selection by one
        // row, a number selects a range. In a single-selection list both leave one row: extending
        // from 0 to 2 keeps 2, and the range 1 to 3 keeps 3.
        fList->Select(0);
        fList->Select(2, true);
        EXPECT_EQ(2, fList->CurrentSelection(0));
        EXPECT_EQ(-1, fList->CurrentSelection(1));
        fList->Select(1, 3);
        EXPECT_EQ(3, fList->CurrentSelection(0));
        EXPECT_EQ(-1, fList->CurrentSelection(1));

        fList->SetListType(B_MULTIPLE_SELECTION_LIST);
        fList->Select(0);
        fList->Select(2, true);
        fList->Select(4, true);
        EXPECT_EQ(0, fList->CurrentSelection(0));
        EXPECT_EQ(2, fList->CurrentSelection(1));
        EXPECT_EQ(4, fList->CurrentSelection(2));
        EXPECT_EQ(-1, fList->CurrentSelection(3));
        // Without a third argument the range replaces the selection, so rows 0 and 4 lose it,
        // while row 2 lies in both.
        fList->Select(1, 2);
        EXPECT_FALSE(fList->IsItemSelected(0));
        EXPECT_TRUE(fList->IsItemSelected(1));
        EXPECT_TRUE(fList->IsItemSelected(2));
        EXPECT_FALSE(fList->IsItemSelected(4));
    });
    // The user's click replaces a multiple selection with one row.
    ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, RowCenter(4)));
    Locked([&] {
        EXPECT_EQ(4, fList->CurrentSelection(0));
        EXPECT_EQ(-1, fList->CurrentSelection(1));
    });
}

// The clicks follow on from each other: row 1 is the anchor, shift on row 3 fills in 1 to 3, and
// command then switches one row at a time, adding 5 and taking out 2, without touching the others.
TEST_F(ListViewTest, ShiftAndCommandClicksExtendAMultipleSelection)
{
    Build(B_MULTIPLE_SELECTION_LIST, 6);
    ClickWith(1, 0);
    ClickWith(3, B_SHIFT_KEY);
    EXPECT_EQ((std::vector<int32>{1, 2, 3}), SelectedRows()) << "shift selects the range";
    ClickWith(5, B_COMMAND_KEY);
    EXPECT_EQ((std::vector<int32>{1, 2, 3, 5}), SelectedRows()) << "command adds a row";
    ClickWith(2, B_COMMAND_KEY);
    EXPECT_EQ((std::vector<int32>{1, 3, 5}), SelectedRows()) << "command takes a row out";
    ClickWith(4, 0);
    EXPECT_EQ((std::vector<int32>{4}), SelectedRows()) << "a plain click starts again";
    ClickWith(4, 0);
}

// The row a shift-click extends from stays on the row clicked before, wherever rows added
// or removed in between have moved it.
TEST_F(ListViewTest, TheShiftClickAnchorMovesWithRowsAddedAndRemoved)
{
    ColorItem extra;
    auto add = [&](int32 at) -> Edit {
        // The index is copied because the returned function outlives this call. The item is held
        // by reference, as it lives as long as the cases do.
        return [&, at](BListView* list) { list->AddItem(&extra, at); };
    };
    auto remove = [](int32 at) -> Edit { return [=](BListView* list) { list->RemoveItem(at); }; };
    // Row 2 is clicked first in each case and becomes the anchor. Adding a row at 2 pushes it to
    // 3, so a shift-click on 4 selects 3 and 4. Removing row 0 pulls it up to 1, so a shift-click
    // on 0 selects 0 and 1. Changes below it leave it at 2.
    struct Case
    {
        const char* change;
        Edit edit;
        int32 shiftClicked;
        std::vector<int32> selected;
    } cases[] = {
        {"a row added at the clicked row", add(2), 4, {3, 4}},
        {"a row added above", add(0), 5, {3, 4, 5}},
        {"a row added below", add(3), 4, {2, 3, 4}},
        {"a row removed above", remove(0), 0, {0, 1}},
        {"a row removed below", remove(3), 4, {2, 3, 4}},
    };
    Build(B_MULTIPLE_SELECTION_LIST, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Locked([&] {
            // The item is in the list only after a case that added it; otherwise there is nothing
            // to remove.
            fList->RemoveItem(&extra);
            Refill();
        });
        ClickWith(2, 0);
        Locked([&] { c.edit(fList); });
        ClickWith(c.shiftClicked, B_SHIFT_KEY);
        EXPECT_EQ(c.selected, SelectedRows());
    }
    // Shift is let go again, for the tests that come after.
    ClickWith(0, 0);
    // The item on the stack is destroyed before TearDown empties the list, so it has to leave
    // here.
    Locked([&] { fList->RemoveItem(&extra); });
}

// A click picks the row under it: rows of 16 pixels start at 0, 16, 32..., and below the
// last row there is none.
TEST_F(ListViewTest, AClickPicksTheRowWhoseRangeHoldsIt)
{
    Build(B_SINGLE_SELECTION_LIST, 5, 16);
    // Row 0 has its frame from 0 to 15 and row 1 starts at 16, so 15.5 lies between the two frames
    // and still belongs to row 0. Five rows of 16 end at 79, which makes 80 the first position
    // without a row.
    const struct
    {
        float y;
        int32 row;
    } cases[] = {{0, 0}, {15, 0}, {15.5, 0}, {16, 1}, {31, 1}, {32, 2}, {79, 4}, {80, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        Locked([&] { EXPECT_EQ(c.row, fList->IndexOf(BPoint(20, c.y))); });
        // For the click at 80 this selects row 0, so that the click below the rows has a selection
        // to clear.
        Locked([&] { fList->Select(c.row >= 0 ? 4 - c.row : 0); });
        ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, InWindow(fList, BPoint(20, c.y))));
        EXPECT_EQ(c.row, Selection());
    }
}

TEST_F(ListViewTest, DraggingMovesTheSelectionAlong)
{
    Build(B_SINGLE_SELECTION_LIST, 5);
    ASSERT_EQ(B_OK, WindowTesting::MouseDown(fWindow, RowCenter(1)));
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, RowCenter(3), B_PRIMARY_MOUSE_BUTTON));
    // The pointer stays on row 3, so this second move must not post again.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, RowCenter(3), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_EQ(B_OK, WindowTesting::MouseUp(fWindow, RowCenter(3)));
    EXPECT_EQ(3, Selection());
    EXPECT_EQ(2, fWindow->CountReceived(kSelected)) << "row 1, then row 3";
    // Once let go, moving the pointer changes nothing.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, RowCenter(0), 0));
    EXPECT_EQ(3, Selection());

    fWindow->ClearReceived();
    Locked([&] { fList->SetListType(B_MULTIPLE_SELECTION_LIST); });
    ASSERT_EQ(B_OK, WindowTesting::MouseDown(fWindow, RowCenter(1)));
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, RowCenter(3), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_EQ(B_OK, WindowTesting::MouseUp(fWindow, RowCenter(3)));
    // In a multiple-selection list the drag selects the rows it passes: entry 0 is row 1, entry 2
    // is row 3 and there is no entry 3, which leaves row 2 for the one between.
    Locked([&] {
        EXPECT_EQ(1, fList->CurrentSelection(0));
        EXPECT_EQ(3, fList->CurrentSelection(2));
        EXPECT_EQ(-1, fList->CurrentSelection(3));
    });
}

TEST_F(ListViewTest, DoubleClickAndEnterInvokeWithTheSelectedIndex)
{
    Build(B_SINGLE_SELECTION_LIST, 5);
    ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, RowCenter(3)));
    EXPECT_EQ(0, fWindow->CountReceived(kInvoked)) << "a single click only selects";
    // The last argument is the click count, so this is a double click. Row 3 is selected already,
    // which is why the total of kSelected stays at one.
    ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, RowCenter(3), 2));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
    EXPECT_EQ(1, fWindow->CountReceived(kInvoked));
    EXPECT_EQ(1, fWindow->CountReceived(kSelected));
    BMessage invoked = fWindow->LastReceived(kInvoked);
    int32 index = -1;
    EXPECT_EQ(B_OK, invoked.FindInt32("index", &index));
    EXPECT_EQ(3, index);
    void* source = NULL;
    EXPECT_EQ(B_OK, invoked.FindPointer("source", &source));
    EXPECT_EQ(fList, source);
    int64 when = 0;
    EXPECT_EQ(B_OK, invoked.FindInt64("when", &when));

    fWindow->ClearReceived();
    // Nothing called MakeFocus here; the clicks before gave the list the focus, so the key reaches
    // it.
    ASSERT_EQ(B_OK, WindowTesting::KeyPress(fWindow, "\n"));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
    EXPECT_EQ(1, fWindow->CountReceived(kInvoked)) << "Enter on the focused list";
    EXPECT_EQ(0, fWindow->CountReceived(kSelected));
}

TEST_F(ListViewTest, ArrowKeysMoveTheSelection)
{
    Build(B_SINGLE_SELECTION_LIST, 3);
    // No click comes before the keys in this test, so the list has to be given the focus.
    Locked([&] { fList->MakeFocus(true); });
    const char down[] = {B_DOWN_ARROW, 0};
    const char up[] = {B_UP_ARROW, 0};
    // The steps follow on from each other. With nothing selected, Down goes to row 0; at either
    // end the key leaves the selection alone and posts nothing.
    struct Step
    {
        const char* key;
        int32 selection;
        int32 messages;
    } steps[] = {
        {down, 0, 1}, {down, 1, 1}, {down, 2, 1}, {down, 2, 0}, {up, 1, 1}, {up, 0, 1}, {up, 0, 0},
    };
    for (const Step& step : steps) {
        fWindow->ClearReceived();
        ASSERT_EQ(B_OK, WindowTesting::KeyPress(fWindow, step.key));
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
        EXPECT_EQ(step.selection, Selection());
        EXPECT_EQ(step.messages, fWindow->CountReceived(kSelected));
    }
}

// Home and End go to the ends; Page Up and Page Down move by as many rows as the list shows
// whole (nine rows of 20 pixels in 180), and the row they come to is scrolled into view.
// Without a selection the keys start from just outside the list, on the side they move
// away from.
TEST_F(ListViewTest, HomeEndAndPageKeysMoveTheSelectionAndShowIt)
{
    Build(B_SINGLE_SELECTION_LIST, 30, 20);
    Locked([&] { fList->MakeFocus(true); });
    // A page is nine rows, and the result is held within 0 to 29. From row 25, Page Down would
    // reach 34 and stops at 29. With no selection it starts from -1 and comes to 8, while Page Up
    // starts from 30 and comes to 21.
    const struct
    {
        int32 from; // -1: nothing was ever selected
        char key;
        int32 selection;
    } cases[] = {
        {12, B_HOME, 0},       {12, B_END, 29},       {0, B_HOME, 0},      {29, B_END, 29},
        {-1, B_HOME, 0},       {-1, B_END, 29},       {0, B_PAGE_DOWN, 9}, {9, B_PAGE_DOWN, 18},
        {25, B_PAGE_DOWN, 29}, {29, B_PAGE_DOWN, 29}, {20, B_PAGE_UP, 11}, {5, B_PAGE_UP, 0},
        {0, B_PAGE_UP, 0},     {-1, B_PAGE_DOWN, 8},  {-1, B_PAGE_UP, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " from row " << c.from);
        Locked([&] {
            // Also makes the list forget the row of the case before, without which the cases from
            // -1 would go on from there.
            Refill();
            if (c.from >= 0)
                fList->Select(c.from);
        });
        fWindow->ClearReceived();
        Press(c.key);
        EXPECT_EQ(c.selection, Selection());
        // A key that leaves the row where it was, such as Home on row 0, posts nothing.
        EXPECT_EQ(c.selection != c.from ? 1 : 0, fWindow->CountReceived(kSelected));
        Locked([&] {
            // Bounds moves with the scrolling. Row 29 spans 580 to 599, so a list of 180 pixels
            // has to be scrolled to 420 to show it whole.
            EXPECT_TRUE(fList->Bounds().Contains(fList->ItemFrame(c.selection)))
                << "row " << c.selection << " is out of view";
        });
    }
}

// Reordering and replacing rows leaves the selection on the items that had it, and the row
// that the keyboard and shift-clicks go on from stays on its item.
TEST_F(ListViewTest, ReorderingKeepsTheSelectionOnItsItems)
{
    ColorItem fresh;
    // The last of the six rows first, the others after it in their order.
    auto lastFirst = [](const void* a, const void* b) {
        // The arguments point to the list's item pointers, hence the extra step. Item 5 gets the
        // key 0 and items 0 to 4 get 1 to 5, which gives the order 5, 0, 1, 2, 3, 4.
        int32 first = ((*static_cast<ColorItem* const*>(a))->number + 1) % 6;
        int32 second = ((*static_cast<ColorItem* const*>(b))->number + 1) % 6;
        return int(first - second);
    };
    auto swap = [](int32 a, int32 b) -> Edit {
        return [=](BListView* list) { list->SwapItems(a, b); };
    };
    auto move = [](int32 from, int32 to) -> Edit {
        return [=](BListView* list) { list->MoveItem(from, to); };
    };
    auto replace = [&](int32 index) -> Edit {
        return [&, index](BListView* list) { list->ReplaceItem(index, &fresh); };
    };
    Edit sort = [&](BListView* list) { list->SortItems(lastFirst); };
    // Each case starts with items 1 and 3 selected and item 3 clicked last. rowAfterDown is the
    // place of item 3 after the change, plus one: SwapItems(3, 0) puts it in row 0, so Down gives
    // 1; moving row 0 to 3 pulls it up to 2, so Down gives 3; sorting puts it in row 4, so Down
    // gives 5.
    struct Case
    {
        const char* change;
        Edit edit;
        // The items selected after the change, by their place before it.
        std::vector<int32> selectedItems;
        int32 messages;
        // Where Down goes from there: the row after the one last clicked.
        int32 rowAfterDown;
    } cases[] = {
        {"SwapItems, the clicked row first", swap(3, 0), {1, 3}, 0, 1},
        {"SwapItems, the clicked row second", swap(2, 3), {1, 3}, 0, 3},
        {"SwapItems of other rows", swap(1, 5), {1, 3}, 0, 4},
        {"MoveItem of the clicked row", move(3, 0), {1, 3}, 0, 1},
        {"MoveItem from above to its row", move(0, 3), {1, 3}, 0, 3},
        {"MoveItem from below to its row", move(4, 3), {1, 3}, 0, 5},
        {"MoveItem past it", move(5, 0), {1, 3}, 0, 5},
        {"ReplaceItem of another row", replace(5), {1, 3}, 0, 4},
        {"ReplaceItem of a selected row", replace(1), {3}, 1, 4},
        {"SortItems", sort, {1, 3}, 0, 5},
    };
    Build(B_MULTIPLE_SELECTION_LIST, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Locked([&] { Refill(); });
        ClickWith(1, 0);
        ClickWith(3, B_COMMAND_KEY);
        fWindow->ClearReceived();
        Locked([&] { c.edit(fList); });
        std::vector<int32> selectedItems;
        Locked([&] {
            for (int32 i = 0; i < int32(fItems.size()); i++) {
                // An item that was replaced is no longer in the list and must not count, whatever
                // its own mark says.
                if (fList->IndexOf(fItems[i]) >= 0 && fItems[i]->IsSelected())
                    selectedItems.push_back(i);
            }
            EXPECT_FALSE(fresh.IsSelected());
        });
        EXPECT_EQ(c.selectedItems, selectedItems);
        EXPECT_EQ(c.messages, fWindow->CountReceived(kSelected));
        Press(B_DOWN_ARROW);
        EXPECT_EQ((std::vector<int32>{c.rowAfterDown}), SelectedRows());
        // Taken out before the next Refill and before it goes out of scope. The item it replaced
        // comes back with Refill, which adds what is in fItems.
        Locked([&] { fList->RemoveItem(&fresh); });
    }
}

// A single-selection list keeps one selected row when a selected item comes in.
TEST_F(ListViewTest, ASelectedItemReplacingARowIsTheOnlySelection)
{
    Build(B_SINGLE_SELECTION_LIST, 4);
    ColorItem selected;
    // Selected while it belongs to no list, so the mark comes in together with the item.
    selected.Select();
    Locked([&] {
        fList->MakeFocus(true);
        fList->Select(0);
    });
    fWindow->ClearReceived();
    Locked([&] { EXPECT_TRUE(fList->ReplaceItem(2, &selected)); });
    EXPECT_EQ((std::vector<int32>{2}), SelectedRows());
    EXPECT_FALSE(fItems[0]->IsSelected());
    // Row 0 loses the selection and row 2 gains it, yet the two make one change and one message.
    EXPECT_EQ(1, fWindow->CountReceived(kSelected));
    // Going on from row 2, Up comes to row 1. Had the list stayed with row 0, Up would have had
    // nowhere to go.
    Press(B_UP_ARROW);
    EXPECT_EQ(1, Selection()) << "the keyboard goes on from the new row";
    Locked([&] { fList->RemoveItem(&selected); });
}

// An item that comes in by ReplaceItem brings its own selected state, the item it replaces
// leaves unselected, and a change of the selection is announced once.
TEST_F(ListViewTest, ReplaceItemBringsTheNewItemsSelectionAndKeepsTheOthers)
{
    const list_view_type kMany = B_MULTIPLE_SELECTION_LIST;
    const list_view_type kOne = B_SINGLE_SELECTION_LIST;
    // A message is due only when the set of selected rows differs. Putting a selected item over
    // selected row 3 leaves {1, 3} as it was and posts nothing, while a plain item over row 1
    // leaves {3} and posts once.
    struct Case
    {
        const char* change;
        list_view_type type;
        std::vector<int32> selectedBefore;
        int32 row;
        bool incomingSelected;
        std::vector<int32> selectedAfter;
        int32 messages;
    } cases[] = {
        {"selected, among others", kMany, {1, 3}, 5, true, {1, 3, 5}, 1},
        {"selected, nothing was", kMany, {}, 2, true, {2}, 1},
        {"plain, over a selected row", kMany, {1, 3}, 1, false, {3}, 1},
        {"selected, over a selected row", kMany, {1, 3}, 3, true, {1, 3}, 0},
        {"selected, in a single-selection list", kOne, {1}, 4, true, {4}, 1},
    };
    Build(B_MULTIPLE_SELECTION_LIST, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Locked([&] {
            Refill();
            fList->SetListType(c.type);
        });
        Locked([&] {
            // Extends, because otherwise each call would drop the row selected before it.
            for (int32 row : c.selectedBefore)
                fList->Select(row, true);
        });
        fWindow->ClearReceived();
        ColorItem* incoming = new ColorItem();
        if (c.incomingSelected)
            incoming->Select();
        // ReplaceItem does not touch fItems, so the fixture goes on owning this item while the
        // test owns the incoming one.
        ColorItem* replaced = fItems[c.row];
        Locked([&] { EXPECT_TRUE(fList->ReplaceItem(c.row, incoming)); });
        EXPECT_EQ(c.selectedAfter, SelectedRows());
        EXPECT_FALSE(replaced->IsSelected()) << "the item taken out keeps its mark";
        EXPECT_EQ(c.messages, fWindow->CountReceived(kSelected));
        // Put the fixture's item back, unselected, for the next case.
        replaced->Deselect();
        // This also takes the incoming item out of the list, which has to happen before it is
        // deleted.
        Locked([&] { fList->ReplaceItem(c.row, replaced); });
        delete incoming;
    }
}

TEST_F(ListViewTest, ItemsAreUpdatedWhenAddedAndAttachedAndStackedByHeight)
{
    fList = new BListView(BRect(10, 10, 149, 189), "list");
    ColorItem* first = new ColorItem();
    ColorItem* second = new ColorItem();
    // Filled by hand, as Build is not used here, so that TearDown deletes both items.
    fItems = {first, second};
    fList->AddItem(first);
    // The list is not in a window yet, and adding updates the row all the same. Attaching then
    // brings each item to its second update.
    EXPECT_EQ(1, first->updates);
    font_height height;
    be_plain_font->GetHeight(&height);
    EXPECT_GE(first->Height(), ceilf(height.ascent + height.descent));
    fList->AddItem(second);
    fWindow->Background()->AddChild(fList);
    EXPECT_EQ(2, first->updates) << "attaching updates every item";
    EXPECT_EQ(2, second->updates);
    // The width is the right edge less the left, 149 - 10, and not the count of 140 pixels.
    EXPECT_EQ(139, first->Width());
    ShowAndWait();

    Locked([&] {
        first->SetHeight(30);
        // A height of 30 covers the pixels 0 to 29, so the next row starts at 30 and holds y = 31.
        EXPECT_EQ(BRect(0, 0, 139, 29), fList->ItemFrame(0));
        EXPECT_EQ(30, fList->ItemFrame(1).top);
        EXPECT_EQ(1, fList->IndexOf(BPoint(5, 31)));
        EXPECT_EQ(-1, fList->IndexOf(BPoint(5, 30 + second->Height() + 1)));
    });
}

TEST_F(ListViewTest, RowsAreDrawnThroughDrawItemInTheirState)
{
    Build(B_SINGLE_SELECTION_LIST, 3);
    Locked([&] { fList->Select(1); });
    EXPECT_TRUE(ColorIs(Pixel(RowCenter(0)), 200, 10, 10));
    EXPECT_TRUE(ColorIs(Pixel(RowCenter(1)), 10, 200, 10));
    EXPECT_TRUE(ColorIs(Pixel(RowCenter(2)), 200, 10, 10));
    // Below the last row the list shows its white background.
    EXPECT_TRUE(ColorIs(Pixel(InWindow(fList, BPoint(20, 170))), 255, 255, 255));

    // Moving the selection has to redraw two rows: the one that lost it and the one that gained
    // it.
    Locked([&] { fList->Select(2); });
    EXPECT_TRUE(ColorIs(Pixel(RowCenter(1)), 200, 10, 10));
    EXPECT_TRUE(ColorIs(Pixel(RowCenter(2)), 10, 200, 10));
}

TEST_F(ListViewTest, StringItemsShowTheSelectionBehindTheirText)
{
    fList = new BListView(BRect(10, 10, 149, 189), "list");
    // These items are on the stack and not in fItems, so the test has to empty the list before it
    // returns.
    BStringItem plain("");
    BStringItem selected("");
    fList->AddItem(&plain);
    fList->AddItem(&selected);
    fWindow->Background()->AddChild(fList);
    ShowAndWait();
    Locked([&] { fList->Select(1); });
    EXPECT_TRUE(ColorIs(Pixel(RowCenter(0)), 255, 255, 255));
    rgb_color highlight = Pixel(RowCenter(1));
    // Asks for a grey darker than the white background and not for an exact shade.
    EXPECT_LT(highlight.red, 250);
    EXPECT_EQ(highlight.red, highlight.green);
    Locked([&] { fList->MakeEmpty(); });
}

} // namespace
