// The rests of replies that their readers have not taken yet.
//
// A reply is written without waiting (RemoteReplyTarget); what the reader's socket does not
// take at once is kept here and written by the listener, on the application's thread, as
// the socket takes more. A reader that reads late still gets its reply whole, however large
// a frame may be; one that does not read cannot make anyone wait, and cannot pin much memory
// either: a rest that would take the backlog past kMaxTotalSize is dropped (the connection
// is closed and the reader sees the stream end), and a reader that takes nothing for
// kStallTimeout is given up.
#ifndef _REPLY_BACKLOG_H
#define _REPLY_BACKLOG_H

#include <memory>
#include <mutex>
#include <poll.h>
#include <vector>

#include <LinkFrame.h>
#include <ListenerWakeUp.h>
#include <MessageFormat.h>
#include <OS.h>
#include <SupportDefs.h>

namespace BPrivate {

class ReplyBacklog
{
public:
    // Room for the largest frame and a second one beside it.
    static constexpr size_t kMaxTotalSize = 2 * (kLinkFrameHeaderSize + kMaxFlattenedSize);
    static constexpr bigtime_t kStallTimeout = 5000000;

    explicit ReplyBacklog(std::shared_ptr<ListenerWakeUp> wakeUp);
    ~ReplyBacklog();

    // Any thread: takes socket over with the unsent rest of a frame. False when the rest
    // was dropped (over the bounds, or the listener has stopped); the socket is closed then.
    bool Add(int socket, const char* rest, size_t size);

    // The listener's side. Close() drops every rest and refuses new ones.
    void Close();
    // Appends a descriptor per rest (POLLOUT) and lowers *deadline to the next stall
    // timeout; Write() then gets what poll found for them, in the same order.
    void AddDescriptors(std::vector<pollfd>* descriptors, bigtime_t* deadline);
    // The bytes of the rests it let go (written whole or given up), which the listener
    // gives back to the system: they are large, and freed in no predictable order.
    size_t Write(const pollfd* descriptors, size_t count);

private:
    struct Rest
    {
        int socket;
        std::vector<char> data;
        size_t written;
        bigtime_t deadline;
    };

    std::shared_ptr<ListenerWakeUp> fWakeUp;
    std::mutex fLock;
    std::vector<Rest> fRests;
    size_t fTotalSize;
    bool fClosed;
};

} // namespace BPrivate

#endif // _REPLY_BACKLOG_H
