// The mouse on an open menu, through real input events offscreen: a click chooses, a click
// outside closes, what cannot be chosen does nothing, the pointer highlights and opens
// submenus, a menu opened from a press follows the press, and a menu taller than the screen
// scrolls while the pointer rests on one of its arrows or the wheel turns.
#include <cmath>

#include <ControlLook.h>
#include <OS.h>

#include "MenuTesting.h"

namespace {

const BPoint kWhere(300, 200);

class MenuMouseTest : public MenuTest
{
};

TEST_F(MenuMouseTest, AClickOnAnItemChoosesItAndClosesTheMenu)
{
    const struct
    {
        int32 index;
        uint32 command;
    } cases[] = {
        {kOpenIndex, kOpenCommand}, {kClockIndex, kClockCommand}, {kQuitIndex, kQuitCommand}};
    for (const auto& c : cases) {
        fRecorder->Clear();
        BWindow* window = OpenAt(kWhere);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(window, WindowTesting::InputGrabWindow()) << "the open menu holds the input";
        ASSERT_EQ(B_OK, WindowTesting::Click(window, ItemPoint(fMenu, c.index)));
        BMessage sent;
        ASSERT_TRUE(fRecorder->WaitFor(c.command, &sent)) << "item " << c.index;
        int32 index = -1;
        EXPECT_EQ(B_OK, sent.FindInt32("index", &index));
        EXPECT_EQ(c.index, index);
        void* source = NULL;
        sent.FindPointer("source", &source);
        EXPECT_EQ(fMenu->ItemAt(c.index), source);
        EXPECT_FALSE(IsOpen()) << "item " << c.index;
        EXPECT_EQ(nullptr, WindowTesting::InputGrabWindow()) << "item " << c.index;
        EXPECT_EQ(1u, fRecorder->Received().size());
    }
}

TEST_F(MenuMouseTest, WhatCannotBeChosenDoesNothing)
{
    BWindow* window = OpenAt(kWhere);
    ASSERT_NE(nullptr, window);
    BRect bounds = window->Bounds();
    const struct
    {
        const char* what;
        BPoint where;
    } cases[] = {
        {"a disabled item", ItemPoint(fMenu, kPrintIndex)},
        {"a separator", ItemPoint(fMenu, kSeparatorIndex)},
        {"the left top edge", bounds.LeftTop()},
        {"the right bottom edge", bounds.RightBottom()},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(B_OK, WindowTesting::Click(window, c.where)) << c.what;
        EXPECT_TRUE(IsOpen()) << c.what;
        EXPECT_EQ(-1, MenuPrivate::HighlightedIndex(fMenu)) << c.what;
    }
    EXPECT_TRUE(fRecorder->Received().empty());
    EXPECT_EQ(window, WindowTesting::InputGrabWindow());
}

TEST_F(MenuMouseTest, AClickOutsideClosesTheMenuWithoutAChoice)
{
    const BPoint outside[] = {BPoint(-20, 10), BPoint(10, -1), BPoint(400, 400)};
    for (BPoint where : outside) {
        BWindow* window = OpenAt(kWhere);
        ASSERT_NE(nullptr, window);
        // Highlighted first, so that a release there would have something to choose.
        ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kOpenIndex), 0));
        ASSERT_EQ(B_OK, WindowTesting::Click(window, where));
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(nullptr, WindowTesting::InputGrabWindow());
    }
    EXPECT_TRUE(fRecorder->Received().empty());
}

