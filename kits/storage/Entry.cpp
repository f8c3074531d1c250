/*
 * Implements entry_ref, which identifies an entry by device, directory and a name it owns as a
 * heap copy. Constructors and assignment go through set_name, which replaces that copy.
 */
#include <Entry.h>

#include <cstdlib>
#include <cstring>

entry_ref::entry_ref()
    : device(static_cast<dev_t>(-1)), directory(static_cast<ino_t>(-1)), name(NULL)
{
}

// The member starts as NULL because set_name frees the old value; in the body, name means the
// parameter.
entry_ref::entry_ref(dev_t device, ino_t directory, const char* name)
    : device(device), directory(directory), name(NULL)
{
    set_name(name);
}

entry_ref::entry_ref(const entry_ref& other)
    : device(other.device), directory(other.directory), name(NULL)
{
    set_name(other.name);
}

entry_ref::~entry_ref()
{
    free(name);
}

// Copies before freeing, so newName may point into the current name, and a failed copy keeps the
// old one. NULL clears the name.
status_t entry_ref::set_name(const char* newName)
{
    char* copy = NULL;
    if (newName != NULL) {
        copy = strdup(newName);
        if (copy == NULL)
            return B_NO_MEMORY;
    }
    free(name);
    name = copy;
    return B_OK;
}

bool entry_ref::operator==(const entry_ref& other) const
{
    if (device != other.device || directory != other.directory)
        return false;
    // A missing name equals only another missing name, not an empty one.
    if (name == NULL || other.name == NULL)
        return name == other.name;
    return strcmp(name, other.name) == 0;
}

bool entry_ref::operator!=(const entry_ref& other) const
{
    return !(*this == other);
}

entry_ref& entry_ref::operator=(const entry_ref& other)
{
    if (this != &other) {
        device = other.device;
        directory = other.directory;
        set_name(other.name);
    }
    return *this;
}
