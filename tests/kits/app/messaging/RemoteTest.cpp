// Messaging between two processes: this test and the peer application (TestPeer.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <AppDefs.h>
#include <LinkFrame.h>
#include <Message.h>
#include <Messenger.h>
#include <RosterPrivate.h>

#include "ProcessSignal.h"
#include "TestSupport.h"

namespace {

const char* const kPeerSignature = "application/x-vnd.Test-MessagingPeer";
// In microseconds, so 0.2 seconds: long enough to tell a sleeping sender from one that keeps
// looking, short enough not to slow the suite.
const bigtime_t kShortTimeout = 200000;

// GoogleTest builds a new fixture for each test, so each one gets its own roster directory and its
// own peer process. That is why a test may kill the peer, make it hang or tell it to quit without
// harming the next one.
class RemoteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running. Waiting until the peer is
        // ready matters as much as starting it, since a messenger made before the peer has
        // registered would find no application.
        ASSERT_TRUE(fPeer.Start(kPeerSignature));
        ASSERT_TRUE(fPeer.WaitUntilReady());
    }

    // The delivery timeout is fixed at five seconds and only the wait for the reply can be
    // shortened. Both are in microseconds. A test that bounds the elapsed time at three seconds
    // thereby shows that the call did not simply run into the default timeouts.
    status_t Send(BMessage* request, BMessage* reply, bigtime_t replyTimeout = 5000000)
    {
        // The application's pattern: a new messenger for every request.
        BMessenger messenger(kPeerSignature);
        return messenger.SendMessage(request, reply, 5000000, replyTimeout);
    }

    // Gives -1 when the request fails and also when the reply has no "pid" field. No process has
    // that id, so comparing the result with fPeer.Pid() covers both failures. The code 'pid ' ends
    // in a space because it takes four characters.
    int32 PeerPid()
    {
        BMessage request('pid ');
        BMessage reply;
        if (Send(&request, &reply) != B_OK)
            return -1;
        int32 pid = -1;
        reply.FindInt32("pid", &pid);
        return pid;
    }

    // The order of these two members matters: the directory is set up before the peer object
    // exists and is torn down after the peer object is gone.
    ScopedRosterDirectory fRoster;
    PeerProcess fPeer;
};

// Fills a message with one field of every type a scripting request may carry.
void AddEveryType(BMessage* message)
{
    BMessage nested('nest');
    nested.AddString("inner", "deep");
    const uint8 color[4] = {10, 20, 30, 255};
    message->AddBool("bool", true);
    message->AddInt8("int8", -8);
    message->AddInt16("int16", -1600);
    message->AddInt32("int32", -320000);
    // A second value under the same name makes "int32" an array of two, which ExpectEveryType
    // reads back by index.
    message->AddInt32("int32", 7);
    message->AddInt64("int64", -6400000000LL);
    message->AddFloat("float", 1.5f);
    message->AddDouble("double", -2.25);
    // The two escaped bytes are one accented letter in UTF-8, so the text has five letters but six
    // bytes and would show a conversion or a wrong length on the way.
    message->AddString("string", "h\xc3\xa9llo");
    message->AddString("empty", "");
    message->AddData("color", B_RGB_COLOR_TYPE, color, sizeof(color));
    message->AddMessage("message", &nested);
}

void ExpectEveryType(const BMessage& message)
{
    // The values start out different from the expected ones, so a Find call that reports success
    // without storing anything still fails the comparison after it.
    bool boolValue = false;
    int8 int8Value = 0;
    int16 int16Value = 0;
    int32 int32Value = 0;
    int64 int64Value = 0;
    float floatValue = 0;
    double doubleValue = 0;
    BString string;
    EXPECT_EQ(B_OK, message.FindBool("bool", &boolValue));
    EXPECT_TRUE(boolValue);
    EXPECT_EQ(B_OK, message.FindInt8("int8", &int8Value));
    EXPECT_EQ(-8, int8Value);
    EXPECT_EQ(B_OK, message.FindInt16("int16", &int16Value));
    EXPECT_EQ(-1600, int16Value);
    // Index 1 asks for the second value, 7. It can only be found there if both values arrived and
    // kept their order.
    EXPECT_EQ(B_OK, message.FindInt32("int32", 1, &int32Value));
    EXPECT_EQ(7, int32Value);
    EXPECT_EQ(B_OK, message.FindInt64("int64", &int64Value));
    EXPECT_EQ(-6400000000LL, int64Value);
    EXPECT_EQ(B_OK, message.FindFloat("float", &floatValue));
    EXPECT_EQ(1.5f, floatValue);
    EXPECT_EQ(B_OK, message.FindDouble("double", &doubleValue));
    EXPECT_EQ(-2.25, doubleValue);
    EXPECT_EQ(B_OK, message.FindString("string", &string));
    EXPECT_STREQ("h\xc3\xa9llo", string.String());
    // The string still holds the text of the previous lookup, so the comparison with "" proves
    // that an empty field was really stored and not just reported as found.
    EXPECT_EQ(B_OK, message.FindString("empty", &string));
    EXPECT_STREQ("", string.String());
    const void* data = NULL;
    ssize_t size = 0;
    // These two checks are fatal because memcmp reads four bytes through the pointer. The bytes
    // 0x0a 0x14 0x1e 0xff are the 10, 20, 30, 255 that AddEveryType put in.
    ASSERT_EQ(B_OK, message.FindData("color", B_RGB_COLOR_TYPE, &data, &size));
    ASSERT_EQ(4, size);
    EXPECT_EQ(0, memcmp(data, "\x0a\x14\x1e\xff", 4));
    BMessage nested;
    ASSERT_EQ(B_OK, message.FindMessage("message", &nested));
    EXPECT_EQ(static_cast<uint32>('nest'), nested.what);
    EXPECT_STREQ("deep", nested.FindString("inner"));
}

