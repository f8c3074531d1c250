// The height of a list's rows as its scroll bar sees it: adding a row costs the same however
// many rows there are, and the total stays right through every change of the rows.
#include <ListView.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <new>
#include <vector>

#include <ScrollBar.h>
#include <ScrollView.h>

#include <gtest/gtest.h>

namespace {

// A row of a chosen height, whatever the list's font would give it.
class FixedItem : public BListItem
{
public:
    explicit FixedItem(float height) : fFixedHeight(height) {}

    void DrawItem(BView*, BRect, bool) override {}
    void Update(BView* owner, const BFont* font) override
    {
        BListItem::Update(owner, font);
        SetHeight(fFixedHeight);
    }

private:
    float fFixedHeight;
};

// A list 100 pixels high in a scroll view, not in a window.
class ListHeightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fList = new BListView(BRect(0, 0, 99, 99), "list");
        fScroll = new BScrollView("scroll", fList, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
    }

    void TearDown() override
    {
        fList->MakeEmpty();
        delete fScroll;
        for (BListItem* item : fOwned)
            delete item;
    }

    FixedItem* NewItem(float height)
    {
        fOwned.push_back(new FixedItem(height));
        return static_cast<FixedItem*>(fOwned.back());
    }

    // The scroll bar's range, against the range the rows' heights give, each rounded up.
    ::testing::AssertionResult RangeFitsRows()
    {
        double total = 0;
        for (int32 i = 0; i < fList->CountItems(); i++)
            total += ceilf(fList->ItemAt(i)->Height());
        float min = -1, max = -1;
        fScroll->ScrollBar(B_VERTICAL)->GetRange(&min, &max);
        float expected = std::max(0.0f, float(total) - 100);
        if (min == 0 && max == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "range " << min << " to " << max << ", rows give 0 to " << expected;
    }

    BListView* fList;
    BScrollView* fScroll;
    std::vector<BListItem*> fOwned;
};

TEST_F(ListHeightTest, AddingARowReadsNoneOfTheRowsAfterTheFirst)
{
    // The first row gives the scroll step; the others live in pages that are then made
    // unreadable, so that a list that looks at them to add a row ends the test.
    fList->AddItem(NewItem(20));
    const size_t kRows = 2000;
    size_t size = kRows * sizeof(FixedItem);
    long page = sysconf(_SC_PAGESIZE);
    size = (size + page - 1) / page * page;
    void* pages = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    FixedItem* guarded = static_cast<FixedItem*>(pages);
    for (size_t i = 0; i < kRows; i++)
        fList->AddItem(new (&guarded[i]) FixedItem(10.5f));

    ASSERT_EQ(mprotect(pages, size, PROT_NONE), 0);
    for (int i = 0; i < 100; i++)
        fList->AddItem(NewItem(30));
    fList->AddItem(NewItem(30), 1);
    ASSERT_EQ(mprotect(pages, size, PROT_READ | PROT_WRITE), 0);

    EXPECT_TRUE(RangeFitsRows());
    EXPECT_EQ(fList->CountItems(), int32(1 + kRows + 101));
    fList->MakeEmpty();
    for (size_t i = 0; i < kRows; i++)
        guarded[i].~FixedItem();
    munmap(pages, size);
}

TEST_F(ListHeightTest, TheRangeFollowsEveryChangeOfTheRows)
{
    for (int i = 0; i < 10; i++)
        fList->AddItem(NewItem(20 + i));
    EXPECT_TRUE(RangeFitsRows()) << "added at the end";

    fList->AddItem(NewItem(7.25f), 0);
    fList->AddItem(NewItem(33), 5);
    EXPECT_TRUE(RangeFitsRows()) << "added in front and in the middle";

    // A row's height changed from outside shows at the list's next change.
    fList->ItemAt(3)->SetHeight(80.5f);
    fList->AddItem(NewItem(1));
    EXPECT_TRUE(RangeFitsRows()) << "a height set by hand";

    fList->RemoveItem(int32(2));
    fList->RemoveItem(fList->ItemAt(4));
    EXPECT_TRUE(RangeFitsRows()) << "removed by index and by item";

    fList->RemoveItems(1, 3);
    EXPECT_TRUE(RangeFitsRows()) << "removed three";

    fList->ReplaceItem(0, NewItem(120));
    EXPECT_TRUE(RangeFitsRows()) << "replaced";

    fList->SwapItems(0, 1);
    fList->MoveItem(0, fList->CountItems() - 1);
    fList->SortItems([](const void* a, const void* b) {
        float first = (*static_cast<BListItem* const*>(a))->Height();
        float second = (*static_cast<BListItem* const*>(b))->Height();
        return first < second ? -1 : first > second ? 1 : 0;
    });
    fList->AddItem(NewItem(2));
    EXPECT_TRUE(RangeFitsRows()) << "swapped, moved and sorted";

    // Rows that left the list no longer count, whatever happens to them.
    for (BListItem* item : fOwned) {
        if (!fList->HasItem(item))
            item->SetHeight(1000);
    }
    // Nor does a height that is not a number.
    fList->ItemAt(0)->SetHeight(NAN);
    fList->ItemAt(0)->SetHeight(12);
    fList->AddItem(NewItem(3));
    EXPECT_TRUE(RangeFitsRows()) << "after changes to rows that left";

    fList->MakeEmpty();
    EXPECT_TRUE(RangeFitsRows()) << "emptied";
    fList->AddItem(NewItem(150));
    EXPECT_TRUE(RangeFitsRows()) << "refilled";
}

TEST_F(ListHeightTest, RowsOutliveTheirList)
{
    FixedItem* row = NewItem(20);
    fList->AddItem(row);
    fList->AddItem(NewItem(20));
    delete fScroll;
    fScroll = new BScrollView("scroll", fList = new BListView(BRect(0, 0, 99, 99), "list"),
                              B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
    // The list that held the row is gone; the row still changes, and another list takes it.
    row->SetHeight(200);
    fList->AddItem(row);
    EXPECT_TRUE(RangeFitsRows());
}

} // namespace
