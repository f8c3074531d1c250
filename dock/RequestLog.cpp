#include "RequestLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <Message.h>

#include "PropertyValue.h"
#include "StatusNames.h"

namespace {

BString FourCharacters(uint32 code)
{
    char text[7] = {'\'',
                    static_cast<char>(code >> 24),
                    static_cast<char>(code >> 16),
                    static_cast<char>(code >> 8),
                    static_cast<char>(code),
                    '\'',
                    '\0'};
    for (int i = 1; i < 5; i++) {
        if (text[i] < 0x20 || text[i] > 0x7e) {
            char number[16];
            snprintf(number, sizeof(number), "0x%08x", code);
            return number;
        }
    }
    return text;
}

BString DescribeItem(const BMessage& message, const char* name, type_code type, int32 index)
{
    const void* data = NULL;
    ssize_t size = 0;
    if (message.FindData(name, type, index, &data, &size) != B_OK)
        return "?";
    BString text;
    switch (type) {
    case B_BOOL_TYPE:
        return size == 1 ? FormatValue(*static_cast<const bool*>(data)) : BString("?");
    case B_INT32_TYPE: {
        if (size != 4)
            return "?";
        int32 value = *static_cast<const int32*>(data);
        text << value;
        if (strcmp(name, "error") == 0 && value != B_OK && NameOfStatus(value) != NULL)
            text << " (" << NameOfStatus(value) << ")";
        return text;
    }
    case B_STRING_TYPE:
        return QuoteString(static_cast<const char*>(data));
    case B_RGB_COLOR_TYPE:
        if (size != 4)
            return "?";
        return FormatValue(*static_cast<const rgb_color*>(data));
    case B_INT64_TYPE:
        if (size != 8)
            return "?";
        text << static_cast<int64>(*static_cast<const int64*>(data));
        return text;
    default:
        text << "<" << FourCharacters(type) << " " << static_cast<int32>(size) << " bytes>";
        return text;
    }
}

BString DescribeField(const BMessage& message, const char* name)
{
    type_code type;
    int32 count = 0;
    if (message.GetInfo(name, &type, &count) != B_OK)
        return BString();
    BString text;
    for (int32 i = 0; i < count; i++) {
        if (i > 0)
            text << ",";
        text << DescribeItem(message, name, type, i);
    }
    return text;
}

BString DescribeSpecifier(const BMessage& specifier)
{
    const char* property = NULL;
    if (specifier.FindString("property", &property) != B_OK)
        property = "?";
    BString text(property);
    int32 index = 0, range = 0;
    const char* name = NULL;
    switch (specifier.what) {
    case B_DIRECT_SPECIFIER:
        break;
    case B_INDEX_SPECIFIER:
    case B_REVERSE_INDEX_SPECIFIER:
        specifier.FindInt32("index", &index);
        text << (specifier.what == B_REVERSE_INDEX_SPECIFIER ? " -" : " ") << index;
        break;
    case B_RANGE_SPECIFIER:
    case B_REVERSE_RANGE_SPECIFIER:
        specifier.FindInt32("index", &index);
        specifier.FindInt32("range", &range);
        text << (specifier.what == B_REVERSE_RANGE_SPECIFIER ? " -" : " ") << index << " to "
             << index + range - 1;
        break;
    case B_NAME_SPECIFIER:
        if (specifier.FindString("name", &name) != B_OK)
            name = "?";
        text << " " << QuoteString(name);
        break;
    default:
        text << " <form " << static_cast<int32>(specifier.what) << ">";
    }
    return text;
}

} // namespace

RequestLog::RequestLog() : fFile(-1), fOpen(false) {}

RequestLog::~RequestLog()
{
    if (fFile >= 0)
        close(fFile);
}

status_t RequestLog::Open(const char* path)
{
    if (path == NULL || path[0] == '\0')
        return B_BAD_VALUE;
    int file = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        return errno == EACCES ? B_PERMISSION_DENIED : B_IO_ERROR;
    std::lock_guard<std::mutex> locker(fLock);
    if (fFile >= 0)
        close(fFile);
    fFile = file;
    fOpen.store(true);
    return B_OK;
}

void RequestLog::Request(const BMessage& request)
{
    // Without a log the description would be made for nothing, on every request.
    if (fOpen.load())
        _WriteLine("request", DescribeRequest(request));
}

void RequestLog::Reply(const BMessage& reply)
{
    if (fOpen.load())
        _WriteLine("reply", DescribeReply(reply));
}

void RequestLog::Note(const char* text)
{
    _WriteLine("note", text);
}

BString RequestLog::DescribeRequest(const BMessage& request)
{
    const char* verb = CommandVerb(request.what);
    BString text = verb != NULL ? BString(verb) : FourCharacters(request.what);
    type_code type;
    int32 count = 0;
    if (request.GetInfo("specifiers", &type, &count) == B_OK && type == B_MESSAGE_TYPE) {
        for (int32 i = 0; i < count; i++) {
            BMessage specifier;
            if (request.FindMessage("specifiers", i, &specifier) != B_OK)
                continue;
            text << (i == 0 ? " " : " of ") << DescribeSpecifier(specifier);
        }
    }
    if (request.GetInfo("data", &type, &count) == B_OK)
        text << " to " << DescribeField(request, "data");
    return text;
}

BString RequestLog::DescribeReply(const BMessage& reply)
{
    BString text = FourCharacters(reply.what);
    char* name = NULL;
    type_code type;
    for (int32 i = 0; reply.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++)
        text << " " << name << "=" << DescribeField(reply, name);
    return text;
}

void RequestLog::_WriteLine(const char* kind, const BString& text)
{
    BString line(kind);
    line << " ";
    // A line per entry, whatever the text holds.
    for (int32 i = 0; i < text.Length(); i++)
        line << (text[i] == '\n' ? ' ' : text[i]);
    line << "\n";
    std::lock_guard<std::mutex> locker(fLock);
    if (fFile < 0)
        return;
    // One write per line, so that lines of two threads never mix in an O_APPEND file.
    ssize_t written = write(fFile, line.String(), line.Length());
    (void)written;
}
