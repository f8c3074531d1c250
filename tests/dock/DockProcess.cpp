/*
 * Launches the dock and other programs as child processes of a test, sends the dock requests and
 * collects exit statuses and output. Start and RunProgram call UsePrivateRoster before they spawn,
 * since the children take roster directory and display from the environment it changes. A
 * DockProcess keeps its child's id in fPid from the spawn until the child is reaped, and -1
 * otherwise; Stop, WaitForExit and the destructor go by it. RunProgram spawns, reads and reaps
 * within one call.
 */
#include "DockProcess.h"
#include "ProcessSignal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <AppDefs.h>
#include <Messenger.h>
#include <OS.h>

extern char** environ;

const char* const kDockSignature = "application/x-vnd.Be-TSKB";

namespace {

std::string ProgramPath(const char* program)
{
    if (program[0] == '/')
        return program;
    return std::string(BE_BIN_DIR) + "/" + program;
}

// The pointers borrow from path and arguments, so both must stay alive and unchanged until the
// spawn is done.
std::vector<char*> ArgumentVector(const std::string& path,
                                  const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// This process's environment with the NAME=VALUE entries of changes in place of its own.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; entry++) {
        std::string text = *entry;
        // Only the text before the first '=' is compared, so a change to BE_ROSTER_DIR drops that
        // entry whatever its value; an entry without '=' counts as all name.
        std::string name = text.substr(0, text.find('='));
        bool changed = false;
        for (const std::string& change : changes)
            changed = changed || change.substr(0, change.find('=')) == name;
        if (!changed)
            entries.push_back(text);
    }
    entries.insert(entries.end(), changes.begin(), changes.end());
    return entries;
}

std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The exit status of a process that ended, -1 for one that died of a signal.
int ExitStatus(int status)
{
    // A normal exit gives 0 to 255, so -1 cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for the process for up to timeout; true when it ended.
bool WaitForProcess(pid_t pid, bigtime_t timeout, int* status)
{
    bigtime_t deadline = system_time() + timeout;
    // The check comes before the clock, so even a timeout of 0 reaps a process that has already
    // ended; RunProgram relies on this once its deadline has passed.
    do {
        pid_t done = waitpid(pid, status, WNOHANG);
        if (done == pid)
            return true;
        if (done < 0 && errno != EINTR)
            return false;
        snooze(5000);
    } while (system_time() < deadline);
    return false;
}

} // namespace

TemporaryFolder::TemporaryFolder()
{
    char path[] = "/tmp/dock-test-XXXXXX";
    // mkdtemp fills in the X's in place. On failure fPath stays empty, which tells the destructor
    // that there is nothing to remove.
    if (mkdtemp(path) != nullptr)
        fPath = path;
}

