/*
 * Sends copies of a message to a target at a fixed interval, a given number of times or without
 * end. A BMessageRunner holds just a token and its init status; the schedule lies in a map that
 * one thread serves for the whole process. Calls on a runner reach its schedule by the token,
 * under fLock. The thread sleeps until the earliest schedule is due or fWake reports a change, and
 * releases the lock while it sends. Destroying a runner waits on fSent if its message is just
 * being sent, then erases the schedule.
 */
#include <MessageRunner.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <pthread.h>

#include <Message.h>

namespace {

struct Schedule
{
    BMessenger target;
    BMessenger replyTo;
    BMessage message;
    bigtime_t interval = 0;
    int32 count = 0; // still to go; < 0 without end
    // The system_time() value at which the next message is due.
    bigtime_t next = 0;
    // Set when the count reaches zero. The schedule stays in the map until its runner is
    // destroyed, but the thread passes over it and _Find no longer returns it, so a finished
    // runner cannot be started again with SetCount.
    bool done = false;
};

// The one thread that sends the messages of every runner, and their schedules. It is made
// at the first runner and lives as long as the process, so that no runner outlives it.
class RunnerThread
{
public:
    static RunnerThread& Default()
    {
        // Never deleted, since the detached thread uses it until the process ends.
        static RunnerThread* sThread = new RunnerThread;
        return *sThread;
    }

    int64 Add(Schedule schedule)
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (!fStarted) {
            // The new thread first needs fLock, which is held here, so it finds the schedule
            // already in the map.
            std::thread(&RunnerThread::_Run, this).detach();
            fStarted = true;
        }
        // Tokens start at 1. That leaves 0 to mean "no schedule" in a runner and "nothing being
        // sent" in fSending.
        int64 token = fNextToken++;
        // The first message goes out one interval from now, not at once.
        schedule.next = system_time() + schedule.interval;
        fSchedules.emplace(token, std::move(schedule));
        // The thread may be sleeping towards a later time than this schedule needs.
        fWake.notify_one();
        return token;
    }

    // Returns once no message of the runner is on its way, so that none arrives after the
    // runner is gone.
    void Remove(int64 token)
    {
        std::unique_lock<std::mutex> guard(fLock);
        // Only a send for this very token holds the caller up. The lock is held again when the
        // wait ends, so no new send can begin before the erase.
        fSent.wait(guard, [&] { return fSending != token; });
        fSchedules.erase(token);
    }

    status_t SetInterval(int64 token, bigtime_t interval)
    {
        std::lock_guard<std::mutex> guard(fLock);
        Schedule* schedule = _Find(token);
        // An interval of zero or less would leave the schedule due all the time.
        if (schedule == NULL || interval <= 0)
            return B_BAD_VALUE;
        schedule->interval = interval;
        // The wait starts afresh: nine seconds into an interval of ten, a change to five means
        // five more seconds, not an immediate message.
        schedule->next = system_time() + interval;
        fWake.notify_one();
        return B_OK;
    }

    status_t SetCount(int64 token, int32 count)
    {
        std::lock_guard<std::mutex> guard(fLock);
        Schedule* schedule = _Find(token);
        if (schedule == NULL)
            return B_BAD_VALUE;
        schedule->count = count;
        // Zero ends the schedule at once; a negative count makes it endless.
        schedule->done = count == 0;
        fWake.notify_one();
        return B_OK;
    }

    status_t GetInfo(int64 token, bigtime_t* interval, int32* count)
    {
        std::lock_guard<std::mutex> guard(fLock);
        Schedule* schedule = _Find(token);
        if (schedule == NULL)
            return B_BAD_VALUE;
        if (interval != NULL)
            *interval = schedule->interval;
        if (count != NULL)
            *count = schedule->count;
        return B_OK;
    }

private:
    // The schedule of a runner that is not done, or NULL.
    Schedule* _Find(int64 token)
    {
        auto found = fSchedules.find(token);
        if (found == fSchedules.end() || found->second.done)
            return NULL;
        return &found->second;
    }

