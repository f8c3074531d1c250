// What the kit's own programs (the dock) and tests need of menus beyond the public interface.
#ifndef _MENU_PRIVATE_H
#define _MENU_PRIVATE_H

#include <Menu.h>

class BWindow;

namespace BPrivate {

class MenuPrivate
{
public:
    // A translucent menu (with its submenus) shows the windows beneath it where a compositing
    // manager runs, and is drawn opaque where none does. Takes effect at the next opening.
    static void SetTranslucent(BMenu* menu, bool translucent);
    static bool IsTranslucent(const BMenu* menu);

    // The window that shows the menu while it is open, NULL while it is closed. The window
    // lives only as long as the menu stays open.
    static BWindow* WindowOf(const BMenu* menu);
    // Where the pointer was, on the screen, at the last input the open menu's window took;
    // false when the menu is closed or has seen no pointer input. On that window's thread.
    static bool LastPointer(const BMenu* menu, BPoint* screenPoint);
    // The item the pointer or the keyboard highlights, -1 for none.
    static int32 HighlightedIndex(const BMenu* menu);
};

} // namespace BPrivate

#endif // _MENU_PRIVATE_H
