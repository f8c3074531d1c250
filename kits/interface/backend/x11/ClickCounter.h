// Counts the clicks of a multiple click. X reports each press on its own; the platform's
// mouse-down messages carry "clicks", 2 for the second press of a double click.
#ifndef _X11_CLICK_COUNTER_H
#define _X11_CLICK_COUNTER_H

#include <SupportDefs.h>

namespace BPrivate {

class ClickCounter
{
public:
    // The platform's default double-click interval, and the distance in pixels (along each
    // axis) that the pointer may move between the presses of one multiple click.
    static constexpr bigtime_t kDefaultInterval = 500000;
    static constexpr int32 kDefaultSlop = 4;

    explicit ClickCounter(bigtime_t interval = kDefaultInterval, int32 slop = kDefaultSlop);

    // Records a press of a button at a window position at a time (microseconds) and returns
    // its click count: 1, or one more than the previous press when that was the same button
    // in the same window, close in space and time.
    int32 Press(uint32 window, uint32 button, int32 x, int32 y, bigtime_t when);

    // Forgets the previous press, so that the next one counts 1 (say, after the pointer
    // left the window or a key was typed).
    void Reset();

private:
    bigtime_t fInterval;
    int32 fSlop;
    uint32 fWindow = 0;
    uint32 fButton = 0;
    int32 fX = 0;
    int32 fY = 0;
    bigtime_t fWhen = 0;
    int32 fClicks = 0;
};

} // namespace BPrivate

#endif // _X11_CLICK_COUNTER_H
