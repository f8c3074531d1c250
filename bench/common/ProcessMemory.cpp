/*
 * Reads a process's memory figures from its status file in /proc and samples the peak while a
 * child is being ended. The figures vanish once the process exits, so sampling has to run
 * alongside the wait.
 */
#include "ProcessMemory.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include <OS.h>

namespace {

// A figure in KiB of the process's status ("VmRSS:", "VmHWM:").
long StatusKilobytes(pid_t process, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // Matches only at the start of the line; atol then skips the blanks and stops before the
        // unit.
        if (line.rfind(field, 0) == 0)
            return atol(line.c_str() + field.size());
    }
    return -1;
}

} // namespace

long PeakResidentKilobytes(pid_t process)
{
    return StatusKilobytes(process, "VmHWM:");
}

long ResidentKilobytes(pid_t process)
{
    return StatusKilobytes(process, "VmRSS:");
}

long EndWatchingPeak(pid_t process, int signal, bigtime_t timeout, int* status)
{
    long peak = PeakResidentKilobytes(process);
    kill(process, signal);
    int waitStatus = 0;
    bigtime_t deadline = system_time() + timeout;
    while (waitpid(process, &waitStatus, WNOHANG) == 0) {
        // A read that gives -1 cannot lower a peak already seen.
        peak = std::max(peak, PeakResidentKilobytes(process));
        if (system_time() > deadline) {
            kill(process, SIGKILL);
            waitpid(process, &waitStatus, 0);
            break;
        }
        snooze(2000);
    }
    if (status != NULL)
        *status = waitStatus;
    return peak;
}
