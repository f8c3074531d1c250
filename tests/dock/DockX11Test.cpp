// The dock with --show on a real X server: a borderless bar at its edge that moves when its
// edge changes. Skipped without the test X server (BE_TEST_X11_DISPLAY).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include <OS.h>

#include "DockLayout.h"
#include "DockProcess.h"
#include "DockRequests.h"

namespace {

const char* const kXdotool = "/usr/bin/xdotool";

// The frames of the shown windows titled "Dock" (other tests may show docks of their own).
std::vector<BRect> DockFrames()
{
    std::vector<BRect> frames;
    ProgramResult search = RunProgram(kXdotool, {"search", "--onlyvisible", "--name", "^Dock$"});
    std::istringstream windows(search.output);
    std::string window;
    while (windows >> window) {
        ProgramResult geometry = RunProgram(kXdotool, {"getwindowgeometry", "--shell", window});
        std::istringstream lines(geometry.output);
        std::string line;
        float x = 0, y = 0, width = 0, height = 0;
        while (std::getline(lines, line)) {
            if (line.rfind("X=", 0) == 0)
                x = std::stof(line.substr(2));
            else if (line.rfind("Y=", 0) == 0)
                y = std::stof(line.substr(2));
            else if (line.rfind("WIDTH=", 0) == 0)
                width = std::stof(line.substr(6));
            else if (line.rfind("HEIGHT=", 0) == 0)
                height = std::stof(line.substr(7));
        }
        frames.push_back(BRect(x, y, x + width - 1, y + height - 1));
    }
    return frames;
}

bool WaitForDockFrame(BRect expected)
{
    bigtime_t deadline = system_time() + 5000000;
    while (system_time() < deadline) {
        for (BRect frame : DockFrames()) {
            if (frame == expected)
                return true;
        }
        snooze(50000);
    }
    return false;
}

TEST(DockX11Test, ShowsABarAtItsEdgeAndFollowsIt)
{
    const char* display = getenv("BE_TEST_X11_DISPLAY");
    if (display == nullptr || display[0] == '\0')
        GTEST_SKIP() << "no X server for the tests (BE_TEST_X11_DISPLAY is not set)";
    UsePrivateRoster();
    setenv("DISPLAY", display, 1);
    setenv("BE_DISPLAY", "x11", 1);

    ProgramResult size = RunProgram(kXdotool, {"getdisplaygeometry"});
    ASSERT_EQ(size.exitStatus, 0) << size.errors;
    std::istringstream dimensions(size.output);
    float width = 0, height = 0;
    dimensions >> width >> height;
    BRect screen(0, 0, width - 1, height - 1);

    TemporaryFolder folder;
    DockProcess dock;
    ASSERT_TRUE(dock.Start(folder, {"--show"})) << dock.StandardError();
    // Leaving the default edge makes this dock easy to tell from others on the same server.
    BMessage reply;
    ASSERT_EQ(SendToDock(SetDock("DockLocation", BString("left")), &reply), B_OK);
    EXPECT_TRUE(WaitForDockFrame(DockLayout("left", 3, screen).WindowFrame()));
    ASSERT_EQ(SendToDock(CreateTab(), &reply), B_OK);
    ASSERT_EQ(SendToDock(SetDock("DockLocation", BString("right")), &reply), B_OK);
    EXPECT_TRUE(WaitForDockFrame(DockLayout("right", 4, screen).WindowFrame()));
    EXPECT_EQ(dock.Stop(SIGTERM), 0);
}

} // namespace
