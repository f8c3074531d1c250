#include <Messenger.h>

#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include <AppDefs.h>
#include <Application.h>
#include <Handler.h>
#include <LinkFrame.h>
#include <Looper.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <MessengerPrivate.h>
#include <QuitSignal.h>
#include <Roster.h>
#include <RosterPrivate.h>

using BPrivate::LooperPrivate;

namespace BPrivate {

// The connection a messenger made when it looked for its application; the first send uses
// it, so that a new messenger per request costs one connection.
class MessengerConnection
{
public:
    explicit MessengerConnection(int socket) : fSocket(socket) {}
    ~MessengerConnection()
    {
        if (fSocket >= 0)
            close(fSocket);
    }

    int Take()
    {
        std::lock_guard<std::mutex> guard(fMutex);
        int socket = fSocket;
        fSocket = -1;
        return socket;
    }

private:
    std::mutex fMutex;
    int fSocket;
};

} // namespace BPrivate

namespace {

team_id PeerTeam(int socket)
{
    ucred credentials;
    socklen_t length = sizeof(credentials);
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return credentials.pid;
}

void SetNoReply(BMessage* reply)
{
    if (reply == NULL)
        return;
    reply->MakeEmpty();
    reply->what = B_NO_REPLY;
}

const char* SignatureOfTeam(team_id team, BString* signature)
{
    std::vector<BPrivate::RunningApplication> applications;
    if (BPrivate::GetRunningApplications(&applications) != B_OK)
        return NULL;
    for (const BPrivate::RunningApplication& application : applications) {
        if (application.team == team) {
            *signature = application.signature;
            return signature->String();
        }
    }
    return NULL;
}

} // namespace

BMessenger::BMessenger()
    : fLooperToken(0), fHandlerToken(BPrivate::kNoHandlerToken), fPreferred(false), fTeam(-1),
      fRemoteLooperToken(0)
{
}

BMessenger::BMessenger(const char* signature, team_id team, status_t* result) : BMessenger()
{
    BString found;
    if (signature == NULL && team >= 0)
        signature = SignatureOfTeam(team, &found);

    status_t status = B_BAD_VALUE;
    BString path;
    if (signature != NULL && BPrivate::GetApplicationSocketPath(signature, &path) == B_OK) {
        if (be_app != NULL && be_app->InitCheck() == B_OK &&
            strcasecmp(be_app->Signature(), signature) == 0 &&
            (team < 0 || team == current_team())) {
            // This very application: no need to go through the socket.
            _SetLocal(be_app, NULL, true);
            status = B_OK;
        } else {
            int socket = BPrivate::ConnectToSocket(path.String());
            if (socket >= 0) {
                team_id peer = PeerTeam(socket);
                if (team >= 0 && peer != team) {
                    close(socket);
                    status = B_BAD_TEAM_ID;
                } else {
                    fSignature = signature;
                    fSignature.ToLower();
                    fTeam = peer;
                    fConnection = std::make_shared<BPrivate::MessengerConnection>(socket);
                    status = B_OK;
                }
            }
        }
    }
    if (result != NULL)
        *result = status;
}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
    : BMessenger()
{
    status_t status = B_OK;
    if (handler != NULL) {
        BLooper* handlerLooper = handler->Looper();
        if (handlerLooper == NULL)
            status = B_BAD_HANDLER;
        else if (looper != NULL && looper != handlerLooper)
            status = B_MISMATCHED_VALUES;
        else
            _SetLocal(handlerLooper, handler, false);
    } else if (looper != NULL) {
        _SetLocal(looper, NULL, true);
    } else {
        status = B_BAD_VALUE;
    }
    if (status == B_OK && fLooperToken == 0)
        status = B_BAD_VALUE;
    if (result != NULL)
        *result = status;
}

BMessenger::BMessenger(const BMessenger& other) = default;

BMessenger::~BMessenger() = default;

BMessenger& BMessenger::operator=(const BMessenger& other) = default;

