// Messengers that travel in messages between this test and the peer application
// (TestPeer.cpp): each side sends through what the other gave it, and reaches the looper or
// handler that the messenger names, not only the application.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <unistd.h>

#include <Application.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

#include "TestSupport.h"

namespace {

const char* const kPeerSignature = "application/x-vnd.Test-MessengerPeer";
const char* const kOwnSignature = "application/x-vnd.Test-MessengerHome";

// Answers 'back' with "answer" = its name, and counts.
class Answering : public BLooper
{
public:
    explicit Answering(const char* name) : BLooper(name) {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != 'back') {
            BLooper::MessageReceived(message);
            return;
        }
        // The counters are updated before the reply goes out, so whoever has seen the answer also
        // sees them changed.
        fCalls++;
        fCaller = message->FindInt32("pid");
        BMessage reply(B_REPLY);
        reply.AddString("answer", Name());
        message->SendReply(&reply);
    }

    // Atomic because the looper's thread writes them and the test's thread reads them.
    std::atomic<int32> fCalls{0};
    std::atomic<int32> fCaller{0};
};

// Replies as the looper above does but counts nothing, so a message for the handler that wrongly
// ended up at the looper would show in the looper's fCalls.
class AnsweringHandler : public BHandler
{
public:
    AnsweringHandler() : BHandler("the handler") {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != 'back') {
            BHandler::MessageReceived(message);
            return;
        }
        BMessage reply(B_REPLY);
        reply.AddString("answer", Name());
        message->SendReply(&reply);
    }
};

class RemoteMessengerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a peer. "Last" is the name
        // that the tests expect from the peer's window.
        ASSERT_TRUE(fPeer.Start(kPeerSignature, {"First", "Last"}));
        ASSERT_TRUE(fPeer.WaitUntilReady());
    }

    BMessage Ask(BMessage* request)
    {
        BMessage reply;
        // Both timeouts are five seconds, one for the delivery and one for the reply, so a stuck
        // peer fails the test rather than hanging it. The check is an EXPECT because gtest's
        // ASSERT macros cannot be used in a function that returns a value; after a failure the
        // caller's own checks on the reply fail as well.
        EXPECT_EQ(B_OK, BMessenger(kPeerSignature).SendMessage(request, &reply, 5000000, 5000000));
        return reply;
    }

    BMessage PeerMessengers()
    {
        BMessage request('msgr');
        return Ask(&request);
    }

    // Declared before the peer, so it is set up first and destroyed last, after the PeerProcess
    // object.
    ScopedRosterDirectory fRoster;
    PeerProcess fPeer;
};

// This process as an application that the peer can reach, running on a thread of its own.
class RunningHome
{
public:
    RunningHome()
    {
        status_t error;
        fApplication = new BApplication(kOwnSignature, &error);
        EXPECT_EQ(B_OK, error);
        // Run() does not return until the application quits, so it gets its own thread and the
        // test's thread stays free.
        fThread = std::thread([this] { fApplication->Run(); });
    }

    ~RunningHome()
    {
        BMessage reply;
        // Passing a reply makes the send wait for an answer. The join then waits for Run() to
        // return, and only after that may the application be deleted, since its loop still uses it
        // until then.
        be_app_messenger.SendMessage(B_QUIT_REQUESTED, &reply);
        fThread.join();
        delete fApplication;
    }

private:
    BApplication* fApplication = NULL;
    std::thread fThread;
};

} // namespace

TEST_F(RemoteMessengerTest, MessengersFromTheOtherProcessReachWhatTheyName)
{
    BMessage messengers = PeerMessengers();
    // The three names differ, so the reply tells which of the peer's targets took the message.
    struct Case
    {
        const char* field;
        const char* name;
    } cases[] = {
        {"application", "application"},
        {"window", "Last"},
        {"handler", "Receiver"},
    };
    for (const Case& testCase : cases) {
        BMessenger messenger;
        ASSERT_EQ(B_OK, messengers.FindMessenger(testCase.field, &messenger)) << testCase.field;
        EXPECT_TRUE(messenger.IsValid()) << testCase.field;
        EXPECT_FALSE(messenger.IsTargetLocal()) << testCase.field;
        EXPECT_EQ(fPeer.Pid(), messenger.Team()) << testCase.field;
        BLooper* looper = NULL;
        // A looper in another process has no pointer here, so a remote messenger gives NULL for
        // its target.
        EXPECT_EQ(NULL, messenger.Target(&looper));
        BMessage request('whoa');
        BMessage reply;
        ASSERT_EQ(B_OK, messenger.SendMessage(&request, &reply, 5000000, 5000000))
            << testCase.field;
        EXPECT_STREQ(testCase.name, reply.FindString("name")) << testCase.field;
    }
}

