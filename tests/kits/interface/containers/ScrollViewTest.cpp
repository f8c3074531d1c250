/*
 * Tests how a BScrollView lays out, owns and swaps its target and bars, and how its BScrollBars
 * and the target's bounds move together. The geometry tests build views without a window and
 * compare rectangles. The others show a real window, send it mouse, wheel and key input from the
 * test's thread, then compare the bar's value, the target's scroll offset and pixels read back
 * from the window. List and bar belong to the window's thread, so most reads and calls go through
 * Locked, and input that is only queued must be waited for before a check.
 */
#include <ScrollView.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <ListView.h>

#include "ContainerTesting.h"

namespace {

// Records the scroll view that last announced itself through the TargetedByScrollView hook. The
// field starts out NULL, so a test can tell "never called" and "called with NULL on release" from
// a live scroll view.
class TargetView : public BView
{
public:
    TargetView(BRect frame) : BView(frame, "target", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW) {}
    void TargetedByScrollView(BScrollView* scrollView) override { targetedBy = scrollView; }
    BScrollView* targetedBy = NULL;
};

TEST(ScrollViewGeometry, FrameComesFromTheTargetBarAndBorder)
{
    struct Case
    {
        border_style border;
        float size;
    } cases[] = {{B_FANCY_BORDER, 2}, {B_PLAIN_BORDER, 1}, {B_NO_BORDER, 0}};
    for (const Case& c : cases) {
        // The scroll view takes the target as its child and deletes it when `scroll` goes out of
        // scope, so the test must not. BRect edges are inclusive: 10 to 109 is 100 pixels although
        // Width() is 99.
        TargetView* target = new TargetView(BRect(10, 20, 109, 119));
        BScrollView scroll("scroll", target, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true,
                           c.border);
        SCOPED_TRACE(c.size);
        // The scroll view wraps itself around the target where the target stood. With the fancy
        // border of 2, left and top become 8 and 18, and the bottom 121; the bar's width is added
        // on the right only, since there is no horizontal bar.
        EXPECT_EQ(
            BRect(10 - c.size, 20 - c.size, 109 + B_V_SCROLL_BAR_WIDTH + c.size, 119 + c.size),
            scroll.Frame());
        // The target keeps its size but now lies in the scroll view's coordinates, moved in by the
        // border: from 2 to 101 for a border of 2.
        EXPECT_EQ(BRect(c.size, c.size, c.size + 99, c.size + 99), target->Frame());
        BScrollBar* bar = scroll.ScrollBar(B_VERTICAL);
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ(nullptr, scroll.ScrollBar(B_HORIZONTAL));
        // The bar starts at the first pixel past the target, and its right edge is inclusive,
        // hence 99 plus the width rather than 100 plus the width.
        EXPECT_EQ(BRect(c.size + 100, c.size, c.size + 99 + B_V_SCROLL_BAR_WIDTH, c.size + 99),
                  bar->Frame());
        EXPECT_EQ(2, scroll.CountChildren());
        EXPECT_EQ(target, scroll.ChildAt(0));
        EXPECT_EQ(bar, scroll.ChildAt(1));
        EXPECT_EQ(&scroll, target->targetedBy);
        EXPECT_EQ(target, scroll.Target());
        EXPECT_EQ(target, bar->Target());
        EXPECT_EQ(c.border, scroll.Border());
        // A border is drawn; without one the scroll view keeps the flags it was given.
        EXPECT_EQ(c.border != B_NO_BORDER ? B_WILL_DRAW : 0u, scroll.Flags());
        // A plain BView sets no range on the bar, so these are the bar's own defaults.
        float min, max;
        bar->GetRange(&min, &max);
        EXPECT_EQ(0, min);
        EXPECT_EQ(1000, max);
    }
}

TEST(ScrollViewGeometry, BothBarsShareTheCorner)
{
    TargetView* target = new TargetView(BRect(0, 0, 99, 49));
    BScrollView scroll("scroll", target, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, true, B_NO_BORDER);
    EXPECT_EQ(BRect(0, 0, 99 + B_V_SCROLL_BAR_WIDTH, 49 + B_H_SCROLL_BAR_HEIGHT), scroll.Frame());
    // The horizontal bar ends at the target's right edge, 99, not at the scroll view's. What
    // remains at the lower right, as wide as one bar and as high as the other, belongs to neither.
    EXPECT_EQ(BRect(0, 50, 99, 49 + B_H_SCROLL_BAR_HEIGHT),
              scroll.ScrollBar(B_HORIZONTAL)->Frame());
    EXPECT_EQ(B_HORIZONTAL, scroll.ScrollBar(B_HORIZONTAL)->Orientation());
}

TEST(ScrollViewGeometry, ANewTargetOrBorderKeepsTheOuterFrame)
{
    TargetView* first = new TargetView(BRect(10, 10, 109, 109));
    // The border argument is left out, which gives the fancy border of 2 pixels. The outer frame
    // is therefore 104 pixels high, 0 to 103 inside; a plain border of 1 leaves 1 to 102 for the
    // target.
    BScrollView scroll("scroll", first, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
    BRect frame = scroll.Frame();
    scroll.SetBorder(B_PLAIN_BORDER);
    EXPECT_EQ(frame, scroll.Frame());
    EXPECT_EQ(BRect(1, 1, 102, 102), first->Frame()) << "the target grows into the border";

    // Far smaller than the first target on purpose: its own 21 pixels must give way to the space
    // that the scroll view has to offer.
    TargetView* second = new TargetView(BRect(0, 0, 20, 20));
    scroll.SetTarget(second);
    // The old target is told of its release with a NULL scroll view, and it is taken out of the
    // view tree.
    EXPECT_EQ(nullptr, first->targetedBy);
    EXPECT_EQ(nullptr, first->Parent());
    EXPECT_EQ(&scroll, second->targetedBy);
    EXPECT_EQ(second, scroll.ChildAt(0));
    EXPECT_EQ(second, scroll.ScrollBar(B_VERTICAL)->Target());
    EXPECT_EQ(BRect(1, 1, 102, 102), second->Frame());
    // Once detached, the first target is no longer deleted along with the scroll view, so it falls
    // to the test. The second one still goes with `scroll`.
    delete first;
}

// A list of 30 rows, 100 pixels of it in view, beside a vertical bar in a shown window. The row
// height is read from the items at run time, so expectations are written in terms of it.
class ScrollingTest : public WindowTest
{
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        fList = new BListView(BRect(10, 10, 109, 109), "list");
        for (int i = 0; i < 30; i++)
            fList->AddItem(new BStringItem("row"));
        fScroll = new BScrollView("scroll", fList, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
        fWindow->Background()->AddChild(fScroll);
        fBar = fScroll->ScrollBar(B_VERTICAL);
        // Comes last, once the views are attached and the pointers set, since from here on the
        // window draws and handles input in its own thread.
        ShowAndWait();
    }

    void TearDown() override
    {
        // A BListView does not delete its items, so they are freed first, while the list still
        // exists and the window is locked. Quit must be called with the lock held; it destroys the
        // window together with its views, after which fList, fScroll and fBar dangle.
        if (fWindow->Lock()) {
            while (!fList->IsEmpty())
                delete fList->RemoveItem(int32(0));
            fWindow->Quit();
        }
        // Clears the pointer to the window that Quit has destroyed.
        fWindow = NULL;
    }

    // Scrolling moves the origin of a view's bounds, so their top is the number of pixels
    // scrolled. Read from the list rather than the bar, it shows that the target really followed.
    float Top()
    {
        float top = -1;
        Locked([&] { top = fList->Bounds().top; });
        return top;
    }

    BPoint InBar(float x, float y) { return InWindow(fBar, BPoint(x, y)); }

    // Read with the window locked: while a button is held, the window's thread sets it.
    float Value()
    {
        float value = -1;
        Locked([&] { value = fBar->Value(); });
        return value;
    }

    // The rows of the bar that its thumb covers, as drawn: along its left edge the thumb's
    // outline is darker than the trough's groove. The arrows, as long as the bar is wide,
    // are left out.
    void ThumbRows(float* first, float* last)
    {
        // Both results stay -1 if no row matches. Otherwise they are the first and last matching
        // rows; a gap between the two would go unnoticed.
        BRect bar;
        Locked([&] { bar = fBar->Bounds(); });
        rgb_color outline = tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_3_TINT);
        *first = *last = -1;
        // An arrow takes Width() + 1 rows, because Width() is one less than the pixel count. With
        // a Width() of 13 and a bottom of 99, rows 14 to 85 are looked at.
        for (float y = bar.top + bar.Width() + 1; y <= bar.bottom - bar.Width() - 1; y++) {
            if (!SameColor(Pixel(InBar(0, y)), outline))
                continue;
            if (*first < 0)
                *first = y;
            *last = y;
        }
    }

    BListView* fList;
    BScrollView* fScroll;
    BScrollBar* fBar;
};

// The list itself keeps the bar up to date, when it is attached and again when rows go. The 100 is
// the height in view: with rows of 16 pixels the maximum is 480 - 100 = 380, the proportion 100 /
// 480, about 0.21, and with ten rows fewer the maximum is 220.
TEST_F(ScrollingTest, TheListSetsTheRangeFromItsRows)
{
    float rowHeight = 0, min = -1, max = -1, small = 0, big = 0;
    Locked([&] {
        rowHeight = fList->ItemAt(0)->Height();
        fBar->GetRange(&min, &max);
        fBar->GetSteps(&small, &big);
    });
    EXPECT_EQ(0, min);
    EXPECT_EQ(30 * rowHeight - 100, max);
    EXPECT_EQ(rowHeight, small);
    EXPECT_GT(big, small);
    EXPECT_NEAR(100 / (30 * rowHeight), fBar->Proportion(), 0.001);

    Locked([&] {
        // Index 0 each time, because the remaining rows move up by one after a removal.
        for (int i = 0; i < 10; i++)
            delete fList->RemoveItem(int32(0));
        fBar->GetRange(&min, &max);
    });
    EXPECT_EQ(20 * rowHeight - 100, max);
}

TEST_F(ScrollingTest, ValueScrollsTheTargetWithinTheRange)
{
    float max = 0;
    Locked([&] {
        fBar->GetRange(NULL, &max);
        fBar->SetValue(40);
    });
    EXPECT_EQ(40, Top());
    // Values outside the range are pinned to its nearer end, and the list stops there too.
    Locked([&] { fBar->SetValue(100000); });
    EXPECT_EQ(max, Top());
    Locked([&] { fBar->SetValue(-5); });
    EXPECT_EQ(0, Top());
    // Only the end state is checked. Neither call with a NaN may leave one behind, as a NaN equals
    // nothing and would fail the comparison; the last range, 30 to 10, then has to lift the value
    // to 30.
    Locked([&] {
        fBar->SetValue(20);
        fBar->SetValue(NAN);
        fBar->SetRange(NAN, 5);
        fBar->SetRange(30, 10);
    });
    EXPECT_EQ(30, fBar->Value()) << "a maximum below the minimum pins to the minimum";
    EXPECT_EQ(30, Top());
}

// The value is a whole number of pixels, the nearest one, within the range.
TEST_F(ScrollingTest, ValuesAreRoundedToWholePixels)
{
    float max = 0;
    Locked([&] { fBar->GetRange(NULL, &max); });
    // Rounding and limiting work together at the ends: -0.6 rounds to -1 and is raised to 0, while
    // max - 0.4 rounds up to max and must not stay a fraction short of it.
    const struct
    {
        float set;
        float value;
    } cases[] = {{10.4f, 10}, {10.6f, 11},       {11.49f, 11},     {0.4f, 0},
                 {-0.6f, 0},  {max - 0.4f, max}, {max + 0.4f, max}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        Locked([&] {
            // Neighbouring cases expect the same result, such as 10.6 and 11.49, both 11. Starting
            // from 50 each time makes a call that did nothing show up as a failure.
            fBar->SetValue(50);
            fBar->SetValue(c.set);
        });
        EXPECT_EQ(c.value, Value());
        EXPECT_EQ(c.value, Top());
    }
}

// The thumb is as long as the part of the whole that shows, and never shorter than the bar
// is wide, so that it can still be taken hold of; it runs the trough from end to end.
TEST_F(ScrollingTest, TheThumbKeepsItsLengthInProportion)
{
    BRect bar;
    float max = 0;
    Locked([&] {
        bar = fBar->Bounds();
        fBar->GetRange(NULL, &max);
    });
    // The trough is what the two arrows leave over, both ends inclusive. With a Width() of 13 and
    // a bottom of 99 it runs from 14 to 85, which is 72 rows, so a proportion of 0.5 asks for a
    // thumb of 36.
    float troughTop = bar.top + bar.Width() + 1;
    float troughBottom = bar.bottom - bar.Width() - 1;
    float trough = troughBottom - troughTop + 1;
    // 0.001 and 0.0001 of the trough come to less than one pixel, so the minimum length applies,
    // and the thumb must still reach the very end. At a proportion of 1 the thumb fills the trough
    // and both ends coincide.
    const struct
    {
        float proportion;
        bool atTheEnd;
        float length;
    } cases[] = {
        {0.001f, false, bar.Width() + 1}, {0.001f, true, bar.Width() + 1},
        {0.0001f, true, bar.Width() + 1}, {0.5f, false, trough / 2},
        {0.5f, true, trough / 2},         {1, false, trough},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.proportion << (c.atTheEnd ? " at the end" : ""));
        Locked([&] {
            fBar->SetProportion(c.proportion);
            fBar->SetValue(c.atTheEnd ? max : 0);
        });
        float first, last;
        ThumbRows(&first, &last);
        EXPECT_EQ(c.length, last - first + 1);
        if (c.atTheEnd)
            EXPECT_EQ(troughBottom, last);
        else
            EXPECT_EQ(troughTop, first);
    }
}

