// Triggers: with a menu open, typing an item's letter (in either case) chooses it as Enter
// would, opening a submenu; the letters are the ones set or chosen from the labels, distinct
// within a menu; disabled items and disabled triggers do not answer; the letter is underlined
// only while the keyboard drives the menu.
#include <string>

#include <ControlLook.h>

#include "MenuTesting.h"

namespace {

using BPrivate::ControlLook;

const BPoint kWhere(300, 200);

struct TriggerCase
{
    const char* what;
    // Typed one by one; upper-case letters are typed as they are, with Shift.
    std::string keys;
    uint32 chosen;
    bool open;
};

class MenuTriggerTest : public MenuTest
{
protected:
    void PlayTriggers(const TriggerCase& c, uint32 modifiers = 0)
    {
        fRecorder->Clear();
        BWindow* window = OpenAt(kWhere);
        ASSERT_NE(nullptr, window) << c.what;
        for (char key : c.keys) {
            const char bytes[] = {key, 0};
            uint32 shift = key >= 'A' && key <= 'Z' ? B_SHIFT_KEY : 0;
            ASSERT_EQ(B_OK, WindowTesting::KeyPress(window, bytes, modifiers | shift)) << c.what;
        }
        if (c.chosen != 0) {
            EXPECT_TRUE(fRecorder->WaitFor(c.chosen)) << c.what;
        }
        EXPECT_EQ(c.chosen != 0 ? 1u : 0u, fRecorder->Received().size()) << c.what;
        EXPECT_EQ(c.open, IsOpen()) << c.what;
        CloseMenu();
    }

    // The row just below the baseline of an item's label, under its first letter, in the
    // coordinates of its menu's open window.
    static BRect UnderFirstLetter(BMenu* menu, int32 index)
    {
        BWindow* window = MenuPrivate::WindowOf(menu);
        const ControlLook& look = ControlLook::Default();
        float ascent = 0;
        if (window->Lock()) {
            ascent = look.Ascent(menu);
            window->Unlock();
        }
        BRect frame = FrameInWindow(menu, index);
        float left = frame.left + look.MenuLabelLeft();
        float y = frame.top + look.MenuItemTopPadding() + ascent + 1;
        return BRect(left + 1, y, left + 4, y);
    }

