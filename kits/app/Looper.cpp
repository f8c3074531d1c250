/*
 * Keeps the loopers of the process, their locks, their message queues and their handler lists.
 * What other threads need of a looper lives in a shared LooperState, found through a registry by
 * token or address, so it can outlast the looper itself. Its mutex guards the fields for a moment,
 * while its owner and lockCount form the looper's lock, which a thread may hold for long. Posting
 * copies a message, queues it and wakes the loop, which runs in the thread that Run() starts. That
 * thread deletes the looper when the loop ends, and Quit() from another thread waits for this.
 */
#include <Looper.h>

#include <algorithm>
#include <cstdio>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#include <unordered_map>

#include <AppDefs.h>
#include <Application.h>
#include <ArchiveFields.h>
#include <LinkFrame.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <MessageLoop.h>
#include <MessagePrivate.h>
#include <WindowList.h>

using BPrivate::LooperPrivate;
using BPrivate::LooperState;
using BPrivate::MessageLoop;
using BPrivate::QueuedMessage;

namespace {

// The registry of live loopers. Never destroyed, so that loopers deleted during static
// destruction still find it. One map only, so that nothing can disagree with it; a looper
// is found by its address by walking it, as a process has a handful of loopers.
struct Registry
{
    // May be held while a state's mutex is taken, as LooperForThread() does. Taking the two the
    // other way round could deadlock.
    std::mutex mutex;
    std::unordered_map<int64, std::shared_ptr<LooperState>> byToken;
    // Counts up and is never wound back, so the token of a deleted looper finds nothing, even if a
    // new looper sits at the same address. 0 is left free to mean no looper.
    int64 nextToken = 1;

    // Both with mutex held; empty when the looper is gone. Neither ever adds an entry.
    std::shared_ptr<LooperState> Find(int64 token) const
    {
        auto found = byToken.find(token);
        return found == byToken.end() ? nullptr : found->second;
    }
    // Compares addresses without following the pointer that was passed, so it may be asked about a
    // looper that is already deleted.
    std::shared_ptr<LooperState> Find(const BLooper* looper) const
    {
        for (const auto& entry : byToken) {
            if (entry.second->looper == looper)
                return entry.second;
        }
        return nullptr;
    }
};

Registry& TheRegistry()
{
    static Registry* sRegistry = new Registry;
    return *sRegistry;
}

// The state of a live looper, empty when it is gone.
template <typename Key>
std::shared_ptr<LooperState> FindState(Key key)
{
    // The key's type picks the Find() to use. The registry is locked for the lookup alone; the
    // shared pointer then keeps the state, though not the looper, alive for the caller.
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    return registry.Find(key);
}

// The thread's id once CurrentThread() has looked it up; -1 until then and again in a forked
// child.
thread_local thread_id sCurrentThread = -1;

void ForgetCurrentThread()
{
    sCurrentThread = -1;
}

} // namespace

namespace BPrivate {

thread_id CurrentThread()
{
    if (sCurrentThread < 0) {
        // A forked child's only thread must not inherit its parent's cached id.
        static pthread_once_t sOnce = PTHREAD_ONCE_INIT;
        pthread_once(&sOnce, [] { pthread_atfork(NULL, NULL, ForgetCurrentThread); });
        sCurrentThread = find_thread(NULL);
    }
    return sCurrentThread;
}

int64 LooperPrivate::TokenOf(const BLooper* looper)
{
    std::shared_ptr<LooperState> state = FindState(looper);
    return state ? state->token : 0;
}

std::shared_ptr<LooperState> LooperPrivate::StateOf(int64 token)
{
    return FindState(token);
}

std::shared_ptr<LooperState> LooperPrivate::StateOf(const BLooper* looper)
{
    return FindState(looper);
}

BLooper* LooperPrivate::LooperOf(int64 token)
{
    std::shared_ptr<LooperState> state = StateOf(token);
    if (!state)
        return NULL;
    std::lock_guard<std::mutex> guard(state->mutex);
    // The state is alive here even if the looper is not, hence the look at dead. Nothing holds the
    // looper once the mutex is released, so the caller must see to it that the pointer stays good.
    return state->dead ? NULL : state->looper;
}

int32 LooperPrivate::CountLoopers()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    return static_cast<int32>(registry.byToken.size());
}

