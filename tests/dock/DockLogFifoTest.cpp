// The request log on storage that does not keep up, played by a FIFO whose reader is the
// test: the dock answers as ever while nobody reads, the lines that did not fit are counted,
// and a stuck log keeps the dock from neither starting nor ending.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include <Message.h>
#include <OS.h>

#include "DockProcess.h"
#include "DockRequests.h"

namespace {

// The reading end of a FIFO, read only when the test says so.
class FifoReader
{
public:
    explicit FifoReader(std::string path) : fPath(std::move(path)), fFile(-1) {}
    ~FifoReader()
    {
        if (fFile >= 0)
            close(fFile);
    }

    bool Open()
    {
        fFile = open(fPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // The smallest buffer there is, so that a few lines fill it.
        if (fFile >= 0)
            fcntl(fFile, F_SETPIPE_SZ, 4096);
        return fFile >= 0;
    }

    // Reads until the text holds what, for up to timeout; false if it never did.
    bool ReadUntil(const std::string& what, bigtime_t timeout = 10000000)
    {
        bigtime_t deadline = system_time() + timeout;
        while (fText.find(what) == std::string::npos) {
            bigtime_t left = deadline - system_time();
            if (left <= 0)
                return false;
            pollfd event = {fFile, POLLIN, 0};
            if (poll(&event, 1, static_cast<int>(left / 1000) + 1) <= 0)
                continue;
            char buffer[65536];
            ssize_t length = read(fFile, buffer, sizeof(buffer));
            if (length > 0)
                fText.append(buffer, length);
            else if (length == 0)
                snooze(1000); // no writer right now
        }
        return true;
    }

    void Close()
    {
        close(fFile);
        fFile = -1;
    }

    const std::string& Text() const { return fText; }

private:
    std::string fPath;
    int fFile;
    std::string fText;
};

class DockLogFifoTest : public testing::Test
{
protected:
    DockLogFifoTest() : fPath(fFolder.File("log")), fReader(fPath) {}

    void SetUp() override
    {
        UsePrivateRoster();
        ASSERT_EQ(mkfifo(fPath.c_str(), 0600), 0) << strerror(errno);
    }

    void StartDock()
    {
        ASSERT_TRUE(fDock.Start(fFolder, {"--log", fPath})) << fDock.StandardError();
    }

    // Sends requests numbered from first, each of which makes a line of about a kilobyte,
    // until about bytes of lines are made; each must be answered in its usual time.
    void SendLongLines(int32 first, size_t bytes)
    {
        for (int32 i = first; i < first + static_cast<int32>(bytes / 1024); i++) {
            BMessage reply;
            ASSERT_EQ(SendToDock(NumberedRequest(i), &reply, 3000000), B_OK)
                << "request " << i << " was not answered";
            ASSERT_EQ(reply.FindInt32("error"), B_BAD_SCRIPT_SYNTAX);
        }
    }

    // Refused by the application, after a line that starts "request get Name of tab N of".
    static BMessage NumberedRequest(int32 number)
    {
        BMessage request(B_GET_PROPERTY);
        request.AddSpecifier("Name");
        request.AddSpecifier("tab", number);
        for (int32 i = 0; i < 150; i++)
            request.AddSpecifier("tab", i);
        return request;
    }

