// The roster directory, application socket names, lookups, and the failures of sending to
// applications that are not there.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>
#include <Messenger.h>
#include <Roster.h>
#include <RosterPrivate.h>

#include "TestSupport.h"

namespace {

const char* const kPeerSignature = "application/x-vnd.Test-RosterPeer";

int BindSocket(const BString& path)
{
    // Binding creates the socket file, but without listen nobody can connect to it. Closing the
    // descriptor leaves the file in place, which is how the tests below make a stale socket. The
    // caller owns the descriptor returned; -1 means that binding failed.
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroing the address and copying at most one byte less than the path field keeps the path
    // terminated.
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    strncpy(address.sun_path, path.String(), sizeof(address.sun_path) - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST(RosterDirectoryTest, IsCreatedPrivateWhenMissing)
{
    // This directory only provides a place to work in. The roster is then pointed at a name inside
    // it that does not exist yet, so GetRosterDirectory has to create it.
    ScopedRosterDirectory parent;
    std::string path = parent.Path() + "/roster";
    setenv("BE_ROSTER_DIR", path.c_str(), 1);
    BString found;
    ASSERT_EQ(B_OK, BPrivate::GetRosterDirectory(&found));
    EXPECT_STREQ(path.c_str(), found.String());
    struct stat status;
    ASSERT_EQ(0, stat(path.c_str(), &status));
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask keeps the permission bits alone: everything for the owner, nothing for the group or
    // others.
    EXPECT_EQ(0700u, status.st_mode & 0777);
}

TEST(RosterDirectoryTest, OneThatOthersCanWriteOrThatIsNoDirectoryIsRefused)
{
    ScopedRosterDirectory parent;
    std::string open = parent.Path() + "/open";
    ASSERT_EQ(0, mkdir(open.c_str(), 0700));
    // The mode given to mkdir is reduced by the process's umask, so the exact bits have to be set
    // by a separate chmod.
    ASSERT_EQ(0, chmod(open.c_str(), 0777));
    std::string groupWritable = parent.Path() + "/group";
    ASSERT_EQ(0, mkdir(groupWritable.c_str(), 0700));
    ASSERT_EQ(0, chmod(groupWritable.c_str(), 0770));
    std::string file = parent.Path() + "/file";
    // The scope operator is needed because the local string named open hides the function.
    int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    std::string link = parent.Path() + "/link";
    // The link leads to a directory that belongs to this test, yet it must be refused as well: the
    // path itself has to be a directory, not something that points to one.
    ASSERT_EQ(0, symlink(parent.Path().c_str(), link.c_str()));

    for (const std::string& path : {open, groupWritable, file, link}) {
        setenv("BE_ROSTER_DIR", path.c_str(), 1);
        BString found;
        EXPECT_EQ(B_PERMISSION_DENIED, BPrivate::GetRosterDirectory(&found)) << path;
        status_t error = B_OK;
        // The refusal must reach both users of the directory. An application reports the cause
        // through its error argument and InitCheck, while a messenger only says that it found no
        // target, with B_BAD_VALUE.
        BApplication application("application/x-vnd.Test-Refused", &error);
        EXPECT_EQ(B_PERMISSION_DENIED, error) << path;
        EXPECT_EQ(B_PERMISSION_DENIED, application.InitCheck()) << path;
        status_t result = B_OK;
        BMessenger messenger("application/x-vnd.Test-Refused", -1, &result);
        EXPECT_EQ(B_BAD_VALUE, result) << path;
    }
}

TEST(RosterDirectoryTest, ARefusedDirectoryIsReportedWithItsWholeMode)
{
    ScopedRosterDirectory parent;
    std::string shared = parent.Path() + "/shared";
    ASSERT_EQ(0, mkdir(shared.c_str(), 0700));
    // The leading 1 is the sticky bit. It does not make a directory that everybody can write to
    // acceptable, and the message must show it: "mode 777" would hide part of what was found.
    ASSERT_EQ(0, chmod(shared.c_str(), 01777));
    setenv("BE_ROSTER_DIR", shared.c_str(), 1);
    BString found;
    status_t status = B_OK;
    std::string printed =
        CaptureStandardError([&] { status = BPrivate::GetRosterDirectory(&found); });
    EXPECT_EQ(B_PERMISSION_DENIED, status);
    EXPECT_NE(std::string::npos, printed.find("mode 1777")) << printed;
}

// A directory that cannot be made or used is reported with the status of its cause.
TEST(RosterDirectoryTest, ADirectoryThatCannotBeMadeGivesTheStatusOfTheCause)
{
    ScopedRosterDirectory parent;
    std::string file = parent.Path() + "/file";
    int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    // Each case pairs a path with the status it should give and the errno whose text should be
    // printed. The first lacks a parent folder, the second has a plain file as its parent, and the
    // third has a name of 300 characters, more than the 255 that Linux file systems commonly
    // allow.
    struct Case
    {
        std::string path;
        status_t status;
        int error;
    } cases[] = {
        {parent.Path() + "/missing/roster", B_ENTRY_NOT_FOUND, ENOENT},
        {file + "/roster", B_NOT_A_DIRECTORY, ENOTDIR},
        {parent.Path() + "/" + std::string(300, 'n'), B_NAME_TOO_LONG, ENAMETOOLONG},
    };
    for (const Case& testCase : cases) {
        setenv("BE_ROSTER_DIR", testCase.path.c_str(), 1);
        BString found;
        status_t status = B_OK;
        std::string printed =
            CaptureStandardError([&] { status = BPrivate::GetRosterDirectory(&found); });
        EXPECT_EQ(testCase.status, status) << testCase.path;
        // The status alone does not reach somebody who reads the terminal, so the system's own
        // description of the cause must be printed too.
        EXPECT_NE(std::string::npos, printed.find(strerror(testCase.error))) << printed;
    }
}

TEST(RosterDirectoryTest, ALockThatCannotBeTakenStopsTheRegistration)
{
    ScopedRosterDirectory roster;
    // A directory in the place of the lock file cannot be opened for writing, which makes taking
    // the lock fail even for a privileged user.
    ASSERT_EQ(0, mkdir((roster.Path() + "/.lock").c_str(), 0700));
    status_t error = B_OK;
    std::string printed = CaptureStandardError(
        [&] { BApplication application("application/x-vnd.Test-Unlocked", &error); });
    EXPECT_EQ(B_IS_A_DIRECTORY, error);
    EXPECT_NE(std::string::npos, printed.find(".lock")) << printed;
    BString path;
    // The path can still be worked out without the lock, which lets the test check that no socket
    // was created there.
    ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath("application/x-vnd.Test-Unlocked", &path));
    struct stat status;
    EXPECT_NE(0, stat(path.String(), &status)) << "registered without the lock";
}

TEST(RosterNamesTest, SocketsStayInsideTheDirectoryAndFitTheAddress)
{
    ScopedRosterDirectory roster;
    // The longest signatures there are, far longer than a socket address.
    std::string longSubtype(228, 'x');
    // Same length as the other long subtype and different only in the last character. Cutting long
    // names to fit would give both the same path; the comparison at the end of the test would
    // notice.
    std::string otherLongSubtype = std::string(227, 'x') + "y";
    // Apart from the plain one, these try to leave the directory or to confuse the encoding: dots
    // that name a parent folder, a backslash, text that already looks like an escaped slash, and
    // bytes outside ASCII.
    const char* signatures[] = {
        "application/x-vnd.Plain",
        "application/..",
        "application/..\\..",
        "application/x%2fescape",
        "application/\xc3\xa9t\xc3\xa9",
    };
    std::set<std::string> paths;
    for (const char* signature : signatures) {
        BString path;
        ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath(signature, &path)) << signature;
        std::string text = path.String();
        // The path must start with the directory and a slash, and the next line allows no further
        // slash, so the socket lies directly in the directory. The strict length limit leaves room
        // for the terminating zero.
        EXPECT_EQ(roster.Path() + "/", text.substr(0, roster.Path().size() + 1)) << signature;
        EXPECT_EQ(std::string::npos, text.find('/', roster.Path().size() + 1)) << signature;
        EXPECT_LT(text.size(), sizeof(sockaddr_un::sun_path)) << signature;
        paths.insert(text);
    }
    // Five different signatures must give five paths; a set drops duplicates, so two that collided
    // would make it smaller.
    EXPECT_EQ(5u, paths.size());

    BString upper, lower, first, second;
    ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath("APPLICATION/X-VND.Case", &upper));
    ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath("application/x-vnd.case", &lower));
    // Case is folded before the name is made, so two spellings of one signature cannot register
    // side by side.
    EXPECT_EQ(upper, lower);

    ASSERT_EQ(B_OK,
              BPrivate::GetApplicationSocketPath(("application/" + longSubtype).c_str(), &first));
    ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath(("application/" + otherLongSubtype).c_str(),
                                                       &second));
    EXPECT_LT(first.Length(), static_cast<int32>(sizeof(sockaddr_un::sun_path)));
    EXPECT_NE(first, second);
}

