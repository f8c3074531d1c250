// The reply targets of messages sent within the application.
#include <LooperPrivate.h>

#include <atomic>

#include <Application.h>
#include <LinkFrame.h>
#include <Message.h>
#include <MessagePrivate.h>

namespace BPrivate {

// Takes one reply: the first is copied and wakes Wait(), a second gets B_DUPLICATE_REPLY, and one
// that comes after the sender gave up gets B_BAD_PORT_ID.
status_t LocalReplyWaiter::DeliverReply(const BMessage& reply)
{
    std::lock_guard<std::mutex> guard(fMutex);
    if (fAbandoned)
        return B_BAD_PORT_ID;
    if (fReply)
        return B_DUPLICATE_REPLY;
    fReply = std::make_unique<BMessage>(reply);
    fReplied.notify_all();
    return B_OK;
}

bool LocalReplyWaiter::IsSourceWaiting() const
{
    std::lock_guard<std::mutex> guard(fMutex);
    return !fAbandoned && !fReply;
}

status_t LocalReplyWaiter::Wait(bigtime_t deadline, BMessage* reply)
{
    std::unique_lock<std::mutex> guard(fMutex);
    auto replied = [&] { return fReply != nullptr; };
    if (deadline == B_INFINITE_TIMEOUT) {
        fReplied.wait(guard, replied);
    } else {
        while (!replied()) {
            bigtime_t left = deadline - system_time();
            if (left <= 0)
                break;
            fReplied.wait_for(guard, std::chrono::microseconds(left));
        }
    }
    // Decided by the reply and not by the clock, so one that came just at the deadline still
    // counts. Giving up is noted under the same lock, so no later reply can be accepted and then
    // lost.
    if (!fReply) {
        fAbandoned = true;
        return B_TIMED_OUT;
    }
    if (reply != NULL)
        *reply = *fReply;
    return B_OK;
}

status_t MessengerReplyTarget::DeliverReply(const BMessage& reply)
{
    BMessage copy(reply);
    return fReplyTo.SendMessage(&copy, static_cast<BHandler*>(NULL));
}

void LooperPrivate::SetAsyncReplyTarget(BMessage* message, const BMessenger* replyTo)
{
    // A reply messenger that is not local is passed over for the application's own; if that is not
    // local either, the message's reply target is left alone.
    if (replyTo != NULL && replyTo->IsTargetLocal()) {
        MessagePrivate(message).SetReplyTarget(std::make_shared<MessengerReplyTarget>(*replyTo));
        return;
    }
    BMessenger application = ApplicationMessenger();
    if (application.IsTargetLocal())
        MessagePrivate(message).SetReplyTarget(std::make_shared<MessengerReplyTarget>(application));
}

namespace {

// 0 stands for no application: MessengerFor() makes an empty messenger of it. Looper tokens start
// at 1, so no looper has it.
std::atomic<int64> sApplicationToken(0);

} // namespace

void LooperPrivate::SetApplication(const BLooper* application)
{
    sApplicationToken.store(application != NULL ? TokenOf(application) : 0);
}

BMessenger LooperPrivate::ApplicationMessenger()
{
    return MessengerFor(sApplicationToken.load(), kNoHandlerToken, true);
}

BMessenger LooperPrivate::MessengerFor(int64 looperToken, int64 handlerToken, bool preferred)
{
    BMessenger messenger;
    if (looperToken == 0)
        return messenger;
    messenger.fLooperToken = looperToken;
    messenger.fHandlerToken = handlerToken;
    messenger.fPreferred = preferred;
    messenger.fTeam = current_team();
    return messenger;
}

} // namespace BPrivate
