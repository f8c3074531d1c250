// The flattened form of messages; the layout and the reader's rules are in MessageFormat.h.
#include <MessageFormat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include <MessagePrivate.h>

namespace BPrivate {

namespace {

// Turns a BMessage into one flat byte run and back. Flatten writes a header and then each field
// through Writer, while Parse reads the same order through Reader and refuses whatever breaks a
// rule. Check and Unflatten both go through Parse; Check passes no field list, and Unflatten
// passes a local one that reaches the message only after full success. GetFlattenedMessageSize
// needs just the header, so a caller can learn the full length first. Writer and Reader must stay
// in step: a change to one side's order or widths needs the same change on the other.
const char* const kSpecifiersField = "specifiers";

// Keeps no end pointer and checks nothing, so the buffer must already be large enough for
// everything written.
class Writer
{
public:
    explicit Writer(uint8* buffer) : fPosition(buffer) {}

    void Write8(uint8 value) { *fPosition++ = value; }

    void Write16(uint16 value)
    {
        Write8(value & 0xff);
        Write8(value >> 8);
    }

    // Lowest byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
    void Write32(uint32 value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            Write8((value >> shift) & 0xff);
    }

    void WriteBytes(const void* data, size_t size)
    {
        if (size > 0)
            memcpy(fPosition, data, size);
        fPosition += size;
    }

private:
    uint8* fPosition;
};

// Reads within [data, data + size); every read checks what is left first.
class Reader
{
public:
    Reader(const uint8* data, size_t size) : fData(data), fSize(size), fOffset(0) {}

    // Cannot wrap below zero, since fOffset advances only after a check that the bytes are there.
    size_t Remaining() const { return fSize - fOffset; }

    bool Read8(uint8* value)
    {
        if (Remaining() < 1)
            return false;
        *value = fData[fOffset++];
        return true;
    }

    bool Read16(uint16* value)
    {
        if (Remaining() < 2)
            return false;
        *value = static_cast<uint16>(fData[fOffset] | (fData[fOffset + 1] << 8));
        fOffset += 2;
        return true;
    }

    bool Read32(uint32* value)
    {
        if (Remaining() < 4)
            return false;
        *value = static_cast<uint32>(fData[fOffset]) |
                 (static_cast<uint32>(fData[fOffset + 1]) << 8) |
                 (static_cast<uint32>(fData[fOffset + 2]) << 16) |
                 (static_cast<uint32>(fData[fOffset + 3]) << 24);
        fOffset += 4;
        return true;
    }

