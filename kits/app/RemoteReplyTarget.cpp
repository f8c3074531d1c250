/*
 * Holds the way back to the sender of one remote message, and that message's share of the queue
 * budget. DeliverReply() answers once at most: a reply written whole passes the connection to
 * ReturnedConnections, and one written in part passes it to the backlog. MessageQueued() and
 * MessageTaken() flip fQueued, so that repeated calls count the message once.
 */
#include <RemoteReplyTarget.h>

#include <unistd.h>
#include <vector>

#include <LinkFrame.h>

namespace BPrivate {

RemoteReplyTarget::RemoteReplyTarget(int socket, pid_t peer, size_t frameSize,
                                     std::shared_ptr<RemoteQueueBudget> budget,
                                     std::shared_ptr<ReplyBacklog> backlog,
                                     std::shared_ptr<ReturnedConnections> returned)
    : fSocket(socket), fSenderWaits(socket >= 0), fPeer(peer), fFrameSize(frameSize),
      fBudget(std::move(budget)), fBacklog(std::move(backlog)), fReturned(std::move(returned)),
      fReplied(false), fQueued(false)
{
}

RemoteReplyTarget::~RemoteReplyTarget()
{
    // A message deleted from a queue (its looper quit) leaves the count too.
    MessageTaken();
    if (fSocket >= 0)
        close(fSocket);
    // The message's memory goes right after its target.
    if (fFrameSize > RemoteQueueBudget::kSmallFrameSize)
        fBudget->LargeFrameFreed();
}

status_t RemoteReplyTarget::DeliverReply(const BMessage& reply)
{
    // fSenderWaits keeps its first value after the socket is gone, so a second reply is reported
    // as a duplicate.
    if (!fSenderWaits)
        return B_BAD_REPLY;
    if (fReplied.exchange(true))
        return B_DUPLICATE_REPLY;
    std::vector<char> frame;
    status_t status = BuildLinkFrame(reply, 0, &frame);
    if (status == B_OK)
        status = _Write(frame.data(), frame.size());
    // The socket is still here when building or writing the frame failed; _Write() clears it
    // before handing it on.
    if (fSocket >= 0)
        close(fSocket);
    fSocket = -1;
    // Assigning an empty vector gives the memory back before the trim is requested; clear() would
    // keep it.
    if (frame.size() > RemoteQueueBudget::kSmallFrameSize) {
        frame = std::vector<char>();
        fBudget->LargeFrameFreed();
    }
    return status;
}

bool RemoteReplyTarget::IsSourceWaiting() const
{
    return fSenderWaits && !fReplied.load();
}

void RemoteReplyTarget::MessageQueued()
{
    if (!fQueued.exchange(true))
        fBudget->MessageQueued(fPeer, fFrameSize);
}

void RemoteReplyTarget::MessageTaken()
{
    if (fQueued.exchange(false))
        fBudget->MessageTaken(fPeer, fFrameSize);
}

status_t RemoteReplyTarget::_Write(const char* frame, size_t size)
{
    ssize_t written = WriteSome(fSocket, frame, size);
    if (written < 0)
        return static_cast<status_t>(written);
    int socket = fSocket;
    fSocket = -1;
    if (static_cast<size_t>(written) == size) {
        fReturned->Return(socket, fPeer);
        return B_OK;
    }
    // The backlog takes the socket over, or closes it.
    return fBacklog->Add(socket, frame + written, size - written) ? B_OK : B_WOULD_BLOCK;
}

} // namespace BPrivate
