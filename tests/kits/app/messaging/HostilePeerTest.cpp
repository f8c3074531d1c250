// Peers that misbehave towards an application: connections that stay idle or trickle,
// readers that never read their reply, floods of messages that want no reply, the largest
// frame, connections closed under a writer. The application (TestPeer.cpp) must keep
// answering everyone else promptly, keep its memory, and stay alive.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <AppDefs.h>
#include <AppListener.h>
#include <Application.h>
#include <LinkFrame.h>
#include <Message.h>
#include <MessageFormat.h>
#include <Messenger.h>
#include <RemoteQueueBudget.h>
#include <ReplyBacklog.h>
#include <RosterPrivate.h>

#include "TestSupport.h"

namespace {

const char* const kPeerSignature = "application/x-vnd.Test-HostilePeer";
// A request that nobody keeps out is answered in well under a millisecond; this leaves room
// for a loaded machine and still tells it from the seconds that a stalled peer takes.
const bigtime_t kPromptly = 500000;

int ConnectToPeer()
{
    BString path;
    if (BPrivate::GetApplicationSocketPath(kPeerSignature, &path) != B_OK)
        return -1;
    return BPrivate::ConnectToSocket(path.String());
}

// The header of a frame of the largest size that wants no reply (LinkFrame.h).
std::vector<char> LargestFrameHeader()
{
    const uint32 words[] = {BPrivate::kLinkFrameMagic, 0,
                            static_cast<uint32>(BPrivate::kMaxFlattenedSize)};
    std::vector<char> header;
    for (uint32 word : words) {
        for (int i = 0; i < 4; i++)
            header.push_back(static_cast<char>(word >> (8 * i)));
    }
    return header;
}

// Sends message on a connection of its own and leaves the connection open for the caller.
int SendFrame(const BMessage& message, bool wantsReply)
{
    std::vector<char> frame;
    if (BPrivate::BuildLinkFrame(message, wantsReply ? BPrivate::kLinkFrameWantsReply : 0,
                                 &frame) != B_OK) {
        return -1;
    }
    int connection = ConnectToPeer();
    if (connection < 0)
        return -1;
    if (BPrivate::WriteAll(connection, frame.data(), frame.size(),
                           BPrivate::DeadlineFor(5000000)) != B_OK) {
        close(connection);
        return -1;
    }
    return connection;
}

// Connections that a hostile peer keeps open: a quarter send nothing, a quarter the first
// bytes of a header, a quarter a header that announces the largest frame and then a few
// bytes of it, and a quarter a whole request, whose answer they read before they fall
// silent, as a process does with the connection it keeps to an application. Every
// connection that the application closes is opened again at once.
class IdleCrowd
{
public:
    explicit IdleCrowd(size_t size) : fSize(size) {}
    ~IdleCrowd()
    {
        fStop = true;
        if (fThread.joinable())
            fThread.join();
    }

    void Start()
    {
        fThread = std::thread([this] { _Run(); });
    }

    // Connections opened so far, renewals included.
    size_t Opened() const { return fOpened; }

private:
    int _Open(size_t index)
    {
        int connection = ConnectToPeer();
        if (connection < 0)
            return -1;
        std::vector<char> data;
        if (index % 4 == 3) {
            BPrivate::BuildLinkFrame(BMessage('pid '), BPrivate::kLinkFrameWantsReply, &data);
        } else if (index % 4 != 0) {
            // A header that announces the largest frame, then two bytes of it.
            data = LargestFrameHeader();
            data.insert(data.end(), {'x', 'y'});
            if (index % 4 == 1)
                data.resize(6);
        }
        if (!data.empty() && send(connection, data.data(), data.size(), MSG_NOSIGNAL) < 0) {
            close(connection);
            return -1;
        }
        fOpened++;
        return connection;
    }

