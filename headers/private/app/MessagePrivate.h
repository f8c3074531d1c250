// Access to a message's delivery state for the messaging layer (loopers, messengers and the
// socket transport), and the storage of a message's fields for the kit's own sources.
#ifndef _MESSAGE_PRIVATE_H
#define _MESSAGE_PRIVATE_H

#include <memory>
#include <string>
#include <vector>

#include <Message.h>
#include <ReplyTarget.h>

namespace BPrivate {

class MessagePrivate
{
public:
    explicit MessagePrivate(BMessage* message);

    // The message now expects a reply, which SendReply (or the destructor's B_NO_REPLY)
    // hands to target.
    void SetReplyTarget(std::shared_ptr<ReplyTarget> target);
    std::shared_ptr<ReplyTarget> GetReplyTarget() const;
    // Set by the looper before it dispatches the message.
    void SetWasDelivered(bool delivered);
    bool ReplySent() const;

private:
    BMessage* fMessage;
};

} // namespace BPrivate

// One named field: items of one type, in the order they were added. Every item is kept in a
// std::string, so that even a string item received without its NUL reads as terminated.
struct BMessage::Field
{
    std::string name;
    type_code type;
    bool fixedSize;
    std::vector<std::string> items;
};

#endif // _MESSAGE_PRIVATE_H