int64 LooperPrivate::HandlerTokenOf(const BHandler* handler)
{
    return handler != NULL ? handler->fToken : kNoHandlerToken;
}

// Walks the list, so the caller holds the state's mutex, as HandlerOf() does.
BHandler* LooperState::FindHandler(int64 handlerToken) const
{
    for (BHandler* handler : handlers) {
        if (LooperPrivate::HandlerTokenOf(handler) == handlerToken)
            return handler;
    }
    return NULL;
}

BHandler* LooperPrivate::HandlerOf(int64 looperToken, int64 handlerToken)
{
    std::shared_ptr<LooperState> state = StateOf(looperToken);
    if (!state || handlerToken == kNoHandlerToken)
        return NULL;
    std::lock_guard<std::mutex> guard(state->mutex);
    return state->dead ? NULL : state->FindHandler(handlerToken);
}

// Called with the state's mutex held, as it reads waiting. The condition variable reaches a loop
// that sleeps on it, and the descriptor, if there is one, a loop that sleeps on descriptors.
void WakeLooper(LooperState& state)
{
    state.wakeUps.fetch_add(1, std::memory_order_relaxed);
    state.queueChanged.notify_all();
    if (state.waiting && state.wakeFd >= 0) {
        uint64 one = 1;
        ssize_t ignored = write(state.wakeFd, &one, sizeof(one));
        (void)ignored;
    }
}

// A looper that is deleted marks its state dead and empties its queue under the state's
// mutex, so a message is either queued in time to be deleted with it, or refused.
static status_t QueueMessage(LooperState& state, BMessage* message, int64 handlerToken,
                             bool preferred, bool first)
{
    int wakeFd = -1;
    {
        std::lock_guard<std::mutex> guard(state.mutex);
        // Refused while quitting as well as when dead: Quit() sets the former before the loop has
        // ended, so that nothing new piles up behind it.
        if (state.dead || state.quitting)
            return B_BAD_PORT_ID;
        QueuedMessage entry = {message, handlerToken, preferred};
        // The reply target is told before the message enters the queue and with the lock held, so
        // the loop cannot take the message first.
        if (std::shared_ptr<BPrivate::ReplyTarget> target =
                BPrivate::MessagePrivate(message).GetReplyTarget())
            target->MessageQueued();
        if (first)
            state.queue.push_front(entry);
        else
            state.queue.push_back(entry);
        state.wakeUps.fetch_add(1, std::memory_order_relaxed);
        // Noted under the lock, for use after it: the descriptor is written to only if the loop
        // was waiting at the moment the message went in.
        if (state.waiting)
            wakeFd = state.wakeFd;
    }
    // Woken only once the lock is free, the looper's thread does not go straight back to
    // sleep on it. The looper looks at its queue under the lock before it waits, so no
    // message is missed. The callers keep the state alive.
    state.queueChanged.notify_all();
    if (wakeFd >= 0) {
        uint64 one = 1;
        ssize_t ignored = write(wakeFd, &one, sizeof(one));
        (void)ignored;
    }
    return B_OK;
}

// On B_OK the message belongs to the queue. On any error it is still the caller's, to be deleted
// by it as _Post() does.
status_t LooperPrivate::Post(int64 looperToken, BMessage* message, int64 handlerToken,
                             bool preferred)
{
    if (message == NULL)
        return B_BAD_VALUE;
    std::shared_ptr<LooperState> state = StateOf(looperToken);
    if (!state)
        return B_BAD_PORT_ID;
    return QueueMessage(*state, message, handlerToken, preferred, false);
}

status_t LooperPrivate::Post(const BLooper* looper, BMessage* message, bool preferred)
{
    if (message == NULL)
        return B_BAD_VALUE;
    std::shared_ptr<LooperState> state = StateOf(looper);
    if (!state)
        return B_BAD_PORT_ID;
    return QueueMessage(*state, message, state->handlerToken, preferred, false);
}

