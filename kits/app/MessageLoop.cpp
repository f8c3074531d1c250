#include <MessageLoop.h>

#include <chrono>
#include <sched.h>

#include <AppDefs.h>
#include <BriefWatch.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <ReplyTarget.h>

namespace BPrivate {

namespace {

// Resolution that keeps handing the message on without settling is a broken handler.
const int32 kMaxResolutionSteps = 64;
// Messages dispatched between two looks at the application's socket while the queue is busy.
const int32 kEventCheckInterval = 16;

} // namespace

bool MessageLoop::MarkRunning(LooperState& state, const char* misuse)
{
    std::lock_guard<std::mutex> guard(state.mutex);
    if (state.runCalled) {
        debugger(misuse);
        return false;
    }
    state.runCalled = true;
    return true;
}

void MessageLoop::SetThread(LooperState& state, thread_id thread)
{
    std::lock_guard<std::mutex> guard(state.mutex);
    state.thread = thread;
    state.threadChanged.notify_all();
}

void MessageLoop::ReleaseConstructorLock(LooperState& state)
{
    std::lock_guard<std::mutex> guard(state.mutex);
    if (!state.constructorLockHeld)
        return;
    state.constructorLockHeld = false;
    thread_id self = CurrentThread();
    if (state.lockCount > 0 && (state.owner == self || state.owner == state.constructingThread)) {
        if (--state.lockCount == 0) {
            state.owner = -1;
            state.lockReleased.notify_one();
        }
    }
}

void MessageLoop::MarkFinished(LooperState& state)
{
    std::lock_guard<std::mutex> guard(state.mutex);
    state.threadFinished = true;
    state.threadChanged.notify_all();
}

MessageLoop::MessageLoop(BLooper* looper)
    : fLooper(looper), fState(looper->fState), fIdleSince(-1), fWatchUntil(-1),
      fLastWait(B_INFINITE_TIMEOUT), fBusySinceEvents(0)
{
}

void MessageLoop::Run()
{
    _DrainedAtStart();
    while (_DispatchNext()) {
    }
}

bool MessageLoop::_DispatchNext()
{
    QueuedMessage entry;
    if (!_NextMessage(&entry))
        return false;
    if (!_LockForDispatch()) {
        delete entry.message;
        return false;
    }
    _Dispatch(entry);
    return _FinishDispatch();
}

bool MessageLoop::_NextMessage(QueuedMessage* entry)
{
    fIdleSince = -1;
    fWatchUntil = -1;
    std::unique_lock<std::mutex> guard(fState->mutex);
    for (;;) {
        if (fState->quitting)
            return false;
        if (!fState->queue.empty()) {
            if (!_TimeToLookAtEvents()) {
                _TakeFirst(entry);
                return true;
            }
            _LookAtEvents(guard);
            continue;
        }
        if (fIdleSince < 0)
            fIdleSince = system_time();
        bigtime_t timeout;
        if (_PulseIsDue(entry, &timeout))
            return true;
        _WaitForWork(guard, timeout);
    }
}

// A queue that never runs dry must not keep other processes' requests waiting in the
// socket: every kEventCheckInterval-th turn that finds it busy looks at the socket instead.
bool MessageLoop::_TimeToLookAtEvents()
{
    return fState->eventSource != NULL && ++fBusySinceEvents >= kEventCheckInterval;
}

void MessageLoop::_TakeFirst(QueuedMessage* entry)
{
    *entry = fState->queue.front();
    fState->queue.pop_front();
    // Taken off the queue, a message no longer counts against what its sender may queue.
    if (std::shared_ptr<ReplyTarget> target = MessagePrivate(entry->message).GetReplyTarget())
        target->MessageTaken();
    if (fIdleSince >= 0)
        fLastWait = system_time() - fIdleSince;
}

// Pulses come only while the queue is empty; *timeout is how long the loop may wait for a
// message before the next pulse is due.
bool MessageLoop::_PulseIsDue(QueuedMessage* entry, bigtime_t* timeout)
{
    *timeout = B_INFINITE_TIMEOUT;
    if (fState->pulseRate <= 0)
        return false;
    bigtime_t now = system_time();
    if (now < fState->nextPulse) {
        *timeout = fState->nextPulse - now;
        return false;
    }
    fState->nextPulse = now + fState->pulseRate;
    *entry = {new BMessage(B_PULSE), fState->handlerToken, false};
    return true;
}

// Returns when something may have come (the caller looks again), or when the timeout has
// passed.
void MessageLoop::_WaitForWork(std::unique_lock<std::mutex>& guard, bigtime_t timeout)
{
    bigtime_t watchUntil = _WatchUntil();
    bool watch = timeout == B_INFINITE_TIMEOUT && system_time() < watchUntil;
    if (fState->eventSource != NULL)
        _WaitForEvents(guard, timeout, watch);
    else if (watch)
        _WatchQueue(guard);
    else if (timeout != B_INFINITE_TIMEOUT)
        fState->queueChanged.wait_for(guard, std::chrono::microseconds(timeout));
    else
        fState->queueChanged.wait(guard);
}

// Messages that came close together are likely to go on doing so; after a longer wait the
// loop sleeps at once, so that an idle program never watches. The watch lasts kBriefWatch in
// all, however many events that bring no message (a connection back from its reply, room in
// the queues) come meanwhile.
bigtime_t MessageLoop::_WatchUntil()
{
    if (fWatchUntil < 0)
        fWatchUntil = fLastWait < kBriefWatch ? fIdleSince + kBriefWatch : 0;
    return fWatchUntil;
}

// Watches for anything that would wake the loop, with the mutex released (BriefWatch.h). The
// caller looks at the queue again under the mutex: the count only says when to look. A
// thread that hands a message on from this processor lets the watch run at once
// (LooperPrivate::HandOff); the processor noted is the one the watch began on, as the
// thread seldom moves while it watches.
void MessageLoop::_WatchQueue(std::unique_lock<std::mutex>& guard)
{
    uint32 seen = fState->wakeUps.load(std::memory_order_relaxed);
    fState->watchingProcessor.store(sched_getcpu(), std::memory_order_relaxed);
    guard.unlock();
    WatchBriefly([&] { return fState->wakeUps.load(std::memory_order_relaxed) != seen; },
                 fWatchUntil);
    fState->watchingProcessor.store(-1, std::memory_order_relaxed);
    guard.lock();
}

// Handles what the event source has ready now, without waiting: the queue is busy, so that
// posting need not wake the loop.
void MessageLoop::_LookAtEvents(std::unique_lock<std::mutex>& guard)
{
    LoopEventSource* source = fState->eventSource;
    int wakeFd = fState->wakeFd;
    fBusySinceEvents = 0;
    guard.unlock();
    source->Wait(wakeFd, 0);
    source->HandleEvents();
    guard.lock();
}

// The application waits for its socket and its queue at once, so that a request from
// another process needs no second thread to reach it. Watching, it looks at both for a
// moment before it sleeps.
void MessageLoop::_WaitForEvents(std::unique_lock<std::mutex>& guard, bigtime_t timeout, bool watch)
{
    LoopEventSource* source = fState->eventSource;
    int wakeFd = fState->wakeFd;
    fBusySinceEvents = 0;
    // Posting writes to wakeFd only while the loop may sleep on it.
    fState->waiting = true;
    guard.unlock();
    bool ready = watch && WatchBriefly([&] { return source->Wait(wakeFd, 0); }, fWatchUntil);
    if (!ready)
        source->Wait(wakeFd, timeout);
    guard.lock();
    fState->waiting = false;
    guard.unlock();
    source->HandleEvents();
    guard.lock();
}

// Quit() from another thread may have come while the loop waited for the lock.
bool MessageLoop::_LockForDispatch()
{
    if (LooperPrivate::Lock(fState, B_INFINITE_TIMEOUT) != B_OK)
        return false;
    std::lock_guard<std::mutex> guard(fState->mutex);
    return !fState->quitting;
}

void MessageLoop::_Dispatch(const QueuedMessage& entry)
{
    BMessage* message = entry.message;
    MessagePrivate(message).SetWasDelivered(true);
    BHandler* target = _TargetOf(entry);
    BMessage* previous = fState->currentMessage;
    fState->currentMessage = message;
    if (target != NULL)
        target = _ResolveSpecifiers(message, target);
    if (target != NULL)
        fLooper->DispatchMessage(message, target);
    // Unless a handler took it over, the message goes now: unanswered, it tells a waiting
    // sender B_NO_REPLY.
    BMessage* left = fState->currentMessage;
    fState->currentMessage = previous;
    delete left;
}

// Looked up only now that the looper is locked: a handler that left before, even one whose
// address a new handler took, is not found.
BHandler* MessageLoop::_TargetOf(const QueuedMessage& entry)
{
    if (entry.preferred)
        return fState->preferred != NULL ? fState->preferred : fLooper;
    std::lock_guard<std::mutex> guard(fState->mutex);
    return fState->FindHandler(entry.handlerToken);
}

BHandler* MessageLoop::_ResolveSpecifiers(BMessage* message, BHandler* target)
{
    if (!message->HasSpecifiers())
        return target;
    int32 index = -1;
    // A message whose specifiers were all resolved elsewhere (a window's request that the
    // application handed on) is for the target itself.
    if (message->GetCurrentSpecifier(&index) != B_OK || index < 0)
        return target;

    for (int32 step = 0; step < kMaxResolutionSteps; step++) {
        BMessage specifier;
        int32 what = 0;
        const char* property = NULL;
        status_t status = message->GetCurrentSpecifier(&index, &specifier, &what, &property);
        if (status != B_OK) {
            BMessage reply(B_REPLY);
            reply.AddInt32("error", status);
            message->SendReply(&reply);
            return NULL;
        }
        BHandler* next = target->ResolveSpecifier(message, index, &specifier, what, property);
        if (next == NULL || next == target)
            return next;
        if (fLooper->IndexOf(next) < 0) {
            // Another looper's handler cannot run here: the handler should have posted.
            BMessage reply(B_MESSAGE_NOT_UNDERSTOOD);
            reply.AddInt32("error", B_BAD_HANDLER);
            reply.AddString("message", "the specifier resolved to a handler of another looper");
            message->SendReply(&reply);
            return NULL;
        }
        target = next;
        if (message->GetCurrentSpecifier(&index) != B_OK || index < 0)
            return target;
    }
    BMessage reply(B_MESSAGE_NOT_UNDERSTOOD);
    reply.AddInt32("error", B_BAD_SCRIPT_SYNTAX);
    reply.AddString("message", "the specifiers could not be resolved");
    message->SendReply(&reply);
    return NULL;
}

// False when the looper quits, with its lock still held.
bool MessageLoop::_FinishDispatch()
{
    if (fState->ownQuit)
        return false;
    if (_IsDrained())
        fLooper->_MessageQueueDrained();
    if (fState->ownQuit)
        return false;
    LooperPrivate::Unlock(fState);
    return true;
}

// A loop that starts with nothing queued is about to wait as well, so the hook runs here
// too: a window shown before its thread started draws its first frame then.
void MessageLoop::_DrainedAtStart()
{
    if (LooperPrivate::Lock(fState, B_INFINITE_TIMEOUT) != B_OK)
        return;
    if (_IsDrained())
        fLooper->_MessageQueueDrained();
    LooperPrivate::Unlock(fState);
}

bool MessageLoop::_IsDrained()
{
    std::lock_guard<std::mutex> guard(fState->mutex);
    return fState->queue.empty() && !fState->quitting;
}

} // namespace BPrivate
