// Where a menu opens: at the point when it fits, moved or flipped to stay on the screen when
// it does not, and its submenus beside it, on its left when there is no room on its right.
#include <MenuTracker.h>
#include <Screen.h>

#include "MenuTesting.h"

namespace {

using BPrivate::MenuTracker;

const BRect kScreen(0, 0, 1023, 767);

struct PlaceCase
{
    const char* what;
    BPoint leftTop;
    // A submenu's supermenu; invalid for a pop-up menu.
    BRect supermenu;
    BRect expected;
    float height = 200;
};

TEST(MenuPlacementTest, AMenuStaysOnTheScreen)
{
    // Every menu here is 100 wide, and 200 high unless the case says.
    const BRect popUp;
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
    };
    for (const PlaceCase& c : cases) {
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
    EXPECT_EQ(frame.left - 1, submenuFrame.right) << "no room on the right: on the left";
    // Clicks still find their items wherever the menu went.
    ASSERT_EQ(B_OK,
              WindowTesting::Click(submenuWindow, ItemPoint(fMenu->SubmenuAt(kMoreIndex), 0)));
    EXPECT_TRUE(fRecorder->WaitFor(kFirstCommand));
}

} // namespace
