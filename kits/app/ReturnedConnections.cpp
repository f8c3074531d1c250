/*
 * Collects connections whose reply went out whole, so that the listener can watch them again.
 * Return() takes a socket over, TakeAll() passes the collected ones to its caller, and Close()
 * closes what is left and makes later returns close theirs.
 */
#include <ReturnedConnections.h>

#include <unistd.h>

namespace BPrivate {

ReturnedConnections::ReturnedConnections(std::shared_ptr<ListenerWakeUp> wakeUp)
    : fWakeUp(std::move(wakeUp)), fCount(0), fClosed(false)
{
}

ReturnedConnections::~ReturnedConnections()
{
    Close();
}

void ReturnedConnections::Return(int socket, pid_t peer)
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (!fClosed) {
            fReturned.push_back({socket, peer});
            fCount.store(fReturned.size());
            socket = -1;
        }
    }
    if (socket >= 0) {
        close(socket);
        return;
    }
    // The listener's next wait watches the connection; a listener that watches already sees
    // it come (IsEmpty()).
    fWakeUp->SignalIfSleeping();
}

std::vector<ReturnedConnections::Returned> ReturnedConnections::TakeAll()
{
    std::vector<Returned> taken;
    std::lock_guard<std::mutex> guard(fLock);
    // The swap hands the sockets over with the list: Close() no longer sees them, so the caller
    // must close them.
    taken.swap(fReturned);
    fCount.store(0);
    return taken;
}

void ReturnedConnections::Close()
{
    std::lock_guard<std::mutex> guard(fLock);
    fClosed = true;
    for (const Returned& returned : fReturned)
        close(returned.socket);
    fReturned.clear();
    fCount.store(0);
}

} // namespace BPrivate
