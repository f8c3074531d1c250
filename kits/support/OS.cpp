#include <OS.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

bigtime_t system_time()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<bigtime_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

status_t snooze(bigtime_t microseconds)
{
    if (microseconds <= 0)
        return B_OK;
    timespec wait;
    wait.tv_sec = static_cast<time_t>(microseconds / 1000000);
    wait.tv_nsec = static_cast<long>((microseconds % 1000000) * 1000);
    while (nanosleep(&wait, &wait) != 0) {
        if (errno != EINTR)
            return B_ERROR;
    }
    return B_OK;
}

thread_id find_thread(const char* name)
{
    // Only the calling thread can be found by a NULL name, as on the platform.
    if (name != NULL)
        return B_NAME_NOT_FOUND;
    return static_cast<thread_id>(syscall(SYS_gettid));
}

namespace {

// Every local messenger asks for its team, and getpid() is a system call. A forked child
// forgets the parent's value.
std::atomic<pid_t> sCurrentTeam{0};

void ForgetCurrentTeam()
{
    sCurrentTeam.store(0, std::memory_order_relaxed);
}

} // namespace

team_id current_team()
{
    pid_t team = sCurrentTeam.load(std::memory_order_relaxed);
    if (team == 0) {
        static const bool sForgetsOnFork = pthread_atfork(NULL, NULL, ForgetCurrentTeam) == 0;
        team = getpid();
        if (sForgetsOnFork)
            sCurrentTeam.store(team, std::memory_order_relaxed);
    }
    return static_cast<team_id>(team);
}

void debugger(const char* message)
{
    fprintf(stderr, "%s\n", message != NULL ? message : "debugger() called");
#if DEBUG
    abort();
#endif
}
