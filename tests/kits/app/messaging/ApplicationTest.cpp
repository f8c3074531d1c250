// The application object within this process: its loop, the windows it knows, quitting.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <AppDefs.h>
#include <Application.h>
#include <Looper.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <Messenger.h>
#include <WindowList.h>

#include "TestSupport.h"

namespace {

// Shared by both application classes here, and used to build a messenger that has to find the
// application by signature.
const char* const kSignature = "application/x-vnd.Test-InProcess";

// Ends a Run() that would otherwise hang a broken test.
class Watchdog
{
public:
    // The timeout is in microseconds, so the default is 10 seconds. The application must outlive
    // the watchdog, which is why the tests declare the watchdog after it.
    explicit Watchdog(BApplication* application, bigtime_t timeout = 10000000)
        : fThread([this, application, timeout] {
              std::unique_lock<std::mutex> guard(fMutex);
              // Returns the value of fStop: true as soon as the destructor has set it, false when
              // the time runs out first. The guard stays locked to the end of the function, so a
              // destructor that starts meanwhile waits until the forced quit is done.
              if (!fDone.wait_for(guard, std::chrono::microseconds(timeout),
                                  [&] { return fStop; })) {
                  ADD_FAILURE() << "the application loop did not end in time";
                  application->Lock();
                  application->Quit();
                  application->Unlock();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            // Setting the flag under the mutex keeps the wakeup from falling between the thread's
            // check of fStop and its wait.
            std::lock_guard<std::mutex> guard(fMutex);
            fStop = true;
        }
        fDone.notify_all();
        // A std::thread that is destroyed while joinable ends the process, so the join has to come
        // before the members go.
        fThread.join();
    }

private:
    std::mutex fMutex;
    std::condition_variable fDone;
    bool fStop = false;
    // Declared last because the thread starts in the initializer list and uses the mutex, the
    // condition and the flag at once. Members are initialized in the order of declaration.
    std::thread fThread;
};

// A looper that stands in for a window: it registers itself in the window list, resolves the
// "Title" property and agrees to quit or refuses as the test says. It deletes itself when it
// quits, so its end is reported through a flag that belongs to the test and must outlive it.
class TestWindow : public BLooper
{
public:
    TestWindow(const char* name, std::atomic<bool>* deleted) : BLooper(name), fDeleted(deleted)
    {
        BPrivate::WindowList::Add(this);
    }
    ~TestWindow() override { *fDeleted = true; }

    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                               const char* property) override
    {
        // By the time the window is asked, the application has dealt with the "Window" specifier,
        // and "Title" is the current one. Returning this sends the request on to MessageReceived()
        // below.
        if (strcmp(property, "Title") == 0)
            return this;
        return BLooper::ResolveSpecifier(message, index, specifier, what, property);
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == B_GET_PROPERTY) {
            BMessage reply(B_REPLY);
            // The reply carries the looper's name, which tells the test which of the windows the
            // request reached.
            reply.AddString("result", Name());
            reply.AddInt32("error", B_OK);
            message->SendReply(&reply);
            return;
        }
        BLooper::MessageReceived(message);
    }

    bool QuitRequested() override { return fAllowQuit; }

    // As a BWindow does: the application stops counting it as soon as it quits.
    void Quit() override
    {
        // Has to come before BLooper::Quit(), which deletes the object. No member may be touched
        // after that call.
        BPrivate::WindowList::Remove(this);
        BLooper::Quit();
    }

    // Atomic because the test thread changes it while the window's own thread may read it in
    // QuitRequested().
    std::atomic<bool> fAllowQuit{true};
    std::atomic<bool>* fDeleted;
};

// Records which hooks ran, how often and on which thread. It ends its own loop from ReadyToRun()
// unless fQuitAtOnce is cleared, or at the third pulse.
class CountingApplication : public BApplication
{
public:
    CountingApplication(status_t* error) : BApplication(kSignature, error) {}

    void ReadyToRun() override
    {
        fReadyToRunCount++;
        fReadyToRunThread = find_thread(NULL);
        // Taken inside the hook, because IsLaunching() turns false once the start is over. The
        // test expects true here and false after Run().
        fLaunchingInReadyToRun = IsLaunching();
        if (fQuitAtOnce)
            PostMessage(B_QUIT_REQUESTED);
    }

    void Pulse() override
    {
        // The comparison is with exactly 3, so the quit request is posted once even if more pulses
        // arrive before it is handled.
        if (++fPulses == 3)
            PostMessage(B_QUIT_REQUESTED);
    }

