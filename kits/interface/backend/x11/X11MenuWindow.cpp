#include "X11MenuWindow.h"

#include "InputTables.h"
#include "X11Desktop.h"
#include "X11Display.h"

#include <AppDefs.h>
#include <Message.h>
#include <OS.h>

#include <cstdlib>

namespace BPrivate {

namespace {

const int32 kGrabAttempts = 50;
const bigtime_t kGrabRetryDelay = 10000;

const uint16 kPointerGrabMask =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

// Both grabs answer with a status byte in the same place; tries until it is a success.
template <typename Request>
bool Grab(Request request)
{
    for (int32 attempt = 0; attempt < kGrabAttempts; attempt++) {
        if (attempt > 0)
            snooze(kGrabRetryDelay);
        if (request() == XCB_GRAB_STATUS_SUCCESS)
            return true;
    }
    return false;
}

} // namespace

X11MenuWindow::X11MenuWindow(X11Display* display, BWindow* window,
                             const NativeWindowSettings& settings)
    : X11Window(display, window, settings), fDisplay(display), fConnection(display->Connection())
{
    if (InitCheck() == B_OK)
        _SetPopUpProperties();
}

void X11MenuWindow::_SetPopUpProperties()
{
    const uint32 overrideRedirect = 1;
    xcb_change_window_attributes(fConnection, ID(), XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_change_property(fConnection, XCB_PROP_MODE_REPLACE, ID(), fDisplay->Atoms().netWmWindowType,
                        XCB_ATOM_ATOM, 32, 1, &fDisplay->Desktop().Atoms().windowTypePopupMenu);
    xcb_flush(fConnection);
}

status_t X11MenuWindow::GrabInput()
{
    // All pointer events come to this window, in its coordinates, wherever the pointer is.
    fHoldsPointer = Grab([this]() {
        xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
            fConnection,
            xcb_grab_pointer(fConnection, 0, ID(), kPointerGrabMask, XCB_GRAB_MODE_ASYNC,
                             XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE,
                             XCB_CURRENT_TIME),
            NULL);
        uint8 status = reply != NULL ? reply->status : (uint8)XCB_GRAB_STATUS_INVALID_TIME;
        free(reply);
        return status;
    });
    if (!fHoldsPointer)
        return B_BUSY;
    _TellWherePointerIs();
    // Without the keyboard the menu still works with the mouse.
    fHoldsKeyboard = Grab([this]() {
        xcb_grab_keyboard_reply_t* reply =
            xcb_grab_keyboard_reply(fConnection,
                                    xcb_grab_keyboard(fConnection, 0, ID(), XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    NULL);
        uint8 status = reply != NULL ? reply->status : (uint8)XCB_GRAB_STATUS_INVALID_TIME;
        free(reply);
        return status;
    });
    xcb_flush(fConnection);
    return B_OK;
}

void X11MenuWindow::_TellWherePointerIs()
{
    // The window was on the screen a moment before it held the pointer. What the pointer did
    // meanwhile went to the window that had it (the one pressed to open the menu, during a
    // press), and a grab that starts reports no place: without this, a pointer dragged onto
    // an item while the menu was being shown would show nothing until it moved again.
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(fConnection, xcb_query_pointer(fConnection, ID()), NULL);
    if (pointer == NULL)
        return;
    if (pointer->same_screen) {
        BMessage* message = new BMessage(B_MOUSE_MOVED);
        message->AddInt64("when", system_time());
        message->AddPoint("where", BPoint(pointer->win_x, pointer->win_y));
        message->AddInt32("modifiers", (int32)ModifiersForX11State(pointer->mask));
        message->AddInt32("buttons", (int32)MouseButtonsForX11State(pointer->mask));
        PostToWindow(message);
    }
    free(pointer);
}

void X11MenuWindow::ReleaseInput()
{
    if (fHoldsPointer)
        xcb_ungrab_pointer(fConnection, XCB_CURRENT_TIME);
    if (fHoldsKeyboard)
        xcb_ungrab_keyboard(fConnection, XCB_CURRENT_TIME);
    fHoldsPointer = false;
    fHoldsKeyboard = false;
    xcb_flush(fConnection);
}

} // namespace BPrivate