TEST_F(RemoteMessengerTest, AMessengerToALooperThatIsGoneFails)
{
    BMessage messengers = PeerMessengers();
    BMessenger gone;
    // The messenger itself can still be read from the message; that its looper is gone only shows
    // when something is sent.
    ASSERT_EQ(B_OK, messengers.FindMessenger("gone", &gone));
    BMessage request('whoa');
    BMessage reply;
    EXPECT_EQ(B_BAD_PORT_ID, gone.SendMessage(&request, &reply, 5000000, 5000000));
    // The reply is marked as none even though the send already failed with an error.
    EXPECT_EQ(uint32(B_NO_REPLY), reply.what);
    // An asynchronous send that waits for its delivery hears that nothing took it, as for
    // a local looper that is gone; the peer carries on.
    EXPECT_EQ(B_BAD_PORT_ID, gone.SendMessage(&request, static_cast<BHandler*>(NULL), 5000000));
    // The space belongs to the constant, which is four characters long.
    BMessage ping('pid ');
    EXPECT_EQ(fPeer.Pid(), Ask(&ping).FindInt32("pid"));
}

TEST_F(RemoteMessengerTest, AMessengerStaysTheSameWhenItTravels)
{
    BMessage messengers = PeerMessengers();
    BMessenger window;
    ASSERT_EQ(B_OK, messengers.FindMessenger("window", &window));
    // Sent back to its own process, it names the same window there.
    BMessage request('echo');
    request.AddMessenger("window", window);
    BMessage echoed = Ask(&request);
    BMessenger again;
    ASSERT_EQ(B_OK, echoed.FindMessenger("window", &again));
    EXPECT_TRUE(again == window);
    BMessage whoa('whoa');
    BMessage reply;
    // Equality alone would not show that the messenger still works after the round trip, so it is
    // used once more.
    ASSERT_EQ(B_OK, again.SendMessage(&whoa, &reply, 5000000, 5000000));
    EXPECT_STREQ("Last", reply.FindString("name"));
}

TEST_F(RemoteMessengerTest, ThePeerSendsThroughMessengersToThisProcess)
{
    // Declared first, so the application is destroyed last, after the looper has quit and the
    // messengers are gone.
    RunningHome home;
    Answering* looper = new Answering("the looper");
    AnsweringHandler* handler = new AnsweringHandler;
    // A new looper is locked by the thread that made it until Run(), so the handler can be added
    // here without a Lock().
    looper->AddHandler(handler);
    looper->Run();

    struct Case
    {
        const char* name;
        BMessenger messenger;
        const char* answer;
    } cases[] = {
        {"a looper", BMessenger(NULL, looper), "the looper"},
        {"a handler of it", BMessenger(handler), "the handler"},
    };
    for (const Case& testCase : cases) {
        BMessage request('call');
        request.AddMessenger("target", testCase.messenger);
        // This thread waits in Ask() while the peer sends to the target and collects its answer.
        // That works because the looper answers on its own thread.
        BMessage reply = Ask(&request);
        EXPECT_EQ(B_OK, reply.FindInt32("status")) << testCase.name;
        // The peer reports how its own send went: the status, the kind of reply it got and the
        // name in it.
        EXPECT_EQ(int32(B_REPLY), reply.FindInt32("what")) << testCase.name;
        EXPECT_STREQ(testCase.answer, reply.FindString("answer")) << testCase.name;
    }
    // Two calls were made but only one counted: the one meant for the handler did not pass through
    // the looper's MessageReceived().
    EXPECT_EQ(1, looper->fCalls.load());
    EXPECT_EQ(fPeer.Pid(), looper->fCaller.load());

    looper->Lock();
    // Removed under the lock and before Quit(), which deletes the looper; the handler then belongs
    // to no looper and can be deleted here.
    looper->RemoveHandler(handler);
    looper->Quit();
    delete handler;
}