TEST_F(RemoteTest, ScriptingRequestReachesTheNamedWindowAndTheReplyComesBackIntact)
{
    BMessage request(B_GET_PROPERTY);
    AddEveryType(&request);
    // Specifiers form a stack whose last entry is resolved first: the request goes to the window
    // named "Second", and that window is then asked for "Echo". Swapping the two calls would ask
    // for something else.
    request.AddSpecifier("Echo");
    request.AddSpecifier("Window", "Second");
    BMessage reply;
    ASSERT_EQ(B_OK, Send(&request, &reply));
    EXPECT_EQ(static_cast<uint32>(B_REPLY), reply.what);
    EXPECT_STREQ("Second", reply.FindString("result"));
    EXPECT_STREQ("Echo", reply.FindString("property"));
    EXPECT_EQ(B_OK, reply.FindInt32("error"));
    // The reply carries the request's fields back, so one check covers flattening and reading in
    // both directions.
    ExpectEveryType(reply);
}

TEST_F(RemoteTest, WindowSpecifierByIndexAndCount)
{
    struct Case
    {
        int32 index;
        const char* window;
    } cases[] = {{0, "First"}, {1, "Second"}};
    for (const Case& testCase : cases) {
        BMessage request(B_GET_PROPERTY);
        request.AddSpecifier("Echo");
        request.AddSpecifier("Window", testCase.index);
        BMessage reply;
        ASSERT_EQ(B_OK, Send(&request, &reply));
        EXPECT_STREQ(testCase.window, reply.FindString("result")) << testCase.index;
    }

    // Here "Window" is the property being counted, not a step on the way to another one, so it is
    // the only specifier. The two windows are the ones that the loop above reached as 0 and 1.
    BMessage count(B_COUNT_PROPERTIES);
    count.AddSpecifier("Window");
    BMessage reply;
    ASSERT_EQ(B_OK, Send(&count, &reply));
    EXPECT_EQ(2, reply.FindInt32("result"));
}

TEST_F(RemoteTest, UnknownWindowAndUnknownPropertyAreAnswered)
{
    // The two cases fail at different steps. "Nowhere" ends at the search for the window, while
    // "Bogus" finds the window "First" and fails there on the property. Send still gives B_OK for
    // both, because an answer did arrive; the error travels inside the reply.
    struct Case
    {
        const char* window;
        const char* property;
        uint32 what;
        status_t error;
    } cases[] = {
        {"Nowhere", "Echo", B_MESSAGE_NOT_UNDERSTOOD, B_NAME_NOT_FOUND},
        {"First", "Bogus", B_MESSAGE_NOT_UNDERSTOOD, B_BAD_SCRIPT_SYNTAX},
    };
    for (const Case& testCase : cases) {
        BMessage request(B_GET_PROPERTY);
        request.AddSpecifier(testCase.property);
        request.AddSpecifier("Window", testCase.window);
        BMessage reply;
        ASSERT_EQ(B_OK, Send(&request, &reply));
        EXPECT_EQ(testCase.what, reply.what) << testCase.window;
        EXPECT_EQ(testCase.error, reply.FindInt32("error")) << testCase.window;
        EXPECT_TRUE(reply.HasString("message")) << testCase.window;
    }

    BMessage outOfRange(B_GET_PROPERTY);
    outOfRange.AddSpecifier("Echo");
    // The valid indexes are 0 and 1, so 5 is past the end.
    outOfRange.AddSpecifier("Window", 5);
    BMessage reply;
    ASSERT_EQ(B_OK, Send(&outOfRange, &reply));
    EXPECT_EQ(B_BAD_INDEX, reply.FindInt32("error"));
}

