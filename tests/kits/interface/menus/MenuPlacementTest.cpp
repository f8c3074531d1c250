// Where a menu opens: at the point when it fits, moved or flipped to stay on the screen when
// it does not, and its submenus beside it, on its left when there is no room on its right,
// their first item level with their superitem. A menu taller than the screen opens as high as
// the screen (a submenu from its superitem down), and scrolls.
#include <cmath>

#include <MenuTracker.h>
#include <Screen.h>

#include "MenuTesting.h"

namespace {

using BPrivate::MenuTracker;

// BRect edges are inclusive, so this covers 1024 by 768 pixels although Width() gives 1023 and
// Height() 767. A menu of width 100 that ends exactly at 1023 therefore still fits, with its left
// at 923.
const BRect kScreen(0, 0, 1023, 767);

// One call of PlaceOnScreen and the frame it must return. The height comes last so that a row can
// leave it out and get 200; only the rows about tall menus give their own.
struct PlaceCase
{
    const char* what;
    BPoint leftTop;
    // A submenu's supermenu; invalid for a pop-up menu.
    BRect supermenu;
    BRect expected;
    float height = 200;
};

// Calls the placement arithmetic directly with a fixed screen, so no window opens and the results
// do not depend on the display in use.
TEST(MenuPlacementTest, AMenuStaysOnTheScreen)
{
    // Every menu here is 100 wide, and 200 high unless the case says.
    const BRect popUp;
    // A pop-up at y 700 would end at 900, so it flips to 500..700. With height 700 at y 150
    // neither side has room, and it slides up to 767 - 700 = 67. A submenu at x 924 would end at
    // 1024, one past the edge, so its right becomes 800 - 1 = 799. A scrolling submenu starts 12
    // above its point, 300 giving 288; from 700 that would leave only 79, so its top rises to 767
    // - 383 = 384.
    const PlaceCase cases[] = {
        {"it fits at the point", BPoint(10, 20), popUp, BRect(10, 20, 110, 220)},
        {"past the right edge: moved left", BPoint(1000, 20), popUp, BRect(923, 20, 1023, 220)},
        {"past the bottom: flipped above the point", BPoint(10, 700), popUp,
         BRect(10, 500, 110, 700)},
        {"too high for below and above: moved up", BPoint(10, 150), popUp, BRect(10, 67, 110, 767),
         700},
        {"in the corner", BPoint(1020, 760), popUp, BRect(923, 560, 1023, 760)},
        {"off the left and top", BPoint(-50, -10), popUp, BRect(0, 0, 100, 200)},
        {"a submenu that fits", BPoint(724, 100), BRect(600, 100, 723, 400),
         BRect(724, 100, 824, 300)},
        {"a submenu past the right: on the left of its menu", BPoint(924, 300),
         BRect(800, 100, 923, 400), BRect(699, 300, 799, 500)},
        {"a submenu past the bottom: moved up, not flipped", BPoint(724, 700),
         BRect(600, 500, 723, 760), BRect(724, 567, 824, 767)},
        {"taller than the screen: as high as the screen", BPoint(10, 150), popUp,
         BRect(10, 0, 110, 767), 2000},
        {"a submenu taller than the screen: an arrow's height above, down to the bottom",
         BPoint(724, 300), BRect(600, 100, 723, 400), BRect(724, 288, 824, 767), 2000},
        {"one near the bottom: moved up to show half the screen", BPoint(724, 700),
         BRect(600, 100, 723, 760), BRect(724, 384, 824, 767), 2000},
        {"one at the very top: on the screen", BPoint(724, 4), BRect(600, 3, 723, 400),
         BRect(724, 0, 824, 767), 2000},
        {"one past the right: on the left of its menu", BPoint(924, 300), BRect(800, 100, 923, 400),
         BRect(699, 288, 799, 767), 2000},
    };
    for (const PlaceCase& c : cases) {
        // A default BRect is invalid, which turns into NULL here and marks a pop-up. The
        // difference shows at y 700 with height 200: a pop-up flips to end at 700, while a submenu
        // slides up to end at 767.
        BRect placed = MenuTracker::PlaceOnScreen(kScreen, c.leftTop, 100, c.height,
                                                  c.supermenu.IsValid() ? &c.supermenu : NULL);
        EXPECT_EQ(c.expected, placed) << c.what;
    }
}

class MenuEdgeTest : public MenuTest
{
};

TEST_F(MenuEdgeTest, OpenedInTheScreensCornerTheMenuAndItsSubmenuStayOnIt)
{
    BRect screen = BScreen().Frame();
    // Five short of both edges, so the menu has to move in both directions at once. The flip
    // leaves its bottom at this point, not at the screen's bottom.
    BPoint corner(screen.right - 5, screen.bottom - 5);
    BWindow* window = OpenAt(corner);
    ASSERT_NE(nullptr, window);
    BRect frame = window->Frame();
    EXPECT_TRUE(screen.Contains(frame));
    // Flipped above the point, its bottom edge under it, and moved left to the screen's edge.
    EXPECT_EQ(corner.y, frame.bottom);
    EXPECT_EQ(screen.right, frame.right);

    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kMoreIndex), 0));
    BWindow* submenuWindow = WindowOf(fMenu->SubmenuAt(kMoreIndex));
    ASSERT_NE(nullptr, submenuWindow);
    BRect submenuFrame = submenuWindow->Frame();
    EXPECT_TRUE(screen.Contains(submenuFrame));
    // With inclusive edges, a difference of one means the two windows touch without sharing a
    // column of pixels.
    EXPECT_EQ(frame.left - 1, submenuFrame.right) << "no room on the right: on the left";
    // Clicks still find their items wherever the menu went.
    ASSERT_EQ(B_OK,
              WindowTesting::Click(submenuWindow, ItemPoint(fMenu->SubmenuAt(kMoreIndex), 0)));
    EXPECT_TRUE(fRecorder->WaitFor(kFirstCommand));
}