TEST(RosterNamesTest, OnlyApplicationSignaturesAreAccepted)
{
    // The accepted form is "application/" and one subtype in any case. Another type, an empty or
    // missing subtype, a second slash, white space, an empty string and NULL are refused.
    struct Case
    {
        const char* signature;
        bool valid;
    } cases[] = {
        {"application/x-vnd.Good", true},
        {"Application/X-Vnd.Mixed", true},
        {"text/plain", false},
        {"application/", false},
        {"application", false},
        {"application/a/b", false},
        {"application/with space", false},
        {"application/tab\there", false},
        {"", false},
        {NULL, false},
    };
    ScopedRosterDirectory roster;
    for (const Case& testCase : cases) {
        const char* shown = testCase.signature != NULL ? testCase.signature : "(null)";
        EXPECT_EQ(testCase.valid, BPrivate::IsValidApplicationSignature(testCase.signature))
            << shown;
        // Only the invalid signatures are tried with a real BApplication, which has to give the
        // same verdict through its error argument.
        if (!testCase.valid) {
            status_t error = B_OK;
            BApplication application(testCase.signature, &error);
            EXPECT_EQ(B_BAD_VALUE, error) << shown;
        }
    }
    // As long as an app_info's signature can hold, and no longer.
    std::string longest = "application/" + std::string(B_MIME_TYPE_LENGTH - 1 - 12, 'a');
    EXPECT_TRUE(BPrivate::IsValidApplicationSignature(longest.c_str()));
    // One character more than the longest valid signature. The 12 above is the length of
    // "application/", and the 1 leaves room for the terminating zero.
    std::string tooLong = longest + "a";
    EXPECT_FALSE(BPrivate::IsValidApplicationSignature(tooLong.c_str()));
}

