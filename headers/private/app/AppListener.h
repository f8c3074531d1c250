// The listening side of an application's socket.
//
// One thread per application accepts connections on the roster socket, serves only peers
// of the same user, reads one frame from each (bounded in size and time; a garbled frame
// closes that connection and nothing else) and posts the message to the application
// looper. A sender that waits gets its reply back on the same connection. The thread also
// turns SIGINT and SIGTERM into a B_QUIT_REQUESTED for the application.
#ifndef _APP_LISTENER_H
#define _APP_LISTENER_H

#include <pthread.h>
#include <vector>

#include <RosterPrivate.h>
#include <SupportDefs.h>

class BLooper;

namespace BPrivate {

class AppListener
{
public:
    AppListener();
    // Stops the thread and gives up the registration.
    ~AppListener();

    // Registers the application under signature and starts listening for it.
    status_t Start(const char* signature, BLooper* application);
    // Stops listening and unregisters; messages already posted stay queued.
    void Stop();

private:
    struct Connection
    {
        int socket;
        bigtime_t deadline;
        std::vector<char> data;
    };

    AppListener(const AppListener&) = delete;
    AppListener& operator=(const AppListener&) = delete;

    static void* _ThreadEntry(void* data);
    void _Run();
    void _Accept();
    // False when the connection is finished with (delivered or dropped).
    bool _Receive(Connection& connection);
    void _Deliver(Connection& connection, uint32 flags, size_t messageSize);
    void _PostQuitRequested();

    ApplicationRegistration fRegistration;
    BLooper* fApplication;
    int fStopPipe[2];
    pthread_t fThread;
    bool fRunning;
    bool fSignalsInstalled;
    std::vector<Connection> fConnections;
};

} // namespace BPrivate

#endif // _APP_LISTENER_H