TEST_F(MenuEdgeTest, AMenuTallerThanTheScreenOpensWithinIt)
{
    UseNumberedMenu();
    BRect screen = BScreen().Frame();
    float width;
    float height;
    fMenu->GetPreferredSize(&width, &height);
    // On a display tall enough for all the items the menu would open at its natural height, and
    // the height check in the loop would say nothing about scrolling.
    ASSERT_GT(height, screen.Height()) << "the menu must not fit for this test";
    const BPoint points[] = {BPoint(10, 10), BPoint(300, 400), BPoint(300, screen.bottom - 5)};
    for (BPoint where : points) {
        BWindow* window = OpenAt(where);
        ASSERT_NE(nullptr, window);
        BRect frame = window->Frame();
        EXPECT_TRUE(screen.Contains(frame)) << where.x << ", " << where.y;
        // Together with the containment check above, equal heights mean that the menu spans the
        // screen from top to bottom, wherever the point was.
        EXPECT_EQ(screen.Height(), frame.Height()) << where.x << ", " << where.y;
        EXPECT_EQ(width, frame.Width());
        CloseMenu();
    }
}

// A menu with a submenu that fits and one taller than the screen.
class SubmenuPlacementTest : public MenuTest
{
protected:
    // The base SetUp must run first, as it provides fRecorder, which the numbered items are given.
    // The order of adding fixes the indexes that the tests use: 0 is the plain item, 1 the short
    // submenu, 2 the long one.
    void SetUp() override
    {
        MenuTest::SetUp();
        delete fMenu;
        fMenu = new BPopUpMenu("with submenus", false, false);
        fMenu->AddItem(new BMenuItem("Plain", new BMessage(kOpenCommand)));
        fShortMenu = new BMenu("Short");
        AddNumberedItems(fShortMenu, 3, fRecorder);
        fMenu->AddItem(fShortMenu);
        fLongMenu = new BMenu("Long");
        AddNumberedItems(fLongMenu, kTallCount, fRecorder);
        fMenu->AddItem(fLongMenu);
    }

