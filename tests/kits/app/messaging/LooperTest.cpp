// Loopers and handlers within one process: queue order, the lock, quitting, the current
// message, specifier resolution and the replies nobody wrote.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <AppDefs.h>
#include <Autolock.h>
#include <Handler.h>
#include <Looper.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <Messenger.h>

#include "TestSupport.h"

namespace {

const bigtime_t kWait = 5000000;

// Records what it receives; answers 'ping' and 'sync'.
class RecordingLooper : public BLooper
{
public:
    explicit RecordingLooper(const char* name = "recorder", std::atomic<bool>* deleted = NULL)
        : BLooper(name), fDeleted(deleted)
    {
    }
    ~RecordingLooper() override
    {
        if (fDeleted != NULL)
            *fDeleted = true;
    }

    void MessageReceived(BMessage* message) override
    {
        std::lock_guard<std::mutex> guard(fMutex);
        fLockedInHandler = fLockedInHandler && IsLocked();
        fThreads.push_back(find_thread(NULL));
        switch (message->what) {
        case 'ordr':
            fOrder.push_back(message->FindInt32("index"));
            return;
        case 'ping':
        case 'sync': {
            BMessage reply(B_REPLY);
            reply.AddInt32("pong", message->FindInt32("value"));
            message->SendReply(&reply);
            return;
        }
        case 'slow':
            snooze(message->FindInt64("delay"));
            message->SendReply(B_REPLY);
            return;
        case 'keep':
            fKept.reset(DetachCurrentMessage());
            fCurrentWasNull = CurrentMessage() == NULL;
            return;
        case 'self': {
            BMessage reply;
            fSelfSend = BMessenger(this).SendMessage('ping', &reply);
            return;
        }
        case 'quit':
            Quit();
            return;
        case 'ignr':
            return;
        case 'clok':
            fThreadClock = CurrentThreadClock();
            message->SendReply(B_REPLY);
            return;
        }
        BLooper::MessageReceived(message);
    }

    bool QuitRequested() override { return fAllowQuit; }

    void _MessageQueueDrained() override
    {
        fDrainedLocked = fDrainedLocked && IsLocked();
        fDrained++;
    }

    std::mutex fMutex;
    std::vector<int32> fOrder;
    std::vector<thread_id> fThreads;
    std::unique_ptr<BMessage> fKept;
    bool fCurrentWasNull = false;
    bool fLockedInHandler = true;
    bool fDrainedLocked = true;
    std::atomic<int32> fDrained{0};
    status_t fSelfSend = B_OK;
    std::atomic<bool> fAllowQuit{true};
    std::atomic<bool>* fDeleted;
    clockid_t fThreadClock = CLOCK_THREAD_CPUTIME_ID;
};

// Sends a synchronous request and gives the reply; the looper answers in order, so this is
// also a barrier behind everything posted before.
BMessage Ask(BLooper* looper, uint32 what, bigtime_t timeout = kWait)
{
    BMessage request(what);
    BMessage reply;
    BMessenger(looper).SendMessage(&request, &reply, B_INFINITE_TIMEOUT, timeout);
    return reply;
}

void QuitLooper(BLooper* looper)
{
    if (looper->Lock())
        looper->Quit();
}

TEST(LooperTest, PostedMessagesArriveInOrderOnTheLoopersThreadWithTheLockHeld)
{
    RecordingLooper* looper = new RecordingLooper;
    thread_id thread = looper->Run();
    ASSERT_GE(thread, 0);
    EXPECT_EQ(thread, looper->Thread());
    for (int32 i = 0; i < 200; i++) {
        BMessage message('ordr');
        message.AddInt32("index", i);
        ASSERT_EQ(B_OK, looper->PostMessage(&message));
        // The looper has its own copy.
        message.what = 0;
    }
    EXPECT_EQ(static_cast<uint32>(B_REPLY), Ask(looper, 'sync').what);
    {
        std::lock_guard<std::mutex> guard(looper->fMutex);
        ASSERT_EQ(200u, looper->fOrder.size());
        for (int32 i = 0; i < 200; i++)
            ASSERT_EQ(i, looper->fOrder[i]);
        for (thread_id handlerThread : looper->fThreads)
            EXPECT_EQ(thread, handlerThread);
        EXPECT_TRUE(looper->fLockedInHandler);
    }
    EXPECT_TRUE(WaitUntil([&] { return looper->fDrained > 0; }));
    EXPECT_TRUE(looper->fDrainedLocked);
    EXPECT_EQ(looper, BLooper::LooperForThread(thread));
    QuitLooper(looper);
}

// Between messages that come close together the looper looks at its queue for a moment
// instead of sleeping; messages that come then must not be missed, and once they stop the
// looper must sleep, or an idle program would keep a processor busy.
TEST(LooperTest, MessagesThatComeCloseTogetherAllArriveAndTheLooperThenSleeps)
{
    RecordingLooper* looper = new RecordingLooper;
    looper->Run();
    ASSERT_EQ(static_cast<uint32>(B_REPLY), Ask(looper, 'clok').what);
    // Gaps shorter and longer than the look, so that messages come both while the looper
    // looks and after it has gone to sleep; the last ones close together, so that it looks
    // once more after them.
    const bigtime_t gaps[] = {0, 20, 60, 150, 400, 2000};
    const size_t gapCount = sizeof(gaps) / sizeof(gaps[0]);
    const int32 count = 120;
    for (int32 i = 0; i < count; i++) {
        BMessage message('ordr');
        message.AddInt32("index", i);
        ASSERT_EQ(B_OK, looper->PostMessage(&message));
        snooze(i < count - 10 ? gaps[i % gapCount] : 20);
    }
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> guard(looper->fMutex);
        return looper->fOrder.size() == static_cast<size_t>(count);
    }));
    {
        std::lock_guard<std::mutex> guard(looper->fMutex);
        for (int32 i = 0; i < count; i++)
            ASSERT_EQ(i, looper->fOrder[i]);
    }

    bigtime_t before = ProcessorTime(looper->fThreadClock);
    snooze(300000);
    bigtime_t used = ProcessorTime(looper->fThreadClock) - before;
    EXPECT_LT(used, 30000) << "an idle looper used " << used << " us of 300000";
    QuitLooper(looper);
}

