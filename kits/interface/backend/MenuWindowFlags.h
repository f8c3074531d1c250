// The windows of the kit's own menus, which no window look or feel of the platform's makes:
// pop-up windows that the displays show at once where they are asked for, above every other
// window, with no window manager's frame and no focus of their own. They are told apart by
// window flags that no platform flag uses.
#ifndef _BE_MENU_WINDOW_FLAGS_H
#define _BE_MENU_WINDOW_FLAGS_H

#include <SupportDefs.h>

namespace BPrivate {

// The window shows one level of an open menu.
const uint32 kMenuWindowFlag = 0x20000000;

// A menu window with this flag too shows the windows beneath it through its pixels where a
// compositing manager runs, and is opaque where none does.
const uint32 kTranslucentWindowFlag = 0x40000000;

// How much of a translucent menu's own colour covers what lies beneath it.
const uint8 kTranslucentMenuOpacity = 217;

} // namespace BPrivate

#endif // _BE_MENU_WINDOW_FLAGS_H
