// The testing interface: input posted as the display would post it, then a wait until
// the window has handled it and drawn.
#include <WindowTesting.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>
#include <WindowList.h>

#include "backend/WindowData.h"

namespace BPrivate {

namespace {

const bigtime_t kInputTimeout = 2000000;

status_t _Post(BWindow* window, BMessage* message)
{
    if (window == NULL)
        return B_BAD_VALUE;
    message->AddInt64("when", system_time());
    status_t status = window->PostMessage(message);
    if (status != B_OK)
        return status;
    return WindowTesting::WaitForIdle(window, kInputTimeout);
}

BMessage _MouseMessage(uint32 what, BPoint where, uint32 buttons)
{
    BMessage message(what);
    message.AddPoint("where", where);
    message.AddInt32("buttons", (int32)buttons);
    message.AddInt32("modifiers", (int32)modifiers());
    return message;
}

// The platform's key code for the keys that have a byte of their own.
int32 _KeyCode(const char* bytes)
{
    switch ((unsigned char)bytes[0]) {
    case B_ESCAPE:
        return 0x01;
    case B_BACKSPACE:
        return 0x1e;
    case B_TAB:
        return 0x26;
    case B_ENTER:
        return 0x47;
    case B_SPACE:
        return 0x5e;
    case B_LEFT_ARROW:
        return 0x61;
    case B_RIGHT_ARROW:
        return 0x63;
    case B_UP_ARROW:
        return 0x57;
    case B_DOWN_ARROW:
        return 0x62;
    case B_INSERT:
        return 0x1f;
    case B_HOME:
        return 0x20;
    case B_PAGE_UP:
        return 0x21;
    case B_DELETE:
        return 0x34;
    case B_END:
        return 0x35;
    case B_PAGE_DOWN:
        return 0x36;
    default:
        return 0;
    }
}

BMessage _KeyMessage(uint32 what, const char* bytes, uint32 modifiers)
{
    BMessage message(what);
    message.AddString("bytes", bytes);
    for (const char* byte = bytes; *byte != '\0'; byte++)
        message.AddInt8("byte", (int8)*byte);
    message.AddInt32("key", _KeyCode(bytes));
    message.AddInt32("raw_char", (unsigned char)bytes[0]);
    message.AddInt32("modifiers", (int32)modifiers);
    return message;
}

} // namespace

status_t WindowTesting::MouseDown(BWindow* window, BPoint where, uint32 buttons, int32 clicks)
{
    BMessage message = _MouseMessage(B_MOUSE_DOWN, where, buttons);
    message.AddInt32("clicks", clicks);
    return _Post(window, &message);
}

status_t WindowTesting::MouseMoved(BWindow* window, BPoint where, uint32 buttons)
{
    BMessage message = _MouseMessage(B_MOUSE_MOVED, where, buttons);
    return _Post(window, &message);
}

status_t WindowTesting::MouseUp(BWindow* window, BPoint where)
{
    BMessage message = _MouseMessage(B_MOUSE_UP, where, 0);
    return _Post(window, &message);
}

status_t WindowTesting::Click(BWindow* window, BPoint where, int32 clicks)
{
    status_t status = MouseMoved(window, where, 0);
    if (status == B_OK)
        status = MouseDown(window, where, B_PRIMARY_MOUSE_BUTTON, clicks);
    if (status == B_OK)
        status = MouseUp(window, where);
    return status;
}

status_t WindowTesting::KeyPress(BWindow* window, const char* bytes, uint32 modifiers)
{
    if (window == NULL || bytes == NULL || bytes[0] == '\0')
        return B_BAD_VALUE;
    BMessage down = _KeyMessage(B_KEY_DOWN, bytes, modifiers);
    status_t status = _Post(window, &down);
    if (status != B_OK)
        return status;
    BMessage up = _KeyMessage(B_KEY_UP, bytes, modifiers);
    return _Post(window, &up);
}

status_t WindowTesting::TypeText(BWindow* window, const char* utf8)
{
    if (window == NULL || utf8 == NULL)
        return B_BAD_VALUE;
    const unsigned char* text = (const unsigned char*)utf8;
    while (*text != '\0') {
        int32 length = 1;
        if (*text >= 0xf0)
            length = 4;
        else if (*text >= 0xe0)
            length = 3;
        else if (*text >= 0xc0)
            length = 2;
        char character[5] = {};
        int32 i = 0;
        for (; i < length && text[i] != '\0'; i++)
            character[i] = (char)text[i];
        status_t status = KeyPress(window, character);
        if (status != B_OK)
            return status;
        text += i;
    }
    return B_OK;
}

status_t WindowTesting::WaitForIdle(BWindow* window, bigtime_t timeout)
{
    if (window == NULL)
        return B_BAD_VALUE;
    if (!window->fData->running)
        return B_NOT_ALLOWED;
    WindowData* data = window->fData;
    int64 ticket;
    {
        std::lock_guard<std::mutex> guard(data->idleLock);
        ticket = data->nextTicket++;
    }
    BMessage wake(kMsgWindowWake);
    wake.AddInt64("be:idle", ticket);
    status_t status = window->PostMessage(&wake);
    if (status != B_OK)
        return status;
    std::unique_lock<std::mutex> lock(data->idleLock);
    bool idle = data->idleCondition.wait_for(lock, std::chrono::microseconds(timeout),
                                             [data, ticket] { return data->idleTicket >= ticket; });
    return idle ? B_OK : B_TIMED_OUT;
}

status_t WindowTesting::ReadPixel(BWindow* window, BPoint where, rgb_color* color)
{
    if (window == NULL || color == NULL)
        return B_BAD_VALUE;
    if (window->LockWithTimeout(kInputTimeout) != B_OK)
        return B_TIMED_OUT;
    status_t status =
        window->fData->canvas.ReadPixel((int32)floorf(where.x), (int32)floorf(where.y), color);
    window->Unlock();
    return status;
}

status_t WindowTesting::WritePNG(BWindow* window, const char* path)
{
    if (window == NULL || path == NULL)
        return B_BAD_VALUE;
    if (window->LockWithTimeout(kInputTimeout) != B_OK)
        return B_TIMED_OUT;
    status_t status = window->fData->canvas.WritePNG(path);
    window->Unlock();
    return status;
}

BWindow* WindowTesting::FindWindow(const char* title, bigtime_t timeout)
{
    if (title == NULL)
        return NULL;
    bigtime_t deadline = system_time() + timeout;
    while (true) {
        for (int32 i = 0; i < WindowList::Count(); i++) {
            BWindow* window = dynamic_cast<BWindow*>(WindowList::At(i));
            if (window != NULL && !window->IsHidden() && window->fData->running &&
                strcmp(window->Title(), title) == 0)
                return window;
        }
        if (system_time() >= deadline)
            return NULL;
        snooze(5000);
    }
}

} // namespace BPrivate
