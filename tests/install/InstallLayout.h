// What the installation tests share: the files an installation must hold, and running the
// commands that make and inspect it.
#ifndef INSTALL_LAYOUT_H
#define INSTALL_LAYOUT_H

#include <set>
#include <string>

#include "TemporaryFolder.h"

// Every file (not folder) an installation under prefix holds, with the autostart entry in
// autostartFolder.
std::set<std::string> ExpectedFiles(const std::string& prefix, const std::string& autostartFolder);

// The paths of the files below root, each starting with '/', as they would be installed.
std::set<std::string> FilesBelow(const std::string& root);

struct CommandResult
{
    int exitStatus = -1;
    std::string output;
    std::string errors;
};

// Runs the command through sh with its own standard output and error.
CommandResult RunCommand(const std::string& command);

std::string ReadFile(const std::string& path);

#endif // INSTALL_LAYOUT_H
