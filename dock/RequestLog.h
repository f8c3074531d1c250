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
#ifndef REQUEST_LOG_H
#define REQUEST_LOG_H

#include <atomic>
#include <mutex>

#include <String.h>

class BMessage;

class RequestLog
{
public:
    RequestLog();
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

    std::mutex fLock;
    int fFile;
    std::atomic<bool> fOpen;
};

#endif // REQUEST_LOG_H
