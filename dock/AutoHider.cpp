/*
 * Turns pointer movements into a slide position, fStep, by way of two timers of which at most one
 * runs. Leaving the bar starts the delay; its message starts the slide, whose messages each move
 * fStep one step towards hidden. Entering the bar or turning hiding off stops both and puts fStep
 * back to 0.
 */
#include "AutoHider.h"

#include <Looper.h>
#include <Message.h>
#include <MessageRunner.h>

AutoHider::AutoHider(BLooper* target) : fTarget(target) {}

AutoHider::~AutoHider() {}

void AutoHider::SetEnabled(bool enabled, bigtime_t delay, bool pointerInside)
{
    bool delayChanged = delay != fDelay;
    fDelay = delay;
    if (enabled == fEnabled) {
        // A new delay counts from now for a wait under way.
        if (enabled && delayChanged && IsWaiting())
            _Wait();
        return;
    }
    fEnabled = enabled;
    if (!enabled) {
        _ShowAtOnce();
        return;
    }
    if (!pointerInside)
        _Wait();
}

void AutoHider::PointerEntered()
{
    if (fEnabled)
        _ShowAtOnce();
}

void AutoHider::PointerLeft()
{
    // Leaving during a slide halts it where it is and waits the delay again.
    if (fEnabled && !IsHidden())
        _Wait();
}

bool AutoHider::MessageReceived(BMessage* message)
{
    if (message->what != kMsgDelayOver && message->what != kMsgSlideStep)
        return false;
    // A timer stopped since: its message counts for nothing.
    if (message->FindInt32("generation") != fGeneration || !fEnabled)
        return true;
    if (message->what == kMsgDelayOver) {
        _Slide();
        return true;
    }
    if (fStep < kSlideSteps)
        fStep++;
    if (IsHidden())
        _StopTimers();
    return true;
}

void AutoHider::_Wait()
{
    _StopTimers();
    if (fDelay <= 0) {
        _Slide();
        return;
    }
    BMessage message = _TimerMessage(kMsgDelayOver);
    fDelayRunner = std::make_unique<BMessageRunner>(fTarget, &message, fDelay, 1);
}

void AutoHider::_Slide()
{
    _StopTimers();
    if (IsHidden())
        return;
    BMessage message = _TimerMessage(kMsgSlideStep);
    // Carries on from where an interrupted slide stopped: at step 3 of 8, five messages are asked
    // for.
    fSlideRunner = std::make_unique<BMessageRunner>(fTarget, &message, kSlideStepInterval,
                                                    kSlideSteps - fStep);
}

void AutoHider::_ShowAtOnce()
{
    _StopTimers();
    fStep = 0;
}

void AutoHider::_StopTimers()
{
    fDelayRunner.reset();
    fSlideRunner.reset();
    // Must come before _TimerMessage() stamps a new message, or messages still queued from the
    // stopped timer would pass for the new one's.
    fGeneration++;
}

BMessage AutoHider::_TimerMessage(uint32 what) const
{
    BMessage message(what);
    message.AddInt32("generation", fGeneration);
    return message;
}