// Requests that come one after the other make the application look for the next one for a
// moment instead of sleeping; once they stop, it must sleep.
TEST_F(RemoteTest, AnApplicationSleepsOnceRequestsStop)
{
    // Two hundred requests in a row bring the peer into the state in which it looks for the next
    // request instead of sleeping, which is the state it has to leave again.
    for (int i = 0; i < 200; i++)
        ASSERT_EQ(fPeer.Pid(), PeerPid());
    bigtime_t before = ProcessProcessorTime(fPeer.Pid());
    ASSERT_GE(before, 0);
    snooze(500000);
    // The limit is a fifth of the half second. A thread that went on looking without sleeping
    // would use close to the full 500000 and fail clearly, while a few wakeups stay far below
    // 100000.
    bigtime_t used = ProcessProcessorTime(fPeer.Pid()) - before;
    EXPECT_LT(used, 100000) << "the idle peer used " << used << " us of 500000";
}

TEST_F(RemoteTest, ReplyMayOverwriteTheRequest)
{
    BMessage message('echo');
    message.AddString("text", "same object");
    // With one object in both roles, the request has to be written out before the reply takes its
    // place. The text checked below is therefore the one that came back from the peer.
    ASSERT_EQ(B_OK, Send(&message, &message));
    EXPECT_EQ(static_cast<uint32>(B_REPLY), message.what);
    EXPECT_STREQ("same object", message.FindString("text"));
}

TEST_F(RemoteTest, AsynchronousSendsArrive)
{
    for (int i = 0; i < 3; i++) {
        BMessage note('note');
        // Without a reply to wait for, the call can return before the peer has handled the note.
        // The count has to be polled below for that reason.
        ASSERT_EQ(B_OK, BMessenger(kPeerSignature).SendMessage(&note));
    }
    int32 count = 0;
    // Each try asks the peer again. The count is captured by reference, so after a timeout the
    // last value seen is what the check below prints.
    EXPECT_TRUE(WaitUntil([&] {
        BMessage request('cnts');
        BMessage reply;
        return Send(&request, &reply) == B_OK && reply.FindInt32("count", &count) == B_OK &&
               count == 3;
    }));
    EXPECT_EQ(3, count);
}

TEST_F(RemoteTest, RequestsAreServedWhileTheQueueNeverRunsDry)
{
    BMessage spin('spin');
    spin.AddInt32("left", 20000000);
    ASSERT_EQ(B_OK, BMessenger(kPeerSignature).SendMessage(&spin));
    // Gives the peer 50 milliseconds to get into the spinning message, so that the next request
    // arrives while its queue is already occupied.
    snooze(50000);
    BMessage request('pid ');
    BMessage reply;
    // If the peer took new requests only once its queue was empty, this call would end with
    // B_TIMED_OUT after two seconds.
    EXPECT_EQ(B_OK, Send(&request, &reply, 2000000));
    EXPECT_EQ(fPeer.Pid(), reply.FindInt32("pid"));
}

TEST_F(RemoteTest, PeerThatNeverAnswersTimesOut)
{
    BMessage request('hang');
    // The reply starts out with a code and a field of its own. Finding B_NO_REPLY and no fields
    // afterwards shows that a failed send resets the reply and leaves no old contents to be taken
    // for an answer.
    BMessage reply('junk');
    reply.AddInt32("stale", 1);
    clockid_t clock = CurrentThreadClock();
    // Only this thread's processor time is measured. The limit below is 200000 / 4, so 50000
    // microseconds; a sender that kept looking for the whole timeout would use about four times
    // that.
    bigtime_t processorBefore = ProcessorTime(clock);
    bigtime_t start = system_time();
    EXPECT_EQ(B_TIMED_OUT, Send(&request, &reply, kShortTimeout));
    EXPECT_LT(system_time() - start, 3000000);
    // The sender looks for the answer only for a moment, then sleeps until the timeout.
    EXPECT_LT(ProcessorTime(clock) - processorBefore, kShortTimeout / 4);
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
    EXPECT_TRUE(reply.IsEmpty());
    // The peer still serves others.
    EXPECT_EQ(fPeer.Pid(), PeerPid());
}

