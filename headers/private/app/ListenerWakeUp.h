// Wakes the application's thread, which waits on its socket and on an eventfd at once, from
// any thread: messages taken off a queue make room for waiting peers, a reply left for a
// slow reader wants its socket watched, a connection comes back after its reply. Shared
// with the messages that outlive the listener, it does nothing once the listener has gone.
#ifndef _LISTENER_WAKE_UP_H
#define _LISTENER_WAKE_UP_H

#include <atomic>
#include <mutex>
#include <unistd.h>

#include <SupportDefs.h>

namespace BPrivate {

class ListenerWakeUp
{
public:
    explicit ListenerWakeUp(int eventFd) : fEventFd(eventFd), fSleeping(false) {}

    void Signal()
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (fEventFd < 0)
            return;
        uint64 one = 1;
        ssize_t ignored = write(fEventFd, &one, sizeof(one));
        (void)ignored;
    }

    // For a change that the listener looks for itself before it sleeps: it is woken only
    // when it sleeps already, which saves two system calls while it watches for the next
    // request. The change must be visible (an atomic stored) before the call.
    void SignalIfSleeping()
    {
        if (fSleeping.load())
            Signal();
    }

    // The listener's side, around a wait that may sleep: set before it looks for the
    // changes of SignalIfSleeping(), cleared once it woke.
    void SetSleeping(bool sleeping) { fSleeping.store(sleeping); }

    // The listener stops: its descriptor is about to be closed.
    void Detach()
    {
        std::lock_guard<std::mutex> guard(fLock);
        fEventFd = -1;
    }

private:
    std::mutex fLock;
    int fEventFd;
    std::atomic<bool> fSleeping;
};

} // namespace BPrivate

#endif // _LISTENER_WAKE_UP_H