    void _Run()
    {
        std::vector<int> connections(fSize, -1);
        std::vector<bool> answered(fSize, false);
        std::vector<pollfd> descriptors(fSize);
        while (!fStop) {
            for (size_t i = 0; i < fSize && !fStop; i++) {
                if (connections[i] < 0)
                    connections[i] = _Open(i);
                descriptors[i] = {connections[i], POLLIN, 0};
            }
            if (poll(descriptors.data(), descriptors.size(), 10) <= 0)
                continue;
            for (size_t i = 0; i < fSize; i++) {
                if (descriptors[i].revents == 0 || connections[i] < 0)
                    continue;
                // The answer to the request is read, once; anything else ends the
                // connection.
                BMessage reply;
                uint32 flags;
                if (i % 4 == 3 && !answered[i] &&
                    BPrivate::ReadLinkFrame(connections[i], &reply, &flags,
                                            BPrivate::DeadlineFor(100000)) == B_OK) {
                    answered[i] = true;
                    continue;
                }
                close(connections[i]);
                connections[i] = -1;
                answered[i] = false;
            }
        }
        for (int connection : connections) {
            if (connection >= 0)
                close(connection);
        }
    }

    size_t fSize;
    std::atomic<bool> fStop{false};
    std::atomic<size_t> fOpened{0};
    std::thread fThread;
};

class HostilePeerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fPeer.Start(kPeerSignature));
        ASSERT_TRUE(fPeer.WaitUntilReady());
    }

    // The round trip of one request as the preferences window sends it (a new messenger,
    // waiting for the reply), to the application or to one of its windows; -1 when it
    // failed.
    bigtime_t RealRequest(const char* window = NULL)
    {
        BMessage request('pid ');
        if (window != NULL) {
            request.what = B_GET_PROPERTY;
            request.AddSpecifier("Echo");
            request.AddSpecifier("Window", window);
        }
        BMessage reply;
        bigtime_t start = system_time();
        status_t status =
            BMessenger(kPeerSignature).SendMessage(&request, &reply, 5000000, 5000000);
        if (status != B_OK)
            return -1;
        if (window != NULL ? reply.FindString("result") == NULL ||
                                 strcmp(reply.FindString("result"), window) != 0
                           : reply.FindInt32("pid") != fPeer.Pid()) {
            return -1;
        }
        return system_time() - start;
    }

    void ExpectRealRequestsServed(int count, const char* situation)
    {
        for (int i = 0; i < count; i++) {
            bigtime_t elapsed = RealRequest();
            EXPECT_GE(elapsed, 0) << situation << ", request " << i;
            EXPECT_LT(elapsed, kPromptly) << situation << ", request " << i;
            snooze(10000);
        }
    }

    int64 PeerMemory() { return ResidentKilobytes(fPeer.Pid()); }

    bool PeerAlive()
    {
        int status;
        return !fPeer.WaitForExit(&status, 0);
    }

    ScopedRosterDirectory fRoster;
    PeerProcess fPeer;
};

TEST_F(HostilePeerTest, IdleAndTricklingConnectionsNeverKeepARealRequestOut)
{
    rlimit limit = {};
    getrlimit(RLIMIT_NOFILE, &limit);
    for (size_t size : {64, 1000}) {
        size = std::min<size_t>(size, limit.rlim_cur - 64);
        IdleCrowd crowd(size);
        crowd.Start();
        ASSERT_TRUE(WaitUntil([&] { return crowd.Opened() >= size; }));
        std::string situation = std::to_string(size) + " idle connections";
        ExpectRealRequestsServed(20, situation.c_str());
    }
}

