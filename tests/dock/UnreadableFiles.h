// Settings files that exist and cannot be read: what the dock must refuse rather than
// replace with its defaults. Shared by the tests of the store and of the dock process.
#ifndef UNREADABLE_FILES_H
#define UNREADABLE_FILES_H

#include <string>
#include <vector>

#include <SupportDefs.h>

struct UnreadableFile
{
    const char* name;
    // Makes it at path.
    void (*make)(const std::string& path);
    // What SettingsStore::Load answers.
    status_t status;
    // Words of the cause, as the refusal gives it.
    const char* cause;
};

// Every kind the current user can make: a file without read permission means nothing to
// root, who reads it all the same.
std::vector<UnreadableFile> UnreadableFiles();

#endif // UNREADABLE_FILES_H
