/*
 * Resolves a program's name to a regular file that may be executed; the first match in the search
 * path's order wins. Find sets *path only on success. The answer describes the moment of the
 * check, as the file can change before it is started.
 */
#include "ProgramPath.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <Errors.h>

status_t ProgramPath::Find(const std::string& name, const char* searchPath, std::string* path)
{
    if (path == NULL || name.empty())
        return B_BAD_VALUE;
    if (name.find('/') != std::string::npos) {
        if (!_IsExecutableFile(name))
            return B_ENTRY_NOT_FOUND;
        *path = name;
        return B_OK;
    }

    std::string folders = searchPath != NULL ? searchPath : SearchPathOfEnvironment();
    size_t start = 0;
    while (start <= folders.size()) {
        // For "/usr/bin:/bin" the first end is 8 and the next start 9; the second end is the size,
        // 13, and start becomes 14, which ends the loop.
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/')
            continue;
        std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
        if (_IsExecutableFile(candidate)) {
            *path = candidate;
            return B_OK;
        }
    }
    return B_ENTRY_NOT_FOUND;
}

std::string ProgramPath::SearchPathOfEnvironment()
{
    if (const char* variable = getenv("PATH"))
        return variable;
    // The length confstr gives includes the terminating zero, which the resize below takes off
    // again; 0 means there is no value.
    size_t length = confstr(_CS_PATH, NULL, 0);
    std::string fallback(length, '\0');
    if (length > 0)
        confstr(_CS_PATH, fallback.data(), length);
    fallback.resize(length > 0 ? length - 1 : 0);
    return fallback;
}

bool ProgramPath::_IsExecutableFile(const std::string& path)
{
    struct stat info;
    // Folders commonly carry execute permission too, so access() alone would accept them.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}
