#include <OS.h>

namespace X11Test {

template <typename Condition>
bool
WaitFor(Condition condition, bigtime_t timeout)
{
    bigtime_t end = system_time() + timeout;
    while (!condition()) {
        if (system_time() > end)
            return false;
        snooze(5000);
    }
    return true;
}

} // namespace X11Test