    // The hooks below write what reached them, and on which thread, to the hook log.
    void ArgvReceived(int32 argc, char** argv) override
    {
        // Three arguments give "argv 3 [/bin/program] [--flag] [a file]". The brackets keep an
        // argument with a space in it apart from two arguments.
        std::string entry = "argv " + std::to_string(argc);
        for (int32 i = 0; i < argc; i++)
            entry += std::string(" [") + argv[i] + "]";
        // The array must end with a NULL after its argc entries, as the one given to main() does.
        // If it does not, the entry gets a suffix and no longer matches the expected text.
        Log(argv[argc] == NULL ? entry : entry + " and no NULL after them");
    }
    void AppActivated(bool active) override { Log(active ? "activated" : "deactivated"); }
    void RefsReceived(BMessage* message) override
    {
        const char* marker = "(none)";
        message->FindString("marker", &marker);
        Log(std::string("refs ") + marker);
    }
    void AboutRequested() override { Log("about"); }

    void Log(const std::string& entry)
    {
        std::lock_guard<std::mutex> guard(fHookMutex);
        // An entry written off the application's thread gets a suffix, so a plain comparison of
        // the log also checks the thread.
        fHookLog.push_back(find_thread(NULL) == Thread() ? entry : entry + " on another thread");
    }
    std::vector<std::string> HookLog()
    {
        // Hands out a copy made under the lock, so the test can compare it while the application
        // goes on running.
        std::lock_guard<std::mutex> guard(fHookMutex);
        return fHookLog;
    }

    std::atomic<int32> fReadyToRunCount{0};
    std::atomic<thread_id> fReadyToRunThread{-1};
    // Not atomic: the one test that reads it runs the application on its own thread and reads it
    // after Run() has returned.
    bool fLaunchingInReadyToRun = false;
    // Must be cleared before Run() by each test that needs the loop to go on past ReadyToRun().
    bool fQuitAtOnce = true;
    std::atomic<int32> fPulses{0};
    std::mutex fHookMutex;
    std::vector<std::string> fHookLog;
};

TEST(ApplicationTest, RunsOnTheCallingThreadAndCallsReadyToRunOnce)
{
    // Declared before the application and therefore destroyed after it. The other tests keep the
    // same order.
    ScopedRosterDirectory roster;
    status_t error = B_ERROR;
    CountingApplication application(&error);
    ASSERT_EQ(B_OK, error);
    EXPECT_EQ(&application, be_app);
    EXPECT_TRUE(be_app_messenger.IsValid());
    EXPECT_TRUE(application.IsLaunching());
    {
        Watchdog watchdog(&application);
        // Run() does not start a new thread for the application but loops on the caller's, so the
        // thread it returns is the one that called it.
        EXPECT_EQ(find_thread(NULL), application.Run());
    }
    EXPECT_EQ(1, application.fReadyToRunCount);
    EXPECT_EQ(find_thread(NULL), application.fReadyToRunThread);
    EXPECT_TRUE(application.fLaunchingInReadyToRun);
    EXPECT_FALSE(application.IsLaunching());

    // A messenger by the application's own signature stays inside the process.
    BMessenger self(kSignature);
    EXPECT_TRUE(self.IsTargetLocal());
}

TEST(ApplicationTest, PulsesAtTheRateSet)
{
    ScopedRosterDirectory roster;
    status_t error;
    CountingApplication application(&error);
    ASSERT_EQ(B_OK, error);
    application.fQuitAtOnce = false;
    // The rate is in microseconds: a pulse every 10 ms brings the third after about 30 ms, far
    // inside the watchdog's 10 seconds.
    application.SetPulseRate(10000);
    Watchdog watchdog(&application);
    application.Run();
    // At least 3 and not exactly 3, since another pulse can come in before the posted quit request
    // is handled.
    EXPECT_GE(application.fPulses, 3);
}

TEST(ApplicationTest, OnlyOneApplicationPerProcess)
{
    ScopedRosterDirectory roster;
    status_t error;
    CountingApplication first(&error);
    ASSERT_EQ(B_OK, error);
    // The second constructor overwrites the B_OK in error, and its failure must leave be_app
    // pointing to the first application.
    BApplication second("application/x-vnd.Test-Second", &error);
    EXPECT_EQ(B_NOT_ALLOWED, error);
    EXPECT_EQ(&first, be_app);
}

TEST(ApplicationTest, QuitBeforeRunMakesRunReturnAtOnce)
{
    ScopedRosterDirectory roster;
    status_t error;
    CountingApplication application(&error);
    ASSERT_EQ(B_OK, error);
    // The quit is remembered although no loop is running yet. Run() then has to return without
    // calling ReadyToRun(), hence the count of 0.
    application.Quit();
    Watchdog watchdog(&application);
    application.Run();
    EXPECT_EQ(0, application.fReadyToRunCount);
}