status_t LooperPrivate::HandOff(const BLooper* looper, BMessage* message)
{
    if (message == NULL)
        return B_BAD_VALUE;
    std::shared_ptr<LooperState> state = StateOf(looper);
    if (!state)
        return B_BAD_PORT_ID;
    status_t status = QueueMessage(*state, message, state->handlerToken, false, false);
    // If the looper's thread watches for messages on the very processor that this thread runs on,
    // it cannot get on until this one makes way. With both on processor 3, say, the yield lets it
    // take the message now and not at the end of this thread's time slice.
    if (status == B_OK &&
        state->watchingProcessor.load(std::memory_order_relaxed) == sched_getcpu())
        sched_yield();
    return status;
}

// Goes ahead of everything queued so far; of two messages posted this way, the later one is taken
// first.
status_t LooperPrivate::PostFirst(const BLooper* looper, BMessage* message)
{
    if (message == NULL)
        return B_BAD_VALUE;
    std::shared_ptr<LooperState> state = StateOf(looper);
    if (!state)
        return B_BAD_PORT_ID;
    return QueueMessage(*state, message, state->handlerToken, false, true);
}

status_t LooperPrivate::Lock(const std::shared_ptr<LooperState>& state, bigtime_t timeout)
{
    if (!state)
        return B_BAD_VALUE;
    thread_id self = CurrentThread();
    std::unique_lock<std::mutex> guard(state->mutex);
    if (state->dead)
        return B_BAD_VALUE;
    // The lock nests: a thread that holds it just counts up and does not wait. Two calls make
    // lockCount 2, and the lock is free again only after two calls of Unlock().
    if (state->owner == self) {
        state->lockCount++;
        return B_OK;
    }
    auto available = [&] { return state->dead || state->owner < 0; };
    bigtime_t deadline = DeadlineFor(timeout);
    if (deadline == B_INFINITE_TIMEOUT) {
        state->lockReleased.wait(guard, available);
    } else {
        while (!available()) {
            bigtime_t left = deadline - system_time();
            // Reached only if the lock was not free, so a timeout of 0 is a plain try, told apart
            // from a wait that ran out.
            if (left <= 0)
                return timeout == 0 ? B_WOULD_BLOCK : B_TIMED_OUT;
            state->lockReleased.wait_for(guard, std::chrono::microseconds(left));
        }
    }
    // The wait also ends when the looper is deleted, which must not be taken for getting the lock.
    if (state->dead)
        return B_BAD_VALUE;
    state->owner = self;
    state->lockCount = 1;
    return B_OK;
}

void LooperPrivate::Unlock(const std::shared_ptr<LooperState>& state)
{
    std::lock_guard<std::mutex> guard(state->mutex);
    if (state->owner != CurrentThread() || state->lockCount <= 0) {
        debugger("BLooper::Unlock(): the calling thread does not hold the lock");
        return;
    }
    if (--state->lockCount == 0) {
        state->owner = -1;
        // Waking one waiter is enough, since only one can take the lock. The destructor wakes all
        // of them, as each must learn that the looper is gone.
        state->lockReleased.notify_one();
    }
}

std::deque<QueuedMessage> LooperPrivate::TakeQueue(const std::shared_ptr<LooperState>& state)
{
    std::deque<QueuedMessage> queue;
    std::lock_guard<std::mutex> guard(state->mutex);
    // The swap leaves the looper's queue empty and hands the messages over in their order; whoever
    // called now has to deal with them.
    queue.swap(state->queue);
    return queue;
}

} // namespace BPrivate

namespace {

// The name shows in debuggers and ps; the kernel keeps 15 bytes of it.
void NameCurrentThread(const char* name)
{
    if (name == NULL)
        return;
    // Cut to 15 bytes and the terminating zero, since pthread_setname_np() refuses a longer name
    // outright.
    char shortName[16];
    snprintf(shortName, sizeof(shortName), "%s", name);
    pthread_setname_np(pthread_self(), shortName);
}

} // namespace

BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
    : BHandler(name), fState(std::make_shared<LooperState>())
{
    // Filled in before the registry knows the looper, so that a thread which finds it sees a
    // complete state. The looper starts out locked once by the thread that constructs it; Run()
    // gives this lock up when the loop's thread is going.
    fState->looper = this;
    fState->handlerToken = LooperPrivate::HandlerTokenOf(this);
    fState->constructingThread = BPrivate::CurrentThread();
    fState->owner = fState->constructingThread;
    fState->lockCount = 1;

    Registry& registry = TheRegistry();
    {
        std::lock_guard<std::mutex> guard(registry.mutex);
        fState->token = registry.nextToken++;
        registry.byToken.emplace(fState->token, fState);
    }
    // The looper is its own first handler, at index 0. This has to follow the lock fields set
    // above, as AddHandler() checks that the calling thread is the owner.
    AddHandler(this);
}