    // Hands out a pointer into the input, not a copy, so it lives only as long as that input.
    // Comparing size with what is left, instead of adding it to fOffset, keeps a huge size from
    // overflowing.
    bool ReadBytes(size_t size, const uint8** bytes)
    {
        if (Remaining() < size)
            return false;
        *bytes = fData + fOffset;
        fOffset += size;
        return true;
    }

private:
    const uint8* fData;
    size_t fSize;
    size_t fOffset;
};

struct Header
{
    uint16 flags;
    uint32 totalSize;
    uint32 what;
    int32 currentSpecifier;
    uint32 fieldCount;
};

// Shared by Parse and GetFlattenedMessageSize. On failure the header may be partly filled, so
// callers must not use it then.
status_t ReadHeader(Reader& reader, Header* header)
{
    uint32 magic;
    uint16 version;
    uint32 specifier;
    if (!reader.Read32(&magic) || !reader.Read16(&version) || !reader.Read16(&header->flags) ||
        !reader.Read32(&header->totalSize) || !reader.Read32(&header->what) ||
        !reader.Read32(&specifier) || !reader.Read32(&header->fieldCount))
        return B_BAD_VALUE;
    if (magic != kMessageMagic || version != kMessageFormatVersion ||
        (header->flags & ~kMessageReplyFlag) != 0)
        return B_BAD_VALUE;
    if (header->totalSize < kMessageHeaderSize || header->totalSize > kMaxFlattenedSize)
        return B_BAD_VALUE;
    // The index travels as unsigned bits; 0xffffffff becomes -1, which Parse accepts as no current
    // specifier.
    header->currentSpecifier = static_cast<int32>(specifier);
    return B_OK;
}

// The smallest field: type, flags, name length, item count, one variable item's size.
const size_t kMinFieldSize = 4 + 1 + 1 + 4 + 4;

// Parses one flattened message. With fields == nullptr it only checks. The fields are built
// into a local list and handed over only when everything was valid.
status_t Parse(const uint8* data, size_t size, int32 maxDepth, Header* header,
               std::vector<MessageFlattener::Field>* fields, int32* itemTotal)
{
    if (data == NULL || maxDepth < 1)
        return B_BAD_VALUE;
    Reader reader(data, size);
    status_t status = ReadHeader(reader, header);
    if (status != B_OK)
        return status;
    // The declared size must match exactly, for a nested message too, where size is that of the
    // item holding it.
    if (header->totalSize != size)
        return B_BAD_VALUE;
    // Bounds the count by the bytes present before anything is reserved: with 28 bytes left, at
    // most 28 / 14 = 2 fields can follow.
    if (header->fieldCount > static_cast<uint32>(kMaxFieldCount) ||
        header->fieldCount > reader.Remaining() / kMinFieldSize)
        return B_BAD_VALUE;

    // The views point into data, so gathering the names copies no text.
    std::vector<std::string_view> names;
    names.reserve(header->fieldCount);
    if (fields != nullptr)
        fields->reserve(header->fieldCount);
    int32 specifierCount = 0;
    uint32 items = 0;

    for (uint32 fieldIndex = 0; fieldIndex < header->fieldCount; fieldIndex++) {
        uint32 type;
        uint8 flags;
        uint8 nameLength;
        const uint8* name;
        uint32 count;
        if (!reader.Read32(&type) || !reader.Read8(&flags) || !reader.Read8(&nameLength) ||
            !reader.ReadBytes(nameLength, &name) || !reader.Read32(&count))
            return B_BAD_VALUE;
        if (type == B_ANY_TYPE || (flags & ~kFieldFixedSizeFlag) != 0)
            return B_BAD_VALUE;
        if (memchr(name, '\0', nameLength) != NULL)
            return B_BAD_VALUE;
        // items never exceeds kMaxItemCount, so the subtraction cannot wrap. The limit covers all
        // fields of this message together; items inside nested messages are counted separately by
        // their own Parse call.
        if (count == 0 || count > static_cast<uint32>(kMaxItemCount) - items)
            return B_BAD_VALUE;
        items += count;
        bool fixedSize = (flags & kFieldFixedSizeFlag) != 0;
        uint32 itemSize = 0;
        // Each variable item carries a 4-byte size, even an empty one, so this bounds count before
        // the reserve below.
        if (!fixedSize && count > reader.Remaining() / 4)
            return B_BAD_VALUE;
        // The product is taken in 64 bits: 0x40000000 * 4 would be 0 in 32 bits and pass. A zero
        // size is refused because it would let any count fit in no bytes.
        if (fixedSize) {
            if (!reader.Read32(&itemSize) || itemSize == 0 ||
                static_cast<uint64>(itemSize) * count > reader.Remaining())
                return B_BAD_VALUE;
        }

        std::string_view fieldName(reinterpret_cast<const char*>(name), nameLength);
        names.push_back(fieldName);
        MessageFlattener::Field* field = nullptr;
        if (fields != nullptr) {
            fields->emplace_back();
            // Stays valid through this turn, as the list grows only at the start of the next one.
            field = &fields->back();
            field->name.assign(fieldName);
            field->type = type;
            field->fixedSize = fixedSize;
            field->items.reserve(count);
        }

        for (uint32 itemIndex = 0; itemIndex < count; itemIndex++) {
            if (!fixedSize && !reader.Read32(&itemSize))
                return B_BAD_VALUE;
            const uint8* item;
            if (!reader.ReadBytes(itemSize, &item))
                return B_BAD_VALUE;
            // A nested message is checked in full but kept as raw bytes. With maxDepth 1 a message
            // may hold no message items, as the inner call would get 0 and fail.
            if (type == B_MESSAGE_TYPE) {
                Header nestedHeader;
                int32 nestedItems;
                status = Parse(item, itemSize, maxDepth - 1, &nestedHeader, nullptr, &nestedItems);
                if (status != B_OK)
                    return status;
            }
            if (field != nullptr)
                field->items.emplace_back(reinterpret_cast<const char*>(item), itemSize);
        }
        if (type == B_MESSAGE_TYPE && fieldName == kSpecifiersField)
            specifierCount = static_cast<int32>(count);
    }
    // Bytes left over after the last field make the whole message invalid.
    if (reader.Remaining() != 0)
        return B_BAD_VALUE;

    // Sorting puts equal names side by side, so one pass finds a duplicate without comparing every
    // pair.
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end())
        return B_BAD_VALUE;
    // With two specifiers, -1, 0 and 1 pass; without a specifiers field of message type, only -1
    // does.
    if (header->currentSpecifier < -1 || header->currentSpecifier >= specifierCount)
        return B_BAD_VALUE;
    *itemTotal = static_cast<int32>(items);
    return B_OK;
}

} // namespace

