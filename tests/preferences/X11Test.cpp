// The program on a real X server: xdotool clicks the Dock page's controls and the recording
// dock receives the writes they make.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <OS.h>

#include "DisplayTools.h"
#include "PrefsTestSupport.h"

namespace {

class PreferencesX11Test : public ::testing::Test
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
    }

    void TearDown() override
    {
        fProgram.Stop();
        fDock.Stop();
    }

    // The program's window on the display, a few seconds at most after it was mapped.
    std::string FindWindow()
    {
        std::string window;
        for (bigtime_t deadline = system_time() + 5000000;
             window.empty() && system_time() < deadline; snooze(50000))
            window = Xdotool(fDisplay, "search --onlyvisible --name '^Vantrel Preferences$'");
        return window;
    }

    // Under a window manager that wmctrl can ask to close windows: starts the dock with two
    // tabs and the program, and gives the program's window once it is shown; leaves window
    // empty when the test is skipped or failed.
    void StartUnderWindowManager(std::string* window)
    {
        window->clear();
        if (!HasWindowManager(fDisplay))
            GTEST_SKIP() << "no window manager runs on " << fDisplay;
        if (!HaveProgram("wmctrl"))
            GTEST_SKIP() << "wmctrl is not installed";
        ASSERT_TRUE(fDock.Start());
        ASSERT_EQ(fDock.SetState(DockState(2)), B_OK);
        ASSERT_TRUE(fProgram.Start({"BE_DISPLAY=x11", "DISPLAY=" + fDisplay}));
        ASSERT_TRUE(fProgram.WaitForFirstFrame());
        *window = FindWindow();
        ASSERT_FALSE(window->empty()) << "no preferences window on " << fDisplay;
    }

    // Waits until a request arrives at the dock (a few seconds at most); "" if none did.
    std::string NextRequest()
    {
        bigtime_t deadline = system_time() + 5000000;
        while (system_time() < deadline) {
            std::vector<std::string> requests = fDock.TakeRequests();
            if (!requests.empty())
                return Join(requests);
            snooze(20000);
        }
        return "";
    }

    std::string fDisplay;
    RecordingDock fDock;
    PreferencesProcess fProgram;
};

TEST_F(PreferencesX11Test, ClicksOnTheDockPageReachTheDock)
{
    ASSERT_TRUE(fDock.Start());
    ASSERT_EQ(fDock.SetState(DockState(2)), B_OK);
    ASSERT_TRUE(fProgram.Start({"BE_DISPLAY=x11", "DISPLAY=" + fDisplay}));
    ASSERT_TRUE(fProgram.WaitForFirstFrame());
    EXPECT_EQ(fDock.TakeRequests().size(), 14u);
    std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no preferences window on " << fDisplay;

    // The page starts below the row of tabs; "Always on top" is at (130, 100) on the page,
    // "Top" at (10, 100).
    // Other tests' windows may share the server: ours goes on top before each click.
    Xdotool(fDisplay,
            "windowraise " + window + " mousemove --window " + window + " 160 129 click 1");
    EXPECT_EQ(NextRequest(), "PSET AlwaysOnTop Window=Dock data=bool:false\n");
    Xdotool(fDisplay,
            "windowraise " + window + " mousemove --window " + window + " 35 129 click 1");
    EXPECT_EQ(NextRequest(), "PSET DockLocation Window=Dock data=string:\"top\"\n");

    BMessage quit(B_QUIT_REQUESTED);
    PreferencesProcess::SendToApplication(&quit);
    EXPECT_EQ(fProgram.WaitForExit(), 42);
}

// Under a window manager, its close button (here wmctrl asking the manager to close the
// window) ends the program as closing the window does.
TEST_F(PreferencesX11Test, TheWindowManagersCloseEndsTheProgram)
{
    std::string window;
    StartUnderWindowManager(&window);
    if (window.empty())
        return;

    std::string close = "DISPLAY=" + fDisplay + " wmctrl -i -c " + window;
    ASSERT_EQ(system(close.c_str()), 0);
    EXPECT_EQ(fProgram.WaitForExit(), 42);
}

// The close button while the window waits for a dock that never answers a click: the window
// gives up on the dock soon enough for the close to end the program within a second.
TEST_F(PreferencesX11Test, TheWindowManagersCloseEndsTheProgramWhileAClickWaits)
{
    std::string window;
    StartUnderWindowManager(&window);
    if (window.empty())
        return;
    ASSERT_EQ(fDock.AddRule(B_SET_PROPERTY, "AlwaysOnTop", -1, kAnswerNever), B_OK);
    fDock.TakeRequests();

    Xdotool(fDisplay,
            "windowraise " + window + " mousemove --window " + window + " 160 129 click 1");
    ASSERT_EQ(NextRequest(), "PSET AlwaysOnTop Window=Dock data=bool:false\n");
    bigtime_t closed = system_time();
    std::string close = "DISPLAY=" + fDisplay + " wmctrl -i -c " + window;
    ASSERT_EQ(system(close.c_str()), 0);
    bigtime_t ended = 0;
    EXPECT_EQ(fProgram.WaitForExit(&ended), 42);
    EXPECT_LT(ended - closed, 1000000);
    EXPECT_THAT(fProgram.Output(), ::testing::HasSubstr("error putting settings\n"));
}

} // namespace
