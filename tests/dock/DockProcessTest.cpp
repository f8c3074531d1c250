// The dock as its clients meet it: a process in a private roster, reached by BMessenger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Message.h>
#include <OS.h>

#include "DockModel.h"
#include "DockProcess.h"
#include "DockRequests.h"
#include "ProcessSignal.h"
#include "QuotedText.h"
#include "RequestLog.h"
#include "SettingsStore.h"
#include "UnreadableFiles.h"

namespace {

class DockProcessTest : public testing::Test
{
protected:
    void SetUp() override { UsePrivateRoster(); }

    void StartDock(std::vector<std::string> arguments = {}, bigtime_t timeout = 5000000)
    {
        ASSERT_TRUE(fDock.Start(fFolder, arguments, timeout)) << fDock.StandardError();
    }

    // Sends each request with a new messenger and checks its reply.
    void Run(const std::vector<RequestCase>& cases, bigtime_t timeout = 3000000)
    {
        for (const RequestCase& test : cases) {
            BMessage reply;
            ASSERT_EQ(SendToDock(test.request, &reply, timeout), B_OK) << test.description;
            EXPECT_EQ(CheckReply(test, reply), "") << test.description;
        }
    }

    BMessage Send(const BMessage& request, bigtime_t timeout = 3000000)
    {
        BMessage reply;
        EXPECT_EQ(SendToDock(request, &reply, timeout), B_OK);
        return reply;
    }

    std::vector<std::string> TabNames()
    {
        std::vector<std::string> names;
        int32 count = Send(CountTabs()).FindInt32("response");
        for (int32 i = 0; i < count; i++)
            names.push_back(Send(GetTab("Name", i)).FindString("response"));
        return names;
    }

    // Makes the dock start on a small file system of its own at folder, in a mount
    // namespace of its own, so that nothing outside sees it; false where that cannot be
    // done (it takes root and a system that allows it).
    bool UseSmallFileSystem(const std::string& folder)
    {
        if (mkdir(folder.c_str(), 0700) != 0)
            return false;
        const std::string mount = "mount -t tmpfs -o size=64k tmpfs \"$0\"";
        std::vector<std::string> launcher = {"/usr/bin/unshare", "--mount", "--propagation",
                                             "private",          "/bin/sh", "-c"};
        std::vector<std::string> probe(launcher.begin() + 1, launcher.end());
        probe.push_back(mount);
        probe.push_back(folder);
        if (access(launcher[0].c_str(), X_OK) != 0 ||
            RunProgram(launcher[0].c_str(), probe).exitStatus != 0) {
            return false;
        }
        launcher.push_back(mount + " && exec \"$@\"");
        launcher.push_back(folder);
        fDock.SetLauncher(launcher);
        return true;
    }

    // A path as the running dock sees it, seen from here through its own view of the files.
    std::string SeenInsideTheDock(const std::string& path)
    {
        return "/proc/" + std::to_string(fDock.Pid()) + "/root" + path;
    }

    // Writes a file that takes all the room left where it is; false when it cannot be made.
    static bool FillFileSystem(const std::string& path)
    {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            return false;
        char block[4096] = {};
        while (write(fd, block, sizeof(block)) > 0) {
        }
        // The last few bytes, that no whole block fits.
        while (write(fd, block, 1) > 0) {
        }
        close(fd);
        return true;
    }