TEST(RosterLookupTest, NoApplicationUnderTheSignature)
{
    ScopedRosterDirectory roster;
    status_t result = B_OK;
    BMessenger messenger("application/x-vnd.Test-Nobody", -1, &result);
    EXPECT_EQ(B_BAD_VALUE, result);
    EXPECT_FALSE(messenger.IsValid());
    BMessage request(B_GET_PROPERTY);
    BMessage reply('junk');
    reply.AddInt32("stale", 1);
    // A messenger without a target fails like one whose application has gone, and it also clears
    // the old contents of the reply.
    EXPECT_EQ(B_BAD_PORT_ID, messenger.SendMessage(&request, &reply));
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
    EXPECT_TRUE(reply.IsEmpty());
    EXPECT_EQ(B_BAD_PORT_ID, messenger.SendMessage(&request));

    // A stale socket that nobody listens on is no application either.
    BString path;
    ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath("application/x-vnd.Test-Nobody", &path));
    int stale = BindSocket(path);
    ASSERT_GE(stale, 0);
    // From here on the socket file exists but connections to it are refused, so finding the file
    // is not enough to make a valid messenger.
    close(stale);
    BMessenger again("application/x-vnd.Test-Nobody", -1, &result);
    EXPECT_EQ(B_BAD_VALUE, result);
}

