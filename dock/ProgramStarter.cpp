#include "ProgramStarter.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

#include <Errors.h>

#include "ApplicationLauncher.h"
#include "DesktopEntry.h"
#include "ProgramPath.h"
#include "StatusNames.h"

const char* const ProgramStarter::kPreferencesProgram = "vantrel-preferences";

void ProgramStarter::StartApplication(const std::string& entryPath)
{
    std::thread([entryPath]() {
        DesktopEntry entry;
        status_t status = entry.SetTo(entryPath.c_str(), "");
        if (status == B_OK)
            status = ApplicationLauncher::Launch(entry);
        if (status != B_OK) {
            std::string what =
                entry.Name().empty() ? entryPath : entry.Name() + " (" + entryPath + ")";
            _Report(what, DescribeStatus(status));
        }
    }).detach();
}

void ProgramStarter::StartPreferences()
{
    std::thread([]() {
        std::string program = PreferencesProgram();
        if (program.empty()) {
            _Report(kPreferencesProgram, "not beside the dock's program nor on PATH");
            return;
        }
        status_t status = ApplicationLauncher::Launch({program}, "");
        if (status != B_OK)
            _Report(program, DescribeStatus(status));
    }).detach();
}

std::string ProgramStarter::PreferencesProgram()
{
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length > 0) {
        self[length] = '\0';
        std::string beside(self);
        beside.erase(beside.rfind('/') + 1);
        beside += kPreferencesProgram;
        std::string found;
        if (ProgramPath::Find(beside, NULL, &found) == B_OK)
            return found;
    }
    std::string found;
    if (ProgramPath::Find(kPreferencesProgram, NULL, &found) == B_OK)
        return found;
    return "";
}

void ProgramStarter::_Report(const std::string& what, const char* problem)
{
    fprintf(stderr, "vantrel-dock: cannot start %s (%s)\n", what.c_str(), problem);
}
