#include <ListView.h>

#include <cmath>
#include <functional>
#include <string>

#include <ScrollView.h>

#include "ContainerTesting.h"

namespace {

const uint32 kSelected = 'tSEL';
const uint32 kInvoked = 'tINV';

// A row that paints itself in one known colour for each state and remembers what happened
// to it.
class ColorItem : public BListItem
{
public:
    explicit ColorItem(bool* deleted = NULL) : fDeleted(deleted) {}
    ~ColorItem() override
    {
        if (fDeleted != NULL)
            *fDeleted = true;
    }

    void DrawItem(BView* owner, BRect frame, bool complete) override
    {
        owner->SetHighColor(IsSelected() ? make_color(10, 200, 10) : make_color(200, 10, 10));
        owner->FillRect(frame);
    }

    void Update(BView* owner, const BFont* font) override
    {
        BListItem::Update(owner, font);
        updates++;
    }

    int updates = 0;

private:
    bool* fDeleted;
};

class ListViewTest : public WindowTest
{
public:
    void Build(list_view_type type, int rows)
    {
        fList = new BListView(BRect(10, 10, 149, 189), "list", type);
        for (int i = 0; i < rows; i++) {
            fItems.push_back(new ColorItem());
            fList->AddItem(fItems.back());
        }
        fList->SetSelectionMessage(new BMessage(kSelected));
        fList->SetInvocationMessage(new BMessage(kInvoked));
        fWindow->Background()->AddChild(fList);
        ShowAndWait();
    }

    void TearDown() override
    {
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
        BRect frame;
        Locked([&] { frame = fList->ItemFrame(index); });
        return InWindow(fList, BPoint(20, (frame.top + frame.bottom) / 2));
    }

    int32 Selection()
    {
        int32 selection = -2;
        Locked([&] { selection = fList->CurrentSelection(0); });
        return selection;
    }

    BListView* fList = NULL;
    std::vector<ColorItem*> fItems;
};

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
    auto code = [](std::function<void(BListView*)> call) {
        return [call](ListViewTest* test) { test->Locked([&] { call(test->fList); }); };
    };
    auto click = [](int32 row) {
        return [row](ListViewTest* test) {
            ASSERT_EQ(B_OK, WindowTesting::Click(test->fWindow, test->RowCenter(row)));
        };
    };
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
             list->Select(4);
             list->Deselect(4);
         }),
         2, -1},
    };
    for (const Step& step : steps) {
        fWindow->ClearReceived();
        step.run(this);
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
        EXPECT_EQ(step.messages, fWindow->CountReceived(kSelected)) << step.action;
        EXPECT_EQ(step.selection, Selection()) << step.action;
        EXPECT_EQ(0, fWindow->CountReceived(kInvoked)) << step.action;
    }
}

