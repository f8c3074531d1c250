// What one X window asks of the window manager and the server as a panel, a tooltip, a window
// kept above the others, one that keeps a strut or has a shape (DesktopIntegration.h).
//
// The window manager reads the window type and the state when the window is mapped; a
// change to the state of a mapped window is asked for with a client message to the root
// window, as EWMH says, and written to the property as well, so that it shows without a
// window manager too. Without a window manager nobody keeps a window above the others: the
// window raises itself when it shows.
#ifndef _X11_WINDOW_ROLE_H
#define _X11_WINDOW_ROLE_H

#include <DesktopIntegration.h>

#include <vector>

#include <xcb/xcb.h>

namespace BPrivate {

class X11Display;

class X11WindowRole
{
public:
    X11WindowRole(X11Display* display, xcb_window_t window);

    // Applies what changed since the last call; mapped says whether the window is shown.
    void Apply(const DesktopRole& role, bool mapped);
    // Whether the role sets the window's type and state, rather than its look and feel.
    bool SetsWindowType() const { return fRole.role != kOrdinaryRole || fRole.above; }
    // Writes the type and state again, after something else wrote them.
    void WriteTypeAndState();
    // Just before the window is mapped.
    void WillShow();

private:
    std::vector<xcb_atom_t> _States() const;
    void _WriteType();
    void _WriteStates();
    void _AskForStates(const std::vector<xcb_atom_t>& before);
    void _SendToRoot(xcb_atom_t type, uint32 first, uint32 second, uint32 third);
    void _WriteStrut();
    void _WriteShape();
    void _Raise();

    X11Display* fDisplay;
    xcb_connection_t* fConnection;
    xcb_window_t fWindow;
    DesktopRole fRole;
    bool fApplied = false;
};

} // namespace BPrivate

#endif // _X11_WINDOW_ROLE_H
