// The listening side of an application's socket.
//
// The application's thread, while it waits for messages, also accepts connections on the
// roster socket (so that a request needs no hand-over between threads), serves only peers
// of the same user, reads one frame from each (bounded in size and time; a garbled frame
// closes that connection and nothing else) and queues the message for the application
// looper. A sender that waits gets its reply back on the same connection. SIGINT and
// SIGTERM become a B_QUIT_REQUESTED for the application. Before Run() and after it, senders
// wait in the socket's backlog.
//
// No peer can keep the others out:
// - A new connection is always taken. When kMaxConnections are open, the one that has been
//   silent longest makes room (or, when every one waits for room in the queues, the newest
//   of the peer that has most of them waiting); once half of them are open, a connection
//   silent for kCrowdedIdleTimeout is closed; and every frame must be complete within
//   kFrameTimeout. A connection is read for at most kReadPerWakeUp at a time.
// - What other processes may queue is bounded, in all and per peer (RemoteQueueBudget.h):
//   a new connection of a peer that has no room waits unread until one of its messages is
//   taken, the peers with the fewest waiting going first, so that one flooding peer cannot
//   starve another.
// - Replies never wait for their reader (RemoteReplyTarget.h, ReplyBacklog.h).
// - The memory of a large frame goes back to the system soon after its message is gone.
#ifndef _APP_LISTENER_H
#define _APP_LISTENER_H

#include <memory>
#include <poll.h>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

#include <ListenerWakeUp.h>
#include <LooperPrivate.h>
#include <RemoteQueueBudget.h>
#include <ReplyBacklog.h>
#include <RosterPrivate.h>
#include <SupportDefs.h>

class BLooper;

namespace BPrivate {

class AppListener : public LoopEventSource
{
public:
    static constexpr size_t kMaxConnections = 128;
    static constexpr bigtime_t kFrameTimeout = 10000000;
    static constexpr bigtime_t kCrowdedIdleTimeout = 200000;
    static constexpr size_t kReadPerWakeUp = 256 * 1024;

    AppListener();
    // Stops the thread and gives up the registration.
    ~AppListener();

    // Registers the application under signature and becomes an event source of its loop.
    status_t Start(const char* signature, BLooper* application);
    // Stops listening and unregisters; messages already posted stay queued. Not while the
    // application's loop waits.
    void Stop();

    bool Wait(int wakeFd, bigtime_t timeout) override;
    void HandleEvents() override;

private:
    enum ConnectionState
    {
        // Being read.
        kReading,
        // Taken while its peer had no room in the queues: not read until it has.
        kWaitingForRoom,
        // Its header announces a large frame that does not fit the budget yet.
        kWaitingForBytes,
    };

    struct Connection
    {
        int socket;
        pid_t peer;
        ConnectionState state;
        bigtime_t accepted;
        bigtime_t lastActivity;
        // The size of the frame once its header is read, else 0.
        size_t frameSize;
        // Bytes of a large frame taken from the budget.
        size_t reserved;
        std::vector<char> data;
        // Where the last Wait() put its descriptor, -1 when it was not watched.
        int descriptorIndex;
    };

    AppListener(const AppListener&) = delete;
    AppListener& operator=(const AppListener&) = delete;

    void _Accept();
    // True when the connection delivered its message at once.
    bool _Take(int socket, pid_t peer);
    void _MakeRoom();
    // False when the connection is finished with (delivered or dropped).
    bool _Receive(Connection& connection);
    void _Deliver(Connection& connection);
    void _AdmitWaiting();
    // Asks the budget for a wake-up while connections wait for room or bytes.
    void _AskForRoom();
    void _Close(Connection& connection);
    void _StopWaiting(Connection& connection);
    bigtime_t _Deadline(const Connection& connection) const;
    bool _IsCrowded() const { return fConnections.size() > kMaxConnections / 2; }
    void _TrimMemory(bigtime_t now);
    void _PostQuitRequested();

    ApplicationRegistration fRegistration;
    BLooper* fApplication;
    std::shared_ptr<LooperState> fState;
    int fWakeFd;
    bool fRunning;
    bool fSignalsInstalled;
    std::shared_ptr<ListenerWakeUp> fWakeUp;
    std::shared_ptr<RemoteQueueBudget> fBudget;
    std::shared_ptr<ReplyBacklog> fBacklog;
    std::vector<Connection> fConnections;
    // Connections waiting for room, per peer.
    std::unordered_map<pid_t, size_t> fWaiting;
    // Accepting stops for a moment when this process has no descriptor left.
    bigtime_t fAcceptPausedUntil;
    // When the heap is given back after a large frame; B_INFINITE_TIMEOUT: not pending.
    bigtime_t fTrimAt;
    // What the last Wait() found: the wake descriptor, the socket, the signal pipe, one per
    // watched connection, then the backlog's from fBacklogIndex on.
    std::vector<pollfd> fDescriptors;
    size_t fBacklogIndex;
};

} // namespace BPrivate

#endif // _APP_LISTENER_H
