// The pointer and the keyboard held by one window, an open menu: the display sends that
// window all input, and the test hooks, which have no server to do it, send it there too.
#include <WindowPrivate.h>

#include <mutex>

#include "backend/Display.h"
#include "backend/WindowData.h"

namespace BPrivate {

namespace {

std::mutex sGrabLock;
WindowPrivate::InputGrab sGrab;

} // namespace

status_t WindowPrivate::GrabInput(BWindow* window)
{
    if (window == NULL || window->fData->native == NULL)
        return B_BAD_VALUE;
    status_t status = window->fData->native->GrabInput();
    if (status != B_OK)
        return status;
    std::lock_guard<std::mutex> guard(sGrabLock);
    sGrab.window = window;
    sGrab.messenger = BMessenger(window);
    sGrab.frame = window->Frame();
    sGrab.idle = window->fData->idle;
    return B_OK;
}

void WindowPrivate::ReleaseInput(BWindow* window)
{
    {
        std::lock_guard<std::mutex> guard(sGrabLock);
        if (window == NULL || sGrab.window != window)
            return;
        sGrab = InputGrab();
    }
    if (window->fData->native != NULL)
        window->fData->native->ReleaseInput();
}

WindowPrivate::InputGrab WindowPrivate::CurrentInputGrab()
{
    std::lock_guard<std::mutex> guard(sGrabLock);
    return sGrab;
}

void WindowPrivate::GetMouse(const BWindow* window, BPoint* where, uint32* buttons)
{
    window->_GetMouse(where, buttons);
}

void WindowPrivate::ForgetMouse(BWindow* window)
{
    window->fMouseGrab = NULL;
    window->fData->mouseButtons = 0;
}

} // namespace BPrivate
