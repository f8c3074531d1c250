// Starts what the dock's menu asks for, each start on a thread of its own: a program on a
// folder that does not answer (a hung network mount) may keep exec() waiting, and the dock
// must go on answering meanwhile. A start that fails is said on standard error and in the
// request log, in one line that names the program and the cause; the dock carries on. The
// started programs are detached (ApplicationLauncher), so none is left a zombie.
#ifndef PROGRAM_STARTER_H
#define PROGRAM_STARTER_H

#include <functional>
#include <string>

#include <SupportDefs.h>

class RequestLog;

class ProgramStarter
{
public:
    static const char* const kPreferencesProgram;

    // The application of a desktop entry file, read again as it is now. The log must
    // outlive the start, which goes on after the call returns.
    static void StartApplication(const std::string& entryPath, RequestLog* log);
    // The preferences window's program. It is single-launch: started while it runs, it
    // brings the running one forward and ends.
    static void StartPreferences(RequestLog* log);

    // The preferences program beside the dock's own, else the first on PATH; empty when
    // there is none.
    static std::string PreferencesProgram();

    // Waits up to timeout for every start under way to end, failures said; false when some
    // still run. For whoever is to destroy a log that starts may still write to.
    static bool WaitForStarts(bigtime_t timeout);

private:
    // Runs the start on a thread of its own, counted among those under way.
    static void _StartOnItsOwnThread(std::function<void()> start);
    static void _Report(RequestLog* log, const std::string& what, const std::string& problem,
                        status_t status);
};

#endif // PROGRAM_STARTER_H
