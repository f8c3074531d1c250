// The windows of the kit's own menus, which no window look or feel of the platform's makes:
// pop-up windows that the displays show at once where they are asked for, above every other
// window, with no window manager's frame and no focus of their own. They are told apart by a
// window flag that no platform flag uses.
#ifndef _BE_MENU_WINDOW_FLAGS_H
#define _BE_MENU_WINDOW_FLAGS_H

#include <SupportDefs.h>

namespace BPrivate {

// The window shows one level of an open menu.
const uint32 kMenuWindowFlag = 0x20000000;

} // namespace BPrivate

#endif // _BE_MENU_WINDOW_FLAGS_H
