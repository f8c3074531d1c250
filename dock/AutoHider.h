// The dock's hiding: once the pointer has left the bar, it waits the delay and then slides
// the bar out of the screen, a step at a time; the pointer touching what is left of it brings
// it back at once. The timers' messages go to the window, which hands them back here
// (MessageReceived) and places itself after every change (Progress).
//
// Used on the window's thread only.
#ifndef AUTO_HIDER_H
#define AUTO_HIDER_H

#include <memory>

#include <Messenger.h>
#include <OS.h>

class BLooper;
class BMessage;
class BMessageRunner;

class AutoHider
{
public:
    static constexpr uint32 kMsgDelayOver = 'dhDO';
    static constexpr uint32 kMsgSlideStep = 'dhSS';
    // The slide takes kSlideSteps steps of kSlideStepInterval: a fifth of a second.
    static constexpr int32 kSlideSteps = 8;
    static constexpr bigtime_t kSlideStepInterval = 25000;

    // The timers' messages go to target, which must outlive the hider.
    explicit AutoHider(BLooper* target);
    ~AutoHider();

    // Hiding on or off, with its delay in microseconds; pointerInside says where the pointer
    // is now. Turned on while the pointer is elsewhere, the wait starts at once; turned off,
    // the bar comes back at once.
    void SetEnabled(bool enabled, bigtime_t delay, bool pointerInside);
    bool IsEnabled() const { return fEnabled; }

    void PointerEntered();
    void PointerLeft();

    // Takes the timers' messages: true when the message was one of them, after which the
    // caller places the window again.
    bool MessageReceived(BMessage* message);

    // Where the bar is: 0 shown, 1 hidden, steps of the slide in between.
    float Progress() const { return (float)fStep / kSlideSteps; }
    bool IsHidden() const { return fStep == kSlideSteps; }
    bool IsWaiting() const { return fDelayRunner != nullptr; }

private:
    void _Wait();
    void _Slide();
    void _ShowAtOnce();
    void _StopTimers();
    BMessage _TimerMessage(uint32 what) const;

    BMessenger fTarget;
    bool fEnabled = false;
    bigtime_t fDelay = 0;
    int32 fStep = 0;
    // Messages of timers stopped since are still on their way: they carry the generation
    // they were sent for, and the others are dropped.
    int32 fGeneration = 0;
    std::unique_ptr<BMessageRunner> fDelayRunner;
    std::unique_ptr<BMessageRunner> fSlideRunner;
};

#endif // AUTO_HIDER_H
