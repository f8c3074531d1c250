/*
 * Makes a uniquely named folder with mkdtemp() and removes its whole tree on destruction; a failed
 * creation leaves the path empty, which tells the destructor to remove nothing.
 */
#include "TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

TemporaryFolder::TemporaryFolder(const char* prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    if (mkdtemp(path.data()) != NULL)
        fPath = path.data();
}

TemporaryFolder::~TemporaryFolder()
{
    if (fPath.empty())
        return;
    // With an error_code, a failed removal is ignored instead of thrown from the destructor.
    std::error_code error;
    std::filesystem::remove_all(fPath, error);
}
