#include <MenuWindow.h>

#include <DesktopIntegration.h>
#include <Menu.h>
#include <MenuTracker.h>
#include <Message.h>
#include <WindowPrivate.h>

#include "backend/MenuWindowFlags.h"

namespace BPrivate {

namespace {

const uint32 kMenuWindowFlags = B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE |
                                B_NOT_MINIMIZABLE | B_NOT_RESIZABLE | B_AVOID_FOCUS |
                                kMenuWindowFlag;

} // namespace

MenuWindow::MenuWindow(BMenu* menu, BRect frame, bool translucent)
    : BWindow(frame, menu->Name(), B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, kMenuWindowFlags),
      fMenu(menu), fPointerSeen(false)
{
    // Only a compositing manager blends a picture with alpha with what lies beneath it;
    // without one the menu stays opaque. Settled as the menu opens: it is not open for long.
    if (translucent && DesktopIntegration::CompositingManagerRuns())
        DesktopIntegration::SetTranslucent(this, true);
    menu->MoveTo(0, 0);
    menu->ResizeTo(frame.Width(), frame.Height());
    AddChild(menu);
}

MenuWindow::~MenuWindow()
{
    WindowPrivate::ReleaseInput(this);
    // A window closed with its menu still in it (the application quit) leaves the menu to
    // its owner all the same.
    DetachMenu();
}

void MenuWindow::DetachMenu()
{
    if (fMenu == NULL)
        return;
    RemoveChild(fMenu);
    fMenu = NULL;
}

void MenuWindow::TakeAway(BMenu* menu)
{
    MenuWindow* window = dynamic_cast<MenuWindow*>(menu->Window());
    if (window == NULL || !window->Lock())
        return;
    // The deeper levels first, locked from this one down as the tracking locks them.
    for (int32 index = 0; index < menu->CountItems(); index++) {
        if (BMenu* submenu = menu->SubmenuAt(index))
            TakeAway(submenu);
    }
    window->Hide();
    window->DetachMenu();
    // Only the tracking closes the levels' windows: it holds them by pointer.
    window->fRoot.SendMessage(kMsgMenuLevelTaken);
    window->Unlock();
}

bool MenuWindow::LastPointer(BPoint* screenPoint) const
{
    if (!fPointerSeen)
        return false;
    *screenPoint = fLastPointer;
    return true;
}

void MenuWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message->what == kMsgMenuRedraw) {
        if (fMenu != NULL)
            fMenu->_ShowEnabled();
        return;
    }
    BPoint where;
    if ((message->what == B_MOUSE_MOVED || message->what == B_MOUSE_DOWN ||
         message->what == B_MOUSE_UP) &&
        message->FindPoint("where", &where) == B_OK) {
        fLastPointer = where + Frame().LeftTop();
        fPointerSeen = true;
    }
    if (fTracker != NULL && fTracker->HandleMessage(message))
        return;
    BWindow::DispatchMessage(message, handler);
}

bool MenuWindow::QuitRequested()
{
    // Asked by the application as it quits: the menu closes without a choice first.
    if (fTracker != NULL) {
        BMessage cancel(kMsgMenuCancel);
        fTracker->HandleMessage(&cancel);
    }
    return true;
}

void MenuWindow::ScreenChanged(BRect screenSize, color_space depth)
{
    if (fMenu != NULL)
        fMenu->Invalidate();
}

} // namespace BPrivate
