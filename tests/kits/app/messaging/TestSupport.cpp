/*
 * Redirects the roster directory through the environment, runs a child process and reads its
 * output through a pipe, and measures processor time and memory from thread clocks and /proc. The
 * child inherits the environment at fork, so a ScopedRosterDirectory has to exist before
 * PeerProcess::Start for both processes to share its directory. Start sets the process id and the
 * pipe's read end; the waiting methods use these and reset them to -1 once the child is reaped or
 * the pipe ends, which lets Kill run at any point.
 */
#include "TestSupport.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

ScopedRosterDirectory::ScopedRosterDirectory()
{
    const char* previous = getenv("BE_ROSTER_DIR");
    // Kept apart from the value, so that the destructor can tell a variable that was unset from
    // one set to an empty string.
    fHadPrevious = previous != NULL;
    if (fHadPrevious)
        fPreviousValue = previous;
    char pattern[] = "/tmp/messaging-test-XXXXXX";
    char* path = mkdtemp(pattern);
    fPath = path != NULL ? path : "";
    setenv("BE_ROSTER_DIR", fPath.c_str(), 1);
}

ScopedRosterDirectory::~ScopedRosterDirectory()
{
    if (fHadPrevious)
        setenv("BE_ROSTER_DIR", fPreviousValue.c_str(), 1);
    else
        unsetenv("BE_ROSTER_DIR");
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
}

PeerProcess::~PeerProcess()
{
    Kill();
}

bool PeerProcess::Start(const std::string& signature, const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the new program; the copy dup2 makes on standard
    // output does not carry the flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    // Everything the child needs is prepared before fork: between fork and exec only
    // async-signal-safe calls are allowed in a process with threads.
    std::vector<std::string> strings = {MESSAGING_TEST_PEER, signature};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into strings, which must not change or go away before execv.
    for (std::string& string : strings)
        argv.push_back(string.data());
    argv.push_back(NULL);

    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails; WaitForExit then reports exit status 127.
        _exit(127);
    }
    // With the parent's write end open, read would never report the end of output after the child
    // is gone.
    close(pipeEnds[1]);
    fPid = pid;
    fOutput = pipeEnds[0];
    return true;
}

bool PeerProcess::WaitForLine(std::string* line, bigtime_t timeout)
{
    bigtime_t deadline = system_time() + timeout;
    for (;;) {
        // Buffered lines are served first, even after the pipe has closed or with a timeout of 0.
        size_t end = fBuffered.find('\n');
        if (end != std::string::npos) {
            *line = fBuffered.substr(0, end);
            fBuffered.erase(0, end + 1);
            return true;
        }
        bigtime_t left = deadline - system_time();
        if (left <= 0 || fOutput < 0)
            return false;
        pollfd descriptor = {fOutput, POLLIN, 0};
        // Microseconds become milliseconds, rounded up: 500 left gives 0 + 1 = 1, so poll doesn't
        // spin with a zero wait near the deadline.
        if (poll(&descriptor, 1, static_cast<int>(left / 1000) + 1) <= 0)
            continue;
        char buffer[256];
        ssize_t size = read(fOutput, buffer, sizeof(buffer));
        if (size <= 0) {
            close(fOutput);
            fOutput = -1;
            return false;
        }
        fBuffered.append(buffer, size);
    }
}

bool PeerProcess::WaitUntilReady(bigtime_t timeout)
{
    std::string line;
    // Earlier lines are dropped, and the timeout starts anew for each line.
    while (WaitForLine(&line, timeout)) {
        if (line == "ready")
            return true;
    }
    return false;
}

bool PeerProcess::WaitForExit(int* status, bigtime_t timeout)
{
    if (fPid < 0)
        return false;
    bigtime_t deadline = system_time() + timeout;
    while (system_time() < deadline) {
        pid_t result = waitpid(fPid, status, WNOHANG);
        if (result == fPid) {
            // Once reaped, the id may be reused by the system, so Kill must not signal it.
            fPid = -1;
            return true;
        }
        if (result < 0)
            return false;
        snooze(5000);
    }
    return false;
}

void PeerProcess::Kill()
{
    if (fPid > 0) {
        kill(fPid, SIGKILL);
        int status;
        waitpid(fPid, &status, 0);
        fPid = -1;
    }
    if (fOutput >= 0) {
        close(fOutput);
        fOutput = -1;
    }
}

bool WaitUntil(const std::function<bool()>& condition, bigtime_t timeout)
{
    bigtime_t deadline = system_time() + timeout;
    // The condition is tested before the deadline, so it is checked at least once, and once more
    // after the last sleep.
    while (!condition()) {
        if (system_time() >= deadline)
            return false;
        snooze(2000);
    }
    return true;
}

clockid_t CurrentThreadClock()
{
    clockid_t clock = CLOCK_THREAD_CPUTIME_ID;
    // Replaces the constant, which means whichever thread is calling, with an id that other
    // threads can read.
    pthread_getcpuclockid(pthread_self(), &clock);
    return clock;
}

bigtime_t ProcessorTime(clockid_t threadClock)
{
    timespec time = {};
    clock_gettime(threadClock, &time);
    return static_cast<bigtime_t>(time.tv_sec) * 1000000 + time.tv_nsec / 1000;
}

int64 ResidentKilobytes(pid_t process)
{
    std::string path = "/proc/" + std::to_string(process) + "/status";
    FILE* file = fopen(path.c_str(), "r");
    if (file == NULL)
        return -1;
    char line[256];
    long long kilobytes = -1;
    while (fgets(line, sizeof(line), file) != NULL) {
        if (sscanf(line, "VmRSS: %lld kB", &kilobytes) == 1)
            break;
    }
    fclose(file);
    return kilobytes;
}

bool UnderSanitizer()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

std::string CaptureStandardError(const std::function<void()>& action)
{
    // Text buffered earlier goes to the real standard error, not into the capture.
    fflush(stderr);
    FILE* capture = tmpfile();
    if (capture == NULL)
        return "";
    int saved = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    action();
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    rewind(capture);
    char buffer[512];
    size_t size;
    while ((size = fread(buffer, 1, sizeof(buffer), capture)) > 0)
        text.append(buffer, size);
    fclose(capture);
    return text;
}

// The processor time of a process so far, from /proc, in microseconds (-1 when unknown).
bigtime_t ProcessProcessorTime(pid_t process)
{
    std::string path = "/proc/" + std::to_string(process) + "/stat";
    FILE* file = fopen(path.c_str(), "r");
    if (file == NULL)
        return -1;
    char line[1024] = {};
    bool read = fgets(line, sizeof(line), file) != NULL;
    fclose(file);
    // The fields after the command name, which is in parentheses and may hold spaces.
    const char* rest = read ? strrchr(line, ')') : NULL;
    unsigned long user = 0, system = 0;
    if (rest == NULL || sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                               &user, &system) != 2)
        return -1;
    // Clock ticks to microseconds: 150 + 50 ticks at 100 per second give 2000000.
    return static_cast<bigtime_t>(user + system) * 1000000 / sysconf(_SC_CLK_TCK);
}
