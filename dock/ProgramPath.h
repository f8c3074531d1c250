// Finding a program as execvp would, but without ever looking in the current folder: for the
// TryExec and Exec keys of desktop entries, which name a program by an absolute path or by a
// name to look for in PATH.
#ifndef PROGRAM_PATH_H
#define PROGRAM_PATH_H

#include <string>

#include <SupportDefs.h>

class ProgramPath
{
public:
    // A name with a '/' is taken as it is; any other is looked for in each folder of
    // searchPath (colon-separated; empty and relative folders are skipped, as they would
    // make the result depend on where the dock was started). NULL searchPath: the system's
    // default. B_OK with *path set when a regular file there may be executed, else
    // B_ENTRY_NOT_FOUND.
    static status_t Find(const std::string& name, const char* searchPath, std::string* path);

    // PATH of the environment, or the system's default when it is not set.
    static std::string SearchPathOfEnvironment();

private:
    static bool _IsExecutableFile(const std::string& path);
};

#endif // PROGRAM_PATH_H
