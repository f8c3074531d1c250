// bescript against a running dock, both as processes, for each verb.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <OS.h>

#include "DockProcess.h"

// GalleryProcess::Start hands this to posix_spawn, so the gallery inherits this process's
// environment as it stands once UsePrivateRoster() has run.
extern char** environ;

namespace {

const char* const kDock = "application/x-vnd.Be-TSKB";

// Gives every test its own folder and its own freshly started dock, because gtest builds a new
// fixture object for each TEST_F. A test may therefore change, or even quit, its dock without
// upsetting the others, and can count on the dock's starting state.
class BescriptTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UsePrivateRoster();
        // A fatal failure in SetUp makes gtest skip the test body, so a dock that did not start is
        // reported once, with its own error output.
        ASSERT_TRUE(fDock.Start(fFolder)) << fDock.StandardError();
    }

    static ProgramResult Script(std::vector<std::string> arguments)
    {
        return RunProgram("bescript", arguments);
    }

    // The one line --value prints, without its newline.
    static std::string Value(std::vector<std::string> arguments)
    {
        // Options are recognised only ahead of the application, so the flag has to go in at the
        // very front.
        arguments.insert(arguments.begin(), "--value");
        ProgramResult result = Script(arguments);
        // These are EXPECT and not ASSERT because gtest's fatal assertions need a function
        // returning void.
        EXPECT_EQ(result.exitStatus, 0) << result.errors;
        // Calling back() on an empty string is undefined, so a blank stands in for it; the
        // comparison then fails as an ordinary test failure.
        EXPECT_EQ(result.output.empty() ? ' ' : result.output.back(), '\n');
        return result.output.substr(0, result.output.find('\n'));
    }

    // Declared before fDock, so it is destroyed after it: the folder outlives the dock object that
    // was started in it.
    TemporaryFolder fFolder;
    DockProcess fDock;
};

