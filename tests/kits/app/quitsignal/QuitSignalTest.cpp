// SIGTERM and SIGINT make the synchronous sends of a process that wait for a peer give up at
// once, and every one started later too, so that a thread waiting on a peer that never
// answers does not keep the application from its quit.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <Errors.h>
#include <OS.h>

#include "ProcessSignal.h"

extern char** environ;

namespace {

// The probe as a child process, its output on a pipe, in a roster directory of its own.
class Probe
{
public:
    ~Probe()
    {
        if (fProcess > 0) {
            kill(fProcess, SIGKILL);
            waitpid(fProcess, NULL, 0);
        }
        if (fOutput >= 0)
            close(fOutput);
        std::error_code ignored;
        std::filesystem::remove_all(fRoster, ignored);
    }

    bool Start(const char* mode = NULL)
    {
        char pattern[] = "/tmp/quit-signal-XXXXXX";
        if (mkdtemp(pattern) == NULL)
            return false;
        fRoster = pattern;
        std::vector<std::string> variables;
        for (char** variable = environ; *variable != NULL; variable++)
            variables.push_back(*variable);
        variables.push_back("BE_ROSTER_DIR=" + fRoster);
        std::vector<char*> environment;
        for (std::string& variable : variables)
            environment.push_back(variable.data());
        environment.push_back(NULL);

        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        char* argv[] = {const_cast<char*>(QUIT_SIGNAL_PROBE), const_cast<char*>(mode), NULL};
        int result =
            posix_spawn(&fProcess, QUIT_SIGNAL_PROBE, &actions, NULL, argv, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        fOutput = output[0];
        if (result != 0)
            fProcess = -1;
        return result == 0;
    }

    // The next line of its output, or "<none>" when none came within timeout.
    std::string NextLine(bigtime_t timeout = 5000000)
    {
        bigtime_t deadline = system_time() + timeout;
        while (fBuffered.find('\n') == std::string::npos) {
            bigtime_t left = deadline - system_time();
            pollfd waiting = {fOutput, POLLIN, 0};
            if (left <= 0 || poll(&waiting, 1, int(left / 1000) + 1) <= 0)
                return "<none>";
            char buffer[256];
            ssize_t size = read(fOutput, buffer, sizeof(buffer));
            if (size <= 0)
                return "<none>";
            fBuffered.append(buffer, size);
        }
        size_t end = fBuffered.find('\n');
        std::string line = fBuffered.substr(0, end);
        fBuffered.erase(0, end + 1);
        return line;
    }

    // Its exit status, or -1 when it did not exit within a few seconds.
    int WaitForExit()
    {
        int status = 0;
        for (bigtime_t deadline = system_time() + 5000000; system_time() < deadline; snooze(5000)) {
            if (waitpid(fProcess, &status, WNOHANG) == fProcess) {
                fProcess = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }

    pid_t Process() const { return fProcess; }

private:
    pid_t fProcess = -1;
    int fOutput = -1;
    std::string fBuffered;
    std::string fRoster;
};

TEST(QuitSignalTest, ASignalEndsASendThatWaitsWithoutLimitAndEveryLaterOne)
{
    SKIP_WHERE_SIGNALS_ARE_UNRELIABLE();
    const std::string canceled = std::to_string(B_CANCELED);
    for (int signalNumber : {SIGTERM, SIGINT}) {
        Probe probe;
        ASSERT_TRUE(probe.Start());
        ASSERT_EQ(probe.NextLine(), "waiting");
        // Whether the signal comes before the send waits or while it does, it gives up.
        ASSERT_EQ(SendSignal(probe.Process(), signalNumber), 0);
        EXPECT_EQ(probe.NextLine(), "first " + canceled) << strsignal(signalNumber);
        EXPECT_EQ(probe.NextLine(), "second " + canceled) << strsignal(signalNumber);
        // And the application's loop still takes the quit the signal asked for.
        EXPECT_EQ(probe.NextLine(), "quit") << strsignal(signalNumber);
        EXPECT_EQ(probe.WaitForExit(), 0) << strsignal(signalNumber);
    }
}

// An application that declines the quit a signal asked for goes on talking to its peers, and
// a later signal still ends it.
TEST(QuitSignalTest, ADeclinedQuitLetsTheSendsReachThePeerAgain)
{
    SKIP_WHERE_SIGNALS_ARE_UNRELIABLE();
    Probe probe;
    ASSERT_TRUE(probe.Start("decline"));
    ASSERT_EQ(probe.NextLine(), "waiting");
    ASSERT_EQ(SendSignal(probe.Process(), SIGTERM), 0);
    EXPECT_EQ(probe.NextLine(), "first " + std::to_string(B_CANCELED));
    EXPECT_EQ(probe.NextLine(), "second " + std::to_string(B_CANCELED));
    EXPECT_EQ(probe.NextLine(), "after " + std::to_string(B_OK));
    ASSERT_EQ(SendSignal(probe.Process(), SIGTERM), 0);
    EXPECT_EQ(probe.NextLine(), "quit");
    EXPECT_EQ(probe.WaitForExit(), 0);
}

TEST(QuitSignalTest, WithoutASignalTheSendKeepsWaiting)
{
    Probe probe;
    ASSERT_TRUE(probe.Start());
    ASSERT_EQ(probe.NextLine(), "waiting");
    EXPECT_EQ(probe.NextLine(300000), "<none>");
}

} // namespace