TEST(LooperTest, IsConstructedLockedAndRunReleasesTheLock)
{
    RecordingLooper* looper = new RecordingLooper;
    EXPECT_TRUE(looper->IsLocked());
    EXPECT_EQ(find_thread(NULL), looper->LockingThread());
    EXPECT_EQ(1, looper->CountLocks());

    status_t otherThread = B_OK;
    std::thread([&] { otherThread = looper->LockWithTimeout(20000); }).join();
    EXPECT_EQ(B_TIMED_OUT, otherThread);

    // The lock nests.
    EXPECT_TRUE(looper->Lock());
    EXPECT_EQ(2, looper->CountLocks());
    looper->Unlock();

    looper->Run();
    EXPECT_FALSE(looper->IsLocked());
    std::thread([&] {
        otherThread = looper->LockWithTimeout(kWait);
        if (otherThread == B_OK) {
            EXPECT_TRUE(looper->IsLocked());
            looper->Unlock();
        }
    }).join();
    EXPECT_EQ(B_OK, otherThread);

    {
        BAutolock lock(looper);
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_TRUE(looper->IsLocked());
    }
    EXPECT_FALSE(looper->IsLocked());
    QuitLooper(looper);
}

TEST(LooperTest, QuitFromAnotherThreadDeletesTheLooper)
{
    std::atomic<bool> deleted(false);
    RecordingLooper* looper = new RecordingLooper("quitter", &deleted);
    looper->Run();
    BMessenger messenger(looper);
    EXPECT_TRUE(messenger.IsValid());
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(messenger.IsValid());
    EXPECT_FALSE(messenger.LockTarget());
    BMessage reply;
    EXPECT_EQ(B_BAD_PORT_ID, messenger.SendMessage('ping', &reply));
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
}

TEST(LooperTest, QuitBeforeRunDeletesAtOnce)
{
    std::atomic<bool> deleted(false);
    RecordingLooper* looper = new RecordingLooper("never run", &deleted);
    looper->Quit();
    EXPECT_TRUE(deleted);
}

TEST(LooperTest, QuitFromItsOwnThreadDeletesItAfterTheDispatch)
{
    std::atomic<bool> deleted(false);
    RecordingLooper* looper = new RecordingLooper("self quitter", &deleted);
    looper->Run();
    BMessenger messenger(looper);
    ASSERT_EQ(B_OK, messenger.SendMessage('quit'));
    EXPECT_TRUE(WaitUntil([&] { return deleted.load(); }));
    // The subclass's destructor runs first; the looper leaves the registry right after.
    EXPECT_TRUE(WaitUntil([&] { return !messenger.IsValid(); }));
}

TEST(LooperTest, QuitRequestedDecidesAndTheWaitingSenderHearsTheAnswer)
{
    std::atomic<bool> deleted(false);
    RecordingLooper* looper = new RecordingLooper("asked", &deleted);
    looper->fAllowQuit = false;
    looper->Run();
    BMessage reply = Ask(looper, B_QUIT_REQUESTED);
    EXPECT_EQ(static_cast<uint32>(B_REPLY), reply.what);
    EXPECT_FALSE(reply.FindBool("result"));
    EXPECT_FALSE(deleted);

    looper->fAllowQuit = true;
    reply = Ask(looper, B_QUIT_REQUESTED);
    EXPECT_TRUE(reply.FindBool("result"));
    EXPECT_TRUE(WaitUntil([&] { return deleted.load(); }));
}

