// The SendReply form that names a messenger for replies to the reply. The reply goes back
// the way the message came, like every other reply; the messenger is not used.
#include <Message.h>

#include <Messenger.h>

status_t BMessage::SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout)
{
    return _SendReply(reply);
}
