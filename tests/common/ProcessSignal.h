// Signals for programs under test.
//
// Under ThreadSanitizer a signal sent to a program does not always reach the program's
// handler: now and then (about once in a hundred runs on a loaded machine) the sanitizer's
// runtime takes it and never runs the handler, so the program never learns that it was asked
// to quit. The kit's handling of SIGINT and SIGTERM is tested in the other builds; in that
// one, tests whose subject is a signal are skipped, and tests that only need a program to
// quit ask it with a message.
#ifndef PROCESS_SIGNAL_H
#define PROCESS_SIGNAL_H

#include <csignal>
#include <sys/types.h>

#if defined(__SANITIZE_THREAD__)
constexpr bool kSignalsReachTheirHandlers = false;
#else
constexpr bool kSignalsReachTheirHandlers = true;
#endif

// For the first line of a test whose subject is what a signal does.
#define SKIP_WHERE_SIGNALS_ARE_UNRELIABLE()                                                        \
    do {                                                                                           \
        if (!kSignalsReachTheirHandlers)                                                           \
            GTEST_SKIP() << "signals do not always reach their handlers in this build";            \
    } while (false)

inline int SendSignal(pid_t process, int signalNumber)
{
    return kill(process, signalNumber);
}

#endif // PROCESS_SIGNAL_H
