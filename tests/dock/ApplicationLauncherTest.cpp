#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <Errors.h>
#include <OS.h>

#include "ApplicationLauncher.h"
#include "DesktopEntry.h"
#include "TemporaryFolder.h"

namespace {

const std::string kReporter = REPORT_LAUNCH;

// A signal set of the report ("SigIgn:\t0000000180000000"), without the C library's own
// signals (32 to SIGRTMIN - 1): no program can change those, and the started program's C
// library sets them up afresh, whatever it inherits.
uint64 SignalsIn(const std::string& report, const std::string& name)
{
    size_t start = report.find(name + ":\t");
    if (start == std::string::npos)
        return ~0ull;
    uint64 signals = strtoull(report.c_str() + start + name.size() + 2, NULL, 16);
    for (int signal = 32; signal < SIGRTMIN; signal++)
        signals &= ~(1ull << (signal - 1));
    return signals;
}

class ApplicationLauncherTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(fFolder.empty()); }

    DesktopEntry Entry(const std::string& exec, const std::string& extra = "")
    {
        DesktopEntry entry;
        EXPECT_EQ(entry.SetToText("[Desktop Entry]\nType=Application\nName=Test\nExec=" + exec +
                                      "\nPath=" + fFolder + "\n" + extra,
                                  ""),
                  B_OK);
        return entry;
    }

    // What the reporter wrote, once it has; it runs on its own, so this polls (for a long
    // time only when something is wrong).
    std::string Report()
    {
        std::string path = fFolder + "/launched";
        for (int i = 0; i < 1000 && access(path.c_str(), F_OK) != 0; i++)
            snooze(10000);
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TemporaryFolder fTemporary{"launcher-test"};
    const std::string fFolder = fTemporary.Path();
};

