// What the tests of the X11 display share: the server named by BE_TEST_X11_DISPLAY (the
// tests skip without one), a connection of the test's own to look at windows as the
// window manager would, and xdotool to give them real input.
#ifndef _X11_TEST_SUPPORT_H
#define _X11_TEST_SUPPORT_H

#include <OS.h>
#include <Rect.h>
#include <SupportDefs.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace X11Test {

// Every wait of these tests ends after this long.
const bigtime_t kTimeout = 5000000;

class X11Fixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The client window whose _NET_WM_NAME is title once it is on screen (a child of the
    // root, or inside a window manager's frame), or XCB_WINDOW_NONE after the timeout.
    xcb_window_t WaitForWindow(const char* title);

    // Where a window is on the screen (in root coordinates, frame or no frame around it);
    // an invalid rectangle when the server does not say.
    BRect ScreenFrame(xcb_window_t window);

    // Puts a window above the others (a window manager may do it for the client).
    void Raise(xcb_window_t window);

    xcb_atom_t Atom(const char* name);
    // A property's 32-bit values (or bytes, for an 8-bit property, in text).
    std::vector<uint32> Property32(xcb_window_t window, xcb_atom_t property);
    std::string PropertyText(xcb_window_t window, xcb_atom_t property);
    // The pixel at a point of a window, 0x00RRGGBB.
    bool ReadPixel(xcb_window_t window, int16 x, int16 y, uint32* pixel);
    // Waits until the pixel at a point is the one given.
    bool WaitForPixel(xcb_window_t window, int16 x, int16 y, uint32 pixel);

    // Runs xdotool with the arguments; false when it failed or took too long.
    bool RunXdotool(const std::vector<std::string>& arguments);
    static bool HasXdotool();

    xcb_connection_t* fConnection = NULL;
    xcb_screen_t* fScreen = NULL;

private:
    xcb_window_t _FindViewableWindow(xcb_window_t parent, const char* title, int depth);
    // A window manager can lag behind the server (a change of the keyboard's mapping, as
    // xdotool makes for a key the keymap lacks, keeps openbox busy for a moment). Until it
    // has let go of the windows the test closed, a window of the next test given one of
    // their ids would be taken for the old one: the wait ends once every window the window
    // manager lists still exists (at once without a window manager).
    void _WaitForWindowManager();
};

// Keyboard focus and the pointer belong to the whole server: tests that type or click hold
// this lock (shared by every test process on the server) so that their input does not mix.
class InputLock
{
public:
    InputLock();
    ~InputLock();

    bool IsLocked() const { return fLocked; }

private:
    int fDescriptor = -1;
    bool fLocked = false;
};

// Waits until condition() holds, polling; false after the timeout.
template <typename Condition>
bool WaitFor(Condition condition, bigtime_t timeout = kTimeout)
{
    bigtime_t end = system_time() + timeout;
    while (!condition()) {
        if (system_time() > end)
            return false;
        snooze(5000);
    }
    return true;
}

} // namespace X11Test

#endif // _X11_TEST_SUPPORT_H
