// BInvoker: a message and a target, mixed into objects that send a message when invoked
// (controls, lists).
//
// The invoker owns its message; Invoke() sends a copy.
#ifndef _INVOKER_H
#define _INVOKER_H

#include <AppDefs.h>
#include <Messenger.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

class BInvoker
{
public:
    BInvoker();
    BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = NULL);
    BInvoker(BMessage* message, BMessenger messenger);
    virtual ~BInvoker();

    // Takes ownership of message (NULL: none), deleting the previous one.
    virtual status_t SetMessage(BMessage* message);
    BMessage* Message() const;
    // The message's what, 0 without a message.
    uint32 Command() const;

    virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = NULL);
    virtual status_t SetTarget(BMessenger messenger);
    bool IsTargetLocal() const;
    BHandler* Target(BLooper** looper = NULL) const;
    BMessenger Messenger() const;

    virtual status_t SetHandlerForReply(BHandler* handler);
    BHandler* HandlerForReply() const;

    // Sends a copy of message, or of the invoker's own message when it is NULL; B_BAD_VALUE
    // when there is neither.
    virtual status_t Invoke(BMessage* message = NULL);
    status_t InvokeNotify(BMessage* message, uint32 kind = B_CONTROL_INVOKED);

    status_t SetTimeout(bigtime_t timeout);
    bigtime_t Timeout() const;

protected:
    // The kind of the InvokeNotify() in progress (B_CONTROL_INVOKED outside one); notify
    // tells whether Invoke() runs inside InvokeNotify().
    uint32 InvokeKind(bool* notify = NULL);
    void BeginInvokeNotify(uint32 kind = B_CONTROL_INVOKED);
    void EndInvokeNotify();

private:
    BInvoker(const BInvoker&) = delete;
    BInvoker& operator=(const BInvoker&) = delete;

    BMessage* fMessage;
    BMessenger fMessenger;
    BHandler* fReplyTo;
    bigtime_t fTimeout;
    uint32 fNotifyKind;
    bool fNotifying;
};

#endif // _INVOKER_H