TEST(LooperTest, MessagesLeftInTheQueueOfAQuittingLooperAnswerNoReply)
{
    std::atomic<bool> deleted(false);
    RecordingLooper* looper = new RecordingLooper("busy", &deleted);
    looper->Run();
    BMessage slow('slow');
    slow.AddInt64("delay", 100000);
    ASSERT_EQ(B_OK, looper->PostMessage(&slow));
    ASSERT_EQ(B_OK, looper->PostMessage('quit'));
    BMessage reply;
    status_t status = BMessenger(looper).SendMessage('ping', &reply);
    // Either the ping was queued behind the quit (and deleted unanswered) or the looper was
    // already gone.
    if (status == B_OK)
        EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
    else
        EXPECT_EQ(B_BAD_PORT_ID, status);
    EXPECT_TRUE(WaitUntil([&] { return deleted.load(); }));
}

// Another thread quits the looper while holding its lock, and the loop has already taken the
// next message off its queue and waits for that lock: once Quit() hands the lock over, the
// loop ends without dispatching it, and its sender hears B_NO_REPLY.
TEST(LooperTest, AMessageTakenWhileAnotherThreadQuitsIsNotDispatched)
{
    std::atomic<bool> deleted(false);
    RecordingLooper* looper = new RecordingLooper("quit while taking", &deleted);
    looper->Run();
    std::shared_ptr<BPrivate::LooperState> state = BPrivate::LooperPrivate::StateOf(looper);
    ASSERT_TRUE(state != NULL);
    // Once it has answered, the loop has started and waits for messages.
    ASSERT_EQ(static_cast<uint32>(B_REPLY), Ask(looper, 'ping').what);
    ASSERT_TRUE(looper->Lock());
    uint32 wakeUpsBefore = state->wakeUps.load();
    BMessage reply;
    status_t status = B_ERROR;
    std::thread sender([&] {
        BMessage request('ping');
        status = BMessenger(looper).SendMessage(&request, &reply, B_INFINITE_TIMEOUT, kWait);
    });
    // Queued, then taken off the queue: the loop now waits for the lock this thread holds.
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> guard(state->mutex);
        return state->wakeUps.load() != wakeUpsBefore && state->queue.empty();
    }));
    looper->Quit();
    sender.join();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(B_OK, status);
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
}

// Quits itself from its drain hook once it has been given 'arm'.
class DrainQuitter : public BLooper
{
public:
    explicit DrainQuitter(std::atomic<bool>* deleted) : BLooper("drain quitter"), fDeleted(deleted)
    {
    }
    ~DrainQuitter() override { *fDeleted = true; }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == 'arm ')
            fArmed = true;
        else
            BLooper::MessageReceived(message);
    }

    void _MessageQueueDrained() override
    {
        if (fArmed)
            Quit();
    }

private:
    std::atomic<bool>* fDeleted;
    bool fArmed = false;
};

TEST(LooperTest, QuitFromTheDrainHookDeletesTheLooper)
{
    std::atomic<bool> deleted(false);
    DrainQuitter* looper = new DrainQuitter(&deleted);
    looper->Run();
    BMessenger messenger(looper);
    ASSERT_EQ(B_OK, messenger.SendMessage('arm '));
    EXPECT_TRUE(WaitUntil([&] { return deleted.load(); }));
    EXPECT_TRUE(WaitUntil([&] { return !messenger.IsValid(); }));
}

TEST(LooperTest, DetachedMessageCanBeAnsweredLater)
{
    RecordingLooper* looper = new RecordingLooper;
    looper->Run();
    BMessage reply;
    std::thread sender([&] {
        BMessage request('keep');
        BMessenger(looper).SendMessage(&request, &reply, kWait, kWait);
    });
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> guard(looper->fMutex);
        return looper->fKept != nullptr;
    }));
    {
        std::lock_guard<std::mutex> guard(looper->fMutex);
        EXPECT_TRUE(looper->fCurrentWasNull);
        EXPECT_TRUE(looper->fKept->IsSourceWaiting());
        BMessage answer('late');
        EXPECT_EQ(B_OK, looper->fKept->SendReply(&answer));
    }
    sender.join();
    EXPECT_EQ(static_cast<uint32>('late'), reply.what);
    QuitLooper(looper);
}

TEST(LooperTest, HandlerThatForgetsToAnswerGivesNoReply)
{
    RecordingLooper* looper = new RecordingLooper;
    looper->Run();
    BMessage reply('junk');
    BMessage request('ignr');
    EXPECT_EQ(B_OK, BMessenger(looper).SendMessage(&request, &reply, kWait, kWait));
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
    QuitLooper(looper);
}

