// BMessageRunner: sends copies of a message to a target at a fixed interval, a given number of
// times or without end. Every runner of the process is served by one timer thread, which the
// first runner starts.
//
// The first message goes out one interval after the runner is made. A message that cannot be
// delivered (the target's queue is full, or the target is gone) is skipped and still counts;
// the timer thread never waits for a target. Once the destructor returns, the runner sends
// nothing more, so a handler may delete the runner that feeds it at any time.
#ifndef _MESSAGE_RUNNER_H
#define _MESSAGE_RUNNER_H

#include <Messenger.h>
#include <OS.h>
#include <SupportDefs.h>

class BMessage;

class BMessageRunner
{
public:
    // The message is copied. count < 0 sends without end. InitCheck() is B_BAD_VALUE for a
    // NULL message, an invalid target, an interval that is not positive or a count of 0, and
    // such a runner sends nothing. Replies go to be_app_messenger, or to replyTo.
    BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
                   int32 count = -1);
    BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval, int32 count,
                   BMessenger replyTo);
    virtual ~BMessageRunner();

    status_t InitCheck() const;

    // The next message goes out one new interval from now. B_BAD_VALUE for an interval that
    // is not positive or a runner that is done.
    status_t SetInterval(bigtime_t interval);
    // How many messages are still to go (< 0: without end); 0 ends the runner. B_BAD_VALUE
    // for a runner that is done.
    status_t SetCount(int32 count);
    // The interval and the messages still to go; B_BAD_VALUE once the runner is done (its
    // count ran out) or if it never started.
    status_t GetInfo(bigtime_t* interval, int32* count) const;

private:
    BMessageRunner(const BMessageRunner&) = delete;
    BMessageRunner& operator=(const BMessageRunner&) = delete;

    void _Start(BMessenger target, const BMessage* message, bigtime_t interval, int32 count,
                BMessenger replyTo);

    // The timer thread's handle for this runner; 0 when it never started.
    int64 fToken;
    status_t fInitStatus;
};

#endif // _MESSAGE_RUNNER_H
