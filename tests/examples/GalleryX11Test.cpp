// The gallery on a real X server: xdotool clicks a check box and the gallery reports the
// check box's new value, opens the alert and the pop-up menu and chooses in them.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <OS.h>

#include <gtest/gtest.h>

#include "DisplayTools.h"

namespace {

const bigtime_t kWaitLimit = 5000000;

class GalleryX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = getenv("BE_TEST_X11_DISPLAY");
        if (display == NULL || display[0] == 0)
            GTEST_SKIP() << "BE_TEST_X11_DISPLAY is not set";
        if (!HaveProgram("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        fDisplay = display;
        char roster[] = "/tmp/gallery-x11-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(roster));
        fRoster = roster;
    }

    void TearDown() override
    {
        if (fChild > 0) {
            kill(fChild, SIGKILL);
            waitpid(fChild, NULL, 0);
        }
        if (fOutput >= 0)
            close(fOutput);
        if (!fRoster.empty()) {
            std::string command = "rm -rf '" + fRoster + "'";
            EXPECT_EQ(0, system(command.c_str()));
        }
    }

    void Start()
    {
        int fds[2];
        ASSERT_EQ(0, pipe(fds));
        fChild = fork();
        ASSERT_GE(fChild, 0);
        if (fChild == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            setenv("DISPLAY", fDisplay.c_str(), 1);
            setenv("BE_DISPLAY", "x11", 1);
            setenv("BE_ROSTER_DIR", fRoster.c_str(), 1);
            execl(BE_BIN_DIR "/be-gallery", "be-gallery", (char*)NULL);
            _exit(127);
        }
        close(fds[1]);
        fOutput = fds[0];
        fcntl(fOutput, F_SETFL, O_NONBLOCK);
    }

    std::string FindWindow(const std::string& title = "Kit Gallery")
    {
        bigtime_t end = system_time() + kWaitLimit;
        while (system_time() < end) {
            std::string id = Xdotool(fDisplay, "search --onlyvisible --name '^" + title + "$'");
            if (!id.empty())
                return id;
            snooze(50000);
        }
        return "";
    }

    // Reads the gallery's output until it holds expected, or the time is up.
    bool WaitForLine(const std::string& expected)
    {
        bigtime_t end = system_time() + kWaitLimit;
        while (system_time() < end) {
            pollfd readable = {fOutput, POLLIN, 0};
            if (poll(&readable, 1, 100) == 1) {
                char buffer[512];
                ssize_t count = read(fOutput, buffer, sizeof(buffer));
                if (count > 0)
                    fSeen.append(buffer, count);
                else if (count == 0)
                    return fSeen.find(expected) != std::string::npos;
            }
            if (fSeen.find(expected) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string fDisplay;
    std::string fRoster;
    std::string fSeen;
    pid_t fChild = -1;
    int fOutput = -1;
};

// One gallery for the whole scenario: tests run side by side on the one X server, and two
// galleries would answer to the same window name.
TEST_F(GalleryX11Test, ClicksReachTheControlsTheAlertAndTheMenu)
{
    Start();
    std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no gallery window on " << fDisplay;

    // "Auto-Hide" is the first check box of the "Check boxes" box, which starts off.
    std::string clickCheckBox = "mousemove --window " + window + " 60 39 click 1";
    Xdotool(fDisplay, clickCheckBox);
    EXPECT_TRUE(WaitForLine("check box \"Auto-Hide\" 1\n")) << "output: " << fSeen;
    Xdotool(fDisplay, clickCheckBox);
    EXPECT_TRUE(WaitForLine("check box \"Auto-Hide\" 0\n")) << "output: " << fSeen;

    // "Alert..." is the lower right button of the "Buttons" box; "OK", the alert's rightmost
    // button, sits in its lower right corner.
    std::string openAlert = "mousemove --window " + window + " 530 98 click 1";
    Xdotool(fDisplay, openAlert);
    ASSERT_TRUE(WaitForLine("button \"Alert\xe2\x80\xa6\" 0\n")) << "output: " << fSeen;
    std::string alert = FindWindow("Gallery alert");
    ASSERT_FALSE(alert.empty());
    Xdotool(fDisplay, "mousemove --window " + alert + " 270 70 click 1");
    EXPECT_TRUE(WaitForLine("alert answered 2\n")) << "output: " << fSeen;

    // The planets do not all fit their list, whose inside runs from (12, 264) to (128, 437):
    // End scrolls to the last, and every row in view is drawn, the selected one at the
    // bottom. The list's leftmost column, clear of the names, shows the rows' backgrounds:
    // white, and one other colour for the selection, never the panel's grey around the list.
    Xdotool(fDisplay, "mousemove --window " + window + " 40 272 click 1");
    ASSERT_TRUE(WaitForLine("list selection: 0\n")) << "output: " << fSeen;
    Xdotool(fDisplay, "windowfocus " + window + " key End");
    ASSERT_TRUE(WaitForLine("list selection: 13\n")) << "output: " << fSeen;
    std::string column;
    bool drawn = false;
    for (bigtime_t end = system_time() + kWaitLimit; !drawn && system_time() < end; snooze(50000)) {
        WindowPicture picture;
        if (!CaptureWindow(fDisplay, window, &picture))
            continue;
        const unsigned int panel = 0xd8d8d8;
        unsigned int selected = picture.At(12, 437);
        drawn = selected != 0xffffff && selected != panel;
        column.clear();
        for (int y = 264; y <= 437; y++) {
            unsigned int pixel = picture.At(12, y);
            if (pixel != 0xffffff && pixel != selected)
                drawn = false;
            char entry[32];
            snprintf(entry, sizeof(entry), "%d:%06x ", y, pixel);
            column += entry;
        }
    }
    EXPECT_TRUE(drawn) << "the list's column: " << column;

    // The menu button opens the pop-up menu below itself; its first item, "Open", lies in
    // its first row, a click on it prints its line and closes the menu.
    Xdotool(fDisplay, "mousemove --window " + window + " 370 238 click 1");
    ASSERT_TRUE(WaitForLine("button \"Pop-up menu\xe2\x80\xa6\" 0\n")) << "output: " << fSeen;
    std::string menu = FindWindow("Gallery menu");
    ASSERT_FALSE(menu.empty()) << "no menu opened";
    Xdotool(fDisplay, "mousemove --window " + menu + " 30 9 click 1");
    EXPECT_TRUE(WaitForLine("menu item \"Open\"\n")) << "output: " << fSeen;

    // A right click on the window's background opens it where the click was; the keyboard
    // works it: down past the first two items, right into "Dock edge", down to its second.
    Xdotool(fDisplay, "mousemove --window " + window + " 500 238 click 3");
    ASSERT_FALSE(FindWindow("Gallery menu").empty()) << "a right click opened no menu";
    Xdotool(fDisplay, "key Down Down Down Right Down Return");
    EXPECT_TRUE(WaitForLine("menu item \"Bottom\"\n")) << "output: " << fSeen;
}

} // namespace