TEST(LooperTest, SynchronousSendsTimeOutAndNeverWaitForThemselves)
{
    RecordingLooper* looper = new RecordingLooper;
    looper->Run();
    BMessage slow('slow');
    slow.AddInt64("delay", 300000);
    BMessage reply;
    bigtime_t start = system_time();
    EXPECT_EQ(B_TIMED_OUT, BMessenger(looper).SendMessage(&slow, &reply, kWait, 50000));
    EXPECT_LT(system_time() - start, 250000);
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);

    Ask(looper, 'self');
    {
        std::lock_guard<std::mutex> guard(looper->fMutex);
        EXPECT_EQ(B_WOULD_BLOCK, looper->fSelfSend);
    }
    QuitLooper(looper);
}

TEST(LooperTest, PostTargetsAndHandlers)
{
    RecordingLooper* looper = new RecordingLooper;
    RecordingLooper* other = new RecordingLooper("other");
    BHandler* handler = new BHandler("plain");
    looper->AddHandler(handler);
    EXPECT_EQ(looper, handler->Looper());
    EXPECT_EQ(looper, handler->NextHandler());
    EXPECT_EQ(2, looper->CountHandlers());
    EXPECT_EQ(1, looper->IndexOf(handler));
    EXPECT_EQ(handler, looper->HandlerAt(1));

    // A handler of another looper is refused; the looper's own are accepted.
    EXPECT_EQ(B_MISMATCHED_VALUES, other->PostMessage('ordr', handler));
    EXPECT_EQ(B_OK, looper->PostMessage('ordr', handler));
    EXPECT_EQ(B_BAD_VALUE, looper->PostMessage(static_cast<BMessage*>(NULL)));

    status_t result;
    BHandler orphanHandler("orphan");
    BMessenger orphan(&orphanHandler, NULL, &result);
    EXPECT_EQ(B_BAD_HANDLER, result);
    BMessenger mismatched(handler, other, &result);
    EXPECT_EQ(B_MISMATCHED_VALUES, result);

    // Deleting a handler takes it out of its looper.
    delete handler;
    EXPECT_EQ(1, looper->CountHandlers());
    EXPECT_EQ(-1, looper->IndexOf(handler));
    looper->Quit();
    other->Quit();
}

TEST(LooperTest, NullHandlerMeansThePreferredHandler)
{
    class Preferred : public BHandler
    {
    public:
        Preferred() : BHandler("preferred") {}
        void MessageReceived(BMessage* message) override { message->SendReply('pref'); }
    };
    RecordingLooper* looper = new RecordingLooper;
    Preferred* preferred = new Preferred;
    looper->AddHandler(preferred);
    looper->SetPreferredHandler(preferred);
    EXPECT_EQ(preferred, looper->PreferredHandler());
    looper->Run();

    BMessage reply;
    BMessenger toPreferred(NULL, looper);
    EXPECT_EQ(NULL, toPreferred.Target(NULL));
    ASSERT_EQ(B_OK, toPreferred.SendMessage('what', &reply));
    EXPECT_EQ(static_cast<uint32>('pref'), reply.what);
    // Aimed at the looper itself, the message passes the preferred handler by.
    EXPECT_EQ(static_cast<uint32>(B_REPLY), Ask(looper, 'ping').what);
    QuitLooper(looper);
    delete preferred;
}

// A looper with a "Child" handler that owns a "Value" property.
class ScriptedLooper : public BLooper
{
public:
    class Child : public BHandler
    {
    public:
        Child() : BHandler("child") {}
        BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                                   const char* property) override
        {
            if (strcmp(property, "Value") == 0)
                return this;
            return BHandler::ResolveSpecifier(message, index, specifier, what, property);
        }
        void MessageReceived(BMessage* message) override
        {
            if (message->what == B_GET_PROPERTY) {
                BMessage reply(B_REPLY);
                reply.AddInt32("result", 42);
                reply.AddInt32("error", B_OK);
                message->SendReply(&reply);
                return;
            }
            BHandler::MessageReceived(message);
        }
    };

    ScriptedLooper() : BLooper("scripted"), fChild(new Child) { AddHandler(fChild); }
    ~ScriptedLooper() override { delete fChild; }

    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                               const char* property) override
    {
        if (strcmp(property, "Child") == 0) {
            message->PopSpecifier();
            return fChild;
        }
        return BLooper::ResolveSpecifier(message, index, specifier, what, property);
    }

    Child* fChild;
};

TEST(LooperTest, SpecifiersAreResolvedBeforeDispatch)
{
    ScriptedLooper* looper = new ScriptedLooper;
    looper->Run();
    BMessenger messenger(looper);

    BMessage request(B_GET_PROPERTY);
    request.AddSpecifier("Value");
    request.AddSpecifier("Child");
    BMessage reply;
    ASSERT_EQ(B_OK, messenger.SendMessage(&request, &reply));
    EXPECT_EQ(42, reply.FindInt32("result"));

    // The handler's basic properties.
    BMessage name(B_GET_PROPERTY);
    name.AddSpecifier("InternalName");
    ASSERT_EQ(B_OK, messenger.SendMessage(&name, &reply));
    EXPECT_STREQ("scripted", reply.FindString("result"));

    BMessage suites(B_GET_SUPPORTED_SUITES);
    ASSERT_EQ(B_OK, messenger.SendMessage(&suites, &reply));
    EXPECT_STREQ("suite/vnd.Be-looper", reply.FindString("suites", 0));
    EXPECT_STREQ("suite/vnd.Be-handler", reply.FindString("suites", 1));
    QuitLooper(looper);
}

