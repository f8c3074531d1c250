// The seam between a delivered message and whoever waits for its answer.
//
// A message that expects a reply carries a ReplyTarget: a sender in another process waiting on
// a socket, a local thread waiting in BMessenger::SendMessage, or a messenger that takes
// asynchronous replies. BMessage::SendReply hands the reply to it once; a message deleted
// unanswered while its sender waits hands it a B_NO_REPLY message instead.
#ifndef _REPLY_TARGET_H
#define _REPLY_TARGET_H

#include <SupportDefs.h>

class BMessage;

namespace BPrivate {

class ReplyTarget
{
public:
    virtual ~ReplyTarget() = default;

    // Sends the reply. Called at most once for a message; the reply is copied or flattened
    // before the call returns, so the caller keeps ownership.
    virtual status_t DeliverReply(const BMessage& reply) = 0;

    // True while a sender is blocked waiting for this reply.
    virtual bool IsSourceWaiting() const = 0;

    // True when the sender lives in another process.
    virtual bool IsSourceRemote() const = 0;

    // The message was put on a looper's queue, or taken off it for dispatch (loopers call
    // these with the queue locked), so that a transport can bound what its peers keep
    // queued. A message handed on to another looper is queued and taken again there.
    virtual void MessageQueued() {}
    virtual void MessageTaken() {}
};

} // namespace BPrivate

#endif // _REPLY_TARGET_H