TEST_F(MenuMouseTest, ThePointerHighlightsItemsAndOpensSubmenus)
{
    BWindow* window = OpenAt(kWhere);
    ASSERT_NE(nullptr, window);
    BMenu* more = fMenu->SubmenuAt(kMoreIndex);

    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kOpenIndex), 0));
    EXPECT_EQ(kOpenIndex, MenuPrivate::HighlightedIndex(fMenu));
    // A disabled item is not highlighted, and nothing else stays so.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kPrintIndex), 0));
    EXPECT_EQ(-1, MenuPrivate::HighlightedIndex(fMenu));

    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kMoreIndex), 0));
    EXPECT_EQ(kMoreIndex, MenuPrivate::HighlightedIndex(fMenu));
    BWindow* submenuWindow = WindowOf(more);
    ASSERT_NE(nullptr, submenuWindow) << "hovering the item opens its submenu";
    // At the menu's right, its first item level with the item that opened it.
    BRect menuFrame = window->Frame();
    BRect submenuFrame = submenuWindow->Frame();
    EXPECT_EQ(menuFrame.right + 1, submenuFrame.left);
    EXPECT_EQ(menuFrame.top + fMenu->ItemAt(kMoreIndex)->Frame().top,
              submenuFrame.top + more->ItemAt(0)->Frame().top);
    EXPECT_EQ(window, WindowTesting::InputGrabWindow()) << "the pop-up menu keeps the input";

    // Another item of the menu closes the submenu; its own item opens it again.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kQuitIndex), 0));
    EXPECT_EQ(nullptr, MenuPrivate::WindowOf(more));
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kMoreIndex), 0));
    submenuWindow = WindowOf(more);
    ASSERT_NE(nullptr, submenuWindow);

    // Into the submenu: the path stays highlighted; a click there chooses and closes all.
    BPoint second = ItemPoint(more, 1);
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(submenuWindow, second, 0));
    EXPECT_EQ(1, MenuPrivate::HighlightedIndex(more));
    EXPECT_EQ(kMoreIndex, MenuPrivate::HighlightedIndex(fMenu));
    // The submenu's disabled item cannot be chosen either.
    ASSERT_EQ(B_OK, WindowTesting::Click(submenuWindow, ItemPoint(more, 2)));
    EXPECT_TRUE(IsOpen());
    ASSERT_EQ(B_OK, WindowTesting::Click(submenuWindow, second));
    EXPECT_TRUE(fRecorder->WaitFor(kSecondCommand));
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(nullptr, MenuPrivate::WindowOf(more));
    EXPECT_EQ(std::vector<uint32>{kSecondCommand}, fRecorder->Received());
}

// #pragma mark - A menu taller than the screen

class MenuScrollTest : public MenuTest
{
public:
    void SetUp() override
    {
        MenuTest::SetUp();
        UseNumberedMenu();
    }

    // Where the first item is in the window: the menu scrolls it up and out of sight.
    float FirstItemTop() { return ItemInWindow(fMenu, 0).y; }

    // Waits until done() is true, for a long time at most (the pointer resting on an arrow
    // scrolls for as long as it takes).
    template <typename Predicate>
    bool WaitUntil(BWindow* window, Predicate done)
    {
        for (int i = 0; i < 3000 && !done(); i++) {
            snooze(10000);
            WindowTesting::WaitForIdle(window);
        }
        return done();
    }

    BPoint TopArrow(BWindow* window) { return BPoint(window->Bounds().Width() / 2, 4); }
    BPoint BottomArrow(BWindow* window)
    {
        return BPoint(window->Bounds().Width() / 2, window->Bounds().bottom - 4);
    }
};

