// Driving a window from a test, on the offscreen display: input as the display would deliver
// it, waiting until the window is idle, and reading what it drew.
#ifndef _WINDOW_TESTING_H
#define _WINDOW_TESTING_H

#include <memory>

#include <GraphicsDefs.h>
#include <Point.h>
#include <View.h>

class BWindow;

namespace BPrivate {

struct IdleState;

class WindowTesting
{
public:
    // Input as the display would deliver it (window coordinates); each call returns when the
    // window's looper has handled the event and redrawn, or after a timeout (B_TIMED_OUT).
    // Input that a modal window keeps from the window is dropped, and the call returns B_OK
    // at once.
    static status_t MouseDown(BWindow* window, BPoint where,
                              uint32 buttons = B_PRIMARY_MOUSE_BUTTON, int32 clicks = 1);
    static status_t MouseMoved(BWindow* window, BPoint where, uint32 buttons);
    static status_t MouseUp(BWindow* window, BPoint where);
    static status_t Click(BWindow* window, BPoint where, int32 clicks = 1);
    // The mouse wheel turned by that many notches (positive: towards the user, or right),
    // over wherever the mouse last was.
    static status_t Wheel(BWindow* window, float deltaX, float deltaY);
    // One key press and release; bytes is the UTF-8 text or a B_* key code (B_TAB, B_ENTER,
    // B_LEFT_ARROW...), modifiers B_SHIFT_KEY, B_CONTROL_KEY...
    static status_t KeyPress(BWindow* window, const char* bytes, uint32 modifiers = 0);
    // One KeyPress per character.
    static status_t TypeText(BWindow* window, const char* utf8);
    // Waits until the window's queue is empty and everything invalid is drawn.
    static status_t WaitForIdle(BWindow* window, bigtime_t timeout = 2000000);
    // The colour of one pixel of the window's picture (window coordinates).
    static status_t ReadPixel(BWindow* window, BPoint where, rgb_color* color);
    static status_t WritePNG(BWindow* window, const char* path);
    // The shown window with that title (an alert's title, say), waiting up to timeout.
    static BWindow* FindWindow(const char* title, bigtime_t timeout = 2000000);

    // While a window holds the pointer and the keyboard (an open menu), the calls above send
    // it the input they are given for any window, with the point moved into its coordinates,
    // as the display does. That window, or NULL; only for comparing, since it may be gone by
    // the time it is looked at.
    static const BWindow* InputGrabWindow();
    // The area of the screen (screen coordinates) as the shown windows of the process make it
    // up over the desktop colour, later windows above earlier ones, written as a PNG.
    static status_t WriteScreenPNG(const char* path, BRect area);

    // For the testing interface itself: what it keeps of a window, so that a window that an
    // event closes (an alert) is not touched again.
    static std::shared_ptr<IdleState> _IdleStateOf(BWindow* window);
    static bool _IsRunning(BWindow* window);
};

} // namespace BPrivate

#endif // _WINDOW_TESTING_H
