// The program as a process: it opens its window with or without a dock, and ends with exit
// status 42 when the window is closed or the application is asked to quit.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include "PrefsTestSupport.h"

extern char** environ;

namespace {

const char kPreferencesSignature[] = "application/x-vnd.Vantrel-Preferences";

class LifecycleTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (fProcess > 0) {
            kill(fProcess, SIGKILL);
            waitpid(fProcess, NULL, 0);
        }
        if (fFrames >= 0)
            close(fFrames);
        if (!fOutputPath.empty())
            unlink(fOutputPath.c_str());
        fDock.Stop();
    }

    // Starts the program with its standard output in a file and the display's first-frame
    // line on a pipe.
    void Start()
    {
        int frames[2];
        ASSERT_EQ(pipe(frames), 0);
        fFrames = frames[0];
        fOutputPath =
            std::string(TestRosterDirectory()) + "/output-" + std::to_string(getpid()) + ".txt";

        std::vector<std::string> variables;
        for (char** variable = environ; *variable != NULL; variable++)
            variables.push_back(*variable);
        variables.push_back("BE_FIRST_FRAME_FD=" + std::to_string(frames[1]));
        std::vector<char*> environment;
        for (std::string& variable : variables)
            environment.push_back(variable.data());
        environment.push_back(NULL);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, fOutputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string program = std::string(BE_BIN_DIR) + "/vantrel-preferences";
        char* arguments[] = {program.data(), NULL};
        int result =
            posix_spawn(&fProcess, program.c_str(), &actions, NULL, arguments, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        close(frames[1]);
        ASSERT_EQ(result, 0);
    }

    // True once the window's first frame has been drawn, within a few seconds.
    bool WaitForFirstFrame()
    {
        std::string received;
        bigtime_t deadline = system_time() + 10000000;
        while (received.find("first-frame\n") == std::string::npos) {
            bigtime_t left = deadline - system_time();
            if (left <= 0)
                return false;
            pollfd waiting = {fFrames, POLLIN, 0};
            if (poll(&waiting, 1, int(left / 1000) + 1) <= 0)
                return false;
            char buffer[64];
            ssize_t size = read(fFrames, buffer, sizeof(buffer));
            if (size <= 0)
                return false;
            received.append(buffer, size);
        }
        return true;
    }

    // The exit status, or -1 when the process did not end within a few seconds.
    int WaitForExit()
    {
        bigtime_t deadline = system_time() + 10000000;
        int status = 0;
        while (waitpid(fProcess, &status, WNOHANG) == 0) {
            if (system_time() > deadline)
                return -1;
            snooze(10000);
        }
        fProcess = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Output()
    {
        std::ifstream file(fOutputPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static status_t SendToApplication(BMessage* message)
    {
        BMessenger application(kPreferencesSignature);
        BMessage reply;
        return application.SendMessage(message, &reply, 3000000, 3000000);
    }

    RecordingDock fDock;
    pid_t fProcess = -1;
    int fFrames = -1;
    std::string fOutputPath;
};

TEST_F(LifecycleTest, ClosingTheWindowEndsTheProcessWith42)
{
    ASSERT_TRUE(fDock.Start());
    ASSERT_EQ(fDock.SetState(DockState(3)), B_OK);
    Start();
    ASSERT_TRUE(WaitForFirstFrame());
    EXPECT_EQ(fDock.TakeRequests().size(), 15u);

    // What the close button does: a quit request to the window itself.
    BMessage close(B_QUIT_REQUESTED);
    close.AddSpecifier("Window", "Vantrel Preferences");
    SendToApplication(&close);
    EXPECT_EQ(WaitForExit(), 42);
    EXPECT_EQ(Output(), "");
}

TEST_F(LifecycleTest, AQuitRequestToTheApplicationEndsIt)
{
    ASSERT_TRUE(fDock.Start());
    ASSERT_EQ(fDock.SetState(DockState(1)), B_OK);
    Start();
    ASSERT_TRUE(WaitForFirstFrame());

    BMessage quit(B_QUIT_REQUESTED);
    SendToApplication(&quit);
    EXPECT_EQ(WaitForExit(), 42);
}

TEST_F(LifecycleTest, WithNoDockTheWindowStillOpens)
{
    Start();
    ASSERT_TRUE(WaitForFirstFrame());

    BMessage quit(B_QUIT_REQUESTED);
    SendToApplication(&quit);
    EXPECT_EQ(WaitForExit(), 42);

    std::string output = Output();
    size_t lines = 0;
    for (size_t at = output.find("error retrieving "); at != std::string::npos;
         at = output.find("error retrieving ", at + 1))
        lines++;
    EXPECT_EQ(lines, 12u) << output;
    EXPECT_EQ(output.rfind("error retrieving AutoHide settings\n", 0), 0u) << output;
    EXPECT_NE(output.find("error retrieving TabSameColor settings\n"), std::string::npos);
}

} // namespace
