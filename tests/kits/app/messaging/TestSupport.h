// Helpers of the messaging tests: a private roster directory, a peer process, bounded waits.
#ifndef MESSAGING_TEST_SUPPORT_H
#define MESSAGING_TEST_SUPPORT_H

#include <ctime>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include <OS.h>

// Points BE_ROSTER_DIR at a fresh private directory for the life of the object.
class ScopedRosterDirectory
{
public:
    ScopedRosterDirectory();
    ~ScopedRosterDirectory();

    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
    std::string fPreviousValue;
    bool fHadPrevious;
};

// The test peer (TestPeer.cpp) running as a child process; killed when the object goes.
class PeerProcess
{
public:
    PeerProcess() = default;
    ~PeerProcess();

    // Starts the peer under signature; extra arguments are passed on.
    bool Start(const std::string& signature, const std::vector<std::string>& arguments = {});
    // Waits for a line of its output; false after timeout.
    bool WaitForLine(std::string* line, bigtime_t timeout = 5000000);
    // Waits for the line "ready".
    bool WaitUntilReady(bigtime_t timeout = 5000000);
    // Waits for the process to end; false after timeout. *status as from waitpid.
    bool WaitForExit(int* status, bigtime_t timeout = 5000000);
    void Kill();

    pid_t Pid() const { return fPid; }

private:
    pid_t fPid = -1;
    int fOutput = -1;
    std::string fBuffered;
};

// The processor time a thread has used so far, by the clock of CurrentThreadClock() called
// on that thread: a waiting thread that keeps a processor busy shows there.
clockid_t CurrentThreadClock();
bigtime_t ProcessorTime(clockid_t threadClock);

// The processor time of a process so far, from /proc, in microseconds (-1 when unknown).
bigtime_t ProcessProcessorTime(pid_t process);

// The resident memory of a process in KiB, from /proc (-1 when unknown).
int64 ResidentKilobytes(pid_t process);

// True in the sanitizers' builds: their allocator keeps freed memory for itself, so memory
// figures say nothing about the kit, and their checks need descriptors of their own, so a
// process out of descriptors fails them.
bool UnderSanitizer();

// What action wrote to standard error.
std::string CaptureStandardError(const std::function<void()>& action);

// Polls condition until it holds or timeout passes.
bool WaitUntil(const std::function<bool()>& condition, bigtime_t timeout = 5000000);

#endif // MESSAGING_TEST_SUPPORT_H
