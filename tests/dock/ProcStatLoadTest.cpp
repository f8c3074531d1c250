// Reading the processors' load from files of /proc/stat's form, good and bad.
#include <gtest/gtest.h>

#include <fstream>

#include "DockProcess.h"
#include "ProcStatLoad.h"

namespace {

class ProcStatLoadTest : public testing::Test
{
protected:
    void Write(const std::string& text) { std::ofstream(fPath) << text; }

    TemporaryFolder fFolder;
    std::string fPath = fFolder.File("stat");
};

TEST_F(ProcStatLoadTest, GivesEachProcessorsShareOfBusyTicksBetweenSamples)
{
    Write("cpu  400 0 0 400 0 0 0 0 0 0\n"
          "cpu0 100 0 0 100 0 0 0 0 0 0\n"
          "cpu1 100 0 0 100 0 0 0 0 0 0\n"
          "intr 1 2 3\n");
    ProcStatLoad load(fPath.c_str());
    std::vector<float> loads;
    ASSERT_EQ(load.Sample(&loads), B_OK);
    // Since the start: half busy.
    EXPECT_EQ(loads, (std::vector<float>{0.5f, 0.5f}));

    // user, nice, system, irq, softirq and steal are busy; idle and iowait are not.
    Write("cpu0 110 10 10 120 20 5 3 2 0 0\n"
          "cpu1 100 0 0 180 20 0 0 0 0 0\n");
    ASSERT_EQ(load.Sample(&loads), B_OK);
    EXPECT_EQ(loads, (std::vector<float>{0.5f, 0.0f}));
    // No time passed: no load, rather than a division by zero.
    ASSERT_EQ(load.Sample(&loads), B_OK);
    EXPECT_EQ(loads, (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(ProcStatLoadTest, CountsAfreshWhenProcessorsComeOrCountersGoBack)
{
    ProcStatLoad load(fPath.c_str());
    std::vector<float> loads;
    Write("cpu0 100 0 0 100\n");
    ASSERT_EQ(load.Sample(&loads), B_OK);
    // A second processor came: every one counted since its start.
    Write("cpu0 300 0 0 100\ncpu1 10 0 0 30\n");
    ASSERT_EQ(load.Sample(&loads), B_OK);
    EXPECT_EQ(loads, (std::vector<float>{0.75f, 0.25f}));
    // A counter that went back (the file replaced) gives no load, not a huge one.
    Write("cpu0 50 0 0 10\ncpu1 20 0 0 40\n");
    ASSERT_EQ(load.Sample(&loads), B_OK);
    EXPECT_EQ(loads, (std::vector<float>{0.0f, 0.5f}));
}

TEST_F(ProcStatLoadTest, RefusesWhatIsNotAProcessorCountAndKeepsTheLastLoads)
{
    const std::pair<const char*, status_t> cases[] = {
        {"", B_BAD_DATA},
        {"cpu  1 2 3 4\nintr 5\n", B_BAD_DATA},
        {"cpu0\n", B_BAD_DATA},
        {"cpu0 1 2 3\n", B_BAD_DATA},
        {"cpu0 one two three four\n", B_BAD_DATA},
    };
    for (const auto& [text, status] : cases) {
        Write(text);
        ProcStatLoad load(fPath.c_str());
        std::vector<float> loads = {0.25f};
        EXPECT_EQ(load.Sample(&loads), status) << text;
        EXPECT_EQ(loads, std::vector<float>{0.25f}) << text;
    }
    ProcStatLoad missing(fFolder.File("missing").c_str());
    std::vector<float> loads;
    EXPECT_EQ(missing.Sample(&loads), B_ENTRY_NOT_FOUND);
}

} // namespace
