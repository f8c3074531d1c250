// The dock as its clients meet it: a process in a private roster, reached by BMessenger.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/stat.h>

#include <Message.h>
#include <OS.h>

#include "DockProcess.h"
#include "DockRequests.h"

namespace {

class DockProcessTest : public testing::Test
{
protected:
    void SetUp() override { UsePrivateRoster(); }

    void StartDock(std::vector<std::string> arguments = {})
    {
        ASSERT_TRUE(fDock.Start(fFolder, arguments)) << fDock.StandardError();
    }

    // Sends each request with a new messenger and checks its reply.
    void Run(const std::vector<RequestCase>& cases)
    {
        for (const RequestCase& test : cases) {
            BMessage reply;
            ASSERT_EQ(SendToDock(test.request, &reply), B_OK) << test.description;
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

    TemporaryFolder fFolder;
    DockProcess fDock;
};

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

TEST_F(DockProcessTest, KeepsWorkingWhenTheSettingsCannotBeKept)
{
    // A folder where the file should be: it can be neither read nor replaced.
    std::string settings = fFolder.File("settings");
    ASSERT_EQ(mkdir(settings.c_str(), 0700), 0);
    StartDock({"--settings", settings});
    Run(DefaultReads());
    Run({{"the change holds", SetDock("DockLocation", BString("top")), B_OK, std::nullopt},
         {"and is seen", GetDock("DockLocation"), B_OK, BString("top")}});
    std::string errors = fDock.StandardError();
    EXPECT_NE(errors.find("cannot read"), std::string::npos) << errors;
    EXPECT_NE(errors.find("cannot save"), std::string::npos) << errors;
    EXPECT_EQ(fDock.Stop(SIGTERM), 0);
}

TEST_F(DockProcessTest, EndsWithStatusZeroOnSignalsAndQuitRequests)
{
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
    for (const char* option : {"--settings", "--log", "--show", "--fail", "--delay", "--silent",
                               "--omit-error", "--omit-response", "--wrong-type"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    ProgramResult bad = RunProgram("vantrel-dock", {"--fail", "AutoHide"});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.errors.find("TARGET=VALUE"), std::string::npos) << bad.errors;
    ProgramResult noLog = RunProgram("vantrel-dock", {"--settings", fFolder.File("settings"),
                                                      "--log", fFolder.File("missing/log")});
    EXPECT_EQ(noLog.exitStatus, 1);
    EXPECT_NE(noLog.errors.find("cannot open the log"), std::string::npos) << noLog.errors;
}

TEST_F(DockProcessTest, ASecondDockLeavesTheFirstAlone)
{
    StartDock();
    ASSERT_EQ(Send(SetDock("DockLocation", BString("left"))).FindInt32("error"), B_OK);
    std::string settings = ReadFile(fDock.SettingsPath());
    ProgramResult second =
        RunProgram("vantrel-dock", {"--settings", fDock.SettingsPath()}, 5000000);
    EXPECT_EQ(second.exitStatus, 1) << second.errors;
    EXPECT_EQ(ReadFile(fDock.SettingsPath()), settings);
    Run({{"the first still answers", GetDock("DockLocation"), B_OK, BString("left")}});
}

} // namespace
