// The tables that turn X11 input (keysyms, keycodes, modifier and button state) into the
// platform's key bytes, key codes, modifier flags and mouse buttons. Every translation is a
// table lookup, so that each entry can be read, checked and tested on its own; nothing here
// depends on the bit layout of the values on either side.
#ifndef _X11_INPUT_TABLES_H
#define _X11_INPUT_TABLES_H

#include <SupportDefs.h>

namespace BPrivate {

// The key byte (B_TAB, B_ENTER, B_LEFT_ARROW, B_FUNCTION_KEY...) that a keysym produces
// whatever text the keyboard layout attaches to it, or 0 when the keysym is not one of
// those keys (then its text is the key's bytes).
uint8 KeyByteForKeysym(uint32 keysym);

// The platform's key code ("key" of a key message) of an X keycode from the evdev
// keycodes that X servers use on Linux, or 0 when the key has none.
uint32 KeyCodeForX11Keycode(uint32 x11Keycode);

// The modifier flags of the modifier key a keysym names (Shift_L gives B_SHIFT_KEY |
// B_LEFT_SHIFT_KEY, Alt_L B_COMMAND_KEY | B_LEFT_COMMAND_KEY, Control_L B_COMMAND_KEY |
// B_CONTROL_KEY | B_LEFT_CONTROL_KEY...), or 0 for other keys.
uint32 ModifiersForModifierKeysym(uint32 keysym);

// The lock flag (B_CAPS_LOCK, B_NUM_LOCK) that a lock key's keysym toggles, or 0.
uint32 LockForKeysym(uint32 keysym);

// The modifier flags for the modifier part of an X event's state field. Locks are
// included (B_CAPS_LOCK, B_NUM_LOCK); the left and right variants are not, the X state
// does not know them (see ModifiersForModifierKeysym).
uint32 ModifiersForX11State(uint16 state);

// The modifier part of an X event's state that picks the key's level and text: the state's
// modifier bits without Control, which is a Command key and types no control characters.
uint16 LevelModifiersForX11State(uint16 state);

// The mouse button flag (B_PRIMARY_MOUSE_BUTTON...) of an X button number, or 0 for the
// wheel and unknown buttons.
uint32 MouseButtonForX11Button(uint8 button);

// The mouse buttons held according to the pointer part of an X event's state field.
uint32 MouseButtonsForX11State(uint16 state);

// The wheel movement an X button number stands for: -1 up or left, +1 down or right.
// Returns false when the button is not a wheel button.
bool WheelDeltaForX11Button(uint8 button, float* deltaX, float* deltaY);

} // namespace BPrivate

#endif // _X11_INPUT_TABLES_H
