// Messengers aimed at handlers of this application, and invokers.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include <AppDefs.h>
#include <Handler.h>
#include <Invoker.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

#include "TestSupport.h"

namespace {

// Checks messengers and invokers against loopers in the same process. Each test makes a looper
// that keeps a copy of what it receives and answers 'ask ' with 'answ', so a test can judge both
// the stored copies and the replies. The looper's thread fills the list while the test's thread
// reads it, so both go through the same mutex. Loopers are made on the heap and ended with Quit(),
// which deletes them, so no test deletes one itself.
class CollectingLooper : public BLooper
{
public:
    CollectingLooper() : BLooper("collector") {}

    void MessageReceived(BMessage* message) override
    {
        std::lock_guard<std::mutex> guard(fMutex);
        // Stored before the reply goes out: a sender that has its answer can rely on its message
        // being counted already.
        fReceived.push_back(*message);
        if (message->what == 'ask ')
            message->SendReply('answ');
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> guard(fMutex);
        return fReceived.size();
    }

    std::mutex fMutex;
    std::vector<BMessage> fReceived;
};

TEST(LocalMessengerTest, ComparesByTarget)
{
    CollectingLooper* looper = new CollectingLooper;
    BHandler* handler = new BHandler("h");
    // The looper has not been run, so this thread still holds the lock it was constructed with and
    // may change the handler list.
    looper->AddHandler(handler);

    BMessenger toLooper(looper);
    BMessenger again(looper);
    BMessenger toHandler(handler);
    BMessenger invalid;
    EXPECT_TRUE(toLooper == again);
    EXPECT_FALSE(toLooper != again);
    EXPECT_TRUE(toLooper != toHandler);
    // Comparing the two results with != demands that exactly one order holds, whichever it is.
    EXPECT_TRUE((toLooper < toHandler) != (toHandler < toLooper));
    EXPECT_TRUE(invalid == BMessenger());
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_FALSE(invalid.IsTargetLocal());

    BMessenger copy(toHandler);
    EXPECT_TRUE(copy == toHandler);
    EXPECT_TRUE(copy.IsTargetLocal());
    BLooper* found = NULL;
    EXPECT_EQ(handler, copy.Target(&found));
    EXPECT_EQ(looper, found);
    EXPECT_EQ(current_team(), copy.Team());

    looper->RemoveHandler(handler);
    delete handler;
    looper->Quit();
    // The messenger outlives its looper. Target() must also overwrite found, which still holds the
    // old looper's address from the call above.
    EXPECT_EQ(NULL, toLooper.Target(&found));
    EXPECT_EQ(NULL, found);
}

TEST(LocalMessengerTest, AsynchronousRepliesGoToTheReplyHandler)
{
    CollectingLooper* target = new CollectingLooper;
    CollectingLooper* replies = new CollectingLooper;
    target->Run();
    replies->Run();

    BMessage request('ask ');
    // With a reply handler the send returns without waiting for the answer, so the test has to
    // poll for it before it reads fReceived[0].
    ASSERT_EQ(B_OK, BMessenger(target).SendMessage(&request, replies));
    ASSERT_TRUE(WaitUntil([&] { return replies->Count() == 1; }));
    {
        std::lock_guard<std::mutex> guard(replies->fMutex);
        EXPECT_EQ(static_cast<uint32>('answ'), replies->fReceived[0].what);
    }

    ASSERT_EQ(B_OK, target->PostMessage('ask ', target, replies));
    // The first reply is still in the list, so the second brings the count to 2.
    EXPECT_TRUE(WaitUntil([&] { return replies->Count() == 2; }));
    // Quit() is called with the lock held and deletes the looper, so no Unlock() follows.
    if (target->Lock())
        target->Quit();
    if (replies->Lock())
        replies->Quit();
}

TEST(LocalMessengerTest, ManyThreadsSendAtOnce)
{
    CollectingLooper* looper = new CollectingLooper;
    looper->Run();
    std::atomic<int32> answered(0);
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; t++) {
        senders.emplace_back([&] {
            for (int i = 0; i < 50; i++) {
                BMessage reply;
                // This form waits for the reply, so each thread has one request outstanding at a
                // time.
                if (BMessenger(looper).SendMessage('ask ', &reply) == B_OK &&
                    reply.what == 'answ') {
                    answered++;
                }
            }
        });
    }
    for (std::thread& sender : senders)
        sender.join();
    EXPECT_EQ(200, answered);
    // 4 threads times 50 requests. No polling is needed, since each message is stored before its
    // answer is sent.
    EXPECT_EQ(200u, looper->Count());
    if (looper->Lock())
        looper->Quit();
}

TEST(InvokerTest, OwnsItsMessageAndSendsCopies)
{
    CollectingLooper* looper = new CollectingLooper;
    looper->Run();

    BInvoker invoker;
    EXPECT_EQ(NULL, invoker.Message());
    EXPECT_EQ(0u, invoker.Command());
    // With neither message nor target, the missing message decides the error; once a message is
    // set, the missing target gives B_BAD_PORT_ID.
    EXPECT_EQ(B_BAD_VALUE, invoker.Invoke());

    BMessage* message = new BMessage('invk');
    message->AddInt32("value", 3);
    // The invoker now owns the message; the test keeps the pointer only to compare and alter it.
    invoker.SetMessage(message);
    EXPECT_EQ(message, invoker.Message());
    EXPECT_EQ(static_cast<uint32>('invk'), invoker.Command());
    // Without a target there is nobody to send to.
    EXPECT_EQ(B_BAD_PORT_ID, invoker.Invoke());

    EXPECT_EQ(B_OK, invoker.SetTarget(looper));
    EXPECT_TRUE(invoker.IsTargetLocal());
    BLooper* targetLooper = NULL;
    EXPECT_EQ(looper, invoker.Target(&targetLooper));
    EXPECT_EQ(looper, targetLooper);
    EXPECT_TRUE(invoker.Messenger() == BMessenger(looper));

    EXPECT_EQ(B_OK, invoker.Invoke());
    // Changed after the first Invoke(): the looper must still see 3, which shows that a copy was
    // sent.
    message->ReplaceInt32("value", 4);
    BMessage other('othr');
    EXPECT_EQ(B_OK, invoker.InvokeNotify(&other, B_CONTROL_MODIFIED));
    ASSERT_TRUE(WaitUntil([&] { return looper->Count() == 2; }));
    {
        std::lock_guard<std::mutex> guard(looper->fMutex);
        EXPECT_EQ(static_cast<uint32>('invk'), looper->fReceived[0].what);
        EXPECT_EQ(3, looper->fReceived[0].FindInt32("value"));
        EXPECT_EQ(static_cast<uint32>('othr'), looper->fReceived[1].what);
    }

    // Replacing the message deletes the old one (the sanitizer build would see a leak).
    invoker.SetMessage(new BMessage('new '));
    EXPECT_EQ(static_cast<uint32>('new '), invoker.Command());

    BInvoker byMessenger(new BMessage('bymg'), BMessenger(looper));
    EXPECT_EQ(B_OK, byMessenger.Invoke());
    EXPECT_TRUE(WaitUntil([&] { return looper->Count() == 3; }));

    BHandler stray("stray");
    // A handler that belongs to no looper cannot be a target.
    EXPECT_EQ(B_BAD_HANDLER, invoker.SetTarget(&stray));
    if (looper->Lock())
        looper->Quit();
}

} // namespace
