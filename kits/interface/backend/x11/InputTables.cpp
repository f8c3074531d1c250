#include "InputTables.h"

#include <InterfaceDefs.h>
#include <View.h>

#include <xcb/xproto.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace BPrivate {

namespace {

template <typename Key, typename Value>
struct Entry
{
    Key from;
    Value to;
};

template <typename Key, typename Value, size_t Count>
Value Lookup(const Entry<Key, Value> (&table)[Count], Key key)
{
    for (const Entry<Key, Value>& entry : table) {
        if (entry.from == key)
            return entry.to;
    }
    return Value();
}

// Keys whose meaning does not come from the text they type: the keypad's navigation keys
// count as the main ones (with Num Lock off the layout gives them these keysyms), and
// Shift-Tab is still Tab to a view, which looks at the modifiers.
const Entry<uint32, uint8> kKeyBytes[] = {
    {XKB_KEY_BackSpace, B_BACKSPACE},
    {XKB_KEY_Tab, B_TAB},
    {XKB_KEY_ISO_Left_Tab, B_TAB},
    {XKB_KEY_KP_Tab, B_TAB},
    {XKB_KEY_Return, B_ENTER},
    {XKB_KEY_KP_Enter, B_ENTER},
    {XKB_KEY_Escape, B_ESCAPE},
    {XKB_KEY_Delete, B_DELETE},
    {XKB_KEY_KP_Delete, B_DELETE},
    {XKB_KEY_Insert, B_INSERT},
    {XKB_KEY_KP_Insert, B_INSERT},
    {XKB_KEY_Home, B_HOME},
    {XKB_KEY_KP_Home, B_HOME},
    {XKB_KEY_End, B_END},
    {XKB_KEY_KP_End, B_END},
    {XKB_KEY_Page_Up, B_PAGE_UP},
    {XKB_KEY_KP_Page_Up, B_PAGE_UP},
    {XKB_KEY_Page_Down, B_PAGE_DOWN},
    {XKB_KEY_KP_Page_Down, B_PAGE_DOWN},
    {XKB_KEY_Left, B_LEFT_ARROW},
    {XKB_KEY_KP_Left, B_LEFT_ARROW},
    {XKB_KEY_Right, B_RIGHT_ARROW},
    {XKB_KEY_KP_Right, B_RIGHT_ARROW},
    {XKB_KEY_Up, B_UP_ARROW},
    {XKB_KEY_KP_Up, B_UP_ARROW},
    {XKB_KEY_Down, B_DOWN_ARROW},
    {XKB_KEY_KP_Down, B_DOWN_ARROW},
    // As on the platform, function keys type B_FUNCTION_KEY; the key code tells which.
    {XKB_KEY_F1, B_FUNCTION_KEY},
    {XKB_KEY_F2, B_FUNCTION_KEY},
    {XKB_KEY_F3, B_FUNCTION_KEY},
    {XKB_KEY_F4, B_FUNCTION_KEY},
    {XKB_KEY_F5, B_FUNCTION_KEY},
    {XKB_KEY_F6, B_FUNCTION_KEY},
    {XKB_KEY_F7, B_FUNCTION_KEY},
    {XKB_KEY_F8, B_FUNCTION_KEY},
    {XKB_KEY_F9, B_FUNCTION_KEY},
    {XKB_KEY_F10, B_FUNCTION_KEY},
    {XKB_KEY_F11, B_FUNCTION_KEY},
    {XKB_KEY_F12, B_FUNCTION_KEY},
    {XKB_KEY_Print, B_FUNCTION_KEY},
    {XKB_KEY_Scroll_Lock, B_FUNCTION_KEY},
    {XKB_KEY_Pause, B_FUNCTION_KEY},
};

// X keycodes are the Linux evdev codes plus 8.
constexpr uint32 Evdev(uint32 code)
{
    return code + 8;
}

// The platform's key codes number the keys of a PC keyboard row by row.
const Entry<uint32, uint32> kKeyCodes[] = {
    {Evdev(1), 0x01},   // Escape
    {Evdev(59), 0x02},  // F1
    {Evdev(60), 0x03},  // F2
    {Evdev(61), 0x04},  // F3
    {Evdev(62), 0x05},  // F4
    {Evdev(63), 0x06},  // F5
    {Evdev(64), 0x07},  // F6
    {Evdev(65), 0x08},  // F7
    {Evdev(66), 0x09},  // F8
    {Evdev(67), 0x0a},  // F9
    {Evdev(68), 0x0b},  // F10
    {Evdev(87), 0x0c},  // F11
    {Evdev(88), 0x0d},  // F12
    {Evdev(99), 0x0e},  // Print Screen
    {Evdev(70), 0x0f},  // Scroll Lock
    {Evdev(119), 0x10}, // Pause
    {Evdev(41), 0x11},  // `
    {Evdev(2), 0x12},   // 1
    {Evdev(3), 0x13},   // 2
    {Evdev(4), 0x14},   // 3
    {Evdev(5), 0x15},   // 4
    {Evdev(6), 0x16},   // 5
    {Evdev(7), 0x17},   // 6
    {Evdev(8), 0x18},   // 7
    {Evdev(9), 0x19},   // 8
    {Evdev(10), 0x1a},  // 9
    {Evdev(11), 0x1b},  // 0
    {Evdev(12), 0x1c},  // -
    {Evdev(13), 0x1d},  // =
    {Evdev(14), 0x1e},  // Backspace
    {Evdev(110), 0x1f}, // Insert
    {Evdev(102), 0x20}, // Home
    {Evdev(104), 0x21}, // Page Up
    {Evdev(69), 0x22},  // Num Lock
    {Evdev(98), 0x23},  // keypad /
    {Evdev(55), 0x24},  // keypad *
    {Evdev(74), 0x25},  // keypad -
    {Evdev(15), 0x26},  // Tab
    {Evdev(16), 0x27},  // Q
    {Evdev(17), 0x28},  // W
    {Evdev(18), 0x29},  // E
    {Evdev(19), 0x2a},  // R
    {Evdev(20), 0x2b},  // T
    {Evdev(21), 0x2c},  // Y
    {Evdev(22), 0x2d},  // U
    {Evdev(23), 0x2e},  // I
    {Evdev(24), 0x2f},  // O
    {Evdev(25), 0x30},  // P
    {Evdev(26), 0x31},  // [
    {Evdev(27), 0x32},  // ]
    {Evdev(43), 0x33},  // backslash
    {Evdev(111), 0x34}, // Delete
    {Evdev(107), 0x35}, // End
    {Evdev(109), 0x36}, // Page Down
    {Evdev(71), 0x37},  // keypad 7
    {Evdev(72), 0x38},  // keypad 8
    {Evdev(73), 0x39},  // keypad 9
    {Evdev(78), 0x3a},  // keypad +
    {Evdev(58), 0x3b},  // Caps Lock
    {Evdev(30), 0x3c},  // A
    {Evdev(31), 0x3d},  // S
    {Evdev(32), 0x3e},  // D
    {Evdev(33), 0x3f},  // F
    {Evdev(34), 0x40},  // G
    {Evdev(35), 0x41},  // H
    {Evdev(36), 0x42},  // J
    {Evdev(37), 0x43},  // K
    {Evdev(38), 0x44},  // L
    {Evdev(39), 0x45},  // ;
    {Evdev(40), 0x46},  // '
    {Evdev(28), 0x47},  // Enter
    {Evdev(75), 0x48},  // keypad 4
    {Evdev(76), 0x49},  // keypad 5
    {Evdev(77), 0x4a},  // keypad 6
    {Evdev(42), 0x4b},  // left Shift
    {Evdev(44), 0x4c},  // Z
    {Evdev(45), 0x4d},  // X
    {Evdev(46), 0x4e},  // C
    {Evdev(47), 0x4f},  // V
    {Evdev(48), 0x50},  // B
    {Evdev(49), 0x51},  // N
    {Evdev(50), 0x52},  // M
    {Evdev(51), 0x53},  // ,
    {Evdev(52), 0x54},  // .
    {Evdev(53), 0x55},  // /
    {Evdev(54), 0x56},  // right Shift
    {Evdev(103), 0x57}, // Up
    {Evdev(79), 0x58},  // keypad 1
    {Evdev(80), 0x59},  // keypad 2
    {Evdev(81), 0x5a},  // keypad 3
    {Evdev(96), 0x5b},  // keypad Enter
    {Evdev(29), 0x5c},  // left Control
    {Evdev(56), 0x5d},  // left Alt
    {Evdev(57), 0x5e},  // Space
    {Evdev(100), 0x5f}, // right Alt
    {Evdev(97), 0x60},  // right Control
    {Evdev(105), 0x61}, // Left
    {Evdev(108), 0x62}, // Down
    {Evdev(106), 0x63}, // Right
    {Evdev(82), 0x64},  // keypad 0
    {Evdev(83), 0x65},  // keypad .
    {Evdev(125), 0x66}, // left Super
    {Evdev(126), 0x67}, // right Super
    {Evdev(127), 0x68}, // Menu
    {Evdev(86), 0x69},  // the extra key of ISO keyboards
};

// As on the platform's PC keyboards: Alt is the Command key, the Windows (Super) keys are
// Option, and AltGr, which types the layout's third level, is the right Option key. A Linux
// user's hands reach for Ctrl where the platform's reach for Command (Ctrl+C, Ctrl+W...), so
// Ctrl is a Command key too: it reports B_COMMAND_KEY with its own Control bits.
const Entry<uint32, uint32> kModifierKeys[] = {
    {XKB_KEY_Shift_L, B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
    {XKB_KEY_Shift_R, B_SHIFT_KEY | B_RIGHT_SHIFT_KEY},
    {XKB_KEY_Control_L, B_COMMAND_KEY | B_CONTROL_KEY | B_LEFT_CONTROL_KEY},
    {XKB_KEY_Control_R, B_COMMAND_KEY | B_CONTROL_KEY | B_RIGHT_CONTROL_KEY},
    {XKB_KEY_Alt_L, B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
    {XKB_KEY_Alt_R, B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
    {XKB_KEY_Meta_L, B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
    {XKB_KEY_Meta_R, B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
    {XKB_KEY_Super_L, B_OPTION_KEY | B_LEFT_OPTION_KEY},
    {XKB_KEY_Super_R, B_OPTION_KEY | B_RIGHT_OPTION_KEY},
    {XKB_KEY_ISO_Level3_Shift, B_OPTION_KEY | B_RIGHT_OPTION_KEY},
    {XKB_KEY_Menu, B_MENU_KEY},
};

// Scroll Lock is a function key on the platform (B_SCROLL_KEY), not one of these.
const Entry<uint32, uint32> kLockKeys[] = {
    {XKB_KEY_Caps_Lock, B_CAPS_LOCK},
    {XKB_KEY_Num_Lock, B_NUM_LOCK},
};

// The core protocol's modifier bits as X servers assign them with the usual keymaps:
// Mod1 is Alt, Mod2 Num Lock, Mod4 Super, Mod5 AltGr; Mod3 is unused. Control is a Command
// key as well (see kModifierKeys).
const Entry<uint16, uint32> kStateModifiers[] = {
    {XCB_MOD_MASK_SHIFT, B_SHIFT_KEY},
    {XCB_MOD_MASK_LOCK, B_CAPS_LOCK},
    {XCB_MOD_MASK_CONTROL, B_COMMAND_KEY | B_CONTROL_KEY},
    {XCB_MOD_MASK_1, B_COMMAND_KEY},
    {XCB_MOD_MASK_2, B_NUM_LOCK},
    {XCB_MOD_MASK_4, B_OPTION_KEY},
    {XCB_MOD_MASK_5, B_OPTION_KEY},
};

// The modifier bits that choose a key's level and its text. Control is not among them: it is
// a Command key here, so Ctrl+A types "a" as Command+A does, not the control character ^A
// (which is B_HOME, and would move the caret).
const uint16 kLevelMasks[] = {
    XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_1, XCB_MOD_MASK_2,
    XCB_MOD_MASK_3,     XCB_MOD_MASK_4,    XCB_MOD_MASK_5,
};

// X numbers the middle button 2 and the right one 3; the platform calls the right button
// secondary and the middle one tertiary.
const Entry<uint8, uint32> kButtons[] = {
    {1, B_PRIMARY_MOUSE_BUTTON},
    {2, B_TERTIARY_MOUSE_BUTTON},
    {3, B_SECONDARY_MOUSE_BUTTON},
};

const Entry<uint16, uint32> kStateButtons[] = {
    {XCB_BUTTON_MASK_1, B_PRIMARY_MOUSE_BUTTON},
    {XCB_BUTTON_MASK_2, B_TERTIARY_MOUSE_BUTTON},
    {XCB_BUTTON_MASK_3, B_SECONDARY_MOUSE_BUTTON},
};

struct WheelStep
{
    float x;
    float y;
};

const Entry<uint8, WheelStep> kWheelButtons[] = {
    {4, {0, -1}},
    {5, {0, 1}},
    {6, {-1, 0}},
    {7, {1, 0}},
};

template <size_t Count>
uint32 FlagsForMask(const Entry<uint16, uint32> (&table)[Count], uint16 mask)
{
    uint32 flags = 0;
    for (const Entry<uint16, uint32>& entry : table) {
        if ((mask & entry.from) != 0)
            flags |= entry.to;
    }
    return flags;
}

} // namespace

uint8 KeyByteForKeysym(uint32 keysym)
{
    return Lookup(kKeyBytes, keysym);
}

uint32 KeyCodeForX11Keycode(uint32 x11Keycode)
{
    return Lookup(kKeyCodes, x11Keycode);
}

uint32 ModifiersForModifierKeysym(uint32 keysym)
{
    return Lookup(kModifierKeys, keysym);
}

uint32 LockForKeysym(uint32 keysym)
{
    return Lookup(kLockKeys, keysym);
}

uint32 ModifiersForX11State(uint16 state)
{
    return FlagsForMask(kStateModifiers, state);
}

uint16 LevelModifiersForX11State(uint16 state)
{
    uint16 kept = 0;
    for (uint16 mask : kLevelMasks) {
        if ((state & mask) != 0)
            kept |= mask;
    }
    return kept;
}

uint32 MouseButtonForX11Button(uint8 button)
{
    return Lookup(kButtons, button);
}

uint32 MouseButtonsForX11State(uint16 state)
{
    return FlagsForMask(kStateButtons, state);
}

bool WheelDeltaForX11Button(uint8 button, float* deltaX, float* deltaY)
{
    if (deltaX == NULL || deltaY == NULL)
        return false;
    for (const Entry<uint8, WheelStep>& entry : kWheelButtons) {
        if (entry.from == button) {
            *deltaX = entry.to.x;
            *deltaY = entry.to.y;
            return true;
        }
    }
    return false;
}

} // namespace BPrivate
