// The X window of an open menu: override-redirect, so that it shows at once where it is put,
// above the other windows and outside the window manager's care; typed as a pop-up menu for
// the programs that look (compositing managers draw its shadow). While open it holds the
// pointer and the keyboard.
#ifndef _X11_MENU_WINDOW_H
#define _X11_MENU_WINDOW_H

#include "X11Window.h"

namespace BPrivate {

class X11MenuWindow : public X11Window
{
public:
    X11MenuWindow(X11Display* display, BWindow* window, const NativeWindowSettings& settings);

    // Another client's grab (a window manager reacting to the click that opened the menu)
    // lasts moments: the grab is tried again for a while before the menu gives up.
    status_t GrabInput() override;
    void ReleaseInput() override;

private:
    void _SetPopUpProperties();
    // Hands the window the pointer's place and buttons as the grab starts.
    void _TellWherePointerIs();

    X11Display* fDisplay;
    xcb_connection_t* fConnection;
    bool fHoldsPointer = false;
    bool fHoldsKeyboard = false;
};

} // namespace BPrivate

#endif // _X11_MENU_WINDOW_H