bool BMessenger::operator==(const BMessenger& other) const
{
    return fLooperToken == other.fLooperToken && fHandlerToken == other.fHandlerToken &&
           fPreferred == other.fPreferred && fSignature == other.fSignature &&
           fTeam == other.fTeam && fRemoteLooperToken == other.fRemoteLooperToken;
}

bool operator<(const BMessenger& a, const BMessenger& b)
{
    return std::tie(a.fLooperToken, a.fHandlerToken, a.fPreferred, a.fSignature, a.fTeam,
                    a.fRemoteLooperToken) < std::tie(b.fLooperToken, b.fHandlerToken, b.fPreferred,
                                                     b.fSignature, b.fTeam, b.fRemoteLooperToken);
}

bool operator!=(const BMessenger& a, const BMessenger& b)
{
    return !(a == b);
}

void BMessenger::_SetLocal(const BLooper* looper, const BHandler* handler, bool preferred)
{
    fLooperToken = LooperPrivate::TokenOf(looper);
    fHandlerToken =
        fLooperToken != 0 ? LooperPrivate::HandlerTokenOf(handler) : BPrivate::kNoHandlerToken;
    fPreferred = fLooperToken != 0 && preferred;
    fTeam = fLooperToken != 0 ? current_team() : -1;
}

bool BMessenger::IsValid() const
{
    if (fLooperToken != 0)
        return LooperPrivate::LooperOf(fLooperToken) != NULL;
    if (fSignature.Length() == 0)
        return false;
    BString path;
    struct stat status;
    return BPrivate::GetApplicationSocketPath(fSignature.String(), &path) == B_OK &&
           stat(path.String(), &status) == 0 && S_ISSOCK(status.st_mode);
}

bool BMessenger::IsTargetLocal() const
{
    return fLooperToken != 0;
}

BHandler* BMessenger::Target(BLooper** looper) const
{
    BLooper* target = fLooperToken != 0 ? LooperPrivate::LooperOf(fLooperToken) : NULL;
    if (looper != NULL)
        *looper = target;
    // As on the platform, a messenger aimed at the preferred handler names no handler.
    if (target == NULL || fPreferred)
        return NULL;
    return LooperPrivate::HandlerOf(fLooperToken, fHandlerToken);
}

bool BMessenger::LockTarget() const
{
    return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
    if (fLooperToken == 0)
        return B_BAD_VALUE;
    return LooperPrivate::Lock(LooperPrivate::StateOf(fLooperToken), timeout);
}

team_id BMessenger::Team() const
{
    return fTeam;
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
    BMessage message(command);
    return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t timeout) const
{
    if (message == NULL)
        return B_BAD_VALUE;
    if (fLooperToken != 0) {
        BMessenger replyMessenger;
        if (replyTo != NULL)
            replyMessenger = BMessenger(replyTo);
        return _SendLocal(message, NULL, replyTo != NULL ? &replyMessenger : NULL, timeout);
    }
    return _SendRemote(message, NULL, timeout, 0);
}

status_t BMessenger::SendMessage(BMessage* message, BMessenger replyTo, bigtime_t timeout) const
{
    if (message == NULL)
        return B_BAD_VALUE;
    if (fLooperToken != 0)
        return _SendLocal(message, NULL, replyTo.IsValid() ? &replyTo : NULL, timeout);
    return _SendRemote(message, NULL, timeout, 0);
}

status_t BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
    BMessage message(command);
    return SendMessage(&message, reply);
}

status_t BMessenger::SendMessage(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout,
                                 bigtime_t replyTimeout) const
{
    if (message == NULL || reply == NULL)
        return B_BAD_VALUE;
    if (fLooperToken != 0)
        return _SendLocal(message, reply, NULL, replyTimeout);
    return _SendRemote(message, reply, deliveryTimeout, replyTimeout);
}