// Notes the order in which ReadyToRun and the messages it is given come.
class OrderApplication : public BApplication
{
public:
    OrderApplication(status_t* error) : BApplication(kSignature, error) {}

    // Puts the hook call into the same list as the message codes, so that one comparison shows its
    // place among them.
    void ReadyToRun() override { fOrder.push_back(B_READY_TO_RUN); }

    void MessageReceived(BMessage* message) override
    {
        fOrder.push_back(message->what);
        if (message->what == 'last')
            Quit();
    }

    // Written and read on the thread that runs the application.
    std::vector<uint32> fOrder;
};

// The application hears ReadyToRun before any message, even those posted before Run().
TEST(ApplicationTest, ReadyToRunComesBeforeMessagesPostedEarlier)
{
    ScopedRosterDirectory roster;
    status_t error;
    OrderApplication application(&error);
    ASSERT_EQ(B_OK, error);
    // All three messages are in the queue before Run() starts. 'last' is posted at the end because
    // handling it quits the loop, which would leave anything behind it unhandled.
    ASSERT_EQ(B_OK, application.PostMessage('erly'));
    ASSERT_EQ(B_OK, application.PostMessage('erly'));
    ASSERT_EQ(B_OK, application.PostMessage('last'));
    {
        Watchdog watchdog(&application);
        application.Run();
    }
    const std::vector<uint32> expected = {B_READY_TO_RUN, 'erly', 'erly', 'last'};
    EXPECT_EQ(expected, application.fOrder);
}

// Once Run() has returned nobody answers for the application: a sender whose request was
// still queued hears B_NO_REPLY rather than waiting on, and what comes later is refused.
TEST(ApplicationTest, WhenRunReturnsTheQueuedRequestsAreAnsweredNoReplyAndNoMoreTaken)
{
    ScopedRosterDirectory roster;
    status_t error;
    OrderApplication application(&error);
    ASSERT_EQ(B_OK, error);
    // Queued first, so that handling it ends the loop while 'late' is still waiting behind it.
    ASSERT_EQ(B_OK, application.PostMessage('last'));
    BMessage reply;
    status_t status = B_ERROR;
    // Sends from a thread of its own because the call blocks until a reply comes, and this thread
    // has yet to call Run(). The wait for the reply is limited to 5 seconds.
    std::thread sender([&] {
        BMessage request('late');
        status =
            BMessenger(&application).SendMessage(&request, &reply, B_INFINITE_TIMEOUT, 5000000);
    });
    std::shared_ptr<BPrivate::LooperState> state = BPrivate::LooperPrivate::StateOf(&application);
    ASSERT_TRUE(state != NULL);
    // Run() may start only when both messages are queued. If 'late' came after the loop had ended,
    // it would be refused instead of answered, and the test would check something else.
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> guard(state->mutex);
        return state->queue.size() == 2;
    }));
    {
        Watchdog watchdog(&application);
        application.Run();
    }
    // The sender writes status and reply, so both may be read only after the join.
    sender.join();
    EXPECT_EQ(B_OK, status);
    // The send itself succeeds, and the missing answer shows in the what code of the reply. 'late'
    // must not appear in the order below.
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
    const std::vector<uint32> expected = {B_READY_TO_RUN, 'last'};
    EXPECT_EQ(expected, application.fOrder);
    EXPECT_EQ(B_BAD_PORT_ID, application.PostMessage('more'));
}

// Another thread quits the application as Run() starts: whichever comes first, Run() returns.
// The two threads share what decides it with nothing else to order them, so ThreadSanitizer
// sees any of it that is not synchronised.
TEST(ApplicationTest, QuitFromAnotherThreadAsRunStartsEndsTheLoop)
{
    ScopedRosterDirectory roster;
    status_t error;
    CountingApplication application(&error);
    ASSERT_EQ(B_OK, error);
    // Leaves the other thread's Quit() as the one thing that ends the loop. If it were lost, the
    // watchdog would report it. ReadyToRun() may or may not have run by then, so its count is not
    // checked.
    application.fQuitAtOnce = false;
    std::thread quitter([&] { application.Quit(); });
    {
        Watchdog watchdog(&application);
        EXPECT_EQ(find_thread(NULL), application.Run());
    }
    quitter.join();
}

