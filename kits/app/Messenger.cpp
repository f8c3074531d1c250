/*
 * Names a looper or handler as a target and carries messages to it, inside this process or to
 * another application. A local target is held as looper and handler tokens, a remote one as
 * signature, team and remote looper token; a nonzero fLooperToken marks the local kind. The
 * SendMessage forms accordingly end in _SendLocal, which posts a copy to the looper, or in
 * _SendRemote, which writes a frame to the application's socket. Remote sends that wait for an
 * answer can share a kept connection. Flatten and Unflatten turn a messenger into bytes and back,
 * and the reading process decides whether the result is local or remote.
 */
#include <Messenger.h>

#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include <AppDefs.h>
#include <Application.h>
#include <Handler.h>
#include <KeptLink.h>
#include <LinkFrame.h>
#include <Looper.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <MessengerPrivate.h>
#include <QuitSignal.h>
#include <RosterPrivate.h>

using BPrivate::KeptLink;
using BPrivate::LooperPrivate;

namespace {

// Gives the reply of a failed send a defined content. NULL is allowed, so that the send functions
// can call it without asking whether a reply was wanted.
void SetNoReply(BMessage* reply)
{
    if (reply == NULL)
        return;
    reply->MakeEmpty();
    reply->what = B_NO_REPLY;
}

// What a remote send writes and waits for.
struct Exchange
{
    // Borrowed, like the reply: both have to outlive the exchange.
    const std::vector<char>* frame;
    // NULL when the sender wants no reply, at most the acknowledgement.
    BMessage* reply;
    // Both deadlines are worked out once in _SendRemote, so a second attempt on a new connection
    // gets no extra time.
    bigtime_t deliveryDeadline;
    bigtime_t replyDeadline;
    // The send waits for the reply, or for the acknowledgement of its delivery.
    bool answered;
};

// Writes the frame on socket and waits for its answer. B_INTERRUPTED when the application
// closed the connection without taking the frame.
status_t RunExchange(int socket, const Exchange& exchange)
{
    const std::vector<char>& frame = *exchange.frame;
    status_t status =
        BPrivate::WriteAll(socket, frame.data(), frame.size(), exchange.deliveryDeadline);
    // A receiver that closed the connection never delivers a frame it did not get whole.
    if (status == B_BAD_PORT_ID)
        return B_INTERRUPTED;
    // A send that waits for nothing is finished as soon as the frame is written.
    if (status != B_OK || !exchange.answered)
        return status;
    if (exchange.reply != NULL) {
        // The request was flattened already: the reply may take its place.
        uint32 flags;
        status = BPrivate::ReadLinkFrame(socket, exchange.reply, &flags, exchange.replyDeadline);
    } else {
        // Acknowledged once the application has queued the message; when its queue is
        // full, it takes the message only as room comes (LinkFrame.h).
        status = BPrivate::WaitForDelivery(socket, exchange.deliveryDeadline);
    }
    // Other errors of the connection are reported as a port that is gone. B_INTERRUPTED has to
    // pass through unchanged, because _SendRemote takes it as the sign to try a new connection.
    if (status != B_OK && status != B_TIMED_OUT && status != B_CANCELED && status != B_INTERRUPTED)
        status = B_BAD_PORT_ID;
    return status;
}

// The returned pointer belongs to *signature and is valid only as long as that string lives
// unchanged. NULL when the list cannot be had or the team is not in it.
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

// The state without a target: no local token, no signature and team -1. Sends from it fail with
// B_BAD_PORT_ID, and the other constructors start from it and leave it so when they fail.
BMessenger::BMessenger()
    : fLooperToken(0), fHandlerToken(BPrivate::kNoHandlerToken), fPreferred(false), fTeam(-1),
      fRemoteLooperToken(0)
{
}

BMessenger::BMessenger(const char* signature, team_id team, status_t* result) : BMessenger()
{
    // Declared out here because signature may point into it until the end of the constructor.
    BString found;
    // A team alone is enough, as its signature is looked up. When both are given, the signature is
    // used and the team is only checked against it.
    if (signature == NULL && team >= 0)
        signature = SignatureOfTeam(team, &found);

    // Stands when there is no signature or no socket path can be made from it.
    status_t status = B_BAD_VALUE;
    BString path;
    if (signature != NULL && BPrivate::GetApplicationSocketPath(signature, &path) == B_OK) {
        // Signatures are compared without regard to case, and a negative team accepts whichever
        // team is running.
        if (be_app != NULL && be_app->InitCheck() == B_OK &&
            strcasecmp(be_app->Signature(), signature) == 0 &&
            (team < 0 || team == current_team())) {
            // This very application: no need to go through the socket.
            _SetLocal(be_app, NULL, true);
            status = B_OK;
        } else {
            status = _FindRemote(signature, path, team);
        }
    }
    if (result != NULL)
        *result = status;
}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
    : BMessenger()
{
    status_t status = B_OK;
    // A handler decides the target by its own looper; a looper passed with it serves only as a
    // check and must be the same one. A looper alone means its preferred handler.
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
    // _SetLocal leaves the token at 0 when the looper has none, which is an error here too.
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
    // All six fields count, so a messenger for the preferred handler differs from one that names a
    // handler of the same looper directly.
    return fLooperToken == other.fLooperToken && fHandlerToken == other.fHandlerToken &&
           fPreferred == other.fPreferred && fSignature == other.fSignature &&
           fTeam == other.fTeam && fRemoteLooperToken == other.fRemoteLooperToken;
}

bool operator<(const BMessenger& a, const BMessenger& b)
{
    // Compares the same six fields as operator==, so that of two messengers that differ one sorts
    // before the other. A field added to one operator belongs in both.
    return std::tie(a.fLooperToken, a.fHandlerToken, a.fPreferred, a.fSignature, a.fTeam,
                    a.fRemoteLooperToken) < std::tie(b.fLooperToken, b.fHandlerToken, b.fPreferred,
                                                     b.fSignature, b.fTeam, b.fRemoteLooperToken);
}

bool operator!=(const BMessenger& a, const BMessenger& b)
{
    return !(a == b);
}

status_t BMessenger::_FindRemote(const char* signature, const BString& path, team_id team)
{
    BString lowerSignature(signature);
    lowerSignature.ToLower();
    // The application that keeps the process's link open is the one running now.
    std::shared_ptr<KeptLink> link = KeptLink::FindOpen(path);
    team_id peer = link ? link->Team() : -1;
    if (!link) {
        int socket = BPrivate::ConnectToSocket(path.String());
        if (socket < 0)
            return B_BAD_VALUE;
        peer = BPrivate::SocketPeerTeam(socket);
        // The connection becomes the link, for this messenger's messages and later ones.
        KeptLink::Keep(path, socket, peer);
    }
    // A negative team accepts any peer. On a mismatch the messenger is still without a target,
    // since its fields are set only below; the connection stays kept all the same.
    if (team >= 0 && peer != team)
        return B_BAD_TEAM_ID;
    // Stored in lower case, so that messengers made from differently written signatures compare
    // equal. fRemoteLooperToken stays 0, which addresses the application itself and no particular
    // looper.
    fSignature = lowerSignature;
    fTeam = peer;
    return B_OK;
}

// When the looper has no token, all four fields fall back to the state without a target, so no
// half-set messenger remains.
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
    // Tokens are looked up anew each time, so a local messenger becomes invalid once its looper is
    // gone.
    if (fLooperToken != 0)
        return LooperPrivate::LooperOf(fLooperToken) != NULL;
    if (fSignature.Length() == 0)
        return false;
    BString path;
    struct stat status;
    // For a remote target this checks only that a socket exists at the path. It makes no
    // connection and does not compare the team.
    return BPrivate::GetApplicationSocketPath(fSignature.String(), &path) == B_OK &&
           stat(path.String(), &status) == 0 && S_ISSOCK(status.st_mode);
}

