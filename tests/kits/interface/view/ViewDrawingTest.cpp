// Pixels: what the drawing calls cover, clipping, the order of drawing, the view colour
// and the draw cycle after Invalidate().
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

using BPrivate::WindowTesting;

namespace {

// The variable exists to run setenv during static initialisation, before main() and so before a
// test here creates a window. The last argument replaces a value already set in the environment.
const bool kOffscreen = setenv("BE_DISPLAY", "offscreen", 1) == 0;

const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kGreen = {0, 255, 0, 255};
const rgb_color kBlue = {0, 0, 255, 255};

// A view that draws what the test gives it.
class PaintView : public BView
{
public:
    // An empty paint function is allowed: Draw() then only keeps its records. Passing 0 for flags
    // leaves out B_WILL_DRAW.
    PaintView(BRect frame, std::function<void(BView*)> paint = NULL, uint32 flags = B_WILL_DRAW)
        : BView(frame, "paint", B_FOLLOW_NONE, flags), fPaint(paint), fDraws(0)
    {
    }

    void Draw(BRect updateRect) override
    {
        // Counted before painting, so that the paint function can read which draw it is in.
        fDraws++;
        fLastUpdate = updateRect;
        if (fPaint)
            fPaint(this);
    }

    // Public and assignable, because a function that captures the view itself can only be set once
    // the view exists.
    std::function<void(BView*)> fPaint;
    int32 fDraws;
    BRect fLastUpdate;
};

// Gives each test its own window and the means to wait for its drawing and read pixels back. A
// test adds its views, calls ShowAndWait(), then reads; after a later change it must wait for idle
// again before reading.
class ViewDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Edges are inclusive, so this frame is 40 by 30 pixels. The pixel loops in Count() and in
        // the tests have those numbers written out and must change with it.
        fWindow = new BWindow(BRect(100, 100, 139, 129), "drawing", B_TITLED_WINDOW, 0);
    }

    void TearDown() override
    {
        // Quit() must be called with the window locked. It destroys the window along with the
        // views still attached, so tests don't delete those, and fWindow is dead afterwards.
        if (fWindow->Lock())
            fWindow->Quit();
    }

    void ShowAndWait()
    {
        fWindow->Show();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    }

    rgb_color Pixel(float x, float y)
    {
        // Starts as a colour unlike the constants above, so that a failed read can't pass for one
        // of them.
        rgb_color color = {1, 2, 3, 4};
        EXPECT_EQ(WindowTesting::ReadPixel(fWindow, BPoint(x, y), &color), B_OK);
        return color;
    }

    // Counts the pixels of that colour in the window.
    int32 Count(rgb_color color)
    {
        int32 count = 0;
        // Reads all 1200 pixels one by one, so a stray pixel anywhere in the window changes the
        // count, not just one next to the shape.
        for (int32 y = 0; y < 30; y++) {
            for (int32 x = 0; x < 40; x++) {
                if (Pixel(x, y) == color)
                    count++;
            }
        }
        return count;
    }

    BWindow* fWindow;
};

TEST_F(ViewDrawing, FillRectCoversExactlyItsInclusivePixels)
{
    fWindow->AddChild(new PaintView(BRect(10, 10, 29, 29), [](BView* view) {
        view->SetHighColor(kRed);
        // The view starts at 10,10, so local 0 to 9 becomes window 10 to 19. The view itself
        // reaches to 29, which means the white pixel at 20 shows the end of the fill and not
        // clipping.
        view->FillRect(BRect(0, 0, 9, 9));
    }));
    ShowAndWait();
    EXPECT_EQ(Count(kRed), 100);
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(19, 19), kRed);
    EXPECT_EQ(Pixel(20, 19), kWhite);
    EXPECT_EQ(Pixel(19, 20), kWhite);
    EXPECT_EQ(Pixel(9, 10), kWhite);
}

