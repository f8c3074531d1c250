#include <AppListener.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <AppDefs.h>
#include <LinkFrame.h>
#include <Looper.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <MessageFormat.h>
#include <MessagePrivate.h>
#include <QuitSignal.h>
#include <ReplyTarget.h>

namespace BPrivate {

namespace {

// A peer that connects and never finishes its frame is dropped after this long.
const bigtime_t kFrameTimeout = 10000000;
// A sender that stops reading its reply is given up after this long.
const bigtime_t kReplyWriteTimeout = 5000000;
// Connections being read at once; more are refused until some finish.
const size_t kMaxConnections = 64;
const size_t kReceiveChunk = 64 * 1024;
// The first receive of a connection, before its header is known: room for a whole
// scripting request, small enough that preparing the buffer costs nothing.
const size_t kFirstReceive = 4096;

// The self-pipe that the signal handler writes to. Only one application runs per process.
std::atomic<int> sSignalPipeWrite(-1);
int sSignalPipe[2] = {-1, -1};
struct sigaction sPreviousInterrupt;
struct sigaction sPreviousTerminate;

// A signal that the application has not taken yet: a second one while the first still
// waits (the application's thread is stuck in a handler, or Run() has not started) ends the
// process the default way, so that Ctrl-C always works.
std::atomic<bool> sSignalPending(false);

void HandleQuitSignal(int signalNumber)
{
    if (sSignalPending.exchange(true)) {
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        return;
    }
    // Sends that wait for a peer give up now, so that the loop gets to the request soon.
    NoteQuitSignal();
    int saved = errno;
    int fd = sSignalPipeWrite.load();
    if (fd >= 0) {
        char byte = 1;
        ssize_t ignored = write(fd, &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

bool InstallSignalHandlers()
{
    if (pipe2(sSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    PrepareQuitSignal();
    sSignalPipeWrite.store(sSignalPipe[1]);
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = HandleQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sSignalPending.store(false);
    sigaction(SIGINT, &action, &sPreviousInterrupt);
    sigaction(SIGTERM, &action, &sPreviousTerminate);
    return true;
}

void RestoreSignalHandlers()
{
    sigaction(SIGINT, &sPreviousInterrupt, NULL);
    sigaction(SIGTERM, &sPreviousTerminate, NULL);
    sSignalPipeWrite.store(-1);
    close(sSignalPipe[0]);
    close(sSignalPipe[1]);
    sSignalPipe[0] = sSignalPipe[1] = -1;
}

bool IsSameUser(int socket)
{
    ucred credentials;
    socklen_t length = sizeof(credentials);
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    // The effective user never changes while an application runs.
    static const uid_t sUser = geteuid();
    return credentials.uid == sUser;
}

// Answers a remote sender on its connection, once.
class RemoteReplyTarget : public ReplyTarget
{
public:
    explicit RemoteReplyTarget(int socket) : fSocket(socket), fReplied(false) {}
    ~RemoteReplyTarget() override
    {
        if (fSocket >= 0)
            close(fSocket);
    }

    status_t DeliverReply(const BMessage& reply) override
    {
        if (fReplied.exchange(true))
            return B_DUPLICATE_REPLY;
        std::vector<char> frame;
        status_t status = BuildLinkFrame(reply, 0, &frame);
        if (status == B_OK)
            status = WriteAll(fSocket, frame.data(), frame.size(), DeadlineFor(kReplyWriteTimeout));
        close(fSocket);
        fSocket = -1;
        return status;
    }

    bool IsSourceWaiting() const override { return !fReplied.load(); }
    bool IsSourceRemote() const override { return true; }

private:
    int fSocket;
    std::atomic<bool> fReplied;
};

} // namespace

AppListener::AppListener()
    : fApplication(NULL), fWakeFd(-1), fRunning(false), fSignalsInstalled(false)
{
}

AppListener::~AppListener()
{
    Stop();
}

status_t AppListener::Start(const char* signature, BLooper* application)
{
    if (fRunning || application == NULL)
        return B_BAD_VALUE;
    std::shared_ptr<LooperState> state = LooperPrivate::StateOf(application);
    if (!state)
        return B_BAD_VALUE;
    status_t status = fRegistration.Register(signature);
    if (status != B_OK)
        return status;
    fWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fWakeFd < 0) {
        fRegistration.Unregister();
        return B_NO_MORE_PORTS;
    }
    fApplication = application;
    fState = state;
    fSignalsInstalled = InstallSignalHandlers();
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->wakeFd = fWakeFd;
        state->eventSource = this;
    }
    fRunning = true;
    return B_OK;
}

void AppListener::Stop()
{
    if (!fRunning)
        return;
    {
        std::lock_guard<std::mutex> guard(fState->mutex);
        fState->eventSource = NULL;
        fState->wakeFd = -1;
    }
    fRunning = false;
    if (fSignalsInstalled)
        RestoreSignalHandlers();
    fSignalsInstalled = false;
    close(fWakeFd);
    fWakeFd = -1;
    for (Connection& connection : fConnections)
        close(connection.socket);
    fConnections.clear();
    fDescriptors.clear();
    fRegistration.Unregister();
}

bool AppListener::Wait(int wakeFd, bigtime_t timeout)
{
    fDescriptors.clear();
    fDescriptors.push_back({wakeFd, POLLIN, 0});
    fDescriptors.push_back({fRegistration.ListenSocket(), POLLIN, 0});
    fDescriptors.push_back({sSignalPipe[0], POLLIN, 0});
    bigtime_t deadline =
        timeout == B_INFINITE_TIMEOUT ? B_INFINITE_TIMEOUT : system_time() + timeout;
    for (const Connection& connection : fConnections) {
        fDescriptors.push_back({connection.socket, POLLIN, 0});
        deadline = std::min(deadline, connection.deadline);
    }
    int milliseconds = -1;
    if (deadline != B_INFINITE_TIMEOUT)
        milliseconds = static_cast<int>(std::min<bigtime_t>(
            INT_MAX, std::max<bigtime_t>(0, (deadline - system_time() + 999) / 1000)));
    if (poll(fDescriptors.data(), fDescriptors.size(), milliseconds) <= 0) {
        for (pollfd& descriptor : fDescriptors)
            descriptor.revents = 0;
        return false;
    }
    return true;
}

void AppListener::HandleEvents()
{
    if (fDescriptors.size() < 3)
        return;
    if (fDescriptors[0].revents & POLLIN) {
        uint64 count;
        ssize_t ignored = read(fDescriptors[0].fd, &count, sizeof(count));
        (void)ignored;
    }
    if (fDescriptors[2].revents & POLLIN) {
        char bytes[16];
        while (read(sSignalPipe[0], bytes, sizeof(bytes)) > 0) {
        }
        sSignalPending.store(false);
        _PostQuitRequested();
    }

    // Connections first, by index: _Accept() adds to the list.
    bigtime_t now = system_time();
    std::vector<Connection> kept;
    for (size_t i = 0; i < fConnections.size(); i++) {
        Connection& connection = fConnections[i];
        short events = 3 + i < fDescriptors.size() ? fDescriptors[3 + i].revents : 0;
        bool keep = true;
        if (events != 0)
            keep = _Receive(connection);
        else if (now >= connection.deadline)
            keep = false;
        if (keep)
            kept.push_back(std::move(connection));
        else if (connection.socket >= 0)
            close(connection.socket);
    }
    fConnections.swap(kept);

    if (fDescriptors[1].revents & POLLIN)
        _Accept();
    fDescriptors.clear();
}

void AppListener::_Accept()
{
    // One connection per wake-up: senders usually come one after the other, and a second
    // accept would mostly find nothing. Others still waiting wake the next poll at once.
    for (;;) {
        int socket =
            accept4(fRegistration.ListenSocket(), NULL, NULL, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (!IsSameUser(socket) || fConnections.size() >= kMaxConnections) {
            close(socket);
            return;
        }
        Connection connection = {socket, system_time() + kFrameTimeout, {}};
        // The frame usually follows the connection at once.
        if (_Receive(connection))
            fConnections.push_back(std::move(connection));
        else if (connection.socket >= 0)
            close(connection.socket);
        return;
    }
}

bool AppListener::_Receive(Connection& connection)
{
    for (;;) {
        size_t wanted = connection.data.empty() ? kFirstReceive : kReceiveChunk;
        uint32 flags = 0;
        size_t messageSize = 0;
        if (connection.data.size() >= kLinkFrameHeaderSize) {
            if (ParseLinkFrameHeader(connection.data.data(), &flags, &messageSize) != B_OK)
                return false;
            size_t total = kLinkFrameHeaderSize + messageSize;
            if (connection.data.size() >= total) {
                if (connection.data.size() > total)
                    return false;
                _Deliver(connection, flags, messageSize);
                return false;
            }
            wanted = std::min(wanted, total - connection.data.size());
        }
        // Before the header is known a first chunk is read: it usually holds the whole
        // frame, and anything past the frame is refused above.

        // The buffer grows with what arrives, never with what a header claims.
        size_t start = connection.data.size();
        connection.data.resize(start + wanted);
        ssize_t received = recv(connection.socket, connection.data.data() + start, wanted, 0);
        if (received <= 0) {
            connection.data.resize(start);
            if (received < 0 && errno == EINTR)
                continue;
            return received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        connection.data.resize(start + received);
    }
}

void AppListener::_Deliver(Connection& connection, uint32 flags, size_t messageSize)
{
    BMessage* message = new BMessage;
    if (UnflattenMessage(message, connection.data.data() + kLinkFrameHeaderSize, messageSize) !=
        B_OK) {
        delete message;
        return;
    }
    if ((flags & kLinkFrameWantsReply) != 0) {
        MessagePrivate(message).SetReplyTarget(
            std::make_shared<RemoteReplyTarget>(connection.socket));
        connection.socket = -1;
    }
    // Replies of a sender that does not wait have nowhere to go.
    if (LooperPrivate::Post(fApplication, message, true) != B_OK)
        delete message;
}

void AppListener::_PostQuitRequested()
{
    BMessage* message = new BMessage(B_QUIT_REQUESTED);
    if (LooperPrivate::Post(fApplication, message, false) != B_OK)
        delete message;
}

} // namespace BPrivate
