// The keyboard of the X11 display: the server's keymap through xkbcommon, turned into the
// platform's key messages. Everything is loaded when first needed: xkbcommon itself and the
// keymap at the first key event (the keymap again after the server's keymap changed), the
// compose table at the first key that starts a compose sequence. Used on the display thread
// only.
#ifndef _X11_KEYBOARD_H
#define _X11_KEYBOARD_H

#include <SupportDefs.h>

#include <array>
#include <string>

#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace BPrivate {

struct XkbLibrary;

struct KeyEvent
{
    enum Kind
    {
        kNone,         // nothing to tell the window (part of a compose sequence, say)
        kKey,          // a key that types bytes: B_KEY_DOWN or B_KEY_UP
        kModifiersOnly // a modifier key: only the modifiers changed
    };

    Kind kind = kNone;
    std::string bytes;       // UTF-8 text or a key byte (B_TAB...), never empty for kKey
    uint32 key = 0;          // the platform's key code
    int32 rawChar = 0;       // the key's character without modifiers
    uint32 modifiers = 0;    // the modifiers held with the key (before a modifier key changed)
    uint32 newModifiers = 0; // for kModifiersOnly: after the change
};

class X11Keyboard
{
public:
    explicit X11Keyboard(xcb_connection_t* connection);
    ~X11Keyboard();

    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // Translates a key press or release with the event's keycode and state.
    KeyEvent Translate(uint8 keycode, uint16 state, bool press);

    // The server's keymap changed (MappingNotify): reload it at the next key event.
    void KeymapChanged();

    // Takes the XKB extension's events (a new keymap); false for any other event.
    bool HandleExtensionEvent(const xcb_generic_event_t* event);

    // The window lost the keyboard: forget held modifier keys and any compose sequence.
    void FocusLost();

    // The modifiers of the last key or pointer event, left and right variants included.
    uint32 Modifiers(uint16 state) const;

    bool IsKeymapLoaded() const { return fState != NULL; }
    bool IsComposeLoaded() const { return fComposeTable != NULL; }

private:
    bool _EnsureKeymap();
    void _UnloadKeymap();
    bool _EnsureCompose();
    bool _Compose(uint32 keysym, std::string* text, bool* swallowed);

    xcb_connection_t* fConnection;
    const XkbLibrary* fXkb = NULL; // loaded with the first keymap
    xkb_context* fContext = NULL;
    xkb_keymap* fKeymap = NULL;
    xkb_state* fState = NULL;
    xkb_compose_table* fComposeTable = NULL;
    xkb_compose_state* fComposeState = NULL;
    bool fExtensionReady = false;
    bool fComposeFailed = false;
    int32 fDeviceID = -1;
    uint8 fFirstEvent = 0;
    uint32 fHeldSides = 0;
    // The bytes each held key typed when pressed: its release carries the same, and a key
    // whose press said nothing (a step of a compose sequence) has no release either.
    std::array<std::string, 256> fPressedBytes;
};

} // namespace BPrivate

#endif // _X11_KEYBOARD_H
