// A click in another program's window, sent as that program's display would deliver it.
#ifndef REMOTE_CLICK_H
#define REMOTE_CLICK_H

#include <AppDefs.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Point.h>
#include <View.h>

// The press (B_MOUSE_DOWN) or the release (B_MOUSE_UP) of a click of the first button at
// where, in window coordinates, as a display delivers it.
inline BMessage ClickEvent(uint32 what, BPoint where)
{
    BMessage event(what);
    event.AddPoint("where", where);
    event.AddInt32("buttons", what == B_MOUSE_DOWN ? B_PRIMARY_MOUSE_BUTTON : 0);
    event.AddInt32("modifiers", 0);
    event.AddInt32("clicks", 1);
    event.AddInt64("when", system_time());
    return event;
}

// Presses and releases the first button at where (window coordinates) in the window of that
// title of the application of that signature; returns once the window has handled the
// release (the kit answers an input event with B_NO_REPLY), or after a few seconds.
inline status_t RemoteClick(const char* signature, const char* window, BPoint where)
{
    for (uint32 what : {uint32(B_MOUSE_DOWN), uint32(B_MOUSE_UP)}) {
        BMessage event = ClickEvent(what, where);
        event.AddSpecifier("Window", window);
        BMessage reply;
        status_t status = BMessenger(signature).SendMessage(&event, &reply, 3000000, 3000000);
        if (status != B_OK)
            return status;
    }
    return B_OK;
}

#endif // REMOTE_CLICK_H
