// The request log's bound on its size: past its limit the file is kept as FILE.1 and a new
// one begins, and where that cannot be done the log still never grows past the limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "RequestLog.h"
#include "TemporaryFolder.h"

namespace {

const off_t kLimit = 4096;

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

off_t SizeOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    while (dirent* entry = directory != nullptr ? readdir(directory) : nullptr) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    if (directory != nullptr)
        closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

// Numbered lines, each a little over 50 bytes, a few times the limit's worth, written to the
// file by the time it returns.
void WriteNumberedLines(RequestLog* log, int count = 300)
{
    for (int i = 0; i < count; i++)
        log->Note(("line " + std::to_string(i) + " " + std::string(40, '.')).c_str());
    EXPECT_TRUE(log->Flush(10000000)) << "the lines were not written";
}

std::string NumberedLine(int i)
{
    return "note line " + std::to_string(i) + " " + std::string(40, '.');
}

class RequestLogTest : public testing::Test
{
protected:
    RequestLogTest() : fLog(kLimit), fPath(fFolder.Path() + "/log") {}

    TemporaryFolder fFolder{"request-log"};
    RequestLog fLog;
    std::string fPath;
};

TEST_F(RequestLogTest, PastItsLimitTheLogKeepsTheLinesBeforeInFileDotOne)
{
    ASSERT_EQ(fLog.Open(fPath.c_str()), B_OK);
    WriteNumberedLines(&fLog);
    EXPECT_EQ(Entries(fFolder.Path()), (std::vector<std::string>{"log", "log.1"}));
    EXPECT_LE(SizeOf(fPath), kLimit);
    EXPECT_LE(SizeOf(fPath + ".1"), kLimit);

    std::vector<std::string> lines = Lines(fPath);
    std::vector<std::string> before = Lines(fPath + ".1");
    ASSERT_GE(lines.size(), 2u);
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(lines[0], "note the log passed 4096 bytes: the lines before are in " + fPath + ".1");
    EXPECT_EQ(before[0], lines[0]) << "FILE.1 holds the part before, not the first";
    EXPECT_EQ(lines.back(), NumberedLine(299));
    // The two files hold the last lines, without a gap.
    int first = 299 - static_cast<int>(lines.size()) + 2;
    EXPECT_EQ(lines[1], NumberedLine(first));
    EXPECT_EQ(before.back(), NumberedLine(first - 1));
}

// A log opened again goes on from the size it has.
TEST_F(RequestLogTest, AnOldLogCountsTowardsTheLimit)
{
    std::ofstream(fPath) << std::string(kLimit - 10, 'o') << "\n";
    ASSERT_EQ(fLog.Open(fPath.c_str()), B_OK);
    WriteNumberedLines(&fLog, 1);
    EXPECT_EQ(Lines(fPath), (std::vector<std::string>{"note the log passed 4096 bytes: the lines "
                                                      "before are in " +
                                                          fPath + ".1",
                                                      NumberedLine(0)}));
}

// FILE.1 is a folder with something in it, which no rename replaces: the log starts again
// from empty, and says why.
TEST_F(RequestLogTest, WhereFileDotOneCannotBeMadeTheLogStartsAgain)
{
    std::string kept = fPath + ".1";
    ASSERT_EQ(mkdir(kept.c_str(), 0700), 0);
    std::ofstream(kept + "/inside") << "kept\n";
    ASSERT_EQ(fLog.Open(fPath.c_str()), B_OK);
    WriteNumberedLines(&fLog);
    EXPECT_LE(SizeOf(fPath), kLimit);
    std::vector<std::string> lines = Lines(fPath);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "note the log passed 4096 bytes: it starts again, as the lines before "
                        "cannot be kept in " +
                            kept + " (B_IS_A_DIRECTORY)");
    EXPECT_EQ(lines.back(), NumberedLine(299));
    EXPECT_EQ(Lines(kept + "/inside"), (std::vector<std::string>{"kept"}));
}

// Removed with its folder, the file lives on as long as the log holds it, unseen: it must not
// grow without bound all the same.
TEST_F(RequestLogTest, ARemovedLogStaysWithinItsLimit)
{
    std::string folder = fFolder.Path() + "/logs";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    std::string path = folder + "/log";
    ASSERT_EQ(fLog.Open(path.c_str()), B_OK);
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(rmdir(folder.c_str()), 0);
    WriteNumberedLines(&fLog);
    // The log's file, through the descriptor it still has.
    off_t size = -1;
    for (int fd = 0; fd < 1024; fd++) {
        char target[4096];
        ssize_t length =
            readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof(target) - 1);
        if (length > 0 && std::string(target, length) == path + " (deleted)") {
            struct stat info;
            ASSERT_EQ(fstat(fd, &info), 0);
            size = info.st_size;
        }
    }
    ASSERT_GE(size, 0) << "the log's descriptor was not found";
    EXPECT_LE(size, kLimit);
}

// Out of descriptors just as a new FILE is to be made: the log stops, and the last line of
// FILE.1 says so.
TEST_F(RequestLogTest, WhereANewFileCannotBeMadeTheLogStopsAndSaysWhy)
{
    ASSERT_EQ(fLog.Open(fPath.c_str()), B_OK);
    WriteNumberedLines(&fLog, 60);
    ASSERT_EQ(Entries(fFolder.Path()), (std::vector<std::string>{"log"}));
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // The lowest free descriptor: every one below it is taken.
    int lowest = open("/dev/null", O_RDONLY);
    ASSERT_GE(lowest, 0);
    close(lowest);
    rlimit none = {static_cast<rlim_t>(lowest), saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    WriteNumberedLines(&fLog, 60);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    WriteNumberedLines(&fLog, 10);

    EXPECT_EQ(Entries(fFolder.Path()), (std::vector<std::string>{"log.1"}));
    std::vector<std::string> lines = Lines(fPath + ".1");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "note the log passed 4096 bytes: it stops, as " + fPath +
                                " cannot be made again (B_NO_MORE_FDS)");
    EXPECT_LE(SizeOf(fPath + ".1"), kLimit + 200);
}

} // namespace