TEST_F(BescriptTest, GetPrintsTheReplyDump)
{
    ProgramResult result = Script({kDock, "get", "AutoHide", "of", "Window", "Dock"});
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_NE(result.output.find("BMessage: what = RPLY"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("response"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("error"), std::string::npos) << result.output;
}

TEST_F(BescriptTest, EachVerbReachesTheDock)
{
    // These starting values are the baseline. The sets below use different ones, so reading them
    // back proves that the requests took effect.
    EXPECT_EQ(Value({kDock, "get", "AutoHide", "of", "Window", "Dock"}), "false");
    EXPECT_EQ(Value({kDock, "get", "HideEffectDelay", "of", "Window", "Dock"}), "1000000");
    EXPECT_EQ(Value({kDock, "get", "DockLocation", "of", "Window", "Dock"}), "bottom");
    // Here the whole request is a single specifier, the property Window with the name Dock,
    // without any "of".
    EXPECT_EQ(Value({kDock, "get", "Window", "Dock"}), "false");

    // The order counts: tab 2 is renamed while it still has that index, the new tab is created
    // next, and deleting tab 0 last shifts the remaining tabs down by one. The checks after the
    // loop rely on those shifts.
    const std::vector<std::vector<std::string>> sets = {
        {"set", "Name", "of", "tab", "2", "of", "Window", "Dock", "to", "Mail"},
        {"set", "BackColor", "of", "Window", "Dock", "to", "#0a141eff"},
        {"set", "FrameColor", "of", "tab", "0", "of", "Window", "Dock", "to", "rgb(1,2,3,255)"},
        {"set", "HideEffectDelay", "of", "Window", "Dock", "to", "5000000"},
        {"set", "AutoHide", "of", "Window", "Dock", "to", "true"},
        {"set", "DockLocation", "of", "Window", "Dock", "to", "top"},
        {"create", "tab", "of", "Window", "Dock"},
        {"delete", "tab", "0", "of", "Window", "Dock"},
    };
    // Taken by value because the signature is inserted into it; after that, arguments[1] is the
    // verb.
    for (std::vector<std::string> arguments : sets) {
        arguments.insert(arguments.begin(), kDock);
        ProgramResult result = Script(arguments);
        EXPECT_EQ(result.exitStatus, 0)
            << arguments[1] << " " << arguments[2] << ": " << result.output << result.errors;
    }
    // This is the tab renamed as number 2, which moved to 1 when tab 0 was deleted.
    EXPECT_EQ(Value({kDock, "get", "Name", "of", "tab", "1", "of", "Window", "Dock"}), "Mail");
    // The colour was set as #0a141eff: hexadecimal 0a, 14, 1e and ff are 10, 20, 30 and 255.
    EXPECT_EQ(Value({kDock, "get", "BackColor", "of", "Window", "Dock"}), "rgb(10,20,30,255)");
    EXPECT_EQ(Value({kDock, "get", "HideEffectDelay", "of", "Window", "Dock"}), "5000000");
    EXPECT_EQ(Value({kDock, "get", "AutoHide", "of", "Window", "Dock"}), "true");
    EXPECT_EQ(Value({kDock, "get", "DockLocation", "of", "Window", "Dock"}), "top");
    // Three tabs at the start, plus one created, minus one deleted.
    EXPECT_EQ(Value({kDock, "count", "tabs", "of", "Window", "Dock"}), "3");
    // The created tab came fourth, at index 3, and the deletion moved it to 2.
    EXPECT_EQ(Value({kDock, "get", "Name", "of", "tab", "2", "of", "Window", "Dock"}), "Tab 4");

    ProgramResult quit = Script({kDock, "quit"});
    EXPECT_EQ(quit.exitStatus, 0) << quit.errors;
    // Waiting for the process to end comes before the next request, which could otherwise still
    // find a dock on its way out.
    EXPECT_EQ(fDock.WaitForExit(5000000), 0);
    ProgramResult gone = Script({kDock, "get", "AutoHide", "of", "Window", "Dock"});
    EXPECT_EQ(gone.exitStatus, 3);
    EXPECT_NE(gone.errors.find("not running"), std::string::npos) << gone.errors;
}

TEST_F(BescriptTest, ValueOfARequestThatAnswersNoneIsNothing)
{
    // Replies to these verbs carry no value, and with --value that counts as success with both
    // streams empty, unlike a get whose reply has none.
    const std::vector<std::vector<std::string>> requests = {
        {"set", "AutoHide", "of", "Window", "Dock", "to", "true"},
        {"set", "Name", "of", "tab", "0", "of", "Window", "Dock", "to", "Mail"},
        {"create", "tab", "of", "Window", "Dock"},
        {"delete", "tab", "0", "of", "Window", "Dock"},
    };
    for (std::vector<std::string> arguments : requests) {
        arguments.insert(arguments.begin(), {"--value", kDock});
        ProgramResult result = Script(arguments);
        EXPECT_EQ(result.exitStatus, 0)
            << arguments[2] << " " << arguments[3] << ": " << result.errors;
        EXPECT_EQ(result.output, "") << arguments[2];
        EXPECT_EQ(result.errors, "") << arguments[2];
    }
    // Since the set printed nothing, this reads the property back to show that it was really
    // carried out.
    EXPECT_EQ(Value({kDock, "get", "AutoHide", "of", "Window", "Dock"}), "true");
}

TEST_F(BescriptTest, FindsTheDockByItsExecutable)
{
    EXPECT_EQ(Value({"vantrel-dock", "count", "tabs", "of", "Window", "Dock"}), "3");
    // The application's own suite answers in "result", which --value prints as well.
    EXPECT_EQ(Value({"vantrel-dock", "get", "Name"}), "vantrel-dock");
    EXPECT_EQ(Value({"vantrel-dock", "count", "Window"}), "1");
    ProgramResult unknown = Script({"no-such-program", "count", "tabs"});
    EXPECT_EQ(unknown.exitStatus, 3);
}

TEST_F(BescriptTest, FailedRequestsExitNonZero)
{
    // These lines all satisfy the parser, so the failure comes from the reply and the status is 1,
    // not the 2 of a bad command line. For example, "5" is sent as an integer to a property that
    // reads as true or false, and tab 9 does not exist among the three tabs of a new dock.
    const std::vector<std::vector<std::string>> cases = {
        {kDock, "get", "Volume", "of", "Window", "Dock"},
        {kDock, "get", "Name", "of", "tab", "9", "of", "Window", "Dock"},
        {kDock, "set", "DockLocation", "of", "Window", "Dock", "to", "middle"},
        {kDock, "set", "AutoHide", "of", "Window", "Dock", "to", "5"},
        {kDock, "get", "AutoHide", "of", "Window", "Tracker"},
        {"--value", kDock, "get", "Name", "of", "tab", "9", "of", "Window", "Dock"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        ProgramResult result = Script(arguments);
        EXPECT_EQ(result.exitStatus, 1) << arguments[2] << " " << arguments[3];
        // With --value, output is reserved for the value, so a failure must leave it empty and
        // explain itself on the error stream.
        if (arguments[0] == "--value") {
            EXPECT_EQ(result.output, "");
            EXPECT_NE(result.errors.find("failed"), std::string::npos) << result.errors;
        }
    }
}

TEST_F(BescriptTest, BadCommandLinesGetAUsageMessage)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {kDock},
        {kDock, "fetch", "AutoHide"},
        {kDock, "set", "AutoHide", "of", "Window", "Dock"},
        {kDock, "get", "A", "B", "C"},
        {"--timeout", "never", kDock, "get", "AutoHide"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        ProgramResult result = Script(arguments);
        EXPECT_EQ(result.exitStatus, 2);
        // The problem on one line, then the usage's first line; --help has the rest.
        size_t firstLine = result.errors.find('\n');
        // Fatal on purpose: with npos, firstLine + 1 would wrap round to 0 and the usage check
        // below would look at the first line again.
        ASSERT_NE(firstLine, std::string::npos) << result.errors;
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a "starts with" test.
        EXPECT_EQ(result.errors.rfind("bescript: ", 0), 0u) << result.errors;
        EXPECT_EQ(result.errors.substr(firstLine + 1).rfind("Usage: bescript ", 0), 0u)
            << result.errors;
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 2) << result.errors;
        EXPECT_EQ(result.output, "");
    }
    ProgramResult help = Script({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.output.find("--value"), std::string::npos);
}

TEST(BescriptRepliesTest, AGetWhoseReplyHasNoValueFails)
{
    UsePrivateRoster();
    TemporaryFolder folder;
    DockProcess dock;
    // The dock is started by hand because it needs extra options, which the fixture does not pass.
    // The get then receives a reply without a value, and for a get that is a failure.
    ASSERT_TRUE(dock.Start(folder, {"--omit-response", "AutoHide"}));
    ProgramResult result =
        RunProgram("bescript", {"--value", kDock, "get", "AutoHide", "of", "Window", "Dock"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.errors.find("no value"), std::string::npos) << result.errors;
}

// The kit's gallery as a process: an application whose windows and views answer the
// platform's own scripting, in "result".
class GalleryProcess
{
public:
    ~GalleryProcess()
    {
        // The test matters beyond tidiness: kill() with -1 would signal every process this user
        // may signal, and with 0 the whole process group. The waitpid() then reaps the child so
        // that no zombie is left.
        if (fPid > 0) {
            kill(fPid, SIGKILL);
            waitpid(fPid, NULL, 0);
        }
    }

    // Starts be-gallery and waits up to 5 seconds until it answers.
    bool Start()
    {
        UsePrivateRoster();
        std::string path = std::string(BE_BIN_DIR) + "/be-gallery";
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The gallery says on standard output what each control posts.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        int result = posix_spawn(&fPid, path.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns an error number, and after a failure the pid it was given is
        // unspecified. Resetting it to -1 keeps the destructor from killing an unrelated process.
        if (result != 0) {
            fPid = -1;
            return false;
        }
        bigtime_t deadline = system_time() + 5000000;
        while (system_time() < deadline) {
            // Probing with a real request shows that the gallery is registered and also answers
            // scripting, which a check for a live process would not. The one-second limit stops a
            // single probe from using up the whole wait.
            if (RunProgram("bescript", {"--timeout", "1", "be-gallery", "count", "Window"})
                    .exitStatus == 0)
                return true;
            snooze(20000);
        }
        return false;
    }

private:
    pid_t fPid = -1;
};

TEST(BescriptStandardSuitesTest, PrintsTheResultOfWindowsAndViews)
{
    GalleryProcess gallery;
    ASSERT_TRUE(gallery.Start());
    // Unlike BescriptTest::Value, this keeps the newline, so the comparisons below cover the
    // complete output, and a set can be checked for printing nothing at all.
    auto value = [](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--value", "be-gallery"});
        ProgramResult result = RunProgram("bescript", arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.errors;
        return result.output;
    };
    EXPECT_EQ(value({"get", "Title", "of", "Window", "0"}), "Kit Gallery\n");
    EXPECT_EQ(value({"get", "Hidden", "of", "Window", "0"}), "false\n");
    EXPECT_EQ(value({"count", "View", "of", "Window", "0"}), "1\n");
    // A frame is written as it is read back.
    EXPECT_EQ(value({"set", "Frame", "of", "Window", "0", "to", "rect(10,20,410,320)"}), "");
    EXPECT_EQ(value({"get", "Frame", "of", "Window", "0"}), "rect(10,20,410,320)\n");
    // The view's frame is in the window's coordinates and starts at 0,0; its size matches the
    // frame just set: 410 - 10 = 400 and 320 - 10 - 10 = 300.
    EXPECT_EQ(value({"get", "Frame", "of", "View", "0", "of", "Window", "0"}),
              "rect(0,0,400,300)\n");

    ProgramResult dump =
        RunProgram("bescript", {"be-gallery", "get", "Frame", "of", "Window", "0"});
    EXPECT_EQ(dump.exitStatus, 0) << dump.errors;
    EXPECT_NE(dump.output.find("result"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("BRect"), std::string::npos) << dump.output;
}

TEST(BescriptTimeoutTest, GivesUpOnADockThatNeverAnswers)
{
    UsePrivateRoster();
    TemporaryFolder folder;
    DockProcess dock;
    // One dock serves two cases: it never answers for AutoHide, and it answers for tabs without an
    // "error" field. The first ends in status 3 after 0.3 seconds; the second did get a reply, so
    // it is a failed request with status 1.
    ASSERT_TRUE(dock.Start(folder, {"--silent", "AutoHide", "--omit-error", "tabs"}));
    ProgramResult silent = RunProgram(
        "bescript", {"--timeout", "0.3", kDock, "get", "AutoHide", "of", "Window", "Dock"});
    EXPECT_EQ(silent.exitStatus, 3);
    EXPECT_NE(silent.errors.find("no reply"), std::string::npos) << silent.errors;
    ProgramResult noError =
        RunProgram("bescript", {kDock, "count", "tabs", "of", "Window", "Dock"});
    EXPECT_EQ(noError.exitStatus, 1);
    EXPECT_NE(noError.errors.find("no \"error\""), std::string::npos) << noError.errors;
}

} // namespace
