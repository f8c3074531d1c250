// The connection that a process keeps to an application (KeptLink.h), and the frames one
// connection carries (LinkFrame.h): seen from the sender against a stand-in application
// that counts its connections, and from the receiver against the test peer (TestPeer.cpp)
// through a raw connection.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <AppDefs.h>
#include <LinkFrame.h>
#include <Message.h>
#include <MessageFormat.h>
#include <Messenger.h>
#include <RosterPrivate.h>

#include "TestSupport.h"

namespace {

const char* const kSignature = "application/x-vnd.Test-KeptLink";

// The token of the looper that the stand-in application hands out messengers to.
const int64 kLooperToken = 42;

// A messenger to the looper token of team, as that team puts it in a message
// (MessengerPrivate.h).
std::string FlatMessenger(pid_t team, int64 looper)
{
    std::string flat;
    auto append = [&flat](uint64 value, int bytes) {
        for (int i = 0; i < bytes; i++)
            flat.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    append(static_cast<uint32>(team), 4);
    append(static_cast<uint64>(looper), 8);
    append(0, 8);
    flat.push_back(1);
    BString signature(kSignature);
    signature.ToLower();
    flat.append(signature.String(), signature.Length() + 1);
    return flat;
}

// A stand-in application in a process of its own: it answers every frame that wants a
// reply with the index of the connection it came on ("connection", in the order they were
// accepted), the number accepted so far ("connections") and the looper the frame named
// ("looper", 0 for none), plus a messenger to its looper kLooperToken ("target") when
// asked with 'msgr'. It acknowledges every frame that wants none, except two: after 'clos'
// it closes every connection it has, as an application closes idle ones; 'noak' it reads
// whole and closes its connection without acknowledging it.
class CountingApplication
{
public:
    ~CountingApplication() { Stop(); }

    bool Start()
    {
        BString path;
        sockaddr_un address = {};
        if (BPrivate::GetApplicationSocketPath(kSignature, &path) != B_OK ||
            static_cast<size_t>(path.Length()) >= sizeof(address.sun_path)) {
            return false;
        }
        address.sun_family = AF_UNIX;
        strcpy(address.sun_path, path.String());
        // The child listens itself, so that its connections name it as their peer; the
        // parent waits until it does.
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return false;
        pid_t parent = getpid();
        fPid = fork();
        if (fPid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
            close(ready[0]);
            // A restarted application takes the place of the one before.
            unlink(address.sun_path);
            int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (listening < 0 ||
                bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
                listen(listening, 16) != 0 || write(ready[1], "", 1) != 1) {
                _exit(1);
            }
            close(ready[1]);
            _exit(Serve(listening));
        }
        close(ready[1]);
        char byte;
        bool listening = fPid > 0 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        return listening;
    }

    pid_t Pid() const { return fPid; }

    void Stop()
    {
        if (fPid <= 0)
            return;
        kill(fPid, SIGKILL);
        waitpid(fPid, NULL, 0);
        fPid = -1;
    }

private:
    struct Connection
    {
        int socket;
        int32 index;
    };

    static int Serve(int listening)
    {
        std::vector<Connection> connections;
        int32 accepted = 0;
        for (;;) {
            std::vector<pollfd> descriptors = {{listening, POLLIN, 0}};
            for (const Connection& connection : connections)
                descriptors.push_back({connection.socket, POLLIN, 0});
            if (poll(descriptors.data(), descriptors.size(), -1) <= 0)
                continue;
            std::vector<Connection> open;
            bool closeAll = false;
            for (size_t i = 1; i < descriptors.size(); i++) {
                const Connection& connection = connections[i - 1];
                if (descriptors[i].revents == 0 ||
                    Answer(connection.socket, connection.index, accepted, &closeAll)) {
                    open.push_back(connection);
                } else {
                    close(connection.socket);
                }
            }
            if (closeAll) {
                for (const Connection& connection : open)
                    close(connection.socket);
                open.clear();
            }
            if (descriptors[0].revents != 0) {
                int socket = accept4(listening, NULL, NULL, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (socket >= 0)
                    open.push_back({socket, accepted++});
            }
            connections = open;
        }
    }

    // Reads one frame and answers it; false when the connection is to be closed.
    static bool Answer(int connection, int32 index, int32 accepted, bool* closeAll)
    {
        bigtime_t deadline = BPrivate::DeadlineFor(5000000);
        char header[BPrivate::kLinkFrameHeaderSize];
        uint32 flags;
        size_t size;
        if (BPrivate::ReadAll(connection, header, sizeof(header), deadline) != B_OK ||
            BPrivate::ParseLinkFrameHeader(header, &flags, &size) != B_OK) {
            return false;
        }
        std::vector<char> body(size);
        if (BPrivate::ReadAll(connection, body.data(), size, deadline) != B_OK)
            return false;
        BPrivate::LinkTarget target;
        const char* flat;
        size_t flatSize;
        BPrivate::SplitLinkFramePayload(body.data(), size, flags, &target, &flat, &flatSize);
        BMessage message;
        if (BPrivate::UnflattenMessage(&message, flat, flatSize) != B_OK)
            return false;
        if ((flags & BPrivate::kLinkFrameWantsReply) != 0) {
            BMessage reply(B_REPLY);
            reply.AddInt32("connection", index);
            reply.AddInt32("connections", accepted);
            reply.AddInt64("looper", target.looperToken);
            if (message.what == 'msgr') {
                std::string messenger = FlatMessenger(getpid(), kLooperToken);
                reply.AddData("target", B_MESSENGER_TYPE, messenger.data(), messenger.size());
            }
            std::vector<char> frame;
            BPrivate::BuildLinkFrame(reply, 0, &frame);
            return BPrivate::WriteAll(connection, frame.data(), frame.size(), deadline) == B_OK;
        }
        if (message.what == 'noak')
            return false;
        char acknowledgement[BPrivate::kLinkFrameHeaderSize];
        BPrivate::BuildDeliveryAcknowledgement(acknowledgement);
        *closeAll = message.what == 'clos';
        return BPrivate::WriteAll(connection, acknowledgement, sizeof(acknowledgement), deadline) ==
               B_OK;
    }

    pid_t fPid = -1;
};

// The connection that a request with a new messenger came on; -1 when it failed.
int32 ConnectionOfRequest()
{
    BMessage request(B_GET_PROPERTY);
    BMessage reply;
    if (BMessenger(kSignature).SendMessage(&request, &reply, 2000000, 2000000) != B_OK)
        return -1;
    return reply.FindInt32("connection");
}

status_t SendWithoutReply(uint32 what, const BMessenger& messenger = BMessenger(kSignature))
{
    BMessage message(what);
    return messenger.SendMessage(&message, static_cast<BHandler*>(NULL), 2000000);
}

class KeptLinkTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fApplication.Start()); }

