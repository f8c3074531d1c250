/*
 * Sets up, runs and shuts down the application object of a process. Construction starts a listener
 * for the signature and, on success, publishes the object through be_app and be_app_messenger.
 * Run() then works in the calling thread: it puts B_READY_TO_RUN at the head of the queue, loops,
 * and at the end stops the listener and empties the queue. DispatchMessage() turns system messages
 * into hook calls, while scripting requests that name a window move on to that window's looper.
 * Quit() and Run() may meet from different threads, so they share their flags under the mutex in
 * fState.
 */
#include <Application.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <AppDefs.h>
#include <AppListener.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <MessageLoop.h>
#include <MessagePrivate.h>
#include <QuitSignal.h>
#include <Roster.h>
#include <RosterPrivate.h>
#include <SingleLaunch.h>
#include <WindowList.h>

BApplication* be_app = NULL;
BMessenger be_app_messenger;

using BPrivate::LooperPrivate;
using BPrivate::LooperState;
using BPrivate::MessageLoop;

namespace {

const char* const kApplicationSuite = "suite/vnd.Be-application";

// Codes without a case of their own fall to the general text, so the result is never NULL and can
// go straight to fprintf().
const char* DescribeError(status_t error)
{
    switch (error) {
    case B_BAD_VALUE:
        return "the signature is not a valid application signature (\"application/...\")";
    case B_ALREADY_RUNNING:
        return "an application with this signature is already running";
    case B_PERMISSION_DENIED:
        return "the roster directory cannot be used";
    case B_NAME_TOO_LONG:
        return "the roster directory's path is too long for a socket";
    case B_NOT_ALLOWED:
        return "this process already has an application object";
    case B_NO_MORE_THREADS:
        return "no thread could be started";
    default:
        return "the application could not register";
    }
}

const char* ExecutableName()
{
    // glibc sets this from argv[0], without the directory part: "/bin/edit" gives "edit".
    return program_invocation_short_name;
}

} // namespace

BApplication::BApplication(const char* signature) : BLooper(signature)
{
    _Init(signature, NULL);
    if (fInitError != B_OK) {
        // As on the platform, an application that cannot start ends the process.
        fprintf(stderr, "BApplication(\"%s\"): %s\n", signature != NULL ? signature : "",
                DescribeError(fInitError));
        exit(1);
    }
}

// Here a failed start does not end the process: the object exists all the same, and the caller
// learns the outcome from error or InitCheck().
BApplication::BApplication(const char* signature, status_t* error) : BLooper(signature)
{
    _Init(signature, error);
}

// The checks go from cheap to costly, and the first failure decides: a second application object
// gets B_NOT_ALLOWED even if its signature is malformed too. error may be NULL.
void BApplication::_Init(const char* signature, status_t* error)
{
    fInitError = B_OK;
    fReadyToRunCalled = false;
    fQuitBeforeRun = false;
    fListener = NULL;
    fSignature = signature;

    if (be_app != NULL)
        fInitError = B_NOT_ALLOWED;
    else if (!BPrivate::IsValidApplicationSignature(signature))
        fInitError = B_BAD_VALUE;
    if (fInitError == B_OK) {
        fListener = new BPrivate::AppListener;
        fInitError = fListener->Start(signature, this);
        // A listener that did not start is dropped at once; the NULL tells _StopTakingMessages()
        // that there is nothing to stop.
        if (fInitError != B_OK) {
            delete fListener;
            fListener = NULL;
        }
        // A single-launch application that runs already: that one comes forward instead.
        if (fInitError == B_ALREADY_RUNNING && BPrivate::HandOverToRunningApplication(signature))
            exit(0);
    }
    if (fInitError == B_OK) {
        // Published last, so that be_app never points to an object whose registration failed.
        be_app = this;
        be_app_messenger = BMessenger(this);
        LooperPrivate::SetApplication(this);
    }
    if (error != NULL)
        *error = fInitError;
}

// An application cannot be archived; both arguments are ignored.
status_t BApplication::Archive(BMessage* /*archive*/, bool /*deep*/) const
{
    return B_NOT_ALLOWED;
}

BApplication::~BApplication()
{
    // The pointer is NULL after a failed start, and deleting NULL does nothing.
    delete fListener;
    fListener = NULL;
    // An object refused with B_NOT_ALLOWED is destroyed while another one is be_app; the test
    // keeps it from clearing the globals of that one.
    if (be_app == this) {
        LooperPrivate::SetApplication(NULL);
        be_app_messenger = BMessenger();
        be_app = NULL;
    }
}

status_t BApplication::InitCheck() const
{
    return fInitError;
}

