#include "RequestLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Message.h>

#include "PropertyValue.h"
#include "QuotedText.h"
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

// A string in the notation, cut as failure replies cut the texts of a request they quote.
BString QuoteCut(const char* string, int32 limit = kQuotedLength)
{
    CutText cut = CutForQuote(string, strlen(string), limit);
    BString text = QuoteString(cut.kept.String());
    text << cut.mark;
    return text;
}

BString DescribeItem(const BMessage& message, const char* name, type_code type, int32 index,
                     int32 quoteLimit)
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
        return QuoteCut(static_cast<const char*>(data), quoteLimit);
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

// Strings are cut at quoteLimit bytes: a request's at what a reply quotes, as anyone may
// send anything; a reply's only by the line's own limit, as the dock wrote them.
BString DescribeField(const BMessage& message, const char* name, int32 quoteLimit)
{
    type_code type;
    int32 count = 0;
    if (message.GetInfo(name, &type, &count) != B_OK)
        return BString();
    BString text;
    for (int32 i = 0; i < count; i++) {
        if (i > 0)
            text << ",";
        text << DescribeItem(message, name, type, i, quoteLimit);
    }
    return text;
}

BString DescribeSpecifier(const BMessage& specifier)
{
    const char* property = NULL;
    if (specifier.FindString("property", &property) != B_OK)
        property = "?";
    CutText cutProperty = CutForQuote(property, strlen(property));
    BString text(cutProperty.kept);
    text << cutProperty.mark;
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
        text << " " << QuoteCut(name);
        break;
    default:
        text << " <form " << static_cast<int32>(specifier.what) << ">";
    }
    return text;
}

} // namespace

RequestLog::RequestLog(off_t sizeLimit)
    : fFile(-1), fSize(0), fSizeLimit(sizeLimit), fLostLines(0), fLostStatus(B_OK),
      fLineBroken(false), fOpen(false)
{
}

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
    struct stat info;
    off_t size = fstat(file, &info) == 0 ? info.st_size : 0;
    std::lock_guard<std::mutex> locker(fLock);
    if (fFile >= 0)
        close(fFile);
    fFile = file;
    fPath = path;
    fSize = size;
    fLostLines = 0;
    fLineBroken = false;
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
        text << " to " << DescribeField(request, "data", kQuotedLength);
    return text;
}

BString RequestLog::DescribeReply(const BMessage& reply)
{
    BString text = FourCharacters(reply.what);
    char* name = NULL;
    type_code type;
    for (int32 i = 0; reply.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++)
        text << " " << name << "=" << DescribeField(reply, name, kLongestLine);
    return text;
}

void RequestLog::_WriteLine(const char* kind, const BString& text)
{
    CutText cut = CutForQuote(text, kLongestLine);
    // A line per entry, whatever the text holds.
    cut.kept.ReplaceAll('\n', ' ');
    BString line(kind);
    line << " " << cut.kept << cut.mark << "\n";
    std::lock_guard<std::mutex> locker(fLock);
    if (fFile < 0)
        return;
    if (fSize > 0 && fSize + line.Length() > fSizeLimit)
        _StartAgain();
    if (fFile < 0)
        return;
    if (fLostLines > 0) {
        BString lost("note ");
        lost << fLostLines << (fLostLines == 1 ? " line" : " lines")
             << " could not be written here (" << DescribeStatus(fLostStatus) << ")\n";
        if (!_Append(lost)) {
            fLostLines++;
            return;
        }
        fLostLines = 0;
    }
    if (!_Append(line))
        fLostLines++;
}

void RequestLog::_StartAgain()
{
    BString kept(fPath);
    kept << ".1";
    BString note("note the log passed ");
    note << static_cast<int64>(fSizeLimit) << " bytes: ";
    if (rename(fPath.String(), kept.String()) == 0) {
        int file = open(fPath.String(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (file < 0) {
            // Said at the end of the lines that were kept, where a reader looks last.
            note << "it stops, as " << fPath << " cannot be made again ("
                 << DescribeStatus(StatusFromErrno(errno)) << ")\n";
            _Append(note);
            close(fFile);
            fFile = -1;
            fOpen.store(false);
            return;
        }
        close(fFile);
        fFile = file;
        fSize = 0;
        fLineBroken = false;
        note << "the lines before are in " << kept << "\n";
    } else {
        status_t status = StatusFromErrno(errno);
        if (ftruncate(fFile, 0) != 0)
            return;
        fSize = 0;
        fLineBroken = false;
        note << "it starts again, as the lines before cannot be kept in " << kept << " ("
             << DescribeStatus(status) << ")\n";
    }
    _Append(note);
}

bool RequestLog::_Append(const BString& text)
{
    BString whole;
    if (fLineBroken)
        whole << "\n";
    whole << text;
    // One write per line, so that lines of two threads never mix in an O_APPEND file.
    ssize_t written;
    do {
        written = write(fFile, whole.String(), whole.Length());
    } while (written < 0 && errno == EINTR);
    if (written == whole.Length()) {
        fSize += written;
        fLineBroken = false;
        return true;
    }
    if (written > 0) {
        fSize += written;
        fLineBroken = true;
        // What a file system says of the rest of the line.
        fLostStatus = B_DEVICE_FULL;
    } else {
        fLostStatus = StatusFromErrno(errno);
    }
    return false;
}
