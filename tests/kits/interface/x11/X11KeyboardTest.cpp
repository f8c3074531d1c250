// The X11 display's keyboard against the X server's real keymap: what each key types,
// which key code and modifiers go with it, and compose sequences, whose table is loaded
// only once a sequence starts.
#include "X11Keyboard.h"
#include "X11TestSupport.h"

#include <InterfaceDefs.h>

#include <xcb/xproto.h>
#include <xkbcommon/xkbcommon-keysyms.h>

using namespace BPrivate;
using namespace X11Test;

namespace {

// X keycodes of the evdev rules, which X servers on Linux use.
const uint8 kKeyA = 38;
const uint8 kKeyE = 26;
const uint8 kKeyTab = 23;
const uint8 kKeyReturn = 36;
const uint8 kKeyLeft = 113;
const uint8 kKeyF1 = 67;
const uint8 kKeyLeftShift = 50;
const uint8 kKeyLeftControl = 37;
const uint8 kKeyLeftAlt = 64;
const uint8 kKeyCapsLock = 66;

class X11KeyboardTest : public X11Fixture
{
};

TEST_F(X11KeyboardTest, KeysTypeTheirTextOrTheirKeyByte)
{
    X11Keyboard keyboard(fConnection);
    const uint16 shift = XCB_MOD_MASK_SHIFT;
    const struct
    {
        uint8 keycode;
        uint16 state;
        const char* bytes;
        uint32 key;
        int32 rawChar;
        uint32 modifiers;
    } cases[] = {
        {kKeyA, 0, "a", 0x3c, 'a', 0},
        {kKeyA, shift, "A", 0x3c, 'a', B_SHIFT_KEY},
        {kKeyA, XCB_MOD_MASK_LOCK, "A", 0x3c, 'a', B_CAPS_LOCK},
        {kKeyTab, 0, "\t", 0x26, B_TAB, 0},
        {kKeyTab, shift, "\t", 0x26, B_TAB, B_SHIFT_KEY},
        {kKeyReturn, 0, "\n", 0x47, B_ENTER, 0},
        {kKeyLeft, 0, "\x1c", 0x61, B_LEFT_ARROW, 0},
        {kKeyF1, 0, "\x10", B_F1_KEY, B_FUNCTION_KEY, 0},
        {kKeyA, XCB_MOD_MASK_1, "a", 0x3c, 'a', B_COMMAND_KEY},
        // Ctrl is a Command key: Ctrl+A is Command+A, not the control character ^A (B_HOME).
        {kKeyA, XCB_MOD_MASK_CONTROL, "a", 0x3c, 'a', B_COMMAND_KEY | B_CONTROL_KEY},
        {kKeyA, shift | XCB_MOD_MASK_CONTROL, "A", 0x3c, 'a',
         B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << "keycode " << (int)testCase.keycode << " state 0x"
                                        << std::hex << testCase.state);
        KeyEvent event = keyboard.Translate(testCase.keycode, testCase.state, true);
        ASSERT_EQ(event.kind, KeyEvent::kKey);
        EXPECT_EQ(event.bytes, testCase.bytes);
        EXPECT_EQ(event.key, testCase.key);
        EXPECT_EQ(event.rawChar, testCase.rawChar);
        EXPECT_EQ(event.modifiers, testCase.modifiers);

        // The release carries what the press typed.
        KeyEvent release = keyboard.Translate(testCase.keycode, testCase.state, false);
        EXPECT_EQ(release.kind, KeyEvent::kKey);
        EXPECT_EQ(release.bytes, testCase.bytes);
    }
    EXPECT_TRUE(keyboard.IsKeymapLoaded());
    EXPECT_FALSE(keyboard.IsComposeLoaded()) << "plain typing loaded the compose table";
}

TEST_F(X11KeyboardTest, ModifierKeysChangeOnlyTheModifiers)
{
    X11Keyboard keyboard(fConnection);
    KeyEvent press = keyboard.Translate(kKeyLeftShift, 0, true);
    EXPECT_EQ(press.kind, KeyEvent::kModifiersOnly);
    EXPECT_EQ(press.modifiers, 0u);
    EXPECT_EQ(press.newModifiers, (uint32)(B_SHIFT_KEY | B_LEFT_SHIFT_KEY));

    // While it is held, the other keys carry it, with its side.
    KeyEvent key = keyboard.Translate(kKeyA, XCB_MOD_MASK_SHIFT, true);
    EXPECT_EQ(key.modifiers, (uint32)(B_SHIFT_KEY | B_LEFT_SHIFT_KEY));

    // Ctrl is a Command key too.
    const uint32 leftControl = B_COMMAND_KEY | B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
    KeyEvent control = keyboard.Translate(kKeyLeftControl, XCB_MOD_MASK_SHIFT, true);
    EXPECT_EQ(control.newModifiers, (uint32)(B_SHIFT_KEY | B_LEFT_SHIFT_KEY | leftControl));

    KeyEvent release = keyboard.Translate(
        kKeyLeftShift, (uint16)XCB_MOD_MASK_SHIFT | (uint16)XCB_MOD_MASK_CONTROL, false);
    EXPECT_EQ(release.kind, KeyEvent::kModifiersOnly);
    EXPECT_EQ(release.newModifiers, leftControl);

    // Both Command keys held: letting go of one leaves the other's Command.
    const uint16 controlAndAlt = (uint16)XCB_MOD_MASK_CONTROL | (uint16)XCB_MOD_MASK_1;
    KeyEvent alt = keyboard.Translate(kKeyLeftAlt, XCB_MOD_MASK_CONTROL, true);
    EXPECT_EQ(alt.newModifiers, (uint32)(leftControl | B_LEFT_COMMAND_KEY));
    KeyEvent altUp = keyboard.Translate(kKeyLeftAlt, controlAndAlt, false);
    EXPECT_EQ(altUp.newModifiers, leftControl);
    keyboard.Translate(kKeyLeftAlt, XCB_MOD_MASK_CONTROL, true);
    KeyEvent controlUp = keyboard.Translate(kKeyLeftControl, controlAndAlt, false);
    EXPECT_EQ(controlUp.newModifiers, (uint32)(B_COMMAND_KEY | B_LEFT_COMMAND_KEY));

    // Caps Lock toggles its flag when pressed (the state says whether it was on).
    X11Keyboard locks(fConnection);
    KeyEvent capsOn = locks.Translate(kKeyCapsLock, 0, true);
    EXPECT_EQ(capsOn.kind, KeyEvent::kModifiersOnly);
    EXPECT_EQ(capsOn.newModifiers, (uint32)B_CAPS_LOCK);
    EXPECT_EQ(locks.Translate(kKeyCapsLock, XCB_MOD_MASK_LOCK, false).kind, KeyEvent::kNone);
    KeyEvent capsOff = locks.Translate(kKeyCapsLock, XCB_MOD_MASK_LOCK, true);
    EXPECT_EQ(capsOff.kind, KeyEvent::kModifiersOnly);
    EXPECT_EQ(capsOff.modifiers, (uint32)B_CAPS_LOCK);
    EXPECT_EQ(capsOff.newModifiers, 0u);

    // A key released that was never pressed here (pressed before the window had the
    // focus) says nothing.
    EXPECT_EQ(keyboard.Translate(kKeyE, 0, false).kind, KeyEvent::kNone);
}

// Maps a key the keymap leaves empty to a keysym for the length of a test, as xdotool
// does to type what the keymap lacks.
class SpareKey
{
public:
    SpareKey(xcb_connection_t* connection, xcb_keysym_t keysym) : fConnection(connection)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        uint8 count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), NULL);
        if (mapping == NULL)
            return;
        fPerKeycode = mapping->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int index = count - 1; index >= 0 && fKeycode == 0; index--) {
            bool empty = true;
            for (int level = 0; level < fPerKeycode; level++)
                empty = empty && keysyms[index * fPerKeycode + level] == XCB_NO_SYMBOL;
            if (empty)
                fKeycode = setup->min_keycode + index;
        }
        free(mapping);
        if (fKeycode != 0)
            _Map(keysym);
    }

    ~SpareKey()
    {
        if (fKeycode != 0)
            _Map(XCB_NO_SYMBOL);
    }

    uint8 Keycode() const { return fKeycode; }