BLooper::BLooper(BMessage* archive) : BLooper(BPrivate::ArchivedString(archive, "_name")) {}

BArchivable* BLooper::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BLooper"))
        return NULL;
    return new BLooper(archive);
}

BLooper::~BLooper()
{
    BPrivate::WindowList::Remove(this);
    std::shared_ptr<LooperState> state = fState;

    Registry& registry = TheRegistry();
    {
        // Out of the registry first, so that no new lookup finds the looper. Threads that found it
        // earlier still hold the state, and the dead flag set next turns them away.
        std::lock_guard<std::mutex> guard(registry.mutex);
        registry.byToken.erase(state->token);
    }
    // The messages are moved out under the mutex but deleted after it, so that whatever their
    // deletion sets off does not run with the state locked.
    std::deque<QueuedMessage> left;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->dead = true;
        left.swap(state->queue);
        state->lockReleased.notify_all();
    }
    // Deleting an unanswered message tells a waiting sender B_NO_REPLY.
    for (QueuedMessage& entry : left)
        delete entry.message;

    // Handlers are detached, not deleted: they outlive the looper and may be added to another one.
    // The links that led to this looper are cut, or they would dangle.
    for (BHandler* handler : state->handlers) {
        handler->fLooper = NULL;
        if (handler->fNextHandler == this)
            handler->fNextHandler = NULL;
    }
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->handlers.clear();
    }
    state->preferred = NULL;
}

status_t BLooper::PostMessage(uint32 command)
{
    BMessage message(command);
    // A message on the stack will do, as _Post() queues a copy of it.
    return _Post(&message, this, false, NULL);
}

status_t BLooper::PostMessage(BMessage* message)
{
    return _Post(message, this, false, NULL);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
    BMessage message(command);
    return PostMessage(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
    // Without a handler the message is marked for the preferred one and carries no handler token.
    // A handler that belongs to another looper, or to none, is refused.
    if (handler == NULL)
        return _Post(message, NULL, true, replyTo);
    if (handler->Looper() != this)
        return B_MISMATCHED_VALUES;
    return _Post(message, handler, false, replyTo);
}

status_t BLooper::_Post(BMessage* message, BHandler* handler, bool preferred, BHandler* replyTo)
{
    if (message == NULL)
        return B_BAD_VALUE;
    // The caller keeps its message; the copy goes to the queue, or is deleted below if the looper
    // does not take it. Its reply target is set before it is posted, as the loop may dispatch it
    // right away.
    BMessage* copy = new BMessage(*message);
    if (replyTo != NULL) {
        BMessenger replyMessenger(replyTo);
        LooperPrivate::SetAsyncReplyTarget(copy, &replyMessenger);
    } else {
        LooperPrivate::SetAsyncReplyTarget(copy, NULL);
    }
    status_t status =
        LooperPrivate::Post(fState->token, copy, LooperPrivate::HandlerTokenOf(handler), preferred);
    if (status != B_OK)
        delete copy;
    return status;
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message == NULL || handler == NULL)
        return;
    // Asks to quit only when meant for the looper itself; sent to another handler, the message is
    // handled like the rest.
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        bool quit = QuitRequested();
        // The answer goes out before Quit(), which deletes this object at once if the looper has
        // no running thread.
        if (message->IsSourceWaiting()) {
            BMessage reply(B_REPLY);
            reply.AddBool("result", quit);
            message->SendReply(&reply);
        }
        if (quit)
            Quit();
        return;
    }
    handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message)
{
    BHandler::MessageReceived(message);
}

BMessage* BLooper::CurrentMessage() const
{
    return fState->currentMessage;
}

// Clearing the field hands the message over to the caller; a second call during the same dispatch
// returns NULL.
BMessage* BLooper::DetachCurrentMessage()
{
    BMessage* message = fState->currentMessage;
    fState->currentMessage = NULL;
    return message;
}