TEST_F(MenuScrollTest, ThePointerRestingOnAnArrowScrollsUntilItLeaves)
{
    BWindow* window = OpenAt(BPoint(300, 200));
    ASSERT_NE(nullptr, window);
    float start = FirstItemTop();
    float step = fMenu->ItemAt(1)->Frame().top - fMenu->ItemAt(0)->Frame().top;
    // At the first item the top arrow has nothing to do.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, TopArrow(window), 0));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    EXPECT_EQ(start, FirstItemTop());

    // On the bottom arrow it scrolls at once, and on while the pointer stays.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, BottomArrow(window), 0));
    EXPECT_LE(FirstItemTop(), start - step);
    EXPECT_TRUE(WaitUntil(window, [&]() { return FirstItemTop() < start - 3 * step; }))
        << "it stopped scrolling";
    EXPECT_EQ(-1, MenuPrivate::HighlightedIndex(fMenu)) << "an arrow is no item";

    // Off the arrow it stops, and the item that is under the pointer now is highlighted.
    const BPoint middle(20, 300);
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, middle, 0));
    float stopped = FirstItemTop();
    snooze(300000);
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    EXPECT_EQ(stopped, FirstItemTop());
    auto itemAtMiddle = [&]() {
        for (int32 i = 0; i < kTallCount; i++) {
            if (FrameInWindow(fMenu, i).Contains(middle))
                return i;
        }
        return (int32)-1;
    };
    int32 index = itemAtMiddle();
    EXPECT_EQ(index, MenuPrivate::HighlightedIndex(fMenu));
    EXPECT_TRUE(ShowsHighlighted(window, fMenu, index));

    // Resting there again, it reaches the last item, shown whole above the arrow, and stays.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, BottomArrow(window), 0));
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    float aboveArrow = window->Bounds().bottom - look.MenuBorder() - look.MenuScrollArrowHeight();
    auto atTheEnd = [&]() { return FrameInWindow(fMenu, kTallCount - 1).bottom == aboveArrow; };
    EXPECT_TRUE(WaitUntil(window, atTheEnd));
    snooze(100000);
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    EXPECT_TRUE(atTheEnd());

    // The top arrow brings the first item back, and a click on an arrow chooses nothing.
    ASSERT_EQ(B_OK, WindowTesting::Click(window, TopArrow(window)));
    EXPECT_TRUE(WaitUntil(window, [&]() { return FirstItemTop() == start; }));
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(fRecorder->Received().empty());

    // A click chooses the item where it is now.
    index = itemAtMiddle();
    ASSERT_EQ(B_OK, WindowTesting::Click(window, middle));
    BMessage sent;
    ASSERT_TRUE(fRecorder->WaitFor(kNumberedCommand, &sent));
    int32 chosen = -1;
    EXPECT_EQ(B_OK, sent.FindInt32("index", &chosen));
    EXPECT_EQ(index, chosen);
}

TEST_F(MenuScrollTest, TheWheelScrollsTheMenuUnderThePointer)
{
    BWindow* window = OpenAt(BPoint(300, 200));
    ASSERT_NE(nullptr, window);
    float start = FirstItemTop();
    float step = fMenu->ItemAt(1)->Frame().top - fMenu->ItemAt(0)->Frame().top;
    BPoint middle(20, 300);
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, middle, 0));
    const struct
    {
        const char* what;
        float notches;
        float scrolled; // in items, from the start
    } cases[] = {
        {"towards the user: on", 1, 3},
        {"on again", 2, 9},
        {"back", -1, 6},
        {"back past the start stops there", -10, 0},
        {"on past the end stops there", 1000, -1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(B_OK, WindowTesting::Wheel(window, 0, c.notches)) << c.what;
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window)) << c.what;
        if (c.scrolled >= 0) {
            EXPECT_EQ(start - c.scrolled * step, FirstItemTop()) << c.what;
        }
    }
    // At the end, the last item is shown whole above the bottom arrow, and under the pointer
    // the item that is there now is highlighted.
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    EXPECT_EQ(window->Bounds().bottom - look.MenuBorder() - look.MenuScrollArrowHeight(),
              FrameInWindow(fMenu, kTallCount - 1).bottom);
    int32 highlighted = MenuPrivate::HighlightedIndex(fMenu);
    ASSERT_GE(highlighted, 0);
    EXPECT_TRUE(ShowsHighlighted(window, fMenu, highlighted));
    BPoint under = ItemInWindow(fMenu, highlighted);
    EXPECT_LE(std::fabs(under.y - middle.y), step / 2);
    CloseMenu();
}

// #pragma mark - A menu opened from a press

class MenuPressTest : public MenuTest
{
public:
    void TearDown() override
    {
        MenuTest::TearDown();
        if (fOpener != NULL && fOpener->Lock())
            fOpener->Quit();
    }

