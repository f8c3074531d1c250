// The command-line X tools that end-to-end tests drive a display with.
#ifndef TEST_DISPLAY_TOOLS_H
#define TEST_DISPLAY_TOOLS_H

#include <string>
#include <vector>

#include <sys/types.h>

// True when the program is on the PATH.
bool HaveProgram(const char* name);

// Runs xdotool with the arguments on the display; its first line of output, or "" when it
// failed.
std::string Xdotool(const std::string& display, const std::string& arguments);

// True when a window manager manages the display.
bool HasWindowManager(const std::string& display);

// xcompmgr on a display, from the constructor until Stop() or the destructor. It also ends
// with the test's process, whatever ends that, so that no later test finds the display
// composited; its output is kept off the test's.
class CompositingManager
{
public:
    explicit CompositingManager(const std::string& display);
    ~CompositingManager() { Stop(); }
    CompositingManager(const CompositingManager&) = delete;
    CompositingManager& operator=(const CompositingManager&) = delete;

    // False when it could not be started.
    bool WasStarted() const { return fPid > 0; }
    void Stop();

private:
    pid_t fPid = -1;
};

// A window's picture as the X server shows it, row by row, each pixel 0x00RRGGBB.
struct WindowPicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned int> pixels;

    // The pixel at (x, y), or 0xff000000 outside the picture.
    unsigned int At(int x, int y) const;
};

// Reads what the server shows of a window (its id as xdotool prints it) on the display; false
// when the window is not there or not on screen. Parts covered by other windows show those.
bool CaptureWindow(const std::string& display, const std::string& window, WindowPicture* picture);

#endif // TEST_DISPLAY_TOOLS_H
