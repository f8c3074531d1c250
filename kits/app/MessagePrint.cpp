// BMessage::PrintToStream in the platform's classic layout:
//
//   BMessage: what = PGET (0x50474554, or 1347896660)
//       entry          count, type='LONG', c=2, size= 4, data[0]: 0x5 (5, '')
//                                               size= 4, data[1]: 0x6 (6, '')
//
// One entry line per field, the name right-aligned in 14 columns; further items of the field
// follow on lines of their own, aligned under "size=". Messages held in a field are dumped
// below their item, four columns further in than the entry. The what code and int32 values
// show their four characters when all four are printable.
#include <Message.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// GCC takes the attribute in this place only on a declaration, hence one apart from the
// definition. It makes the compiler check the arguments of each call against the format.
void Append(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void Append(std::string* out, const char* format, ...)
{
    // One call adds at most 511 characters. Text of unbounded length, such as the value of a
    // string field, is therefore appended to the output directly and does not pass through here.
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    int length = vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole text would have had, which may exceed the buffer, so
    // the count is cut to what was really written. A negative result is an error and adds nothing.
    if (length > 0)
        out->append(buffer, std::min<size_t>(length, sizeof(buffer) - 1));
}

// The four characters of a code when all of them are printable, else nothing.
std::string CodeText(uint32 code)
{
    std::string text;
    // The highest byte comes first: 0x50474554 gives "PGET". A small number such as 5 begins with
    // a zero byte, which is not printable, and so gives the empty string.
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((code >> shift) & 0xff);
        // isprint is undefined for negative values other than EOF, and plain char may be signed,
        // so bytes from 0x80 up have to go through unsigned char.
        if (!isprint(static_cast<unsigned char>(c)))
            return std::string();
        text += c;
    }
    return text;
}

// A type code always shows four characters; unprintable ones become dots.
std::string TypeText(type_code type)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((type >> shift) & 0xff);
        // Unlike CodeText, this keeps the width at four: 0x41420001 becomes "AB..".
        text += isprint(static_cast<unsigned char>(c)) ? c : '.';
    }
    return text;
}

// Copies the value out because the bytes of an item need not be aligned for Type. The size is not
// checked here; AppendValue compares it before each call.
template <typename Type>
Type Read(const void* data)
{
    Type value;
    memcpy(&value, data, sizeof(value));
    return value;
}

void AppendHex(std::string* out, const uint8* bytes, size_t size)
{
    // Long items are cut: one of 40 bytes shows its first 32 and then " ...", while one of exactly
    // 32 shows no dots.
    const size_t kShown = 32;
    for (size_t i = 0; i < size && i < kShown; i++)
        Append(out, i == 0 ? "%02x" : " %02x", bytes[i]);
    if (size > kShown)
        out->append(" ...");
}

// Appends the rendering of one item after "data[i]:" (nothing at all for types whose bytes
// mean nothing outside the process, such as pointers).
void AppendValue(std::string* out, type_code type, const void* data, size_t size)
{
    const uint8* bytes = static_cast<const uint8*>(data);
    // A case with a fixed size returns only when the item has that size. Otherwise it breaks out
    // to the hex dump at the end, so that no more bytes are read than the item holds: a
    // B_INT32_TYPE item with the three bytes 1, 2, 3 prints " 01 02 03".
    switch (type) {
    case B_BOOL_TYPE:
        if (size == 1) {
            Append(out, " %s", bytes[0] != 0 ? "true" : "false");
            return;
        }
        break;
    case B_INT8_TYPE:
    case B_UINT8_TYPE:
    case B_CHAR_TYPE:
        if (size == 1) {
            // Only B_INT8_TYPE is read as signed: the byte 0xff prints as -1 there and as 255 for
            // the other two types.
            int value = type == B_INT8_TYPE ? Read<int8>(data) : bytes[0];
            char c = static_cast<char>(bytes[0]);
            // The temporary string lives until the end of the full expression, so its c_str()
            // stays valid throughout the call.
            Append(out, " 0x%x (%d, '%s')", bytes[0], value,
                   isprint(static_cast<unsigned char>(c)) ? std::string(1, c).c_str() : "");
            return;
        }
        break;
    case B_INT16_TYPE:
    case B_UINT16_TYPE:
        if (size == 2) {
            uint16 value = Read<uint16>(data);
            Append(out, " 0x%x (%d)", value,
                   type == B_INT16_TYPE ? static_cast<int>(static_cast<int16>(value)) : value);
            return;
        }
        break;
    case B_INT32_TYPE:
    case B_UINT32_TYPE:
        if (size == 4) {
            uint32 value = Read<uint32>(data);
            if (type == B_INT32_TYPE) {
                Append(out, " 0x%" PRIx32 " (%" PRId32 ", '%s')", value, static_cast<int32>(value),
                       CodeText(value).c_str());
            } else {
                Append(out, " 0x%" PRIx32 " (%" PRIu32 ", '%s')", value, value,
                       CodeText(value).c_str());
            }
            return;
        }
        break;
    case B_INT64_TYPE:
    case B_UINT64_TYPE:
    case B_OFF_T_TYPE:
    case B_TIME_TYPE:
        if (size == 8) {
            uint64 value = Read<uint64>(data);
            // CodeText takes 32 bits. A larger value would lose its upper half and show characters
            // that do not stand for it, so it shows none.
            std::string code = value <= 0xffffffffu ? CodeText(value) : std::string();
            if (type == B_UINT64_TYPE) {
                Append(out, " 0x%" PRIx64 " (%" PRIu64 ", '%s')", value, value, code.c_str());
            } else {
                Append(out, " 0x%" PRIx64 " (%" PRId64 ", '%s')", value, static_cast<int64>(value),
                       code.c_str());
            }
            return;
        }
        break;
    case B_FLOAT_TYPE:
        if (size == 4) {
            Append(out, " %g", Read<float>(data));
            return;
        }
        break;
    case B_DOUBLE_TYPE:
        if (size == 8) {
            Append(out, " %.10g", Read<double>(data));
            return;
        }
        break;
    case B_STRING_TYPE:
    case B_MIME_STRING_TYPE:
    case B_ASCII_TYPE: {
        // The text ends at the first NUL or at the end of the item, whichever comes first, so an
        // item without a closing NUL is not read past its end.
        size_t length = strnlen(static_cast<const char*>(data), size);
        out->append(" \"");
        out->append(static_cast<const char*>(data), length);
        out->append("\"");
        return;
    }
    case B_RGB_COLOR_TYPE:
        if (size == 4) {
            Append(out, " rgb_color(r:%u, g:%u, b:%u, a:%u)", bytes[0], bytes[1], bytes[2],
                   bytes[3]);
            return;
        }
        break;
    case B_POINT_TYPE:
        // Two floats, x at byte 0 and y at byte 4. A rectangle below has four in the same way:
        // left, top, right, bottom.
        if (size == 8) {
            Append(out, " BPoint(x:%.1f, y:%.1f)", Read<float>(bytes), Read<float>(bytes + 4));
            return;
        }
        break;
    case B_RECT_TYPE:
        if (size == 16) {
            Append(out, " BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)", Read<float>(bytes),
                   Read<float>(bytes + 4), Read<float>(bytes + 8), Read<float>(bytes + 12));
            return;
        }
        break;
    default:
        break;
    }
    // The space belongs to the dump. An empty item leaves its line ending right after "data[i]:".
    if (size > 0)
        out->push_back(' ');
    AppendHex(out, bytes, size);
}

