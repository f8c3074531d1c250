// Connections that come back to the listener once the reply to their frame is written.
//
// The listener reads no more of a connection while the frame it delivered waits for its
// reply: the message's reply target holds the connection (RemoteReplyTarget.h). Once the
// reply is written whole, the target hands the connection back here, from whichever thread
// replied, and the listener reads the sender's next frame from it (LinkFrame.h). A
// connection that comes back after the listener stopped is closed.
#ifndef _RETURNED_CONNECTIONS_H
#define _RETURNED_CONNECTIONS_H

#include <atomic>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <vector>

#include <ListenerWakeUp.h>

namespace BPrivate {

class ReturnedConnections
{
public:
    struct Returned
    {
        int socket;
        pid_t peer;
    };

    explicit ReturnedConnections(std::shared_ptr<ListenerWakeUp> wakeUp);
    ~ReturnedConnections();

    // Any thread: takes over the connection of peer, for the listener to read on.
    void Return(int socket, pid_t peer);

    // The listener's side. Close() closes what came back and refuses more.
    bool IsEmpty() const { return fCount.load() == 0; }
    std::vector<Returned> TakeAll();
    void Close();

private:
    std::shared_ptr<ListenerWakeUp> fWakeUp;
    std::mutex fLock;
    std::vector<Returned> fReturned;
    std::atomic<size_t> fCount;
    bool fClosed;
};

} // namespace BPrivate

#endif // _RETURNED_CONNECTIONS_H