TEST_F(ListViewTest, RemovingTheSelectedRowPostsAndFreesNothing)
{
    Build(B_SINGLE_SELECTION_LIST, 4);
    bool deleted = false;
    ColorItem* extra = new ColorItem(&deleted);
    Locked([&] {
        fList->AddItem(extra);
        fList->Select(1);
    });
    fWindow->ClearReceived();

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
    ColorItem inserted;
    Locked([&] {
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

        fItems[2]->SetEnabled(false);
        static int32 visited;
        visited = 0;
        fList->DoForEach([](BListItem* item) {
            visited++;
            return !item->IsEnabled();
        });
        EXPECT_EQ(3, visited);

        float total = 0;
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

TEST_F(ListViewTest, ShiftAndCommandClicksExtendAMultipleSelection)
{
    Build(B_MULTIPLE_SELECTION_LIST, 6);
    auto clickWith = [this](int32 row, uint32 modifierKeys) {
        BMessage modifiersChanged(B_MODIFIERS_CHANGED);
        modifiersChanged.AddInt32("modifiers", int32(modifierKeys));
        ASSERT_EQ(B_OK, fWindow->PostMessage(&modifiersChanged));
        ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, RowCenter(row)));
    };
    auto selected = [this]() {
        std::vector<int32> rows;
        Locked([&] {
            for (int32 i = 0; fList->CurrentSelection(i) >= 0; i++)
                rows.push_back(fList->CurrentSelection(i));
        });
        return rows;
    };
    clickWith(1, 0);
    clickWith(3, B_SHIFT_KEY);
    EXPECT_EQ((std::vector<int32>{1, 2, 3}), selected()) << "shift selects the range";
    clickWith(5, B_COMMAND_KEY);
    EXPECT_EQ((std::vector<int32>{1, 2, 3, 5}), selected()) << "command adds a row";
    clickWith(2, B_COMMAND_KEY);
    EXPECT_EQ((std::vector<int32>{1, 3, 5}), selected()) << "command takes a row out";
    clickWith(4, 0);
    EXPECT_EQ((std::vector<int32>{4}), selected()) << "a plain click starts again";
    clickWith(4, 0);
}

TEST_F(ListViewTest, DraggingMovesTheSelectionAlong)
{
    Build(B_SINGLE_SELECTION_LIST, 5);
    ASSERT_EQ(B_OK, WindowTesting::MouseDown(fWindow, RowCenter(1)));
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, RowCenter(3), B_PRIMARY_MOUSE_BUTTON));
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
    ASSERT_EQ(B_OK, WindowTesting::KeyPress(fWindow, "\n"));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
    EXPECT_EQ(1, fWindow->CountReceived(kInvoked)) << "Enter on the focused list";
    EXPECT_EQ(0, fWindow->CountReceived(kSelected));
}

TEST_F(ListViewTest, ArrowKeysMoveTheSelection)
{
    Build(B_SINGLE_SELECTION_LIST, 3);
    Locked([&] { fList->MakeFocus(true); });
    const char down[] = {B_DOWN_ARROW, 0};
    const char up[] = {B_UP_ARROW, 0};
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

TEST_F(ListViewTest, ItemsAreUpdatedWhenAddedAndAttachedAndStackedByHeight)
{
    fList = new BListView(BRect(10, 10, 149, 189), "list");
    ColorItem* first = new ColorItem();
    ColorItem* second = new ColorItem();
    fItems = {first, second};
    fList->AddItem(first);
    EXPECT_EQ(1, first->updates);
    font_height height;
    be_plain_font->GetHeight(&height);
    EXPECT_GE(first->Height(), ceilf(height.ascent + height.descent));
    fList->AddItem(second);
    fWindow->Background()->AddChild(fList);
    EXPECT_EQ(2, first->updates) << "attaching updates every item";
    EXPECT_EQ(2, second->updates);
    EXPECT_EQ(139, first->Width());
    ShowAndWait();

    Locked([&] {
        first->SetHeight(30);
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

    Locked([&] { fList->Select(2); });
    EXPECT_TRUE(ColorIs(Pixel(RowCenter(1)), 200, 10, 10));
    EXPECT_TRUE(ColorIs(Pixel(RowCenter(2)), 10, 200, 10));
}

TEST_F(ListViewTest, StringItemsShowTheSelectionBehindTheirText)
{
    fList = new BListView(BRect(10, 10, 149, 189), "list");
    BStringItem plain("");
    BStringItem selected("");
    fList->AddItem(&plain);
    fList->AddItem(&selected);
    fWindow->Background()->AddChild(fList);
    ShowAndWait();
    Locked([&] { fList->Select(1); });
    EXPECT_TRUE(ColorIs(Pixel(RowCenter(0)), 255, 255, 255));
    rgb_color highlight = Pixel(RowCenter(1));
    EXPECT_LT(highlight.red, 250);
    EXPECT_EQ(highlight.red, highlight.green);
    Locked([&] { fList->MakeEmpty(); });
}

} // namespace