    // Where the submenu's first item and its superitem lie on the screen, the submenu opened
    // by the pointer resting on its superitem.
    void OpenByPointer(BWindow* window, int32 superitem, BRect* first, BRect* super)
    {
        BMenu* submenu = fMenu->SubmenuAt(superitem);
        // An ASSERT that fails here ends only this helper, not the test that called it, and leaves
        // first and super as they were. On success both are in screen coordinates, each shifted by
        // its own window's origin, so they can be compared.
        ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, superitem), 0));
        BWindow* submenuWindow = WindowOf(submenu);
        ASSERT_NE(nullptr, submenuWindow);
        *super = FrameInWindow(fMenu, superitem).OffsetByCopy(window->Frame().LeftTop());
        *first = FrameInWindow(submenu, 0).OffsetByCopy(submenuWindow->Frame().LeftTop());
        EXPECT_TRUE(BScreen().Frame().Contains(submenuWindow->Frame()));
        EXPECT_TRUE(submenuWindow->Bounds().Contains(FrameInWindow(submenu, 0)))
            << "the first item is in sight";
    }

    // Both submenus belong to fMenu once added and are deleted with it; these pointers must not be
    // deleted on their own.
    BMenu* fShortMenu = NULL;
    BMenu* fLongMenu = NULL;
};

TEST_F(SubmenuPlacementTest, EverySubmenuLinesItsFirstItemUpWithItsSuperitem)
{
    const struct
    {
        const char* what;
        int32 superitem;
    } cases[] = {
        {"a submenu that fits", 1},
        {"one that scrolls", 2},
    };
    for (const auto& c : cases) {
        // High on the screen, so that even the long submenu has more than half the screen below
        // its superitem and need not be moved up, which would break the alignment.
        BWindow* window = OpenAt(BPoint(300, 100));
        ASSERT_NE(nullptr, window) << c.what;
        BRect first;
        BRect super;
        OpenByPointer(window, c.superitem, &first, &super);
        EXPECT_EQ(super.top, first.top) << c.what;
        EXPECT_GT(first.left, super.right) << c.what << ": beside the menu";
        CloseMenu();
    }
}

TEST_F(SubmenuPlacementTest, ASubmenuThatScrollsFromLowDownShowsHalfTheScreen)
{
    BRect screen = BScreen().Frame();
    BWindow* window = OpenAt(BPoint(300, screen.bottom - 100));
    ASSERT_NE(nullptr, window);
    BRect first;
    BRect super;
    OpenByPointer(window, 2, &first, &super);
    BWindow* submenuWindow = MenuPrivate::WindowOf(fLongMenu);
    ASSERT_NE(nullptr, submenuWindow);
    BRect frame = submenuWindow->Frame();
    EXPECT_EQ(screen.bottom, frame.bottom);
    // The same rule as in the table: half of 767, rounded down, is 383, the height of a frame from
    // 384 to 767.
    EXPECT_GE(frame.Height(), floorf(screen.Height() / 2));
    EXPECT_LT(first.top, super.top) << "moved up to show the items";
    CloseMenu();
}

TEST_F(SubmenuPlacementTest, ASubmenuTallerThanTheScreenOpensWithinItAndItsLastItemCanBeChosen)
{
    BMenu* longMenu = fLongMenu;
    BRect screen = BScreen().Frame();

    BWindow* window = OpenAt(BPoint(300, 600));
    ASSERT_NE(nullptr, window);
    // With nothing highlighted yet, the up arrow goes to the last item, which is the long
    // submenu's, and the right arrow opens it.
    PressKeys(window, {B_UP_ARROW, B_RIGHT_ARROW});
    BWindow* submenuWindow = WindowOf(longMenu);
    ASSERT_NE(nullptr, submenuWindow);
    BRect frame = submenuWindow->Frame();
    EXPECT_TRUE(screen.Contains(frame));
    EXPECT_EQ(screen.bottom, frame.bottom);

    // The keys still go to the pop-up's window, although they now act on the submenu.
    PressKeys(window, {B_END});
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(submenuWindow));
    // The last item lies far below the window until the End key scrolls the submenu, so its point
    // is inside the bounds only if that happened.
    EXPECT_TRUE(submenuWindow->Bounds().Contains(ItemInWindow(longMenu, kTallCount - 1)));
    PressKeys(window, {B_ENTER});
    BMessage chosen;
    ASSERT_TRUE(fRecorder->WaitFor(kNumberedCommand, &chosen));
    int32 index = -1;
    EXPECT_EQ(B_OK, chosen.FindInt32("index", &index));
    EXPECT_EQ(kTallCount - 1, index);
}

} // namespace