    ScopedRosterDirectory fRoster;
    CountingApplication fApplication;
};

TEST_F(KeptLinkTest, MessengersMadeForOneSignatureSendOnOneConnection)
{
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(0, ConnectionOfRequest()) << "request " << i;
    EXPECT_EQ(B_OK, SendWithoutReply('note'));
    BMessenger messenger(kSignature);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(B_OK, SendWithoutReply('note', messenger));
    BMessage request(B_GET_PROPERTY);
    BMessage reply;
    ASSERT_EQ(B_OK, BMessenger(kSignature).SendMessage(&request, &reply, 2000000, 2000000));
    EXPECT_EQ(0, reply.FindInt32("connection"));
    EXPECT_EQ(1, reply.FindInt32("connections"));
}

// A messenger that the application put in a message names a looper there: it reaches that
// looper on the connection that every messenger for the application shares, and reaches
// nothing once that application is gone, even when another runs under its signature.
TEST_F(KeptLinkTest, AMessengerToALooperThereSharesTheConnectionWhileItsApplicationRuns)
{
    BMessage request('msgr');
    BMessage reply;
    ASSERT_EQ(B_OK, BMessenger(kSignature).SendMessage(&request, &reply, 2000000, 2000000));
    BMessenger looper;
    ASSERT_EQ(B_OK, reply.FindMessenger("target", &looper));
    EXPECT_EQ(fApplication.Pid(), looper.Team());
    for (int i = 0; i < 3; i++) {
        BMessage call(B_GET_PROPERTY);
        ASSERT_EQ(B_OK, looper.SendMessage(&call, &reply, 2000000, 2000000)) << "request " << i;
        EXPECT_EQ(0, reply.FindInt32("connection")) << "request " << i;
        EXPECT_EQ(kLooperToken, reply.FindInt64("looper")) << "request " << i;
        EXPECT_EQ(B_OK, SendWithoutReply('note', looper)) << "note " << i;
    }
    BMessage plain(B_GET_PROPERTY);
    ASSERT_EQ(B_OK, BMessenger(kSignature).SendMessage(&plain, &reply, 2000000, 2000000));
    EXPECT_EQ(0, reply.FindInt32("connection"));
    EXPECT_EQ(0, reply.FindInt64("looper"));
    EXPECT_EQ(1, reply.FindInt32("connections"));

    fApplication.Stop();
    ASSERT_TRUE(fApplication.Start());
    BMessage call(B_GET_PROPERTY);
    EXPECT_EQ(B_BAD_PORT_ID, looper.SendMessage(&call, &reply, 2000000, 2000000));
    EXPECT_EQ(B_BAD_PORT_ID, SendWithoutReply('note', looper));
    // The application running now is reached through a new messenger.
    BMessenger now(kSignature);
    EXPECT_EQ(fApplication.Pid(), now.Team());
    EXPECT_EQ(B_OK, now.SendMessage(&call, &reply, 2000000, 2000000));
    EXPECT_EQ(0, reply.FindInt64("looper"));
}