// Returns when the loop has ended, not when it has started, and gives the id of the calling
// thread, which was the looper's thread meanwhile.
thread_id BApplication::Run()
{
    LooperState& state = *fState;
    if (!MessageLoop::MarkRunning(state, "BApplication::Run(): the application runs already"))
        return B_BAD_THREAD_STATE;
    thread_id self = BPrivate::CurrentThread();
    // Quit() compares its caller with this thread, so the thread is recorded before the
    // constructor's lock is released and others can get in.
    MessageLoop::SetThread(state, self);
    MessageLoop::ReleaseConstructorLock(state);

    // After an early Quit() neither the loop nor ReadyToRun() runs, but the shutdown below still
    // does.
    if (!_QuitBeforeRun()) {
        // The application hears ReadyToRun() before any message, even those posted earlier.
        BMessage* ready = new BMessage(B_READY_TO_RUN);
        // A message that could not be posted still belongs to this method.
        if (LooperPrivate::PostFirst(this, ready) != B_OK)
            delete ready;
        MessageLoop(this).Run();
        // If the loop returns with this thread still holding the lock, it is released here, or
        // other threads would go on waiting for it.
        if (IsLocked())
            Unlock();
    }
    _StopTakingMessages();
    return self;
}

bool BApplication::_QuitBeforeRun()
{
    // Quit() may set the flag from another thread, hence the mutex.
    std::lock_guard<std::mutex> guard(fState->mutex);
    return fQuitBeforeRun;
}

// Nobody will answer from now on: stop taking requests, and tell the senders of those still
// queued (B_NO_REPLY), rather than leave them waiting.
void BApplication::_StopTakingMessages()
{
    // The order matters: first the listener stops, then the looper is marked as quitting, and the
    // queue is taken last. Emptied earlier, it could fill again with messages that nobody would
    // delete.
    if (fListener != NULL)
        fListener->Stop();
    {
        std::lock_guard<std::mutex> guard(fState->mutex);
        fState->quitting = true;
    }
    MessageLoop::MarkFinished(*fState);
    for (BPrivate::QueuedMessage& entry : LooperPrivate::TakeQueue(fState))
        delete entry.message;
}

// What happens depends on the caller and the moment. Before Run() the wish is noted for later, in
// the loop's own thread a flag is set, and from another thread the loop is woken. None of these
// waits for the loop to end.
void BApplication::Quit()
{
    // The local reference keeps the state, and the mutex in it, alive until the guard has let go.
    // It must be declared before the guard, since locals are destroyed in reverse order.
    std::shared_ptr<LooperState> state = fState;
    std::lock_guard<std::mutex> guard(state->mutex);
    if (!state->runCalled) {
        fQuitBeforeRun = true;
        return;
    }
    if (state->thread == BPrivate::CurrentThread()) {
        // DispatchMessage() reads this flag after a B_QUIT_REQUESTED to learn whether the quit was
        // accepted.
        state->ownQuit = true;
        return;
    }
    // The flag is set before the wake-up, so that a loop roused from its wait finds it.
    state->quitting = true;
    BPrivate::WakeLooper(*state);
}

bool BApplication::QuitRequested()
{
    return _QuitAllWindows();
}

// Stops at the first window that refuses. If the second of three refuses, the first has already
// been asked and may be gone, and the third is never asked. Windows are held by token, not by
// pointer, because one may disappear while another is being asked.
bool BApplication::_QuitAllWindows()
{
    // Modal windows first: a window waiting in an alert's Go() handles nothing until the
    // alert is answered, and an alert asked to quit answers.
    std::vector<int64> windows = BPrivate::WindowTokensInQuitOrder();

    for (int64 token : windows) {
        std::shared_ptr<LooperState> state = LooperPrivate::StateOf(token);
        if (!state)
            continue; // gone: it agrees
        BLooper* window;
        bool running;
        {
            // The mutex covers just this snapshot. Holding it during the synchronous SendMessage()
            // below could block the very window whose reply is awaited.
            std::lock_guard<std::mutex> guard(state->mutex);
            window = state->looper;
            running = state->runCalled && !state->threadFinished;
        }
        if (running) {
            BMessenger messenger = LooperPrivate::MessengerFor(token, state->handlerToken, false);
            BMessage reply;
            // A window that cannot be reached or gives no reply does not stop the quit. Neither
            // does a reply without "result", as the value starts out true; an explicit false is
            // needed.
            if (messenger.SendMessage(B_QUIT_REQUESTED, &reply) != B_OK)
                continue;
            bool result = true;
            if (reply.FindBool("result", &result) == B_OK && !result)
                return false;
        } else {
            // Its loop does not run yet: ask it here.
            if (LooperPrivate::Lock(state, B_INFINITE_TIMEOUT) != B_OK)
                continue;
            // The window's lock is held for both calls. A refusal has to release it here; after
            // Quit() the window may be deleted, so nothing touches it again.
            if (!window->QuitRequested()) {
                LooperPrivate::Unlock(state);
                return false;
            }
            window->Quit();
        }
    }
    return true;
}