TEST_F(HostilePeerTest, ReadersThatNeverReadTheirReplyStallNobodyAndPinNoMemory)
{
    ASSERT_GE(RealRequest(), 0);
    int64 before = PeerMemory();
    std::vector<int> stalled;
    for (int i = 0; i < 4; i++) {
        BMessage request('big ');
        request.AddInt32("size", 8 * 1024 * 1024);
        int connection = SendFrame(request, true);
        ASSERT_GE(connection, 0);
        stalled.push_back(connection);
    }
    // The first request waits while the peer builds the four replies (slow under the
    // sanitizers), but not for their readers: a reply that waited for its reader would hold
    // the peer for seconds each.
    bigtime_t first = RealRequest();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 4000000) << "us for the first request behind four replies of 8 MiB";
    ExpectRealRequestsServed(10, "four readers that never read");
    if (!UnderSanitizer()) {
        // What the replies pin is bounded while their readers stall, and given back once
        // they are given up.
        int64 limit = int64(BPrivate::ReplyBacklog::kMaxTotalSize / 1024) + 12 * 1024;
        EXPECT_LT(PeerMemory() - before, limit) << "KiB kept for four replies of 8 MiB";
        int64 kept = 0;
        EXPECT_TRUE(WaitUntil([&] { return (kept = PeerMemory() - before) < 12 * 1024; },
                              BPrivate::ReplyBacklog::kStallTimeout + 5000000))
            << kept << " KiB kept for four replies of 8 MiB";
    }
    for (int connection : stalled)
        close(connection);
}

TEST_F(HostilePeerTest, AReaderGetsItsReplyWholeWhetherItReadsAtOnceOrLate)
{
    struct Case
    {
        int32 size;
        bigtime_t readAfter;
        status_t status;
    } cases[] = {
        {600 * 1024, 300000, B_OK},
        {8 * 1024 * 1024, 300000, B_OK},
        {12 * 1024 * 1024, 0, B_OK},
    };
    for (const Case& testCase : cases) {
        BMessage request('big ');
        request.AddInt32("size", testCase.size);
        int connection = SendFrame(request, true);
        ASSERT_GE(connection, 0);
        if (testCase.readAfter > 0) {
            snooze(testCase.readAfter);
            ExpectRealRequestsServed(3, "a reader that reads late");
        }
        BMessage reply;
        uint32 flags = 0;
        EXPECT_EQ(testCase.status, BPrivate::ReadLinkFrame(connection, &reply, &flags,
                                                           BPrivate::DeadlineFor(5000000)))
            << testCase.size;
        if (testCase.status == B_OK) {
            const void* data = NULL;
            ssize_t size = 0;
            ASSERT_EQ(B_OK, reply.FindData("data", B_RAW_TYPE, &data, &size));
            EXPECT_EQ(testCase.size, size);
            EXPECT_EQ(std::string(size, 'b'), std::string(static_cast<const char*>(data), size));
        }
        close(connection);
    }
}

// Another process floods the peer with notes, each of which keeps the peer busy for a
// while, as a change that the dock saves would.
TEST_F(HostilePeerTest, AFloodOfMessagesThatWantNoReplyKeepsNoRealRequestWaiting)
{
    const char* const kFlooderSignature = "application/x-vnd.Test-Flooder";
    PeerProcess flooder;
    ASSERT_TRUE(flooder.Start(kFlooderSignature));
    ASSERT_TRUE(flooder.WaitUntilReady());
    struct Case
    {
        // Handled by the application itself, or handed on to a window as the dock's are.
        const char* window;
        // A sender that waits until its message is queued, or one that does not: its
        // messages wait unread at the peer, as many as it may keep open.
        bool wait;
        int32 count;
        bigtime_t work;
    } cases[] = {
        {NULL, true, 4000, 500},
        {"First", true, 4000, 500},
        {"First", false, 1000, 5000},
    };
    int32 total = 0;
    for (const Case& testCase : cases) {
        std::string shown =
            std::string(testCase.window != NULL ? "to a window" : "to the application") +
            (testCase.wait ? "" : ", not waiting");
        ASSERT_GE(RealRequest(testCase.window), 0);
        int64 before = PeerMemory();
        BMessage order('fld ');
        order.AddString("target", kPeerSignature);
        if (testCase.window != NULL)
            order.AddString("window", testCase.window);
        order.AddInt32("count", testCase.count);
        order.AddInt64("work", testCase.work);
        order.AddBool("wait", testCase.wait);
        int32 delivered = -1;
        std::thread flood([&] {
            BMessage reply;
            if (BMessenger(kFlooderSignature).SendMessage(&order, &reply) == B_OK)
                delivered = reply.FindInt32("delivered");
        });
        // Once the flood has filled whatever it can.
        snooze(200000);
        bigtime_t slowest = 0;
        int64 peakMemory = before;
        for (int i = 0; i < 10; i++) {
            bigtime_t elapsed = RealRequest(testCase.window);
            EXPECT_GE(elapsed, 0) << shown << ", request " << i;
            slowest = std::max(slowest, elapsed);
            peakMemory = std::max(peakMemory, PeerMemory());
            snooze(50000);
        }
        flood.join();
        EXPECT_LT(slowest, kPromptly) << "us for the slowest request during the flood " << shown;
        if (!UnderSanitizer()) {
            EXPECT_LT(peakMemory - before, 2 * 1024) << "KiB taken during the flood " << shown;
        }
        if (!testCase.wait)
            continue;

        // Nothing that the sender was told was delivered is lost.
        EXPECT_EQ(testCase.count, delivered) << shown;
        total += delivered;
        int32 count = -1;
        EXPECT_TRUE(WaitUntil(
            [&] {
                BMessage request('cnts');
                BMessage reply;
                return BMessenger(kPeerSignature).SendMessage(&request, &reply) == B_OK &&
                       reply.FindInt32("count", &count) == B_OK && count >= total;
            },
            20000000))
            << shown;
        EXPECT_EQ(total, count) << shown;
    }
}