// Items of these types show their size alone; AppendField leaves out the "data[i]:" part for them
// as well.
bool IsOpaque(type_code type)
{
    return type == B_POINTER_TYPE || type == B_MESSENGER_TYPE || type == B_OBJECT_TYPE ||
           type == B_REF_TYPE;
}

// Declared ahead because AppendField and AppendMessage call each other when messages are nested.
void AppendMessage(std::string* out, const BMessage& message, int indent);

void AppendField(std::string* out, const BMessage& message, const char* name, type_code type,
                 int32 count, int indent)
{
    // The start of the line is built apart from the output so that its length is known for the
    // continuation lines. For the field "count" with type LONG, c=2 and indent 0 it is 44
    // characters long, so "size=" of the later items starts after 44 spaces too.
    std::string entry(indent + 4, ' ');
    Append(&entry, "entry %14s, type='%s', c=%" PRId32 ", ", name, TypeText(type).c_str(), count);
    out->append(entry);
    std::string continuation(entry.size(), ' ');

    for (int32 index = 0; index < count; index++) {
        if (index > 0)
            out->append(continuation);
        const void* data;
        ssize_t size;
        message.FindData(name, type, index, &data, &size);
        Append(out, "size=%2zd,", size);
        if (IsOpaque(type)) {
            out->push_back('\n');
            continue;
        }
        Append(out, " data[%" PRId32 "]:", index);
        if (type == B_MESSAGE_TYPE) {
            out->push_back('\n');
            // With indent 0 the entry starts at column 4 and the nested message at column 8. When
            // the item cannot be read as a message, its "data[i]:" line stands alone.
            BMessage nested;
            if (message.FindMessage(name, index, &nested) == B_OK)
                AppendMessage(out, nested, indent + 8);
            continue;
        }
        AppendValue(out, type, data, size);
        out->push_back('\n');
    }
}

void AppendMessage(std::string* out, const BMessage& message, int indent)
{
    out->append(indent, ' ');
    Append(out, "BMessage: what = %s (0x%" PRIx32 ", or %" PRIu32 ")\n",
           CodeText(message.what).c_str(), message.what, message.what);
    char* name;
    type_code type;
    int32 count;
    // The fields are numbered from 0, and the first index without one ends the loop. An empty
    // message prints only its "what" line.
    for (int32 index = 0; message.GetInfo(B_ANY_TYPE, index, &name, &type, &count) == B_OK; index++)
        AppendField(out, message, name, type, count, indent);
}

} // namespace

void BMessage::PrintToStream() const
{
    // The whole dump is gathered first and written with one call. As stdio locks the stream for
    // each call, output of other threads through stdout does not land between the lines.
    std::string text;
    AppendMessage(&text, *this, 0);
    fwrite(text.data(), 1, text.size(), stdout);
}
