// Starts the program of a desktop entry from the dock's menu: its Exec line split into
// arguments (ExecCommandLine) and executed directly, never through a shell, so that nothing
// in the entry can run more than the one program it names.
//
// The program is detached: it runs in a session of its own as a grandchild of the dock
// whose parent has already exited, so the dock neither waits for it nor leaves a zombie
// when it ends, and it starts with no signal blocked or ignored, whatever the dock's
// threads block (but for the C library's own signals, which only the started program's C
// library sets up). Its standard input is /dev/null; its output goes where the dock's goes.
#ifndef APPLICATION_LAUNCHER_H
#define APPLICATION_LAUNCHER_H

#include <string>
#include <vector>

#include <SupportDefs.h>

class DesktopEntry;

class ApplicationLauncher
{
public:
    // Starts the entry's program in its Path folder (if it names one), in a terminal
    // (x-terminal-emulator -e) when the entry says Terminal=true. Returns when the program
    // has been executed: B_OK, or why it could not be (B_BAD_VALUE for an Exec line that
    // does not parse, B_ENTRY_NOT_FOUND for a program or folder that is not there, ...),
    // with a sentence for a person in *problem, when given, that names the program and
    // what went wrong ("/opt/x is not an executable file").
    static status_t Launch(const DesktopEntry& entry, std::string* problem = NULL);

    // The same for arguments already split; arguments[0] is looked for in PATH.
    static status_t Launch(const std::vector<std::string>& arguments,
                           const std::string& workingDirectory, std::string* problem = NULL);

private:
    // What the program's child was doing when it failed, as it tells the dock.
    enum ChildStep
    {
        kPreparing,
        kEnteringFolder,
        kExecuting
    };

    [[noreturn]] static void _RunDetached(const char* program, char* const* argv,
                                          const char* workingDirectory, int nullInput,
                                          int errorPipe);
    [[noreturn]] static void _ReportAndExit(int errorPipe, ChildStep step);
    static std::string _NotFound(const std::string& name);
};

#endif // APPLICATION_LAUNCHER_H
