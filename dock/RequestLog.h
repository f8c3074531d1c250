// The request log (--log FILE): one line per request the dock receives and one per reply it
// sends, appended to the file as they happen, for tests and for people curious about the
// protocol. Lines read like the scripting client's command line:
//
//     request set Name of tab 2 of Window "Dock" to "Mail"
//     reply 'RPLY' error=0
//     request get AutoHide of tab 7 of Window "Dock"
//     reply 'RPLY' error=-2147483645 (B_BAD_INDEX) message="..."
//     request get AutoHide of Window "Dock"
//     note kept silent
//
// Specifiers appear in the order they were added, innermost first. Safe to use from several
// threads; a closed log (no --log) does nothing.
//
// A client cannot fill the disk through the log: a line quotes at most kQuotedLength bytes
// of a string (QuotedText.h) and is cut at kLongestLine bytes, and when the file would pass
// its size limit it is renamed FILE.1 (replacing the one before) and a new FILE begins, as
// rotated logs do, so the newest lines are at the end of FILE and the ones just before at
// the end of FILE.1. Where FILE.1 cannot be made (the folder is gone, say), the file starts
// again from empty. A log that cannot be written never holds up the dock: the lines are
// lost, and the first line written again says how many.
#ifndef REQUEST_LOG_H
#define REQUEST_LOG_H

#include <atomic>
#include <mutex>
#include <sys/types.h>

#include <String.h>

class BMessage;

class RequestLog
{
public:
    static const off_t kDefaultSizeLimit = 16 << 20;
    static const int32 kLongestLine = 1024;

    explicit RequestLog(off_t sizeLimit = kDefaultSizeLimit);
    ~RequestLog();

    // Opens the file for appending, creating it if need be.
    status_t Open(const char* path);

    void Request(const BMessage& request);
    void Reply(const BMessage& reply);
    void Note(const char* text);

    // The request as a log line's text (after "request ").
    static BString DescribeRequest(const BMessage& request);
    // Every field of the reply as name=value.
    static BString DescribeReply(const BMessage& reply);

private:
    void _WriteLine(const char* kind, const BString& text);
    // The rest hold fLock.
    void _StartAgain();
    // Writes the text at the end of the file; false when not all of it could be.
    bool _Append(const BString& text);

    std::mutex fLock;
    int fFile;
    BString fPath;
    off_t fSize;
    const off_t fSizeLimit;
    // Lines not written since the last that was, and why the last of them was not.
    int32 fLostLines;
    status_t fLostStatus;
    // The file ends within a line, after a write that was cut short.
    bool fLineBroken;
    std::atomic<bool> fOpen;
};

#endif // REQUEST_LOG_H
