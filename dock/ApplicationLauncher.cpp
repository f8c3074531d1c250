#include "ApplicationLauncher.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Errors.h>

#include "DesktopEntry.h"
#include "StatusNames.h"
#include "ExecCommandLine.h"
#include "ProgramPath.h"

extern char** environ;

namespace {

// Debian's name for the preferred terminal emulator, which takes "-e PROGRAM ARGS...".
const char* const kTerminalEmulator = "x-terminal-emulator";

void CloseDescriptor(int fd)
{
    if (fd >= 0)
        close(fd);
}

} // namespace

status_t ApplicationLauncher::Launch(const DesktopEntry& entry)
{
    std::vector<std::string> arguments;
    status_t status = ExecCommandLine::Parse(entry.Exec(), &arguments);
    if (status != B_OK)
        return status;
    if (entry.RunsInTerminal())
        arguments.insert(arguments.begin(), {kTerminalEmulator, "-e"});
    return Launch(arguments, entry.WorkingDirectory());
}

status_t ApplicationLauncher::Launch(const std::vector<std::string>& arguments,
                                     const std::string& workingDirectory)
{
    if (arguments.empty() || arguments[0].empty())
        return B_BAD_VALUE;
    // Everything the children need is made here: between fork() and exec() a child of a
    // process with threads may only make async-signal-safe calls, and finding the program
    // or building argv allocates.
    std::string program;
    status_t status = ProgramPath::Find(arguments[0], NULL, &program);
    if (status != B_OK)
        return status;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(NULL);

    int nullInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // The program's child writes errno here when it cannot execute it; a successful exec
    // closes the pipe (close-on-exec), which the dock reads as success.
    int errorPipe[2];
    if (nullInput < 0 || pipe2(errorPipe, O_CLOEXEC) != 0) {
        status = StatusFromErrno(errno);
        CloseDescriptor(nullInput);
        return status;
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
        return StatusFromErrno(forkError);
    }

    int error = 0;
    ssize_t length;
    do {
        length = read(errorPipe[0], &error, sizeof(error));
    } while (length < 0 && errno == EINTR);
    close(errorPipe[0]);
    // The intermediate child exits as soon as it has forked the program.
    while (waitpid(child, NULL, 0) < 0 && errno == EINTR) {
    }
    if (length == sizeof(error))
        return StatusFromErrno(error);
    return B_OK;
}

void ApplicationLauncher::_RunDetached(const char* program, char* const* argv,
                                       const char* workingDirectory, int nullInput, int errorPipe)
{
    // A session of its own: the dock's terminal, if it has one, and its process group's
    // signals are not the program's.
    setsid();
    pid_t grandchild = fork();
    if (grandchild < 0)
        _ReportAndExit(errorPipe);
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
        _ReportAndExit(errorPipe);
    if (workingDirectory != NULL && chdir(workingDirectory) != 0)
        _ReportAndExit(errorPipe);
    execve(program, argv, environ);
    _ReportAndExit(errorPipe);
}

void ApplicationLauncher::_ReportAndExit(int errorPipe)
{
    int error = errno;
    ssize_t written = write(errorPipe, &error, sizeof(error));
    (void)written;
    _exit(127);
}
