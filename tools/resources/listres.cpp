// listres FILE...: lists the resources of executables: type, id, size, name and a short
// rendering of the value.
#include <Resources.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include <TypeConstants.h>

namespace {

// Shows the highest byte first, so 0x4d494d53 reads 'MIMS'. Unprintable bytes become dots, which
// keeps the text at six characters, the width of its column.
std::string TypeText(type_code type)
{
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((type >> shift) & 0xff);
        text += isprint(static_cast<unsigned char>(c)) ? c : '.';
    }
    return text + "'";
}

// Builds the number lowest byte first, at any alignment and on any host. The last byte is widened
// before the shift, because 0x80 or more shifted by 24 does not fit an int.
uint32 Read32(const uint8* data)
{
    return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32>(data[3]) << 24);
}

// Requires a NUL at the very end and none before it, so that Quoted can take the data as one C
// string. Bytes from 0x80 up pass, which lets UTF-8 through.
bool IsText(const uint8* data, size_t size)
{
    if (size == 0 || data[size - 1] != '\0')
        return false;
    for (size_t i = 0; i + 1 < size; i++) {
        if (data[i] < 0x20 && data[i] != '\t' && data[i] != '\n')
            return false;
    }
    return true;
}

// maxLength counts the bytes between the quotes, and dots follow only when something was cut. The
// text must end in a NUL, because strlen looks past maxLength.
std::string Quoted(const char* text, size_t maxLength)
{
    std::string quoted = "\"";
    quoted.append(text, strnlen(text, maxLength));
    if (strlen(text) > maxLength)
        quoted += "...";
    return quoted + "\"";
}

std::string ValueText(type_code type, const uint8* data, size_t size)
{
    char buffer[128];
    // One byte per pixel: 32 * 32 = 1024 and 16 * 16 = 256. An icon type with another size falls
    // through to the general forms.
    if ((type == B_LARGE_ICON_TYPE && size == 1024) || (type == B_MINI_ICON_TYPE && size == 256)) {
        int side = size == 1024 ? 32 : 16;
        snprintf(buffer, sizeof(buffer), "%dx%d palette icon", side, side);
        return buffer;
    }
    // Only the first 340-byte record is shown. Its texts start at 20, after five 4-byte numbers,
    // and at 20 + 64 = 84.
    if (type == B_VERSION_INFO_TYPE && size >= 340) {
        const char* shortInfo = reinterpret_cast<const char*>(data + 20);
        const char* longInfo = reinterpret_cast<const char*>(data + 84);
        snprintf(buffer, sizeof(buffer), "%u.%u.%u variety %u internal %u ", Read32(data),
                 Read32(data + 4), Read32(data + 8), Read32(data + 12), Read32(data + 16));
        return buffer + Quoted(shortInfo, std::min<size_t>(strnlen(shortInfo, 64), 30)) + " " +
               Quoted(longInfo, std::min<size_t>(strnlen(longInfo, 256), 30));
    }
    if (IsText(data, size))
        return Quoted(reinterpret_cast<const char*>(data), 60);
    if (size == 4 && (type == B_INT32_TYPE || type == B_UINT32_TYPE || type == B_APP_FLAGS_TYPE)) {
        uint32 value = Read32(data);
        if (type == B_INT32_TYPE)
            snprintf(buffer, sizeof(buffer), "0x%x (%d)", value, static_cast<int32>(value));
        else
            snprintf(buffer, sizeof(buffer), "0x%x (%u)", value, value);
        return buffer;
    }
    if (size == 8 && (type == B_INT64_TYPE || type == B_UINT64_TYPE)) {
        // The high half is widened before the shift by 32, which would not fit a uint32; the low
        // half is unsigned and so brings no sign bits into it.
        uint64 value = Read32(data) | (static_cast<uint64>(Read32(data + 4)) << 32);
        snprintf(buffer, sizeof(buffer), "0x%llx (%lld)", static_cast<unsigned long long>(value),
                 static_cast<long long>(value));
        return buffer;
    }
    if (size == 1 && type == B_BOOL_TYPE)
        return data[0] != 0 ? "true" : "false";
    std::string hex;
    // Shows at most 16 bytes: data of 20 bytes prints 16 pairs and then dots.
    for (size_t i = 0; i < size && i < 16; i++) {
        snprintf(buffer, sizeof(buffer), i == 0 ? "%02x" : " %02x", data[i]);
        hex += buffer;
    }
    return size > 16 ? hex + " ..." : hex;
}

int List(const char* path)
{
    BResources resources;
    status_t status = resources.SetTo(path);
    if (status != B_OK) {
        fprintf(stderr, "listres: %s: %s\n", path,
                status == B_ENTRY_NOT_FOUND ? "cannot open the file"
                                            : "not an ELF file, or its resources are damaged");
        return 1;
    }
    printf("%s:\n", path);
    if (resources.CountResources() == 0) {
        printf("  (no resources)\n");
        return 0;
    }
    printf("  %-6s %6s %6s  %-20s %s\n", "type", "id", "size", "name", "value");
    type_code type;
    int32 id;
    const char* name;
    size_t size;
    // GetResourceInfo returns false for the first index past the last resource, which ends the
    // loop.
    for (int32 index = 0; resources.GetResourceInfo(index, &type, &id, &name, &size); index++) {
        const uint8* data = static_cast<const uint8*>(resources.LoadResource(type, id, &size));
        printf("  %-6s %6d %6zu  %-20s %s\n", TypeText(type).c_str(), id, size, name,
               ValueText(type, data, size).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Testing argc first keeps strcmp from reading an argument that was not given.
    if (argc < 2 || strcmp(argv[1], "--help") == 0) {
        fprintf(argc < 2 ? stderr : stdout, "usage: listres FILE...\n"
                                            "Lists the resources that executables carry.\n");
        return argc < 2 ? 2 : 0;
    }
    // A file that fails does not stop the ones after it, but makes the exit status 1 even if the
    // others were listed; 2 is kept for a call without arguments.
    int result = 0;
    for (int i = 1; i < argc; i++) {
        if (List(argv[i]) != 0)
            result = 1;
    }
    return result;
}
