// BMessageRunner: messages at an interval, as many as asked, from one shared thread, and none
// once the runner is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <Looper.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>

#include "TestSupport.h"

namespace {

const uint32 kTick = 'tick';

// Notes when each 'tick' arrives, and what it carried.
class TickLooper : public BLooper
{
public:
    TickLooper() : BLooper("ticks") {}

    // Runs on the looper's thread while the tests read the results from theirs, so the arrivals
    // and values are touched only under fLock. Anything but a tick goes to the base class, the
    // B_PULSE that one test waits on included.
    void MessageReceived(BMessage* message) override
    {
        if (message->what != kTick) {
            BLooper::MessageReceived(message);
            return;
        }
        std::lock_guard<std::mutex> guard(fLock);
        fArrivals.push_back(system_time());
        fValues.push_back(message->FindInt32("value"));
        // Zero means that no runner is to be deleted. The size grows by one with each tick, so the
        // equality holds once and the runner is deleted once. The delete happens under the same
        // lock as the push_back, so a test that sees the final count through Count() also knows
        // that the runner is gone.
        if (fStopAfter > 0 && (int32)fArrivals.size() == fStopAfter) {
            // A handler may end the runner that feeds it.
            delete fRunner;
            fRunner = NULL;
        }
    }

    // Returns a copy, so a test can walk through it while further ticks still arrive.
    std::vector<bigtime_t> Arrivals()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fArrivals;
    }

    // Takes fLock through Arrivals(). The mutex is not recursive, so code that already holds fLock
    // must not call this.
    int32 Count() { return (int32)Arrivals().size(); }

    std::vector<int32> Values()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fValues;
    }

    // Deletes runner from the handler when the count-th tick comes.
    void DeleteRunnerAt(BMessageRunner* runner, int32 count)
    {
        // Must be called before the count-th tick arrives: the handler compares for equality and
        // would pass by a count already exceeded.
        std::lock_guard<std::mutex> guard(fLock);
        fRunner = runner;
        fStopAfter = count;
    }

private:
    std::mutex fLock;
    std::vector<bigtime_t> fArrivals;
    std::vector<int32> fValues;
    // From DeleteRunnerAt() on, the handler is the one that deletes this runner, so the test must
    // not delete it too.
    BMessageRunner* fRunner = NULL;
    int32 fStopAfter = 0;
};

class MessageRunnerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fLooper = new TickLooper;
        fLooper->Run();
    }

    void TearDown() override
    {
        // Quit() needs the looper locked and deletes it, so neither an Unlock() nor a delete
        // follows.
        if (fLooper->Lock())
            fLooper->Quit();
    }

    BMessenger Target() const { return BMessenger(fLooper); }

    TickLooper* fLooper;
};

BMessage Tick(int32 value = 0)
{
    BMessage message(kTick);
    message.AddInt32("value", value);
    return message;
}

// The threads of this process that carry the name.
int32 CountThreadsNamed(const std::string& name)
{
    // Linux lists one directory per thread under /proc/self/task. If the list cannot be opened the
    // result is -1, which no expected count matches.
    int32 count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return -1;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        // The kernel keeps at most 15 characters of a thread name; "message runner" has 14, so it
        // can be compared whole. A thread that ends before its file is opened leaves threadName
        // empty and is not counted.
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string threadName;
        std::getline(comm, threadName);
        if (threadName == name)
            count++;
    }
    closedir(tasks);
    return count;
}

TEST_F(MessageRunnerTest, SendsCountCopiesOneIntervalApart)
{
    const bigtime_t interval = 30000;
    BMessage tick = Tick(7);
    // Taken before the runner exists, so its first interval cannot begin earlier than this and the
    // lower bounds below hold.
    bigtime_t start = system_time();
    BMessageRunner runner(Target(), &tick, interval, 5);
    ASSERT_EQ(runner.InitCheck(), B_OK);
    // The runner copied the message: changing ours changes nothing.
    tick.ReplaceInt32("value", 8);

    ASSERT_TRUE(WaitUntil([&] { return fLooper->Count() == 5; }));
    std::vector<bigtime_t> arrivals = fLooper->Arrivals();
    // Never early: the first one interval after the start, each one an interval after the
    // one before, give or take the clock's rounding.
    EXPECT_GE(arrivals[0] - start, interval);
    // Each bound is measured from the start, not from the previous arrival, so a tick that comes
    // late does not fail the next one. For i = 1 the bound is 60000 microseconds, for i = 4 it is
    // 150000.
    for (size_t i = 1; i < arrivals.size(); i++)
        EXPECT_GE(arrivals[i] - start, (bigtime_t)(i + 1) * interval) << i;
    EXPECT_EQ(fLooper->Values(), std::vector<int32>(5, 7));

    // Once the last of the five is sent the runner counts as finished, and GetInfo() refuses
    // although the object still exists.
    bigtime_t left = 0;
    int32 count = 0;
    EXPECT_EQ(runner.GetInfo(&left, &count), B_BAD_VALUE);
    snooze(4 * interval);
    EXPECT_EQ(fLooper->Count(), 5);
}