TEST_F(ViewDrawing, OnePixelLinesLightExactlyTheirPixels)
{
    fWindow->AddChild(new PaintView(BRect(0, 0, 39, 29), [](BView* view) {
        // No high colour is set yet, so this line also shows that a view starts out drawing in
        // black.
        view->StrokeLine(BPoint(0, 5), BPoint(9, 5));
        view->SetHighColor(kRed);
        view->MovePenTo(20, 0);
        // With one point given, the line starts at the pen, which the line before put at 20,0.
        view->StrokeLine(BPoint(20, 9));
        view->SetHighColor(kBlue);
        view->StrokeRect(BRect(30, 20, 35, 25));
    }));
    ShowAndWait();
    // Row 5 from x = 0 to 9, nothing around it.
    EXPECT_EQ(Count(kBlack), 10);
    for (int32 x = 0; x <= 9; x++)
        EXPECT_EQ(Pixel(x, 5), kBlack) << x;
    EXPECT_EQ(Pixel(10, 5), kWhite);
    EXPECT_EQ(Pixel(5, 4), kWhite);
    EXPECT_EQ(Pixel(5, 6), kWhite);
    // The pen form: column 20 from y = 0 to 9.
    EXPECT_EQ(Count(kRed), 10);
    EXPECT_EQ(Pixel(20, 9), kRed);
    EXPECT_EQ(Pixel(20, 10), kWhite);
    // A rectangle's outline: 6 x 6 pixels around, 4 x 4 inside untouched.
    EXPECT_EQ(Count(kBlue), 20);
    EXPECT_EQ(Pixel(30, 20), kBlue);
    EXPECT_EQ(Pixel(35, 25), kBlue);
    EXPECT_EQ(Pixel(32, 22), kWhite);
}

TEST_F(ViewDrawing, PenSizeWidensAxisLinesAndPenMovesToTheEnd)
{
    PaintView* view = new PaintView(BRect(0, 0, 39, 29), [](BView* view) {
        // A pen of 3 covers one row on either side of row 10. Ten columns times three rows make
        // the 30 pixels expected below, so the line must not grow at its ends.
        view->SetPenSize(3);
        view->StrokeLine(BPoint(5, 10), BPoint(14, 10));
    });
    fWindow->AddChild(view);
    ShowAndWait();
    EXPECT_EQ(Count(kBlack), 30);
    EXPECT_EQ(Pixel(5, 9), kBlack);
    EXPECT_EQ(Pixel(5, 11), kBlack);
    EXPECT_EQ(Pixel(5, 12), kWhite);
    // The pen belongs to the view, whose state is shared with the window's thread, so it is read
    // under the window's lock.
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(view->PenLocation(), BPoint(14, 10));
    fWindow->Unlock();
}

TEST_F(ViewDrawing, DrawingIsClippedToTheChildsBounds)
{
    BView* parent = new BView(BRect(0, 0, 39, 29), "parent", B_FOLLOW_NONE, 0);
    PaintView* child = new PaintView(BRect(5, 5, 14, 9), [](BView* view) {
        view->SetHighColor(kRed);
        // Far larger than the child on all sides, so that only clipping can bring it down to the
        // 10 by 5 pixels of the child's frame.
        view->FillRect(BRect(-100, -100, 100, 100));
    });
    parent->AddChild(child);
    fWindow->AddChild(parent);
    ShowAndWait();
    EXPECT_EQ(Count(kRed), 10 * 5);
    EXPECT_EQ(Pixel(4, 5), kWhite);
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(14, 9), kRed);
    EXPECT_EQ(Pixel(15, 9), kWhite);
    EXPECT_EQ(Pixel(14, 10), kWhite);
}

TEST_F(ViewDrawing, GrandchildIsClippedToItsParentAndChildrenDrawOverParents)
{
    PaintView* parent = new PaintView(BRect(0, 0, 39, 29), [](BView* view) {
        view->SetHighColor(kBlue);
        view->FillRect(view->Bounds());
    });
    BView* middle = new BView(BRect(10, 10, 19, 19), "middle", B_FOLLOW_NONE, 0);
    middle->SetViewColor(kGreen);
    // Sticks out of its parent by 5 pixels to the right and below.
    PaintView* grandchild = new PaintView(BRect(5, 5, 14, 14), [](BView* view) {
        view->SetHighColor(kRed);
        view->FillRect(view->Bounds());
    });
    // The grandchild's frame begins at 10 + 5 = 15 in the window and would end at 24, but its
    // parent ends at 19. Columns and rows 15 to 19 remain, which is 25 pixels.
    middle->AddChild(grandchild);
    parent->AddChild(middle);
    fWindow->AddChild(parent);
    ShowAndWait();
    EXPECT_EQ(Pixel(0, 0), kBlue);
    EXPECT_EQ(Pixel(10, 10), kGreen);
    EXPECT_EQ(Pixel(14, 14), kGreen);
    EXPECT_EQ(Pixel(15, 15), kRed);
    EXPECT_EQ(Pixel(19, 19), kRed);
    // Just past the cut corner the outermost view's own paint must still show.
    EXPECT_EQ(Pixel(20, 20), kBlue);
    EXPECT_EQ(Count(kRed), 25);
}

