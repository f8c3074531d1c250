/*
 * Sends a message it owns, or one passed in for the occasion, to a messenger as its target. The
 * constructors and setters fill in the message, target, reply handler and timeout, which Invoke()
 * reads when it sends. InvokeNotify() wraps Invoke() in a begin and end pair, whose state
 * InvokeKind() reports in the meantime.
 */
#include <Invoker.h>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>

BInvoker::BInvoker()
    : fMessage(NULL), fReplyTo(NULL), fTimeout(B_INFINITE_TIMEOUT), fNotifyKind(B_CONTROL_INVOKED),
      fNotifying(false)
{
}

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper) : BInvoker()
{
    // The delegated constructor has already set fMessage to NULL, so SetMessage() has no stray
    // pointer to compare or delete.
    SetMessage(message);
    SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger messenger) : BInvoker()
{
    SetMessage(message);
    SetTarget(messenger);
}

BInvoker::~BInvoker()
{
    delete fMessage;
}

status_t BInvoker::SetMessage(BMessage* message)
{
    // Setting the message already held must stop here, or the next line would delete the very
    // object that is about to be kept.
    if (message == fMessage)
        return B_OK;
    delete fMessage;
    fMessage = message;
    return B_OK;
}

BMessage* BInvoker::Message() const
{
    return fMessage;
}

uint32 BInvoker::Command() const
{
    return fMessage != NULL ? fMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
    status_t status = B_OK;
    // With neither handler nor looper the target is cleared and B_OK returned; otherwise the
    // status comes from the messenger's constructor.
    if (handler == NULL && looper == NULL)
        fMessenger = BMessenger();
    else
        fMessenger = BMessenger(handler, looper, &status);
    return status;
}

status_t BInvoker::SetTarget(BMessenger messenger)
{
    fMessenger = messenger;
    return B_OK;
}

bool BInvoker::IsTargetLocal() const
{
    return fMessenger.IsTargetLocal();
}

BHandler* BInvoker::Target(BLooper** looper) const
{
    return fMessenger.Target(looper);
}

BMessenger BInvoker::Messenger() const
{
    return fMessenger;
}

status_t BInvoker::SetHandlerForReply(BHandler* handler)
{
    fReplyTo = handler;
    return B_OK;
}

BHandler* BInvoker::HandlerForReply() const
{
    return fReplyTo;
}

status_t BInvoker::Invoke(BMessage* message)
{
    if (message == NULL)
        message = fMessage;
    if (message == NULL)
        return B_BAD_VALUE;
    return fMessenger.SendMessage(message, fReplyTo, fTimeout);
}

status_t BInvoker::InvokeNotify(BMessage* message, uint32 kind)
{
    // A nested notification is refused, as its EndInvokeNotify() would reset the state while the
    // outer one is still sending.
    if (fNotifying)
        return B_WOULD_BLOCK;
    BeginInvokeNotify(kind);
    status_t status = Invoke(message);
    EndInvokeNotify();
    return status;
}

status_t BInvoker::SetTimeout(bigtime_t timeout)
{
    fTimeout = timeout;
    return B_OK;
}

bigtime_t BInvoker::Timeout() const
{
    return fTimeout;
}

uint32 BInvoker::InvokeKind(bool* notify)
{
    if (notify != NULL)
        *notify = fNotifying;
    return fNotifying ? fNotifyKind : static_cast<uint32>(B_CONTROL_INVOKED);
}

void BInvoker::BeginInvokeNotify(uint32 kind)
{
    fNotifyKind = kind;
    fNotifying = true;
}

void BInvoker::EndInvokeNotify()
{
    fNotifying = false;
    fNotifyKind = B_CONTROL_INVOKED;
}
