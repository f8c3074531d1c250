// The benchmarks' reading of a started program's peak memory: the program's own, whatever
// the benchmark that started it holds.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <OS.h>

#include "common/ProcessMemory.h"

extern char** environ;

namespace {

// A mebibyte in the readings' unit, KiB.
const long kMiB = 1024;

// The script runs with its standard input from a pipe that stays open and silent while the
// test runs, so that "read" waits there.
pid_t Spawn(const char* script)
{
    static int silent[2] = {-1, -1};
    if (silent[0] < 0 && pipe(silent) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, silent[0], STDIN_FILENO);
    const char* argv[] = {"/bin/sh", "-c", script, nullptr};
    pid_t process = -1;
    int spawned =
        posix_spawn(&process, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? process : -1;
}

// A small program started by a large parent: what the parent holds is not the program's.
TEST(ProcessMemoryTest, APeakIsTheProgramsOwnNotItsParents)
{
    std::vector<char> held(128 * kMiB * 1024);
    memset(held.data(), 1, held.size());
    pid_t program = Spawn("read nothing");
    ASSERT_GT(program, 0);
    snooze(100000);
    long peak = EndWatchingPeak(program, SIGTERM, 5000000);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 32 * kMiB);
    // What the ended child's rusage says instead: the parent's peak, taken over at the exec.
    rusage children = {};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_GE(children.ru_maxrss, 128 * kMiB) << "the fault this reading avoids did not show";
}

// What the program takes after its start counts, until it ends.
TEST(ProcessMemoryTest, APeakCountsWhatTheProgramTookSinceItsStart)
{
    pid_t program = Spawn("text=$(head -c 67108864 /dev/zero | tr '\\0' a); read nothing");
    ASSERT_GT(program, 0);
    // Until the text is held.
    for (int i = 0; i < 200 && PeakResidentKilobytes(program) < 64 * kMiB; i++)
        snooze(50000);
    EXPECT_GE(EndWatchingPeak(program, SIGTERM, 5000000), 64 * kMiB);
    EXPECT_EQ(PeakResidentKilobytes(program), -1) << "the program was not collected";
}

} // namespace