private:
    void _Map(xcb_keysym_t keysym)
    {
        std::vector<xcb_keysym_t> keysyms(fPerKeycode, keysym);
        xcb_void_cookie_t cookie = xcb_change_keyboard_mapping_checked(fConnection, 1, fKeycode,
                                                                       fPerKeycode, keysyms.data());
        free(xcb_request_check(fConnection, cookie));
    }

    xcb_connection_t* fConnection;
    uint8 fKeycode = 0;
    uint8 fPerKeycode = 0;
};

TEST_F(X11KeyboardTest, DeadKeyComposesWithTheNextKey)
{
    X11Keyboard keyboard(fConnection);
    ASSERT_EQ(keyboard.Translate(kKeyE, 0, true).bytes, "e");
    keyboard.Translate(kKeyE, 0, false);
    EXPECT_FALSE(keyboard.IsComposeLoaded());

    // xdotool maps the same spare keys for the text it types.
    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    SpareKey deadAcute(fConnection, XKB_KEY_dead_acute);
    ASSERT_NE(deadAcute.Keycode(), 0) << "the keymap has no spare key";
    keyboard.KeymapChanged();

    EXPECT_EQ(keyboard.Translate(deadAcute.Keycode(), 0, true).kind, KeyEvent::kNone);
    EXPECT_TRUE(keyboard.IsComposeLoaded());
    EXPECT_EQ(keyboard.Translate(deadAcute.Keycode(), 0, false).kind, KeyEvent::kNone);
    KeyEvent composed = keyboard.Translate(kKeyE, 0, true);
    EXPECT_EQ(composed.kind, KeyEvent::kKey);
    EXPECT_EQ(composed.bytes, "\xc3\xa9");
    EXPECT_EQ(keyboard.Translate(kKeyE, 0, false).bytes, "\xc3\xa9");

    // The sequence is over: the next key types itself.
    EXPECT_EQ(keyboard.Translate(kKeyE, 0, true).bytes, "e");
}

} // namespace