// Another thread watches the application start.
TEST(ApplicationTest, IsLaunchingCanBeAskedFromAnotherThread)
{
    ScopedRosterDirectory roster;
    status_t error;
    CountingApplication application(&error);
    ASSERT_EQ(B_OK, error);
    application.fQuitAtOnce = false;
    bool launched = false;
    std::thread watcher([&] {
        launched = WaitUntil([&] { return !application.IsLaunching(); });
        // Posted whether or not the wait succeeded, so that Run() returns in both cases and a
        // failure shows in launched. That is a plain bool, read only after the join.
        application.PostMessage(B_QUIT_REQUESTED);
    });
    {
        Watchdog watchdog(&application);
        application.Run();
    }
    watcher.join();
    EXPECT_TRUE(launched);
    EXPECT_EQ(1, application.fReadyToRunCount);
}

TEST(ApplicationDeathTest, OneArgumentConstructorEndsTheProcessOnFailure)
{
    // This style runs the test program anew for the child process instead of going on from a bare
    // fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedRosterDirectory roster;
    // The constructor without an error argument cannot report the failure to its caller. The test
    // expects exit code 1 and the message on standard error.
    EXPECT_EXIT({ BApplication application("text/plain"); }, testing::ExitedWithCode(1),
                "not a valid application signature");
}

// An application running on a thread of its own, with two windows.
class RunningApplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        status_t error;
        fApplication = new CountingApplication(&error);
        ASSERT_EQ(B_OK, error);
        fApplication->fQuitAtOnce = false;
        // The order of creation fixes the window indexes the tests use: "First" is 0 and "Second"
        // is 1.
        fFirst = new TestWindow("First", &fFirstDeleted);
        fSecond = new TestWindow("Second", &fSecondDeleted);
        fFirst->Run();
        fSecond->Run();
        fThread = std::thread([this] { fApplication->Run(); });
        // Holds each test back until the loop is running and ReadyToRun() has been called.
        ASSERT_TRUE(WaitUntil([this] { return fApplication->fReadyToRunCount == 1; }));
    }

    void TearDown() override
    {
        // A test that has quit the application itself has already joined the thread, and then
        // there is nothing left to ask.
        if (fThread.joinable()) {
            // A window that still refused would keep the application running, and the join below
            // would not return.
            fFirst->fAllowQuit = true;
            fSecond->fAllowQuit = true;
            BMessage reply;
            be_app_messenger.SendMessage(B_QUIT_REQUESTED, &reply);
            fThread.join();
        }
        delete fApplication;
        // The windows end on their own threads and write to flags inside this fixture, so it must
        // not go away before both are set.
        EXPECT_TRUE(WaitUntil([this] { return fFirstDeleted && fSecondDeleted; }));
    }

    BMessage Ask(BMessage* request)
    {
        BMessage reply;
        // Allows 5 seconds for delivery and 5 more for the reply. On failure the expectation is
        // recorded and the caller gets whatever is in reply, so the test goes on.
        EXPECT_EQ(B_OK, be_app_messenger.SendMessage(request, &reply, 5000000, 5000000));
        return reply;
    }

    ScopedRosterDirectory fRoster;
    CountingApplication* fApplication = NULL;
    std::atomic<bool> fFirstDeleted{false};
    std::atomic<bool> fSecondDeleted{false};
    TestWindow* fFirst = NULL;
    TestWindow* fSecond = NULL;
    std::thread fThread;
};

TEST_F(RunningApplicationTest, WindowSpecifierReachesTheWindowByNameAndByIndex)
{
    // A name of NULL selects the index form. Reverse indexes count from 1 at the end: with two
    // windows, 1 is entry 2 - 1 = 1, "Second", and 2 is entry 2 - 2 = 0, "First".
    struct Case
    {
        const char* name;
        int32 index;
        int32 form;
        const char* expected;
    } cases[] = {
        {"Second", -1, B_NAME_SPECIFIER, "Second"},
        {"First", -1, B_NAME_SPECIFIER, "First"},
        {NULL, 0, B_INDEX_SPECIFIER, "First"},
        {NULL, 1, B_INDEX_SPECIFIER, "Second"},
        {NULL, 1, B_REVERSE_INDEX_SPECIFIER, "Second"},
        {NULL, 2, B_REVERSE_INDEX_SPECIFIER, "First"},
    };
    for (const Case& testCase : cases) {
        BMessage request(B_GET_PROPERTY);
        // "Title" goes on first so that the window specifier, added after it, is current when the
        // application gets the request. The window then finds "Title" as its own.
        request.AddSpecifier("Title");
        BMessage specifier(testCase.form);
        specifier.AddString("property", "Window");
        if (testCase.name != NULL)
            specifier.AddString("name", testCase.name);
        else
            specifier.AddInt32("index", testCase.index);
        request.AddSpecifier(&specifier);
        BMessage reply = Ask(&request);
        EXPECT_STREQ(testCase.expected, reply.FindString("result")) << testCase.expected;
    }

    BMessage count(B_COUNT_PROPERTIES);
    count.AddSpecifier("Window");
    EXPECT_EQ(2, Ask(&count).FindInt32("result"));

    // Without a window specifier the application answers for itself, so the result is the
    // program's name and not that of a window.
    BMessage name(B_GET_PROPERTY);
    name.AddSpecifier("Name");
    BMessage reply = Ask(&name);
    EXPECT_EQ(B_OK, reply.FindInt32("error"));
    EXPECT_STREQ(program_invocation_short_name, reply.FindString("result"));
}

