// The listening side of an application's socket.
//
// The application's thread, while it waits for messages, also accepts connections on the
// roster socket (so that a request needs no hand-over between threads), serves only peers
// of the same user, reads one frame from each (bounded in size and time; a garbled frame
// closes that connection and nothing else) and queues the message for the application
// looper. A sender that waits gets its reply back on the same connection. SIGINT and
// SIGTERM become a B_QUIT_REQUESTED for the application. Before Run() and after it, senders
// wait in the socket's backlog.
#ifndef _APP_LISTENER_H
#define _APP_LISTENER_H

#include <poll.h>
#include <vector>

#include <LooperPrivate.h>
#include <RosterPrivate.h>
#include <SupportDefs.h>

class BLooper;

namespace BPrivate {

class AppListener : public LoopEventSource
{
public:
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
    struct Connection
    {
        int socket;
        bigtime_t deadline;
        std::vector<char> data;
    };

    AppListener(const AppListener&) = delete;
    AppListener& operator=(const AppListener&) = delete;

    void _Accept();
    // False when the connection is finished with (delivered or dropped).
    bool _Receive(Connection& connection);
    void _Deliver(Connection& connection, uint32 flags, size_t messageSize);
    void _PostQuitRequested();

    ApplicationRegistration fRegistration;
    BLooper* fApplication;
    std::shared_ptr<LooperState> fState;
    int fWakeFd;
    bool fRunning;
    bool fSignalsInstalled;
    std::vector<Connection> fConnections;
    // What the last Wait() found: the wake descriptor, the socket, the signal pipe, then one
    // per connection.
    std::vector<pollfd> fDescriptors;
};

} // namespace BPrivate

#endif // _APP_LISTENER_H