TEST_F(RemoteTest, PeerThatDiesMidRequestGivesBadPortId)
{
    BMessage request('die ');
    BMessage reply;
    bigtime_t start = system_time();
    EXPECT_EQ(B_BAD_PORT_ID, Send(&request, &reply));
    // Three seconds is less than the five seconds that Send allows for the reply, so the error
    // must come from noticing the peer's death and not from waiting in vain.
    EXPECT_LT(system_time() - start, 3000000);
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
    EXPECT_TRUE(reply.IsEmpty());
}

TEST_F(RemoteTest, RestartedApplicationIsReachedByTheNextMessenger)
{
    int32 first = PeerPid();
    EXPECT_EQ(fPeer.Pid(), first);
    // A messenger made before the restart keeps aiming at the old application.
    BMessenger old(kPeerSignature);
    // The process is killed and gets no chance to clean up, so the second peer has to take over a
    // signature whose socket was left behind.
    fPeer.Kill();

    PeerProcess second;
    ASSERT_TRUE(second.Start(kPeerSignature));
    ASSERT_TRUE(second.WaitUntilReady());
    EXPECT_EQ(second.Pid(), PeerPid());

    BMessage request('pid ');
    BMessage reply;
    // The old messenger must fail and not quietly deliver to the new process, although both
    // applications use the same signature.
    EXPECT_EQ(B_BAD_PORT_ID, old.SendMessage(&request, &reply));
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
}

// A window that answers late finds the application asleep: the connection that the reply
// gives back must wake it, or the sender's next request on it would go unread.
TEST_F(RemoteTest, TheNextRequestAfterALateAnswerIsRead)
{
    // The first round makes the window answer after 300000 microseconds, long enough for the
    // application to fall asleep. The second round has no delay; it is the request that would go
    // unread if the returned connection did not wake the application.
    for (bigtime_t work : {300000, 0}) {
        BMessage request(B_GET_PROPERTY);
        request.AddInt64("work", work);
        request.AddSpecifier("Echo");
        request.AddSpecifier("Window", "First");
        BMessage reply;
        ASSERT_EQ(B_OK, Send(&request, &reply, 3000000)) << work;
        EXPECT_STREQ("First", reply.FindString("result")) << work;
    }
    EXPECT_EQ(fPeer.Pid(), PeerPid());
}

// The process keeps its connection to the application between the requests; once the
// application has quit, a new messenger finds nothing there and an old one fails at once.
TEST_F(RemoteTest, AKeptConnectionToAnApplicationThatQuitFailsCleanly)
{
    // Several rounds make sure that a connection exists and has been reused before the application
    // quits.
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(fPeer.Pid(), PeerPid());
    BMessenger old(kPeerSignature);
    BMessage quit(B_QUIT_REQUESTED);
    BMessage reply;
    ASSERT_EQ(B_OK, Send(&quit, &reply));
    int status = 0;
    // Lookups are made only after the process has ended, so they cannot meet an application that
    // is still shutting down.
    ASSERT_TRUE(fPeer.WaitForExit(&status));

    status_t result = B_OK;
    BMessenger gone(kPeerSignature, -1, &result);
    EXPECT_EQ(B_BAD_VALUE, result);
    BMessage request('pid ');
    bigtime_t start = system_time();
    EXPECT_EQ(B_BAD_PORT_ID, old.SendMessage(&request, &reply, 2000000, 2000000));
    // Both timeouts are two seconds. Ending within one shows that the dead connection was noticed
    // and not waited for.
    EXPECT_LT(system_time() - start, 1000000);
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
    // The cast picks the overload that takes a reply handler, since a bare NULL would fit a reply
    // message as well. This form does not wait for a reply, yet it has to report the lost
    // application too.
    EXPECT_EQ(B_BAD_PORT_ID, old.SendMessage(&request, static_cast<BHandler*>(NULL), 2000000));
}

TEST_F(RemoteTest, SecondApplicationUnderALiveSignatureIsRefused)
{
    PeerProcess second;
    ASSERT_TRUE(second.Start(kPeerSignature));
    std::string line;
    // The refused peer prints an error line where a working one would announce that it is ready,
    // and then exits with status 2.
    ASSERT_TRUE(second.WaitForLine(&line));
    EXPECT_EQ("error " + std::to_string(B_ALREADY_RUNNING), line);
    int status = 0;
    ASSERT_TRUE(second.WaitForExit(&status));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(2, WEXITSTATUS(status));
    // The live one kept its socket.
    EXPECT_EQ(fPeer.Pid(), PeerPid());
}

