// The listening side of an application's socket.
//
// The application's thread, while it waits for messages, also accepts connections on the
// roster socket (so that a request needs no hand-over between threads), serves only peers
// of the same user, reads their frames one at a time (bounded in size and time; a garbled
// frame closes that connection and nothing else) and queues each message for the
// application looper. A sender that waits gets its reply back on the same connection, one
// that does not a delivery acknowledgement once the message is queued; then the connection
// carries the sender's next frame (LinkFrame.h). SIGINT and SIGTERM become a
// B_QUIT_REQUESTED for the application. Before Run() and after it, senders wait in the
// socket's backlog.
//
// No peer can keep the others out:
// - A new connection is always taken. When kMaxConnections are open, the one that has been
//   silent longest makes room (or, when every one waits for room in the queues, the newest
//   of the peer that has most of them waiting); once half of them are open, a connection
//   silent for kCrowdedIdleTimeout is closed; and every frame must be complete within
//   kFrameTimeout of the moment the connection was ready for it, so that a connection kept
//   between frames is closed after that long of silence too. Connections whose frame waits
//   for its reply are not the listener's and count for none of this. A connection is read
//   for at most kReadPerWakeUp at a time.
// - What other processes may queue is bounded, in all and per peer (RemoteQueueBudget.h):
//   a new connection of a peer that has no room waits unread until one of its messages is
//   taken, the peers with the fewest waiting going first, so that one flooding peer cannot
//   starve another.
// - Replies never wait for their reader (RemoteReplyTarget.h, ReplyBacklog.h).
// - The memory of a large frame goes back to the system soon after its message is gone.
#ifndef _APP_LISTENER_H
#define _APP_LISTENER_H

#include <array>
#include <memory>
#include <poll.h>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

#include <ListenerWakeUp.h>
#include <LooperPrivate.h>
#include <RemoteQueueBudget.h>
#include <ReplyBacklog.h>
#include <ReturnedConnections.h>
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
        // When the connection was accepted, or answered its last frame.
        bigtime_t frameStart;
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
    void _TakeReturned();
    // True when the connection is finished with at once (handed on with its message, or
    // dropped).
    bool _Take(int socket, pid_t peer);
    void _MakeRoom();
    // False when the connection is finished with (handed on or dropped).
    bool _Receive(Connection& connection);
    // True when the connection carries on with the sender's next frame.
    bool _Deliver(Connection& connection);
    // Readies the connection for the next frame, once the one before was answered.
    void _StartFrame(Connection& connection);
    // Frees what the connection's frame took.
    void _ReleaseFrame(Connection& connection);
    void _AdmitWaiting();
    // Asks the budget for a wake-up while connections wait for room or bytes.
    void _AskForRoom();
    void _Close(Connection& connection);
    // True when a frame of peer must wait for room before it is read.
    bool _MustWait(pid_t peer) const;
    void _StartWaiting(Connection& connection);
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
    std::shared_ptr<ReturnedConnections> fReturned;
    std::vector<Connection> fConnections;
    // Where a connection's first chunk is received.
    std::array<char, RemoteQueueBudget::kSmallFrameSize> fFirstChunk;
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