TEST_F(MessageRunnerTest, RefusesWhatCannotRun)
{
    BMessage tick = Tick();
    // Each row spoils one argument and keeps the others valid, so a refusal can only come from
    // that one.
    struct
    {
        const char* what;
        BMessenger target;
        const BMessage* message;
        bigtime_t interval;
        int32 count;
    } cases[] = {
        {"no message", Target(), nullptr, 10000, 1},
        {"no interval", Target(), &tick, 0, 1},
        {"a negative interval", Target(), &tick, -5, 1},
        {"no messages to send", Target(), &tick, 10000, 0},
        {"no target", BMessenger(), &tick, 10000, 1},
    };
    for (const auto& test : cases) {
        BMessageRunner runner(test.target, test.message, test.interval, test.count);
        EXPECT_EQ(runner.InitCheck(), B_BAD_VALUE) << test.what;
        EXPECT_EQ(runner.GetInfo(nullptr, nullptr), B_BAD_VALUE) << test.what;
        // The values passed here are valid ones: a runner that failed to start cannot be revived
        // by setting them later.
        EXPECT_EQ(runner.SetInterval(10000), B_BAD_VALUE) << test.what;
        EXPECT_EQ(runner.SetCount(3), B_BAD_VALUE) << test.what;
    }
    // Five times the interval used in the table, enough for a runner that had started after all to
    // show itself.
    snooze(50000);
    EXPECT_EQ(fLooper->Count(), 0);
}

TEST_F(MessageRunnerTest, TellsAndChangesItsIntervalAndCount)
{
    BMessage tick = Tick();
    // Far too slow to send anything during the test, until the interval changes.
    BMessageRunner runner(Target(), &tick, 60000000);
    bigtime_t interval = 0;
    int32 count = 0;
    ASSERT_EQ(runner.GetInfo(&interval, &count), B_OK);
    EXPECT_EQ(interval, 60000000);
    // No count was given to the constructor, and a runner without a limit reports a negative one.
    EXPECT_LT(count, 0);

    // The count is set first, while the interval is still a minute. The other way round, ticks
    // could go out at the short interval before the limit of three applied.
    ASSERT_EQ(runner.SetCount(3), B_OK);
    ASSERT_EQ(runner.SetInterval(20000), B_OK);
    ASSERT_EQ(runner.GetInfo(&interval, &count), B_OK);
    EXPECT_EQ(interval, 20000);
    EXPECT_EQ(count, 3);
    // A refused interval leaves the runner as it was: the three ticks awaited next still come.
    EXPECT_EQ(runner.SetInterval(0), B_BAD_VALUE);

    ASSERT_TRUE(WaitUntil([&] { return fLooper->Count() == 3; }));
    EXPECT_EQ(runner.GetInfo(&interval, &count), B_BAD_VALUE);
    EXPECT_EQ(runner.SetCount(2), B_BAD_VALUE);
    snooze(100000);
    EXPECT_EQ(fLooper->Count(), 3);
}

TEST_F(MessageRunnerTest, SendsNothingOnceDeletedOrStopped)
{
    BMessage tick = Tick();
    auto deleted = std::make_unique<BMessageRunner>(Target(), &tick, 10000);
    auto stopped = std::make_unique<BMessageRunner>(Target(), &tick, 10000);
    // Neither runner has a limit, so without the two steps below the ticks would go on.
    ASSERT_TRUE(WaitUntil([&] { return fLooper->Count() >= 4; }));
    deleted.reset();
    ASSERT_EQ(stopped->SetCount(0), B_OK);
    // What was on its way has arrived once the looper answers a message sent after it.
    BMessage reply;
    ASSERT_EQ(Target().SendMessage(B_PULSE, &reply), B_OK);
    int32 count = fLooper->Count();
    snooze(100000);
    // Ten intervals have passed, so a runner still alive would have raised the count.
    EXPECT_EQ(fLooper->Count(), count);
    EXPECT_EQ(stopped->GetInfo(nullptr, nullptr), B_BAD_VALUE);
}

TEST_F(MessageRunnerTest, AHandlerMayDeleteItsOwnRunner)
{
    BMessage tick = Tick();
    // A plain pointer, because the looper's handler deletes the runner; a smart pointer here would
    // delete it again.
    BMessageRunner* runner = new BMessageRunner(Target(), &tick, 10000);
    fLooper->DeleteRunnerAt(runner, 3);
    ASSERT_TRUE(WaitUntil([&] { return fLooper->Count() >= 3; }));
    snooze(100000);
    EXPECT_EQ(fLooper->Count(), 3);
}

TEST_F(MessageRunnerTest, EveryRunnerSharesOneThread)
{
    BMessage tick = Tick();
    std::vector<std::unique_ptr<BMessageRunner>> runners;
    for (int32 i = 0; i < 20; i++)
        runners.push_back(std::make_unique<BMessageRunner>(Target(), &tick, 5000, 2));
    // Twenty runners with two ticks each make 40.
    ASSERT_TRUE(WaitUntil([&] { return fLooper->Count() == 40; }));
    // The runners are still in the vector, so the thread is counted while all twenty exist.
    EXPECT_EQ(CountThreadsNamed("message runner"), 1);
}

} // namespace