// The application's own messages reach their hooks, with what they carry.
TEST_F(RunningApplicationTest, ApplicationMessagesReachTheirHooks)
{
    BMessage argv(B_ARGV_RECEIVED);
    argv.AddInt32("argc", 3);
    for (const char* argument : {"/bin/program", "--flag", "a file"})
        argv.AddString("argv", argument);
    BMessage oneArgument(B_ARGV_RECEIVED);
    oneArgument.AddInt32("argc", 1);
    oneArgument.AddString("argv", "/bin/program");
    BMessage activated(B_APP_ACTIVATED);
    activated.AddBool("active", true);
    BMessage deactivated(B_APP_ACTIVATED);
    deactivated.AddBool("active", false);
    BMessage refs(B_REFS_RECEIVED);
    refs.AddString("marker", "these refs");
    BMessage about(B_ABOUT_REQUESTED);
    struct Case
    {
        BMessage* message;
        const char* logged;
    } cases[] = {
        {&argv, "argv 3 [/bin/program] [--flag] [a file]"},
        {&oneArgument, "argv 1 [/bin/program]"},
        {&activated, "activated"},
        {&deactivated, "deactivated"},
        {&refs, "refs these refs"},
        {&about, "about"},
    };
    std::vector<std::string> expected;
    for (const Case& testCase : cases) {
        // Sent without waiting for a reply, so the hooks may not have run yet when the loop ends.
        ASSERT_EQ(B_OK, be_app_messenger.SendMessage(testCase.message));
        expected.push_back(testCase.logged);
    }
    // The application answers in order, so once this is answered the rest has been handled.
    BMessage name(B_GET_PROPERTY);
    name.AddSpecifier("Name");
    Ask(&name);
    EXPECT_EQ(expected, fApplication->HookLog());
}

TEST_F(RunningApplicationTest, QuitRequestedAsksEveryWindow)
{
    // One window agrees and one refuses. A single refusal makes the answer false, yet the window
    // that agreed quits all the same, which leaves a window count of 1.
    fSecond->fAllowQuit = false;
    BMessage request(B_QUIT_REQUESTED);
    BMessage reply = Ask(&request);
    EXPECT_FALSE(reply.FindBool("result"));
    // The application runs on; the first window agreed and is gone.
    EXPECT_TRUE(WaitUntil([this] { return fFirstDeleted.load(); }));
    EXPECT_FALSE(fSecondDeleted);
    BMessage count(B_COUNT_PROPERTIES);
    count.AddSpecifier("Window");
    EXPECT_EQ(1, Ask(&count).FindInt32("result"));

    fSecond->fAllowQuit = true;
    reply = Ask(&request);
    EXPECT_TRUE(reply.FindBool("result"));
    // With the thread joined here, the teardown skips its own quit request.
    fThread.join();
    // The window answered before it went; it goes on its own thread.
    EXPECT_TRUE(WaitUntil([this] { return fSecondDeleted.load(); }));
}

TEST_F(RunningApplicationTest, WindowThatDoesNotRunYetIsAskedDirectly)
{
    // Outlives the window, which is deleted while the application quits, before the thread is
    // joined.
    std::atomic<bool> deleted(false);
    // Made on this thread, which gives up the lock the constructor took, as the main
    // thread does when it goes on to run the application.
    TestWindow* hidden = new TestWindow("Hidden", &deleted);
    hidden->Unlock();
    BMessage request(B_QUIT_REQUESTED);
    EXPECT_TRUE(Ask(&request).FindBool("result"));
    fThread.join();
    // Checked without waiting, unlike the flags of the running windows: this one has no thread of
    // its own, so it must be gone by the time the application's thread has ended.
    EXPECT_TRUE(deleted);
}

} // namespace
