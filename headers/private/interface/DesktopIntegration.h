// What a window can ask of the desktop beyond being an ordinary window: to be a panel (a dock
// at a screen edge, on every desktop, never taking the focus, left out of task lists), a
// tooltip (over everything, unmanaged, never focused), kept above other windows, an edge of
// the screen kept free of other windows (a strut), a shape other than its rectangle, and a
// picture with an alpha channel that a compositing manager blends with what lies beneath.
//
// On X these are the EWMH and ICCCM hints (_NET_WM_WINDOW_TYPE_DOCK or _TOOLTIP,
// _NET_WM_DESKTOP 0xFFFFFFFF, _NET_WM_STATE_STICKY / _ABOVE / _SKIP_TASKBAR / _SKIP_PAGER,
// _NET_WM_STRUT_PARTIAL, WM_HINTS input False), the Shape extension and a 32-bit ARGB visual;
// offscreen, the display records what was asked so that tests can read it back.
//
// Threads: call with the window locked (on its thread, or before its first Show()). What is
// asked before the window first shows is applied when its native window is made.
#ifndef _DESKTOP_INTEGRATION_H
#define _DESKTOP_INTEGRATION_H

#include <vector>

#include <Rect.h>

class BWindow;

namespace BPrivate {

enum window_role
{
    kOrdinaryRole = 0,
    kPanelRole,  // a dock or panel
    kToolTipRole // a tooltip: choose it before the window first shows
};

// The edges of the screen a window keeps for itself, as _NET_WM_STRUT_PARTIAL gives them: how
// deep a band along each edge is kept (0: none), and where along that edge the band starts
// and ends (screen coordinates, both included).
struct WindowStrut
{
    int32 left = 0;
    int32 right = 0;
    int32 top = 0;
    int32 bottom = 0;
    int32 leftStart = 0;
    int32 leftEnd = 0;
    int32 rightStart = 0;
    int32 rightEnd = 0;
    int32 topStart = 0;
    int32 topEnd = 0;
    int32 bottomStart = 0;
    int32 bottomEnd = 0;

    bool IsEmpty() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    bool operator==(const WindowStrut& other) const = default;
};

struct DesktopRole
{
    window_role role = kOrdinaryRole;
    bool above = false;
    WindowStrut strut;
    // The parts of the window that exist, in window coordinates; the whole window unless
    // shaped. A shaped window with no rectangle shows nothing and takes no input.
    bool shaped = false;
    std::vector<BRect> shape;
    // The window's picture has an alpha channel (see SetTranslucent).
    bool translucent = false;

    bool operator==(const DesktopRole& other) const = default;
};

class DesktopIntegration
{
public:
    static void SetRole(BWindow* window, window_role role);
    static void SetAbove(BWindow* window, bool above);
    // An empty strut keeps no edge.
    static void SetStrut(BWindow* window, const WindowStrut& strut);
    static void SetShape(BWindow* window, const std::vector<BRect>& rectangles);
    static void ClearShape(BWindow* window);
    // A translucent window's picture keeps the alpha of what is drawn in B_OP_COPY (the
    // background, say), and shows through where it is not opaque. Only a compositing manager
    // shows that: without one the window keeps its opaque picture. B_UNSUPPORTED when the
    // display has no picture format with alpha; the window then stays opaque.
    static status_t SetTranslucent(BWindow* window, bool translucent);

    // Whether windows reach a screen that a person sees: false on the offscreen display.
    static bool ShowsOnAScreen();

    // Whether a compositing manager runs, which blends translucent windows with what lies
    // beneath them. When one starts or stops, every shown window hears of it through
    // BWindow::ScreenChanged(), whose color_space is then B_RGBA32 (blended) or B_RGB32.
    static bool CompositingManagerRuns();

    // What the window has asked for.
    static DesktopRole RoleOf(const BWindow* window);
    // What its native window was last told, once it has one (as RoleOf otherwise): the
    // offscreen display's record of it, for tests.
    static DesktopRole AppliedRoleOf(const BWindow* window);
};

} // namespace BPrivate

#endif // _DESKTOP_INTEGRATION_H
