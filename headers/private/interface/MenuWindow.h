// The borderless window that shows one level of an open menu: the pop-up menu itself, or a
// submenu beside it. The displays show it above everything, without a window manager's
// frame; the pop-up menu's window holds the pointer and the keyboard and hands all input to
// the menu's tracking, the submenus' windows only draw.
#ifndef _MENU_WINDOW_H
#define _MENU_WINDOW_H

#include <Messenger.h>
#include <Window.h>

#include <memory>

class BMenu;

namespace BPrivate {

class MenuTracker;

class MenuWindow : public BWindow
{
public:
    // Shows menu over the whole window, whose frame is in screen coordinates.
    MenuWindow(BMenu* menu, BRect frame, bool translucent);
    virtual ~MenuWindow();

    // The menu's tracking, which gets all the window's input. Set on the pop-up menu's
    // window before it is shown.
    void SetTracker(const std::shared_ptr<MenuTracker>& tracker) { fTracker = tracker; }
    // The pop-up menu's window, which a submenu's window tells when its menu is taken away.
    // Set before the window is shown.
    void SetRoot(const BMessenger& root) { fRoot = root; }

    BMenu* Menu() const { return fMenu; }
    // Where the pointer was at the last input the window took (the tracking takes it all,
    // so the window's own GetMouse() does not follow), on the screen; false before any.
    bool LastPointer(BPoint* screenPoint) const;
    // Takes the menu out of the window, which must be locked, so that closing the window
    // leaves the menu to its owner.
    void DetachMenu();
    // menu leaves the menus it hangs from (its superitem is removed or deleted, or it is
    // deleted itself) while it may be open: it and the submenus open from it leave their
    // windows now, hidden at once, so that the caller may delete them next, and the tracking
    // closes those windows. With the window of menu's supermenu locked, as for any change to
    // that menu; a menu not open is left as it is.
    static void TakeAway(BMenu* menu);

    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    virtual bool QuitRequested();
    // A compositing manager that came or went changes how a translucent menu is drawn.
    virtual void ScreenChanged(BRect screenSize, color_space depth);

private:
    BMenu* fMenu;
    std::shared_ptr<MenuTracker> fTracker;
    BMessenger fRoot;
    bool fPointerSeen;
    BPoint fLastPointer;
};

} // namespace BPrivate

#endif // _MENU_WINDOW_H