// Dispatch finds a message's handler and calls it with the looper locked; a handler that
// leaves or comes without the lock may go while it runs. state.mutex held.
static void CheckLocked(const LooperState& state, const char* misuse)
{
    if (state.owner != BPrivate::CurrentThread())
        debugger(misuse);
}

void BLooper::AddHandler(BHandler* handler)
{
    if (handler == NULL || handler->fLooper == this)
        return;
    // A handler has to be removed from its old looper first. One that is here already was let pass
    // above without being listed twice.
    if (handler->fLooper != NULL) {
        fprintf(stderr, "BLooper::AddHandler(): the handler belongs to another looper\n");
        return;
    }
    handler->fLooper = this;
    {
        std::lock_guard<std::mutex> guard(fState->mutex);
        CheckLocked(*fState,
                    "BLooper::AddHandler(): the looper is not locked by the calling thread");
        fState->handlers.push_back(handler);
    }
    // Fills in the next handler only where none is set, so a chain built beforehand survives. The
    // looper itself is left out, as it would become its own next handler.
    if (handler != this && handler->fNextHandler == NULL)
        handler->fNextHandler = this;
}

bool BLooper::RemoveHandler(BHandler* handler)
{
    // The looper cannot be taken out of its own list, and a handler of another looper is left
    // untouched.
    if (handler == NULL || handler == this || handler->fLooper != this)
        return false;
    {
        std::lock_guard<std::mutex> guard(fState->mutex);
        CheckLocked(*fState,
                    "BLooper::RemoveHandler(): the looper is not locked by the calling thread");
        std::vector<BHandler*>& handlers = fState->handlers;
        handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
    }
    handler->fLooper = NULL;
    if (handler->fNextHandler == this)
        handler->fNextHandler = NULL;
    // A removed handler may be deleted next, so it must not stay behind as the preferred one.
    if (fState->preferred == handler)
        fState->preferred = NULL;
    return true;
}

int32 BLooper::CountHandlers() const
{
    // Reads the list without the state's mutex. AddHandler() and RemoveHandler() expect the
    // looper's lock, so a caller that holds it sees a steady list.
    return static_cast<int32>(fState->handlers.size());
}

BHandler* BLooper::HandlerAt(int32 index) const
{
    if (index < 0 || index >= CountHandlers())
        return NULL;
    return fState->handlers[index];
}

int32 BLooper::IndexOf(BHandler* handler) const
{
    const std::vector<BHandler*>& handlers = fState->handlers;
    auto found = std::find(handlers.begin(), handlers.end(), handler);
    return found == handlers.end() ? -1 : static_cast<int32>(found - handlers.begin());
}

BHandler* BLooper::PreferredHandler() const
{
    return fState->preferred;
}

void BLooper::SetPreferredHandler(BHandler* handler)
{
    // A handler of another looper is ignored without a word, while NULL clears the choice.
    if (handler != NULL && handler->fLooper != this)
        return;
    fState->preferred = handler;
}

thread_id BLooper::Run()
{
    LooperState& state = *fState;
    if (!MessageLoop::MarkRunning(state, "BLooper::Run(): the looper runs already"))
        return B_BAD_THREAD_STATE;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Nobody joins the thread: Quit() waits for threadFinished in the state instead.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    int error = pthread_create(&thread, &attributes, _ThreadEntry, this);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        // Takes back what MarkRunning() noted, so that Run() can be tried again and Quit() does
        // not wait for a thread that was never started.
        std::lock_guard<std::mutex> guard(state.mutex);
        state.runCalled = false;
        return B_NO_MORE_THREADS;
    }

    thread_id id;
    {
        std::unique_lock<std::mutex> guard(state.mutex);
        // The new thread sets its own id through SetThread(). The condition is checked first, so
        // it does not matter if that happened before this wait began.
        state.threadChanged.wait(guard, [&] { return state.thread >= 0; });
        id = state.thread;
    }
    MessageLoop::ReleaseConstructorLock(state);
    return id;
}

