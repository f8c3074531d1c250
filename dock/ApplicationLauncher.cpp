#include "ApplicationLauncher.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Errors.h>

#include "DesktopEntry.h"
#include "ExecCommandLine.h"
#include "ProgramPath.h"
#include "StatusNames.h"

extern char** environ;

namespace {

// Debian's name for the preferred terminal emulator, which takes "-e PROGRAM ARGS...".
const char* const kTerminalEmulator = "x-terminal-emulator";

void CloseDescriptor(int fd)
{
    if (fd >= 0)
        close(fd);
}

status_t Fail(status_t status, std::string* problem, const std::string& text)
{
    if (problem != NULL)
        *problem = text;
    return status;
}

// What the program's child writes to the dock when it fails.
struct ChildFailure
{
    int step;
    int error;
};

} // namespace

status_t ApplicationLauncher::Launch(const DesktopEntry& entry, std::string* problem)
{
    std::vector<std::string> arguments;
    status_t status = ExecCommandLine::Parse(entry.Exec(), &arguments);
    if (status != B_OK) {
        if (entry.Exec().find_first_not_of(" \t\n") == std::string::npos)
            return Fail(status, problem, "the entry names no program (its Exec line is empty)");
        return Fail(status, problem,
                    "its Exec line names no program or does not parse: " + entry.Exec());
    }
    if (entry.RunsInTerminal())
        arguments.insert(arguments.begin(), {kTerminalEmulator, "-e"});
    return Launch(arguments, entry.WorkingDirectory(), problem);
}

status_t ApplicationLauncher::Launch(const std::vector<std::string>& arguments,
                                     const std::string& workingDirectory, std::string* problem)
{
    if (arguments.empty() || arguments[0].empty())
        return Fail(B_BAD_VALUE, problem, "no program was named");
    // Everything the children need is made here: between fork() and exec() a child of a
    // process with threads may only make async-signal-safe calls, and finding the program
    // or building argv allocates.
    std::string program;
    status_t status = ProgramPath::Find(arguments[0], NULL, &program);
    if (status != B_OK)
        return Fail(status, problem, _NotFound(arguments[0]));
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(NULL);

    const std::string noProcess = "no process could be made for " + program;
    int nullInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // The program's child writes what failed here when it cannot execute it; a successful
    // exec closes the pipe (close-on-exec), which the dock reads as success.
    int errorPipe[2];
    if (nullInput < 0 || pipe2(errorPipe, O_CLOEXEC) != 0) {
        status = StatusFromErrno(errno);
        CloseDescriptor(nullInput);
        return Fail(status, problem, noProcess);
    }

    pid_t child = fork();
    if (child == 0) {
        close(errorPipe[0]);
        _RunDetached(program.c_str(), argv.data(),
                     workingDirectory.empty() ? NULL : workingDirectory.c_str(), nullInput,
                     errorPipe[1]);
    }
    int forkError = errno;
    close(errorPipe[1]);
    close(nullInput);
    if (child < 0) {
        close(errorPipe[0]);
        return Fail(StatusFromErrno(forkError), problem, noProcess);
    }

    ChildFailure failure = {};
    ssize_t length;
    do {
        length = read(errorPipe[0], &failure, sizeof(failure));
    } while (length < 0 && errno == EINTR);
    close(errorPipe[0]);
    // The intermediate child exits as soon as it has forked the program.
    while (waitpid(child, NULL, 0) < 0 && errno == EINTR) {
    }
    if (length != sizeof(failure))
        return B_OK;
    status = StatusFromErrno(failure.error);
    switch (failure.step) {
    case kEnteringFolder:
        return Fail(status, problem, program + " cannot run in the folder " + workingDirectory);
    case kExecuting:
        return Fail(status, problem, program + " cannot be executed");
    default:
        return Fail(status, problem, noProcess);
    }
}

void ApplicationLauncher::_RunDetached(const char* program, char* const* argv,
                                       const char* workingDirectory, int nullInput, int errorPipe)
{
    // A session of its own: the dock's terminal, if it has one, and its process group's
    // signals are not the program's.
    setsid();
    pid_t grandchild = fork();
    if (grandchild < 0)
        _ReportAndExit(errorPipe, kPreparing);
    if (grandchild > 0)
        _exit(0);

    // Handlers do not survive exec, but ignored signals (SIGPIPE, say) and the mask do.
    struct sigaction defaultAction;
    memset(&defaultAction, 0, sizeof(defaultAction));
    defaultAction.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; signal++)
        sigaction(signal, &defaultAction, NULL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, NULL);

    if (dup2(nullInput, STDIN_FILENO) < 0)
        _ReportAndExit(errorPipe, kPreparing);
    if (workingDirectory != NULL && chdir(workingDirectory) != 0)
        _ReportAndExit(errorPipe, kEnteringFolder);
    execve(program, argv, environ);
    _ReportAndExit(errorPipe, kExecuting);
}

void ApplicationLauncher::_ReportAndExit(int errorPipe, ChildStep step)
{
    ChildFailure failure = {step, errno};
    ssize_t written = write(errorPipe, &failure, sizeof(failure));
    (void)written;
    _exit(127);
}

std::string ApplicationLauncher::_NotFound(const std::string& name)
{
    if (name.find('/') == std::string::npos)
        return name + " is not on PATH";
    struct stat info;
    if (stat(name.c_str(), &info) != 0)
        return name + " is not there";
    return name + " is not an executable file";
}