TEST(LooperTest, RequestsNobodyUnderstandsAreAnsweredNotUnderstood)
{
    ScriptedLooper* looper = new ScriptedLooper;
    looper->Run();
    struct Case
    {
        const char* name;
        uint32 what;
        std::vector<const char*> specifiers;
    } cases[] = {
        {"unknown property of the looper", B_GET_PROPERTY, {"Bogus"}},
        {"unknown property of a handler", B_SET_PROPERTY, {"Bogus", "Child"}},
        {"scripting command without specifiers", B_EXECUTE_PROPERTY, {}},
        {"other command with a specifier", 'abcd', {"Value", "Child"}},
    };
    for (const Case& testCase : cases) {
        BMessage request(testCase.what);
        for (const char* specifier : testCase.specifiers)
            request.AddSpecifier(specifier);
        BMessage reply;
        ASSERT_EQ(B_OK, BMessenger(looper).SendMessage(&request, &reply)) << testCase.name;
        EXPECT_EQ(static_cast<uint32>(B_MESSAGE_NOT_UNDERSTOOD), reply.what) << testCase.name;
        EXPECT_EQ(B_BAD_SCRIPT_SYNTAX, reply.FindInt32("error")) << testCase.name;
        EXPECT_TRUE(reply.HasString("message")) << testCase.name;
    }

    // An ordinary message nobody handles is not a scripting error: it is just unanswered.
    BMessage plain('abcd');
    BMessage reply;
    ASSERT_EQ(B_OK, BMessenger(looper).SendMessage(&plain, &reply));
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
    QuitLooper(looper);
}

TEST(LooperTest, HandlerLocksItsLooper)
{
    RecordingLooper* looper = new RecordingLooper;
    BHandler* handler = new BHandler("locker");
    looper->AddHandler(handler);
    looper->Run();
    EXPECT_TRUE(handler->LockLooper());
    EXPECT_TRUE(looper->IsLocked());
    handler->UnlockLooper();
    EXPECT_EQ(B_OK, handler->LockLooperWithTimeout(kWait));
    handler->UnlockLooper();
    EXPECT_FALSE(looper->IsLocked());

    BHandler lonely("lonely");
    EXPECT_FALSE(lonely.LockLooper());
    EXPECT_EQ(B_BAD_VALUE, lonely.LockLooperWithTimeout(0));
    QuitLooper(looper);
    // The handler outlives its looper, which left it without one.
    EXPECT_EQ(NULL, handler->Looper());
    delete handler;
}

// Writes the name of whoever receives a message to a log that outlives the handler.
class LoggingHandler : public BHandler
{
public:
    LoggingHandler(const char* name, std::mutex* mutex, std::vector<std::string>* log)
        : BHandler(name), fMutex(mutex), fLog(log)
    {
    }

    void MessageReceived(BMessage* message) override
    {
        std::lock_guard<std::mutex> guard(*fMutex);
        fLog->push_back(Name());
    }

private:
    std::mutex* fMutex;
    std::vector<std::string>* fLog;
};

// A running looper with a handler, and a second looper (not running, locked by the test) that
// the handler can move to. The handler is made on the heap, so that ASan sees any use of it
// after it is deleted, or in storage of the fixture that a later handler can take over.
struct LeavingHandlerFixture
{
    explicit LeavingHandlerFixture(bool inStorage)
        : inStorage(inStorage), looper(new RecordingLooper), other(new RecordingLooper("other"))
    {
        looper->Run();
        handler = inStorage ? new (storage) LoggingHandler("first", &mutex, &log)
                            : new LoggingHandler("first", &mutex, &log);
        EXPECT_TRUE(looper->Lock());
        looper->AddHandler(handler);
    }

    ~LeavingHandlerFixture()
    {
        if (looper->Lock()) {
            DeleteHandler();
            looper->Unlock();
        }
        other->Quit();
        QuitLooper(looper);
    }

    void DeleteHandler()
    {
        if (inStorage && handler != NULL)
            handler->~LoggingHandler();
        else
            delete handler;
        handler = NULL;
    }

    std::vector<std::string> Log()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return log;
    }

    bool inStorage;
    alignas(LoggingHandler) unsigned char storage[sizeof(LoggingHandler)];
    std::mutex mutex;
    std::vector<std::string> log;
    RecordingLooper* looper;
    RecordingLooper* other;
    LoggingHandler* handler = NULL;
};

