// The entry_ref fields of BMessage. A reference is stored as its device and folder (64 bits
// each, so that no host's dev_t or ino_t is cut short) followed by its name with the closing
// NUL; a reference without a name stores no name bytes.
#include <Message.h>

#include <cstring>
#include <string>

#include <Entry.h>

namespace {

struct RefHeader
{
    int64 device;
    int64 directory;
};

std::string FlattenRef(const entry_ref& ref)
{
    RefHeader header = {static_cast<int64>(ref.device), static_cast<int64>(ref.directory)};
    std::string flat(reinterpret_cast<const char*>(&header), sizeof(header));
    if (ref.name != NULL)
        flat.append(ref.name, strlen(ref.name) + 1);
    return flat;
}

// The reference the size bytes of data describe; B_BAD_VALUE when they describe none.
status_t UnflattenRef(const void* data, ssize_t size, entry_ref* ref)
{
    if (size < static_cast<ssize_t>(sizeof(RefHeader)))
        return B_BAD_VALUE;
    const char* bytes = static_cast<const char*>(data);
    const char* name = NULL;
    ssize_t nameSize = size - static_cast<ssize_t>(sizeof(RefHeader));
    if (nameSize > 0) {
        name = bytes + sizeof(RefHeader);
        if (memchr(name, '\0', nameSize) != name + nameSize - 1)
            return B_BAD_VALUE;
    }
    RefHeader header;
    memcpy(&header, bytes, sizeof(header));
    entry_ref found(static_cast<dev_t>(header.device), static_cast<ino_t>(header.directory), NULL);
    status_t status = found.set_name(name);
    if (status != B_OK)
        return status;
    *ref = found;
    return B_OK;
}

} // namespace

status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
    if (ref == NULL)
        return B_BAD_VALUE;
    std::string flat = FlattenRef(*ref);
    return AddData(name, B_REF_TYPE, flat.data(), flat.size(), false);
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const
{
    return FindRef(name, 0, ref);
}

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
    if (ref == NULL)
        return B_BAD_VALUE;
    const void* data;
    ssize_t size;
    status_t status = FindData(name, B_REF_TYPE, index, &data, &size);
    if (status == B_OK)
        status = UnflattenRef(data, size, ref);
    if (status != B_OK)
        *ref = entry_ref();
    return status;
}

status_t BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
    return ReplaceRef(name, 0, ref);
}

status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
    if (ref == NULL)
        return B_BAD_VALUE;
    std::string flat = FlattenRef(*ref);
    return ReplaceData(name, B_REF_TYPE, index, flat.data(), flat.size());
}

bool BMessage::HasRef(const char* name, int32 index) const
{
    return HasData(name, B_REF_TYPE, index);
}