void BApplication::ReadyToRun() {}

void BApplication::Pulse() {}

void BApplication::ArgvReceived(int32 argc, char** argv) {}

void BApplication::AppActivated(bool active) {}

void BApplication::RefsReceived(BMessage* message) {}

void BApplication::AboutRequested() {}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
    // Messages for other handlers of this looper skip the hooks, even when their code is one of
    // those below.
    if (message == NULL || handler != this) {
        BLooper::DispatchMessage(message, handler);
        return;
    }
    switch (message->what) {
    case B_READY_TO_RUN:
        // The hook runs once, however many of these messages arrive. The flag is set after the
        // hook returns, so IsLaunching() is still true inside ReadyToRun().
        if (!fReadyToRunCalled) {
            ReadyToRun();
            fReadyToRunCalled = true;
        }
        return;
    case B_QUIT_REQUESTED: {
        // A quit signal makes the process's waits on peers give up until the quit is taken;
        // an application that declines it goes on talking to its peers.
        uint32 signals = BPrivate::QuitSignalCount();
        // If this leads to a Quit() in this thread, ownQuit is set by the time the call returns.
        // The signals were counted beforehand, so the number leaves out one that arrives while the
        // application decides.
        BLooper::DispatchMessage(message, handler);
        bool quitting;
        {
            std::lock_guard<std::mutex> guard(fState->mutex);
            quitting = fState->ownQuit;
        }
        if (!quitting)
            BPrivate::ForgetQuitSignal(signals);
        return;
    }
    case B_PULSE:
        Pulse();
        return;
    case B_ABOUT_REQUESTED:
        AboutRequested();
        return;
    case BPrivate::kMsgActivateApplication:
        BPrivate::ActivateFrontWindow();
        return;
    case B_REFS_RECEIVED:
        RefsReceived(message);
        return;
    case B_APP_ACTIVATED: {
        // A message without the field counts as a deactivation.
        bool active = false;
        message->FindBool("active", &active);
        AppActivated(active);
        return;
    }
    case B_ARGV_RECEIVED: {
        // The pointers lead into the message's own data, so ArgvReceived() must copy what it wants
        // to keep beyond the call.
        std::vector<char*> arguments;
        const char* argument = NULL;
        for (int32 i = 0; message->FindString("argv", i, &argument) == B_OK; i++)
            arguments.push_back(const_cast<char*>(argument));
        int32 count = static_cast<int32>(arguments.size());
        // The array ends with NULL as in main(), but the count leaves that out: two strings give a
        // count of 2 and three entries. With no strings the hook is not called.
        arguments.push_back(NULL);
        if (count > 0)
            ArgvReceived(count, arguments.data());
        return;
    }
    default:
        BLooper::DispatchMessage(message, handler);
    }
}

// Answers the two requests for which ResolveSpecifier() names the application as target: the count
// of "Window" and the value of "Name". Others go to BLooper.
void BApplication::MessageReceived(BMessage* message)
{
    if (message == NULL)
        return;
    if (message->what == B_COUNT_PROPERTIES || message->what == B_GET_PROPERTY) {
        int32 index;
        BMessage specifier;
        int32 what;
        const char* property = NULL;
        // index and what are unset until this call succeeds, so its status has to be tested first.
        if (message->GetCurrentSpecifier(&index, &specifier, &what, &property) == B_OK &&
            what == B_DIRECT_SPECIFIER && property != NULL) {
            BMessage reply(B_REPLY);
            if (message->what == B_COUNT_PROPERTIES && strcmp(property, "Window") == 0) {
                reply.AddInt32("result", BPrivate::WindowList::Count());
                reply.AddInt32("error", B_OK);
                message->SendReply(&reply);
                return;
            }
            if (message->what == B_GET_PROPERTY && strcmp(property, "Name") == 0) {
                reply.AddString("result", ExecutableName());
                reply.AddInt32("error", B_OK);
                message->SendReply(&reply);
                return;
            }
        }
    }
    BLooper::MessageReceived(message);
}