status_t BMessenger::_SendLocal(BMessage* message, BMessage* reply, const BMessenger* replyTo,
                                bigtime_t replyTimeout) const
{
    std::shared_ptr<BPrivate::LooperState> state = LooperPrivate::StateOf(fLooperToken);
    if (!state) {
        SetNoReply(reply);
        return B_BAD_PORT_ID;
    }
    if (reply != NULL) {
        {
            std::lock_guard<std::mutex> guard(state->mutex);
            if (state->thread == BPrivate::CurrentThread() && !state->threadFinished) {
                // The looper would wait for itself.
                SetNoReply(reply);
                return B_WOULD_BLOCK;
            }
        }
        BMessage* copy = new BMessage(*message);
        auto waiter = std::make_shared<BPrivate::LocalReplyWaiter>();
        BPrivate::MessagePrivate(copy).SetReplyTarget(waiter);
        status_t status = LooperPrivate::Post(fLooperToken, copy, fHandlerToken, fPreferred);
        if (status != B_OK) {
            delete copy;
            SetNoReply(reply);
            return status;
        }
        status = waiter->Wait(BPrivate::DeadlineFor(replyTimeout), reply);
        if (status != B_OK)
            SetNoReply(reply);
        return status;
    }

    BMessage* copy = new BMessage(*message);
    LooperPrivate::SetAsyncReplyTarget(copy, replyTo);
    status_t status = LooperPrivate::Post(fLooperToken, copy, fHandlerToken, fPreferred);
    if (status != B_OK)
        delete copy;
    return status;
}

status_t BMessenger::_SendRemote(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout,
                                 bigtime_t replyTimeout) const
{
    if (fSignature.Length() == 0) {
        SetNoReply(reply);
        return B_BAD_PORT_ID;
    }
    // A process asked to quit by a signal waits for nobody (QuitSignal.h).
    if (reply != NULL && BPrivate::QuitSignalNoted()) {
        SetNoReply(reply);
        return B_CANCELED;
    }
    // The frame is built first: message and reply may be one object.
    BPrivate::LinkTarget target;
    target.looperToken = fRemoteLooperToken;
    target.handlerToken = fHandlerToken;
    target.preferred = fPreferred;
    std::vector<char> frame;
    status_t status =
        BPrivate::BuildLinkFrame(*message, reply != NULL ? BPrivate::kLinkFrameWantsReply : 0,
                                 &frame, fRemoteLooperToken != 0 ? &target : NULL);
    if (status != B_OK) {
        SetNoReply(reply);
        return status;
    }

    // The connection made with the messenger may have been closed by the application in
    // the meantime (it closes idle ones when crowded); nothing was sent on it then, so the
    // frame goes on a new one.
    int socket = fConnection ? fConnection->Take() : -1;
    bigtime_t deliveryDeadline = BPrivate::DeadlineFor(deliveryTimeout);
    size_t written = 0;
    if (socket >= 0) {
        status = BPrivate::WriteAll(socket, frame.data(), frame.size(), deliveryDeadline, &written);
        if (status == B_BAD_PORT_ID && written == 0) {
            close(socket);
            socket = -1;
        }
    }
    if (socket < 0) {
        socket = _Connect();
        if (socket < 0) {
            SetNoReply(reply);
            return B_BAD_PORT_ID;
        }
        status = BPrivate::WriteAll(socket, frame.data(), frame.size(), deliveryDeadline);
    }

    if (status == B_OK && reply != NULL) {
        uint32 flags;
        BMessage answer;
        status =
            BPrivate::ReadLinkFrame(socket, &answer, &flags, BPrivate::DeadlineFor(replyTimeout));
        if (status == B_OK)
            *reply = answer;
        else if (status != B_TIMED_OUT && status != B_CANCELED)
            status = B_BAD_PORT_ID;
    } else if (status == B_OK && deliveryTimeout > 0) {
        // The application closes the connection once it has queued the message; when its
        // queue is full, it takes the message only as room comes (LinkFrame.h). A timeout
        // of 0 asks not to wait at all.
        status = BPrivate::WaitForDelivery(socket, deliveryDeadline);
    }
    close(socket);
    if (status != B_OK)
        SetNoReply(reply);
    return status;
}

