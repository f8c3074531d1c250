// What the kit's own classes need of a window beyond the public interface.
#ifndef _WINDOW_PRIVATE_H
#define _WINDOW_PRIVATE_H

#include <DesktopIntegration.h>
#include <Window.h>

namespace BPrivate {

class WindowPrivate
{
public:
    // An alert is a transient, modal window of its parent: the display keeps it above the
    // parent. Call before the first Show(); NULL makes it independent again.
    static void SetModalParent(BWindow* window, BWindow* parent);
    static BWindow* ModalParent(const BWindow* window);

    // Moves the keyboard focus from view, which has it and is about to stop taking input (a
    // control being disabled), to the next view of the window's navigation order, as Tab
    // would; to no view when there is no other.
    static void PassFocusOn(BView* view);

    // Whether a message of this kind from the user (the mouse, the keyboard, the close
    // button) may reach the window now: not while a modal window of the application other
    // than this one is shown. The displays drop what may not, so that nothing the user did
    // behind a modal window is replayed once it closes; a click or a key on a blocked window
    // brings the modal window forward. Safe from any thread; window is only compared.
    static bool AcceptsUserInput(const BWindow* window, uint32 what);

    // What the window asks of the desktop (DesktopIntegration.h): applied to its native
    // window at once, or when that is made. Call with the window locked.
    static void SetDesktopRole(BWindow* window, const DesktopRole& role);
    static DesktopRole DesktopRoleOf(const BWindow* window);
    static DesktopRole AppliedDesktopRoleOf(const BWindow* window);

    // A view in a window is the window's: whoever touches it must hold the window's lock, or
    // it races with the window's thread drawing and handling input. In a build with the
    // kits' debug checks, a call (named by call, "BView::Invalidate()") that breaks this
    // stops the program through debugger(); otherwise nothing is checked.
    static void CheckLocked(const BView* view, const char* call)
    {
#if DEBUG
        _CheckLocked(view, call);
#endif
    }

private:
    static void _CheckLocked(const BView* view, const char* call);
};

} // namespace BPrivate

#endif // _WINDOW_PRIVATE_H
