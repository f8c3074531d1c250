/*
 * Builds at most one BMessage for each event and hands it back, or NULL when the window has
 * nothing to learn. Button, motion and crossing events end in _PointerMessage, while keys go
 * through fKeyboard. That keyboard also remembers which modifier keys are held and adds them to
 * pointer messages, so events must come in the order the server sent them. fClicks carries a run
 * of clicks from one press to the next until leaving, typing or loss of focus ends it.
 */
#include "X11Input.h"

#include "InputTables.h"

#include <AppDefs.h>
#include <Message.h>
#include <OS.h>
#include <Point.h>

namespace BPrivate {

X11Input::X11Input(xcb_connection_t* connection) : fKeyboard(connection) {}

BMessage* X11Input::ButtonPressed(const xcb_button_press_event_t* event)
{
    float deltaX = 0;
    float deltaY = 0;
    // X reports wheel steps as button presses. They are taken out first, so that they touch
    // neither the click run nor the held buttons.
    if (WheelDeltaForX11Button(event->detail, &deltaX, &deltaY)) {
        BMessage* message = new BMessage(B_MOUSE_WHEEL_CHANGED);
        message->AddInt64("when", system_time());
        message->AddFloat("be:wheel_delta_x", deltaX);
        message->AddFloat("be:wheel_delta_y", deltaY);
        return message;
    }

    uint32 button = MouseButtonForX11Button(event->detail);
    if (button == 0)
        return NULL;
    // The state is the one before the press: add the button that went down.
    uint32 buttons = MouseButtonsForX11State(event->state) | button;
    BMessage* message =
        _PointerMessage(B_MOUSE_DOWN, event->event_x, event->event_y, event->state, buttons);
    // The server's time is used, so a delay in our queue does not stretch the gap between clicks.
    // It is in milliseconds: presses 250 apart become 250000 microseconds. The cast comes first
    // because the product can exceed 32 bits.
    int32 clicks = fClicks.Press(event->event, button, event->event_x, event->event_y,
                                 (bigtime_t)event->time * 1000);
    message->AddInt32("clicks", clicks);
    return message;
}

BMessage* X11Input::ButtonReleased(const xcb_button_release_event_t* event)
{
    uint32 button = MouseButtonForX11Button(event->detail);
    if (button == 0)
        return NULL;
    // The state is from before the release and still holds this button, so it is taken out.
    uint32 buttons = MouseButtonsForX11State(event->state) & ~button;
    return _PointerMessage(B_MOUSE_UP, event->event_x, event->event_y, event->state, buttons);
}

BMessage* X11Input::PointerMoved(const xcb_motion_notify_event_t* event)
{
    return _PointerMessage(B_MOUSE_MOVED, event->event_x, event->event_y, event->state,
                           MouseButtonsForX11State(event->state));
}

BMessage* X11Input::PointerLeft(const xcb_leave_notify_event_t* event)
{
    // The crossing of a grab that starts says nothing about where the pointer is; the one of
    // a grab that ends says where it is now.
    if (event->mode == XCB_NOTIFY_MODE_GRAB)
        return NULL;
    fClicks.Reset();
    return _PointerMessage(B_MOUSE_MOVED, event->event_x, event->event_y, event->state,
                           MouseButtonsForX11State(event->state));
}

BMessage* X11Input::PointerEntered(const xcb_enter_notify_event_t* event)
{
    // As for leaving. A window that comes to lie under a pointer that stands still hears of
    // the pointer only from this.
    if (event->mode == XCB_NOTIFY_MODE_GRAB)
        return NULL;
    return _PointerMessage(B_MOUSE_MOVED, event->event_x, event->event_y, event->state,
                           MouseButtonsForX11State(event->state));
}

BMessage* X11Input::KeyChanged(const xcb_key_press_event_t* event, bool press)
{
    // Releases must be translated too, since they clear the held modifier keys.
    KeyEvent key = fKeyboard.Translate(event->detail, event->state, press);
    if (key.kind == KeyEvent::kNone)
        return NULL;

    bigtime_t when = system_time();
    if (key.kind == KeyEvent::kModifiersOnly) {
        BMessage* message = new BMessage(B_MODIFIERS_CHANGED);
        message->AddInt64("when", when);
        message->AddInt32("modifiers", (int32)key.newModifiers);
        message->AddInt32("be:old_modifiers", (int32)key.modifiers);
        return message;
    }

    // Modifier keys have returned above, so pressing Shift between two clicks does not end the
    // run.
    if (press)
        fClicks.Reset();
    BMessage* message = new BMessage(press ? B_KEY_DOWN : B_KEY_UP);
    message->AddInt64("when", when);
    message->AddInt32("modifiers", (int32)key.modifiers);
    message->AddInt32("key", (int32)key.key);
    message->AddInt32("raw_char", key.rawChar);
    message->AddString("bytes", key.bytes.c_str());
    // One "byte" entry for each UTF-8 byte: "é" (C3 A9) adds -61 and -87.
    for (char byte : key.bytes)
        message->AddInt8("byte", (int8)byte);
    return message;
}

void X11Input::FocusLost()
{
    // Keys held now may be released in another window; their modifiers would otherwise stick.
    fKeyboard.FocusLost();
    fClicks.Reset();
}

BMessage* X11Input::_PointerMessage(uint32 what, int16 x, int16 y, uint16 state, uint32 buttons)
{
    BMessage* message = new BMessage(what);
    message->AddInt64("when", system_time());
    message->AddPoint("where", BPoint(x, y));
    message->AddInt32("modifiers", (int32)fKeyboard.Modifiers(state));
    message->AddInt32("buttons", (int32)buttons);
    return message;
}

} // namespace BPrivate
