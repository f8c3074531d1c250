// Writes flattened messages byte by byte, for input that no BMessage would produce.
#ifndef FLATTENED_BYTES_H
#define FLATTENED_BYTES_H

#include <string>
#include <vector>

#include <MessageFormat.h>
#include <SupportDefs.h>

// Each call appends to the bytes and returns the object, so a message is written as one chain in
// the order of its layout. Header has to come first, because Done patches a fixed offset.
class FlattenedBytes
{
public:
    FlattenedBytes& U8(uint8 value)
    {
        fData.push_back(value);
        return *this;
    }
    // The low byte goes first: 0x1234 is written as 34 12, and U32 builds on the same order.
    FlattenedBytes& U16(uint16 value) { return U8(value & 0xff).U8(value >> 8); }
    FlattenedBytes& U32(uint32 value) { return U16(value & 0xffff).U16(value >> 16); }
    FlattenedBytes& Text(const std::string& text)
    {
        fData.insert(fData.end(), text.begin(), text.end());
        return *this;
    }
    FlattenedBytes& Append(const std::vector<uint8>& bytes)
    {
        fData.insert(fData.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The header; the total size is patched by Done().
    FlattenedBytes& Header(uint32 what, int32 specifier, uint32 fields)
    {
        return U32(BPrivate::kMessageMagic)
            .U16(1)
            .U16(0)
            .U32(0)
            .U32(what)
            .U32(specifier)
            .U32(fields);
    }
    FlattenedBytes& Field(uint32 type, uint8 flags, const std::string& name, uint32 count)
    {
        // The name follows its length, which takes one byte, and has no NUL after it.
        return U32(type).U8(flags).U8(name.size()).Text(name).U32(count);
    }
    std::vector<uint8> Done() const
    {
        // Patches a copy, so the builder itself stays unchanged. The size sits at offset 8, after
        // 4 + 2 + 2 bytes; a bare header of 24 bytes gets 18 00 00 00.
        std::vector<uint8> result = fData;
        uint32 size = result.size();
        for (int i = 0; i < 4; i++)
            result[8 + i] = (size >> (8 * i)) & 0xff;
        return result;
    }

private:
    std::vector<uint8> fData;
};

#endif // FLATTENED_BYTES_H