bool BMessenger::IsTargetLocal() const
{
    return fLooperToken != 0;
}

// The looper is stored even when NULL is returned. A caller can thus tell the preferred handler,
// with a looper set, from a remote or vanished target, where the looper is NULL too.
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
    // Works on the looper's shared state and not on the looper itself; the shared pointer keeps
    // that state in memory during the wait even if the looper is deleted.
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
    // An invalid replyTo counts as none.
    if (fLooperToken != 0)
        return _SendLocal(message, NULL, replyTo.IsValid() ? &replyTo : NULL, timeout);
    return _SendRemote(message, NULL, timeout, 0);
}

status_t BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
    BMessage message(command);
    return SendMessage(&message, reply);
}

// The delivery timeout matters for remote targets only; a local send is posted directly and waits
// just for the reply.
status_t BMessenger::SendMessage(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout,
                                 bigtime_t replyTimeout) const
{
    if (message == NULL || reply == NULL)
        return B_BAD_VALUE;
    if (fLooperToken != 0)
        return _SendLocal(message, reply, NULL, replyTimeout);
    return _SendRemote(message, reply, deliveryTimeout, replyTimeout);
}

// Posts a copy, so the caller keeps its message. Without a reply it returns as soon as the copy is
// queued; with one it blocks on a waiter that is set as the copy's reply target.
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
            // The lock covers only this check and is released at the end of the block, before the
            // message is posted.
            std::lock_guard<std::mutex> guard(state->mutex);
            if (state->thread == BPrivate::CurrentThread() && !state->threadFinished) {
                // The looper would wait for itself.
                SetNoReply(reply);
                return B_WOULD_BLOCK;
            }
        }
        // Once Post succeeds the copy is no longer ours; when it fails, it has to be deleted here.
        BMessage* copy = new BMessage(*message);
        // The copy may still be in the queue when the wait below times out, so the waiter is
        // shared and does not live on this stack.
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