    TemporaryFolder fFolder;
    DockProcess fDock;
};

// Where two long texts part, briefly: a failure that printed both would be megabytes.
std::string FirstDifference(const std::string& text, const std::string& expected)
{
    if (text == expected)
        return "";
    size_t at = std::mismatch(text.begin(), text.begin() + std::min(text.size(), expected.size()),
                              expected.begin())
                    .first -
                text.begin();
    return "byte " + std::to_string(at) + " of " + std::to_string(text.size()) + " (expected " +
           std::to_string(expected.size()) + "): \"" + text.substr(at, 40) + "\" for \"" +
           expected.substr(at, 40) + "\"";
}

// The reads that start the table, which see the defaults.
std::vector<RequestCase> DefaultReads()
{
    std::vector<RequestCase> reads;
    for (RequestCase& test : EveryRequestForm()) {
        if (test.request.what == B_SET_PROPERTY)
            break;
        reads.push_back(test);
    }
    return reads;
}

TEST_F(DockProcessTest, AnswersEveryRequestForm)
{
    StartDock();
    Run(EveryRequestForm());
}

// A window named by its index: the dock has one, at index 0, and none after it.
TEST_F(DockProcessTest, TheWindowAtIndexZeroIsTheDocksOnlyWindow)
{
    StartDock();
    for (int32 index : {0, 1}) {
        BMessage request(B_GET_PROPERTY);
        request.AddSpecifier("AutoHide");
        request.AddSpecifier("Window", index);
        BMessage reply = Send(request);
        EXPECT_EQ(reply.FindInt32("error"), index == 0 ? B_OK : B_BAD_INDEX) << index;
        EXPECT_EQ(reply.HasBool("response"), index == 0) << index;
    }
}

TEST_F(DockProcessTest, BadRequestsGetFailureReplies)
{
    StartDock();
    Run(BadRequests());
    Run(DefaultReads());
}

// Requests made of random pieces of the vocabulary, well formed or not: each gets exactly
// one reply with an int32 "error", and the dock lives on.
TEST_F(DockProcessTest, EveryRequestMadeOfRandomPiecesGetsOneReply)
{
    StartDock();
    const uint32 commands[] = {B_GET_PROPERTY,
                               B_SET_PROPERTY,
                               B_COUNT_PROPERTIES,
                               B_CREATE_PROPERTY,
                               B_DELETE_PROPERTY,
                               B_EXECUTE_PROPERTY,
                               'abcd'};
    const char* properties[] = {"AutoHide", "Name",   "FrameColor", "DockLocation",   "tab",
                                "tabs",     "Window", "",           "HideEffectDelay"};
    const int32 forms[] = {B_DIRECT_SPECIFIER,        B_INDEX_SPECIFIER, B_NAME_SPECIFIER,
                           B_REVERSE_INDEX_SPECIFIER, B_ID_SPECIFIER,    200};
    std::mt19937 random(4);
    auto pick = [&](auto& array) { return array[random() % (sizeof(array) / sizeof(array[0]))]; };
    for (int i = 0; i < 300; i++) {
        BMessage request(pick(commands));
        int32 depth = random() % 4;
        for (int32 level = 0; level < depth; level++) {
            BMessage specifier(pick(forms));
            specifier.AddString("property", pick(properties));
            if (random() % 4 != 0)
                specifier.AddInt32("index", static_cast<int32>(random() % 6) - 1);
            if (random() % 2 == 0)
                specifier.AddString("name", random() % 2 == 0 ? "Dock" : "Other");
            request.AddSpecifier(&specifier);
        }
        if (random() % 3 != 0)
            request.AddSpecifier("Window", "Dock");
        if (random() % 2 == 0)
            AddValue(&request, "data",
                     random() % 2 == 0 ? PropertyValue(true) : PropertyValue(BString("top")));
        BMessage reply;
        ASSERT_EQ(SendToDock(request, &reply), B_OK) << i;
        if (request.what == 'abcd')
            continue;
        int32 error = 0;
        EXPECT_EQ(reply.FindInt32("error", &error), B_OK) << i;
    }
    Run({{"the dock still answers", GetDock("AlwaysOnTop"), B_OK, true}});
    EXPECT_EQ(fDock.Stop(SIGTERM), 0);
}

TEST_F(DockProcessTest, TabsStayNumberedWithoutGapsAfterCreatesAndDeletes)
{
    StartDock();
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(Send(CreateTab()).FindInt32("error"), B_OK);
    EXPECT_EQ(Send(SetTab("Name", 4, BString("Mail"))).FindInt32("error"), B_OK);
    EXPECT_EQ(Send(DeleteTab(0)).FindInt32("error"), B_OK);
    EXPECT_EQ(Send(DeleteTab(4)).FindInt32("error"), B_OK);
    EXPECT_EQ(Send(DeleteTab(1)).FindInt32("error"), B_OK);
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Tab 2", "Tab 4", "Mail"}));
    EXPECT_EQ(Send(CreateTab()).FindInt32("error"), B_OK);
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Tab 2", "Tab 4", "Mail", "Tab 5"}));
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(Send(DeleteTab(0)).FindInt32("error"), B_OK);
    EXPECT_EQ(Send(DeleteTab(0)).FindInt32("error"), B_BAD_INDEX);
    EXPECT_TRUE(TabNames().empty());
}

TEST_F(DockProcessTest, SettingsSurviveARestart)
{
    StartDock();
    const rgb_color color = {1, 2, 3, 4};
    std::vector<BMessage> changes = {SetDock("DockLocation", BString("right")),
                                     SetDock("BackColor", color),
                                     SetDock("HideEffectDelay", static_cast<int32>(200000)),
                                     SetTab("Name", 1, BString("Work")),
                                     CreateTab(),
                                     SetSameColor(true)};
    for (const BMessage& change : changes)
        ASSERT_EQ(Send(change).FindInt32("error"), B_OK);
    ASSERT_EQ(fDock.Stop(SIGTERM), 0);

    StartDock();
    Run({
        {"location kept", GetDock("DockLocation"), B_OK, BString("right")},
        {"colour kept", GetDock("BackColor"), B_OK, color},
        {"delay kept", GetDock("HideEffectDelay"), B_OK, static_cast<int32>(200000)},
        {"name kept", GetTab("Name", 1), B_OK, BString("Work")},
        {"new tab kept", CountTabs(), B_OK, static_cast<int32>(4)},
        {"flag kept", GetSameColor(), B_OK, true},
    });
    EXPECT_EQ(fDock.StandardError(), "");
}

TEST_F(DockProcessTest, DamagedSettingsAreSetAsideAndDefaultsUsed)
{
    const std::string damaged = "vantrel-dock-settings 1\nDockLocation \"nowhere\"\n";
    WriteFile(fFolder.File("settings"), damaged);
    StartDock();
    Run(DefaultReads());
    std::string aside;
    for (const std::string& name : FolderEntries(fFolder.Path())) {
        if (name.rfind("settings.damaged-", 0) == 0)
            aside = name;
    }
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadFile(fFolder.File(aside.c_str())), damaged);
    EXPECT_NE(fDock.StandardError().find("damaged"), std::string::npos) << fDock.StandardError();