void* BLooper::_ThreadEntry(void* data)
{
    BLooper* looper = static_cast<BLooper*>(data);
    NameCurrentThread(looper->Name());
    // A reference of the thread's own, as the state is still needed after the looper is deleted
    // below.
    std::shared_ptr<LooperState> state = looper->fState;
    MessageLoop::SetThread(*state, BPrivate::CurrentThread());
    MessageLoop(looper).Run();

    // The looper ends with its thread.
    if (!looper->IsLocked())
        LooperPrivate::Lock(state, B_INFINITE_TIMEOUT);
    // Deleted with the lock held, so not while another thread is working under it. MarkFinished()
    // comes after it, so that a Quit() waiting elsewhere returns only when the looper is gone.
    delete looper;
    MessageLoop::MarkFinished(*state);
    return NULL;
}

void BLooper::Quit()
{
    // Held apart from the looper, which may be deleted while this call is still waiting on the
    // state.
    std::shared_ptr<LooperState> state = fState;
    thread_id self = BPrivate::CurrentThread();
    bool running;
    thread_id thread;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        // False before Run() and again once the thread has finished; in both cases there is no
        // loop left to delete the looper.
        running = state->runCalled && !state->threadFinished;
        thread = state->thread;
    }
    if (!running) {
        // Nobody else dispatches for this looper: it can go at once.
        delete this;
        return;
    }
    if (thread == self) {
        // The loop deletes the looper once the current dispatch returns.
        state->ownQuit = true;
        return;
    }

    std::unique_lock<std::mutex> guard(state->mutex);
    state->quitting = true;
    // Gives up the caller's lock at every depth, 3 nested locks as well as 1. The looper's thread
    // needs the lock before it can delete the looper, and would otherwise wait for this thread
    // while this one waits for it.
    if (state->owner == self) {
        state->owner = -1;
        state->lockCount = 0;
    }
    state->lockReleased.notify_all();
    BPrivate::WakeLooper(*state);
    // The looper may be gone when this returns, so nothing after it may touch a member.
    state->threadChanged.wait(guard, [&] { return state->threadFinished; });
}

bool BLooper::QuitRequested()
{
    return true;
}

bool BLooper::Lock()
{
    return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

void BLooper::Unlock()
{
    LooperPrivate::Unlock(fState);
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
    // Through the registry, so that locking a looper that is gone fails instead of touching
    // freed memory.
    std::shared_ptr<LooperState> state = LooperPrivate::StateOf(this);
    if (!state)
        return B_BAD_VALUE;
    return LooperPrivate::Lock(state, timeout);
}

// Tells whether the calling thread holds the lock; it is false when some other thread does.
bool BLooper::IsLocked() const
{
    std::lock_guard<std::mutex> guard(fState->mutex);
    return fState->owner == BPrivate::CurrentThread() && !fState->dead;
}

thread_id BLooper::LockingThread() const
{
    std::lock_guard<std::mutex> guard(fState->mutex);
    return fState->owner;
}

int32 BLooper::CountLocks() const
{
    std::lock_guard<std::mutex> guard(fState->mutex);
    return fState->lockCount;
}

thread_id BLooper::Thread() const
{
    std::lock_guard<std::mutex> guard(fState->mutex);
    return fState->thread;
}

team_id BLooper::Team() const
{
    return current_team();
}

BLooper* BLooper::LooperForThread(thread_id thread)
{
    // A looper whose thread has not started has an id below 0 too, so a negative argument could
    // otherwise match it.
    if (thread < 0)
        return NULL;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    for (auto& entry : registry.byToken) {
        LooperState& state = *entry.second;
        std::lock_guard<std::mutex> stateGuard(state.mutex);
        if (state.thread == thread && !state.dead)
            return state.looper;
    }
    return NULL;
}

BHandler* BLooper::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                                    const char* property)
{
    return BHandler::ResolveSpecifier(message, index, specifier, what, property);
}

status_t BLooper::GetSupportedSuites(BMessage* data)
{
    if (data == NULL)
        return B_BAD_VALUE;
    // The looper's suite goes in ahead of those that BHandler adds; if it cannot be added,
    // BHandler is not asked.
    status_t status = data->AddString("suites", "suite/vnd.Be-looper");
    if (status != B_OK)
        return status;
    return BHandler::GetSupportedSuites(data);
}

void BLooper::_MessageQueueDrained() {}
