// Wakes the application's thread, which waits on its socket and on an eventfd at once, from
// any thread: messages taken off a queue make room for waiting peers, a reply left for a
// slow reader wants its socket watched. Shared with the messages that outlive the listener,
// it does nothing once the listener has gone.
#ifndef _LISTENER_WAKE_UP_H
#define _LISTENER_WAKE_UP_H

#include <mutex>
#include <unistd.h>

#include <SupportDefs.h>

namespace BPrivate {

class ListenerWakeUp
{
public:
    explicit ListenerWakeUp(int eventFd) : fEventFd(eventFd) {}

    void Signal()
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (fEventFd < 0)
            return;
        uint64 one = 1;
        ssize_t ignored = write(fEventFd, &one, sizeof(one));
        (void)ignored;
    }

    // The listener stops: its descriptor is about to be closed.
    void Detach()
    {
        std::lock_guard<std::mutex> guard(fLock);
        fEventFd = -1;
    }

private:
    std::mutex fLock;
    int fEventFd;
};

} // namespace BPrivate

#endif // _LISTENER_WAKE_UP_H
