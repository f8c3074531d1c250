// BRoster's list of running applications, with real applications in a private roster
// directory: none, one, two, and one that was killed and left its socket and record behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <libgen.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <Application.h>
#include <List.h>
#include <Roster.h>
#include <RosterPrivate.h>

#include "TestSupport.h"

namespace {

const char* const kFirstSignature = "application/x-vnd.Test-RosterFirst";
const char* const kSecondSignature = "application/x-vnd.Test-RosterSecond";
// This application is started and then killed, while the one below is not started at all. Both
// must look equally absent to the roster.
const char* const kDeadSignature = "application/x-vnd.Test-RosterDead";
const char* const kNeverSignature = "application/x-vnd.Test-RosterNever";
// What the peer's resources declare (TestPeer.rdef).
const uint32 kPeerFlags = B_MULTIPLE_LAUNCH | B_BACKGROUND_APP;

// The peer's executable, as the roster names it.
entry_ref PeerExecutable()
{
    // The path is copied first because dirname may change the buffer it is given. An entry_ref
    // names a file by the device and inode of its folder plus the file's own name, hence the stat
    // on the folder.
    std::string path = MESSAGING_TEST_PEER;
    std::string folder = dirname(path.data());
    struct stat status = {};
    stat(folder.c_str(), &status);
    return entry_ref(status.st_dev, status.st_ino, "messaging_test_peer");
}

std::vector<team_id> Teams(const BList& list, int32 from = 0)
{
    // BList holds untyped pointers, and the roster stores each team id in the pointer itself, so
    // nothing is dereferenced here. Entries before index from are skipped. Sorting makes the
    // comparison independent of the order in which the roster found the applications.
    std::vector<team_id> teams;
    for (int32 i = from; i < list.CountItems(); i++)
        teams.push_back(static_cast<team_id>(reinterpret_cast<intptr_t>(list.ItemAt(i))));
    std::sort(teams.begin(), teams.end());
    return teams;
}

std::vector<team_id> AppList(const char* signature)
{
    BList list;
    be_roster->GetAppList(signature, &list);
    return Teams(list);
}

void ExpectPeerInfo(const app_info& info, pid_t peer, const char* signature)
{
    EXPECT_EQ(peer, info.team);
    // The peer makes its application on its first thread, whose id is the process's.
    EXPECT_EQ(peer, info.thread);
    EXPECT_EQ(-1, info.port);
    EXPECT_EQ(kPeerFlags, info.flags);
    EXPECT_STREQ(signature, info.signature);
    EXPECT_TRUE(info.ref == PeerExecutable()) << (info.ref.name != NULL ? info.ref.name : "");
}

// Every call about an application that does not run under signature (team, when known, was
// its team).
void ExpectNotRunning(const char* signature, team_id team)
{
    // Adds the signature to the failures reported below, which would otherwise not tell which of
    // the calls to this function failed.
    SCOPED_TRACE(signature);
    EXPECT_FALSE(be_roster->IsRunning(signature));
    EXPECT_EQ(B_ERROR, be_roster->TeamFor(signature));
    EXPECT_TRUE(AppList(signature).empty());
    app_info info;
    EXPECT_EQ(B_ERROR, be_roster->GetAppInfo(signature, &info));
    // A signature that was not started has no team to ask about and passes -1. For a team that has
    // ended, the error is B_BAD_TEAM_ID, not the B_ERROR given for a signature.
    if (team > 0) {
        EXPECT_EQ(B_BAD_TEAM_ID, be_roster->GetRunningAppInfo(team, &info));
    }
}

struct Scenario
{
    // Becomes the last part of the test's name, so it may contain only letters and digits.
    const char* name;
    std::vector<const char*> running;
    bool deadLeftBehind;
};

class RosterListTest : public testing::TestWithParam<Scenario>
{
};

TEST_P(RosterListTest, ListsWhatRunsAndNothingElse)
{
    const Scenario& scenario = GetParam();
    ScopedRosterDirectory roster;

    pid_t deadTeam = -1;
    // Starts and kills an application before the live ones are started, so that its remains
    // already lie in the directory when they register.
    if (scenario.deadLeftBehind) {
        PeerProcess dead;
        ASSERT_TRUE(dead.Start(kDeadSignature));
        ASSERT_TRUE(dead.WaitUntilReady());
        deadTeam = dead.Pid();
        dead.Kill();
        BString socketPath;
        ASSERT_EQ(B_OK, BPrivate::GetApplicationSocketPath(kDeadSignature, &socketPath));
        std::string recordPath(socketPath.String());
        // Socket and record share a name up to the suffix: the last five characters, ".sock", give
        // way to ".app".
        recordPath.replace(recordPath.size() - strlen(".sock"), std::string::npos, ".app");
        struct stat status;
        // Checks the scenario itself. If the killed peer had left nothing behind, the test would
        // pass without showing that leftovers are ignored.
        ASSERT_EQ(0, stat(socketPath.String(), &status)) << "the killed peer took its socket";
        ASSERT_EQ(0, stat(recordPath.c_str(), &status)) << "the killed peer took its record";
    }

    // The vector holds pointers, so growing it does not move a PeerProcess that is already
    // running. Being declared after the roster directory, the peers are also destroyed before it.
    std::vector<std::unique_ptr<PeerProcess>> peers;
    std::vector<team_id> liveTeams;
    for (const char* signature : scenario.running) {
        peers.push_back(std::make_unique<PeerProcess>());
        ASSERT_TRUE(peers.back()->Start(signature));
        ASSERT_TRUE(peers.back()->WaitUntilReady());
        liveTeams.push_back(peers.back()->Pid());
    }
    std::sort(liveTeams.begin(), liveTeams.end());

    // The list's own items stay, ahead of the teams.
    BList all;
    // The address of a local variable serves as an item that was in the list before the call. The
    // teams must be added after it, so Teams starts at index 1.
    int marker = 0;
    all.AddItem(&marker);
    be_roster->GetAppList(&all);
    ASSERT_GE(all.CountItems(), 1);
    EXPECT_EQ(&marker, all.ItemAt(0));
    EXPECT_EQ(liveTeams, Teams(all, 1));

    for (size_t i = 0; i < scenario.running.size(); i++) {
        const char* signature = scenario.running[i];
        pid_t team = peers[i]->Pid();
        SCOPED_TRACE(signature);
        EXPECT_TRUE(be_roster->IsRunning(signature));
        EXPECT_EQ(team, be_roster->TeamFor(signature));
        EXPECT_EQ(std::vector<team_id>{team}, AppList(signature));
        // The upper case form must find the same application, yet the info it returns has to carry
        // the signature as the application registered it.
        BString upper(signature);
        upper.ToUpper();
        EXPECT_EQ(std::vector<team_id>{team}, AppList(upper.String())) << "signatures have no case";

        app_info bySignature;
        ASSERT_EQ(B_OK, be_roster->GetAppInfo(upper.String(), &bySignature));
        ExpectPeerInfo(bySignature, team, signature);
        app_info byTeam;
        ASSERT_EQ(B_OK, be_roster->GetRunningAppInfo(team, &byTeam));
        ExpectPeerInfo(byTeam, team, signature);
    }

    entry_ref executable = PeerExecutable();
    // All peers run the same executable, so with two of them the roster may name either one. The
    // test accepts any live team, but the info must then describe the team that TeamFor gave.
    EXPECT_EQ(!liveTeams.empty(), be_roster->IsRunning(&executable));
    team_id byExecutable = be_roster->TeamFor(&executable);
    if (liveTeams.empty()) {
        EXPECT_EQ(B_ERROR, byExecutable);
    } else {
        EXPECT_NE(liveTeams.end(), std::find(liveTeams.begin(), liveTeams.end(), byExecutable));
        app_info info;
        ASSERT_EQ(B_OK, be_roster->GetAppInfo(&executable, &info));
        EXPECT_EQ(byExecutable, info.team);
    }
    // The folder is right and the name is not, so a match on the folder alone would be caught
    // here.
    entry_ref elsewhere(executable.device, executable.directory, "other_program");
    EXPECT_EQ(B_ERROR, be_roster->TeamFor(&elsewhere));

    ExpectNotRunning(kDeadSignature, deadTeam);
    ExpectNotRunning(kNeverSignature, -1);
}

// With both flags of deadLeftBehind, the cases cover leftovers alone and leftovers beside live
// applications, where a dead one might be listed or hide a live one.
INSTANTIATE_TEST_SUITE_P(
    Applications, RosterListTest,
    testing::Values(Scenario{"None", {}, false}, Scenario{"One", {kFirstSignature}, false},
                    Scenario{"Two", {kFirstSignature, kSecondSignature}, false},
                    Scenario{"OnlyADead", {}, true},
                    Scenario{"TwoAndADead", {kFirstSignature, kSecondSignature}, true}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(RosterArgumentsTest, NullNamesNoApplication)
{
    ScopedRosterDirectory roster;
    PeerProcess peer;
    // With an application running, a refusal below comes from the NULL argument and not from an
    // empty roster.
    ASSERT_TRUE(peer.Start(kFirstSignature));
    ASSERT_TRUE(peer.WaitUntilReady());
    app_info info;
    entry_ref executable = PeerExecutable();

    // The casts choose between the overloads for a signature and for an executable, which a bare
    // NULL would leave ambiguous.
    EXPECT_FALSE(be_roster->IsRunning(static_cast<const char*>(NULL)));
    EXPECT_FALSE(be_roster->IsRunning(static_cast<entry_ref*>(NULL)));
    EXPECT_EQ(B_BAD_VALUE, be_roster->TeamFor(static_cast<const char*>(NULL)));
    EXPECT_EQ(B_BAD_VALUE, be_roster->TeamFor(static_cast<entry_ref*>(NULL)));
    EXPECT_EQ(B_BAD_VALUE, be_roster->GetAppInfo(static_cast<const char*>(NULL), &info));
    EXPECT_EQ(B_BAD_VALUE, be_roster->GetAppInfo(kFirstSignature, NULL));
    EXPECT_EQ(B_BAD_VALUE, be_roster->GetAppInfo(static_cast<entry_ref*>(NULL), &info));
    EXPECT_EQ(B_BAD_VALUE, be_roster->GetAppInfo(&executable, NULL));
    EXPECT_EQ(B_BAD_VALUE, be_roster->GetRunningAppInfo(peer.Pid(), NULL));
    be_roster->GetAppList(NULL);
    be_roster->GetAppList(kFirstSignature, NULL);
    BList list;
    be_roster->GetAppList(NULL, &list);
    EXPECT_TRUE(list.IsEmpty());
    // All refused calls above share this info. Its team is still the -1 it was constructed with,
    // so none of them wrote to it.
    EXPECT_EQ(-1, info.team) << "a refused call filled the info";
}

TEST(RosterArgumentsTest, ApplicationDescribesItselfAsTheRosterListsIt)
{
    ScopedRosterDirectory roster;
    app_info info;
    {
        // The inner scope ends the application's life before the last check, which expects its
        // deletion to have removed it from the roster.
        status_t error = B_OK;
        BApplication application("application/x-vnd.Test-RosterSelf", &error);
        ASSERT_EQ(B_OK, error);
        EXPECT_EQ(B_BAD_VALUE, application.GetAppInfo(NULL));
        ASSERT_EQ(B_OK, application.GetAppInfo(&info));
        EXPECT_EQ(getpid(), info.team);
        EXPECT_EQ(gettid(), info.thread);
        EXPECT_STREQ("application/x-vnd.Test-RosterSelf", info.signature);
        ASSERT_NE(nullptr, info.ref.name);
        EXPECT_STREQ("messaging_tests", info.ref.name);
        // The test has no resources: no launch flags declared.
        EXPECT_EQ(static_cast<uint32>(B_MULTIPLE_LAUNCH), info.flags);

        // A second application under the same signature is refused even within one process. The
        // refused object can still be called, but it has no info to give and answers B_NO_INIT.
        status_t refusedError = B_OK;
        BApplication refused("application/x-vnd.Test-RosterSelf", &refusedError);
        EXPECT_NE(B_OK, refusedError);
        EXPECT_EQ(B_NO_INIT, refused.GetAppInfo(&info));
    }
    EXPECT_FALSE(be_roster->IsRunning("application/x-vnd.Test-RosterSelf"))
        << "still listed after the application was deleted";
}

} // namespace
