// The keyboard on an open menu: Up, Down, Home, End, Page Up and Page Down move the highlight
// over what can be chosen, scrolling a menu taller than the screen to it, Right and Enter open
// a submenu, Enter chooses, Left and Escape close a level.
#include "MenuTesting.h"

namespace {

const char kDown = B_DOWN_ARROW;
const char kUp = B_UP_ARROW;
const char kRight = B_RIGHT_ARROW;
const char kLeft = B_LEFT_ARROW;
const char kHome = B_HOME;
const char kEnd = B_END;
const char kPageUp = B_PAGE_UP;
const char kPageDown = B_PAGE_DOWN;
const char kEnter = B_ENTER;
const char kEscape = B_ESCAPE;

struct KeyCase
{
    const char* what;
    std::vector<char> keys;
    // What the keys choose (0 for nothing), and whether the menu is still open after them.
    uint32 chosen;
    bool open;
};

class MenuKeyboardTest : public MenuTest
{
protected:
    // Opens the menu, types the case's keys and checks what they chose and whether the menu
    // stays open; the menu is left as the keys left it.
    void PlayKeys(const KeyCase& c)
    {
        fRecorder->Clear();
        BWindow* window = OpenAt(BPoint(300, 200));
        ASSERT_NE(nullptr, window) << c.what;
        PressKeys(window, c.keys);
        if (c.chosen != 0) {
            EXPECT_TRUE(fRecorder->WaitFor(c.chosen)) << c.what;
        }
        EXPECT_EQ(c.chosen != 0 ? 1u : 0u, fRecorder->Received().size()) << c.what;
        EXPECT_EQ(c.open, IsOpen()) << c.what;
    }
};

TEST_F(MenuKeyboardTest, KeysMoveOverTheItemsThatCanBeChosenAndChooseOne)
{
    const KeyCase cases[] = {
        {"down to the first", {kDown, kEnter}, kOpenCommand, false},
        {"down to the second", {kDown, kDown, kEnter}, kClockCommand, false},
        {"past the disabled item and the separator",
         {kDown, kDown, kDown, kDown, kEnter},
         kQuitCommand,
         false},
        {"up from nothing is the last", {kUp, kEnter}, kQuitCommand, false},
        {"down from the last wraps round", {kEnd, kDown, kEnter}, kOpenCommand, false},
        {"up from the first wraps round", {kHome, kUp, kEnter}, kQuitCommand, false},
        {"home", {kEnd, kHome, kEnter}, kOpenCommand, false},
        {"end", {kEnd, kEnter}, kQuitCommand, false},
        {"a page down goes as far as the menu shows",
         {kDown, kPageDown, kEnter},
         kQuitCommand,
         false},
        {"a page up too", {kEnd, kPageUp, kEnter}, kOpenCommand, false},
        {"a page down from nothing is the first", {kPageDown, kEnter}, kOpenCommand, false},
        {"enter on nothing", {kEnter}, 0, true},
        {"escape", {kDown, kEscape}, 0, false},
        {"left leaves the pop-up menu open", {kDown, kLeft}, 0, true},
    };
    for (const KeyCase& c : cases) {
        PlayKeys(c);
        CloseMenu();
        EXPECT_EQ(nullptr, WindowTesting::InputGrabWindow()) << c.what;
    }
}

TEST_F(MenuKeyboardTest, RightAndEnterOpenASubmenuLeftAndEscapeCloseIt)
{
    const std::vector<char> toMore = {kDown, kDown, kDown};
    auto then = [&toMore](std::vector<char> keys) {
        std::vector<char> all = toMore;
        all.insert(all.end(), keys.begin(), keys.end());
        return all;
    };
    const KeyCase cases[] = {
        {"right opens it at its first item", then({kRight, kEnter}), kFirstCommand, false},
        {"enter opens it too", then({kEnter, kEnter}), kFirstCommand, false},
        {"down in the submenu", then({kRight, kDown, kEnter}), kSecondCommand, false},
        {"past its disabled item, round to the first", then({kRight, kDown, kDown, kEnter}),
         kFirstCommand, false},
        {"left goes back to the item that opened it", then({kRight, kLeft, kDown, kEnter}),
         kQuitCommand, false},
        {"escape goes back too", then({kRight, kEscape, kUp, kEnter}), kClockCommand, false},
        {"escape twice closes everything", then({kRight, kEscape, kEscape}), 0, false},
        {"right on an item without a submenu", {kDown, kRight, kEnter}, kOpenCommand, false},
    };
    BMenu* more = fMenu->SubmenuAt(kMoreIndex);
    for (const KeyCase& c : cases) {
        PlayKeys(c);
        EXPECT_EQ(nullptr, MenuPrivate::WindowOf(more)) << c.what;
        CloseMenu();
    }

    // While the submenu is open its window shows it, its first item highlighted.
    BWindow* window = OpenAt(BPoint(300, 200));
    PressKeys(window, then({kRight}));
    ASSERT_NE(nullptr, WindowOf(more));
    EXPECT_EQ(0, MenuPrivate::HighlightedIndex(more));
    EXPECT_EQ(kMoreIndex, MenuPrivate::HighlightedIndex(fMenu));
    PressKeys(window, {kLeft});
    EXPECT_EQ(nullptr, MenuPrivate::WindowOf(more));
    EXPECT_EQ(kMoreIndex, MenuPrivate::HighlightedIndex(fMenu));
    CloseMenu();
}

// A menu taller than the screen scrolls to the keyboard's choice: it is drawn, highlighted,
// and Enter chooses it.
TEST_F(MenuKeyboardTest, TheKeyboardScrollsATallMenuToItsChoice)
{
    UseNumberedMenu();
    const int32 last = kTallCount - 1;
    const struct
    {
        const char* what;
        std::vector<char> keys;
        int32 chosen;
    } cases[] = {
        {"end", {kEnd}, last},
        {"up from nothing", {kUp}, last},
        {"down, item by item", std::vector<char>(kTallCount, kDown), last},
        {"down from the last, round to the first", {kEnd, kDown}, 0},
        {"home", {kEnd, kHome}, 0},
        {"page down to the end, and no further", std::vector<char>(kTallCount, kPageDown), last},
        {"page up to the start", {kEnd, kPageUp, kPageUp, kPageUp, kPageUp, kPageUp}, 0},
    };
    for (const auto& c : cases) {
        fRecorder->Clear();
        BWindow* window = OpenAt(BPoint(300, 200));
        ASSERT_NE(nullptr, window) << c.what;
        PressKeys(window, c.keys);
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
        EXPECT_EQ(c.chosen, MenuPrivate::HighlightedIndex(fMenu)) << c.what;
        EXPECT_TRUE(ShowsHighlighted(window, fMenu, c.chosen)) << c.what;
        PressKeys(window, {kEnter});
        BMessage sent;
        ASSERT_TRUE(fRecorder->WaitFor(kNumberedCommand, &sent)) << c.what;
        int32 index = -1;
        EXPECT_EQ(B_OK, sent.FindInt32("index", &index));
        EXPECT_EQ(c.chosen, index) << c.what;
        EXPECT_FALSE(IsOpen()) << c.what;
    }
}

TEST_F(MenuKeyboardTest, APageOfATallMenuIsWhatItsWindowShows)
{
    UseNumberedMenu();
    BWindow* window = OpenAt(BPoint(300, 200));
    ASSERT_NE(nullptr, window);
    PressKeys(window, {kDown, kPageDown});
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    int32 page = MenuPrivate::HighlightedIndex(fMenu);
    // Scrolled on by the items the window shows at a time: more than ten, fewer than all.
    EXPECT_GT(page, 10);
    EXPECT_LT(page, kTallCount - 1);
    EXPECT_TRUE(ShowsHighlighted(window, fMenu, page));
    // And back up by as much.
    PressKeys(window, {kPageUp});
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    EXPECT_EQ(0, MenuPrivate::HighlightedIndex(fMenu));
    EXPECT_TRUE(ShowsHighlighted(window, fMenu, 0));
    CloseMenu();
}

} // namespace