// Held in the trough, the button pages towards the pointer until the thumb has come under
// it, and there the thumb stays.
TEST_F(ScrollingTest, PagingStopsWhereThePointerIs)
{
    BRect bar;
    float max = 0;
    Locked([&] {
        bar = fBar->Bounds();
        fBar->GetRange(NULL, &max);
    });
    // The pointer is 20 pixels in from the end of the bar without its arrow, and the value starts
    // at the opposite end, so the thumb has some way to travel but need not go all of it.
    struct Case
    {
        const char* where;
        float y;
        float startValue;
    } cases[] = {
        {"below the thumb", bar.bottom - bar.Width() - 20, 0},
        {"above the thumb", bar.top + bar.Width() + 20, max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Locked([&] { fBar->SetValue(c.startValue); });
        BPoint pointer = InBar(7, c.y);
        ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, pointer, 0));
        ASSERT_EQ(B_OK, WindowTesting::MouseDown(fWindow, pointer));
        // -1 lies outside the trough, so the loop runs at least once. It looks every 10 ms and
        // gives up after 500 rounds, about 5 seconds.
        float first = -1, last = -1;
        for (int i = 0; i < 500 && !(first <= c.y && c.y <= last); i++) {
            snooze(10000);
            ThumbRows(&first, &last);
        }
        EXPECT_TRUE(first <= c.y && c.y <= last) << "the thumb never came to the pointer";
        // Taken while the button is still down; comparing it again after the wait shows that the
        // value stands still, not merely that the thumb covers the pointer.
        float reached = Value();
        // Many times the repeat interval: a bar that went on paging would be gone by now.
        snooze(400000);
        ThumbRows(&first, &last);
        EXPECT_TRUE(first <= c.y && c.y <= last) << "the thumb went on past the pointer";
        EXPECT_EQ(reached, Value());
        EXPECT_NE(c.startValue, reached);
        // From a start of 0 the far end is max - 0, and from a start of max it is 0, so one
        // expression serves both cases.
        EXPECT_NE(max - c.startValue, reached) << "it paged to the far end";
        // The button has to come up before the next case, which presses it anew.
        ASSERT_EQ(B_OK, WindowTesting::MouseUp(fWindow, pointer));
    }
}

