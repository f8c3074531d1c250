// entry_ref: a file named by its folder (device and inode) and its name in that folder.
//
// Only the reference itself: this kit has no BEntry, BPath or BDirectory to resolve one, so a
// reference is compared, copied and read, and the roster names an application's executable
// with one.
#ifndef _ENTRY_H
#define _ENTRY_H

#include <sys/types.h>

#include <SupportDefs.h>

struct entry_ref
{
    // device and directory -1, no name.
    entry_ref();
    entry_ref(dev_t device, ino_t directory, const char* name);
    entry_ref(const entry_ref& other);
    ~entry_ref();

    // A copy of name (NULL for none); B_NO_MEMORY when it cannot be copied.
    status_t set_name(const char* name);

    // Same device, folder and name.
    bool operator==(const entry_ref& other) const;
    bool operator!=(const entry_ref& other) const;
    entry_ref& operator=(const entry_ref& other);

    dev_t device;
    ino_t directory;
    char* name;
};

#endif // _ENTRY_H
