// The windows of the kit's own menus, which have no look of the platform's: pop-up windows
// that the displays show at once where they are asked for, above every other window, with no
// window manager's frame and no focus of their own.
#ifndef _BE_MENU_WINDOW_LOOK_H
#define _BE_MENU_WINDOW_LOOK_H

#include <SupportDefs.h>

namespace BPrivate {

// A window_look no platform window has ('MENU').
const uint32 kMenuWindowLook = 0x4d454e55;

// A window flag no platform flag uses: a menu window with it shows the windows beneath it
// through its pixels where a compositing manager runs, and is opaque where none does.
const uint32 kTranslucentWindowFlag = 0x40000000;

// How much of a translucent menu's own colour covers what lies beneath it.
const uint8 kTranslucentMenuOpacity = 217;

} // namespace BPrivate

#endif // _BE_MENU_WINDOW_LOOK_H
