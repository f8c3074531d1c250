// The program on a real X server as a person uses it from the keyboard and the shell: Ctrl
// or Alt with W closes the window and with Q quits, either way ending the program; a second
// start brings the running window forward (focused, and above the window that covered it)
// and ends at once. A window that nobody can see any more, because another program destroyed
// it or the connection to the server was cut, ends the program, so that the next start opens a
// window rather than "bringing forward" one that is not there.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <OS.h>

#include "DisplayTools.h"
#include "LaunchSupport.h"
#include "PrefsTestSupport.h"

extern char** environ;

namespace {

// Another program's window, xmessage's, for as long as this lives.
class OtherWindow
{
public:
    OtherWindow(const std::string& display, const char* title, const char* geometry)
    {
        std::string displayVariable = "DISPLAY=" + display;
        const char* argv[] = {
            "env",    displayVariable.c_str(),    "xmessage", "-title", title, "-geometry",
            geometry, "covering the preferences", NULL};
        if (posix_spawnp(&fChild, "env", NULL, NULL, (char**)argv, environ) != 0)
            fChild = -1;
    }

    ~OtherWindow()
    {
        if (fChild > 0) {
            kill(fChild, SIGTERM);
            waitpid(fChild, NULL, 0);
        }
    }

private:
    pid_t fChild = -1;
};

class PreferencesX11LaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = getenv("BE_TEST_X11_DISPLAY");
        if (display == NULL || display[0] == '\0')
            GTEST_SKIP() << "BE_TEST_X11_DISPLAY is not set";
        if (!HaveProgram("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        fDisplay = display;
        ASSERT_TRUE(fDock.Start());
        ASSERT_EQ(fDock.SetState(DockState(2)), B_OK);
    }

    void TearDown() override
    {
        fProgram.Stop();
        fDock.Stop();
    }

    // Starts the program on the X server; its window's id, "" when none came up.
    std::string Start()
    {
        if (!fProgram.Start({"BE_DISPLAY=x11", "DISPLAY=" + fDisplay}) ||
            !fProgram.WaitForFirstFrame())
            return "";
        return WaitForWindow("^Vantrel Preferences$");
    }

    std::string WaitForWindow(const std::string& name)
    {
        std::string window;
        for (bigtime_t deadline = system_time() + 5000000;
             window.empty() && system_time() < deadline; snooze(50000))
            window = Xdotool(fDisplay, "search --onlyvisible --name '" + name + "'");
        return window;
    }

    bool WaitForFocus(const std::string& window)
    {
        for (bigtime_t deadline = system_time() + 5000000; system_time() < deadline;
             snooze(20000)) {
            if (Xdotool(fDisplay, "getwindowfocus") == window)
                return true;
        }
        return false;
    }

    // The top-level windows from the top down, as decimal ids: the window manager's
    // stacking list (bottom to top) under one, the root's children (xwininfo lists them from
    // the top) without.
    std::vector<std::string> TopFirst(bool managed)
    {
        std::string command =
            "DISPLAY=" + fDisplay +
            (managed ? " xprop -root _NET_CLIENT_LIST_STACKING" : " xwininfo -root -children") +
            " 2>/dev/null";
        std::vector<std::string> windows;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == NULL)
            return windows;
        char line[4096];
        while (fgets(line, sizeof(line), pipe) != NULL) {
            // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400001, 0x600003", or
            // "     0x400001 "Vantrel Preferences": ..."
            std::string text = line;
            size_t at = managed ? text.find('#') : text.find_first_not_of(' ');
            if (at == std::string::npos || (!managed && text.compare(at, 2, "0x") != 0))
                continue;
            std::stringstream list(text.substr(managed ? at + 1 : at));
            std::string item;
            while (std::getline(list, item, managed ? ',' : ' ')) {
                windows.push_back(std::to_string(strtoul(item.c_str(), NULL, 16)));
                if (!managed)
                    break;
            }
        }
        pclose(pipe);
        if (managed)
            std::reverse(windows.begin(), windows.end());
        return windows;
    }

    std::string fDisplay;
    RecordingDock fDock;
    PreferencesProcess fProgram;
};

TEST_F(PreferencesX11LaunchTest, CommandKeysCloseTheWindowAndQuit)
{
    for (const char* keys : {"ctrl+w", "alt+w", "ctrl+q", "alt+q"}) {
        SCOPED_TRACE(keys);
        std::string window = Start();
        ASSERT_FALSE(window.empty()) << "no preferences window on " << fDisplay;
        Xdotool(fDisplay, "windowraise " + window + " windowfocus --sync " + window);
        Xdotool(fDisplay, std::string("key ") + keys);
        EXPECT_EQ(fProgram.WaitForExit(), 42) << "the program did not end";
        fProgram.Stop();
    }
}

TEST_F(PreferencesX11LaunchTest, ASecondStartBringsTheWindowForward)
{
    if (!HaveProgram("xmessage"))
        GTEST_SKIP() << "xmessage is not installed";
    std::string window = Start();
    ASSERT_FALSE(window.empty()) << "no preferences window on " << fDisplay;

    // Another program's window over ours, with the focus.
    OtherWindow other(fDisplay, "Other program", "500x320+400+250");
    std::string otherWindow = WaitForWindow("^Other program$");
    ASSERT_FALSE(otherWindow.empty());
    bool managed = HasWindowManager(fDisplay);
    Xdotool(fDisplay, (managed ? "windowactivate --sync " : "windowfocus --sync ") + otherWindow);
    ASSERT_TRUE(WaitForFocus(otherWindow));

    FinishedRun second = RunPreferences({"BE_DISPLAY=x11", "DISPLAY=" + fDisplay});
    EXPECT_EQ(second.status, 0) << second.output;
    // One line says why it ended at once, naming the process that carries on.
    EXPECT_THAT(second.output,
                testing::MatchesRegex("vantrel-preferences: already running as process [0-9]+; "
                                      "that one carries on\n"));
    EXPECT_TRUE(WaitForFocus(window)) << "the running window did not get the focus";
    std::vector<std::string> stacking = TopFirst(managed);
    auto ours = std::find(stacking.begin(), stacking.end(), window);
    auto theirs = std::find(stacking.begin(), stacking.end(), otherWindow);
    ASSERT_NE(ours, stacking.end());
    ASSERT_NE(theirs, stacking.end());
    EXPECT_LT(ours, theirs) << "the running window stayed below the other one";
}

// Another program takes the window away: it destroys it (xdotool windowclose), or cuts the
// program's connection to the server (xkill, as a server that goes away would).
TEST_F(PreferencesX11LaunchTest, AWindowNobodyCanSeeAnyMoreEndsTheProgram)
{
    if (!HaveProgram("xkill"))
        GTEST_SKIP() << "xkill is not installed";
    for (const char* how : {"windowclose", "xkill"}) {
        SCOPED_TRACE(how);
        std::string window = Start();
        ASSERT_FALSE(window.empty()) << "no preferences window on " << fDisplay;
        if (strcmp(how, "xkill") == 0) {
            std::string command =
                "DISPLAY=" + fDisplay + " xkill -id " + window + " >/dev/null 2>&1";
            ASSERT_EQ(system(command.c_str()), 0);
        } else {
            Xdotool(fDisplay, "windowclose " + window);
        }
        EXPECT_EQ(fProgram.WaitForExit(), 42) << "the program went on without its window";
        fProgram.Stop();

        // Its name is free again: a new start shows a window of its own.
        std::string next = Start();
        EXPECT_FALSE(next.empty()) << "the next start showed no window";
        fProgram.Stop();
    }
}

} // namespace
