/*
 * Decides whether a press continues a multiple click by comparing it with the single press
 * remembered before it.
 */
#include "ClickCounter.h"

#include <cstdlib>

namespace BPrivate {

ClickCounter::ClickCounter(bigtime_t interval, int32 slop) : fInterval(interval), fSlop(slop) {}

int32 ClickCounter::Press(uint32 window, uint32 button, int32 x, int32 y, bigtime_t when)
{
    bool continues = fClicks > 0 && window == fWindow && button == fButton && when >= fWhen &&
                     when - fWhen <= fInterval && std::abs(x - fX) <= fSlop &&
                     std::abs(y - fY) <= fSlop;
    // Position and time are stored on every press, so the limits apply between neighbouring
    // presses, not from the first one.
    fClicks = continues ? fClicks + 1 : 1;
    fWindow = window;
    fButton = button;
    fX = x;
    fY = y;
    fWhen = when;
    return fClicks;
}

void ClickCounter::Reset()
{
    fClicks = 0;
}

} // namespace BPrivate