TEST_F(HostilePeerTest, MemoryTakenForTheLargestFrameIsGivenBack)
{
    if (UnderSanitizer())
        GTEST_SKIP() << "the sanitizers' allocator keeps what is freed";
    ASSERT_GE(RealRequest(), 0);
    int64 before = PeerMemory();
    std::vector<char> data(BPrivate::kMaxFlattenedSize - 1024, 'd');
    for (int round = 0; round < 3; round++) {
        BMessage note('note');
        ASSERT_EQ(B_OK, note.AddData("data", B_RAW_TYPE, data.data(), data.size()));
        ASSERT_EQ(B_OK, BMessenger(kPeerSignature).SendMessage(&note));
        // Answered after the large message was handled.
        ASSERT_GE(RealRequest(), 0);
        int64 kept = 0;
        EXPECT_TRUE(WaitUntil([&] { return (kept = PeerMemory() - before) < 8 * 1024; }))
            << kept << " KiB kept after frame " << round;
    }
}

// Many senders of the largest frame at once: only as many are read as the budget for large
// frames holds; the others wait unread, and their memory stays with them.
TEST_F(HostilePeerTest, LargeFramesSentAtOnceAreReadAFewAtATime)
{
    ASSERT_GE(RealRequest(), 0);
    int64 before = PeerMemory();
    std::vector<char> header = LargestFrameHeader();
    std::vector<char> half(BPrivate::kMaxFlattenedSize / 2, 'h');
    std::vector<int> connections;
    std::vector<std::thread> senders;
    for (int i = 0; i < 6; i++) {
        int connection = ConnectToPeer();
        ASSERT_GE(connection, 0);
        connections.push_back(connection);
        // Half of each frame, then nothing: the frames never complete.
        senders.emplace_back([connection, &header, &half] {
            bigtime_t deadline = BPrivate::DeadlineFor(1000000);
            if (BPrivate::WriteAll(connection, header.data(), header.size(), deadline) == B_OK)
                BPrivate::WriteAll(connection, half.data(), half.size(), deadline);
        });
    }
    for (std::thread& sender : senders)
        sender.join();
    if (!UnderSanitizer()) {
        // Two halves of 8 MiB read, not six.
        EXPECT_LT(PeerMemory() - before, 24 * 1024) << "KiB taken by six unfinished frames";
    }
    ExpectRealRequestsServed(3, "while large frames wait");
    for (int connection : connections)
        close(connection);
}