    TemporaryFolder fFolder;
    std::string fPath;
    FifoReader fReader;
    DockProcess fDock;
};

// More than the log's queue holds is sent while the reader has stopped.
const size_t kMoreThanTheQueue = 1300 << 10;

TEST_F(DockLogFifoTest, AnswersWhileTheLogsReaderHasStoppedAndCountsWhatWasDropped)
{
    ASSERT_TRUE(fReader.Open());
    StartDock();
    SendLongLines(0, 1024);
    ASSERT_TRUE(fReader.ReadUntil("\n")) << "the first line never came";
    SendLongLines(1, kMoreThanTheQueue);
    int32 sent = 1 + kMoreThanTheQueue / 1024;

    // Reading on: what was queued comes, then the note, then what comes after.
    ASSERT_TRUE(fReader.ReadUntil("the log could not keep up\n")) << fReader.Text().substr(0, 200);
    BMessage reply;
    ASSERT_EQ(SendToDock(GetTab("Name", 0), &reply), B_OK);
    ASSERT_TRUE(fReader.ReadUntil("request get Name of tab 0 of Window \"Dock\"\nreply 'RPLY' "
                                  "error=0 response=\"Tab 1\"\n"));

    std::regex numbered("request get Name of tab ([0-9]+) of tab 0 of .*");
    // As room comes and goes, lines may be dropped more than once, each time said where.
    std::regex dropped("note ([0-9]+) lines? (were|was) dropped: the log could not keep up");
    const std::string& text = fReader.Text();
    int32 last = -1, kept = 0, lost = 0, notes = 0;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string line = text.substr(start, end - start);
        std::smatch match;
        if (std::regex_match(line, match, numbered)) {
            int32 number = std::stoi(match[1]);
            EXPECT_GT(number, last) << "out of order: " << line.substr(0, 40);
            last = number;
            kept++;
        } else if (std::regex_match(line, match, dropped)) {
            EXPECT_GT(kept, 0);
            lost += std::stoi(match[1]);
            notes++;
        } else if (line.find("(B_BAD_SCRIPT_SYNTAX)") != std::string::npos) {
            kept++;
        }
    }
    EXPECT_GT(notes, 0);
    // Every line of every request is there or counted.
    EXPECT_EQ(kept + lost, 2 * sent) << "kept " << kept << ", dropped " << lost;
    EXPECT_EQ(fDock.Stop(SIGTERM), 0);
}

TEST_F(DockLogFifoTest, EndsWhileTheLogsReaderHasStopped)
{
    ASSERT_TRUE(fReader.Open());
    StartDock();
    SendLongLines(0, 1024);
    ASSERT_TRUE(fReader.ReadUntil("\n"));
    // More than the FIFO holds, less than the queue.
    SendLongLines(1, 64 << 10);
    bigtime_t start = system_time();
    EXPECT_EQ(fDock.Stop(SIGTERM), 0) << "the dock did not end by itself";
    // The lines queued get a moment, and no more.
    EXPECT_LT(system_time() - start, 4000000);
}

// The lines wait for a reader; the dock does not.
TEST_F(DockLogFifoTest, StartsWithoutAReaderOfTheLog)
{
    StartDock();
    EXPECT_NE(fDock.StandardError().find("nobody reads the log " + fPath + " yet"),
              std::string::npos)
        << fDock.StandardError();
    BMessage reply;
    ASSERT_EQ(SendToDock(SetTab("Name", 1, BString("Waiting")), &reply), B_OK);
    ASSERT_TRUE(fReader.Open());
    EXPECT_TRUE(fReader.ReadUntil("request set Name of tab 1 of Window \"Dock\" to \"Waiting\"\n"
                                  "reply 'RPLY' error=0\n"))
        << fReader.Text();
    EXPECT_EQ(fDock.Stop(SIGTERM), 0);
}

// Writing to a FIFO nobody holds open any more raises SIGPIPE, which would end the dock.
TEST_F(DockLogFifoTest, OutlivesTheLogsReader)
{
    ASSERT_TRUE(fReader.Open());
    StartDock();
    SendLongLines(0, 1024);
    ASSERT_TRUE(fReader.ReadUntil("\n"));
    fReader.Close();
    SendLongLines(1, 16 << 10);
    EXPECT_EQ(fDock.Stop(SIGTERM), 0);
}

TEST_F(DockLogFifoTest, EndsWithoutEverAReaderOfTheLog)
{
    StartDock();
    SendLongLines(0, 4096);
    EXPECT_EQ(fDock.Stop(SIGTERM), 0) << "the dock did not end by itself";
}

} // namespace
