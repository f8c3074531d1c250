// How long the window waits for the dock.
//
// The dock answers in well under a millisecond. One that accepted a request and hung (stopped,
// stuck, or told to stay silent), or one that answers every request late, must neither keep
// the window from its user nor keep a quit from being taken, so the waits are bounded twice:
// - one request waits at most kRequestWait for its answer;
// - the requests made for one occasion (the start-up load, one message the window handles)
//   share a budget of waiting. What a dock that keeps up needs, the first kPromptAnswer of
//   each answer, costs nothing, so a huge list of tabs still loads from a healthy dock; the
//   rest of every answer's wait, and all of a wait that brought no answer, is taken from the
//   budget. Once it is spent, the occasion gives up on the dock: its remaining requests fail
//   at once, without being sent. A request given up because the process is quitting does
//   the same.
// Whether a request timed out or was never sent, it fails the same way, with its usual line.
//
// A dock that let a whole kRequestWait pass unanswered is taken to be hung, beyond the
// occasion: clicks queued meanwhile would otherwise wait kRequestWait each, and hold up a
// close queued behind them and the window's drawing. So from then on the dock is silent:
// requests fail at once, without being sent, until the dock answers again. Only a probe tells,
// and one is sent at most every kProbePause, so that a hung dock costs one bounded wait now
// and then, not one per request.
//
// Nobody has to click for the window to find a dock that woke: while the dock is silent, or
// writes wait to be read back, a reminder is posted to the window every kRetryInterval, and
// each message the window handles probes a silent dock when a probe is due and then reads
// back what waits. The reminder stops once the dock answers and nothing waits any more, so
// a window that keeps up with a healthy dock is never reminded.
#ifndef WAIT_BUDGET_H
#define WAIT_BUDGET_H

#include <OS.h>
#include <SupportDefs.h>

class BMessageRunner;
class BMessenger;

// Hundreds of times what the dock needs, even in a sanitizer build on a loaded machine, and
// short enough that a click against a hung dock gives the window back in half a second: a
// quit request queued behind that click (the close button, another program) is taken well
// within a second.
const bigtime_t kRequestWait = 500000;
// The part of a wait that a dock that keeps up may take without cost: many times a reply's
// usual round trip, so that a loaded machine's hiccups cost little.
const bigtime_t kPromptAnswer = 5000;
// The start-up load: the window is shown within a second of the start whatever the dock does,
// and a quit request sent to the application meanwhile is taken within a second, once the
// application's loop runs.
const bigtime_t kLoadBudget = 900000;
// One message the window handles (a click, a key): it waits for the dock once at most.
const bigtime_t kEventBudget = kRequestWait;
// How long a silent dock is left alone before it is probed again: long enough that a person
// clicking away at a hung dock waits rarely, short enough that a dock that woke up is found
// again by the click after next.
const bigtime_t kProbePause = 1000000;
// How often the window is reminded: half the pause, so that a probe goes out at most half a
// pause after it is due.
const bigtime_t kRetryInterval = kProbePause / 2;
// How long a probe that nobody's click asked for waits: a dock that woke answers at once, and
// a window that probes a dock that stays hung is not held from redrawing for long.
const bigtime_t kRemindedProbeWait = 50000;
// The reminder, a message of the window's own that no control sends; like any message the
// window handles, it makes it catch up with the dock.
const uint32 kMsgRetryDock = 'PRtr';

class WaitBudget
{
public:
    WaitBudget();
    ~WaitBudget();

    // Starts an occasion whose requests may wait budget in all; End() closes it. Outside an
    // occasion each request waits kRequestWait and none is given up.
    void Begin(bigtime_t budget);
    void End();

    // False when the next request is not to be sent: its occasion has given up on the dock.
    bool MaySend() const;
    // True from the first request given up because the process is quitting (SIGINT,
    // SIGTERM) on: nobody will see what the window does from then on.
    bool Quitting() const;
    // How long the next request may wait for its answer.
    bigtime_t NextWait() const;
    // Counts a request that waited that long and ended with that status of its send.
    void Count(bigtime_t waited, status_t status);

    // True from a request that waited kRequestWait in vain until the next answer: requests
    // are not to be sent, only probes.
    bool DockSilent() const;
    // True when the dock is silent and the last request to it ended kProbePause before now.
    bool ProbeDue(bigtime_t now) const;

    // While needed, window is sent kMsgRetryDock every kRetryInterval; from a call that says
    // it is not needed on, nothing more is sent.
    void RemindWhile(bool needed, const BMessenger& window);

private:
    WaitBudget(const WaitBudget&) = delete;
    WaitBudget& operator=(const WaitBudget&) = delete;

    bool fInOccasion;
    bool fGivenUp;
    bool fQuitting;
    bigtime_t fLeft;
    bool fSilent;
    bigtime_t fLastTry;
    BMessageRunner* fReminder;
};

#endif // WAIT_BUDGET_H
