// What a message from another process carries: the way back to its sender when the sender
// waits for a reply, and its place in the budget of what other processes may queue.
//
// The reply is written to the sender's connection without waiting. Written whole, it leaves
// the connection to the listener again for the sender's next frame (ReturnedConnections.h);
// what the socket does not take at once goes to the listener's backlog (ReplyBacklog.h),
// which closes the connection once the rest is written, so a sender that never reads its
// reply stalls no looper. Loopers tell the target when its message is queued and taken,
// and the budget (RemoteQueueBudget.h) counts it in and out.
#ifndef _REMOTE_REPLY_TARGET_H
#define _REMOTE_REPLY_TARGET_H

#include <atomic>
#include <memory>

#include <RemoteQueueBudget.h>
#include <ReplyBacklog.h>
#include <ReplyTarget.h>
#include <ReturnedConnections.h>

namespace BPrivate {

class RemoteReplyTarget : public ReplyTarget
{
public:
    // socket: the connection the sender waits on for its reply (taken over), -1 when the
    // sender does not wait. peer: the sender's process. frameSize: the size of the frame
    // the message came in.
    RemoteReplyTarget(int socket, pid_t peer, size_t frameSize,
                      std::shared_ptr<RemoteQueueBudget> budget,
                      std::shared_ptr<ReplyBacklog> backlog,
                      std::shared_ptr<ReturnedConnections> returned);
    ~RemoteReplyTarget() override;

    // B_BAD_REPLY when the sender does not wait, B_DUPLICATE_REPLY after the first reply,
    // B_BAD_PORT_ID when the sender has gone, B_WOULD_BLOCK when the sender does not read
    // and the reply is too large to keep for it.
    status_t DeliverReply(const BMessage& reply) override;
    bool IsSourceWaiting() const override;
    bool IsSourceRemote() const override { return true; }

    void MessageQueued() override;
    void MessageTaken() override;

private:
    status_t _Write(const char* frame, size_t size);

    int fSocket;
    const bool fSenderWaits;
    const pid_t fPeer;
    const size_t fFrameSize;
    std::shared_ptr<RemoteQueueBudget> fBudget;
    std::shared_ptr<ReplyBacklog> fBacklog;
    std::shared_ptr<ReturnedConnections> fReturned;
    std::atomic<bool> fReplied;
    std::atomic<bool> fQueued;
};

} // namespace BPrivate

#endif // _REMOTE_REPLY_TARGET_H
