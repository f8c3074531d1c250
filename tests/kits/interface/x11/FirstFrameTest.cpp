// A program's first window on the X server: BE_FIRST_FRAME_FD reports, once, that its
// first frame is on screen, and the window carries the program's icon.
#include "X11TestSupport.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

using namespace X11Test;

namespace {

// Reads what arrives on fd within timeout milliseconds.
std::string ReadFor(int fd, int timeout)
{
    std::string text;
    bigtime_t end = system_time() + (bigtime_t)timeout * 1000;
    for (;;) {
        int left = (int)((end - system_time()) / 1000);
        if (left <= 0)
            break;
        pollfd entry = {fd, POLLIN, 0};
        if (poll(&entry, 1, left) <= 0)
            break;
        char buffer[64];
        ssize_t length = read(fd, buffer, sizeof(buffer));
        if (length <= 0)
            break;
        text.append(buffer, length);
        if (text.find('\n') != std::string::npos && timeout > 1000)
            break;
    }
    return text;
}

// Runs the one-window program with its window titled as asked and BE_FIRST_FRAME_FD on
// a pipe; the program is killed when the test ends.
class X11FirstFrameTest : public X11Fixture
{
protected:
    void TearDown() override
    {
        if (fChild > 0) {
            kill(fChild, SIGKILL);
            waitpid(fChild, NULL, 0);
        }
        if (fReport >= 0)
            close(fReport);
        X11Fixture::TearDown();
    }

    bool Start(const char* title)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end goes first: it may be descriptor 3 itself.
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
        setenv("BE_FIRST_FRAME_FD", "3", 1);
        const char* program = BE_TEST_PROGRAM_DIR "/x11_first_frame_window";
        char* argv[] = {(char*)program, (char*)title, NULL};
        int spawned = posix_spawn(&fChild, program, &actions, NULL, argv, environ);
        unsetenv("BE_FIRST_FRAME_FD");
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        fReport = pipeEnds[0];
        if (spawned != 0)
            fChild = 0;
        return spawned == 0;
    }

    pid_t fChild = 0;
    int fReport = -1;
};

TEST_F(X11FirstFrameTest, ProgramReportsItsFirstFrameOnce)
{
    ASSERT_TRUE(Start("X11 first frame"));
    EXPECT_EQ(ReadFor(fReport, 5000), "first-frame\n");
    // The window's next frames say nothing more.
    EXPECT_EQ(ReadFor(fReport, 300), "");
    EXPECT_NE(WaitForWindow("X11 first frame"), XCB_WINDOW_NONE);
}

TEST_F(X11FirstFrameTest, WindowCarriesTheProgramsIcon)
{
    ASSERT_TRUE(Start("X11 icon"));
    xcb_window_t window = WaitForWindow("X11 icon");
    ASSERT_NE(window, XCB_WINDOW_NONE);

    // Set once the window is on screen: width, height, then ARGB rows of the program's
    // icon, red, transparent, white and black quarters.
    std::vector<uint32> icon;
    xcb_atom_t iconAtom = Atom("_NET_WM_ICON");
    EXPECT_TRUE(WaitFor([&]() {
        icon = Property32(window, iconAtom);
        return !icon.empty();
    }));
    ASSERT_EQ(icon.size(), 2u + 32 * 32);
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    auto pixel = [&](int x, int y) { return icon[2 + y * 32 + x]; };
    EXPECT_EQ(pixel(0, 0), 0xffff0000u);
    EXPECT_EQ(pixel(31, 0) >> 24, 0u);
    EXPECT_EQ(pixel(0, 31), 0xffffffffu);
    EXPECT_EQ(pixel(31, 31), 0xff000000u);
}

} // namespace