TEST_F(ApplicationLauncherTest, StartsTheProgramWithTheLinesArgumentsAndNoShell)
{
    // Quotes, separators and substitutions a shell would act on, each of which would make a
    // file named "pwned" in the program's folder.
    ASSERT_EQ(ApplicationLauncher::Launch(
                  Entry(kReporter + " \"two words\" ; touch pwned && touch pwned | touch pwned "
                                    "$(touch pwned) `touch pwned` \"\\$(touch pwned)\" %U 100%% "
                                    "'touch pwned'")),
              B_OK);
    std::string report = Report();
    EXPECT_NE(report.find("argument [two words]\n"
                          "argument [;]\n"
                          "argument [touch]\n"
                          "argument [pwned]\n"
                          "argument [&&]\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("argument [$(touch]\n"
                          "argument [pwned)]\n"
                          "argument [`touch]\n"
                          "argument [pwned`]\n"
                          "argument [$(touch pwned)]\n"
                          "argument [100%]\n"
                          "argument ['touch]\n"
                          "argument [pwned']\n"
                          "parent"),
              std::string::npos)
        << report;
    EXPECT_NE(access((fFolder + "/pwned").c_str(), F_OK), 0);
}

TEST_F(ApplicationLauncherTest, DetachesTheProgramFromTheDock)
{
    // What a dock's threads may have set that a program must not inherit.
    sigset_t blocked, previousMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigaddset(&blocked, SIGTERM);
    ASSERT_EQ(sigprocmask(SIG_BLOCK, &blocked, &previousMask), 0);
    struct sigaction ignore = {}, previousPipe = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGPIPE, &ignore, &previousPipe), 0);

    // A terminal or a pipe the dock may have been started from.
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    int previousInput = dup(STDIN_FILENO);
    ASSERT_EQ(dup2(input[0], STDIN_FILENO), STDIN_FILENO);

    status_t status = ApplicationLauncher::Launch(Entry(kReporter));
    sigprocmask(SIG_SETMASK, &previousMask, NULL);
    sigaction(SIGPIPE, &previousPipe, NULL);
    dup2(previousInput, STDIN_FILENO);
    close(previousInput);
    close(input[0]);
    close(input[1]);
    ASSERT_EQ(status, B_OK);

    // Nothing to reap: the program is not the dock's child, and the child that started it
    // has been waited for.
    EXPECT_EQ(waitpid(-1, NULL, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    std::string report = Report();
    EXPECT_EQ(report.find("parent " + std::to_string(getpid()) + "\n"), std::string::npos)
        << report;
    EXPECT_EQ(report.find("session " + std::to_string(getsid(0)) + "\n"), std::string::npos)
        << report;
    EXPECT_EQ(SignalsIn(report, "SigBlk"), 0u) << report;
    EXPECT_EQ(SignalsIn(report, "SigIgn"), 0u) << report;
    EXPECT_NE(report.find("input /dev/null\n"), std::string::npos) << report;
}

TEST_F(ApplicationLauncherTest, RunsTerminalProgramsInTheTerminalEmulator)
{
    // A terminal emulator of our own, first in PATH: the reporter under Debian's name.
    std::string bin = fFolder + "/bin";
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    ASSERT_EQ(symlink(kReporter.c_str(), (bin + "/x-terminal-emulator").c_str()), 0);
    std::string path = getenv("PATH") != NULL ? getenv("PATH") : "";
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    status_t status = ApplicationLauncher::Launch(Entry("top -d 1 %f", "Terminal=true\n"));
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(status, B_OK);
    std::string report = Report();
    EXPECT_EQ(report.find("argument [-e]\nargument [top]\nargument [-d]\nargument [1]\nparent"), 0u)
        << report;
}

TEST_F(ApplicationLauncherTest, SaysWhyAProgramCouldNotStart)
{
    std::string notExecutable = fFolder + "/not-executable";
    std::ofstream(notExecutable) << "#!/bin/sh\n";
    std::string garbage = fFolder + "/garbage";
    std::ofstream(garbage) << "\x7f"
                              "ELF but not really";
    ASSERT_EQ(chmod(garbage.c_str(), 0755), 0);

    const struct
    {
        std::string exec;
        std::string more;
        status_t status;
        std::string problem;
    } cases[] = {
        {"no-such-program-anywhere", "", B_ENTRY_NOT_FOUND,
         "no-such-program-anywhere is not on PATH"},
        {"/nonexistent/program", "", B_ENTRY_NOT_FOUND, "/nonexistent/program is not there"},
        {notExecutable, "", B_ENTRY_NOT_FOUND, notExecutable + " is not an executable file"},
        {"program \"open", "", B_BAD_VALUE,
         "its Exec line names no program or does not parse: program \"open"},
        {"%U", "", B_BAD_VALUE, "its Exec line names no program or does not parse: %U"},
        {"", "", B_BAD_VALUE, "the entry names no program (its Exec line is empty)"},
        // Found, but refused by the kernel or failing in the child: the child reports it.
        {garbage, "", B_NOT_ALLOWED, garbage + " cannot be executed"},
        {kReporter, "Path=" + fFolder + "/missing-folder\n", B_ENTRY_NOT_FOUND,
         kReporter + " cannot run in the folder " + fFolder + "/missing-folder"},
        {"top", "Terminal=true\n", B_ENTRY_NOT_FOUND, "x-terminal-emulator is not on PATH"},
    };
    // A PATH with nothing in it, where no terminal emulator is installed either.
    std::string path = getenv("PATH") != NULL ? getenv("PATH") : "";
    setenv("PATH", (fFolder + "/empty").c_str(), 1);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.exec);
        DesktopEntry entry;
        ASSERT_EQ(entry.SetToText("[Desktop Entry]\nType=Application\nName=Test\nExec=" +
                                      testCase.exec + "\n" + testCase.more,
                                  ""),
                  B_OK);
        std::string problem;
        EXPECT_EQ(ApplicationLauncher::Launch(entry, &problem), testCase.status);
        EXPECT_EQ(problem, testCase.problem);
    }
    setenv("PATH", path.c_str(), 1);
    std::string problem;
    EXPECT_EQ(ApplicationLauncher::Launch({}, "", &problem), B_BAD_VALUE);
    EXPECT_EQ(problem, "no program was named");
    EXPECT_EQ(waitpid(-1, NULL, WNOHANG), -1) << "a failed launch left a child";
}

} // namespace
