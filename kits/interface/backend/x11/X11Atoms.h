// The atoms the X11 display uses, interned together at connection time: all requests go
// out at once and the replies are collected in one wait, so that start-up costs one round
// trip for all of them.
#ifndef _X11_ATOMS_H
#define _X11_ATOMS_H

#include <SupportDefs.h>

#include <xcb/xcb.h>

namespace BPrivate {

struct X11Atoms
{
    xcb_atom_t wmProtocols = XCB_ATOM_NONE;
    xcb_atom_t wmDeleteWindow = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t netWmIcon = XCB_ATOM_NONE;
    xcb_atom_t netActiveWindow = XCB_ATOM_NONE;
    xcb_atom_t netWmPid = XCB_ATOM_NONE;
    xcb_atom_t netWmState = XCB_ATOM_NONE;
    xcb_atom_t netWmStateModal = XCB_ATOM_NONE;
    xcb_atom_t netWmWindowType = XCB_ATOM_NONE;
    xcb_atom_t netWmWindowTypeNormal = XCB_ATOM_NONE;
    xcb_atom_t netWmWindowTypeDialog = XCB_ATOM_NONE;
    xcb_atom_t netWmWindowTypeUtility = XCB_ATOM_NONE;
    xcb_atom_t motifWmHints = XCB_ATOM_NONE;
    // The selections and the forms their content is asked for in.
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t timestamp = XCB_ATOM_NONE;
    xcb_atom_t text = XCB_ATOM_NONE;
    xcb_atom_t textPlain = XCB_ATOM_NONE;
    xcb_atom_t textPlainUtf8 = XCB_ATOM_NONE;
    xcb_atom_t incr = XCB_ATOM_NONE;
    // The property of our own window where other programs leave what we ask them for.
    xcb_atom_t selectionProperty = XCB_ATOM_NONE;
};

// Sends the intern requests; Collect waits for their replies. Between the two the caller
// may do other work while the server answers.
class X11AtomRequests
{
public:
    void Send(xcb_connection_t* connection);
    status_t Collect(xcb_connection_t* connection, X11Atoms* atoms);

private:
    static constexpr int32 kCount = 22;
    xcb_intern_atom_cookie_t fCookies[kCount];
    bool fSent = false;
};

} // namespace BPrivate

#endif // _X11_ATOMS_H