// Connections beyond what this process may open wait in the backlog: the application makes
// room rather than spin on a socket that it cannot accept from.
TEST_F(HostilePeerTest, AnApplicationOutOfDescriptorsMakesRoomAndDoesNotSpin)
{
    if (UnderSanitizer())
        GTEST_SKIP() << "the sanitizers' checks fail in a process out of descriptors";
    rlimit limit = {64, 64};
    ASSERT_EQ(0, prlimit(fPeer.Pid(), RLIMIT_NOFILE, &limit, NULL));
    std::vector<int> idle;
    for (int i = 0; i < 100; i++) {
        int connection = ConnectToPeer();
        if (connection >= 0)
            idle.push_back(connection);
    }
    snooze(100000);
    bigtime_t before = ProcessProcessorTime(fPeer.Pid());
    ASSERT_GE(before, 0);
    ExpectRealRequestsServed(5, "out of descriptors");
    snooze(300000);
    bigtime_t used = ProcessProcessorTime(fPeer.Pid()) - before;
    EXPECT_LT(used, 200000) << "us of processor time in about 0.35 s";
    for (int connection : idle)
        close(connection);
}

// The connection that a messenger opened when it was made may be closed by a crowded
// application before the messenger sends: the send goes on a new one.
TEST_F(HostilePeerTest, AMessengerWhoseConnectionWasClosedAsIdleStillSends)
{
    BMessenger early(kPeerSignature);
    IdleCrowd crowd(BPrivate::AppListener::kMaxConnections);
    crowd.Start();
    ASSERT_TRUE(
        WaitUntil([&] { return crowd.Opened() >= BPrivate::AppListener::kMaxConnections; }));
    // Long enough for the application to close connections silent in a crowd.
    snooze(500000);
    BMessage request('pid ');
    BMessage reply;
    EXPECT_EQ(B_OK, early.SendMessage(&request, &reply, 5000000, 5000000));
    EXPECT_EQ(fPeer.Pid(), reply.FindInt32("pid"));
}

// A connection carries one frame at a time: frames written without waiting for the answers
// are refused, not queued behind one another.
TEST_F(HostilePeerTest, FramesThatDoNotWaitForTheirAnswersAreRefused)
{
    std::vector<char> frames;
    for (int i = 0; i < 50; i++) {
        BMessage note('note');
        note.AddInt64("work", 5000);
        ASSERT_EQ(B_OK, BPrivate::BuildLinkFrame(note, 0, &frames));
    }
    int connection = ConnectToPeer();
    ASSERT_GE(connection, 0);
    ASSERT_EQ(B_OK, BPrivate::WriteAll(connection, frames.data(), frames.size(),
                                       BPrivate::DeadlineFor(5000000)));
    char byte;
    EXPECT_EQ(B_BAD_PORT_ID,
              BPrivate::ReadAll(connection, &byte, 1, BPrivate::DeadlineFor(5000000)));
    close(connection);
    ExpectRealRequestsServed(3, "after frames that did not wait");
    BMessage request('cnts');
    BMessage reply;
    ASSERT_EQ(B_OK, BMessenger(kPeerSignature).SendMessage(&request, &reply, 5000000, 5000000));
    EXPECT_EQ(0, reply.FindInt32("count"));
}

TEST_F(HostilePeerTest, ASenderThatHangsUpBeforeItsReplyDoesNotHurtThePeer)
{
    for (int32 size : {64, 600 * 1024, 4 * 1024 * 1024}) {
        for (bigtime_t wait : {0, 50000}) {
            BMessage request('big ');
            request.AddInt32("size", size);
            int connection = SendFrame(request, true);
            ASSERT_GE(connection, 0);
            snooze(wait);
            close(connection);
        }
    }
    ExpectRealRequestsServed(3, "after senders hung up");
    EXPECT_TRUE(PeerAlive());
}

const char* const kKeeperSignature = "application/x-vnd.Test-Keeper";

