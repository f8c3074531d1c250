// The resources of an executable: typed, numbered, named blocks of bytes, kept in one blob
// that the build puts into the ELF section kResourceSectionName (see cmake/BeResources.cmake).
//
// Blob, version 1. Every integer is little-endian.
//
// Header, kResourceHeaderSize (16) bytes:
//   offset  size  content
//   0       4     magic, the bytes 'B' 'R' 's' 'c' (kResourceMagic as a little-endian uint32)
//   4       2     version, kResourceFormatVersion
//   6       2     flags, must be 0
//   8       4     total size of the blob in bytes, this header included
//   12      4     resource count N, at most kMaxResourceCount
//
// Then N entries of kResourceEntrySize (24) bytes each:
//   0       4     type code
//   4       4     id, int32
//   8       4     name offset, from the start of the blob
//   12      4     name length L in bytes (at most kMaxResourceNameLength); the name's bytes
//                 hold no NUL and are followed by one
//   16      4     data offset, from the start of the blob
//   20      4     data size
//
// Names and data follow the entry table; the writer aligns each data block to 8 bytes. A
// reader accepts a blob only when the magic, version and flags match, the total size equals
// the section's size and is at most kMaxResourceBlobSize, every name and data block lies
// within the blob after the entry table, and no two resources share both type and id.
// Anything else is B_BAD_VALUE.
#ifndef _RESOURCE_FORMAT_H
#define _RESOURCE_FORMAT_H

#include <string>
#include <vector>

#include <SupportDefs.h>

namespace BPrivate {

const char* const kResourceSectionName = ".be_resources";
const uint32 kResourceMagic = 0x63735242; // "BRsc"
const uint16 kResourceFormatVersion = 1;
const size_t kResourceHeaderSize = 16;
const size_t kResourceEntrySize = 24;
const size_t kMaxResourceBlobSize = 64 * 1024 * 1024;
const uint32 kMaxResourceCount = 65536;
const size_t kMaxResourceNameLength = 255;

// One resource as the build describes it.
struct ResourceItem
{
    type_code type;
    int32 id;
    std::string name;
    std::vector<uint8> data;
};

// One resource of a parsed blob; name and data point into the blob.
struct ResourceEntry
{
    type_code type;
    int32 id;
    const char* name;
    const uint8* data;
    size_t size;
};

// Builds the blob of the items: B_BAD_VALUE for a name that is too long or holds a NUL,
// for two items with the same type and id, or when the blob would exceed the bounds.
status_t BuildResourceBlob(const std::vector<ResourceItem>& items, std::vector<uint8>* blob);

// Parses a blob (see above); the entries point into data.
status_t ParseResourceBlob(const uint8* data, size_t size, std::vector<ResourceEntry>* entries);

// Reads the contents of the named section of an ELF file (32 or 64 bits, little-endian).
// B_ENTRY_NOT_FOUND when the file cannot be opened, B_NAME_NOT_FOUND when it is an ELF file
// without that section, B_BAD_VALUE when it is not a well-formed ELF file or the section
// lies outside it or exceeds maxSize.
status_t ReadElfSection(const char* path, const char* sectionName, size_t maxSize,
                        std::vector<uint8>* contents);

} // namespace BPrivate

#endif // _RESOURCE_FORMAT_H
