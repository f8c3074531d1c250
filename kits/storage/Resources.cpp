/*
 * Gives access to the resources stored in an executable. SetTo reads the ELF section into fBlob
 * and parses it into fEntries, whose names and data point into that blob; lookups then search
 * fEntries in file order. Pointers handed out therefore stay valid until the next SetTo or the
 * object's destruction. The outcome of loading is kept in fStatus, which InitCheck returns.
 */
#include <Resources.h>

#include <cstring>

#include <ResourceFormat.h>

using BPrivate::ResourceEntry;

BResources::BResources() : fStatus(B_NO_INIT) {}

// A constructor cannot return the status, so callers learn of a failure through InitCheck.
BResources::BResources(const char* path) : fStatus(B_NO_INIT)
{
    SetTo(path);
}

BResources::~BResources() {}

// Entries and blob are cleared together because the entries point into the blob.
void BResources::_Unset()
{
    fEntries.clear();
    fBlob.clear();
}

// Drops the old resources first, so a failed call leaves the object empty rather than with its
// former contents.
status_t BResources::SetTo(const char* path)
{
    _Unset();
    if (path == NULL)
        return fStatus = B_BAD_VALUE;
    status_t status = BPrivate::ReadElfSection(path, BPrivate::kResourceSectionName,
                                               BPrivate::kMaxResourceBlobSize, &fBlob);
    // A program without a resource section is valid and simply has no resources, so this counts as
    // success.
    if (status == B_NAME_NOT_FOUND)
        return fStatus = B_OK;
    if (status == B_OK)
        status = BPrivate::ParseResourceBlob(fBlob.data(), fBlob.size(), &fEntries);
    // The section may have been read and then refused by the parser, so the blob has to be dropped
    // too.
    if (status != B_OK)
        _Unset();
    return fStatus = status;
}

status_t BResources::InitCheck() const
{
    return fStatus;
}

// The parser refuses duplicate pairs of type and id, so the first match is the only one.
const ResourceEntry* BResources::_Find(type_code type, int32 id) const
{
    for (const ResourceEntry& entry : fEntries) {
        if (entry.type == type && entry.id == id)
            return &entry;
    }
    return nullptr;
}

// Names, unlike ids, may repeat within a type; the first entry in file order wins. A NULL name
// matches nothing.
const ResourceEntry* BResources::_Find(type_code type, const char* name) const
{
    if (name == NULL)
        return nullptr;
    for (const ResourceEntry& entry : fEntries) {
        if (entry.type == type && strcmp(entry.name, name) == 0)
            return &entry;
    }
    return nullptr;
}

bool BResources::HasResource(type_code type, int32 id) const
{
    return _Find(type, id) != nullptr;
}

bool BResources::HasResource(type_code type, const char* name) const
{
    return _Find(type, name) != nullptr;
}

// The caller must not free the result, which points into the blob. When nothing is found, the size
// is set to 0; an empty resource has size 0 too, so the returned pointer is what tells them apart.
const void* BResources::LoadResource(type_code type, int32 id, size_t* outSize)
{
    const ResourceEntry* entry = _Find(type, id);
    if (outSize != NULL)
        *outSize = entry != nullptr ? entry->size : 0;
    return entry != nullptr ? entry->data : NULL;
}

const void* BResources::LoadResource(type_code type, const char* name, size_t* outSize)
{
    const ResourceEntry* entry = _Find(type, name);
    if (outSize != NULL)
        *outSize = entry != nullptr ? entry->size : 0;
    return entry != nullptr ? entry->data : NULL;
}

// Looks up by position among resources of all types. Any output pointer may be NULL, and when the
// result is false none of the outputs is written.
bool BResources::GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
                                 const char** nameFound, size_t* lengthFound) const
{
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (byIndex < 0 || static_cast<size_t>(byIndex) >= fEntries.size())
        return false;
    const ResourceEntry& entry = fEntries[byIndex];
    if (typeFound != NULL)
        *typeFound = entry.type;
    if (idFound != NULL)
        *idFound = entry.id;
    if (nameFound != NULL)
        *nameFound = entry.name;
    if (lengthFound != NULL)
        *lengthFound = entry.size;
    return true;
}

// andIndex counts within byType alone. With entries of types A, B, A, asking for A at index 1
// skips B and finds the third entry.
bool BResources::GetResourceInfo(type_code byType, int32 andIndex, int32* idFound,
                                 const char** nameFound, size_t* lengthFound) const
{
    int32 matched = 0;
    for (const ResourceEntry& entry : fEntries) {
        if (entry.type != byType)
            continue;
        // matched advances on each entry of the type, whether or not it is the one sought. A
        // negative index equals none of its values, so the result is false.
        if (matched++ == andIndex) {
            if (idFound != NULL)
                *idFound = entry.id;
            if (nameFound != NULL)
                *nameFound = entry.name;
            if (lengthFound != NULL)
                *lengthFound = entry.size;
            return true;
        }
    }
    return false;
}

bool BResources::GetResourceInfo(type_code byType, int32 andId, const char** nameFound,
                                 size_t* lengthFound) const
{
    const ResourceEntry* entry = _Find(byType, andId);
    if (entry == nullptr)
        return false;
    if (nameFound != NULL)
        *nameFound = entry->name;
    if (lengthFound != NULL)
        *lengthFound = entry->size;
    return true;
}

// When several resources of the type share the name, this reports the first, the same one that
// LoadResource returns for it.
bool BResources::GetResourceInfo(type_code byType, const char* andName, int32* idFound,
                                 size_t* lengthFound) const
{
    const ResourceEntry* entry = _Find(byType, andName);
    if (entry == nullptr)
        return false;
    if (idFound != NULL)
        *idFound = entry->id;
    if (lengthFound != NULL)
        *lengthFound = entry->size;
    return true;
}

// Valid positions for the lookup by index run from 0 to one less than this; after a failed SetTo
// the count is 0.
int32 BResources::CountResources() const
{
    return static_cast<int32>(fEntries.size());
}
