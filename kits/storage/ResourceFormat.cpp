// The resource blob; its layout and the reader's rules are in ResourceFormat.h.
#include <ResourceFormat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace BPrivate {

namespace {

// Assembles the value byte by byte, least significant first, so neither the host's byte order nor
// the alignment of data matters. The bytes 01 02 00 00 give 513.
uint32 Read32(const uint8* data)
{
    return static_cast<uint32>(data[0]) | (static_cast<uint32>(data[1]) << 8) |
           (static_cast<uint32>(data[2]) << 16) | (static_cast<uint32>(data[3]) << 24);
}

void Write32(std::vector<uint8>* blob, size_t offset, uint32 value)
{
    for (int i = 0; i < 4; i++)
        (*blob)[offset + i] = (value >> (8 * i)) & 0xff;
}

// Takes the list by value because it sorts it; equal keys then lie next to each other.
bool HasDuplicateKeys(std::vector<std::pair<type_code, int32>> keys)
{
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// Rounds up to a multiple of 8: 17 becomes 24, while 16 stays 16.
size_t Align8(size_t size)
{
    return (size + 7) & ~static_cast<size_t>(7);
}

} // namespace

// Works in two passes: the first checks the items and adds up the size, the second writes at the
// same offsets. Both must apply the same layout steps, or the writes would leave the allocated
// blob. The blob is not touched until the checks have passed.
status_t BuildResourceBlob(const std::vector<ResourceItem>& items, std::vector<uint8>* blob)
{
    if (blob == NULL || items.size() > kMaxResourceCount)
        return B_BAD_VALUE;
    std::vector<std::pair<type_code, int32>> keys;
    size_t size = kResourceHeaderSize + items.size() * kResourceEntrySize;
    for (const ResourceItem& item : items) {
        if (item.name.size() > kMaxResourceNameLength || item.name.find('\0') != std::string::npos)
            return B_BAD_VALUE;
        // Checked before it is added, so that one huge item cannot make the running size wrap.
        if (item.data.size() > kMaxResourceBlobSize)
            return B_BAD_VALUE;
        keys.emplace_back(item.type, item.id);
        // Each name is stored with a terminator and the data after it starts on a multiple of 8. A
        // 5-character name at offset 40 ends at 46, so its data starts at 48.
        size += item.name.size() + 1;
        size = Align8(size) + item.data.size();
        if (size > kMaxResourceBlobSize)
            return B_BAD_VALUE;
    }
    if (HasDuplicateKeys(keys))
        return B_BAD_VALUE;

    try {
        // Filling with zeros also supplies the name terminators, the padding and the two flag
        // bytes at offset 6, none of which is written below.
        blob->assign(size, 0);
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    }
    Write32(blob, 0, kResourceMagic);
    (*blob)[4] = kResourceFormatVersion & 0xff;
    (*blob)[5] = kResourceFormatVersion >> 8;
    // The parser compares this total with the size it is given, so a blob that was cut short is
    // refused.
    Write32(blob, 8, static_cast<uint32>(size));
    Write32(blob, 12, static_cast<uint32>(items.size()));
    size_t offset = kResourceHeaderSize + items.size() * kResourceEntrySize;
    for (size_t index = 0; index < items.size(); index++) {
        const ResourceItem& item = items[index];
        size_t entry = kResourceHeaderSize + index * kResourceEntrySize;
        Write32(blob, entry, item.type);
        Write32(blob, entry + 4, static_cast<uint32>(item.id));
        Write32(blob, entry + 8, static_cast<uint32>(offset));
        Write32(blob, entry + 12, static_cast<uint32>(item.name.size()));
        memcpy(blob->data() + offset, item.name.data(), item.name.size());
        offset = Align8(offset + item.name.size() + 1);
        Write32(blob, entry + 16, static_cast<uint32>(offset));
        Write32(blob, entry + 20, static_cast<uint32>(item.data.size()));
        if (!item.data.empty())
            memcpy(blob->data() + offset, item.data.data(), item.data.size());
        offset += item.data.size();
    }
    return B_OK;
}

// The resulting entries point into data and copy nothing, so data must stay in place for as long
// as they are used. On failure a non-null entries is left empty.
status_t ParseResourceBlob(const uint8* data, size_t size, std::vector<ResourceEntry>* entries)
{
    if (entries == NULL)
        return B_BAD_VALUE;
    entries->clear();
    if (data == NULL || size < kResourceHeaderSize || size > kMaxResourceBlobSize)
        return B_BAD_VALUE;
    uint16 version = static_cast<uint16>(data[4] | (data[5] << 8));
    uint16 flags = static_cast<uint16>(data[6] | (data[7] << 8));
    if (Read32(data) != kResourceMagic || version != kResourceFormatVersion || flags != 0 ||
        Read32(data + 8) != size)
        return B_BAD_VALUE;
    uint32 count = Read32(data + 12);
    // Dividing the space that is left avoids a multiplication that a large count could overflow,
    // and shows that the whole table fits before any entry is read.
    if (count > kMaxResourceCount || count > (size - kResourceHeaderSize) / kResourceEntrySize)
        return B_BAD_VALUE;
    size_t tableEnd = kResourceHeaderSize + count * kResourceEntrySize;

    std::vector<ResourceEntry> parsed;
    std::vector<std::pair<type_code, int32>> keys;
    try {
        parsed.reserve(count);
        keys.reserve(count);
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    }
    for (uint32 index = 0; index < count; index++) {
        const uint8* entry = data + kResourceHeaderSize + index * kResourceEntrySize;
        size_t nameOffset = Read32(entry + 8);
        size_t nameLength = Read32(entry + 12);
        size_t dataOffset = Read32(entry + 16);
        size_t dataSize = Read32(entry + 20);
        // Offsets and sizes are 32-bit, so their sums cannot overflow a size_t.
        if (nameLength > kMaxResourceNameLength || nameOffset < tableEnd ||
            nameOffset + nameLength >= size)
            return B_BAD_VALUE;
        // The range check above keeps one byte for the terminator. A name must end exactly at its
        // stated length, so that strcmp sees the same name as the length describes.
        const char* name = reinterpret_cast<const char*>(data + nameOffset);
        if (memchr(name, '\0', nameLength) != NULL || name[nameLength] != '\0')
            return B_BAD_VALUE;
        // Data of size 0 may start right at the end of the blob.
        if (dataOffset < tableEnd || dataOffset + dataSize > size)
            return B_BAD_VALUE;
        ResourceEntry parsedEntry = {Read32(entry), static_cast<int32>(Read32(entry + 4)), name,
                                     data + dataOffset, dataSize};
        parsed.push_back(parsedEntry);
        keys.emplace_back(parsedEntry.type, parsedEntry.id);
    }
    if (HasDuplicateKeys(std::move(keys)))
        return B_BAD_VALUE;
    // Handed over only after each entry and the duplicate check have passed, so a caller does not
    // see a partial list.
    entries->swap(parsed);
    return B_OK;
}

} // namespace BPrivate
