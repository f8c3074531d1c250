#include <OS.h>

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