// This process as an application that keeps every note it is sent, to answer later, as a
// handler that waits for something else before it answers does.
class KeepingApplication : public BApplication
{
public:
    explicit KeepingApplication(status_t* error) : BApplication(kKeeperSignature, error) {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != 'note') {
            BApplication::MessageReceived(message);
            return;
        }
        fKept.emplace_back(DetachCurrentMessage());
        fCount++;
    }

    std::atomic<int32> fCount{0};

private:
    std::vector<std::unique_ptr<BMessage>> fKept;
};

// What a peer may keep queued counts its messages until they are taken for dispatch, not
// until they are deleted: a peer whose messages the application keeps is not stopped.
TEST_F(HostilePeerTest, MessagesTheApplicationKeepsNoLongerCountAgainstTheirSender)
{
    status_t error;
    KeepingApplication* keeper = new KeepingApplication(&error);
    ASSERT_EQ(B_OK, error);
    std::thread loop([keeper] { keeper->Run(); });
    const int32 kNotes = 3 * BPrivate::RemoteQueueBudget::kMaxQueuedPerPeer;
    BMessage order('fld ');
    order.AddString("target", kKeeperSignature);
    order.AddInt32("count", kNotes);
    order.AddInt64("work", 0);
    order.AddBool("wait", true);
    BMessage reply;
    EXPECT_EQ(B_OK, BMessenger(kPeerSignature).SendMessage(&order, &reply, 5000000, 10000000));
    EXPECT_EQ(kNotes, reply.FindInt32("delivered"));
    EXPECT_TRUE(WaitUntil([&] { return keeper->fCount.load() == kNotes; }))
        << keeper->fCount.load() << " notes arrived";

    BMessage quitReply;
    be_app_messenger.SendMessage(B_QUIT_REQUESTED, &quitReply);
    loop.join();
    delete keeper;
}

// A listener under a signature that accepts every connection and closes it at once.
class SlammingListener
{
public:
    explicit SlammingListener(const char* signature)
    {
        BString path;
        if (BPrivate::GetApplicationSocketPath(signature, &path) != B_OK)
            return;
        fSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        strncpy(address.sun_path, path.String(), sizeof(address.sun_path) - 1);
        if (bind(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(fSocket, 8) != 0) {
            close(fSocket);
            fSocket = -1;
            return;
        }
        fThread = std::thread([this] {
            while (!fStop) {
                pollfd descriptor = {fSocket, POLLIN, 0};
                if (poll(&descriptor, 1, 20) > 0) {
                    int connection = accept(fSocket, NULL, NULL);
                    if (connection >= 0)
                        close(connection);
                }
            }
        });
    }
    ~SlammingListener()
    {
        fStop = true;
        if (fThread.joinable())
            fThread.join();
        if (fSocket >= 0)
            close(fSocket);
    }

    bool IsListening() const { return fSocket >= 0; }

private:
    int fSocket = -1;
    std::atomic<bool> fStop{false};
    std::thread fThread;
};

TEST(ClosedConnectionTest, WritingToAConnectionThePeerClosedIsAStatus)
{
    ScopedRosterDirectory roster;
    const char* signature = "application/x-vnd.Test-Slammer";
    SlammingListener listener(signature);
    ASSERT_TRUE(listener.IsListening());
    std::vector<char> payload(4 * 1024 * 1024, 'p');
    for (bool wantsReply : {true, false}) {
        BMessage message(B_SET_PROPERTY);
        ASSERT_EQ(B_OK, message.AddData("data", B_RAW_TYPE, payload.data(), payload.size()));
        status_t result = B_ERROR;
        BMessenger messenger(signature, -1, &result);
        ASSERT_EQ(B_OK, result);
        BMessage reply;
        status_t status = wantsReply ? messenger.SendMessage(&message, &reply, 3000000, 3000000)
                                     : messenger.SendMessage(&message, (BHandler*)NULL, 3000000);
        EXPECT_EQ(B_BAD_PORT_ID, status) << (wantsReply ? "with reply" : "without");
    }
}

} // namespace