    // The first change writes a good file again.
    ASSERT_EQ(Send(SetDock("AutoHide", true)).FindInt32("error"), B_OK);
    EXPECT_EQ(ReadFile(fFolder.File("settings")).rfind("# ", 0), 0u);
}

TEST_F(DockProcessTest, TheLargestStateSurvivesARestart)
{
    // One tab short of the most, so that the last one comes through requests, as the model
    // makes it.
    const int32 last = DockModel::kMaxTabs - 1;
    DockModel largest = LargestModel(last);
    WriteFile(fFolder.File("settings"), SettingsStore::Format(largest).String());
    ASSERT_EQ(largest.AddTab(), B_OK);
    ASSERT_EQ(largest.SetTabProperty(last, "Name", LongestName()), B_OK);
    // Reading and writing megabytes takes seconds under the sanitizers and a busy machine.
    const bigtime_t patience = 60000000;
    ASSERT_NO_FATAL_FAILURE(StartDock({}, patience));
    BString longer = LongestName();
    longer << "x";
    Run({{"the last tab", CreateTab(), B_OK, std::nullopt},
         {"its longest name", SetTab("Name", last, LongestName()), B_OK, std::nullopt},
         {"no tab more", CreateTab(), B_NOT_ALLOWED, std::nullopt},
         {"no name longer", SetTab("Name", 0, longer), B_BAD_VALUE, std::nullopt}},
        patience);
    ASSERT_EQ(fDock.Stop(SIGTERM), 0);
    const std::string expected = SettingsStore::Format(largest).String();
    EXPECT_EQ(FirstDifference(ReadFile(fDock.SettingsPath()), expected), "");

    ASSERT_NO_FATAL_FAILURE(StartDock({}, patience));
    Run({{"every tab is back", CountTabs(), B_OK, DockModel::kMaxTabs},
         {"the first name", GetTab("Name", 0), B_OK, largest.TabName(0)},
         {"the last name", GetTab("Name", last), B_OK, LongestName()},
         // A change makes the dock write down all it holds.
         {"a change", SetDock("AutoHide", false), B_OK, std::nullopt}},
        patience);
    EXPECT_EQ(FirstDifference(ReadFile(fDock.SettingsPath()), expected), "");
    EXPECT_EQ(fDock.StandardError(), "");
}