TemporaryFolder::~TemporaryFolder()
{
    if (fPath.empty())
        return;
    std::string command = "rm -rf '" + fPath + "'";
    if (system(command.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", fPath.c_str());
}

void UsePrivateRoster()
{
    // Static so that the exit handler, which can capture nothing, reaches it. It is constructed
    // before atexit is called, so the handler runs before the string is destroyed.
    static std::string sRoster;
    if (!sRoster.empty())
        return;
    char path[] = "/tmp/dock-test-roster-XXXXXX";
    if (mkdtemp(path) == nullptr)
        return;
    sRoster = path;
    setenv("BE_ROSTER_DIR", path, 1);
    // The docks a test starts run hidden; they need no real display.
    setenv("BE_DISPLAY", "offscreen", 1);
    // The folder outlives the test's objects; remove it when the process ends.
    atexit([] {
        std::string command = "rm -rf '" + sRoster + "'";
        if (system(command.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", sRoster.c_str());
    });
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    // A missing, unreadable or empty file gives an empty string alike.
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::vector<std::string> FolderEntries(const std::string& path)
{
    std::vector<std::string> names;
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr)
        return names;
    // readdir promises no order, so a caller that compares whole lists has to sort them.
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(folder);
    return names;
}

DockProcess::DockProcess() : fPid(-1) {}

DockProcess::~DockProcess()
{
    if (fPid > 0)
        Stop(SIGKILL);
}

bool DockProcess::Start(const TemporaryFolder& folder, std::vector<std::string> arguments,
                        bigtime_t timeout)
{
    UsePrivateRoster();
    bool hasSettings = false;
    // Comparing i + 1 keeps arguments[i + 1] in range and does not wrap on an empty list. Of
    // several --settings, the last path is kept.
    for (size_t i = 0; i + 1 < arguments.size(); i++) {
        if (arguments[i] == "--settings") {
            hasSettings = true;
            fSettingsPath = arguments[i + 1];
        }
    }
    if (!hasSettings) {
        fSettingsPath = folder.File("settings");
        arguments.push_back("--settings");
        arguments.push_back(fSettingsPath);
    }
    fErrorPath = folder.File("dock-stderr");

    std::string path = ProgramPath("vantrel-dock");
    // The launcher's own arguments go before the dock's path: {"/usr/bin/unshare", "--mount"} with
    // {"--settings", s} runs unshare with --mount, the dock's path, --settings, s.
    if (!fLauncher.empty()) {
        arguments.insert(arguments.begin(), path);
        arguments.insert(arguments.begin(), fLauncher.begin() + 1, fLauncher.end());
        path = fLauncher.front();
    }
    // Taken only now, because the insertions above may move the strings that the pointers refer
    // to.
    std::vector<char*> argv = ArgumentVector(path, arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending keeps what an earlier dock in the same folder wrote, so StandardError() covers
    // every start since the folder was made.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, fErrorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    int result = posix_spawn(&fPid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        fPid = -1;
        return false;
    }

    bigtime_t deadline = system_time() + timeout;
    while (system_time() < deadline) {
        int status;
        // This waitpid reaps the child, after which its id may go to another process; fPid is
        // cleared so that nothing signals that one.
        if (waitpid(fPid, &status, WNOHANG) == fPid) {
            fPid = -1;
            return false;
        }
        // A reply shows that the dock's loop runs (and so that it quits cleanly on a
        // signal); the application's own "Name" leaves no trace in the dock's log.
        BMessage request(B_GET_PROPERTY);
        request.AddSpecifier("Name");
        BMessage reply;
        if (SendToDock(request, &reply, 1000000) == B_OK && reply.what != B_NO_REPLY)
            return true;
        snooze(10000);
    }
    // The process may still run here. fPid stays set so that Stop or the destructor can end it.
    return false;
}

int DockProcess::Stop(int signal)
{
    if (fPid <= 0)
        return -1;
    // Where signals are unreliable, the quit request that SIGINT and SIGTERM stand for.
    bool quitSignal = signal == SIGTERM || signal == SIGINT;
    // The quit request is tried only for SIGINT and SIGTERM where signals are unreliable; if it
    // cannot be sent, the signal goes out after all. SIGKILL always goes as a signal.
    if (kSignalsReachTheirHandlers || !quitSignal ||
        BMessenger("application/x-vnd.Be-TSKB").SendMessage(B_QUIT_REQUESTED) != B_OK) {
        SendSignal(fPid, signal);
    }
    int status = 0;
    int result = -1;
    if (WaitForProcess(fPid, 5000000, &status)) {
        result = ExitStatus(status);
    } else {
        kill(fPid, SIGKILL);
        waitpid(fPid, &status, 0);
    }
    fPid = -1;
    return result;
}

int DockProcess::WaitForExit(bigtime_t timeout)
{
    if (fPid <= 0)
        return -1;
    int status = 0;
    // After a timeout fPid is kept, so the dock can still be stopped.
    if (!WaitForProcess(fPid, timeout, &status))
        return -1;
    fPid = -1;
    return ExitStatus(status);
}

std::string DockProcess::StandardError() const
{
    return ReadFile(fErrorPath);
}

status_t SendToDock(BMessage request, BMessage* reply, bigtime_t timeout)
{
    status_t status = B_ERROR;
    BMessenger messenger(kDockSignature, -1, &status);
    if (status != B_OK)
        return status;
    // The timeout bounds delivery and reply separately, so a call with 1000000 can take about two
    // seconds.
    return messenger.SendMessage(&request, reply, timeout, timeout);
}

ProgramResult RunProgram(const char* program, const std::vector<std::string>& arguments,
                         bigtime_t timeout, const std::vector<std::string>& environment)
{
    UsePrivateRoster();
    ProgramResult result;
    int output[2], errors[2];
    // The child keeps only the copies made by dup2, which do not carry the close-on-exec flag.
    if (pipe2(output, O_CLOEXEC) != 0)
        return result;
    if (pipe2(errors, O_CLOEXEC) != 0) {
        close(output[0]);
        close(output[1]);
        return result;
    }
    std::string path = ProgramPath(program);
    std::vector<char*> argv = ArgumentVector(path, arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    std::vector<std::string> entries = EnvironmentWith(environment);
    std::vector<char*> envp = PointersTo(entries);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With a write end still open here, read would never report the end of the output and the loop
    // below would run to its deadline.
    close(output[1]);
    close(errors[1]);
    if (spawned != 0) {
        close(output[0]);
        close(errors[0]);
        return result;
    }

    bigtime_t deadline = system_time() + timeout;
    pollfd fds[2] = {{output[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
    std::string* texts[2] = {&result.output, &result.errors};
    int openPipes = 2;
    // Both pipes are read in turn, as a child blocked on one full pipe might never finish the
    // other. The loop ends when both are closed, so a descendant holding one open prolongs it to
    // the deadline.
    while (openPipes > 0 && system_time() < deadline) {
        int ready = poll(fds, 2, 50);
        if (ready <= 0)
            continue;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            ssize_t count = read(fds[i].fd, buffer, sizeof(buffer));
            if (count > 0) {
                texts[i]->append(buffer, count);
            } else {
                close(fds[i].fd);
                // poll skips a negative descriptor, and the closing loop below does too.
                fds[i].fd = -1;
                openPipes--;
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0)
            close(fd.fd);
    }
    int status = 0;
    // Reading and waiting share one deadline: if the pipes close after 2 of 10 seconds, about 8
    // remain for the exit.
    bigtime_t left = deadline - system_time();
    if (WaitForProcess(pid, left > 0 ? left : 0, &status)) {
        result.exitStatus = ExitStatus(status);
    } else {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return result;
}

bool WaitUntil(const std::function<bool()>& condition, bigtime_t timeout)
{
    bigtime_t deadline = system_time() + timeout;
    // The condition is tested before the clock, so it runs at least once and once more after the
    // last pause. Its own running time is not cut short.
    while (!condition()) {
        if (system_time() > deadline)
            return false;
        snooze(10000);
    }
    return true;
}