TEST_F(ViewDrawing, ViewColourFillsFirstUnlessTransparent)
{
    BView* parent = new BView(BRect(0, 0, 39, 29), "parent", B_FOLLOW_NONE, 0);
    parent->SetViewColor(kBlue);
    BView* opaque = new BView(BRect(0, 0, 9, 9), "opaque", B_FOLLOW_NONE, 0);
    opaque->SetViewColor(kGreen);
    BView* clear = new BView(BRect(20, 0, 29, 9), "clear", B_FOLLOW_NONE, 0);
    // No background is filled for this view, so its parent's blue must show through.
    clear->SetViewColor(B_TRANSPARENT_COLOR);
    // Without B_WILL_DRAW, Draw() is not called, but the view colour is painted.
    PaintView* silent = new PaintView(
        BRect(0, 20, 9, 29),
        [](BView* view) {
            view->SetHighColor(kRed);
            view->FillRect(view->Bounds());
        },
        0);
    parent->AddChild(opaque);
    parent->AddChild(clear);
    parent->AddChild(silent);
    fWindow->AddChild(parent);
    ShowAndWait();
    EXPECT_EQ(Pixel(5, 5), kGreen);
    EXPECT_EQ(Pixel(25, 5), kBlue);
    // The view keeps its default white view colour. Blue here would mean that the background was
    // skipped, red that Draw() ran.
    EXPECT_EQ(Pixel(5, 25), kWhite);
    EXPECT_EQ(silent->fDraws, 0);
}

TEST_F(ViewDrawing, InvalidateRedrawsOnTheWindowsThread)
{
    rgb_color color = kRed;
    // Captures the colour by reference, so a later draw picks up the new value without a new paint
    // function.
    PaintView* view = new PaintView(BRect(0, 0, 39, 29), [&color](BView* view) {
        view->SetHighColor(color);
        view->FillRect(BRect(0, 0, 4, 4));
    });
    fWindow->AddChild(view);
    ShowAndWait();
    EXPECT_EQ(Pixel(0, 0), kRed);
    // The window's thread reads the colour while drawing. Holding the lock keeps it from drawing
    // between the change and the Invalidate().
    ASSERT_TRUE(fWindow->Lock());
    // Later counts are relative to this one, so the test does not depend on how many draws showing
    // the window took.
    int32 draws = view->fDraws;
    color = kGreen;
    view->Invalidate(BRect(0, 0, 4, 4));
    fWindow->Unlock();
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_EQ(Pixel(0, 0), kGreen);
    EXPECT_EQ(view->fDraws, draws + 1);
    // Only the invalid area was asked for.
    EXPECT_TRUE(BRect(0, 0, 4, 4).Contains(view->fLastUpdate));

    // Nothing invalid: nothing drawn.
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    // A second wait must not add a draw; a cycle that failed to clear the invalid area would raise
    // the count.
    EXPECT_EQ(view->fDraws, draws + 1);
}

TEST_F(ViewDrawing, InvalidatingFromDrawDrawsAgainWithoutFurtherInput)
{
    PaintView* view = new PaintView(BRect(0, 0, 9, 9));
    view->fPaint = [view](BView*) {
        // Draw() has already counted itself, so draws 1 and 2 ask for another and draw 3 does not.
        // The chain therefore ends at three.
        if (view->fDraws < 3)
            view->Invalidate();
    };
    fWindow->AddChild(view);
    ShowAndWait();
    // Times are in microseconds, so this allows two seconds. The loop polls the count and gives up
    // at the deadline instead of hanging if a redraw is lost.
    bigtime_t deadline = system_time() + 2000000;
    int32 draws = 0;
    while (system_time() < deadline) {
        ASSERT_TRUE(fWindow->Lock());
        draws = view->fDraws;
        fWindow->Unlock();
        if (draws >= 3)
            break;
        snooze(1000);
    }
    EXPECT_EQ(draws, 3);
}