status_t GetFlattenedMessageSize(const void* data, size_t available, size_t* totalSize)
{
    if (data == NULL || totalSize == NULL || available < kMessageHeaderSize)
        return B_BAD_VALUE;
    // Limited to the header even if more is available. The size returned may exceed available,
    // telling the caller how much to gather.
    Reader reader(static_cast<const uint8*>(data), kMessageHeaderSize);
    Header header;
    status_t status = ReadHeader(reader, &header);
    if (status != B_OK)
        return status;
    *totalSize = header.totalSize;
    return B_OK;
}

status_t UnflattenMessage(BMessage* message, const void* data, size_t size)
{
    // Checked here because Unflatten writes to the message even when parsing fails.
    if (message == NULL)
        return B_BAD_VALUE;
    return MessageFlattener::Unflatten(message, static_cast<const uint8*>(data), size);
}

status_t MessageFlattener::Check(const uint8* data, size_t size, int32 maxDepth)
{
    Header header;
    int32 items;
    return Parse(data, size, maxDepth, &header, nullptr, &items);
}

status_t MessageFlattener::Unflatten(BMessage* message, const uint8* data, size_t size)
{
    Header header;
    int32 items = 0;
    std::vector<MessageFlattener::Field> fields;
    status_t status;
    try {
        status = Parse(data, size, kMaxNestingDepth, &header, &fields, &items);
    } catch (const std::bad_alloc&) {
        status = B_NO_MEMORY;
    }
    // The old contents go on failure too, leaving a valid empty message rather than a mix of old
    // and new.
    message->fFields.clear();
    message->fFlattenedSize = kMessageHeaderSize;
    message->fItemCount = 0;
    message->fCurrentSpecifier = -1;
    if (status != B_OK) {
        message->what = 0;
        message->fIsReply = false;
        return status;
    }
    message->what = header.what;
    message->fIsReply = (header.flags & kMessageReplyFlag) != 0;
    // Swapping allocates nothing, so running out of memory cannot interrupt the handover.
    message->fFields.swap(fields);
    message->fFlattenedSize = size;
    message->fItemCount = items;
    message->fCurrentSpecifier = header.currentSpecifier;
    return B_OK;
}

status_t MessageFlattener::Flatten(const BMessage& message, uint8* buffer, size_t size)
{
    // The only bounds check in flattening: fFlattenedSize must equal the bytes written below, and
    // it also goes into the header, where Parse compares it with the real size.
    if (buffer == NULL || size < message.fFlattenedSize)
        return B_BAD_VALUE;
    Writer writer(buffer);
    writer.Write32(kMessageMagic);
    writer.Write16(kMessageFormatVersion);
    writer.Write16(message.fIsReply ? kMessageReplyFlag : 0);
    writer.Write32(static_cast<uint32>(message.fFlattenedSize));
    writer.Write32(message.what);
    writer.Write32(static_cast<uint32>(message.fCurrentSpecifier));
    writer.Write32(static_cast<uint32>(message.fFields.size()));
    for (const Field& field : message.fFields) {
        writer.Write32(field.type);
        writer.Write8(field.fixedSize ? kFieldFixedSizeFlag : 0);
        writer.Write8(static_cast<uint8>(field.name.size()));
        writer.WriteBytes(field.name.data(), field.name.size());
        writer.Write32(static_cast<uint32>(field.items.size()));
        // A fixed-size field stores its size once, taken from the first item, so it needs at least
        // one item and all must be equally long. Two 4-byte items named "a" take 23 bytes this
        // way, 27 with a size before each.
        if (field.fixedSize)
            writer.Write32(static_cast<uint32>(field.items[0].size()));
        for (const std::string& item : field.items) {
            if (!field.fixedSize)
                writer.Write32(static_cast<uint32>(item.size()));
            writer.WriteBytes(item.data(), item.size());
        }
    }
    return B_OK;
}

} // namespace BPrivate
