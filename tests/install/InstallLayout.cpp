/*
 * Builds the set of paths an installation should contain, collects the set a folder does contain,
 * and runs shell commands whose output comes back as text. Expected and found paths take the same
 * form, so a test compares the two sets with a single equality. A command writes to files in a
 * temporary folder, which ReadFile then loads into the result.
 */
#include "InstallLayout.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

std::set<std::string> ExpectedFiles(const std::string& prefix, const std::string& autostartFolder)
{
    std::set<std::string> files;
    for (const char* program : {"vantrel-preferences", "vantrel-dock", "bescript", "listres"}) {
        files.insert(prefix + "/bin/" + program);
        files.insert(prefix + "/share/man/man1/" + program + ".1");
    }
    for (const char* program : {"vantrel-preferences", "vantrel-dock"}) {
        files.insert(prefix + "/share/applications/" + program + ".desktop");
        for (const char* size : {"16x16", "32x32"})
            files.insert(prefix + "/share/icons/hicolor/" + size + "/apps/" + program + ".png");
    }
    files.insert(autostartFolder + "/vantrel-dock.desktop");
    return files;
}

namespace {

void ListFiles(const std::string& root, const std::string& relative, std::set<std::string>* files)
{
    DIR* folder = opendir((root + relative).c_str());
    if (folder == NULL)
        return;
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = relative + "/" + name;
        struct stat info;
        // lstat does not follow links, so a symbolic link to a folder counts as a file and the
        // walk cannot loop through it.
        if (lstat((root + path).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            ListFiles(root, path, files);
        else
            files->insert(path);
    }
    closedir(folder);
}

} // namespace

std::set<std::string> FilesBelow(const std::string& root)
{
    std::set<std::string> files;
    ListFiles(root, "", &files);
    return files;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

CommandResult RunCommand(const std::string& command)
{
    TemporaryFolder folder("command");
    std::string output = folder.Path() + "/output";
    std::string errors = folder.Path() + "/errors";
    // The parentheses make the redirections cover a whole pipeline such as "a | b", not just its
    // last command. Input from /dev/null gives a command that reads an immediate end of file.
    std::string line = "( " + command + " ) >'" + output + "' 2>'" + errors + "' </dev/null";
    CommandResult result;
    int status = system(line.c_str());
    // system() returns a wait status: an exit with 3 unpacks to 3, while death by a signal becomes
    // -1, which no exit code equals.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadFile(output);
    result.errors = ReadFile(errors);
    return result;
}
