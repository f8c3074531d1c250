// Time, threads and teams, as far as the kits need them.
#ifndef _OS_H
#define _OS_H

#include <SupportDefs.h>

typedef int32 thread_id;
typedef int32 team_id;
typedef int32 port_id;
typedef int32 sem_id;
typedef int32 area_id;
// Images (the program and the shared libraries it loaded).
typedef int32 image_id;

#define B_INFINITE_TIMEOUT (9223372036854775807LL)
#define B_OS_NAME_LENGTH 32

enum
{
    B_LOW_PRIORITY = 5,
    B_NORMAL_PRIORITY = 10,
    B_DISPLAY_PRIORITY = 15,
    B_URGENT_DISPLAY_PRIORITY = 20,
    B_REAL_TIME_DISPLAY_PRIORITY = 100,
    B_URGENT_PRIORITY = 110,
    B_REAL_TIME_PRIORITY = 120
};

// Microseconds since boot (a monotonic clock).
bigtime_t system_time();

// Sleeps for the given number of microseconds.
status_t snooze(bigtime_t microseconds);

// The calling thread's id (the kernel's thread id) and the process's id as a team.
thread_id find_thread(const char* name);
team_id current_team();

// Stops the program at a programming error (a looper unlocked by a thread that does not hold
// it, a view touched without its window's lock): prints the message on standard error, then,
// in a build with the kits' debug checks (DEBUG defined non-zero), aborts the process where a
// debugger would take over. Without them the call returns and the program carries on.
void debugger(const char* message);

#endif // _OS_H