// A settings file that exists and cannot be read would be replaced by the defaults at the
// first change: the dock does not start, says why, and leaves the file as it is.
TEST_F(DockProcessTest, RefusesToStartOnASettingsFileItCannotRead)
{
    for (const UnreadableFile& test : UnreadableFiles()) {
        std::string path = fFolder.File(test.name);
        test.make(path);
        struct stat before;
        ASSERT_EQ(lstat(path.c_str(), &before), 0) << test.name;
        ProgramResult dock = RunProgram("vantrel-dock", {"--settings", path}, 5000000);
        EXPECT_EQ(dock.exitStatus, 1) << test.name;
        EXPECT_EQ(std::count(dock.errors.begin(), dock.errors.end(), '\n'), 1) << dock.errors;
        EXPECT_NE(dock.errors.find("cannot read the settings file " + path + " ("),
                  std::string::npos)
            << dock.errors;
        EXPECT_NE(dock.errors.find(test.cause), std::string::npos) << dock.errors;
        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0) << test.name;
        EXPECT_EQ(after.st_ino, before.st_ino) << test.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << test.name;
    }
    for (const std::string& name : FolderEntries(fFolder.Path()))
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
}

// Each fault makes saves fail: the two changes made under it are refused with the save's
// status yet hold in memory, and the first change after the fault is mended writes them.
class FailedSaveTest : public DockProcessTest
{
protected:
    void ExpectSavesFailUntilMended(status_t status, const std::function<void()>& mend,
                                    const std::string& settingsFile)
    {
        // A longest name grows the file by a kilobyte.
        BMessage reply = Send(SetTab("Name", 0, LongestName('a')));
        EXPECT_EQ(reply.FindInt32("error"), status);
        EXPECT_NE(BString(reply.FindString("message")).FindFirst("not saved"), B_ERROR);
        EXPECT_EQ(Send(SetDock("DockLocation", BString("top"))).FindInt32("error"), status);
        Run({{"the change holds", GetDock("DockLocation"), B_OK, BString("top")},
             {"and the other", GetTab("Name", 0), B_OK, LongestName('a')}});
        EXPECT_NE(fDock.StandardError().find("cannot save the settings"), std::string::npos);

        mend();
        Run({{"the next save works", SetTab("Name", 0, BString("Mail")), B_OK, std::nullopt}});
        std::string text = ReadFile(settingsFile);
        EXPECT_NE(text.find("DockLocation \"top\""), std::string::npos) << text;
        EXPECT_NE(text.find("Name \"Mail\""), std::string::npos) << text;
    }
};

TEST_F(FailedSaveTest, AFileInTheFoldersPlace)
{
    std::string folder = fFolder.File("config");
    std::string settings = folder + "/settings";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    StartDock({"--settings", settings});
    ASSERT_EQ(rename(folder.c_str(), (folder + ".away").c_str()), 0);
    WriteFile(folder, "in the way\n");
    ExpectSavesFailUntilMended(
        B_NOT_A_DIRECTORY,
        [&] {
            unlink(folder.c_str());
            rename((folder + ".away").c_str(), folder.c_str());
        },
        settings);
}

TEST_F(FailedSaveTest, AReadOnlyFolder)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    std::string folder = fFolder.File("config");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    StartDock({"--settings", folder + "/settings"});
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    ExpectSavesFailUntilMended(
        B_PERMISSION_DENIED, [&] { chmod(folder.c_str(), 0700); }, folder + "/settings");
}