TEST_F(KeptLinkTest, AMessageThatWantsNoReplyIsDeliveredOnlyOnceAcknowledged)
{
    struct Case
    {
        uint32 what;
        status_t status;
    } cases[] = {{'note', B_OK}, {'noak', B_BAD_PORT_ID}, {'note', B_OK}};
    for (const Case& testCase : cases)
        EXPECT_EQ(testCase.status, SendWithoutReply(testCase.what)) << testCase.what;
    // The connection closed without an acknowledgement was given up.
    EXPECT_EQ(1, ConnectionOfRequest());
}

TEST_F(KeptLinkTest, AConnectionThatTheApplicationClosedIsReplacedForTheNextMessage)
{
    ASSERT_EQ(0, ConnectionOfRequest());
    // Made while the connection is open: it sends on it, then finds it closed.
    BMessenger early(kSignature);
    ASSERT_EQ(B_OK, SendWithoutReply('clos', early));
    BMessage request(B_GET_PROPERTY);
    BMessage reply;
    EXPECT_EQ(B_OK, early.SendMessage(&request, &reply, 2000000, 2000000));
    EXPECT_EQ(1, reply.FindInt32("connection"));

    // A messenger made once the connection is closed connects afresh.
    ASSERT_EQ(B_OK, SendWithoutReply('clos'));
    ASSERT_TRUE(WaitUntil([] {
        BMessage probe(B_GET_PROPERTY);
        BMessage answer;
        return BMessenger(kSignature).SendMessage(&probe, &answer, 2000000, 2000000) == B_OK &&
               answer.FindInt32("connections") == 3;
    }));
    EXPECT_EQ(2, ConnectionOfRequest());
}

TEST_F(KeptLinkTest, AForkedChildSendsOnAConnectionOfItsOwn)
{
    ASSERT_EQ(0, ConnectionOfRequest());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The parent's connection is the first one; the child's comes after it.
        int32 connection = ConnectionOfRequest();
        _exit(connection > 0 && ConnectionOfRequest() == connection ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(0, ConnectionOfRequest());
}

// The receiving side: a raw connection to the test peer.
class FramesOnOneConnectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fPeer.Start(kSignature));
        ASSERT_TRUE(fPeer.WaitUntilReady());
        BString path;
        ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath(kSignature, &path));
        fConnection = BPrivate::ConnectToSocket(path.String());
        ASSERT_GE(fConnection, 0);
    }

    void TearDown() override
    {
        if (fConnection >= 0)
            close(fConnection);
    }

    status_t Write(const BMessage& message, bool wantsReply)
    {
        std::vector<char> frame;
        status_t status = BPrivate::BuildLinkFrame(
            message, wantsReply ? BPrivate::kLinkFrameWantsReply : 0, &frame);
        if (status != B_OK)
            return status;
        return BPrivate::WriteAll(fConnection, frame.data(), frame.size(),
                                  BPrivate::DeadlineFor(2000000));
    }

    status_t Ask(uint32 what, BMessage* reply)
    {
        status_t status = Write(BMessage(what), true);
        uint32 flags;
        if (status == B_OK)
            status =
                BPrivate::ReadLinkFrame(fConnection, reply, &flags, BPrivate::DeadlineFor(2000000));
        return status;
    }

    ScopedRosterDirectory fRoster;
    PeerProcess fPeer;
    int fConnection = -1;
};

TEST_F(FramesOnOneConnectionTest, AnApplicationAnswersFrameAfterFrame)
{
    for (int i = 0; i < 3; i++) {
        BMessage reply;
        ASSERT_EQ(B_OK, Ask('pid ', &reply)) << "request " << i;
        EXPECT_EQ(fPeer.Pid(), reply.FindInt32("pid")) << "request " << i;
    }
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(B_OK, Write(BMessage('note'), false));
        EXPECT_EQ(B_OK, BPrivate::WaitForDelivery(fConnection, BPrivate::DeadlineFor(2000000)))
            << "note " << i;
    }
    BMessage reply;
    ASSERT_EQ(B_OK, Ask('cnts', &reply));
    EXPECT_EQ(2, reply.FindInt32("count"));
}

TEST_F(FramesOnOneConnectionTest, TheAcknowledgementIsALoneHeader)
{
    ASSERT_EQ(B_OK, Write(BMessage('note'), false));
    char answer[BPrivate::kLinkFrameHeaderSize + 1];
    ASSERT_EQ(B_OK, BPrivate::ReadAll(fConnection, answer, BPrivate::kLinkFrameHeaderSize,
                                      BPrivate::DeadlineFor(2000000)));
    char expected[BPrivate::kLinkFrameHeaderSize];
    BPrivate::BuildDeliveryAcknowledgement(expected);
    EXPECT_EQ(0, memcmp(expected, answer, sizeof(expected)));
    // Nothing follows it.
    EXPECT_EQ(B_TIMED_OUT, BPrivate::ReadAll(fConnection, answer + sizeof(expected), 1,
                                             BPrivate::DeadlineFor(100000)));
    BMessage reply;
    ASSERT_EQ(B_OK, Ask('cnts', &reply));
    EXPECT_EQ(1, reply.FindInt32("count"));
}

} // namespace