// The checks build on each other: one small step down, the same step back to 0, then one big step
// from there. A pixel 3 from either end is on an arrow, and one 20 from the bottom is in the
// trough.
TEST_F(ScrollingTest, ArrowsTroughAndThumbScroll)
{
    float small = 0, big = 0;
    Locked([&] { fBar->GetSteps(&small, &big); });
    BRect bar;
    Locked([&] { bar = fBar->Bounds(); });

    ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, InBar(7, bar.bottom - 3)));
    EXPECT_EQ(small, Top()) << "the down arrow";
    ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, InBar(7, 3)));
    EXPECT_EQ(0, Top()) << "the up arrow";
    ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, InBar(7, bar.bottom - 20)));
    EXPECT_EQ(big, Top()) << "the trough below the thumb";

    // Drag the thumb down by 10 pixels: the list follows in proportion.
    Locked([&] { fBar->SetValue(0); });
    // At value 0 the thumb lies just below the up arrow. Pressing 2 pixels into it takes hold of
    // the thumb rather than the arrow or the trough.
    float thumbTop = bar.top + 15;
    ASSERT_EQ(B_OK, WindowTesting::MouseDown(fWindow, InBar(7, thumbTop + 2)));
    ASSERT_EQ(B_OK,
              WindowTesting::MouseMoved(fWindow, InBar(7, thumbTop + 12), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_EQ(B_OK, WindowTesting::MouseUp(fWindow, InBar(7, thumbTop + 12)));
    // The thumb's travel is shorter than the range it stands for. With rows of 16 pixels, a trough
    // of 72 and a thumb of 15, 57 pixels of travel cover 380 of list, so a drag of 10 scrolls
    // about 67.
    EXPECT_GT(Top(), 10) << "the thumb moves faster than the list's pixels";
}

TEST_F(ScrollingTest, HoldingAnArrowKeepsScrolling)
{
    float small = 0;
    BRect bar;
    Locked([&] {
        fBar->GetSteps(&small, NULL);
        bar = fBar->Bounds();
    });
    BPoint arrow = InBar(7, bar.bottom - 3);
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, arrow, 0));
    ASSERT_EQ(B_OK, WindowTesting::MouseDown(fWindow, arrow));
    EXPECT_EQ(small, Top()) << "the press itself takes one step";
    // Waits up to about 2 seconds for more than two steps. The first came with the press, so
    // anything past the second proves that the repeat goes on.
    for (int i = 0; i < 200 && Top() <= 2 * small; i++)
        snooze(10000);
    ASSERT_EQ(B_OK, WindowTesting::MouseUp(fWindow, arrow));
    // Read after the release, so a step taken just before it is included and only later ones can
    // make the final comparison fail.
    float released = Top();
    EXPECT_GT(released, 2 * small) << "held, the arrow repeats its step";
    snooze(200000);
    EXPECT_EQ(released, Top()) << "let go, it stops";
}

