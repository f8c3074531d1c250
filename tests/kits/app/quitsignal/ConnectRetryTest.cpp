// A connection to a listener whose backlog is full is tried again for a second; a quit signal
// raised before or during those tries ends them at once with B_CANCELED, so that a program
// asked to quit is not held up by a busy peer.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include <Errors.h>
#include <OS.h>
#include <QuitSignal.h>
#include <RosterPrivate.h>

#include "ProcessSignal.h"

namespace {

void NoteQuit(int)
{
    BPrivate::NoteQuitSignal();
}

// A listening socket that nobody accepts from, its backlog filled by one waiting connection,
// and SIGTERM handled as an application handles it.
class FullBacklog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/connect-retry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fDirectory = pattern;
        fPath = fDirectory + "/busy.sock";
        fListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fListener, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        strncpy(address.sun_path, fPath.c_str(), sizeof(address.sun_path) - 1);
        ASSERT_EQ(0, bind(fListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
        ASSERT_EQ(0, listen(fListener, 0));
        fWaiting = BPrivate::ConnectToSocket(fPath.c_str());
        ASSERT_GE(fWaiting, 0);

        ASSERT_EQ(B_OK, BPrivate::PrepareQuitSignal());
        struct sigaction action = {};
        action.sa_handler = NoteQuit;
        sigemptyset(&action.sa_mask);
        ASSERT_EQ(0, sigaction(SIGTERM, &action, &fPrevious));
    }

    void TearDown() override
    {
        sigaction(SIGTERM, &fPrevious, NULL);
        BPrivate::ForgetQuitSignal(BPrivate::QuitSignalCount());
        if (fWaiting >= 0)
            close(fWaiting);
        if (fListener >= 0)
            close(fListener);
        std::error_code ignored;
        std::filesystem::remove_all(fDirectory, ignored);
    }

    // What the next connection gives, closed at once when it is a descriptor.
    int Connect()
    {
        int result = BPrivate::ConnectToSocket(fPath.c_str());
        if (result >= 0)
            close(result);
        return result;
    }

    std::string fDirectory;
    std::string fPath;
    int fListener = -1;
    int fWaiting = -1;
    struct sigaction fPrevious = {};
};

TEST_F(FullBacklog, WithoutASignalTheRetryEndsTimedOut)
{
    EXPECT_EQ(B_TIMED_OUT, Connect());
}

TEST_F(FullBacklog, ASignalRaisedBeforeEndsTheRetryAtOnce)
{
    SKIP_WHERE_SIGNALS_ARE_UNRELIABLE();
    ASSERT_EQ(0, raise(SIGTERM));
    EXPECT_EQ(B_CANCELED, Connect());
}

TEST_F(FullBacklog, ASignalRaisedDuringTheRetryEndsIt)
{
    SKIP_WHERE_SIGNALS_ARE_UNRELIABLE();
    // Well inside the second of tries; without the quit they end with B_TIMED_OUT.
    std::thread signaller([] {
        snooze(100000);
        kill(getpid(), SIGTERM);
    });
    EXPECT_EQ(B_CANCELED, Connect());
    signaller.join();
}

} // namespace
