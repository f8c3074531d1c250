#include "WaitBudget.h"

#include <algorithm>

#include <Errors.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>

WaitBudget::WaitBudget()
    : fInOccasion(false), fGivenUp(false), fQuitting(false), fLeft(0), fSilent(false), fLastTry(0),
      fReminder(NULL)
{
}

WaitBudget::~WaitBudget()
{
    delete fReminder;
}

void WaitBudget::Begin(bigtime_t budget)
{
    fInOccasion = true;
    fGivenUp = budget <= 0;
    fLeft = budget;
}

void WaitBudget::End()
{
    fInOccasion = false;
    fGivenUp = false;
    fLeft = 0;
}

bool WaitBudget::MaySend() const
{
    return !fGivenUp;
}

bool WaitBudget::Quitting() const
{
    return fQuitting;
}

bigtime_t WaitBudget::NextWait() const
{
    if (!fInOccasion)
        return kRequestWait;
    // A wait that runs its whole course spends what is left, and not more.
    return std::min(fLeft, kRequestWait);
}

void WaitBudget::Count(bigtime_t waited, status_t status)
{
    if (status == B_CANCELED)
        fQuitting = true;
    // Any answer, even one that reports an error, shows that the dock reads its requests again.
    // A probe that times out, however short its wait, keeps a silent dock silent.
    if (status == B_OK)
        fSilent = false;
    else if (status == B_TIMED_OUT && (fSilent || waited >= kRequestWait))
        fSilent = true;
    fLastTry = system_time();
    if (!fInOccasion)
        return;
    // A dock that did not answer did not keep up: all of that wait counts.
    fLeft -= std::max<bigtime_t>(status == B_OK ? waited - kPromptAnswer : waited, 0);
    if (fLeft <= 0 || status == B_CANCELED)
        fGivenUp = true;
}

bool WaitBudget::DockSilent() const
{
    return fSilent;
}

bool WaitBudget::ProbeDue(bigtime_t now) const
{
    return fSilent && now - fLastTry >= kProbePause;
}

void WaitBudget::RemindWhile(bool needed, const BMessenger& window)
{
    if (!needed) {
        delete fReminder;
        fReminder = NULL;
        return;
    }
    if (fReminder != NULL)
        return;
    BMessage reminder(kMsgRetryDock);
    fReminder = new BMessageRunner(window, &reminder, kRetryInterval);
}