TEST(RosterLookupTest, ListenerThatAcceptsAndNeverAnswersTimesOut)
{
    ScopedRosterDirectory roster;
    const char* signature = "application/x-vnd.Test-Silent";
    BString path;
    ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath(signature, &path));
    int listener = BindSocket(path);
    ASSERT_GE(listener, 0);
    ASSERT_EQ(0, listen(listener, 8));
    std::atomic<bool> stop(false);
    std::vector<int> accepted;
    // Accepts connections and holds them open without reading or answering. The poll ends every 20
    // milliseconds so that the stop flag is noticed. The list of connections belongs to this
    // thread until it is joined; only then does the test read it.
    std::thread acceptor([&] {
        while (!stop) {
            pollfd descriptor = {listener, POLLIN, 0};
            if (poll(&descriptor, 1, 20) > 0) {
                int connection = accept(listener, NULL, NULL);
                if (connection >= 0)
                    accepted.push_back(connection);
            }
        }
    });

    status_t result = B_ERROR;
    BMessenger messenger(signature, -1, &result);
    // Connecting is enough for a valid messenger; that the listener does not answer shows only
    // when a request is sent.
    ASSERT_EQ(B_OK, result);
    BMessage request(B_GET_PROPERTY);
    request.AddSpecifier("Name");
    BMessage reply;
    bigtime_t start = system_time();
    EXPECT_EQ(B_TIMED_OUT, messenger.SendMessage(&request, &reply, 1000000, 150000));
    bigtime_t elapsed = system_time() - start;
    // The lower limit shows that the full reply timeout was waited for, and the upper one that no
    // other, longer wait took its place.
    EXPECT_GE(elapsed, 150000);
    EXPECT_LT(elapsed, 3000000);
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);

    // A request larger than the socket can buffer, to a peer that never reads: the delivery
    // timeout ends the send.
    std::vector<char> payload(4 * 1024 * 1024, 'p');
    BMessage large(B_SET_PROPERTY);
    ASSERT_EQ(B_OK, large.AddData("data", B_RAW_TYPE, payload.data(), payload.size()));
    BMessenger again(signature, -1, &result);
    ASSERT_EQ(B_OK, result);
    start = system_time();
    // The reply timeout is infinite, so the delivery timeout of 100000 microseconds is the only
    // thing that can end this call. Four megabytes do not fit into the socket's buffers, and the
    // send stays blocked with part of the message written.
    EXPECT_EQ(B_TIMED_OUT, again.SendMessage(&large, &reply, 100000, B_INFINITE_TIMEOUT));
    elapsed = system_time() - start;
    EXPECT_GE(elapsed, 100000);
    EXPECT_LT(elapsed, 3000000);
    EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
    EXPECT_EQ(B_TIMED_OUT, again.SendMessage(&large, static_cast<BHandler*>(NULL), 100000));

    // The order matters: the thread has to end before its list is read and before the listener
    // that it polls is closed.
    stop = true;
    acceptor.join();
    for (int connection : accepted)
        close(connection);
    close(listener);
}

TEST(RosterLookupTest, StaleSocketIsReplacedByANewApplication)
{
    ScopedRosterDirectory roster;
    BString path;
    ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath(kPeerSignature, &path));
    // Leaves a socket file that nobody listens on, as a killed application would. The peer below
    // must remove it before it can bind the same path.
    int stale = BindSocket(path);
    ASSERT_GE(stale, 0);
    close(stale);

    PeerProcess peer;
    ASSERT_TRUE(peer.Start(kPeerSignature));
    ASSERT_TRUE(peer.WaitUntilReady());
    BMessage request('pid ');
    BMessage reply;
    ASSERT_EQ(B_OK, BMessenger(kPeerSignature).SendMessage(&request, &reply));
    EXPECT_EQ(peer.Pid(), reply.FindInt32("pid"));
}

// A live application too busy to take connections lets its backlog fill; a second one under
// its signature must not take its socket for a dead one's.
TEST(RosterLookupTest, ABusyApplicationKeepsItsSocket)
{
    ScopedRosterDirectory roster;
    const char* signature = "application/x-vnd.Test-Busy";
    BString path;
    ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath(signature, &path));
    int busy = BindSocket(path);
    ASSERT_GE(busy, 0);
    // A backlog of one, filled: further connections are refused with EAGAIN.
    ASSERT_EQ(0, listen(busy, 0));
    // This connection is not accepted and takes the one place in the backlog, so the new
    // application's attempt to connect cannot succeed although the socket is alive.
    int waiting = BPrivate::ConnectToSocket(path.String());
    ASSERT_GE(waiting, 0);
    struct stat before;
    ASSERT_EQ(0, stat(path.String(), &before));

    status_t error = B_OK;
    {
        // The refused application is made and destroyed in its own scope, so the check afterwards
        // also covers its destructor, which must not remove a socket that belongs to another.
        BApplication application(signature, &error);
    }
    EXPECT_EQ(B_ALREADY_RUNNING, error);
    struct stat after;
    ASSERT_EQ(0, stat(path.String(), &after));
    // A replaced socket would lie under the same path; the inode number is what tells a new file
    // from the old one.
    EXPECT_EQ(before.st_ino, after.st_ino) << "the busy application's socket was replaced";
    close(waiting);
    close(busy);
}

