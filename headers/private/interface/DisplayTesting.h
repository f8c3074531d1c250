// Changing the offscreen display from a test, as a screen and a desktop would change: the
// screen's size (as RandR does on X), and a compositing manager that starts or stops. Every
// shown window hears of it through BWindow::ScreenChanged(). B_NOT_ALLOWED on another display.
#ifndef _DISPLAY_TESTING_H
#define _DISPLAY_TESTING_H

#include <SupportDefs.h>

namespace BPrivate {

class DisplayTesting
{
public:
    // B_BAD_VALUE for a side outside 1 .. 32767.
    static status_t SetScreenSize(int32 width, int32 height);
    static status_t SetCompositingManager(bool running);
};

} // namespace BPrivate

#endif // _DISPLAY_TESTING_H
