#include "Display.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>

#include <Application.h>
#include <ClipboardBacking.h>
#include <Message.h>
#include <Window.h>
#include <WindowPrivate.h>

namespace BPrivate {

namespace {

Display* _Choose()
{
    const char* wanted = getenv("BE_DISPLAY");
    bool forceX11 = false;
    if (wanted != NULL && wanted[0] != '\0') {
        if (strcmp(wanted, "offscreen") == 0)
            return CreateOffscreenDisplay();
        if (strcmp(wanted, "x11") == 0)
            forceX11 = true;
        else
            fprintf(stderr, "BE_DISPLAY=%s is neither \"x11\" nor \"offscreen\"\n", wanted);
    }
    const char* x11Display = getenv("DISPLAY");
    bool x11Named = x11Display != NULL && x11Display[0] != '\0';
    if (!forceX11 && !x11Named)
        return CreateOffscreenDisplay();
    Display* display = CreateX11Display();
    if (display != NULL)
        return display;

    // Drawing offscreen instead would leave a program running that nobody can see. The
    // display is chosen from whichever thread first needs it, while other threads run:
    // _exit() runs no destructor under their feet.
    if (x11Named)
        fprintf(stderr, "%s: cannot open display \"%s\"\n", program_invocation_short_name,
                x11Display);
    else
        fprintf(stderr, "%s: BE_DISPLAY=x11 but DISPLAY is not set\n",
                program_invocation_short_name);
    fflush(stdout);
    fflush(stderr);
    _exit(1);
}

// The stores of clipboards that live in this process, by name.
ClipboardBacking* _LocalBacking(const char* name)
{
    // Never destroyed: a window thread may still paste while the process exits.
    static std::mutex* sLock = new std::mutex;
    static auto* sBackings = new std::map<std::string, LocalClipboardBacking*>;
    std::lock_guard<std::mutex> guard(*sLock);
    LocalClipboardBacking*& backing = (*sBackings)[name];
    if (backing == NULL)
        backing = new LocalClipboardBacking;
    return backing;
}

// Every native window of the process, so that a change of the screen reaches them all.
// Never destroyed: a display thread may still report a change while the process exits.
std::mutex& _NativeWindowsLock()
{
    static std::mutex* sLock = new std::mutex;
    return *sLock;
}

std::set<NativeWindow*>& _NativeWindows()
{
    static auto* sWindows = new std::set<NativeWindow*>;
    return *sWindows;
}

} // namespace

NativeWindow::NativeWindow(BWindow* window) : fWindow(window)
{
    std::lock_guard<std::mutex> guard(_NativeWindowsLock());
    _NativeWindows().insert(this);
}

NativeWindow::~NativeWindow()
{
    std::lock_guard<std::mutex> guard(_NativeWindowsLock());
    _NativeWindows().erase(this);
}

void NativeWindow::NotifyScreenChanged()
{
    std::lock_guard<std::mutex> guard(_NativeWindowsLock());
    for (NativeWindow* window : _NativeWindows())
        window->PostToWindow(new BMessage(kMsgDisplayScreenChanged));
}

status_t NativeWindow::PostToWindow(BMessage* message)
{
    if (message == NULL)
        return B_BAD_VALUE;
    status_t status = B_ERROR;
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (fWindow != NULL && !WindowPrivate::AcceptsUserInput(fWindow, message->what))
            status = B_OK;
        else if (fWindow != NULL)
            status = fWindow->PostMessage(message);
    }
    delete message;
    return status;
}

void NativeWindow::DetachWindow()
{
    std::lock_guard<std::mutex> guard(fLock);
    fWindow = NULL;
}

Display::~Display() {}

ClipboardBacking* Display::SelectionBacking(SelectionKind kind)
{
    return _LocalBacking(kind == kPrimarySelection ? kPrimarySelectionName : "system");
}

ClipboardBacking* ClipboardBackingFor(const char* name)
{
    if (name == NULL || strcmp(name, "system") == 0)
        return Display::Default()->SelectionBacking(kClipboardSelection);
    if (strcmp(name, kPrimarySelectionName) == 0)
        return Display::Default()->SelectionBacking(kPrimarySelection);
    return _LocalBacking(name);
}

Display* Display::Default()
{
    static Display* sDisplay = _Choose();
    return sDisplay;
}

void Display::FramePresented()
{
    static std::atomic<bool> sReported{false};
    if (sReported.load(std::memory_order_relaxed) || sReported.exchange(true))
        return;
    const char* descriptor = getenv("BE_FIRST_FRAME_FD");
    if (descriptor == NULL || descriptor[0] == '\0')
        return;
    char* end = NULL;
    long fd = strtol(descriptor, &end, 10);
    if (*end != '\0' || fd < 0 || fd > 65535)
        return;
    const char line[] = "first-frame\n";
    ssize_t written;
    do {
        written = write((int)fd, line, sizeof(line) - 1);
    } while (written < 0 && errno == EINTR);
}

void Display::ServerLost()
{
    // Without a screen nobody can see or reach the windows, and a program left running would
    // keep its single-launch socket: the next start would only "bring forward" a window
    // that is not there.
    if (be_app != NULL)
        be_app_messenger.SendMessage(B_QUIT_REQUESTED);
    snooze(kLostServerGrace);
    fprintf(stderr, "Still running %d s after the display was lost; ending.\n",
            (int)(kLostServerGrace / 1000000));
    _exit(1);
}

} // namespace BPrivate