int BMessenger::_Connect() const
{
    BString path;
    if (BPrivate::GetApplicationSocketPath(fSignature.String(), &path) != B_OK)
        return -1;
    int socket = BPrivate::ConnectToSocket(path.String());
    // Another application under the signature is not the target of this messenger.
    if (socket >= 0 && PeerTeam(socket) != fTeam) {
        close(socket);
        socket = -1;
    }
    return socket;
}

// #pragma mark - Flattened messengers

namespace BPrivate {

namespace {

void AppendLittleEndian(std::string* flat, uint64 value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        flat->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

uint64 ReadLittleEndian(const uint8* data, int bytes)
{
    uint64 value = 0;
    for (int i = 0; i < bytes; i++)
        value |= static_cast<uint64>(data[i]) << (8 * i);
    return value;
}

// The signature under which this process is reachable, "" when it is not registered.
BString OwnSignature()
{
    BString signature;
    if (be_app != NULL && be_app->InitCheck() == B_OK && be_app->Signature() != NULL)
        signature = be_app->Signature();
    return signature.ToLower();
}

} // namespace

std::string MessengerPrivate::Flatten(const BMessenger& messenger)
{
    team_id team = -1;
    int64 looper = 0;
    BString signature;
    if (messenger.fLooperToken != 0) {
        team = current_team();
        looper = messenger.fLooperToken;
        signature = OwnSignature();
    } else if (messenger.fSignature.Length() > 0) {
        team = messenger.fTeam;
        looper = messenger.fRemoteLooperToken;
        signature = messenger.fSignature;
    }
    std::string flat;
    AppendLittleEndian(&flat, static_cast<uint32>(team), 4);
    AppendLittleEndian(&flat, static_cast<uint64>(looper), 8);
    AppendLittleEndian(&flat, static_cast<uint64>(team >= 0 ? messenger.fHandlerToken : 0), 8);
    flat.push_back(team >= 0 && messenger.fPreferred ? 1 : 0);
    flat.append(signature.String(), signature.Length() + 1);
    return flat;
}

status_t MessengerPrivate::Unflatten(const void* data, size_t size, BMessenger* messenger)
{
    if (messenger == NULL)
        return B_BAD_VALUE;
    *messenger = BMessenger();
    const uint8* bytes = static_cast<const uint8*>(data);
    if (data == NULL || size < kMinFlatMessengerSize || (bytes[20] & ~1) != 0 ||
        bytes[size - 1] != '\0') {
        return B_BAD_DATA;
    }
    const char* signature = reinterpret_cast<const char*>(bytes + 21);
    if (strlen(signature) != size - 22 ||
        (signature[0] != '\0' && !IsValidApplicationSignature(signature))) {
        return B_BAD_DATA;
    }
    team_id team = static_cast<team_id>(ReadLittleEndian(bytes, 4));
    int64 looper = static_cast<int64>(ReadLittleEndian(bytes + 4, 8));
    int64 handler = static_cast<int64>(ReadLittleEndian(bytes + 12, 8));
    bool preferred = (bytes[20] & 1) != 0;
    if (team < 0)
        return B_OK;
    if (team == current_team()) {
        // The target is here: a looper of this process, or its application.
        if (looper == 0) {
            if (be_app != NULL)
                messenger->_SetLocal(be_app, NULL, true);
            return B_OK;
        }
        messenger->fLooperToken = looper;
        messenger->fHandlerToken = handler;
        messenger->fPreferred = preferred;
        messenger->fTeam = team;
        return B_OK;
    }
    messenger->fSignature = signature;
    messenger->fTeam = team;
    messenger->fRemoteLooperToken = looper;
    messenger->fHandlerToken = handler;
    messenger->fPreferred = preferred;
    return B_OK;
}

} // namespace BPrivate