// One notch of the wheel is three small steps. The position is never reset, so the three places
// add up to 3, 6 and 9 steps.
TEST_F(ScrollingTest, TheWheelScrollsBySmallSteps)
{
    float small = 0;
    Locked([&] { fBar->GetSteps(&small, NULL); });
    BMessage wheel(B_MOUSE_WHEEL_CHANGED);
    wheel.AddFloat("be:wheel_delta_y", 1);
    // Over the list and over its bar alike.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, InWindow(fList, BPoint(20, 20)), 0));
    // PostMessage copies the message, which lets the same one be posted again later. It returns
    // before the window has handled it, hence the wait before Top() is read.
    ASSERT_EQ(B_OK, fWindow->PostMessage(&wheel));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
    EXPECT_EQ(3 * small, Top());
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, InBar(7, 50), 0));
    ASSERT_EQ(B_OK, fWindow->PostMessage(&wheel));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
    EXPECT_EQ(6 * small, Top());
    // Column 0 of the scroll view is its border, outside both the list and the bar.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, InWindow(fScroll, BPoint(0, 50)), 0));
    ASSERT_EQ(B_OK, fWindow->PostMessage(&wheel));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
    EXPECT_EQ(9 * small, Top()) << "over the border";
}

TEST_F(ScrollingTest, TheBorderShowsTheListsFocus)
{
    BView* other = NULL;
    Locked([&] {
        // A second view that can take the focus, placed clear of the scroll view so that it cannot
        // cover the border being looked at.
        other = new BView(BRect(200, 10, 220, 30), "other", B_FOLLOW_NONE, B_NAVIGABLE);
        fWindow->Background()->AddChild(other);
        fList->MakeFocus(true);
    });
    Locked([&] { EXPECT_TRUE(fScroll->IsBorderHighlighted()); });
    // The default border is 2 pixels wide, columns 0 and 1; this is the inner one, halfway down.
    rgb_color focus = Pixel(InWindow(fScroll, BPoint(1, 50)));
    EXPECT_TRUE(SameColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR), focus));
    Locked([&] { other->MakeFocus(true); });
    Locked([&] { EXPECT_FALSE(fScroll->IsBorderHighlighted()); });
    EXPECT_FALSE(
        SameColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR), Pixel(InWindow(fScroll, BPoint(1, 50)))));
}