// Whatever the order of posting and leaving, a message queued for a handler that has left its
// looper is never given to it, nor to a handler that took its place at the same address; a
// sender waiting for its reply hears B_NO_REPLY.
TEST(LooperTest, HandlerThatLeftItsLooperIsNeverDispatchedTo)
{
    struct Case
    {
        const char* name;
        bool inStorage;
        std::function<void(LeavingHandlerFixture&)> leave;
    } cases[] = {
        {"deleted", false, [](LeavingHandlerFixture& fixture) { fixture.DeleteHandler(); }},
        {"deleted, and a new handler made where it was", true,
         [](LeavingHandlerFixture& fixture) {
             fixture.DeleteHandler();
             fixture.handler =
                 new (fixture.storage) LoggingHandler("second", &fixture.mutex, &fixture.log);
             fixture.looper->AddHandler(fixture.handler);
         }},
        {"removed and added to another looper", false,
         [](LeavingHandlerFixture& fixture) {
             EXPECT_TRUE(fixture.looper->RemoveHandler(fixture.handler));
             fixture.other->AddHandler(fixture.handler);
         }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        LeavingHandlerFixture fixture(testCase.inStorage);
        BHandler* first = fixture.handler;
        BMessenger toFirst(first);
        ASSERT_TRUE(toFirst.IsValid());
        EXPECT_EQ(first, toFirst.Target(NULL));

        // Queued while the test holds the lock, so none can be dispatched before the handler
        // leaves: posted to the looper, sent through a messenger, and one whose sender waits.
        ASSERT_EQ(B_OK, fixture.looper->PostMessage('post', first));
        ASSERT_EQ(B_OK, toFirst.SendMessage('send'));
        BMessage* waited = new BMessage('wait');
        auto waiter = std::make_shared<BPrivate::LocalReplyWaiter>();
        BPrivate::MessagePrivate(waited).SetReplyTarget(waiter);
        ASSERT_EQ(B_OK, BPrivate::LooperPrivate::Post(
                            BPrivate::LooperPrivate::TokenOf(fixture.looper), waited,
                            BPrivate::LooperPrivate::HandlerTokenOf(first), false));

        testCase.leave(fixture);
        // Sent after it left, through the messenger made before.
        EXPECT_EQ(B_OK, toFirst.SendMessage('late'));
        EXPECT_EQ(NULL, toFirst.Target(NULL));
        fixture.looper->Unlock();

        BMessage reply('junk');
        EXPECT_EQ(B_OK, waiter->Wait(system_time() + kWait, &reply));
        EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
        EXPECT_EQ(static_cast<uint32>(B_REPLY), Ask(fixture.looper, 'sync').what);
        std::vector<std::string> log = fixture.Log();
        EXPECT_TRUE(log.empty()) << log.size() << " messages, the first to " << log.front();
    }
}

// Holds a looper's lock on a thread of its own until told to let go (or, so that a broken
// lock cannot hang the test, until kWait has passed).
class LockHolder
{
public:
    explicit LockHolder(BLooper* looper)
        : fThread([this, looper] {
              looper->Lock();
              std::unique_lock<std::mutex> guard(fMutex);
              fHolding = true;
              fChanged.notify_all();
              fChanged.wait_for(guard, std::chrono::microseconds(kWait), [&] { return fRelease; });
              fHolding = false;
              looper->Unlock();
          })
    {
        std::unique_lock<std::mutex> guard(fMutex);
        fChanged.wait(guard, [&] { return fHolding; });
    }

    ~LockHolder()
    {
        Release();
        fThread.join();
    }

    void Release()
    {
        std::lock_guard<std::mutex> guard(fMutex);
        fRelease = true;
        fChanged.notify_all();
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    bool fHolding = false;
    bool fRelease = false;
    std::thread fThread;
};

// The platform documents B_WOULD_BLOCK for a zero timeout (the caller does not wait at all)
// and B_TIMED_OUT for a timeout that runs out, through each way of locking a looper.
TEST(LooperTest, LockingALooperHeldByAnotherThreadWithATimeout)
{
    RecordingLooper* looper = new RecordingLooper;
    BHandler* handler = new BHandler("member");
    looper->AddHandler(handler);
    looper->Run();
    BMessenger messenger(handler);

    struct Case
    {
        const char* name;
        std::function<status_t(bigtime_t)> lock;
        std::function<void()> unlock;
    } cases[] = {
        {"BLooper::LockWithTimeout",
         [&](bigtime_t timeout) { return looper->LockWithTimeout(timeout); },
         [&] { looper->Unlock(); }},
        {"BHandler::LockLooperWithTimeout",
         [&](bigtime_t timeout) { return handler->LockLooperWithTimeout(timeout); },
         [&] { handler->UnlockLooper(); }},
        {"BMessenger::LockTargetWithTimeout",
         [&](bigtime_t timeout) { return messenger.LockTargetWithTimeout(timeout); },
         [&] { looper->Unlock(); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        {
            LockHolder holder(looper);
            EXPECT_EQ(B_WOULD_BLOCK, testCase.lock(0));
            EXPECT_EQ(B_TIMED_OUT, testCase.lock(20000));
            EXPECT_FALSE(looper->IsLocked());
        }
        {
            // A timeout that outlasts the holder gets the lock.
            LockHolder holder(looper);
            std::thread release([&] {
                snooze(20000);
                holder.Release();
            });
            status_t status = testCase.lock(kWait);
            release.join();
            EXPECT_EQ(B_OK, status);
            if (status == B_OK)
                testCase.unlock();
        }
        // A free lock, or one this thread holds already, is taken at once.
        ASSERT_EQ(B_OK, testCase.lock(0));
        EXPECT_EQ(B_OK, testCase.lock(0));
        EXPECT_EQ(2, looper->CountLocks());
        testCase.unlock();
        testCase.unlock();
    }
    QuitLooper(looper);
    delete handler;
}

// Looking up a looper that is gone, by its token or by its address, leaves the registry as it
// was: a lookup that made an empty entry would trip every later walk of the registry.
TEST(LooperTest, LookingUpAGoneLooperLeavesTheRegistryAsItWas)
{
    using BPrivate::LooperPrivate;
    const int32 registered = LooperPrivate::CountLoopers();
    RecordingLooper* looper = new RecordingLooper("gone");
    BHandler* handler = new BHandler("left behind");
    looper->AddHandler(handler);
    EXPECT_EQ(registered + 1, LooperPrivate::CountLoopers());
    const int64 token = LooperPrivate::TokenOf(looper);
    BMessenger toLooper(looper);
    BMessenger toHandler(handler);
    looper->Quit();
    EXPECT_EQ(registered, LooperPrivate::CountLoopers());

    EXPECT_EQ(0, LooperPrivate::TokenOf(looper));
    EXPECT_EQ(nullptr, LooperPrivate::StateOf(token));
    EXPECT_EQ(nullptr, LooperPrivate::StateOf(looper));
    EXPECT_EQ(NULL, LooperPrivate::LooperOf(token));
    std::unique_ptr<BMessage> message(new BMessage('gone'));
    EXPECT_EQ(B_BAD_PORT_ID, LooperPrivate::Post(token, message.get(),
                                                 LooperPrivate::HandlerTokenOf(handler), false));
    EXPECT_EQ(B_BAD_PORT_ID, LooperPrivate::Post(looper, message.get(), true));
    EXPECT_EQ(B_BAD_PORT_ID, LooperPrivate::PostFirst(looper, message.get()));
    status_t result;
    BMessenger byAddress(NULL, looper, &result);
    EXPECT_EQ(B_BAD_VALUE, result);
    for (const BMessenger* messenger : {&toLooper, &toHandler}) {
        EXPECT_FALSE(messenger->IsValid());
        EXPECT_EQ(NULL, messenger->Target(NULL));
        EXPECT_FALSE(messenger->LockTarget());
        EXPECT_EQ(B_BAD_PORT_ID, messenger->SendMessage('gone'));
        BMessage reply;
        EXPECT_EQ(B_BAD_PORT_ID, messenger->SendMessage('gone', &reply));
    }
    EXPECT_EQ(registered, LooperPrivate::CountLoopers());
    EXPECT_EQ(NULL, BLooper::LooperForThread(find_thread(NULL)));
    delete handler;
}

// Indexes name the handlers from 0 to CountHandlers() - 1, the looper itself first; any
// other index, even one where a removed handler was, names none.
TEST(LooperTest, HandlerAtNamesOnlyTheHandlersThere)
{
    RecordingLooper* looper = new RecordingLooper;
    BHandler* first = new BHandler("first");
    BHandler* second = new BHandler("second");
    looper->AddHandler(first);
    looper->AddHandler(second);
    ASSERT_TRUE(looper->RemoveHandler(second));
    struct Case
    {
        int32 index;
        BHandler* handler;
    } cases[] = {
        {-1, NULL}, {0, looper}, {1, first}, {2, NULL}, {3, NULL}, {INT32_MAX, NULL},
    };
    ASSERT_EQ(2, looper->CountHandlers());
    for (const Case& testCase : cases)
        EXPECT_EQ(testCase.handler, looper->HandlerAt(testCase.index)) << testCase.index;
    looper->Quit();
    delete first;
    delete second;
}

// A preferred handler that leaves its looper, removed or deleted, is no longer preferred:
// messages for the preferred handler go to the looper itself.
TEST(LooperTest, APreferredHandlerThatLeavesIsPreferredNoMore)
{
    struct Case
    {
        const char* name;
        bool deleted;
    } cases[] = {{"removed", false}, {"deleted", true}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::mutex mutex;
        std::vector<std::string> log;
        RecordingLooper* looper = new RecordingLooper;
        LoggingHandler* preferred = new LoggingHandler("preferred", &mutex, &log);
        BHandler* other = new BHandler("other");
        looper->AddHandler(preferred);
        looper->AddHandler(other);
        looper->SetPreferredHandler(preferred);
        // Another handler leaving changes nothing.
        looper->RemoveHandler(other);
        delete other;
        EXPECT_EQ(preferred, looper->PreferredHandler());

        if (testCase.deleted)
            delete preferred;
        else
            EXPECT_TRUE(looper->RemoveHandler(preferred));
        EXPECT_EQ(NULL, looper->PreferredHandler());
        looper->Run();
        BMessage reply;
        ASSERT_EQ(B_OK, BMessenger(NULL, looper).SendMessage('ping', &reply));
        EXPECT_EQ(static_cast<uint32>(B_REPLY), reply.what) << "answered by the looper";
        {
            std::lock_guard<std::mutex> guard(mutex);
            EXPECT_TRUE(log.empty());
        }
        QuitLooper(looper);
        if (!testCase.deleted)
            delete preferred;
    }
}

// A handler of the "Value" property that logs what reaches it.
class ValueHandler : public LoggingHandler
{
public:
    using LoggingHandler::LoggingHandler;

    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                               const char* property) override
    {
        if (strcmp(property, "Value") == 0)
            return this;
        return LoggingHandler::ResolveSpecifier(message, index, specifier, what, property);
    }
};

// Resolves "Elsewhere" to a handler of another looper, and "Loop" to a handler of its own
// that hands the message back unresolved, for ever.
class MisresolvingLooper : public BLooper
{
public:
    class Bouncer : public BHandler
    {
    public:
        explicit Bouncer(std::atomic<int32>* asked) : BHandler("bouncer"), fAsked(asked) {}
        BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                                   const char* property) override
        {
            (*fAsked)++;
            return Looper();
        }
        void MessageReceived(BMessage* message) override { fDispatched++; }

        std::atomic<int32>* fAsked;
        std::atomic<int32> fDispatched{0};
    };

    explicit MisresolvingLooper(BHandler* elsewhere)
        : BLooper("misresolving"), fElsewhere(elsewhere), fBouncer(new Bouncer(&fAsked))
    {
        AddHandler(fBouncer);
    }
    ~MisresolvingLooper() override { delete fBouncer; }

    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                               const char* property) override
    {
        if (strcmp(property, "Elsewhere") == 0) {
            message->PopSpecifier();
            return fElsewhere;
        }
        if (strcmp(property, "Loop") == 0) {
            fAsked++;
            return fBouncer;
        }
        return BLooper::ResolveSpecifier(message, index, specifier, what, property);
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == B_GET_PROPERTY)
            fBouncer->fDispatched++;
        BLooper::MessageReceived(message);
    }

    BHandler* fElsewhere;
    std::atomic<int32> fAsked{0};
    Bouncer* fBouncer;
};

