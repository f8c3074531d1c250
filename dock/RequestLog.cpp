/*
 * Describes scripting messages as single lines of text and gives them to a LogWriter, whose thread
 * puts them in the file. A request becomes its verb, its specifiers and its data; a reply becomes
 * its code and its fields. The text is made on the caller's thread, so the queue holds no
 * reference to the message. Entries made before a successful Open, or after End, are discarded.
 */
#include "RequestLog.h"

#include <cstdio>
#include <cstring>

#include <Message.h>

#include "LogFile.h"
#include "LogWriter.h"
#include "PropertyValue.h"
#include "QuotedText.h"
#include "StatusNames.h"

namespace {

// Takes the code apart from its highest byte down: 0x50474554 gives 'PGET'. If one of the four
// bytes is not printable ASCII the whole code is shown in hexadecimal, so 1 gives 0x00000001.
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
    // Cut before quoting, so that the limit counts the text's own bytes and an escape is not
    // split. The mark goes after the closing quote, where it cannot be taken for part of the text.
    CutText cut = CutForQuote(string, strlen(string), limit);
    BString text = QuoteString(cut.kept.String());
    text << cut.mark;
    return text;
}

// An item that cannot be found, or whose size does not fit its type, is shown as "?". The sizes of
// the fixed types are checked before the data is read through a typed pointer.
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
        // In a field called "error" a known status gets its name in brackets after the number;
        // B_OK stays a bare number.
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
        // Other types are shown by code and size alone, a float as <'FLOT' 4 bytes>.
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
    // A missing field gives an empty text, unlike an unreadable item, which gives "?".
    if (message.GetInfo(name, &type, &count) != B_OK)
        return BString();
    BString text;
    for (int32 i = 0; i < count; i++) {
        if (i > 0)
            text << ",";
        // Several items under one name are joined by commas: 3 and 5 give "3,5".
        text << DescribeItem(message, name, type, i, quoteLimit);
    }
    return text;
}

BString DescribeSpecifier(const BMessage& specifier)
{
    const char* property = NULL;
    if (specifier.FindString("property", &property) != B_OK)
        property = "?";
    // The property name comes from the request, so it is cut like other quoted texts, though it is
    // shown without quotes.
    CutText cutProperty = CutForQuote(property, strlen(property));
    BString text(cutProperty.kept);
    text << cutProperty.mark;
    // Starting at 0 gives a specifier that lacks these fields a defined value to show.
    int32 index = 0, range = 0;
    const char* name = NULL;
    switch (specifier.what) {
    case B_DIRECT_SPECIFIER:
        break;
    case B_INDEX_SPECIFIER:
    case B_REVERSE_INDEX_SPECIFIER:
        specifier.FindInt32("index", &index);
        // The minus sign marks counting from the end: a reverse index of 2 is shown as -2.
        text << (specifier.what == B_REVERSE_INDEX_SPECIFIER ? " -" : " ") << index;
        break;
    case B_RANGE_SPECIFIER:
    case B_REVERSE_RANGE_SPECIFIER:
        specifier.FindInt32("index", &index);
        specifier.FindInt32("range", &range);
        // The range is a count, shown here as first and last index: index 2 with range 3 gives "2
        // to 4".
        text << (specifier.what == B_REVERSE_RANGE_SPECIFIER ? " -" : " ") << index << " to "
             << index + range - 1;
        break;
    case B_NAME_SPECIFIER:
        if (specifier.FindString("name", &name) != B_OK)
            name = "?";
        text << " " << QuoteCut(name);
        break;
    default:
        // Other forms, B_ID_SPECIFIER among them, are shown by their number.
        text << " <form " << static_cast<int32>(specifier.what) << ">";
    }
    return text;
}

} // namespace

RequestLog::RequestLog(off_t sizeLimit) : fSizeLimit(sizeLimit) {}

RequestLog::~RequestLog()
{
    // Gives queued lines a last chance to be written. The writer's thread holds its own reference
    // to the LogWriter, so it may outlast this object.
    End();
}

status_t RequestLog::Open(const char* path, bool* waitsForReader)
{
    std::unique_ptr<LogFile> file(new LogFile(fSizeLimit));
    status_t status = file->Open(path);
    // B_WOULD_BLOCK is no failure here: it means a FIFO without a reader, which the writer's
    // thread will wait for. A real failure returns before End(), so a log already open carries on.
    if (status != B_OK && status != B_WOULD_BLOCK)
        return status;
    if (waitsForReader != NULL)
        *waitsForReader = status == B_WOULD_BLOCK;
    // The former writer gets to flush and stop before its pointer is replaced.
    End();
    fWriter = LogWriter::Start(std::move(file), status == B_WOULD_BLOCK);
    return B_OK;
}

bool RequestLog::Flush(bigtime_t timeout)
{
    // With no writer nothing is waiting, which counts as flushed.
    return fWriter == nullptr || fWriter->Flush(timeout);
}

void RequestLog::End(bigtime_t timeout)
{
    // The pointer is kept, so later entries still reach Add, which discards them once the writer
    // is ending.
    if (fWriter != nullptr)
        fWriter->End(timeout);
}

void RequestLog::Request(const BMessage& request)
{
    // Without a log the description would be made for nothing, on every request.
    if (_Writes())
        _WriteLine("request", DescribeRequest(request));
}

void RequestLog::Reply(const BMessage& reply)
{
    if (_Writes())
        _WriteLine("reply", DescribeReply(reply));
}

void RequestLog::Note(const char* text)
{
    // Needs no _Writes() check first, as the text is already made and _WriteLine copes with a
    // missing writer.
    _WriteLine("note", text);
}

BString RequestLog::DescribeRequest(const BMessage& request)
{
    const char* verb = CommandVerb(request.what);
    // A code that is not a scripting command has no verb and is shown by its characters instead.
    BString text = verb != NULL ? BString(verb) : FourCharacters(request.what);
    type_code type;
    int32 count = 0;
    if (request.GetInfo("specifiers", &type, &count) == B_OK && type == B_MESSAGE_TYPE) {
        for (int32 i = 0; i < count; i++) {
            BMessage specifier;
            if (request.FindMessage("specifiers", i, &specifier) != B_OK)
                continue;
            // Follows the message's own order: a direct specifier for Frame, then index 0 of
            // Window, makes "get Frame of Window 0".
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
    // Goes through the fields by index whatever their type, until GetInfo() fails past the last
    // one.
    for (int32 i = 0; reply.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++)
        text << " " << name << "=" << DescribeField(reply, name, kLongestLine);
    return text;
}

void RequestLog::_WriteLine(const char* kind, const BString& text)
{
    if (fWriter == nullptr)
        return;
    // Cut here rather than on the writer's side, so that the queue's bound counts lines of a
    // known length.
    CutText cut = CutForQuote(text, kLongestLine);
    // A line per entry, whatever the text holds.
    cut.kept.ReplaceAll('\n', ' ');
    BString line(kind);
    // The line break is added after the replacement above, which would otherwise turn it into a
    // space. Kind and mark come on top of kLongestLine, so a line can be slightly longer than
    // that.
    line << " " << cut.kept << cut.mark << "\n";
    fWriter->Add(line);
}

bool RequestLog::_Writes() const
{
    // An existing writer is not enough: its file may have failed since, and describing messages
    // for it would be wasted work.
    return fWriter != nullptr && fWriter->Writes();
}