TEST_F(ViewDrawing, HiddenViewsAndTheirChildrenDoNotDraw)
{
    PaintView* view = new PaintView(BRect(0, 0, 19, 19), [](BView* view) {
        view->SetHighColor(kRed);
        view->FillRect(view->Bounds());
    });
    fWindow->AddChild(view);
    // Hidden before the window is first shown, so even one early draw would spoil the zero count.
    view->Hide();
    ShowAndWait();
    EXPECT_EQ(Count(kRed), 0);
    EXPECT_EQ(view->fDraws, 0);
    ASSERT_TRUE(fWindow->Lock());
    // Showing the view has to bring about the drawing by itself; the test does not call
    // Invalidate(). The view then fills 20 by 20 pixels.
    view->Show();
    fWindow->Unlock();
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_EQ(Count(kRed), 400);
}

TEST_F(ViewDrawing, ScrollingMovesTheContent)
{
    PaintView* view = new PaintView(BRect(0, 0, 39, 29), [](BView* view) {
        view->SetHighColor(kRed);
        view->FillRect(BRect(10, 10, 11, 11));
    });
    fWindow->AddChild(view);
    ShowAndWait();
    EXPECT_EQ(Pixel(10, 10), kRed);
    ASSERT_TRUE(fWindow->Lock());
    // Content point 5,8 comes to the view's top left corner, so the square drawn at 10,10 appears
    // at 5,2.
    view->ScrollTo(5, 8);
    fWindow->Unlock();
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_EQ(Pixel(10, 10), kWhite);
    EXPECT_EQ(Pixel(5, 2), kRed);
    // Four pixels in all: the square was moved, and nothing of it stays at the old place.
    EXPECT_EQ(Count(kRed), 4);
}