TEST_F(FailedSaveTest, TheFileSizeLimit)
{
    StartDock();
    Run({{"a first save", SetDock("AutoHide", false), B_OK, std::nullopt}});
    struct stat info;
    ASSERT_EQ(stat(fDock.SettingsPath().c_str(), &info), 0);
    // Room for the file as it is, not for a longest name more.
    rlimit limit = {static_cast<rlim_t>(info.st_size + 512),
                    static_cast<rlim_t>(info.st_size + 512)};
    ASSERT_EQ(prlimit(fDock.Pid(), RLIMIT_FSIZE, &limit, nullptr), 0) << strerror(errno);
    // The limit stays; the last change makes the file small again.
    ExpectSavesFailUntilMended(
        B_DEVICE_FULL, [] {}, fDock.SettingsPath());
}

TEST_F(FailedSaveTest, AFullFileSystem)
{
    std::string folder = fFolder.File("small");
    if (!UseSmallFileSystem(folder))
        GTEST_SKIP() << "cannot mount a small file system here";
    StartDock({"--settings", folder + "/settings"});
    std::string inside = SeenInsideTheDock(folder);
    std::string filler = inside + "/filler";
    ASSERT_TRUE(FillFileSystem(filler)) << strerror(errno);
    ExpectSavesFailUntilMended(
        B_DEVICE_FULL, [&] { unlink(filler.c_str()); }, inside + "/settings");
}

// What a dock killed half way through a save leaves: a temporary named as mkstemp() names
// them, beside the old settings file.
TEST_F(DockProcessTest, RemovesTheStaleTemporariesOfItsFileAtStart)
{
    WriteFile(fFolder.File("settings"), SettingsStore::Format(DockModel()).String());
    // Another file's temporary, and a name that no save gives.
    for (const char* name : {"other.new-Ab12Cd", "settings.new-Ab12C"})
        WriteFile(fFolder.File(name), "kept\n");
    for (const char* name : {"settings.new-Ab12Cd", "settings.new-0aZ9xy"})
        WriteFile(fFolder.File(name), "half a save\n");
    StartDock();
    std::vector<std::string> names = FolderEntries(fFolder.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dock-stderr", "other.new-Ab12Cd", "settings",
                                               "settings.lock", "settings.new-Ab12C"}));
}

TEST_F(DockProcessTest, EndsWithStatusZeroOnSignalsAndQuitRequests)
{
    SKIP_WHERE_SIGNALS_ARE_UNRELIABLE();
    StartDock();
    EXPECT_EQ(fDock.Stop(SIGTERM), 0);
    StartDock();
    EXPECT_EQ(fDock.Stop(SIGINT), 0);
    StartDock();
    BMessage reply;
    EXPECT_EQ(SendToDock(BMessage(B_QUIT_REQUESTED), &reply), B_OK);
    EXPECT_EQ(fDock.WaitForExit(5000000), 0);
}

TEST_F(DockProcessTest, LogsEveryRequestAndReply)
{
    std::string log = fFolder.File("log");
    StartDock({"--log", log});
    Send(SetTab("Name", 2, BString("Mail")));
    Send(GetDock("Volume"));
    Send(CountTabs());
    ASSERT_EQ(fDock.Stop(SIGTERM), 0);
    std::string expected =
        "request set Name of tab 2 of Window \"Dock\" to \"Mail\"\n"
        "reply 'RPLY' error=0\n"
        "request get Volume of Window \"Dock\"\n"
        "reply 'RPLY' error=-2147483641 (B_NAME_NOT_FOUND) message=\"the dock has no property "
        "\\\"Volume\\\"\"\n"
        "request count tabs of Window \"Dock\"\n"
        "reply 'RPLY' error=0 response=3\n";
    EXPECT_EQ(ReadFile(log).substr(0, expected.size()), expected);
}

TEST_F(DockProcessTest, FailsANamedPropertyWithTheChosenStatus)
{
    StartDock({"--fail", "AutoHide=B_BAD_INDEX", "--fail", "tab=-1"});
    EXPECT_EQ(Send(GetDock("AutoHide")).FindInt32("error"), B_BAD_INDEX);
    EXPECT_EQ(Send(SetDock("AutoHide", true)).FindInt32("error"), B_BAD_INDEX);
    EXPECT_EQ(Send(CreateTab()).FindInt32("error"), B_ERROR);
    // Faults go by property name, and "AutoHide" names a tab property too.
    EXPECT_EQ(Send(GetTab("AutoHide", 0)).FindInt32("error"), B_BAD_INDEX);
    Run({{"others answer", GetDock("AlwaysOnTop"), B_OK, true},
         {"nothing was created", CountTabs(), B_OK, static_cast<int32>(3)}});
    fDock.Stop(SIGTERM);
    StartDock();
    Run({{"the failed set changed nothing", GetDock("AutoHide"), B_OK, false}});
}