// Builds the frame, tries the kept link when the send waits for an answer, and otherwise or after
// B_INTERRUPTED makes one attempt on a new connection. Each failure turns the reply, if there is
// one, into B_NO_REPLY.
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
    // The target goes into the frame only when a particular looper is addressed. Without it the
    // frame is meant for the application itself.
    status_t status =
        BPrivate::BuildLinkFrame(*message, reply != NULL ? BPrivate::kLinkFrameWantsReply : 0,
                                 &frame, fRemoteLooperToken != 0 ? &target : NULL);
    BString path;
    if (status == B_OK && BPrivate::GetApplicationSocketPath(fSignature.String(), &path) != B_OK)
        status = B_BAD_PORT_ID;
    if (status != B_OK) {
        SetNoReply(reply);
        return status;
    }

    // The last field decides whether to wait: a send with a reply does, and so does one with a
    // delivery timeout above 0. A timeout of 0 without a reply returns after the write.
    Exchange exchange = {&frame, reply, BPrivate::DeadlineFor(deliveryTimeout),
                         BPrivate::DeadlineFor(replyTimeout), reply != NULL || deliveryTimeout > 0};
    // A send that waits for its answer may use the process's link to the application,
    // unless another thread does.
    std::shared_ptr<KeptLink> link = exchange.answered ? KeptLink::Acquire(path, fTeam) : nullptr;
    // Preset so that having no link leads to the new connection below, just as a link closed by
    // the application does.
    status = B_INTERRUPTED;
    if (link) {
        status = RunExchange(link->Socket(), exchange);
        // Release is told whether the exchange failed. After a timeout, for example, the late
        // answer could still arrive on this connection and be taken for that of the next message.
        link->Release(status != B_OK);
    }
    // Without a link, or on one that the application closed as idle before it took the
    // frame: a new connection, kept for later messages once it has served this one.
    if (status == B_INTERRUPTED) {
        int socket = _Connect(path);
        status = socket >= 0 ? RunExchange(socket, exchange) : B_BAD_PORT_ID;
        // There is no third attempt, and the code used between the two functions does not reach
        // the caller.
        if (status == B_INTERRUPTED)
            status = B_BAD_PORT_ID;
        // Only a connection whose answer has been read is kept for later messages. Any other is
        // closed here.
        if (status == B_OK && exchange.answered)
            KeptLink::Keep(path, socket, fTeam);
        else if (socket >= 0)
            close(socket);
    }
    if (status != B_OK)
        SetNoReply(reply);
    return status;
}

