/*
 * Forwards a simulated screen size and compositing state to the offscreen display and returns its
 * status.
 */
#include <DisplayTesting.h>

#include "backend/Display.h"

namespace BPrivate {

status_t DisplayTesting::SetScreenSize(int32 width, int32 height)
{
    return SetOffscreenScreenSize(width, height);
}

status_t DisplayTesting::SetCompositingManager(bool running)
{
    return SetOffscreenCompositing(running);
}

} // namespace BPrivate
