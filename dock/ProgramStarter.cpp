/*
 * Runs each start on a detached thread that finds the program, hands it to ApplicationLauncher and
 * reports a failure. The callers get no result back, so the report is the only sign of a failed
 * start. A count under sStartsLock covers each start from before its thread exists until its
 * report is done, which lets WaitForStarts tell when no start can still be using a log.
 */
#include "ProgramStarter.h"

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <Errors.h>

#include "ApplicationLauncher.h"
#include "DesktopEntry.h"
#include "ProgramPath.h"
#include "RequestLog.h"
#include "StatusNames.h"

const char* const ProgramStarter::kPreferencesProgram = "vantrel-preferences";

namespace {

std::mutex sStartsLock;
std::condition_variable sStartEnded;
int32 sStartsUnderWay = 0;

} // namespace

void ProgramStarter::StartApplication(const std::string& entryPath, RequestLog* log)
{
    // The path is copied into the lambda because the caller's string may be gone before the thread
    // reads it; the log is only pointed to.
    _StartOnItsOwnThread([entryPath, log]() {
        DesktopEntry entry;
        std::string problem = "the entry cannot be read";
        status_t status = entry.SetTo(entryPath.c_str(), "");
        if (status == B_OK)
            status = ApplicationLauncher::Launch(entry, &problem);
        if (status != B_OK) {
            // An entry that could not be read may have no name, and the path alone then identifies
            // it.
            std::string what =
                entry.Name().empty() ? entryPath : entry.Name() + " (" + entryPath + ")";
            _Report(log, what, problem, status);
        }
    });
}

void ProgramStarter::StartPreferences(RequestLog* log)
{
    _StartOnItsOwnThread([log]() {
        std::string program = PreferencesProgram();
        if (program.empty()) {
            _Report(log, kPreferencesProgram,
                    std::string(kPreferencesProgram) + " is neither beside the dock's program "
                                                       "nor on PATH",
                    B_ENTRY_NOT_FOUND);
            return;
        }
        std::string problem;
        status_t status = ApplicationLauncher::Launch({program}, "", &problem);
        if (status != B_OK)
            _Report(log, program, problem, status);
    });
}

std::string ProgramStarter::PreferencesProgram()
{
    char self[PATH_MAX];
    // readlink() adds no terminating zero, so one byte of the buffer is kept back for it.
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length > 0) {
        self[length] = '\0';
        std::string beside(self);
        // Keeps the folder with its slash: "/opt/bin/dock" becomes "/opt/bin/". As the result
        // contains a '/', Find checks just that file and does not search PATH.
        beside.erase(beside.rfind('/') + 1);
        beside += kPreferencesProgram;
        std::string found;
        if (ProgramPath::Find(beside, NULL, &found) == B_OK)
            return found;
    }
    std::string found;
    if (ProgramPath::Find(kPreferencesProgram, NULL, &found) == B_OK)
        return found;
    return "";
}

bool ProgramStarter::WaitForStarts(bigtime_t timeout)
{
    std::unique_lock<std::mutex> locker(sStartsLock);
    // The condition is tested before waiting, so with no start under way this returns true at
    // once.
    return sStartEnded.wait_for(locker, std::chrono::microseconds(timeout),
                                [] { return sStartsUnderWay == 0; });
}

void ProgramStarter::_StartOnItsOwnThread(std::function<void()> start)
{
    {
        std::lock_guard<std::mutex> locker(sStartsLock);
        // Counted here and not on the new thread; otherwise a WaitForStarts called right after
        // could see 0 before the thread had begun.
        sStartsUnderWay++;
    }
    std::thread([start]() {
        start();
        // Taken only after start() has returned, so a slow launch does not hold up other starts or
        // the waiting thread's check.
        std::lock_guard<std::mutex> locker(sStartsLock);
        sStartsUnderWay--;
        sStartEnded.notify_all();
    }).detach();
}

void ProgramStarter::_Report(RequestLog* log, const std::string& what, const std::string& problem,
                             status_t status)
{
    std::string line =
        "cannot start " + what + ": " + problem + " (" + DescribeStatus(status) + ")";
    // The log first: once standard error has it, those who wait for it may take the log away.
    log->Note(line.c_str());
    fprintf(stderr, "vantrel-dock: %s\n", line.c_str());
}
