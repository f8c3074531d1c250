// BMessenger: the address of a handler, in this application or in another one.
//
// A local messenger names a handler (or a looper's preferred handler) and checks through the
// kit's registry of live loopers that its target still exists, so it never follows a
// dangling pointer. A messenger made from a signature reaches the BApplication running
// under it in another process, over the roster's socket; it finds the application afresh
// each time it is made, so that one made after the application restarted reaches the new
// one. A messenger that another process put in a message (BMessage::AddMessenger) reaches
// the looper or handler there that it names, through that process's application socket.
// Messengers share one connection per application for their messages, whichever looper
// there they name.
#ifndef _MESSENGER_H
#define _MESSENGER_H

// Message.h for convenience, as the platform's header includes it.
#include <Message.h>
#include <OS.h>
#include <String.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

namespace BPrivate {
class LooperPrivate;
class MessengerPrivate;
} // namespace BPrivate

class BMessenger
{
public:
    // Invalid.
    BMessenger();
    // The application running under signature (team -1: any). result is B_BAD_VALUE when
    // no application answers, B_BAD_TEAM_ID when it is not the team asked for.
    BMessenger(const char* signature, team_id team = -1, status_t* result = NULL);
    // A handler in this application; a NULL handler with a looper means the looper's
    // preferred handler. B_BAD_HANDLER when the handler belongs to no looper,
    // B_MISMATCHED_VALUES when it belongs to another looper than the one given.
    BMessenger(const BHandler* handler, const BLooper* looper = NULL, status_t* result = NULL);
    BMessenger(const BMessenger& other);
    ~BMessenger();

    BMessenger& operator=(const BMessenger& other);
    bool operator==(const BMessenger& other) const;

    // The target still exists (it may still quit before a message reaches it). For a looper
    // of another process, that its application still listens.
    bool IsValid() const;
    bool IsTargetLocal() const;
    // The local target and its looper; NULL for remote targets and gone ones.
    BHandler* Target(BLooper** looper) const;
    bool LockTarget() const;
    status_t LockTargetWithTimeout(bigtime_t timeout) const;
    team_id Team() const;

    // Asynchronous sends copy the message. Replies to a local send go to replyTo, else to
    // be_app_messenger; a remote application's replies to an asynchronous send are dropped.
    // A remote send returns once the application has queued the message: when the queue
    // that other processes may fill is full, it waits up to timeout for room (B_TIMED_OUT
    // then, though the message may still be queued later). With a timeout of 0 it returns
    // once the message is written.
    status_t SendMessage(uint32 command, BHandler* replyTo = NULL) const;
    status_t SendMessage(BMessage* message, BHandler* replyTo = NULL,
                         bigtime_t timeout = B_INFINITE_TIMEOUT) const;
    status_t SendMessage(BMessage* message, BMessenger replyTo,
                         bigtime_t timeout = B_INFINITE_TIMEOUT) const;

    // Synchronous sends wait for the reply. On any error the reply is left empty with what
    // B_NO_REPLY: B_BAD_PORT_ID when the target is gone or dies before answering,
    // B_TIMED_OUT when a timeout runs out, B_WOULD_BLOCK when the caller runs the target's
    // own looper, B_CANCELED for a remote target once SIGINT or SIGTERM has asked this
    // process to quit. message and reply may be the same object.
    status_t SendMessage(uint32 command, BMessage* reply) const;
    status_t SendMessage(BMessage* message, BMessage* reply,
                         bigtime_t deliveryTimeout = B_INFINITE_TIMEOUT,
                         bigtime_t replyTimeout = B_INFINITE_TIMEOUT) const;

private:
    friend class BPrivate::LooperPrivate;
    friend class BPrivate::MessengerPrivate;
    friend bool operator<(const BMessenger& a, const BMessenger& b);

    void _SetLocal(const BLooper* looper, const BHandler* handler, bool preferred);
    // Aims at the application running under signature, whose socket is at path.
    status_t _FindRemote(const char* signature, const BString& path, team_id team);
    status_t _SendLocal(BMessage* message, BMessage* reply, const BMessenger* replyTo,
                        bigtime_t replyTimeout) const;
    status_t _SendRemote(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout,
                         bigtime_t replyTimeout) const;
    // A new connection to the remote target's application at path, -1 when it is gone.
    int _Connect(const BString& path) const;

    // Local targets: the looper's registry token (0: none) and the handler's token, which
    // the looper looks up when the message comes, so that a handler gone by then is skipped.
    int64 fLooperToken;
    int64 fHandlerToken;
    bool fPreferred;
    // Remote targets: the lower-cased signature, the application's team, and the token of
    // the looper there that the messenger names (0: the application, which takes the
    // message as any from outside); fHandlerToken and fPreferred then name the handler there.
    BString fSignature;
    team_id fTeam;
    int64 fRemoteLooperToken;
};

bool operator<(const BMessenger& a, const BMessenger& b);
bool operator!=(const BMessenger& a, const BMessenger& b);

#endif // _MESSENGER_H