// Returns a connected socket that the caller has to keep or close, or -1 when nobody answers or
// the peer is not the team this messenger was made for.
int BMessenger::_Connect(const BString& path) const
{
    int socket = BPrivate::ConnectToSocket(path.String());
    // Another application under the signature is not the target of this messenger.
    if (socket >= 0 && BPrivate::SocketPeerTeam(socket) != fTeam) {
        close(socket);
        socket = -1;
    }
    return socket;
}

// #pragma mark - Flattened messengers

namespace BPrivate {

namespace {

// Writes the lowest byte first whatever the byte order of the host: 0x0102 in two bytes becomes 02
// 01.
void AppendLittleEndian(std::string* flat, uint64 value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        flat->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

uint64 ReadLittleEndian(const uint8* data, int bytes)
{
    uint64 value = 0;
    // The cast comes before the shift, since a uint8 would be promoted to int, which is too narrow
    // for shifts of 32 and more.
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
    // Lower case, as _FindRemote stores it, so that both ways of making a messenger agree.
    return signature.ToLower();
}

} // namespace

// The layout is the team in bytes 0 to 3, the looper token in 4 to 11, the handler token in 12 to
// 19, the preferred flag in 20, and from 21 the signature with its closing NUL. An empty signature
// makes 22 bytes. Unflatten relies on these offsets.
std::string MessengerPrivate::Flatten(const BMessenger& messenger)
{
    team_id team = -1;
    int64 looper = 0;
    BString signature;
    // A local target is written with this process's team and signature, by which another process
    // can reach it. A remote one is passed on with the values it has.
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
    // Without a target the team is -1, written as four bytes ff. Unflatten reads it back as
    // negative, and the fields after it are written as zero.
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
    // The order matters: pointer and size are checked before byte 20 and the last byte are read.
    // Flag bits other than the lowest are refused.
    if (data == NULL || size < kMinFlatMessengerSize || (bytes[20] & ~1) != 0 ||
        bytes[size - 1] != '\0') {
        return B_BAD_DATA;
    }
    const char* signature = reinterpret_cast<const char*>(bytes + 21);
    // The last byte is known to be NUL, so strlen stays inside the data. The length must fill the
    // rest exactly, which refuses a NUL in the middle: 30 bytes need a signature of 8 characters.
    if (strlen(signature) != size - 22 ||
        (signature[0] != '\0' && !IsValidApplicationSignature(signature))) {
        return B_BAD_DATA;
    }
    team_id team = static_cast<team_id>(ReadLittleEndian(bytes, 4));
    int64 looper = static_cast<int64>(ReadLittleEndian(bytes + 4, 8));
    int64 handler = static_cast<int64>(ReadLittleEndian(bytes + 12, 8));
    bool preferred = (bytes[20] & 1) != 0;
    // A messenger without a target is valid data and reads back as one.
    if (team < 0)
        return B_OK;
    if (team == current_team()) {
        // The target is here: a looper of this process, or its application.
        if (looper == 0) {
            // Without an application object the messenger stays without a target, though the data
            // counts as good.
            if (be_app != NULL)
                messenger->_SetLocal(be_app, NULL, true);
            return B_OK;
        }
        // The token is taken over without asking whether the looper still exists; IsValid and the
        // sends look it up later.
        messenger->fLooperToken = looper;
        messenger->fHandlerToken = handler;
        messenger->fPreferred = preferred;
        messenger->fTeam = team;
        return B_OK;
    }
    // fLooperToken stays 0, so sends from this messenger take the remote path.
    messenger->fSignature = signature;
    messenger->fTeam = team;
    messenger->fRemoteLooperToken = looper;
    messenger->fHandlerToken = handler;
    messenger->fPreferred = preferred;
    return B_OK;
}

} // namespace BPrivate
