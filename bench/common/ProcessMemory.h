// The peak resident memory of a program a benchmark started, read from /proc/PID/status
// (VmHWM) while the program runs. Not the rusage of the ended child: a child keeps its
// parent's peak through exec (after fork and posix_spawn alike), so a benchmark larger than
// its program would read its own peak.
#ifndef PROCESS_MEMORY_H
#define PROCESS_MEMORY_H

#include <sys/types.h>

#include <SupportDefs.h>

// The process's peak resident memory so far, and its resident memory now, in KiB; -1 once
// it has ended (a zombie has no memory left to read) or when it cannot be read.
long PeakResidentKilobytes(pid_t process);
long ResidentKilobytes(pid_t process);

// Sends the signal, then collects the process, watching its peak until it ends: what it
// takes while quitting counts too. One that has not ended after timeout is killed. The
// highest peak seen in KiB (-1 when none could be read); its wait status in *status.
long EndWatchingPeak(pid_t process, int signal, bigtime_t timeout, int* status = NULL);

#endif // PROCESS_MEMORY_H
