// The translation tables of the X11 display, checked entry by entry against the keysyms,
// keycodes and masks that an X server sends. They need no server.
#include "InputTables.h"

#include <InterfaceDefs.h>
#include <View.h>

#include <gtest/gtest.h>
#include <xcb/xproto.h>
#include <xkbcommon/xkbcommon-keysyms.h>

using namespace BPrivate;

namespace {

struct KeysymCase
{
    uint32 keysym;
    uint8 byte;
};

const KeysymCase kKeysymCases[] = {
    {XKB_KEY_Tab, B_TAB},
    {XKB_KEY_ISO_Left_Tab, B_TAB},
    {XKB_KEY_Return, B_ENTER},
    {XKB_KEY_KP_Enter, B_ENTER},
    {XKB_KEY_BackSpace, B_BACKSPACE},
    {XKB_KEY_Delete, B_DELETE},
    {XKB_KEY_KP_Delete, B_DELETE},
    {XKB_KEY_Escape, B_ESCAPE},
    {XKB_KEY_Insert, B_INSERT},
    {XKB_KEY_Left, B_LEFT_ARROW},
    {XKB_KEY_Right, B_RIGHT_ARROW},
    {XKB_KEY_Up, B_UP_ARROW},
    {XKB_KEY_Down, B_DOWN_ARROW},
    {XKB_KEY_KP_Left, B_LEFT_ARROW},
    {XKB_KEY_KP_Down, B_DOWN_ARROW},
    {XKB_KEY_Home, B_HOME},
    {XKB_KEY_End, B_END},
    {XKB_KEY_Page_Up, B_PAGE_UP},
    {XKB_KEY_Page_Down, B_PAGE_DOWN},
    {XKB_KEY_KP_Home, B_HOME},
    {XKB_KEY_KP_Page_Down, B_PAGE_DOWN},
    {XKB_KEY_F1, B_FUNCTION_KEY},
    {XKB_KEY_F12, B_FUNCTION_KEY},
    {XKB_KEY_Print, B_FUNCTION_KEY},
    {XKB_KEY_Pause, B_FUNCTION_KEY},
    // Keys that type text get their bytes from the layout, not from the table.
    {XKB_KEY_a, 0},
    {XKB_KEY_A, 0},
    {XKB_KEY_space, 0},
    {XKB_KEY_eacute, 0},
    {XKB_KEY_KP_1, 0},
    {XKB_KEY_Shift_L, 0},
    {XKB_KEY_dead_acute, 0},
};

TEST(X11InputTablesTest, KeysymsGiveTheKeyBytes)
{
    for (const KeysymCase& testCase : kKeysymCases) {
        EXPECT_EQ(KeyByteForKeysym(testCase.keysym), testCase.byte)
            << "keysym 0x" << std::hex << testCase.keysym;
    }
}

struct KeycodeCase
{
    uint32 x11Keycode;
    uint32 key;
};

// X keycodes of a PC keyboard under the evdev rules (the X server's usual keycodes).
const KeycodeCase kKeycodeCases[] = {
    {9, 0x01}, // Escape
    {67, B_F1_KEY},
    {76, B_F10_KEY},
    {95, B_F11_KEY},
    {96, B_F12_KEY},
    {107, B_PRINT_KEY},
    {78, B_SCROLL_KEY},
    {127, B_PAUSE_KEY},
    {10, 0x12},  // 1
    {19, 0x1b},  // 0
    {22, 0x1e},  // Backspace
    {23, 0x26},  // Tab
    {24, 0x27},  // Q
    {38, 0x3c},  // A
    {36, 0x47},  // Return
    {52, 0x4c},  // Z
    {50, 0x4b},  // left Shift
    {62, 0x56},  // right Shift
    {37, 0x5c},  // left Control
    {64, 0x5d},  // left Alt
    {65, 0x5e},  // space
    {113, 0x61}, // Left
    {111, 0x57}, // Up
    {116, 0x62}, // Down
    {114, 0x63}, // Right
    {119, 0x34}, // Delete
    {104, 0x5b}, // keypad Enter
    {0, 0},
    {8, 0},
    {255, 0},
};

TEST(X11InputTablesTest, KeycodesGiveThePlatformKeyCodes)
{
    for (const KeycodeCase& testCase : kKeycodeCases) {
        EXPECT_EQ(KeyCodeForX11Keycode(testCase.x11Keycode), testCase.key)
            << "X keycode " << testCase.x11Keycode;
    }
}

TEST(X11InputTablesTest, EveryKeyHasItsOwnCode)
{
    // Two keys with one code would be indistinguishable to a view.
    bool seen[256] = {};
    for (uint32 keycode = 8; keycode < 256; keycode++) {
        uint32 key = KeyCodeForX11Keycode(keycode);
        if (key == 0)
            continue;
        ASSERT_LT(key, 256u);
        EXPECT_FALSE(seen[key]) << "key code 0x" << std::hex << key << " given twice";
        seen[key] = true;
    }
}

struct ModifierKeyCase
{
    uint32 keysym;
    uint32 modifiers;
};

const ModifierKeyCase kModifierKeyCases[] = {
    {XKB_KEY_Shift_L, B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
    {XKB_KEY_Shift_R, B_SHIFT_KEY | B_RIGHT_SHIFT_KEY},
    // Ctrl is a Command key as well, with its own Control bits.
    {XKB_KEY_Control_L, B_COMMAND_KEY | B_CONTROL_KEY | B_LEFT_CONTROL_KEY},
    {XKB_KEY_Control_R, B_COMMAND_KEY | B_CONTROL_KEY | B_RIGHT_CONTROL_KEY},
    {XKB_KEY_Alt_L, B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
    {XKB_KEY_Alt_R, B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
    {XKB_KEY_Super_L, B_OPTION_KEY | B_LEFT_OPTION_KEY},
    {XKB_KEY_Super_R, B_OPTION_KEY | B_RIGHT_OPTION_KEY},
    {XKB_KEY_ISO_Level3_Shift, B_OPTION_KEY | B_RIGHT_OPTION_KEY},
    {XKB_KEY_Menu, B_MENU_KEY},
    {XKB_KEY_a, 0},
    {XKB_KEY_Tab, 0},
    {XKB_KEY_Caps_Lock, 0},
};

TEST(X11InputTablesTest, ModifierKeysGiveTheirSide)
{
    for (const ModifierKeyCase& testCase : kModifierKeyCases) {
        EXPECT_EQ(ModifiersForModifierKeysym(testCase.keysym), testCase.modifiers)
            << "keysym 0x" << std::hex << testCase.keysym;
    }
}

TEST(X11InputTablesTest, LockKeysGiveTheirLock)
{
    EXPECT_EQ(LockForKeysym(XKB_KEY_Caps_Lock), (uint32)B_CAPS_LOCK);
    EXPECT_EQ(LockForKeysym(XKB_KEY_Num_Lock), (uint32)B_NUM_LOCK);
    // Scroll Lock is a function key here (B_SCROLL_KEY).
    EXPECT_EQ(LockForKeysym(XKB_KEY_Scroll_Lock), 0u);
    EXPECT_EQ(LockForKeysym(XKB_KEY_Shift_L), 0u);
    EXPECT_EQ(LockForKeysym(XKB_KEY_a), 0u);
}

struct StateCase
{
    uint16 state;
    uint32 modifiers;
};

const StateCase kStateCases[] = {
    {0, 0},
    {XCB_MOD_MASK_SHIFT, B_SHIFT_KEY},
    {XCB_MOD_MASK_LOCK, B_CAPS_LOCK},
    {XCB_MOD_MASK_CONTROL, B_COMMAND_KEY | B_CONTROL_KEY},
    {XCB_MOD_MASK_1, B_COMMAND_KEY},
    {XCB_MOD_MASK_2, B_NUM_LOCK},
    {XCB_MOD_MASK_3, 0},
    {XCB_MOD_MASK_4, B_OPTION_KEY},
    {XCB_MOD_MASK_5, B_OPTION_KEY},
    {XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL, B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY},
    {XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2,
     B_CONTROL_KEY | B_COMMAND_KEY | B_NUM_LOCK},
    // Buttons and the keyboard group share the state field and are no modifiers.
    {XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3, 0},
    {1 << 13, 0},
    {(uint16)XCB_BUTTON_MASK_1 | (uint16)XCB_MOD_MASK_SHIFT, B_SHIFT_KEY},
};

TEST(X11InputTablesTest, StateGivesTheModifiers)
{
    for (const StateCase& testCase : kStateCases) {
        EXPECT_EQ(ModifiersForX11State(testCase.state), testCase.modifiers)
            << "state 0x" << std::hex << testCase.state;
    }
}

const StateCase kButtonStateCases[] = {
    {0, 0},
    {XCB_BUTTON_MASK_1, B_PRIMARY_MOUSE_BUTTON},
    {XCB_BUTTON_MASK_2, B_TERTIARY_MOUSE_BUTTON},
    {XCB_BUTTON_MASK_3, B_SECONDARY_MOUSE_BUTTON},
    {XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3, B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON},
    // The wheel's buttons are never held, and modifiers are no buttons.
    {XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5, 0},
    {XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL, 0},
};

TEST(X11InputTablesTest, StateGivesTheHeldButtons)
{
    for (const StateCase& testCase : kButtonStateCases) {
        EXPECT_EQ(MouseButtonsForX11State(testCase.state), testCase.modifiers)
            << "state 0x" << std::hex << testCase.state;
    }
}

TEST(X11InputTablesTest, ButtonNumbersGiveButtonsOrWheelSteps)
{
    const struct
    {
        uint8 button;
        uint32 mouseButton;
        bool isWheel;
        float deltaX;
        float deltaY;
    } cases[] = {
        {1, B_PRIMARY_MOUSE_BUTTON, false, 0, 0},
        {2, B_TERTIARY_MOUSE_BUTTON, false, 0, 0},
        {3, B_SECONDARY_MOUSE_BUTTON, false, 0, 0},
        {4, 0, true, 0, -1},
        {5, 0, true, 0, 1},
        {6, 0, true, -1, 0},
        {7, 0, true, 1, 0},
        {8, 0, false, 0, 0},
        {0, 0, false, 0, 0},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(MouseButtonForX11Button(testCase.button), testCase.mouseButton)
            << "button " << (int)testCase.button;
        float deltaX = 99;
        float deltaY = 99;
        EXPECT_EQ(WheelDeltaForX11Button(testCase.button, &deltaX, &deltaY), testCase.isWheel)
            << "button " << (int)testCase.button;
        if (testCase.isWheel) {
            EXPECT_EQ(deltaX, testCase.deltaX);
            EXPECT_EQ(deltaY, testCase.deltaY);
        }
    }
    EXPECT_FALSE(WheelDeltaForX11Button(4, NULL, NULL));
}

TEST(X11InputTablesTest, ControlChoosesNoLevel)
{
    // The part of the state that picks a key's level and text: Control, a Command key here,
    // must not turn Ctrl+A into the control character ^A (B_HOME).
    const StateCase cases[] = {
        {0, 0},
        {XCB_MOD_MASK_CONTROL, 0},
        {XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL, XCB_MOD_MASK_SHIFT},
        {XCB_MOD_MASK_LOCK, XCB_MOD_MASK_LOCK},
        {XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_5,
         XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_5},
        // Buttons and the group are not modifiers.
        {XCB_BUTTON_MASK_1 | (1 << 13) | XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_SHIFT},
    };
    for (const StateCase& testCase : cases) {
        EXPECT_EQ(LevelModifiersForX11State(testCase.state), testCase.modifiers)
            << "state 0x" << std::hex << testCase.state;
    }
}

} // namespace
