// Turns the X server's input events into the platform's input messages, in the field
// layout Display.h lists. Used on the display thread only.
#ifndef _X11_INPUT_H
#define _X11_INPUT_H

#include "ClickCounter.h"
#include "X11Keyboard.h"

#include <xcb/xcb.h>

class BMessage;

namespace BPrivate {

class X11Input
{
public:
    explicit X11Input(xcb_connection_t* connection);

    // The message for an input event (press, release, motion, crossing, key), or NULL
    // when the event means nothing to the window. The caller owns the message.
    BMessage* ButtonPressed(const xcb_button_press_event_t* event);
    BMessage* ButtonReleased(const xcb_button_release_event_t* event);
    BMessage* PointerMoved(const xcb_motion_notify_event_t* event);
    BMessage* PointerLeft(const xcb_leave_notify_event_t* event);
    BMessage* PointerEntered(const xcb_enter_notify_event_t* event);
    BMessage* KeyChanged(const xcb_key_press_event_t* event, bool press);

    void KeymapChanged() { fKeyboard.KeymapChanged(); }
    bool HandleExtensionEvent(const xcb_generic_event_t* event)
    {
        return fKeyboard.HandleExtensionEvent(event);
    }
    void FocusLost();

    const X11Keyboard& Keyboard() const { return fKeyboard; }

private:
    BMessage* _PointerMessage(uint32 what, int16 x, int16 y, uint16 state, uint32 buttons);

    X11Keyboard fKeyboard;
    ClickCounter fClicks;
};

} // namespace BPrivate

#endif // _X11_INPUT_H