    // Shows a window whose left view opens the sample menu when pressed.
    void ShowOpener(const OpenerWindow::Options& options)
    {
        fOpener = new OpenerWindow(fMenu, options);
        fOpener->Show();
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fOpener));
    }

    // A point of the open menu in the opener's coordinates: where the pointer is when the
    // press that opened it is dragged there.
    BPoint InOpener(BPoint inMenu)
    {
        BWindow* window = MenuPrivate::WindowOf(fMenu);
        return inMenu + window->Frame().LeftTop() - fOpener->Frame().LeftTop();
    }

    OpenerWindow* fOpener = NULL;
};

TEST_F(MenuPressTest, ADragFromThePressToAnItemChoosesItOnRelease)
{
    ShowOpener(OpenerWindow::Options());
    BPoint press = fOpener->OpenerPoint();
    ASSERT_EQ(B_OK, WindowTesting::MouseDown(fOpener, press));
    ASSERT_TRUE(IsOpen());
    // All of it goes through the opener's window, as the server sends it to the menu.
    BPoint quit = InOpener(ItemPoint(fMenu, kQuitIndex));
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fOpener, quit, B_PRIMARY_MOUSE_BUTTON));
    EXPECT_EQ(kQuitIndex, MenuPrivate::HighlightedIndex(fMenu));
    ASSERT_EQ(B_OK, WindowTesting::MouseUp(fOpener, quit));
    EXPECT_TRUE(fRecorder->WaitFor(kQuitCommand));
    EXPECT_FALSE(IsOpen());

    // Into a submenu and down its items, the button held all along.
    ASSERT_EQ(B_OK, WindowTesting::MouseDown(fOpener, press));
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fOpener, InOpener(ItemPoint(fMenu, kMoreIndex)),
                                              B_PRIMARY_MOUSE_BUTTON));
    BMenu* more = fMenu->SubmenuAt(kMoreIndex);
    BWindow* submenuWindow = WindowOf(more);
    ASSERT_NE(nullptr, submenuWindow);
    BPoint first =
        ItemPoint(more, 0) + submenuWindow->Frame().LeftTop() - fOpener->Frame().LeftTop();
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fOpener, first, B_PRIMARY_MOUSE_BUTTON));
    ASSERT_EQ(B_OK, WindowTesting::MouseUp(fOpener, first));
    EXPECT_TRUE(fRecorder->WaitFor(kFirstCommand));
    EXPECT_FALSE(IsOpen());
}

struct ReleaseCase
{
    const char* what;
    bool openAnyway;
    bool clickToOpen;
    // The menu opens this far from the press; the release comes at the press.
    BPoint offset;
    bool staysOpen;
};

TEST_F(MenuPressTest, AReleaseWithoutAChoiceLeavesTheMenuOpenOrClosesIt)
{
    const ReleaseCase cases[] = {
        {"a click, the menu under the pointer", false, false, BPoint(0, 0), true},
        {"a click, an item under the pointer", false, false, BPoint(-10, -8), true},
        {"a click beside the menu", false, false, BPoint(0, 30), false},
        {"a click beside the menu, open anyway", true, false, BPoint(0, 30), true},
        {"a click beside the menu, in the click-to-open area", false, true, BPoint(0, 30), true},
    };
    for (const ReleaseCase& c : cases) {
        OpenerWindow::Options options;
        options.openAnyway = c.openAnyway;
        options.clickToOpen = c.clickToOpen;
        options.offset = c.offset;
        ShowOpener(options);
        BPoint press = fOpener->OpenerPoint();
        ASSERT_EQ(B_OK, WindowTesting::MouseDown(fOpener, press)) << c.what;
        ASSERT_TRUE(IsOpen()) << c.what;
        ASSERT_EQ(B_OK, WindowTesting::MouseUp(fOpener, press)) << c.what;
        EXPECT_EQ(c.staysOpen, IsOpen()) << c.what;
        EXPECT_TRUE(fRecorder->Received().empty()) << c.what << ": a click chose an item";
        if (c.staysOpen) {
            // Open, it takes a click as a menu opened without a press does.
            ASSERT_EQ(B_OK, WindowTesting::Click(fOpener, InOpener(ItemPoint(fMenu, kOpenIndex))));
            EXPECT_TRUE(fRecorder->WaitFor(kOpenCommand)) << c.what;
            EXPECT_FALSE(IsOpen()) << c.what;
        }
        EXPECT_EQ(nullptr, WindowTesting::InputGrabWindow()) << c.what;
        fRecorder->Clear();
        if (fOpener->Lock())
            fOpener->Quit();
        fOpener = NULL;
    }
}

