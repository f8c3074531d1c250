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
// threads once open; a closed log (no --log) does nothing.
//
// A client cannot fill the disk through the log: a line quotes at most kQuotedLength bytes
// of a string (QuotedText.h) and is cut at kLongestLine bytes, and when the file would pass
// its size limit it is renamed FILE.1 (replacing the one before) and a new FILE begins, as
// rotated logs do, so the newest lines are at the end of FILE and the ones just before at
// the end of FILE.1. Where FILE.1 cannot be made (the folder is gone, say), the file starts
// again from empty. A log that cannot be written never holds up the dock: the lines are
// lost, and the first line written again says how many.
//
// Nor does a log that is slow to take its lines: they are written from a thread of their
// own (LogWriter.h), and what does not fit in its queue is dropped and counted.
#ifndef REQUEST_LOG_H
#define REQUEST_LOG_H

#include <memory>
#include <sys/types.h>

#include <OS.h>
#include <String.h>

class BMessage;
class LogWriter;

class RequestLog
{
public:
    static const off_t kDefaultSizeLimit = 16 << 20;
    static const int32 kLongestLine = 1024;
    // How long the lines still queued may take to be written as the log ends.
    static const bigtime_t kEndingTime = 1000000;

    explicit RequestLog(off_t sizeLimit = kDefaultSizeLimit);
    ~RequestLog();

    // Opens the file for appending, creating it if need be; called before the log is
    // shared. A FIFO without a reader is no error: *waitsForReader says so, and the lines
    // queue until a reader comes.
    status_t Open(const char* path, bool* waitsForReader = NULL);
    // Waits up to timeout until the lines so far are written; false if they are not.
    bool Flush(bigtime_t timeout);
    // Writes what is queued for up to timeout, and takes no more lines.
    void End(bigtime_t timeout = kEndingTime);

    void Request(const BMessage& request);
    void Reply(const BMessage& reply);
    void Note(const char* text);

    // The request as a log line's text (after "request ").
    static BString DescribeRequest(const BMessage& request);
    // Every field of the reply as name=value.
    static BString DescribeReply(const BMessage& reply);

private:
    void _WriteLine(const char* kind, const BString& text);
    bool _Writes() const;

    const off_t fSizeLimit;
    std::shared_ptr<LogWriter> fWriter;
};

#endif // REQUEST_LOG_H
