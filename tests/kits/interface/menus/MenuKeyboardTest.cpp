// The keyboard on an open menu: Up, Down, Home and End move the highlight over what can be
// chosen, Right and Enter open a submenu, Enter chooses, Left and Escape close a level.
#include "MenuTesting.h"

namespace {

const char kDown = B_DOWN_ARROW;
const char kUp = B_UP_ARROW;
const char kRight = B_RIGHT_ARROW;
const char kLeft = B_LEFT_ARROW;
const char kHome = B_HOME;
const char kEnd = B_END;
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
        {"enter on nothing", {kEnter}, 0, true},
        {"escape", {kDown, kEscape}, 0, false},
        {"left leaves the pop-up menu open", {kDown, kLeft}, 0, true},
    };
    for (const KeyCase& c : cases) {
        fRecorder->Clear();
        BWindow* window = OpenAt(BPoint(300, 200));
        ASSERT_NE(nullptr, window) << c.what;
        PressKeys(window, c.keys);
        if (c.chosen != 0) {
            EXPECT_TRUE(fRecorder->WaitFor(c.chosen)) << c.what;
        }
        EXPECT_EQ(c.chosen != 0 ? 1u : 0u, fRecorder->Received().size()) << c.what;
        EXPECT_EQ(c.open, IsOpen()) << c.what;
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
        fRecorder->Clear();
        BWindow* window = OpenAt(BPoint(300, 200));
        ASSERT_NE(nullptr, window) << c.what;
        PressKeys(window, c.keys);
        if (c.chosen != 0) {
            EXPECT_TRUE(fRecorder->WaitFor(c.chosen)) << c.what;
        }
        EXPECT_EQ(c.chosen != 0 ? 1u : 0u, fRecorder->Received().size()) << c.what;
        EXPECT_EQ(c.open, IsOpen()) << c.what;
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

} // namespace
