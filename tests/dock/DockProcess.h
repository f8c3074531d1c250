// Running the dock (and other programs of the build) as processes from a test, in a roster
// directory private to the test process, with every wait bounded.
#ifndef DOCK_PROCESS_H
#define DOCK_PROCESS_H

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include <Message.h>

// A folder under /tmp, removed with everything in it when the object goes.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    const std::string& Path() const { return fPath; }
    std::string File(const char* name) const { return fPath + "/" + name; }

private:
    std::string fPath;
};

// Makes a roster directory for this process and points BE_ROSTER_DIR at it, once, before any
// messenger is made, and chooses the offscreen display; the processes the test starts
// inherit both.
void UsePrivateRoster();

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// The names in a folder, without "." and "..".
std::vector<std::string> FolderEntries(const std::string& path);

class DockProcess
{
public:
    DockProcess();
    // Kills the dock if it still runs.
    ~DockProcess();

    // Starts build/bin/vantrel-dock with the arguments (a --settings in the folder is added
    // unless the arguments name one) and waits until it answers, for up to timeout.
    // The dock's standard error goes to a file (StandardError()).
    bool Start(const TemporaryFolder& folder, std::vector<std::string> arguments = {},
               bigtime_t timeout = 5000000);

    // Starts the dock through a launcher: a program, with its arguments, that prepares the
    // dock's surroundings and then runs the rest of its command line in its own place (as
    // exec does), so that the process id stays the dock's.
    void SetLauncher(std::vector<std::string> launcher) { fLauncher = std::move(launcher); }

    // Sends the signal and waits up to 5 seconds for the exit; returns the exit status, or
    // -1 when the dock had to be killed or died of a signal. Where signals are unreliable
    // (ProcessSignal.h), SIGINT and SIGTERM are sent as the quit request they stand for.
    int Stop(int signal);
    // Waits up to timeout for the dock to exit by itself; the exit status or -1.
    int WaitForExit(bigtime_t timeout);

    pid_t Pid() const { return fPid; }
    std::string SettingsPath() const { return fSettingsPath; }
    std::string StandardError() const;

private:
    pid_t fPid;
    std::vector<std::string> fLauncher;
    std::string fSettingsPath;
    std::string fErrorPath;
};

// One request to the dock with a new messenger, waiting at most timeout for delivery and
// reply. The status of SendMessage; the reply in *reply.
status_t SendToDock(BMessage request, BMessage* reply, bigtime_t timeout = 3000000);

struct ProgramResult
{
    int exitStatus = -1; // -1: killed after the timeout
    std::string output;
    std::string errors;
};

// Runs build/bin/<program> (or the program at an absolute path) with the arguments,
// capturing its output, for at most timeout. environment holds NAME=VALUE entries that
// replace or add to this process's.
ProgramResult RunProgram(const char* program, const std::vector<std::string>& arguments,
                         bigtime_t timeout = 10000000,
                         const std::vector<std::string>& environment = {});

// Polls condition until it holds; false after timeout.
bool WaitUntil(const std::function<bool()>& condition, bigtime_t timeout = 5000000);

extern const char* const kDockSignature;

#endif // DOCK_PROCESS_H
