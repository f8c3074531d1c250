#include <OS.h>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// The team is remembered after the first call; a forked child is a team of its own and
// must not answer with its parent's.
TEST(OSTest, CurrentTeamIsTheProcessAlsoInAForkedChild)
{
    ASSERT_EQ(static_cast<team_id>(getpid()), current_team());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(current_team() == static_cast<team_id>(getpid()) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(static_cast<team_id>(getpid()), current_team());
}

// A programming error stops a build with the kits' debug checks where a debugger would take
// over; without them the message is printed and the program carries on.
TEST(OSTest, DebuggerPrintsItsMessageAndStopsADebugBuild)
{
#if DEBUG
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(debugger("a programming error"), ::testing::KilledBySignal(SIGABRT),
                "a programming error");
#else
    ::testing::internal::CaptureStderr();
    debugger("a programming error");
    EXPECT_EQ("a programming error\n", ::testing::internal::GetCapturedStderr());
#endif
}