TEST_F(ScrollingTest, KeyboardSelectionScrollsTheRowIntoView)
{
    Locked([&] {
        fList->Select(25);
        fList->ScrollToSelection();
    });
    float rowHeight = 0;
    Locked([&] { rowHeight = fList->ItemAt(0)->Height(); });
    // The list scrolls no further than it must: the end of row 25, at 26 row heights, comes to the
    // bottom edge of the view. With rows of 16 pixels that is 416 - 100 = 316.
    EXPECT_EQ(26 * rowHeight - 100, Top());
    EXPECT_EQ(Top(), fBar->Value());
}

// A drag that leaves the list below or above takes the selection to the last or the first
// row, however far the pointer jumps, and scrolls that row into view.
TEST_F(ScrollingTest, DraggingPastTheListReachesItsEnds)
{
    float rowHeight = 0, max = 0;
    Locked([&] {
        rowHeight = fList->ItemAt(0)->Height();
        fBar->GetRange(NULL, &max);
    });
    // The middle of row 0, turned into a window position once. The moves below are offsets from
    // this fixed point and do not shift as the list scrolls beneath it.
    BPoint row = InWindow(fList, BPoint(50, rowHeight / 2));
    ASSERT_EQ(B_OK, WindowTesting::MouseDown(fWindow, row));
    // With rows of 16 pixels, the first move lands at 8 + 150 = 158 in the list, which is row 9,
    // and showing it whole takes 10 * 16 - 100 = 60 pixels of scrolling.
    const struct
    {
        float below;
        int32 selected;
        float top;
    } moves[] = {
        // Below the list but over a row: that row, scrolled up to the list's bottom edge.
        {150, int32((rowHeight / 2 + 150) / rowHeight),
         (int32((rowHeight / 2 + 150) / rowHeight) + 1) * rowHeight - 100},
        // Further below than the rows go.
        {600, 29, max},
        // Further above than the rows go.
        {-1000, 0, 0},
    };
    // One drag throughout: the button stays down between moves, and each starts from the scroll
    // position the previous one left.
    for (const auto& move : moves) {
        SCOPED_TRACE(move.below);
        ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, BPoint(row.x, row.y + move.below),
                                                  B_PRIMARY_MOUSE_BUTTON));
        Locked([&] { EXPECT_EQ(move.selected, fList->CurrentSelection(0)); });
        EXPECT_EQ(move.top, Top());
    }
    ASSERT_EQ(B_OK, WindowTesting::MouseUp(fWindow, BPoint(row.x, row.y - 1000)));
}

