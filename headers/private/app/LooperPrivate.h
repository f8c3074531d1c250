// The kit's inside view of loopers: their shared state, the registry of live loopers that
// messengers go through, and the reply targets of local sends.
#ifndef _LOOPER_PRIVATE_H
#define _LOOPER_PRIVATE_H

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include <Messenger.h>
#include <OS.h>
#include <ReplyTarget.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

namespace BPrivate {

// find_thread(NULL), cached per thread.
thread_id CurrentThread();

// Something besides the queue that a looper's thread waits for (the application's socket).
class LoopEventSource
{
public:
    virtual ~LoopEventSource() = default;
    // Waits until wakeFd (an eventfd written when a message is queued) or one of the source's
    // own descriptors is ready, or timeout (microseconds, B_INFINITE_TIMEOUT) passes; true
    // when something is ready.
    virtual bool Wait(int wakeFd, bigtime_t timeout) = 0;
    // Handles what Wait() found, on the looper's thread, without any lock held.
    virtual void HandleEvents() = 0;
};

// A handler token that no handler has.
const int64 kNoHandlerToken = 0;

struct QueuedMessage
{
    BMessage* message;
    // The target when preferred is false, by its token: the looper looks it up among its
    // handlers when it dispatches, so a handler that has gone by then is never touched.
    int64 handlerToken;
    bool preferred;
};

// Everything a looper shares with other threads. It lives as long as anyone holds it, so
// a thread waiting for the lock or for the looper's end never touches a deleted looper.
// All fields are guarded by mutex, except the ones marked "looper lock", which only the
// holder of the looper's lock touches.
struct LooperState
{
    std::mutex mutex;
    std::condition_variable lockReleased;
    std::condition_variable queueChanged;
    std::condition_variable threadChanged;

    // The looper's lock.
    thread_id owner = -1;
    int32 lockCount = 0;
    thread_id constructingThread = -1;
    bool constructorLockHeld = true;

    std::deque<QueuedMessage> queue;
    // Counts what wakes the looper (messages queued, quit); read without the mutex by a
    // looper's thread that watches for work before it sleeps.
    std::atomic<uint32> wakeUps{0};
    // Set by the constructor and never changed: the registry token, the looper, and the
    // looper's own handler token, for messages aimed at the looper itself.
    int64 token = 0;
    BLooper* looper = NULL;
    int64 handlerToken = kNoHandlerToken;
    // The looper has been deleted: locking fails, posting fails.
    bool dead = false;
    // Quit() from another thread: the loop ends as soon as it sees this.
    bool quitting = false;
    bool runCalled = false;
    thread_id thread = -1;
    bool threadFinished = false;
    bigtime_t pulseRate = 0;
    bigtime_t nextPulse = 0;
    // The looper's thread waits on the event source, when there is one, rather than on
    // queueChanged; waiting is set while it may sleep there, so that posting writes wakeFd.
    LoopEventSource* eventSource = NULL;
    int wakeFd = -1;
    bool waiting = false;
    // The processor on which the looper's thread watches its queue for a moment before it
    // sleeps (BriefWatch.h), -1 while it does not; read without the mutex.
    std::atomic<int32> watchingProcessor{-1};

    // Looper lock; changed with mutex held as well, so that it can be read under either.
    std::vector<BHandler*> handlers;
    BHandler* preferred = NULL;
    BMessage* currentMessage = NULL;
    // Quit() from the looper's own thread: the loop ends after the current dispatch.
    bool ownQuit = false;

    // The handler with that token among the looper's, NULL when it has gone; mutex held.
    BHandler* FindHandler(int64 handlerToken) const;
};

// Wakes the looper's thread after a change of the queue or of quitting; state.mutex held.
void WakeLooper(LooperState& state);

class LooperPrivate
{
public:
    // The registry token of a live looper, 0 when it is gone. The looper may be given by the
    // address of one already deleted: it is only compared.
    static int64 TokenOf(const BLooper* looper);
    static std::shared_ptr<LooperState> StateOf(int64 token);
    static std::shared_ptr<LooperState> StateOf(const BLooper* looper);
    // The looper itself, NULL when gone. Only safe to use while it cannot quit.
    static BLooper* LooperOf(int64 token);
    // How many loopers the registry holds.
    static int32 CountLoopers();

    // The token of a live handler, kNoHandlerToken for NULL.
    static int64 HandlerTokenOf(const BHandler* handler);
    // The handler with that token among the handlers of the looper with looperToken; NULL
    // when either is gone. Only safe to use with the looper locked.
    static BHandler* HandlerOf(int64 looperToken, int64 handlerToken);

    // Queues message, taking it over, for the live looper with that token: for the handler
    // with handlerToken, or for the looper's preferred handler. On failure (B_BAD_PORT_ID: the
    // looper is gone) the message stays the caller's.
    static status_t Post(int64 looperToken, BMessage* message, int64 handlerToken, bool preferred);
    // The same for the looper itself, or its preferred handler, given by its address.
    static status_t Post(const BLooper* looper, BMessage* message, bool preferred);
    // Post() for the looper itself, by a thread that hands message on and has nothing more
    // to do for it. A looper's thread that watches its queue on this thread's processor
    // sees the message only once this thread gives the processor away, which it would do
    // only after a look at its own work (a system call or more): it gives it away at once.
    static status_t HandOff(const BLooper* looper, BMessage* message);
    // Puts message for the looper itself at the head of its queue, before everything posted
    // earlier (B_READY_TO_RUN).
    static status_t PostFirst(const BLooper* looper, BMessage* message);

    static status_t Lock(const std::shared_ptr<LooperState>& state, bigtime_t timeout);
    static void Unlock(const std::shared_ptr<LooperState>& state);

    // Takes every queued message out (to delete them outside the looper's lock).
    static std::deque<QueuedMessage> TakeQueue(const std::shared_ptr<LooperState>& state);

    // The application looper, for replies that nobody else takes; kept here rather than
    // read from be_app_messenger, which other threads may be assigning.
    static void SetApplication(const BLooper* application);
    static BMessenger ApplicationMessenger();
    static BMessenger MessengerFor(int64 looperToken, int64 handlerToken, bool preferred);

    // Adds an asynchronous reply target to a message about to be posted: replies go to
    // replyTo when it is valid, else to be_app_messenger.
    static void SetAsyncReplyTarget(BMessage* message, const BMessenger* replyTo);
};

// The reply target of a synchronous local send: the sender's thread waits on it.
class LocalReplyWaiter : public ReplyTarget
{
public:
    status_t DeliverReply(const BMessage& reply) override;
    bool IsSourceWaiting() const override;
    bool IsSourceRemote() const override { return false; }

    // Waits for the reply until deadline (B_INFINITE_TIMEOUT: forever). B_OK with the reply
    // in *reply, else B_TIMED_OUT and the waiter stops waiting.
    status_t Wait(bigtime_t deadline, BMessage* reply);

private:
    mutable std::mutex fMutex;
    std::condition_variable fReplied;
    std::unique_ptr<BMessage> fReply;
    bool fAbandoned = false;
};

// The reply target of an asynchronous local send: the reply is posted to a messenger.
class MessengerReplyTarget : public ReplyTarget
{
public:
    explicit MessengerReplyTarget(const BMessenger& replyTo) : fReplyTo(replyTo) {}

    status_t DeliverReply(const BMessage& reply) override;
    bool IsSourceWaiting() const override { return false; }
    bool IsSourceRemote() const override { return false; }

private:
    BMessenger fReplyTo;
};

} // namespace BPrivate

#endif // _LOOPER_PRIVATE_H