    static bool Underlined(BMenu* menu, int32 index)
    {
        BWindow* window = MenuPrivate::WindowOf(menu);
        EXPECT_EQ(B_OK, WindowTesting::WaitForIdle(window));
        return Darkest(window, UnderFirstLetter(menu, index)) < 60;
    }
};

// The sample menu's letters: Open, Show clock, Print (disabled), More, Quit; in More: First,
// Second, Off (disabled).
TEST_F(MenuTriggerTest, TypingAnItemsLetterChoosesItAsEnterWould)
{
    const TriggerCase cases[] = {
        {"the first letter of a label", "q", kQuitCommand, false},
        {"in upper case too", "Q", kQuitCommand, false},
        {"another item", "s", kClockCommand, false},
        {"a submenu's item opens it, and its own letters choose there", "ms", kSecondCommand,
         false},
        {"the first of the submenu", "mf", kFirstCommand, false},
        {"a disabled item does not answer", "p", 0, true},
        {"nor one in a submenu", "mo", 0, true},
        {"a letter no item has", "z", 0, true},
        {"after the arrows", std::string{B_DOWN_ARROW, B_DOWN_ARROW, 'o'}, kOpenCommand, false},
    };
    for (const TriggerCase& c : cases)
        PlayTriggers(c);
}

TEST_F(MenuTriggerTest, EachItemGetsALetterOfItsOwnOrTheOneSet)
{
    delete fMenu;
    fMenu = new BPopUpMenu("letters", false, false);
    const struct
    {
        const char* label;
        uint32 command;
    } items[] = {
        {"Save", 'tsav'}, {"Save as", 'tsas'}, {"Select all", 'tsel'},
        {"Sort", 'tsrt'}, {"Quit", 'tqit'},    {"Exit", 'text'},
    };
    for (const auto& item : items)
        fMenu->AddItem(new BMenuItem(item.label, new BMessage(item.command)));
    // One set by the program wins over those the menu chooses, its own letter or another's.
    fMenu->ItemAt(5)->SetTrigger('x');
    fMenu->SetTargetForItems(fRecorder);
    EXPECT_EQ('x', fMenu->ItemAt(5)->Trigger());
    EXPECT_EQ(0, fMenu->ItemAt(0)->Trigger()) << "a chosen letter is not one set";

    const TriggerCase cases[] = {
        {"the first letter", "s", 'tsav', false},
        {"a later word's first letter", "a", 'tsas', false},
        {"both first letters taken: the next letter that is free", "e", 'tsel', false},
        {"the next free letter of a single word", "o", 'tsrt', false},
        {"an item of its own", "q", 'tqit', false},
        {"the letter set", "x", 'text', false},
        {"a letter no item was given", "l", 0, true},
    };
    for (const TriggerCase& c : cases)
        PlayTriggers(c);
}

TEST_F(MenuTriggerTest, NoLetterChoosesWhileTriggersAreDisabledOrWithCommandKeys)
{
    PlayTriggers({"with the Control key", "q", 0, true}, B_CONTROL_KEY);
    PlayTriggers({"with the Command key", "q", 0, true}, B_COMMAND_KEY);
    fMenu->SetTriggersEnabled(false);
    PlayTriggers({"triggers disabled", "q", 0, true});
    PlayTriggers({"the keys still work", std::string{B_UP_ARROW, B_ENTER}, kQuitCommand, false});
}

TEST_F(MenuTriggerTest, TheLetterIsUnderlinedOnlyWhileTheKeyboardDrivesTheMenu)
{
    BWindow* window = OpenAt(kWhere);
    ASSERT_NE(nullptr, window);
    BRect clock = FrameInWindow(fMenu, kClockIndex);
    std::vector<rgb_color> before;
    for (float x = clock.left; x <= clock.right; x++) {
        for (float y = clock.top; y <= clock.bottom; y++)
            before.push_back(Pixel(window, BPoint(x, y)));
    }
    EXPECT_FALSE(Underlined(fMenu, kClockIndex)) << "opened, before any key";

    PressKeys(window, {B_DOWN_ARROW});
    EXPECT_TRUE(Underlined(fMenu, kClockIndex));
    EXPECT_TRUE(Underlined(fMenu, kQuitIndex));
    EXPECT_FALSE(Underlined(fMenu, kPrintIndex)) << "a disabled item";

    // A submenu the keyboard opens shows its letters at once.
    PressKeys(window, {B_DOWN_ARROW, B_DOWN_ARROW, B_RIGHT_ARROW});
    BMenu* more = fMenu->SubmenuAt(kMoreIndex);
    ASSERT_NE(nullptr, WindowOf(more));
    EXPECT_TRUE(Underlined(more, 1));
    PressKeys(window, {B_LEFT_ARROW});

    // The mouse takes over: the menu is drawn as it was before the keys.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kQuitIndex), 0));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    EXPECT_FALSE(Underlined(fMenu, kClockIndex));
    std::vector<rgb_color> after;
    for (float x = clock.left; x <= clock.right; x++) {
        for (float y = clock.top; y <= clock.bottom; y++)
            after.push_back(Pixel(window, BPoint(x, y)));
    }
    ASSERT_EQ(before.size(), after.size());
    int32 differing = 0;
    for (size_t i = 0; i < before.size(); i++) {
        if (!ColorIs(before[i], after[i].red, after[i].green, after[i].blue))
            differing++;
    }
    EXPECT_EQ(0, differing) << "pixels of the item differ from the menu before the keys";
    CloseMenu();

    // Disabled triggers are never underlined.
    fMenu->SetTriggersEnabled(false);
    window = OpenAt(kWhere);
    ASSERT_NE(nullptr, window);
    PressKeys(window, {B_DOWN_ARROW});
    EXPECT_FALSE(Underlined(fMenu, kClockIndex));
    CloseMenu();
}

} // namespace