TEST(RosterLookupTest, RunningApplicationsAreFoundByExecutableName)
{
    ScopedRosterDirectory roster;
    PeerProcess peer;
    ASSERT_TRUE(peer.Start(kPeerSignature));
    ASSERT_TRUE(peer.WaitUntilReady());

    std::vector<BPrivate::RunningApplication> applications;
    ASSERT_EQ(B_OK, BPrivate::GetRunningApplications(&applications));
    ASSERT_EQ(1u, applications.size());
    EXPECT_STREQ(kPeerSignature, applications[0].signature.String());
    EXPECT_STREQ("messaging_test_peer", applications[0].executable.String());
    EXPECT_EQ(peer.Pid(), applications[0].team);

    app_info info;
    ASSERT_EQ(B_OK, be_roster->GetRunningAppInfo(peer.Pid(), &info));
    ASSERT_NE(nullptr, info.ref.name);
    EXPECT_STREQ("messaging_test_peer", info.ref.name);
    EXPECT_STREQ(kPeerSignature, info.signature);

    status_t result;
    // Without a signature the team alone selects the application. When both are given they have to
    // agree: the signature is found below, but under another team, which gives B_BAD_TEAM_ID.
    BMessenger byTeam(NULL, peer.Pid(), &result);
    EXPECT_EQ(B_OK, result);
    EXPECT_EQ(peer.Pid(), byTeam.Team());
    BMessenger wrongTeam(kPeerSignature, peer.Pid() + 100000, &result);
    EXPECT_EQ(B_BAD_TEAM_ID, result);

    peer.Kill();
    // The vector still holds the entry from the first call, so an empty result also shows that old
    // contents are dropped and not added to.
    ASSERT_EQ(B_OK, BPrivate::GetRunningApplications(&applications));
    EXPECT_TRUE(applications.empty());
}

// Records that another program wrote beside a live application's socket. Only the record
// that its signature names, and only while it names the team that listens there, is listed:
// its team is what a messenger by team and the roster's answers trust.
TEST(RosterLookupTest, OnlyTheRecordOfTheListeningTeamIsListed)
{
    ScopedRosterDirectory roster;
    PeerProcess peer;
    ASSERT_TRUE(peer.Start(kPeerSignature));
    ASSERT_TRUE(peer.WaitUntilReady());
    BString socketPath;
    ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath(kPeerSignature, &socketPath));
    std::string ownRecord(socketPath.String());
    // The record's name follows from the socket's by exchanging the suffix, so it depends on the
    // signature. The second file below lies in the same directory under a name that no signature
    // gave it.
    ownRecord.replace(ownRecord.size() - strlen(".sock"), std::string::npos, ".app");
    std::string otherRecord = roster.Path() + "/impostor.app";
    std::string peerTeam = std::to_string(peer.Pid());

    // Each case writes one record and tells whether it should be listed. The first is the only one
    // where file, team and thread are all right. Among the others, 2147483647 is the largest
    // 32-bit team id and 2147483648 is one more, which must be refused and not wrap to a negative
    // number.
    struct
    {
        const std::string* path;
        std::string team;
        std::string thread;
        bool listed;
    } cases[] = {
        {&ownRecord, peerTeam, peerTeam, true},      {&ownRecord, "1", peerTeam, false},
        {&ownRecord, "0", peerTeam, false},          {&ownRecord, "-1", peerTeam, false},
        {&ownRecord, "", peerTeam, false},           {&ownRecord, "12x", peerTeam, false},
        {&ownRecord, "2147483647", peerTeam, false}, {&ownRecord, "2147483648", peerTeam, false},
        {&ownRecord, peerTeam, "0", false},          {&ownRecord, peerTeam, "x", false},
        {&otherRecord, peerTeam, peerTeam, false},   {&otherRecord, "1", "1", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(*testCase.path + " team \"" + testCase.team + "\" thread \"" +
                     testCase.thread + "\"");
        // Removes the peer's own record first. In the cases that write the other file, the live
        // socket is then left without a valid record, and the count must be zero.
        unlink(ownRecord.c_str());
        int fd = open(testCase.path->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // One value per line, starting with the signature, so a record in the wrong file still
        // claims the peer's signature. Only the team and thread lines change between the cases.
        std::string record = std::string(kPeerSignature) + "\nimpostor\n" + testCase.team + "\n" +
                             testCase.thread + "\n5\n-1\n-1\n";
        ASSERT_EQ(static_cast<ssize_t>(record.size()), write(fd, record.data(), record.size()));
        close(fd);

        std::vector<BPrivate::RunningApplication> applications;
        ASSERT_EQ(B_OK, BPrivate::GetRunningApplications(&applications));
        EXPECT_EQ(testCase.listed ? 1u : 0u, applications.size());
        // The peer runs and listens throughout, yet without a matching record the roster does not
        // report it. IsRunning and the list have to agree in every case.
        EXPECT_EQ(testCase.listed, be_roster->IsRunning(kPeerSignature));
        unlink(testCase.path->c_str());
    }
}

} // namespace
