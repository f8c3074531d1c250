#include "X11Keyboard.h"

#include "InputTables.h"

#include <InterfaceDefs.h>

#include <cstdlib>
#include <cstring>

#include "XkbLibrary.h"

namespace BPrivate {

namespace {

// The modifier flags that the X state cannot tell: which side's key is held, and Menu.
const uint32 kSideModifiers = B_LEFT_SHIFT_KEY | B_RIGHT_SHIFT_KEY | B_LEFT_COMMAND_KEY |
                              B_RIGHT_COMMAND_KEY | B_LEFT_CONTROL_KEY | B_RIGHT_CONTROL_KEY |
                              B_LEFT_OPTION_KEY | B_RIGHT_OPTION_KEY | B_MENU_KEY;

struct SideEntry
{
    uint32 sides;
    uint32 general;
};

const SideEntry kSides[] = {
    {B_LEFT_SHIFT_KEY | B_RIGHT_SHIFT_KEY, B_SHIFT_KEY},
    {B_LEFT_COMMAND_KEY | B_RIGHT_COMMAND_KEY, B_COMMAND_KEY},
    {B_LEFT_CONTROL_KEY | B_RIGHT_CONTROL_KEY, B_CONTROL_KEY | B_COMMAND_KEY},
    {B_LEFT_OPTION_KEY | B_RIGHT_OPTION_KEY, B_OPTION_KEY},
};

// Releasing one Shift key leaves B_SHIFT_KEY set while the other one is held.
uint32 GeneralModifiersForSides(uint32 sides)
{
    uint32 general = 0;
    for (const SideEntry& entry : kSides) {
        if ((sides & entry.sides) != 0)
            general |= entry.general;
    }
    return general;
}

// Compose sequences start with a dead key or with the Compose (Multi) key; only then is
// the compose table worth its parsing.
bool StartsComposeSequence(xkb_keysym_t keysym)
{
    return keysym == XKB_KEY_Multi_key ||
           (keysym >= XKB_KEY_dead_grave && keysym <= XKB_KEY_dead_longsolidusoverlay);
}

const char* ComposeLocale()
{
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : names) {
        const char* value = getenv(name);
        if (value != NULL && value[0] != '\0')
            return value;
    }
    return "C";
}

int32 RawCharFor(const XkbLibrary* xkb, xkb_keymap* keymap, xkb_state* state, uint8 keycode)
{
    xkb_layout_index_t layout = xkb->xkb_state_key_get_layout(state, keycode);
    const xkb_keysym_t* symbols = NULL;
    int count = xkb->xkb_keymap_key_get_syms_by_level(
        keymap, keycode, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0, &symbols);
    if (count < 1)
        return 0;
    uint8 keyByte = KeyByteForKeysym(symbols[0]);
    if (keyByte != 0)
        return keyByte;
    uint32 character = xkb->xkb_keysym_to_utf32(symbols[0]);
    return character < 0x80 ? (int32)character : 0;
}

} // namespace

X11Keyboard::X11Keyboard(xcb_connection_t* connection) : fConnection(connection) {}

X11Keyboard::~X11Keyboard()
{
    _UnloadKeymap();
    if (fXkb == NULL)
        return;
    fXkb->xkb_compose_state_unref(fComposeState);
    fXkb->xkb_compose_table_unref(fComposeTable);
    fXkb->xkb_context_unref(fContext);
}

void X11Keyboard::KeymapChanged()
{
    _UnloadKeymap();
}

bool X11Keyboard::HandleExtensionEvent(const xcb_generic_event_t* event)
{
    if (!fExtensionReady || (event->response_type & ~0x80) != fFirstEvent)
        return false;
    // Every XKB event shares one event code; the second byte tells which it is.
    uint8 kind = ((const uint8*)event)[1];
    if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY)
        KeymapChanged();
    return true;
}

void X11Keyboard::FocusLost()
{
    fHeldSides = 0;
    for (std::string& bytes : fPressedBytes)
        bytes.clear();
    if (fComposeState != NULL)
        fXkb->xkb_compose_state_reset(fComposeState);
}

uint32 X11Keyboard::Modifiers(uint16 state) const
{
    return ModifiersForX11State(state) | (fHeldSides & kSideModifiers);
}

KeyEvent X11Keyboard::Translate(uint8 keycode, uint16 state, bool press)
{
    KeyEvent event;
    event.modifiers = Modifiers(state);
    if (!_EnsureKeymap())
        return event;

    // The event's state is the keyboard's at the time of the event: its modifier bits and
    // its group (bits 13 and 14 once XKB is in use).
    fXkb->xkb_state_update_mask(fState, LevelModifiersForX11State(state), 0, 0, 0, 0,
                                (state >> 13) & 0x3);
    xkb_keysym_t keysym = fXkb->xkb_state_key_get_one_sym(fState, keycode);

    uint32 modifierKey = ModifiersForModifierKeysym(keysym);
    if (modifierKey != 0) {
        if (press)
            fHeldSides |= modifierKey & kSideModifiers;
        else
            fHeldSides &= ~(modifierKey & kSideModifiers);
        event.kind = KeyEvent::kModifiersOnly;
        event.newModifiers = press ? event.modifiers | modifierKey : event.modifiers & ~modifierKey;
        event.newModifiers |= GeneralModifiersForSides(fHeldSides) | fHeldSides;
        return event;
    }

    // A lock key changes the modifiers when pressed; its release changes nothing.
    uint32 lock = LockForKeysym(keysym);
    if (lock != 0) {
        if (!press)
            return event;
        event.kind = KeyEvent::kModifiersOnly;
        event.newModifiers = event.modifiers ^ lock;
        return event;
    }

    event.key = KeyCodeForX11Keycode(keycode);
    event.rawChar = RawCharFor(fXkb, fKeymap, fState, keycode);
    if (!press) {
        // The keymap may have changed since the press (a tool that types by remapping
        // a spare key does so), so the press's bytes are the ones that count.
        event.bytes.swap(fPressedBytes[keycode]);
        if (!event.bytes.empty())
            event.kind = KeyEvent::kKey;
        return event;
    }

    std::string composed;
    bool swallowed = false;
    if (_Compose(keysym, &composed, &swallowed) && swallowed)
        return event;

    uint8 keyByte = KeyByteForKeysym(keysym);
    if (keyByte != 0) {
        event.bytes.assign(1, (char)keyByte);
    } else if (!composed.empty()) {
        event.bytes = composed;
    } else {
        char text[64];
        int length = fXkb->xkb_state_key_get_utf8(fState, keycode, text, sizeof(text));
        if (length > 0 && (size_t)length < sizeof(text))
            event.bytes.assign(text, length);
    }
    if (event.bytes.empty())
        return event;
    fPressedBytes[keycode] = event.bytes;
    event.kind = KeyEvent::kKey;
    return event;
}