// A row painted all over in a colour of its own, or in yellow while selected, so that a
// pixel tells which row the list shows there.
class NumberedRow : public BListItem
{
public:
    explicit NumberedRow(int32 index) : fIndex(index) {}

    // Static, so a test can work out the expected colour without the item. Red and green stay
    // within a byte up to index 31; row 29 gives 232 and 18. The blue of 100 keeps an unselected
    // row from ever matching the yellow, whose blue is 0.
    static rgb_color ColorOf(int32 index, bool selected)
    {
        return selected ? make_color(255, 255, 0) : make_color(index * 8, 250 - index * 8, 100);
    }

    // Fills the whole frame whether or not `complete` is set, so no pixel of the row depends on
    // what was there before.
    void DrawItem(BView* owner, BRect frame, bool complete) override
    {
        owner->SetHighColor(ColorOf(fIndex, IsSelected()));
        owner->FillRect(frame);
    }

private:
    int32 fIndex;
};

class ScrolledListDrawing : public ScrollingTest
{
public:
    // Starts from WindowTest::SetUp, not ScrollingTest's, which would fill the list with string
    // items. It must set the same three fields, since the inherited helpers and TearDown work on
    // them.
    void SetUp() override
    {
        WindowTest::SetUp();
        fList = new BListView(BRect(10, 10, 109, 109), "list");
        for (int32 i = 0; i < 30; i++)
            fList->AddItem(new NumberedRow(i));
        fScroll = new BScrollView("scroll", fList, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
        fWindow->Background()->AddChild(fScroll);
        fBar = fScroll->ScrollBar(B_VERTICAL);
        ShowAndWait();
    }

    // Every row that the list's bounds meet shows its own colour at the left, the middle
    // and the right of the part of it that is in view.
    void ExpectVisibleRowsDrawn()
    {
        BRect bounds;
        std::vector<BRect> frames;
        std::vector<bool> selected;
        // Bounds, frames and selection are copied under one lock and so agree with each other. The
        // pixels are read later, which is why the list must have come to rest before this is
        // called.
        Locked([&] {
            bounds = fList->Bounds();
            for (int32 i = 0; i < fList->CountItems(); i++) {
                frames.push_back(fList->ItemFrame(i));
                selected.push_back(fList->IsItemSelected(i));
            }
        });
        int32 shown = 0;
        for (int32 i = 0; i < (int32)frames.size(); i++) {
            // The intersection is invalid for a row wholly out of view. A row cut by an edge is
            // tested at the middle of the part left: if rows 100 to 107 show, at 103.
            BRect visible = frames[i] & bounds;
            if (!visible.IsValid())
                continue;
            shown++;
            float y = floorf((visible.top + visible.bottom) / 2);
            for (float x : {bounds.left, bounds.left + 50, bounds.right}) {
                rgb_color expected = NumberedRow::ColorOf(i, selected[i]);
                EXPECT_TRUE(ColorIs(Pixel(InWindow(fList, BPoint(x, y))), expected.red,
                                    expected.green, expected.blue))
                    << "row " << i << " at x " << x - bounds.left << ", list scrolled to "
                    << bounds.top;
            }
        }
        // Guards against passing for want of rows to look at.
        EXPECT_GT(shown, 5);
    }

    // A point of the list's visible area, from its top left corner, in the window.
    BPoint InList(float x, float y)
    {
        // The bounds' corner carries the scroll offset. With the list scrolled to 200, InList(20,
        // 50) is the list's own point (20, 250).
        BRect bounds;
        Locked([&] { bounds = fList->Bounds(); });
        return InWindow(fList, bounds.LeftTop() + BPoint(x, y));
    }

    BRect BarBounds()
    {
        BRect bounds;
        Locked([&] { bounds = fBar->Bounds(); });
        return bounds;
    }
};

// Each way a person scrolls a list leaves it drawn at the place it came to: the rows below
// the first screenful included, and a row selected with the keyboard in view.
TEST_F(ScrolledListDrawing, RowsAreDrawnAtEveryScrollPosition)
{
    // Keys are passed as zero-terminated strings.
    const char down[] = {B_DOWN_ARROW, 0};
    const char end[] = {B_END, 0};
    const char home[] = {B_HOME, 0};
    auto dragKnobToTheEnd = [](ScrolledListDrawing* test) {
        // The knob starts right below the up arrow, which is as long as the bar is wide.
        BRect bar = test->BarBounds();
        BPoint knob = test->InBar(7, bar.top + bar.Width() + 4);
        // Let go 40 pixels below the bar: the knob has to stop at the end of the trough although
        // the pointer goes on.
        BPoint below = test->InBar(7, bar.bottom + 40);
        ASSERT_EQ(B_OK, WindowTesting::MouseDown(test->fWindow, knob));
        ASSERT_EQ(B_OK, WindowTesting::MouseMoved(test->fWindow, below, B_PRIMARY_MOUSE_BUTTON));
        ASSERT_EQ(B_OK, WindowTesting::MouseUp(test->fWindow, below));
    };
    auto clickUpArrow = [](ScrolledListDrawing* test) {
        for (int i = 0; i < 3; i++)
            ASSERT_EQ(B_OK, WindowTesting::Click(test->fWindow, test->InBar(7, 3)));
    };
    // The knob is at the bottom by now.
    auto clickTroughAboveTheKnob = [](ScrolledListDrawing* test) {
        BRect bar = test->BarBounds();
        ASSERT_EQ(B_OK,
                  WindowTesting::Click(test->fWindow, test->InBar(7, bar.top + bar.Width() + 4)));
    };
    auto wheelUp = [](ScrolledListDrawing* test) {
        ASSERT_EQ(B_OK, WindowTesting::MouseMoved(test->fWindow, test->InList(20, 20), 0));
        ASSERT_EQ(B_OK, WindowTesting::Wheel(test->fWindow, 0, -2));
    };
    auto homeFromARowInView = [home](ScrolledListDrawing* test) {
        // The click selects a row and gives the list the focus, without which the key would not
        // reach it. The same focus serves the two keyboard cases that follow.
        ASSERT_EQ(B_OK, WindowTesting::Click(test->fWindow, test->InList(20, 50)));
        ASSERT_EQ(B_OK, WindowTesting::KeyPress(test->fWindow, home));
    };
    auto downToRow20 = [down](ScrolledListDrawing* test) {
        // Counts on the selection being at row 0, where Home has just put it.
        for (int i = 0; i < 20; i++)
            ASSERT_EQ(B_OK, WindowTesting::KeyPress(test->fWindow, down));
        int32 selection = -1;
        test->Locked([&] { selection = test->fList->CurrentSelection(); });
        EXPECT_EQ(20, selection);
    };
    auto pressEnd = [end](ScrolledListDrawing* test) {
        ASSERT_EQ(B_OK, WindowTesting::KeyPress(test->fWindow, end));
    };
    // The order matters, as each case starts from the position and selection its predecessor left.
    // Home, for example, can only scroll because the list is not at its top by then.
    struct Case
    {
        const char* how;
        std::function<void(ScrolledListDrawing*)> scroll;
    } cases[] = {
        {"the knob dragged to the end", dragKnobToTheEnd},
        {"three clicks on the up arrow", clickUpArrow},
        {"a click in the trough above the knob", clickTroughAboveTheKnob},
        {"the wheel turned up", wheelUp},
        {"a click on a row, then Home", homeFromARowInView},
        {"Down from the first row to row 20", downToRow20},
        {"End", pressEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        float before = Top();
        // A failed ASSERT inside a case returns from that lambda only; the checks below still run
        // for it.
        c.scroll(this);
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
        EXPECT_NE(before, Top()) << "the list did not scroll";
        ExpectVisibleRowsDrawn();
        int32 selected = -1;
        BRect selectedFrame, bounds;
        Locked([&] {
            selected = fList->CurrentSelection();
            selectedFrame = fList->ItemFrame(selected);
            bounds = fList->Bounds();
        });
        // Until a row is clicked the selection is -1 and the frame fetched for it is not used.
        if (selected >= 0) {
            EXPECT_TRUE(bounds.Contains(selectedFrame))
                << "row " << selected << " is selected out of view";
        }
    }
}

// Content wider than its scroll view: columns of 5 pixels, each in a colour of its own.
class ColumnsView : public BView
{
public:
    ColumnsView(BRect frame) : BView(frame, "columns", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW) {}

    // Holds for x from 0 up. For x = 17 the column is 3, red is 111 and green 273 % 256 = 17. As
    // 37 is odd, red repeats only after 256 columns, more than this test can scroll through.
    static rgb_color ColorOf(float x)
    {
        int32 column = (int32)floorf(x / 5);
        return make_color((column * 37) % 256, (column * 91) % 256, 60);
    }

    void Draw(BRect updateRect) override
    {
        // Begins at the column's own left edge, which may lie before the update: from 23 it goes
        // back to 20. Starting at 23 would paint 23 to 27 in one colour and cross into the next
        // column.
        for (float x = floorf(updateRect.left / 5) * 5; x <= updateRect.right; x += 5) {
            SetHighColor(ColorOf(x));
            // The right edge is inclusive, so x + 4 makes 5 pixels.
            FillRect(BRect(x, updateRect.top, x + 4, updateRect.bottom));
        }
    }
};

using SidewaysScrolling = WindowTest;

TEST_F(SidewaysScrolling, ContentIsDrawnAtEveryPosition)
{
    ColumnsView* columns = new ColumnsView(BRect(10, 10, 129, 59));
    BScrollView* scroll =
        new BScrollView("scroll", columns, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, false);
    BScrollBar* bar = scroll->ScrollBar(B_HORIZONTAL);
    // Nothing in ColumnsView sets up the bar, so the test does. 120 pixels show at a time, and a
    // small step of 5 and a big one of 100 leave room below 400 for the wheel to scroll further.
    bar->SetRange(0, 400);
    bar->SetSteps(5, 100);
    fWindow->Background()->AddChild(scroll);
    ShowAndWait();
    BRect barBounds;
    Locked([&] { barBounds = bar->Bounds(); });
    // 3 pixels from the right end is on the arrow; 30 is beyond the arrow and in the trough.
    BPoint rightArrow = InWindow(bar, BPoint(barBounds.right - 3, 7));
    BPoint troughRight = InWindow(bar, BPoint(barBounds.right - 30, 7));
    struct Step
    {
        const char* how;
        std::function<void()> scroll;
    } steps[] = {
        {"a click on the right arrow",
         [&] { ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, rightArrow)); }},
        {"a click in the trough",
         [&] { ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, troughRight)); }},
        {"the wheel sideways",
         [&] {
             ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fWindow, InWindow(bar, BPoint(50, 7)), 0));
             ASSERT_EQ(B_OK, WindowTesting::Wheel(fWindow, 3, 0));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        float before = -1;
        Locked([&] { before = columns->Bounds().left; });
        step.scroll();
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
        BRect bounds;
        Locked([&] { bounds = columns->Bounds(); });
        // The steps all go right and add up, so each must end further along than it began.
        EXPECT_GT(bounds.left, before);
        // Mismatches are counted rather than reported singly: 120 columns at two heights are 240
        // pixels, and a bad redraw could fail at many of them.
        int32 wrong = 0;
        for (float x = bounds.left; x <= bounds.right; x++) {
            for (float y : {bounds.top, bounds.bottom}) {
                if (!SameColor(Pixel(InWindow(columns, BPoint(x, y))), ColumnsView::ColorOf(x)))
                    wrong++;
            }
        }
        EXPECT_EQ(0, wrong) << "scrolled to " << bounds.left;
    }
}

} // namespace