// A view away from the window's corner, and a child of a scrolled parent, draw over their
// whole frames at every scroll position, and the mouse finds them anywhere in those frames.
TEST_F(ViewDrawing, ScrolledViewsDrawAndTakeTheMouseOverTheirWholeFrame)
{
    // The content is a checkerboard of 4-pixel cells in the view's own coordinates, so that
    // every pixel tells which content point it shows.
    auto checker = [](BPoint point) {
        // floorf() rounds down for negative coordinates too. For x = -1 it gives cell -1, where a
        // plain cast would give 0 and merge the cells on both sides of zero. As an example, 9,5 is
        // in cells 2 and 1, whose odd sum makes it red.
        int32 cell = (int32)floorf(point.x / 4) + (int32)floorf(point.y / 4);
        return (cell & 1) != 0 ? kRed : kBlue;
    };
    auto paint = [checker](BView* view) {
        BRect bounds = view->Bounds();
        // The bounds move with scrolling, so painting starts at the cell that holds the visible
        // corner: a top of 10 starts at y = 8. Starting at the bound itself would shift the
        // pattern out of step with checker().
        for (float y = floorf(bounds.top / 4) * 4; y <= bounds.bottom; y += 4) {
            for (float x = floorf(bounds.left / 4) * 4; x <= bounds.right; x += 4) {
                view->SetHighColor(checker(BPoint(x, y)));
                view->FillRect(BRect(x, y, x + 3, y + 3));
            }
        }
    };
    BView* parent = new BView(BRect(2, 3, 37, 27), "parent", B_FOLLOW_NONE, 0);
    PaintView* scrolled = new PaintView(BRect(8, 5, 27, 20), paint);
    parent->AddChild(scrolled);
    fWindow->AddChild(parent);
    ShowAndWait();

    struct Case
    {
        BPoint parentScroll;
        BPoint viewScroll;
    } cases[] = {
        {BPoint(0, 0), BPoint(0, 10)},  {BPoint(0, 0), BPoint(7, 3)},
        {BPoint(0, 0), BPoint(0, 250)}, {BPoint(0, 0), BPoint(-5, -6)},
        {BPoint(3, 2), BPoint(0, 0)},   {BPoint(3, 2), BPoint(9, 40)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(fWindow->Lock());
        // Both positions are absolute and both are set in each case, so no case depends on the one
        // before.
        parent->ScrollTo(c.parentScroll);
        scrolled->ScrollTo(c.viewScroll);
        // Where the view's frame lies in the window, and its content point at that corner.
        BRect frame = scrolled->Frame().OffsetByCopy(parent->Frame().LeftTop() - c.parentScroll);
        // The corner is in window coordinates. The first case has its frame at 2 + 8 = 10 and 3 +
        // 5 = 8, ending at 29,23, and that last pixel must still find the scrolled view.
        BView* atFarCorner = fWindow->FindView(frame.RightBottom());
        fWindow->Unlock();
        ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
        SCOPED_TRACE(testing::Message()
                     << "parent at " << c.parentScroll.x << "," << c.parentScroll.y << ", view at "
                     << c.viewScroll.x << "," << c.viewScroll.y);
        EXPECT_EQ(atFarCorner, scrolled);
        // Mismatches are counted and reported once per case, not once for each of the 320 pixels.
        int32 wrong = 0;
        for (float y = frame.top; y <= frame.bottom; y++) {
            for (float x = frame.left; x <= frame.right; x++) {
                // Turns a window pixel back into the content it should show. In the first case the
                // corner 10,8 shows content 0,10, in cells 0 and 2, which is blue.
                BPoint content = BPoint(x, y) - frame.LeftTop() + c.viewScroll;
                if (Pixel(x, y) != checker(content))
                    wrong++;
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << (frame.IntegerWidth() + 1) * (frame.IntegerHeight() + 1);
    }
}

TEST_F(ViewDrawing, DrawStringPutsTextAboveTheBaselineAndMovesThePen)
{
    float width = 0;
    BPoint after;
    // The function writes to the test's locals while the window draws; they are read only after
    // the wait.
    PaintView* view = new PaintView(BRect(0, 0, 39, 29), [&](BView* view) {
        view->MovePenTo(2, 20);
        view->DrawString("HH");
        after = view->PenLocation();
        width = view->StringWidth("HH");
    });
    fWindow->AddChild(view);
    ShowAndWait();
    EXPECT_GT(width, 5);
    // The pen advances by the same width that StringWidth() reports, and it stays on the baseline.
    EXPECT_FLOAT_EQ(after.x, 2 + width);
    EXPECT_FLOAT_EQ(after.y, 20);
    int32 inked = 0;
    int32 below = 0;
    for (int32 y = 0; y < 30; y++) {
        for (int32 x = 0; x < 40; x++) {
            if (Pixel(x, y) != kWhite) {
                // The capital H has no descender, so row 20 and those under it must stay empty;
                // the baseline row counts as below.
                if (y >= 20)
                    below++;
                else
                    inked++;
            }
        }
    }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(below, 0);
}

// An escapement delta widens each character once, however many bytes it takes in UTF-8:
// the delta for spaces after a space, the other delta after any other character.
TEST_F(ViewDrawing, AnEscapementDeltaWidensEachCharacterOnce)
{
    struct Case
    {
        const char* text;
        escapement_delta delta;
        // The sum of the deltas over all characters, the last one included. The first member is
        // for non-spaces, the second for spaces: "H H" with 3 and 10 gives 3 + 10 + 3 = 16, and
        // "a\xe2\x82\xac b" with 1 and -1 gives 1 + 1 - 1 + 1 = 2.
        float extra;
    } cases[] = {
        {"HH", {3, 10}, 6},
        {"H H", {3, 10}, 16},
        {"\xc3\xa9 \xc3\xa9", {2, 5}, 9}, // "é é"
        {"\xe2\x82\xac", {4, 0}, 4},      // "€"
        {"a\xe2\x82\xac b", {1, -1}, 2},  // "a€ b"
        {" H", {10, 0}, 10},              // the space first: its own delta, not its neighbour's
        {"HH", {0, 0}, 0},
    };
    for (const Case& testCase : cases) {
        // The view is not attached to a window, so the pen has to move without anything being
        // drawn to a screen.
        BView view(BRect(0, 0, 9, 9), "pen", B_FOLLOW_NONE, 0);
        view.MovePenTo(2, 20);
        // DrawString() takes a pointer to a non-const delta, and the case is const, so it gets a
        // copy.
        escapement_delta delta = testCase.delta;
        view.DrawString(testCase.text, &delta);
        EXPECT_FLOAT_EQ(view.PenLocation().x, 2 + view.StringWidth(testCase.text) + testCase.extra)
            << testCase.text;
        EXPECT_FLOAT_EQ(view.PenLocation().y, 20) << testCase.text;
    }
}

// The characters are drawn where the widened escapements put them.
TEST_F(ViewDrawing, AnEscapementDeltaSpreadsTheDrawnText)
{
    fWindow->AddChild(new PaintView(BRect(0, 0, 39, 29), [](BView* view) {
        view->SetHighColor(kBlack);
        view->DrawString("HH", BPoint(2, 12));
        // Each H is widened by 6, but only the first one's share moves ink. The second one's share
        // merely moves the pen, so the right edge shifts by 6 and not by 12.
        escapement_delta delta = {6, 0};
        view->DrawString("HH", BPoint(2, 27), &delta);
    }));
    ShowAndWait();
    // The rightmost inked column of the rows from top to bottom.
    auto rightmostInk = [this](int32 top, int32 bottom) {
        // Stays at -1 if the rows hold no ink, which the assertion on the plain text below catches
        // before the two lines are compared.
        int32 rightmost = -1;
        for (int32 y = top; y <= bottom; y++) {
            for (int32 x = 0; x < 40; x++) {
                if (Pixel(x, y) != kWhite && x > rightmost)
                    rightmost = x;
            }
        }
        return rightmost;
    };
    // The baselines at 12 and 27 put one text in the upper 15 rows and the other in the lower 15,
    // so each half is searched on its own.
    int32 plain = rightmostInk(0, 14);
    ASSERT_GT(plain, 5) << "nothing drawn";
    EXPECT_EQ(rightmostInk(15, 29), plain + 6);
}

TEST_F(ViewDrawing, TrianglesIncludeTheirCornersAndPatternsMix)
{
    fWindow->AddChild(new PaintView(BRect(0, 0, 39, 29), [](BView* view) {
        view->SetHighColor(kRed);
        view->FillTriangle(BPoint(0, 0), BPoint(9, 0), BPoint(0, 9));
        view->SetHighColor(kBlack);
        view->SetLowColor(kWhite);
        view->FillRect(BRect(20, 20, 21, 21), B_MIXED_COLORS);
    }));
    ShowAndWait();
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(9, 0), kRed);
    EXPECT_EQ(Pixel(0, 9), kRed);
    EXPECT_EQ(Pixel(9, 9), kWhite);
    EXPECT_EQ(Pixel(10, 0), kWhite);
    // Alternate pixels take the high and the low colour.
    EXPECT_NE(Pixel(20, 20), Pixel(21, 20));
    // Only the alternation is checked, not which of the two colours comes first.
    EXPECT_NE(Pixel(20, 20), Pixel(20, 21));
    EXPECT_EQ(Pixel(20, 20), Pixel(21, 21));
}

TEST_F(ViewDrawing, BitmapsDrawAtTheirPlaceWithTransparency)
{
    // A 4 x 2 8-bit picture: palette white (63), transparent (255), black (0), red (42).
    BBitmap* icon = new BBitmap(BRect(0, 0, 3, 1), B_CMAP8);
    ASSERT_EQ(icon->InitCheck(), B_OK);
    // With rows of exactly four bytes the eight indices below fill both rows; padding would put
    // the second row in the wrong place.
    EXPECT_EQ(icon->BytesPerRow(), 4);
    const uint8 indices[8] = {63, 255, 0, 42, 0, 0, 0, 0};
    icon->SetBits(indices, 8, 0, B_CMAP8);
    // The same through a 32-bit picture.
    BBitmap* converted = new BBitmap(BRect(0, 0, 3, 1), B_RGB32);
    // The conversion from palette indices has to carry the transparent index 255 over into the
    // 32-bit picture.
    converted->SetBits(indices, 8, 0, B_CMAP8);
    fWindow->AddChild(new PaintView(BRect(0, 0, 39, 29), [icon, converted](BView* view) {
        view->SetHighColor(kBlue);
        // A blue ground tells a transparent pixel apart from the picture's white one.
        view->FillRect(view->Bounds());
        view->SetDrawingMode(B_OP_OVER);
        view->DrawBitmap(icon, BPoint(10, 10));
        view->DrawBitmap(converted, BPoint(10, 20));
        view->SetDrawingMode(B_OP_COPY);
    }));
    ShowAndWait();
    for (float y : {10.0f, 20.0f}) {
        EXPECT_EQ(Pixel(10, y), kWhite);
        EXPECT_EQ(Pixel(11, y), kBlue);
        EXPECT_EQ(Pixel(12, y), kBlack);
        EXPECT_EQ(Pixel(13, y), kRed);
        EXPECT_EQ(Pixel(14, y), kBlue);
        EXPECT_EQ(Pixel(10, y + 1), kBlack);
        // The pictures are two rows high, so the row after them must show the ground again.
        EXPECT_EQ(Pixel(10, y + 2), kBlue);
    }
    EXPECT_EQ(Pixel(9, 10), kBlue);
    ASSERT_TRUE(fWindow->Lock());
    BView* painted = fWindow->ChildAt(0);
    // The view's paint function holds plain pointers to both bitmaps. It is taken out of the
    // window first, so that no later draw can reach them once they are deleted. Removing it also
    // hands the view to the test, which must delete it.
    fWindow->RemoveChild(painted);
    fWindow->Unlock();
    delete painted;
    delete icon;
    delete converted;
}

TEST_F(ViewDrawing, DrawingModesTreatAlphaAndLowColourAsThePlatformDoes)
{
    fWindow->AddChild(new PaintView(BRect(0, 0, 39, 29), [](BView* view) {
        rgb_color halfRed = {255, 0, 0, 128};
        view->SetHighColor(halfRed);
        // B_OP_COPY ignores alpha, B_OP_ALPHA blends with it.
        view->SetDrawingMode(B_OP_COPY);
        view->FillRect(BRect(0, 0, 4, 4));
        view->SetDrawingMode(B_OP_ALPHA);
        view->FillRect(BRect(10, 0, 14, 4));
        // B_OP_OVER leaves the pattern's low pixels alone; B_OP_COPY paints them.
        view->SetHighColor(kBlack);
        view->SetLowColor(kGreen);
        view->SetDrawingMode(B_OP_OVER);
        view->FillRect(BRect(20, 0, 21, 1), B_MIXED_COLORS);
        view->SetDrawingMode(B_OP_COPY);
        view->FillRect(BRect(30, 0, 31, 1), B_MIXED_COLORS);
    }));
    ShowAndWait();
    EXPECT_EQ(Pixel(2, 2), kRed);
    rgb_color blended = Pixel(12, 2);
    EXPECT_EQ(blended.red, 255);
    // Alpha 128 over white leaves 255 * (255 - 128) / 255 = 127 of green and blue, with 2 allowed
    // for rounding. Red is 255 in both colours and stays so.
    EXPECT_NEAR(blended.green, 127, 2);
    EXPECT_NEAR(blended.blue, 127, 2);
    // In a 2 by 2 square the pattern gives two high and two low pixels. Counting them avoids
    // relying on where the pattern starts.
    int32 overBlack = 0, overWhite = 0, copyGreen = 0;
    for (int32 y = 0; y <= 1; y++) {
        for (int32 x = 0; x <= 1; x++) {
            overBlack += Pixel(20 + x, y) == kBlack;
            overWhite += Pixel(20 + x, y) == kWhite;
            copyGreen += Pixel(30 + x, y) == kGreen;
        }
    }
    EXPECT_EQ(overBlack, 2);
    EXPECT_EQ(overWhite, 2);
    EXPECT_EQ(copyGreen, 2);
}

TEST_F(ViewDrawing, WritePNGWritesThePicture)
{
    ShowAndWait();
    char path[] = "/tmp/be-view-png-XXXXXX";
    // mkstemp() creates the file and writes the final name into the array, so the path can't be a
    // string constant. The descriptor is closed at once, because WritePNG() takes the file by
    // name.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(WindowTesting::WritePNG(fWindow, path), B_OK);
    FILE* file = fopen(path, "rb");
    ASSERT_NE(file, nullptr);
    unsigned char header[8] = {};
    EXPECT_EQ(fread(header, 1, 8, file), 8u);
    fclose(file);
    unlink(path);
    // A PNG file starts with a non-letter byte followed by the letters PNG, hence the checks from
    // index 1.
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    EXPECT_EQ(header[3], 'G');
    // A path that can't be created must come back as an error.
    EXPECT_NE(WindowTesting::WritePNG(fWindow, "/nonexistent-dir/x.png"), B_OK);
}

} // namespace
