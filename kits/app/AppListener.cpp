#include <AppListener.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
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
#include <RemoteReplyTarget.h>
#include <ReplyTarget.h>

#include <unordered_map>

namespace BPrivate {

namespace {

// Once its header is known, a frame is read in chunks of this size.
const size_t kReceiveChunk = 64 * 1024;
// New connections taken at one wake-up, at most, once kCrowdBeforeBatch are open: enough to
// get through a crowd of idle ones quickly, few enough that the queue is looked at again
// soon.
const int kAcceptBatch = 64;
const size_t kCrowdBeforeBatch = 8;
// How long accepting rests when this process has no descriptor left for a connection.
const bigtime_t kAcceptPause = 10000;
// The heap is given back this long after a large frame went, so that the rest of its
// message is gone by then, whichever thread deleted it.
const bigtime_t kTrimDelay = 10000;

// The self-pipe that the signal handler writes to. Only one application runs per process.
// It stays open for the life of the process: a handler that runs while an application
// stops must never write to a descriptor that was closed, and perhaps reused, meanwhile.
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

void DrainSignalPipe()
{
    char bytes[16];
    while (read(sSignalPipe[0], bytes, sizeof(bytes)) > 0) {
    }
}

bool InstallSignalHandlers()
{
    if (sSignalPipe[0] < 0 && pipe2(sSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    PrepareQuitSignal();
    // A signal that came as the previous application stopped is not this one's.
    DrainSignalPipe();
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
}

// The peer's process, when it runs as the same user as this one.
bool IsSameUser(int socket, pid_t* peer)
{
    ucred credentials;
    socklen_t length = sizeof(credentials);
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    // The effective user never changes while an application runs.
    static const uid_t sUser = geteuid();
    *peer = credentials.pid;
    return credentials.uid == sUser;
}

int PollTimeout(bigtime_t deadline)
{
    if (deadline == B_INFINITE_TIMEOUT)
        return -1;
    return static_cast<int>(std::min<bigtime_t>(
        INT_MAX, std::max<bigtime_t>(0, (deadline - system_time() + 999) / 1000)));
}

} // namespace

AppListener::AppListener()
    : fApplication(NULL), fWakeFd(-1), fRunning(false), fSignalsInstalled(false),
      fAcceptPausedUntil(0), fTrimAt(B_INFINITE_TIMEOUT), fBacklogIndex(0)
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
    fWakeUp = std::make_shared<ListenerWakeUp>(fWakeFd);
    fBudget = std::make_shared<RemoteQueueBudget>(fWakeUp);
    fBacklog = std::make_shared<ReplyBacklog>(fWakeUp);
    fReturned = std::make_shared<ReturnedConnections>(fWakeUp);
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
    // Messages still queued keep the budget; nothing may wake this descriptor any more.
    fWakeUp->Detach();
    fBacklog->Close();
    fReturned->Close();
    close(fWakeFd);
    fWakeFd = -1;
    for (Connection& connection : fConnections)
        _Close(connection);
    fConnections.clear();
    fWaiting.clear();
    fDescriptors.clear();
    fRegistration.Unregister();
}

bool AppListener::Wait(int wakeFd, bigtime_t timeout)
{
    // Before the returned connections are looked at (ListenerWakeUp.h).
    bool maySleep = timeout != 0;
    if (maySleep)
        fWakeUp->SetSleeping(true);
    bool returned = !fReturned->IsEmpty();
    bigtime_t now = system_time();
    bool acceptPaused = now < fAcceptPausedUntil;
    fDescriptors.clear();
    fDescriptors.push_back({wakeFd, POLLIN, 0});
    // A negative descriptor is not watched.
    fDescriptors.push_back({acceptPaused ? -1 : fRegistration.ListenSocket(), POLLIN, 0});
    fDescriptors.push_back({sSignalPipe[0], POLLIN, 0});
    bigtime_t deadline = timeout == B_INFINITE_TIMEOUT ? B_INFINITE_TIMEOUT : now + timeout;
    if (acceptPaused)
        deadline = std::min(deadline, fAcceptPausedUntil);
    deadline = std::min(deadline, fTrimAt);
    // A connection that came back after its reply may hold the sender's next frame already.
    if (returned)
        deadline = now;
    // Room that appeared before the budget was asked to tell is looked at without waiting.
    for (const auto& [peer, count] : fWaiting) {
        if (fBudget->HasRoomFor(peer))
            deadline = now;
    }
    for (Connection& connection : fConnections) {
        connection.descriptorIndex = -1;
        if (connection.state == kReading) {
            connection.descriptorIndex = static_cast<int>(fDescriptors.size());
            fDescriptors.push_back({connection.socket, POLLIN, 0});
        } else if (connection.state == kWaitingForBytes && fBudget->Fits(connection.frameSize)) {
            deadline = now;
        }
        if (connection.state != kWaitingForRoom)
            deadline = std::min(deadline, _Deadline(connection));
    }
    fBacklogIndex = fDescriptors.size();
    fBacklog->AddDescriptors(&fDescriptors, &deadline);
    int ready = poll(fDescriptors.data(), fDescriptors.size(), PollTimeout(deadline));
    if (maySleep)
        fWakeUp->SetSleeping(false);
    if (ready <= 0) {
        for (pollfd& descriptor : fDescriptors)
            descriptor.revents = 0;
        return returned;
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
        DrainSignalPipe();
        sSignalPending.store(false);
        _PostQuitRequested();
    }
    size_t released =
        fBacklog->Write(fDescriptors.data() + fBacklogIndex, fDescriptors.size() - fBacklogIndex);
    if (released > 0 && fTrimAt == B_INFINITE_TIMEOUT)
        fTrimAt = system_time() + kTrimDelay;

    // Connections first, by index: _Accept() adds to the list.
    bigtime_t now = system_time();
    size_t kept = 0;
    for (size_t i = 0; i < fConnections.size(); i++) {
        Connection& connection = fConnections[i];
        short events =
            connection.descriptorIndex >= 0 ? fDescriptors[connection.descriptorIndex].revents : 0;
        bool keep = true;
        if (events != 0 || connection.state == kWaitingForBytes)
            keep = _Receive(connection);
        if (keep && connection.state != kWaitingForRoom && now >= _Deadline(connection))
            keep = false;
        if (!keep) {
            _Close(connection);
            continue;
        }
        if (kept != i)
            fConnections[kept] = std::move(connection);
        kept++;
    }
    fConnections.resize(kept);

    _AdmitWaiting();
    _TakeReturned();
    if (fDescriptors[1].revents & POLLIN)
        _Accept();
    _AskForRoom();
    _TrimMemory(system_time());
    fDescriptors.clear();
}

void AppListener::_Accept()
{
    for (int i = 0; i < kAcceptBatch; i++) {
        int socket =
            accept4(fRegistration.ListenSocket(), NULL, NULL, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The connection stays in the backlog, which would wake every wait: make
                // room, and rest for a moment.
                if (!fConnections.empty())
                    _MakeRoom();
                fAcceptPausedUntil = system_time() + kAcceptPause;
            }
            return;
        }
        pid_t peer;
        if (!IsSameUser(socket, &peer)) {
            close(socket);
            continue;
        }
        // The usual sender comes alone, and its frame follows soon (a messenger connects
        // when it is made): a second accept would find nothing. Only a crowd of connections
        // that send nothing is taken in a batch.
        if (_Take(socket, peer) || fConnections.size() < kCrowdBeforeBatch)
            return;
    }
}

void AppListener::_TakeReturned()
{
    if (fReturned->IsEmpty())
        return;
    for (const ReturnedConnections::Returned& returned : fReturned->TakeAll())
        _Take(returned.socket, returned.peer);
}

bool AppListener::_Take(int socket, pid_t peer)
{
    bigtime_t now = system_time();
    Connection connection = {socket, peer, kReading, now, now, 0, 0, {}, -1};
    if (_MustWait(peer)) {
        // Unread, so that its sender waits (LinkFrame.h) and nothing of it takes memory here.
        _StartWaiting(connection);
    } else if (!_Receive(connection)) {
        _Close(connection);
        return true;
    }
    if (fConnections.size() >= kMaxConnections)
        _MakeRoom();
    fConnections.push_back(std::move(connection));
    return false;
}

void AppListener::_MakeRoom()
{
    // The connection being read that has been silent longest: idle or slow, it has had its
    // chance.
    auto victim = fConnections.end();
    for (auto it = fConnections.begin(); it != fConnections.end(); ++it) {
        if (it->state != kWaitingForRoom &&
            (victim == fConnections.end() || it->lastActivity < victim->lastActivity)) {
            victim = it;
        }
    }
    if (victim == fConnections.end()) {
        // All wait for room: the newest of the peer with most of them goes, unread, so
        // that its sender sees the refusal.
        auto largest =
            std::max_element(fWaiting.begin(), fWaiting.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        for (auto it = fConnections.begin(); it != fConnections.end(); ++it) {
            if (it->peer == largest->first)
                victim = it;
        }
    }
    _Close(*victim);
    fConnections.erase(victim);
}

bool AppListener::_Receive(Connection& connection)
{
    size_t allowance = kReadPerWakeUp;
    for (;;) {
        size_t wanted =
            connection.data.empty() ? RemoteQueueBudget::kSmallFrameSize : kReceiveChunk;
        if (connection.frameSize == 0 && connection.data.size() >= kLinkFrameHeaderSize) {
            uint32 flags;
            size_t messageSize;
            if (ParseLinkFrameHeader(connection.data.data(), &flags, &messageSize) != B_OK)
                return false;
            connection.frameSize = kLinkFrameHeaderSize + messageSize;
        }
        // Before the header is known a first chunk is read: it usually holds the whole
        // frame, and anything past the frame is refused here (the sender waits for the
        // answer before it writes the next one).
        if (connection.frameSize > 0) {
            if (connection.data.size() >= connection.frameSize) {
                if (connection.data.size() != connection.frameSize || !_Deliver(connection))
                    return false;
                _StartFrame(connection);
                // The sender's next frame comes after the answer: none to read yet.
                return true;
            }
            if (connection.reserved == 0 && !fBudget->ReserveFrame(connection.frameSize)) {
                connection.state = kWaitingForBytes;
                return true;
            }
            connection.reserved = connection.frameSize;
            connection.state = kReading;
            wanted = std::min(wanted, connection.frameSize - connection.data.size());
        }
        if (allowance == 0)
            return true;
        wanted = std::min(wanted, allowance);

        // The buffer grows with what arrives, never with what a header claims. The first
        // chunk comes into the listener's own buffer: a connection's buffer of that size,
        // allocated for every frame, would make the allocator sort its free lists each time.
        size_t start = connection.data.size();
        char* buffer = fFirstChunk.data();
        if (start > 0) {
            connection.data.resize(start + wanted);
            buffer = connection.data.data() + start;
        }
        ssize_t received = recv(connection.socket, buffer, wanted, 0);
        if (received <= 0) {
            connection.data.resize(start);
            if (received < 0 && errno == EINTR)
                continue;
            return received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        if (start == 0)
            connection.data.assign(buffer, buffer + received);
        else
            connection.data.resize(start + received);
        connection.lastActivity = system_time();
        allowance -= received;
    }
}

bool AppListener::_Deliver(Connection& connection)
{
    uint32 flags;
    size_t messageSize;
    if (ParseLinkFrameHeader(connection.data.data(), &flags, &messageSize) != B_OK)
        return false;
    LinkTarget target;
    const char* flat;
    size_t flatSize;
    SplitLinkFramePayload(connection.data.data() + kLinkFrameHeaderSize, messageSize, flags,
                          &target, &flat, &flatSize);
    // A frame for a looper that is gone is dropped with its connection, so that its sender
    // sees B_BAD_PORT_ID, as for a target that is gone here.
    if (target.looperToken != 0 && !LooperPrivate::StateOf(target.looperToken))
        return false;
    BMessage* message = new BMessage;
    if (UnflattenMessage(message, flat, flatSize) != B_OK) {
        delete message;
        return false;
    }
    // A sender that waits for its reply gets it on the connection, which the reply target
    // holds until then; one that does not is told once the message is queued.
    bool wantsReply = (flags & kLinkFrameWantsReply) != 0;
    int replySocket = -1;
    if (wantsReply) {
        replySocket = connection.socket;
        connection.socket = -1;
    }
    MessagePrivate(message).SetReplyTarget(std::make_shared<RemoteReplyTarget>(
        replySocket, connection.peer, connection.frameSize, fBudget, fBacklog, fReturned));
    status_t status = target.looperToken != 0
                          ? LooperPrivate::Post(target.looperToken, message, target.handlerToken,
                                                target.preferred)
                          : LooperPrivate::Post(fApplication, message, true);
    if (status != B_OK) {
        // The looper went in the meantime. A sender that waits for a reply hears B_NO_REPLY
        // from the reply target; one that does not sees the connection closed unanswered:
        // its message was not taken.
        delete message;
        return false;
    }
    if (wantsReply)
        return false;
    char acknowledgement[kLinkFrameHeaderSize];
    BuildDeliveryAcknowledgement(acknowledgement);
    // A sender that does not wait for it has closed the connection already.
    return WriteSome(connection.socket, acknowledgement, sizeof(acknowledgement)) ==
           static_cast<ssize_t>(sizeof(acknowledgement));
}

void AppListener::_StartFrame(Connection& connection)
{
    _ReleaseFrame(connection);
    connection.data.clear();
    connection.frameSize = 0;
    connection.frameStart = connection.lastActivity = system_time();
    if (_MustWait(connection.peer))
        _StartWaiting(connection);
}

void AppListener::_ReleaseFrame(Connection& connection)
{
    if (connection.reserved > 0)
        fBudget->ReleaseFrame(connection.reserved);
    connection.reserved = 0;
    if (connection.data.capacity() > RemoteQueueBudget::kSmallFrameSize) {
        connection.data = std::vector<char>();
        fBudget->LargeFrameFreed();
    }
}

void AppListener::_AdmitWaiting()
{
    // Every waiting connection's peer is counted in fWaiting.
    auto waitingOf = [this](pid_t peer) { return fWaiting.find(peer)->second; };
    for (;;) {
        // Of the peers that have room, the one with the fewest waiting goes first, so that
        // one that floods cannot keep another out; each peer's own in the order they came.
        auto next = fConnections.end();
        for (auto it = fConnections.begin(); it != fConnections.end(); ++it) {
            if (it->state == kWaitingForRoom &&
                (next == fConnections.end() || waitingOf(it->peer) < waitingOf(next->peer)) &&
                fBudget->HasRoomFor(it->peer)) {
                next = it;
            }
        }
        if (next == fConnections.end())
            return;
        _StopWaiting(*next);
        // Ready for its frame only now.
        next->frameStart = next->lastActivity = system_time();
        if (!_Receive(*next)) {
            _Close(*next);
            fConnections.erase(next);
        }
    }
}

void AppListener::_AskForRoom()
{
    bool bytesWanted = std::any_of(fConnections.begin(), fConnections.end(),
                                   [](const Connection& c) { return c.state == kWaitingForBytes; });
    // Wait() looks once more after this, for room that came just before.
    if (!fWaiting.empty() || bytesWanted)
        fBudget->WantRoom();
}

void AppListener::_Close(Connection& connection)
{
    if (connection.socket >= 0)
        close(connection.socket);
    connection.socket = -1;
    if (connection.state == kWaitingForRoom)
        _StopWaiting(connection);
    _ReleaseFrame(connection);
}

bool AppListener::_MustWait(pid_t peer) const
{
    // Behind the peer's own waiting connections, in the order they came.
    return fWaiting.count(peer) > 0 || !fBudget->HasRoomFor(peer);
}

void AppListener::_StartWaiting(Connection& connection)
{
    connection.state = kWaitingForRoom;
    fWaiting[connection.peer]++;
}

void AppListener::_StopWaiting(Connection& connection)
{
    connection.state = kReading;
    auto found = fWaiting.find(connection.peer);
    if (found != fWaiting.end() && --found->second == 0)
        fWaiting.erase(found);
}

bigtime_t AppListener::_Deadline(const Connection& connection) const
{
    bigtime_t deadline = connection.frameStart + kFrameTimeout;
    if (_IsCrowded() && connection.state == kReading)
        deadline = std::min(deadline, connection.lastActivity + kCrowdedIdleTimeout);
    return deadline;
}

void AppListener::_TrimMemory(bigtime_t now)
{
    if (fBudget->TakeTrimRequest() && fTrimAt == B_INFINITE_TIMEOUT)
        fTrimAt = now + kTrimDelay;
    if (now < fTrimAt)
        return;
    // The allocator keeps a large block it was given back for the next one; a peer sends
    // such frames rarely, and the memory is worth more to the rest of the system.
    malloc_trim(0);
    fTrimAt = B_INFINITE_TIMEOUT;
}

void AppListener::_PostQuitRequested()
{
    BMessage* message = new BMessage(B_QUIT_REQUESTED);
    if (LooperPrivate::Post(fApplication, message, false) != B_OK)
        delete message;
}

} // namespace BPrivate