TEST_F(DockProcessTest, DelaysReplies)
{
    StartDock({"--delay", "HideEffectDelay=400"});
    bigtime_t start = system_time();
    Run({{"delayed", GetDock("HideEffectDelay"), B_OK, static_cast<int32>(1000000)}});
    EXPECT_GE(system_time() - start, 400000);
    BMessage reply;
    EXPECT_NE(SendToDock(GetDock("HideEffectDelay"), &reply, 100000) == B_OK &&
                  reply.what != B_NO_REPLY,
              true)
        << "a reply came sooner than the delay";
}

TEST_F(DockProcessTest, KeepsSilentWhenToldTo)
{
    StartDock({"--silent", "tabs"});
    BMessage reply;
    status_t status = SendToDock(CountTabs(), &reply, 300000);
    EXPECT_TRUE(status != B_OK || reply.what == B_NO_REPLY) << "the dock answered";
    EXPECT_FALSE(reply.HasInt32("error"));
    // The dock goes on answering everything else.
    Run({{"still answers", GetTab("Name", 0), B_OK, BString("Tab 1")}});
    EXPECT_EQ(fDock.Stop(SIGTERM), 0);
}

TEST_F(DockProcessTest, AnswersWithMalformedRepliesWhenToldTo)
{
    StartDock({"--omit-error", "Name", "--omit-response", "FrameColor", "--wrong-type",
               "DockLocation", "--wrong-type", "tabs"});
    BMessage reply = Send(GetTab("Name", 0));
    EXPECT_FALSE(reply.HasInt32("error"));
    EXPECT_STREQ(reply.FindString("response"), "Tab 1");

    reply = Send(GetTab("FrameColor", 0));
    EXPECT_EQ(reply.FindInt32("error"), B_OK);
    type_code type = 0;
    EXPECT_NE(reply.GetInfo("response", &type), B_OK);

    for (const BMessage& request : {GetDock("DockLocation"), CountTabs()}) {
        reply = Send(request);
        EXPECT_EQ(reply.FindInt32("error"), B_OK);
        ASSERT_EQ(reply.GetInfo("response", &type), B_OK);
        EXPECT_NE(type, request.what == B_COUNT_PROPERTIES ? B_INT32_TYPE : B_STRING_TYPE);
    }
    Run({{"others are well formed", GetDock("AutoHide"), B_OK, false}});
}