TEST_F(MenuPressTest, ADragOutsideAndAReleaseThereCloseTheMenu)
{
    ShowOpener(OpenerWindow::Options());
    BPoint press = fOpener->OpenerPoint();
    ASSERT_EQ(B_OK, WindowTesting::MouseDown(fOpener, press));
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fOpener, InOpener(ItemPoint(fMenu, kOpenIndex)),
                                              B_PRIMARY_MOUSE_BUTTON));
    BPoint away = press - BPoint(30, 30);
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fOpener, away, B_PRIMARY_MOUSE_BUTTON));
    EXPECT_EQ(-1, MenuPrivate::HighlightedIndex(fMenu)) << "nothing is chosen outside";
    ASSERT_EQ(B_OK, WindowTesting::MouseUp(fOpener, away));
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(fRecorder->Received().empty());
}

TEST_F(MenuPressTest, TheWindowThatOpenedTheMenuTakesThePointerAgainOnceItCloses)
{
    ShowOpener(OpenerWindow::Options());
    BPoint press = fOpener->OpenerPoint();
    ASSERT_EQ(B_OK, WindowTesting::MouseDown(fOpener, press));
    BPoint open = InOpener(ItemPoint(fMenu, kOpenIndex));
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fOpener, open, B_PRIMARY_MOUSE_BUTTON));
    ASSERT_EQ(B_OK, WindowTesting::MouseUp(fOpener, open));
    ASSERT_TRUE(fRecorder->WaitFor(kOpenCommand));
    ASSERT_FALSE(IsOpen());

    // The view that took the press does not keep the pointer: the other view hears it come.
    int32 openerMoves = fOpener->OpenerMoves();
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fOpener, fOpener->OtherPoint(), 0));
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fOpener, fOpener->OtherPoint() + BPoint(5, 5), 0));
    EXPECT_EQ(1, fOpener->OtherEntered());
    EXPECT_LE(fOpener->OpenerMoves(), openerMoves + 1) << "only the exit reaches the opener";

    // And it opens the menu again.
    ASSERT_EQ(B_OK, WindowTesting::Click(fOpener, press));
    EXPECT_TRUE(IsOpen());
}

TEST_F(MenuPressTest, AnItemWithoutATargetSendsToTheWindowThatOpenedTheMenu)
{
    fMenu->ItemAt(kOpenIndex)->SetTarget(BMessenger());
    ShowOpener(OpenerWindow::Options());
    ASSERT_EQ(B_OK, WindowTesting::Click(fOpener, fOpener->OpenerPoint()));
    ASSERT_TRUE(IsOpen());
    ASSERT_EQ(B_OK, WindowTesting::Click(fOpener, InOpener(ItemPoint(fMenu, kOpenIndex))));
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(fOpener->WaitFor(kOpenCommand));
    EXPECT_TRUE(fRecorder->Received().empty());
}

TEST_F(MenuPressTest, KeysGivenToAnyWindowGoToTheOpenMenu)
{
    ShowOpener(OpenerWindow::Options());
    ASSERT_EQ(B_OK, WindowTesting::Click(fOpener, fOpener->OpenerPoint()));
    ASSERT_TRUE(IsOpen());
    PressKeys(fOpener, {B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER});
    EXPECT_TRUE(fRecorder->WaitFor(kClockCommand));
    EXPECT_FALSE(IsOpen());
}

} // namespace
