// What the X11 display knows of the desktop beyond its windows: the screen's size as RandR
// reports it, whether a compositing manager owns _NET_WM_CM_Sn (watched through XFixes),
// the 32-bit ARGB visual of translucent windows, the Shape extension, and the EWMH atoms of
// docks, tooltips and struts.
//
// Start() sends its requests at connection time without waiting; the display thread
// collects the replies (Collect) before it reads its first event, so that none of this
// delays a program's first frame. The other calls wait for that when they must.
#ifndef _X11_DESKTOP_H
#define _X11_DESKTOP_H

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <Rect.h>

#include <xcb/xcb.h>

namespace BPrivate {

struct X11DesktopAtoms
{
    xcb_atom_t windowTypeDock = XCB_ATOM_NONE;
    xcb_atom_t windowTypeToolTip = XCB_ATOM_NONE;
    xcb_atom_t desktop = XCB_ATOM_NONE;
    xcb_atom_t stateAbove = XCB_ATOM_NONE;
    xcb_atom_t stateSticky = XCB_ATOM_NONE;
    xcb_atom_t stateSkipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t stateSkipPager = XCB_ATOM_NONE;
    xcb_atom_t strut = XCB_ATOM_NONE;
    xcb_atom_t strutPartial = XCB_ATOM_NONE;
    xcb_atom_t compositingManager = XCB_ATOM_NONE; // _NET_WM_CM_Sn of our screen
};

class X11Desktop
{
public:
    X11Desktop(xcb_connection_t* connection, xcb_screen_t* screen);

    // On the thread that connects: sends the requests. On the display thread, before its
    // first event: waits for their replies and starts watching the screen and the
    // compositing manager.
    void Start();
    void Collect();

    // The screen's frame, as last reported.
    BRect ScreenFrame() const;
    bool HasCompositingManager();
    // The visual and colormap of translucent windows; 0 when the server has none.
    xcb_visualid_t TranslucentVisual() const { return fTranslucentVisual; }
    xcb_colormap_t TranslucentColormap();
    bool HasShape();
    const X11DesktopAtoms& Atoms();

    // Takes the events of RandR and XFixes: true when the event was one of them. A change
    // of the screen or of the compositing manager is told to every window.
    bool Handle(const xcb_generic_event_t* event);

private:
    void _WaitUntilCollected();
    void _SetScreenSize(uint16 width, uint16 height);

    xcb_connection_t* fConnection;
    xcb_screen_t* fScreen;
    xcb_visualid_t fTranslucentVisual = 0;

    static constexpr int32 kAtomCount = 10;
    xcb_intern_atom_cookie_t fAtomCookies[kAtomCount];
    xcb_get_selection_owner_cookie_t fOwnerCookie = {};
    X11DesktopAtoms fAtoms;

    std::mutex fLock;
    std::condition_variable fCollectedCondition;
    bool fCollected = false;
    xcb_colormap_t fTranslucentColormap = 0;

    // Each 0 when the extension is missing.
    uint8 fRandrEvents = 0;
    uint8 fFixesEvents = 0;
    bool fHasShape = false;

    std::atomic<int64> fScreenSize;
    std::atomic<bool> fCompositing{false};
};

} // namespace BPrivate

#endif // _X11_DESKTOP_H