TEST_F(DockProcessTest, ExplainsItsOptionsAndRefusesBadOnes)
{
    ProgramResult help = RunProgram("vantrel-dock", {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* option : {"--settings", "--log", "--show", "--hidden", "--fail", "--delay",
                               "--silent", "--omit-error", "--omit-response", "--wrong-type"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    // The one setting that cannot do anything on Linux says so.
    EXPECT_NE(help.output.find("HideStandardDeskbar"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("has no effect here: Linux has no standard bar to hide"),
              std::string::npos)
        << help.output;
    ProgramResult bad = RunProgram("vantrel-dock", {"--fail", "AutoHide"});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.errors.find("TARGET=VALUE"), std::string::npos) << bad.errors;
    ProgramResult noLog = RunProgram("vantrel-dock", {"--settings", fFolder.File("settings"),
                                                      "--log", fFolder.File("missing/log")});
    EXPECT_EQ(noLog.exitStatus, 1);
    EXPECT_NE(noLog.errors.find("cannot open the log"), std::string::npos) << noLog.errors;
}

TEST_F(DockProcessTest, ASecondDockOnTheSameFileRefusesWhileTheFirstHoldsIt)
{
    StartDock();
    ASSERT_EQ(Send(SetDock("DockLocation", BString("left"))).FindInt32("error"), B_OK);
    std::string settings = ReadFile(fDock.SettingsPath());
    // As a save of the first dock in progress would leave it: not the second one's to remove.
    const std::string inProgress = fFolder.File("settings.new-Ab12Cd");
    WriteFile(inProgress, "half a save\n");
    // Another roster: nothing stops the second dock but the settings file.
    TemporaryFolder roster;
    std::vector<std::string> elsewhere = {"BE_ROSTER_DIR=" + roster.Path()};
    ProgramResult second =
        RunProgram("vantrel-dock", {"--settings", fDock.SettingsPath()}, 5000000, elsewhere);
    EXPECT_EQ(second.exitStatus, 1) << second.errors;
    EXPECT_NE(second.errors.find("the settings file " + fDock.SettingsPath() +
                                 " is held by process " + std::to_string(fDock.Pid())),
              std::string::npos)
        << second.errors;
    EXPECT_EQ(ReadFile(fDock.SettingsPath()), settings);
    EXPECT_EQ(ReadFile(inProgress), "half a save\n");
    Run({{"the first still answers", GetDock("DockLocation"), B_OK, BString("left")}});

    // The system drops the lock of a dock that was killed.
    fDock.Stop(SIGKILL);
    DockProcess third;
    ASSERT_TRUE(third.Start(fFolder)) << third.StandardError();
    Run({{"the next dock has the first one's settings", GetDock("DockLocation"), B_OK,
          BString("left")}});
}

// Requests that each name an 8 MB text, and the status each is refused with.
std::vector<std::pair<BMessage, status_t>> RequestsWithAHugeText()
{
    BString huge;
    huge.SetTo('x', 8 << 20);
    BMessage otherWindow(B_GET_PROPERTY);
    otherWindow.AddSpecifier("AutoHide");
    otherWindow.AddSpecifier("Window", huge.String());
    return {
        {SetTab("Name", 0, huge), B_BAD_VALUE},
        {SetDock("DockLocation", huge), B_BAD_VALUE},
        {GetDock(huge.String()), B_NAME_NOT_FOUND},
        {GetTab(huge.String(), 0), B_NAME_NOT_FOUND},
        {otherWindow, B_NAME_NOT_FOUND},
    };
}

TEST_F(DockProcessTest, FailureRepliesQuoteLittleOfAHugeValue)
{
    StartDock();
    for (const auto& [request, status] : RequestsWithAHugeText()) {
        // Megabytes each way take a while under the sanitizers.
        BMessage reply = Send(request, 30000000);
        EXPECT_EQ(reply.FindInt32("error"), status);
        EXPECT_LT(reply.FlattenedSize(), 1024);
        BString message = reply.FindString("message");
        EXPECT_NE(message.FindFirst("xxxxxxxx\"... (8388608 bytes)"), B_ERROR) << message.String();
    }
    Run({{"nothing changed", GetTab("Name", 0), B_OK, BString("Tab 1")}});
}

TEST_F(DockProcessTest, ASecondDockLeavesTheFirstAlone)
{
    StartDock();
    ASSERT_EQ(Send(SetDock("DockLocation", BString("left"))).FindInt32("error"), B_OK);
    std::string settings = ReadFile(fDock.SettingsPath());
    // The dock is a single-launch program: a second start in the same roster leaves the
    // running one in charge, says so, and ends.
    ProgramResult second =
        RunProgram("vantrel-dock", {"--settings", fDock.SettingsPath()}, 5000000);
    EXPECT_EQ(second.exitStatus, 0) << second.errors;
    EXPECT_NE(second.errors.find("already running as process"), std::string::npos) << second.errors;
    EXPECT_EQ(ReadFile(fDock.SettingsPath()), settings);
    Run({{"the first still answers", GetDock("DockLocation"), B_OK, BString("left")}});
}

// Each line quotes a little of each text, and a line of a request with very many parts is
// cut, so that what a client sends does not fill the log's disk.
TEST_F(DockProcessTest, TheLogQuotesLittleOfAHugeRequest)
{
    std::string log = fFolder.File("log");
    StartDock({"--log", log});
    std::vector<std::pair<BMessage, status_t>> requests = RequestsWithAHugeText();
    BMessage manyParts(B_GET_PROPERTY);
    manyParts.AddSpecifier("Name");
    for (int i = 0; i < 100000; i++)
        manyParts.AddSpecifier("tab", i);
    requests.push_back({manyParts, B_BAD_SCRIPT_SYNTAX});
    for (const auto& [request, status] : requests)
        EXPECT_EQ(Send(request, 30000000).FindInt32("error"), status);
    ASSERT_EQ(fDock.Stop(SIGTERM), 0);

    std::string text = ReadFile(log);
    EXPECT_LT(text.size(), 16384u);
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    // and the note of the quit at the end.
    ASSERT_EQ(lines.size(), 2 * requests.size() + 1) << text;
    for (size_t i = 0; i < requests.size(); i++) {
        const std::string& request = lines[2 * i];
        EXPECT_EQ(request.rfind("request ", 0), 0u) << request;
        EXPECT_LE(request.size(), RequestLog::kLongestLine + 32u);
        EXPECT_LE(lines[2 * i + 1].size(), RequestLog::kLongestLine + 32u);
        bool last = i == requests.size() - 1;
        EXPECT_NE(request.find(last ? "tab 50 of tab 51 of tab" : "... (8388608 bytes)"),
                  std::string::npos)
            << request;
        // Never more of the text than a failure reply quotes.
        EXPECT_EQ(request.find(std::string(kQuotedLength + 1, 'x')), std::string::npos) << request;
    }
    EXPECT_NE(lines[2 * requests.size() - 2].find("... ("), std::string::npos)
        << "the line of very many parts was not cut";
}

// The dock answers as ever on a full disk; the lines that could not be written are counted in
// the first line written once there is room again, and no line is left half written.
TEST_F(DockProcessTest, TheLogOnAFullDiskHoldsNothingUp)
{
    std::string folder = fFolder.File("small");
    if (!UseSmallFileSystem(folder))
        GTEST_SKIP() << "cannot mount a small file system here";
    StartDock({"--log", folder + "/log"});
    std::string log = SeenInsideTheDock(folder + "/log");
    std::string filler = SeenInsideTheDock(folder + "/filler");
    Send(GetDock("AutoHide"));
    ASSERT_TRUE(FillFileSystem(filler)) << strerror(errno);
    // More than the log's last page of the file system holds.
    for (int i = 0; i < 100; i++) {
        Run({{"answers on a full disk", SetTab("Name", 0, BString("Full ") << i), B_OK,
              std::nullopt}});
    }
    ASSERT_EQ(unlink(filler.c_str()), 0);
    Run({{"and after", GetTab("Name", 0), B_OK, BString("Full 99")}});

    // The log is written from a thread of its own, a moment after the reply, so where the
    // room came back among the last lines is not known; the note comes before the last.
    std::string text;
    const std::string last = "request get Name of tab 0 of Window \"Dock\"\nreply 'RPLY' "
                             "error=0 response=\"Full 99\"\n";
    EXPECT_TRUE(WaitUntil([&]() {
        text = ReadFile(log);
        return text.size() >= last.size() &&
               text.compare(text.size() - last.size(), last.size(), last) == 0;
    })) << text;
    size_t note = text.find(" could not be written here (B_DEVICE_FULL)\n");
    EXPECT_NE(note, std::string::npos) << text;
    EXPECT_LT(note, text.size() - last.size()) << text;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string line = text.substr(start, end - start);
        // A line cut short by the full disk ends there, and the next starts a line of its own.
        int kinds = 0;
        for (const char* kind : {"request ", "reply '", "note "}) {
            size_t at = line.find(kind);
            EXPECT_TRUE(at == 0 || at == std::string::npos) << line;
            kinds += at == 0;
        }
        EXPECT_EQ(kinds, 1) << line;
    }
}

TEST_F(DockProcessTest, TheLogsFolderRemovedHoldsNothingUp)
{
    std::string folder = fFolder.File("logs");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    StartDock({"--log", folder + "/log"});
    ASSERT_EQ(unlink((folder + "/log").c_str()), 0);
    ASSERT_EQ(rmdir(folder.c_str()), 0);
    for (int i = 0; i < 20; i++)
        Run({{"answers", SetTab("Name", 1, BString("Gone ") << i), B_OK, std::nullopt}});
    EXPECT_EQ(fDock.Stop(SIGTERM), 0);
}

} // namespace
