// What the X server offers for windows that show what lies beneath them: whether a
// compositing manager runs (without one, alpha in a window's pixels shows as black) and the
// visual with an alpha channel that such windows are made with.
#ifndef _X11_COMPOSITING_H
#define _X11_COMPOSITING_H

#include <xcb/xcb.h>

namespace BPrivate {

// Whether a compositing manager runs on the screen of root: as EWMH has it, one owns the
// selection _NET_WM_CM_S<n>, n being the screen's number. Asks the server each time, since
// a compositing manager may start or stop at any moment.
bool CompositingManagerRuns(xcb_connection_t* connection, xcb_window_t root);

// A 32-bit true-colour visual of the screen of root whose fourth byte is alpha, with the
// colour masks of the kit's pixels; 0 when the server offers none.
xcb_visualid_t FindAlphaVisual(xcb_connection_t* connection, xcb_window_t root);

} // namespace BPrivate

#endif // _X11_COMPOSITING_H
