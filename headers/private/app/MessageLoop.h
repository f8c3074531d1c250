// The loop that empties a looper's queue, from Run() to the looper's end. A BLooper runs it on
// a thread of its own, the BApplication on the thread that calls Run(); both start and end
// it through the same steps.
//
// Each turn takes the next message off the queue, or the pulse that is due when the queue is
// empty, waiting when there is neither, and hands it to its handler with the looper locked.
// A looper that waits watches for work for a moment before it sleeps when its messages have
// been coming close together (BriefWatch.h); the application waits on its event source (its
// socket) and its queue at once, and looks at that source now and then while its queue is
// busy, so that requests from other processes are never kept waiting behind it.
#ifndef _MESSAGE_LOOP_H
#define _MESSAGE_LOOP_H

#include <memory>
#include <mutex>

#include <LooperPrivate.h>
#include <OS.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

namespace BPrivate {

class MessageLoop
{
public:
    // The first step of either Run(), on the thread that calls it: false, after
    // debugger(misuse), when the looper was run before.
    static bool MarkRunning(LooperState& state, const char* misuse);
    // Tells whoever waits for it (BLooper::Run()) which thread runs the loop.
    static void SetThread(LooperState& state, thread_id thread);
    // The lock that the looper's constructor took passes to the loop, which takes the lock
    // for each message from then on; called on the thread that called Run().
    static void ReleaseConstructorLock(LooperState& state);
    // The loop has ended for good: a Quit() that waits for it returns.
    static void MarkFinished(LooperState& state);

    explicit MessageLoop(BLooper* looper);

    // Dispatches, on the calling thread, until the looper quits. It returns with the looper
    // locked when a handler quit it or when a quit came while the loop took the lock, and
    // unlocked when the quit came while the loop waited for a message.
    void Run();

private:
    // One turn: false when the looper quits.
    bool _DispatchNext();

    // Waiting for the next message, with the state's mutex held.
    bool _NextMessage(QueuedMessage* entry);
    bool _TimeToLookAtEvents();
    void _LookAtEvents(std::unique_lock<std::mutex>& guard);
    void _TakeFirst(QueuedMessage* entry);
    bool _PulseIsDue(QueuedMessage* entry, bigtime_t* timeout);
    void _WaitForWork(std::unique_lock<std::mutex>& guard, bigtime_t timeout);
    bigtime_t _WatchUntil();
    void _WatchQueue(std::unique_lock<std::mutex>& guard);
    void _WaitForEvents(std::unique_lock<std::mutex>& guard, bigtime_t timeout, bool watch);

    // Dispatching it, with the looper locked.
    bool _LockForDispatch();
    void _Dispatch(const QueuedMessage& entry);
    BHandler* _TargetOf(const QueuedMessage& entry);
    BHandler* _ResolveSpecifiers(BMessage* message, BHandler* target);
    bool _FinishDispatch();
    void _DrainedAtStart();
    bool _IsDrained();

    BLooper* fLooper;
    std::shared_ptr<LooperState> fState;
    // Of the wait for the current message: since when the queue has been empty (-1: it has
    // not been), and until when the loop watches (-1: not decided yet, 0: it does not).
    bigtime_t fIdleSince;
    bigtime_t fWatchUntil;
    // How long the loop last waited for a message to come.
    bigtime_t fLastWait;
    // Turns that found the queue busy since the loop last looked at its event source.
    int32 fBusySinceEvents;
};

} // namespace BPrivate

#endif // _MESSAGE_LOOP_H
