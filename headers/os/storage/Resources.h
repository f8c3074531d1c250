// BResources: the resources that an executable carries (its signature, flags, version and
// icons), read from the file's resource section. Read-only here: there is no way to write
// resources back into a file.
//
// The platform opens a BFile; this kit has none, so SetTo takes the file's path.
// Pointers that LoadResource and GetResourceInfo give stay valid until the object is set to
// another file or destroyed.
#ifndef _RESOURCES_H
#define _RESOURCES_H

#include <vector>

#include <SupportDefs.h>

namespace BPrivate {
struct ResourceEntry;
} // namespace BPrivate

class BResources
{
public:
    BResources();
    explicit BResources(const char* path);
    ~BResources();

    // B_OK also for an ELF file that has no resources; B_ENTRY_NOT_FOUND when the file
    // cannot be opened; B_BAD_VALUE when it or its resource section is damaged, in which
    // case the object holds no resources.
    status_t SetTo(const char* path);
    status_t InitCheck() const;

    bool HasResource(type_code type, int32 id) const;
    bool HasResource(type_code type, const char* name) const;

    // NULL when there is no such resource.
    const void* LoadResource(type_code type, int32 id, size_t* outSize);
    const void* LoadResource(type_code type, const char* name, size_t* outSize);

    // By position among all resources, or among those of one type.
    bool GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
                         const char** nameFound, size_t* lengthFound) const;
    bool GetResourceInfo(type_code byType, int32 andIndex, int32* idFound, const char** nameFound,
                         size_t* lengthFound) const;
    bool GetResourceInfo(type_code byType, int32 andId, const char** nameFound,
                         size_t* lengthFound) const;
    bool GetResourceInfo(type_code byType, const char* andName, int32* idFound,
                         size_t* lengthFound) const;

    int32 CountResources() const;

private:
    BResources(const BResources&) = delete;
    BResources& operator=(const BResources&) = delete;

    const BPrivate::ResourceEntry* _Find(type_code type, int32 id) const;
    const BPrivate::ResourceEntry* _Find(type_code type, const char* name) const;
    void _Unset();

    status_t fStatus;
    std::vector<uint8> fBlob;
    std::vector<BPrivate::ResourceEntry> fEntries;
};

#endif // _RESOURCES_H