    void _Run()
    {
        pthread_setname_np(pthread_self(), "message runner");
        std::unique_lock<std::mutex> guard(fLock);
        while (true) {
            auto due = fSchedules.end();
            for (auto entry = fSchedules.begin(); entry != fSchedules.end(); ++entry) {
                // The comparison is strict, so of two schedules due at the same time the one with
                // the lower token goes first.
                if (!entry->second.done &&
                    (due == fSchedules.end() || entry->second.next < due->second.next)) {
                    due = entry;
                }
            }
            if (due == fSchedules.end()) {
                fWake.wait(guard);
                continue;
            }
            bigtime_t now = system_time();
            if (due->second.next > now) {
                // A change or a spurious wakeup can end the wait early, and the entry may have
                // been erased meanwhile. The loop therefore searches again and does not use due
                // after waiting.
                fWake.wait_for(guard, std::chrono::microseconds(due->second.next - now));
                continue;
            }
            _SendOne(due->first, &due->second, now, guard);
        }
    }

    // Sends one message of the schedule without holding the lock: a target's queue lock
    // must never wait for ours.
    void _SendOne(int64 token, Schedule* schedule, bigtime_t now,
                  std::unique_lock<std::mutex>& guard)
    {
        // Everything the send needs is copied, and count and next are settled, before the lock is
        // released; the schedule is not touched after that.
        BMessage message(schedule->message);
        BMessenger target = schedule->target;
        BMessenger replyTo = schedule->replyTo;
        if (schedule->count > 0 && --schedule->count == 0)
            schedule->done = true;
        // A thread that was held up does not make up for lost time with a burst.
        schedule->next += schedule->interval;
        // With an interval of 100, a message due at 1000 but sent at 1350 would be next due at
        // 1100, which has passed. It is set to 1450.
        if (schedule->next <= now)
            schedule->next = now + schedule->interval;
        // Has to be set before the lock is released, or Remove could return while the message is
        // still on its way.
        fSending = token;
        guard.unlock();
        // The result is not looked at: a send that fails uses up one of the count as well.
        target.SendMessage(&message, replyTo, 0);
        guard.lock();
        fSending = 0;
        fSent.notify_all();
    }

    std::mutex fLock;
    std::condition_variable fWake;
    std::condition_variable fSent;
    std::map<int64, Schedule> fSchedules;
    int64 fNextToken = 1;
    int64 fSending = 0;
    bool fStarted = false;
};

} // namespace

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
                               int32 count)
    : fToken(0), fInitStatus(B_NO_INIT)
{
    _Start(target, message, interval, count, BMessenger());
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
                               int32 count, BMessenger replyTo)
    : fToken(0), fInitStatus(B_NO_INIT)
{
    _Start(target, message, interval, count, replyTo);
}

BMessageRunner::~BMessageRunner()
{
    if (fToken != 0)
        RunnerThread::Default().Remove(fToken);
}

void BMessageRunner::_Start(BMessenger target, const BMessage* message, bigtime_t interval,
                            int32 count, BMessenger replyTo)
{
    // A refused runner keeps token 0, which makes its other calls return B_BAD_VALUE and leaves
    // its destructor nothing to remove.
    if (message == NULL || !target.IsValid() || interval <= 0 || count == 0) {
        fInitStatus = B_BAD_VALUE;
        return;
    }
    Schedule schedule;
    schedule.target = target;
    schedule.replyTo = replyTo;
    schedule.message = *message;
    schedule.interval = interval;
    schedule.count = count;
    fToken = RunnerThread::Default().Add(std::move(schedule));
    fInitStatus = B_OK;
}

status_t BMessageRunner::InitCheck() const
{
    return fInitStatus;
}

status_t BMessageRunner::SetInterval(bigtime_t interval)
{
    if (fToken == 0)
        return B_BAD_VALUE;
    return RunnerThread::Default().SetInterval(fToken, interval);
}

status_t BMessageRunner::SetCount(int32 count)
{
    if (fToken == 0)
        return B_BAD_VALUE;
    return RunnerThread::Default().SetCount(fToken, count);
}

status_t BMessageRunner::GetInfo(bigtime_t* interval, int32* count) const
{
    if (fToken == 0)
        return B_BAD_VALUE;
    return RunnerThread::Default().GetInfo(fToken, interval, count);
}
