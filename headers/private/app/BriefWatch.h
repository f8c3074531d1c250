// Looking for work for a moment before sleeping.
//
// A thread that sleeps and is woken again costs some 10 us on the machines measured (two
// scheduler passes, often on another processor), while the next step of a burst of local
// requests (a reply, the next request handed on to a window) comes some 20 to 60 us later. A
// thread that expects such a step therefore watches for it for kBriefWatch first, giving
// the processor away between looks so that the thread it waits for can run on it, and
// sleeps only when nothing came. A thread that watched in vain costs kBriefWatch of
// processor time, once.
#ifndef _BRIEF_WATCH_H
#define _BRIEF_WATCH_H

#include <algorithm>
#include <sched.h>

#include <OS.h>

namespace BPrivate {

const bigtime_t kBriefWatch = 200;

// Calls ready() until it says true (then returns true) or until kBriefWatch has passed or
// deadline (system_time() base, or B_INFINITE_TIMEOUT) has come (then returns false).
template <typename Ready>
bool WatchBriefly(Ready ready, bigtime_t deadline = B_INFINITE_TIMEOUT)
{
    bigtime_t until = std::min(deadline, system_time() + kBriefWatch);
    for (;;) {
        if (ready())
            return true;
        if (system_time() >= until)
            return false;
        sched_yield();
    }
}

} // namespace BPrivate

#endif // _BRIEF_WATCH_H
