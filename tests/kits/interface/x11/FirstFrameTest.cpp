// BE_FIRST_FRAME_FD: a program reports, once, that its first window's first frame is on
// the X server's screen.
#include "X11TestSupport.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

using namespace X11Test;

namespace {

class X11FirstFrameTest : public X11Fixture
{
};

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

TEST_F(X11FirstFrameTest, ProgramReportsItsFirstFrameOnce)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end goes first: it may be descriptor 3 itself.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
    setenv("BE_FIRST_FRAME_FD", "3", 1);
    const char* program = BE_TEST_PROGRAM_DIR "/x11_first_frame_window";
    char* argv[] = {(char*)program, NULL};
    pid_t child;
    int spawned = posix_spawn(&child, program, &actions, NULL, argv, environ);
    unsetenv("BE_FIRST_FRAME_FD");
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    ASSERT_EQ(spawned, 0);

    EXPECT_EQ(ReadFor(pipeEnds[0], 5000), "first-frame\n");
    // The window's next frames say nothing more.
    EXPECT_EQ(ReadFor(pipeEnds[0], 300), "");
    xcb_window_t window = WaitForWindow("First frame");
    EXPECT_NE(window, XCB_WINDOW_NONE);

    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    close(pipeEnds[0]);
}

} // namespace
