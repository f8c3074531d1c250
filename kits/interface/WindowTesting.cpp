// The testing interface: input posted as the display would post it, then a wait until
// the window has handled it and drawn.
#include <WindowTesting.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Window.h>
#include <WindowList.h>
#include <WindowPrivate.h>

#include "backend/WindowData.h"

namespace BPrivate {

namespace {

const bigtime_t kInputTimeout = 2000000;

// What a test holds of a window: a messenger, which fails once the window is gone, and the
// idle state, which outlives it. Taken while the window is known to exist, so that a window
// that an event closes (an alert) is never touched afterwards.
struct Target
{
    // Only compared, never touched: the window may be gone.
    const BWindow* window = NULL;
    BMessenger messenger;
    std::shared_ptr<IdleState> idle;
    bool running = false;
    // On the screen; it stays put while a test gives the window input. Known for the window
    // that holds the input; another's is read when input for it goes to that one.
    BRect frame;
};

Target _TargetOf(BWindow* window)
{
    Target target;
    if (window == NULL)
        return target;
    target.window = window;
    target.messenger = BMessenger(window);
    target.idle = WindowTesting::_IdleStateOf(window);
    target.running = WindowTesting::_IsRunning(window);
    return target;
}

// Where the window is on the screen. Read under its lock, since a window may move itself on
// its own thread at any moment; a window whose thread keeps its lock (waiting in a
// synchronous Go() of a menu) moves nowhere meanwhile and is read as it is. Invalid once the
// window is gone.
BRect _FrameOf(const Target& target)
{
    const bigtime_t kBusyWindowWait = 50000;
    status_t locked = target.messenger.LockTargetWithTimeout(kBusyWindowWait);
    if (locked != B_OK && locked != B_TIMED_OUT)
        return BRect();
    BLooper* looper = NULL;
    target.messenger.Target(&looper);
    BWindow* window = dynamic_cast<BWindow*>(looper);
    BRect frame = window != NULL ? window->Frame() : BRect();
    if (locked == B_OK)
        looper->Unlock();
    return frame;
}

// The window that holds the input, as a target, when it is another than target.
bool _InputGrabber(const Target& target, Target* grabber)
{
    WindowPrivate::InputGrab grab = WindowPrivate::CurrentInputGrab();
    if (grab.window == NULL || grab.window == target.window)
        return false;
    grabber->window = grab.window;
    grabber->messenger = grab.messenger;
    grabber->idle = grab.idle;
    grabber->running = true;
    grabber->frame = grab.frame;
    return true;
}

status_t _WaitForIdle(const Target& target, bigtime_t timeout)
{
    if (target.idle == NULL)
        return B_BAD_VALUE;
    if (!target.running)
        return B_NOT_ALLOWED;
    IdleState& idle = *target.idle;
    int64 ticket;
    {
        std::lock_guard<std::mutex> guard(idle.lock);
        if (idle.gone)
            return B_OK;
        ticket = idle.nextTicket++;
    }
    BMessage wake(kMsgWindowWake);
    wake.AddInt64("be:idle", ticket);
    if (target.messenger.SendMessage(&wake) != B_OK) {
        // The window has gone meanwhile: whatever it was asked was handled.
        std::lock_guard<std::mutex> guard(idle.lock);
        return idle.gone ? B_OK : B_ERROR;
    }
    std::unique_lock<std::mutex> lock(idle.lock);
    bool done = idle.condition.wait_for(lock, std::chrono::microseconds(timeout), [&idle, ticket] {
        return idle.idleTicket >= ticket || idle.gone;
    });
    return done ? B_OK : B_TIMED_OUT;
}

// True once the window has been deleted (or its looper is gone).
bool _IsGone(const Target& target)
{
    {
        std::lock_guard<std::mutex> guard(target.idle->lock);
        if (target.idle->gone)
            return true;
    }
    return !target.messenger.IsValid();
}

status_t _Post(const Target& target, BMessage* message)
{
    if (target.idle == NULL)
        return B_BAD_VALUE;
    Target grabber;
    if (_InputGrabber(target, &grabber)) {
        BPoint where;
        BRect frame;
        if (message->FindPoint("where", &where) == B_OK && (frame = _FrameOf(target)).IsValid())
            message->ReplacePoint("where", where + frame.LeftTop() - grabber.frame.LeftTop());
        return _Post(grabber, message);
    }
    // Input that a modal window keeps from this one never reaches it, as on the display.
    if (!WindowPrivate::AcceptsUserInput(target.window, message->what))
        return B_OK;
    message->AddInt64("when", system_time());
    status_t status = target.messenger.SendMessage(message);
    if (status != B_OK)
        return status;
    return _WaitForIdle(target, kInputTimeout);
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

status_t _MouseDown(const Target& target, BPoint where, uint32 buttons, int32 clicks)
{
    BMessage message = _MouseMessage(B_MOUSE_DOWN, where, buttons);
    message.AddInt32("clicks", clicks);
    return _Post(target, &message);
}

status_t _MouseMoved(const Target& target, BPoint where, uint32 buttons)
{
    BMessage message = _MouseMessage(B_MOUSE_MOVED, where, buttons);
    return _Post(target, &message);
}

status_t _MouseUp(const Target& target, BPoint where)
{
    BMessage message = _MouseMessage(B_MOUSE_UP, where, 0);
    return _Post(target, &message);
}

status_t _KeyPress(const Target& target, const char* bytes, uint32 modifiers)
{
    BMessage down = _KeyMessage(B_KEY_DOWN, bytes, modifiers);
    status_t status = _Post(target, &down);
    if (status != B_OK)
        return status;
    // A key that closed the window has no release to hear.
    if (_IsGone(target))
        return B_OK;
    BMessage up = _KeyMessage(B_KEY_UP, bytes, modifiers);
    return _Post(target, &up);
}

} // namespace

std::shared_ptr<IdleState> WindowTesting::_IdleStateOf(BWindow* window)
{
    return window->fData->idle;
}

bool WindowTesting::_IsRunning(BWindow* window)
{
    return window->fData->running;
}

status_t WindowTesting::MouseDown(BWindow* window, BPoint where, uint32 buttons, int32 clicks)
{
    return _MouseDown(_TargetOf(window), where, buttons, clicks);
}

status_t WindowTesting::MouseMoved(BWindow* window, BPoint where, uint32 buttons)
{
    return _MouseMoved(_TargetOf(window), where, buttons);
}

status_t WindowTesting::MouseUp(BWindow* window, BPoint where)
{
    return _MouseUp(_TargetOf(window), where);
}

status_t WindowTesting::Click(BWindow* window, BPoint where, int32 clicks)
{
    Target target = _TargetOf(window);
    // A window too busy to keep up (one blocked in an alert) still gets the whole click, as
    // from the display; the first failure is what the caller hears of.
    status_t status = _MouseMoved(target, where, 0);
    status_t pressed = _MouseDown(target, where, B_PRIMARY_MOUSE_BUTTON, clicks);
    if (status == B_OK)
        status = pressed;
    // A press that closed the window (an alert's button) has no release to hear.
    if ((pressed == B_OK || pressed == B_TIMED_OUT) && !_IsGone(target)) {
        status_t released = _MouseUp(target, where);
        if (status == B_OK)
            status = released;
    }
    return status;
}

status_t WindowTesting::Wheel(BWindow* window, float deltaX, float deltaY)
{
    BMessage message(B_MOUSE_WHEEL_CHANGED);
    message.AddFloat("be:wheel_delta_x", deltaX);
    message.AddFloat("be:wheel_delta_y", deltaY);
    return _Post(_TargetOf(window), &message);
}

status_t WindowTesting::KeyPress(BWindow* window, const char* bytes, uint32 modifiers)
{
    if (window == NULL || bytes == NULL || bytes[0] == '\0')
        return B_BAD_VALUE;
    return _KeyPress(_TargetOf(window), bytes, modifiers);
}

status_t WindowTesting::TypeText(BWindow* window, const char* utf8)
{
    if (window == NULL || utf8 == NULL)
        return B_BAD_VALUE;
    Target target = _TargetOf(window);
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
        status_t status = _KeyPress(target, character, 0);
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
    return _WaitForIdle(_TargetOf(window), timeout);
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

const BWindow* WindowTesting::InputGrabWindow()
{
    return WindowPrivate::CurrentInputGrab().window;
}

status_t WindowTesting::WriteScreenPNG(const char* path, BRect area)
{
    if (path == NULL || !area.IsValid())
        return B_BAD_VALUE;
    Canvas screen;
    status_t status = screen.SetSize((int32)area.Width() + 1, (int32)area.Height() + 1);
    if (status != B_OK)
        return status;
    screen.Fill(ui_color(B_DESKTOP_COLOR));
    // Through the windows' registry tokens: a window may quit on its own thread meanwhile.
    std::vector<int64> tokens;
    for (int32 i = 0; i < WindowList::Count(); i++) {
        int64 token = LooperPrivate::TokenOf(WindowList::At(i));
        if (token != 0)
            tokens.push_back(token);
    }
    for (int64 token : tokens) {
        std::shared_ptr<LooperState> state = LooperPrivate::StateOf(token);
        if (!state || LooperPrivate::Lock(state, kInputTimeout) != B_OK)
            continue;
        BWindow* window = dynamic_cast<BWindow*>(LooperPrivate::LooperOf(token));
        if (window != NULL && !window->IsHidden() && window->fData->canvas.IsValid()) {
            BRect frame = window->Frame();
            screen.CopyFrom(window->fData->canvas, (int32)(frame.left - area.left),
                            (int32)(frame.top - area.top));
        }
        LooperPrivate::Unlock(state);
    }
    return screen.WritePNG(path);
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
