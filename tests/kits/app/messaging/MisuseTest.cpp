// What the kit calls a programming error with loopers and handlers. In a build with the kits'
// debug checks the program stops at the misuse (debugger() aborts where a debugger would
// take over); without them the misuse is printed and the program carries on as before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

#include <AppDefs.h>
#include <Application.h>
#include <Handler.h>
#include <Looper.h>

#include "TestSupport.h"

namespace {

using ::testing::HasSubstr;

// Holds a looper's lock on a thread of its own until it goes.
class LockHolder
{
public:
    explicit LockHolder(BLooper* looper)
    {
        fThread = std::thread([this, looper] {
            looper->Lock();
            std::unique_lock<std::mutex> guard(fMutex);
            fHolder = find_thread(NULL);
            fChanged.notify_all();
            fChanged.wait(guard, [this] { return fRelease; });
            guard.unlock();
            looper->Unlock();
        });
        std::unique_lock<std::mutex> guard(fMutex);
        fChanged.wait(guard, [this] { return fHolder >= 0; });
    }

    ~LockHolder()
    {
        {
            std::lock_guard<std::mutex> guard(fMutex);
            fRelease = true;
        }
        fChanged.notify_all();
        fThread.join();
    }

    thread_id Holder() const { return fHolder; }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    thread_id fHolder = -1;
    bool fRelease = false;
    std::thread fThread;
};

// A looper whose thread runs, and which no thread holds.
BLooper* RunningLooper()
{
    BLooper* looper = new BLooper("misuse");
    looper->Run();
    return looper;
}

void QuitLooper(BLooper* looper)
{
    looper->Lock();
    looper->Quit();
}

void UnlockALooperAnotherThreadHolds()
{
    BLooper* looper = RunningLooper();
    {
        LockHolder holder(looper);
        looper->Unlock();
        EXPECT_EQ(holder.Holder(), looper->LockingThread());
    }
    QuitLooper(looper);
}

void UnlockALooperNobodyHolds()
{
    BLooper* looper = RunningLooper();
    looper->Unlock();
    // The count did not go below zero: one Lock() is one lock.
    ASSERT_TRUE(looper->Lock());
    EXPECT_EQ(1, looper->CountLocks());
    looper->Quit();
}

void AddAHandlerWithoutTheLock()
{
    BLooper* looper = RunningLooper();
    BHandler* handler = new BHandler("added");
    looper->AddHandler(handler);
    EXPECT_EQ(looper, handler->Looper());
    looper->Lock();
    looper->RemoveHandler(handler);
    delete handler;
    looper->Quit();
}

void RemoveAHandlerWithoutTheLock()
{
    BLooper* looper = RunningLooper();
    BHandler* handler = new BHandler("removed");
    looper->Lock();
    looper->AddHandler(handler);
    looper->Unlock();
    EXPECT_TRUE(looper->RemoveHandler(handler));
    EXPECT_EQ(nullptr, handler->Looper());
    delete handler;
    QuitLooper(looper);
}

void RunALooperTwice()
{
    BLooper* looper = RunningLooper();
    EXPECT_EQ(B_BAD_THREAD_STATE, looper->Run());
    QuitLooper(looper);
}

// Runs itself again from its own loop.
class RunAgainApplication : public BApplication
{
public:
    RunAgainApplication() : BApplication("application/x-vnd.Test-RunAgain") {}

    void ReadyToRun() override
    {
        fSecondRun = Run();
        PostMessage(B_QUIT_REQUESTED);
    }

    thread_id fSecondRun = 0;
};

void RunAnApplicationTwice()
{
    ScopedRosterDirectory roster;
    RunAgainApplication application;
    application.Run();
    EXPECT_EQ(B_BAD_THREAD_STATE, application.fSecondRun);
}

struct Misuse
{
    const char* name;
    // Sets up, commits the misuse, checks that the program carried on and cleans up; in a
    // build with the debug checks it does not come back from the misuse.
    std::function<void()> commit;
    const char* message;
};

const Misuse kMisuses[] = {
    {"UnlockALooperAnotherThreadHolds", UnlockALooperAnotherThreadHolds,
     "BLooper::Unlock(): the calling thread does not hold the lock"},
    {"UnlockALooperNobodyHolds", UnlockALooperNobodyHolds,
     "BLooper::Unlock(): the calling thread does not hold the lock"},
    {"AddAHandlerWithoutTheLock", AddAHandlerWithoutTheLock,
     "BLooper::AddHandler(): the looper is not locked by the calling thread"},
    {"RemoveAHandlerWithoutTheLock", RemoveAHandlerWithoutTheLock,
     "BLooper::RemoveHandler(): the looper is not locked by the calling thread"},
    {"RunALooperTwice", RunALooperTwice, "BLooper::Run(): the looper runs already"},
    {"RunAnApplicationTwice", RunAnApplicationTwice,
     "BApplication::Run(): the application runs already"},
};

// Failures name the row rather than dump its bytes.
void PrintTo(const Misuse& row, std::ostream* stream)
{
    *stream << row.name;
}

class LooperMisuseTest : public ::testing::TestWithParam<Misuse>
{
};

TEST_P(LooperMisuseTest, StopsADebugBuildAndIsPrintedOtherwise)
{
    const Misuse& misuse = GetParam();
#if DEBUG
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(misuse.commit(), ::testing::KilledBySignal(SIGABRT), HasSubstr(misuse.message));
#else
    EXPECT_THAT(CaptureStandardError(misuse.commit), HasSubstr(misuse.message));
#endif
}

INSTANTIATE_TEST_SUITE_P(Loopers, LooperMisuseTest, ::testing::ValuesIn(kMisuses),
                         [](const ::testing::TestParamInfo<Misuse>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
