/*
 * Builds the table of entries that exist but cannot be read as settings, pairing the function that
 * makes each one with the status and the words a load must answer.
 */
#include "UnreadableFiles.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

std::vector<UnreadableFile> UnreadableFiles()
{
    // The loop is a link whose target is its own path, so resolving it never reaches a file.
    std::vector<UnreadableFile> files = {
        {"fifo", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, B_BAD_TYPE, "a FIFO"},
        {"folder", [](const std::string& path) { mkdir(path.c_str(), 0700); }, B_IS_A_DIRECTORY,
         "a folder"},
        {"loop", [](const std::string& path) { symlink(path.c_str(), path.c_str()); }, B_LINK_LIMIT,
         "symbolic links"},
        // Reading a process's memory at address 0 fails with EIO, for root too.
        {"unreadable", [](const std::string& path) { symlink("/proc/self/mem", path.c_str()); },
         B_IO_ERROR, "Input/output error"},
    };
    if (geteuid() != 0) {
        files.push_back({"forbidden",
                         [](const std::string& path) {
                             std::ofstream(path) << "vantrel-dock-settings 1\n";
                             // 0200 leaves the owner write permission only, so opening to read is
                             // denied.
                             chmod(path.c_str(), 0200);
                         },
                         B_PERMISSION_DENIED, "Permission denied"});
    }
    return files;
}