// A message can only be handled on its looper's thread: a specifier that resolves to
// another looper's handler is refused, and that handler hears nothing of it. Resolution that
// never settles is refused after a bounded number of steps.
TEST(LooperTest, SpecifiersThatResolveNowhereUsefulAreRefused)
{
    std::mutex mutex;
    std::vector<std::string> log;
    RecordingLooper* other = new RecordingLooper("other");
    ValueHandler* elsewhere = new ValueHandler("elsewhere", &mutex, &log);
    other->AddHandler(elsewhere);
    other->Run();
    MisresolvingLooper* looper = new MisresolvingLooper(elsewhere);
    looper->Run();
    struct Case
    {
        const char* property;
        status_t error;
    } cases[] = {{"Elsewhere", B_BAD_HANDLER}, {"Loop", B_BAD_SCRIPT_SYNTAX}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.property);
        BMessage request(B_GET_PROPERTY);
        request.AddSpecifier("Value");
        request.AddSpecifier(testCase.property);
        BMessage reply;
        ASSERT_EQ(B_OK, BMessenger(looper).SendMessage(&request, &reply, kWait, kWait));
        EXPECT_EQ(static_cast<uint32>(B_MESSAGE_NOT_UNDERSTOOD), reply.what);
        EXPECT_EQ(testCase.error, reply.FindInt32("error"));
        EXPECT_TRUE(reply.HasString("message"));
    }
    EXPECT_EQ(static_cast<uint32>(B_REPLY), Ask(other, 'sync').what);
    {
        std::lock_guard<std::mutex> guard(mutex);
        EXPECT_TRUE(log.empty()) << "the other looper's handler got " << log.size();
    }
    // Asked again and again, but a bounded number of times, and never dispatched to.
    EXPECT_GT(looper->fAsked, 2);
    EXPECT_LT(looper->fAsked, 1000);
    EXPECT_EQ(0, looper->fBouncer->fDispatched);
    QuitLooper(looper);
    QuitLooper(other);
    delete elsewhere;
}

} // namespace