// Returns this for properties the application answers itself. NULL means that the message is dealt
// with: either an error reply was sent or a window took it over. Specifiers not recognised here go
// to BLooper.
BHandler* BApplication::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                         int32 what, const char* property)
{
    if (message == NULL || specifier == NULL || property == NULL)
        return BLooper::ResolveSpecifier(message, index, specifier, what, property);

    if (strcmp(property, "Window") == 0) {
        BLooper* window = NULL;
        switch (what) {
        case B_DIRECT_SPECIFIER:
            if (message->what == B_COUNT_PROPERTIES)
                return this;
            break;
        case B_INDEX_SPECIFIER:
        case B_REVERSE_INDEX_SPECIFIER: {
            int32 windowIndex;
            if (specifier->FindInt32("index", &windowIndex) != B_OK)
                break;
            // Counts back from the end: with three windows, reverse index 1 becomes 2 and reverse
            // index 3 becomes 0.
            if (what == B_REVERSE_INDEX_SPECIFIER)
                windowIndex = BPrivate::WindowList::Count() - windowIndex;
            window = BPrivate::WindowList::At(windowIndex);
            if (window == NULL) {
                _ReplyScriptingError(message, B_BAD_INDEX, "Window index out of range");
                return NULL;
            }
            break;
        }
        case B_NAME_SPECIFIER: {
            const char* name = NULL;
            if (specifier->FindString("name", &name) != B_OK)
                break;
            window = BPrivate::WindowList::FindByName(name);
            if (window == NULL) {
                _ReplyScriptingError(message, B_NAME_NOT_FOUND, "No window of that name");
                return NULL;
            }
            break;
        }
        default:
            break;
        }
        if (window != NULL) {
            // The specifier that named the window is used up. For "Title of Window 0" the window
            // should next see "Title"; left in place, "Window 0" would be resolved a second time.
            message->PopSpecifier();
            _ForwardToWindow(message, window);
            return NULL;
        }
    } else if (strcmp(property, "Name") == 0 && what == B_DIRECT_SPECIFIER &&
               message->what == B_GET_PROPERTY) {
        return this;
    }
    return BLooper::ResolveSpecifier(message, index, specifier, what, property);
}

// Hands message, with whoever waits for its reply, to the window's looper, which resolves
// the rest of its specifiers.
void BApplication::_ForwardToWindow(BMessage* message, BLooper* window)
{
    BMessage* forwarded;
    // The looper owns the message it is dispatching, so that one must be detached before another
    // looper can have it.
    if (message == CurrentMessage()) {
        forwarded = DetachCurrentMessage();
    } else {
        // Any other message stays with the caller, so a copy travels. The reply target moves to
        // the copy and is cleared in the source, which leaves one message to answer the sender.
        forwarded = new BMessage(*message);
        BPrivate::MessagePrivate source(message);
        BPrivate::MessagePrivate(forwarded).SetReplyTarget(source.GetReplyTarget());
        source.SetReplyTarget(nullptr);
    }
    // A window that quit meanwhile: deleting the message tells a waiting sender B_NO_REPLY.
    if (LooperPrivate::HandOff(window, forwarded) != B_OK)
        delete forwarded;
}

void BApplication::_ReplyScriptingError(BMessage* message, status_t error, const char* text)
{
    BMessage reply(B_MESSAGE_NOT_UNDERSTOOD);
    reply.AddInt32("error", error);
    reply.AddString("message", text);
    message->SendReply(&reply);
}

status_t BApplication::GetSupportedSuites(BMessage* data)
{
    if (data == NULL)
        return B_BAD_VALUE;
    // Adds to the same "suites" field that BLooper extends next, so the application's suite comes
    // before the inherited ones.
    status_t status = data->AddString("suites", kApplicationSuite);
    if (status != B_OK)
        return status;
    return BLooper::GetSupportedSuites(data);
}

bool BApplication::IsLaunching() const
{
    return !fReadyToRunCalled;
}

// The rate is in microseconds: 500000 puts the next pulse half a second from now. Zero and
// negative rates are both stored as 0. The loop is woken because it may be asleep on the old
// schedule.
void BApplication::SetPulseRate(bigtime_t rate)
{
    std::lock_guard<std::mutex> guard(fState->mutex);
    fState->pulseRate = rate > 0 ? rate : 0;
    fState->nextPulse = system_time() + fState->pulseRate;
    BPrivate::WakeLooper(*fState);
}

const char* BApplication::Signature() const
{
    // The pointer belongs to fSignature and must not be used once the application is deleted.
    return fSignature.String();
}

status_t BApplication::GetAppInfo(app_info* info) const
{
    if (info == NULL)
        return B_BAD_VALUE;
    // An object that failed to start has no registration of its own to look up by team.
    if (fInitError != B_OK)
        return B_NO_INIT;
    return be_roster->GetRunningAppInfo(current_team(), info);
}