TEST_F(RemoteTest, SigtermEndsRunCleanly)
{
    SKIP_WHERE_SIGNALS_ARE_UNRELIABLE();
    ASSERT_EQ(0, SendSignal(fPeer.Pid(), SIGTERM));
    std::string line;
    ASSERT_TRUE(fPeer.WaitForLine(&line));
    EXPECT_EQ("quit", line);
    int status = 0;
    ASSERT_TRUE(fPeer.WaitForExit(&status));
    // An exit status of 0 together with the "quit" line shows that the signal was turned into an
    // ordinary quit. A process ended by the signal itself would not count as exited.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    status_t result;
    BMessenger gone(kPeerSignature, -1, &result);
    EXPECT_EQ(B_BAD_VALUE, result);
}

TEST_F(RemoteTest, SecondSignalEndsAnApplicationTooBusyToQuit)
{
    SKIP_WHERE_SIGNALS_ARE_UNRELIABLE();
    BMessage busy('busy');
    ASSERT_EQ(B_OK, BMessenger(kPeerSignature).SendMessage(&busy));
    std::string line;
    // The line tells that the peer is inside its busy handler. A signal sent earlier could find it
    // idle, and it would then quit at the first one.
    ASSERT_TRUE(fPeer.WaitForLine(&line));
    ASSERT_EQ("busy", line);
    ASSERT_EQ(0, SendSignal(fPeer.Pid(), SIGINT));
    int status = 0;
    // The first signal only asks for a quit, which the busy application cannot get to, so this
    // wait of 100 milliseconds has to run out. The second signal then ends the process directly,
    // which the status shows as death by SIGINT and not as an exit.
    EXPECT_FALSE(fPeer.WaitForExit(&status, 100000));
    ASSERT_EQ(0, SendSignal(fPeer.Pid(), SIGINT));
    ASSERT_TRUE(fPeer.WaitForExit(&status));
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGINT, WTERMSIG(status));
}

TEST_F(RemoteTest, QuitRequestFromAnotherProcessEndsTheApplication)
{
    BMessage request(B_QUIT_REQUESTED);
    BMessage reply;
    ASSERT_EQ(B_OK, Send(&request, &reply));
    EXPECT_TRUE(reply.FindBool("result"));
    int status = 0;
    ASSERT_TRUE(fPeer.WaitForExit(&status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

// Writes bytes on a raw connection to the peer and tells whether the peer closed it.
bool PeerClosesAfter(const void* data, size_t size)
{
    // A failed lookup or connection gives false, so a peer that cannot be reached is not mistaken
    // for one that closed the connection.
    BString path;
    if (BPrivate::GetApplicationSocketPath(kPeerSignature, &path) != B_OK)
        return false;
    int socket = BPrivate::ConnectToSocket(path.String());
    if (socket < 0)
        return false;
    BPrivate::WriteAll(socket, data, size, BPrivate::DeadlineFor(1000000));
    char byte;
    // The read waits for one byte that should not come. B_BAD_PORT_ID is the status for a closed
    // connection; a byte received or three seconds of silence gives another status and so false.
    status_t status = BPrivate::ReadAll(socket, &byte, 1, BPrivate::DeadlineFor(3000000));
    close(socket);
    return status == B_BAD_PORT_ID;
}

TEST_F(RemoteTest, GarbledFramesCloseOnlyTheirConnection)
{
    // Magic "BeLk", flags, size.
    const uint8 oversized[] = {'B', 'e', 'L', 'k', 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f};
    // The size, lowest byte first, is a modest 64, and the flags differ from the 1 used in the
    // other frames. Those 64 bytes are not sent, so the peer has to refuse the header without
    // waiting for them.
    const uint8 badFlags[] = {'B', 'e', 'L', 'k', 0x80, 0, 0, 0, 64, 0, 0, 0};
    const char garbage[] = "GET / HTTP/1.0\r\n\r\nthis is not a frame at all";
    // The header is in order and announces 32 bytes, which the next line supplies, making 44 in
    // all. The frame can be read completely and fails only when its contents are taken for a
    // message.
    std::vector<uint8> badMessage = {'B', 'e', 'L', 'k', 1, 0, 0, 0, 32, 0, 0, 0};
    badMessage.resize(badMessage.size() + 32, 0xab);

    struct Case
    {
        const char* name;
        const void* data;
        size_t size;
    } cases[] = {
        {"oversized", oversized, sizeof(oversized)},
        {"bad flags", badFlags, sizeof(badFlags)},
        {"garbage", garbage, sizeof(garbage)},
        {"bad message", badMessage.data(), badMessage.size()},
    };
    for (const Case& testCase : cases)
        EXPECT_TRUE(PeerClosesAfter(testCase.data, testCase.size)) << testCase.name;
    // After four broken connections the peer still answers a proper request, under the same
    // process id.
    EXPECT_EQ(fPeer.Pid(), PeerPid());
}

} // namespace
