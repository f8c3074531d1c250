// What the kit's own classes need of a window beyond the public interface.
#ifndef _WINDOW_PRIVATE_H
#define _WINDOW_PRIVATE_H

#include <DesktopIntegration.h>
#include <Messenger.h>
#include <Window.h>

#include <memory>

namespace BPrivate {

struct IdleState;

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
    // The registry tokens of the shown modal windows, the newest (the one taking input)
    // first. Safe from any thread.
    static std::vector<int64> ModalWindowTokens();

    // An open menu's window takes the pointer and the keyboard: until ReleaseInput(), the
    // display sends it all input, the test hooks send it the input they are given for any
    // window (in its coordinates), and no modal window keeps input from it. Call with the
    // window locked, once it is shown; B_BUSY when the display cannot take the input.
    static status_t GrabInput(BWindow* window);
    // Does nothing unless window holds the input. Safe on a window being destroyed.
    static void ReleaseInput(BWindow* window);
    struct InputGrab
    {
        // Only compared: the window may be gone by the time it is looked at.
        const BWindow* window = NULL;
        BMessenger messenger;
        BRect frame; // on the screen, at the time of the grab
        std::shared_ptr<IdleState> idle;
    };
    // The window that holds the input now (window NULL for none). Safe from any thread.
    static InputGrab CurrentInputGrab();

    // The pointer as the window last saw it (window coordinates) and the buttons then held.
    // On the window's thread.
    static void GetMouse(const BWindow* window, BPoint* where, uint32* buttons);
    // The window lets go of the pointer: a menu took it while a button was held, so the
    // release will not come here, and the view that took the press keeps the pointer no
    // longer. On the window's thread.
    static void ForgetMouse(BWindow* window);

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