bool X11Keyboard::_EnsureKeymap()
{
    if (fState != NULL)
        return true;
    if (fXkb == NULL)
        fXkb = LoadXkbLibrary();
    if (fXkb == NULL)
        return false;

    if (!fExtensionReady) {
        if (fXkb->xkb_x11_setup_xkb_extension(
                fConnection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, NULL, NULL, &fFirstEvent, NULL) == 0) {
            return false;
        }
        fDeviceID = fXkb->xkb_x11_get_core_keyboard_device_id(fConnection);
        if (fDeviceID < 0)
            return false;
        fExtensionReady = true;
        // A client of the XKB extension no longer gets the core MappingNotify: ask for
        // the extension's own notices of a changed keymap. Held keys repeat as presses
        // only, without the core protocol's made-up releases.
        const uint16 keymapEvents =
            XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
        fXkb->xcb_xkb_select_events(fConnection, fDeviceID, keymapEvents, 0, keymapEvents, 0xff,
                                    0xff, NULL);
        const uint32 repeatFlag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
        free(fXkb->xcb_xkb_per_client_flags_reply(
            fConnection,
            fXkb->xcb_xkb_per_client_flags(fConnection, fDeviceID, repeatFlag, repeatFlag, 0, 0, 0),
            NULL));
    }
    if (fContext == NULL) {
        fContext = fXkb->xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (fContext == NULL)
            return false;
    }

    fKeymap = fXkb->xkb_x11_keymap_new_from_device(fContext, fConnection, fDeviceID,
                                                   XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (fKeymap == NULL)
        return false;
    fState = fXkb->xkb_state_new(fKeymap);
    if (fState == NULL) {
        _UnloadKeymap();
        return false;
    }
    return true;
}

void X11Keyboard::_UnloadKeymap()
{
    if (fXkb == NULL)
        return;
    fXkb->xkb_state_unref(fState);
    fState = NULL;
    fXkb->xkb_keymap_unref(fKeymap);
    fKeymap = NULL;
}

bool X11Keyboard::_EnsureCompose()
{
    if (fComposeState != NULL)
        return true;
    if (fComposeFailed || fContext == NULL)
        return false;

    fComposeTable = fXkb->xkb_compose_table_new_from_locale(fContext, ComposeLocale(),
                                                            XKB_COMPOSE_COMPILE_NO_FLAGS);
    // The plain C locale has no table of its own; the UTF-8 one serves it.
    if (fComposeTable == NULL) {
        fComposeTable = fXkb->xkb_compose_table_new_from_locale(fContext, "C.UTF-8",
                                                                XKB_COMPOSE_COMPILE_NO_FLAGS);
    }
    if (fComposeTable != NULL)
        fComposeState = fXkb->xkb_compose_state_new(fComposeTable, XKB_COMPOSE_STATE_NO_FLAGS);
    if (fComposeState == NULL) {
        fComposeFailed = true;
        return false;
    }
    return true;
}

// Feeds a pressed key's keysym to the compose state. Returns true when composing is
// under way; then swallowed says whether the key belongs to an unfinished (or cancelled)
// sequence, and text holds the result of a finished one.
bool X11Keyboard::_Compose(uint32 keysym, std::string* text, bool* swallowed)
{
    if (fComposeState == NULL && !StartsComposeSequence(keysym))
        return false;
    if (!_EnsureCompose())
        return false;
    if (fXkb->xkb_compose_state_feed(fComposeState, keysym) == XKB_COMPOSE_FEED_IGNORED)
        return false;

    switch (fXkb->xkb_compose_state_get_status(fComposeState)) {
    case XKB_COMPOSE_COMPOSING:
        *swallowed = true;
        return true;
    case XKB_COMPOSE_COMPOSED: {
        char buffer[64];
        int length = fXkb->xkb_compose_state_get_utf8(fComposeState, buffer, sizeof(buffer));
        fXkb->xkb_compose_state_reset(fComposeState);
        if (length > 0 && (size_t)length < sizeof(buffer))
            text->assign(buffer, length);
        *swallowed = text->empty();
        return true;
    }
    case XKB_COMPOSE_CANCELLED:
        fXkb->xkb_compose_state_reset(fComposeState);
        *swallowed = true;
        return true;
    case XKB_COMPOSE_NOTHING:
    default:
        return false;
    }
}

} // namespace BPrivate
