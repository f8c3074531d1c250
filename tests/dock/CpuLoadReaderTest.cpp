/*
 * Feeds CpuLoadReader small stat files and checks the load it works out for each processor. The
 * fixture keeps one file path in a temporary folder, and the tests rewrite that file between calls
 * of Update(), so the reader sees counters move as the kernel's would. The first successful
 * Update() only sets a baseline, with loads of 0; the next gives the busy share of the time passed
 * in between. The last test reads the kernel's real counters, where only the number of processors
 * and the bounds of the loads can be foretold.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <Errors.h>

#include "CpuLoadReader.h"
#include "TemporaryFolder.h"

namespace {

const char* const kFixtures = BE_SOURCE_DIR "/tests/dock/fixtures/";

// The number is kept beside the load because it can differ from the index: with cpu1 offline, cpu2
// is at index 1.
struct Load
{
    int32 number;
    float load;
};

std::vector<Load> LoadsOf(const CpuLoadReader& reader)
{
    std::vector<Load> loads;
    for (int32 i = 0; i < reader.CountProcessors(); i++)
        loads.push_back({reader.ProcessorNumberAt(i), reader.LoadAt(i)});
    return loads;
}

void ExpectLoads(const CpuLoadReader& reader, const std::vector<Load>& expected)
{
    std::vector<Load> loads = LoadsOf(reader);
    // Stops the loop from reading past the shorter list. An ASSERT leaves only this helper, so the
    // calling test goes on after the failure.
    ASSERT_EQ(loads.size(), expected.size());
    for (size_t i = 0; i < loads.size(); i++) {
        EXPECT_EQ(loads[i].number, expected[i].number) << "at index " << i;
        EXPECT_NEAR(loads[i].load, expected[i].load, 1e-6) << "cpu" << expected[i].number;
    }
}

class CpuLoadReaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(fFolder.empty());
        fPath = fFolder + "/stat";
    }

    // The temporary stream is closed at the end of the statement, so the whole text is in the file
    // before the next Update().
    void Write(const std::string& text) { std::ofstream(fPath, std::ios::trunc) << text; }

    void CopyFixture(const char* name)
    {
        std::ifstream fixture(std::string(kFixtures) + name);
        // Returns from this function only; the test continues, with the failure recorded.
        ASSERT_TRUE(fixture.good()) << name;
        std::ofstream(fPath, std::ios::trunc) << fixture.rdbuf();
    }

    TemporaryFolder fTemporary{"cpu-load-test"};
    const std::string fFolder = fTemporary.Path();
    std::string fPath;
};

TEST_F(CpuLoadReaderTest, GivesEachProcessorsShareOfBusyTimeBetweenTwoReads)
{
    CpuLoadReader reader(fPath.c_str());
    CopyFixture("proc-stat-first");
    ASSERT_EQ(reader.Update(), B_OK);
    // Nothing to compare the first read with.
    ExpectLoads(reader, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});

    CopyFixture("proc-stat-second");
    ASSERT_EQ(reader.Update(), B_OK);
    // cpu0: half idle, half iowait and busy; cpu1 idle; cpu2 busy in user and nice; cpu3 a
    // quarter busy, its guest time already inside its user time.
    ExpectLoads(reader, {{0, 0.5f}, {1, 0}, {2, 1}, {3, 0.25f}});
}

struct ChangeCase
{
    // Becomes part of the test's name, so it must be unique among the cases and made of letters
    // and digits.
    const char* name;
    const char* first;
    const char* second;
    std::vector<Load> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ChangeCase's namespace.
// Without it, a failure would show the parameter as raw bytes.
void PrintTo(const ChangeCase& change, std::ostream* stream)
{
    *stream << change.name;
}

class CpuLoadChangeTest : public CpuLoadReaderTest, public testing::WithParamInterface<ChangeCase>
{
};

// Processors are matched by number, not by their place in the file. In ProcessorGoesOffline, cpu2
// moves from third to second line and gains 30 busy and 10 idle ticks, which gives 0.75; in
// ProcessorComesOnline, cpu1 has 500 busy ticks but no earlier counters, so its load is 0.
TEST_P(CpuLoadChangeTest, ComparesEachProcessorWithItsOwnPreviousCounters)
{
    const ChangeCase& change = GetParam();
    CpuLoadReader reader(fPath.c_str());
    Write(change.first);
    ASSERT_EQ(reader.Update(), B_OK);
    Write(change.second);
    ASSERT_EQ(reader.Update(), B_OK);
    ExpectLoads(reader, change.expected);
}

// The columns are user, nice, system, idle, iowait, irq, softirq and steal; idle and iowait are
// the time not busy. A counter that falls counts as unchanged: in OneCounterGoesBackwards, 30 busy
// and 70 idle ticks give 0.3, and in CounterWraps only idle grows, which gives 0. Eight equally
// huge counters give 6/8, or 0.75, so the sum must not overflow. Among the malformed lines only
// the first cpu0 line counts, with 1 busy tick of 2; its repetition is ignored.
INSTANTIATE_TEST_SUITE_P(
    Changes, CpuLoadChangeTest,
    testing::Values(
        ChangeCase{"ProcessorGoesOffline",
                   "cpu0 0 0 0 0\ncpu1 0 0 0 0\ncpu2 0 0 0 0\n",
                   "cpu0 10 0 0 10\ncpu2 30 0 0 10\n",
                   {{0, 0.5f}, {2, 0.75f}}},
        ChangeCase{"ProcessorComesOnline",
                   "cpu0 0 0 0 0\ncpu2 0 0 0 0\n",
                   "cpu0 10 0 0 10\ncpu1 500 0 0 0\ncpu2 30 0 0 10\n",
                   {{0, 0.5f}, {1, 0}, {2, 0.75f}}},
        // iowait runs backwards on some kernels: the other counters still tell the load.
        ChangeCase{"OneCounterGoesBackwards",
                   "cpu0 100 0 0 100 50 0 0 0\n",
                   "cpu0 130 0 0 170 20 0 0 0\n",
                   {{0, 0.3f}}},
        // A 32-bit kernel's counter wraps to a small number.
        ChangeCase{"CounterWraps", "cpu0 4294967290 0 0 100\n", "cpu0 6 0 0 150\n", {{0, 0}}},
        ChangeCase{"HugeCountersStayWithinBounds",
                   "cpu0 0 0 0 0 0 0 0 0\n",
                   "cpu0 18446744073709551615 18446744073709551615 18446744073709551615 "
                   "18446744073709551615 18446744073709551615 18446744073709551615 "
                   "18446744073709551615 18446744073709551615\n",
                   {{0, 0.75f}}},
        ChangeCase{"OldKernelsFourCounters",
                   "cpu  0 0 0 0\ncpu0 0 0 0 0\n",
                   "cpu  0 0 0 0\ncpu0 3 1 0 4\n",
                   {{0, 0.5f}}},
        ChangeCase{"ProcessorsListedOutOfOrder",
                   "cpu1 0 0 0 0\ncpu0 0 0 0 0\n",
                   "cpu0 1 0 0 3\ncpu1 3 0 0 1\n",
                   {{0, 0.25f}, {1, 0.75f}}},
        ChangeCase{"MalformedLinesAreLeftOut",
                   "cpu0 0 0 0 0\n",
                   "cpuX 1 2 3 4\ncpu1 1 2\ncpu2 -1 0 0 0\ncpu3 99999999999999999999 0 0 0\n"
                   "cpu99999999999 1 1 1 1\ncpu 4\ncpu0 1 0 0 1\ncpu0 9 0 0 0\n"
                   "cpu5x 1 1 1 1\n",
                   {{0, 0.5f}}},
        ChangeCase{"NoProcessorLines", "", "intr 1 2 3\nctxt 4\n", {}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST_F(CpuLoadReaderTest, KeepsTheLoadWhenNoTimePassed)
{
    CpuLoadReader reader(fPath.c_str());
    Write("cpu0 0 0 0 0\n");
    ASSERT_EQ(reader.Update(), B_OK);
    Write("cpu0 20 0 0 60\n");
    ASSERT_EQ(reader.Update(), B_OK);
    // 20 busy ticks out of 80.
    ExpectLoads(reader, {{0, 0.25f}});
    // Read again within the same tick, then after every counter was reset.
    ASSERT_EQ(reader.Update(), B_OK);
    // The file is unchanged, so the total growth is 0 and there is nothing to divide by: the last
    // load stands.
    ExpectLoads(reader, {{0, 0.25f}});
    Write("cpu0 0 0 0 0\n");
    ASSERT_EQ(reader.Update(), B_OK);
    // Both counters fell, from 20 and 60 to 0, which counts as no growth, so this too is a read in
    // which no time passed.
    ExpectLoads(reader, {{0, 0.25f}});
}

TEST_F(CpuLoadReaderTest, AFileThatCannotBeReadGivesAnErrorAndNoProcessors)
{
    CpuLoadReader reader(fPath.c_str());
    // SetUp() only composes the path, so no file exists yet.
    EXPECT_EQ(reader.Update(), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(reader.CountProcessors(), 0);
    // An index out of range is answered with a load of 0 and the number -1, here with no
    // processors at all.
    EXPECT_EQ(reader.LoadAt(0), 0);
    EXPECT_EQ(reader.ProcessorNumberAt(0), -1);

    Write("cpu0 0 0 0 0\ncpu1 0 0 0 0\n");
    ASSERT_EQ(reader.Update(), B_OK);
    ASSERT_EQ(reader.CountProcessors(), 2);
    ASSERT_EQ(unlink(fPath.c_str()), 0);
    EXPECT_EQ(reader.Update(), B_ENTRY_NOT_FOUND);
    // A failed read also drops the two processors of the successful one before it, so that no
    // stale loads are shown.
    EXPECT_EQ(reader.CountProcessors(), 0);

    Write("cpu0 0 0 0 0\ncpu1 0 0 0 0\n");
    ASSERT_EQ(reader.Update(), B_OK);
    ASSERT_EQ(reader.CountProcessors(), 2);
    // A folder opens but cannot be read as a file.
    ASSERT_EQ(unlink(fPath.c_str()), 0);
    ASSERT_EQ(mkdir(fPath.c_str(), 0700), 0);
    EXPECT_EQ(reader.Update(), B_IS_A_DIRECTORY);
    EXPECT_EQ(reader.CountProcessors(), 0);

    // Readable again: a fresh start, not a comparison with the counters before the failure.
    ASSERT_EQ(rmdir(fPath.c_str()), 0);
    Write("cpu0 100 0 0 0\ncpu1 100 0 0 0\n");
    ASSERT_EQ(reader.Update(), B_OK);
    // Compared with the zeros read before the failure, 100 busy ticks would have given a load of
    // 1.
    ExpectLoads(reader, {{0, 0}, {1, 0}});
}

TEST(CpuLoadReader, ReadsTheKernelsCountersByDefault)
{
    CpuLoadReader reader;
    ASSERT_EQ(reader.Update(), B_OK);
    std::ifstream stat("/proc/stat");
    std::string line;
    int32 processorLines = 0;
    while (std::getline(stat, line)) {
        // The digit tells a processor's line from the "cpu " line with the totals; the size is
        // tested first so that line[3] is a character of the line.
        if (line.compare(0, 3, "cpu") == 0 && line.size() > 3 && isdigit(line[3]))
            processorLines++;
    }
    EXPECT_GT(processorLines, 0);
    EXPECT_EQ(reader.CountProcessors(), processorLines);
    // So soon after the first read there may be no new tick. The loads then stay at 0, which is
    // still within the bounds.
    ASSERT_EQ(reader.Update(), B_OK);
    for (int32 i = 0; i < reader.CountProcessors(); i++) {
        EXPECT_GE(reader.LoadAt(i), 0);
        EXPECT_LE(reader.LoadAt(i), 1);
    }
}

} // namespace
