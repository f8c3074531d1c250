// The X11 display: one XCB connection per process, read by one display thread that turns
// the server's events into messages for the windows. Windows draw into their canvases and
// present them with xcb_put_image from their own threads, at the same time: XCB locks the
// connection itself.
#ifndef _X11_DISPLAY_H
#define _X11_DISPLAY_H

#include "../Display.h"
#include "X11Atoms.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <xcb/xcb.h>

namespace BPrivate {

class X11Desktop;
class X11Input;
class X11Selection;
class X11Window;

class X11Display : public Display
{
public:
    // Connects to the server named by DISPLAY; NULL when that fails or the server offers
    // no 24-bit true-colour visual.
    static X11Display* Connect();
    ~X11Display() override;

    const char* Name() const override { return "x11"; }
    BRect ScreenFrame() override;
    NativeWindow* CreateWindow(BWindow* window, const NativeWindowSettings& settings) override;
    ClipboardBacking* SelectionBacking(SelectionKind kind) override;
    bool SupportsTranslucency() override;
    bool HasCompositingManager() override;
    // The screen, the compositing manager and the desktop's atoms.
    X11Desktop& Desktop() const { return *fDesktop; }

    xcb_connection_t* Connection() const { return fConnection; }
    xcb_window_t Root() const { return fScreen->root; }
    xcb_visualid_t Visual() const { return fVisual; }
    xcb_colormap_t Colormap() const { return fColormap; }
    // The window server's atoms; the first call waits for the replies.
    const X11Atoms& Atoms();
    // The largest request the server takes, in bytes.
    uint32 MaximumRequestBytes();
    // Whether pixels must have their bytes swapped for the server.
    bool SwapsPixelBytes() const { return fSwapPixels; }

    // _NET_WM_ICON for the application's icon (width, height, then ARGB pixels), read
    // from the executable at the first call; empty when it has none.
    const std::vector<uint32>& IconProperty();

    void Register(X11Window* window);
    void Unregister(X11Window* window);
    // The kit moved or resized the window: no need to tell it when the server confirms.
    void SetKnownFrame(X11Window* window, BRect frame);

    // After a window presented a frame: reports the process's first frame on screen once.
    void NoteFramePresented(X11Window* window);

    // The unmapped window that owns our selections and receives what we ask others for.
    xcb_window_t SelectionWindow() const { return fSelectionWindow; }
    // The server time of the user's last key or button event (0 before any), which ICCCM
    // wants selections taken and asked for with.
    xcb_timestamp_t LastInputTime() const { return fLastInputTime.load(); }

private:
    X11Display(xcb_connection_t* connection, xcb_screen_t* screen);
    status_t _Init();
    void _Run();
    void _Handle(xcb_generic_event_t* event);
    void _Post(xcb_window_t window, BMessage* message);
    void _HandleExpose(const xcb_expose_event_t* event);
    void _HandleConfigure(const xcb_configure_notify_event_t* event);
    void _HandleClientMessage(const xcb_client_message_event_t* event);
    void _HandleFocus(xcb_window_t window, bool active, uint8 mode, uint8 detail);
    X11Selection* _SelectionFor(xcb_atom_t selection);

    xcb_connection_t* fConnection;
    xcb_screen_t* fScreen;
    xcb_visualid_t fVisual = 0;
    xcb_colormap_t fColormap = 0;
    bool fSwapPixels = false;

    std::mutex fAtomLock;
    X11AtomRequests fAtomRequests;
    X11Atoms fAtoms;
    bool fAtomsReady = false;

    std::once_flag fIconOnce;
    std::vector<uint32> fIcon;

    std::atomic<uint32> fMaximumRequestBytes{0};
    std::atomic<bool> fFirstFrameReported{false};
    bool fWantsFirstFrame = false;

    // The windows by X id. Held while the display thread posts to one, so that a window
    // is never destroyed under it.
    std::mutex fWindowLock;
    std::unordered_map<xcb_window_t, X11Window*> fWindows;

    xcb_window_t fSelectionWindow = XCB_WINDOW_NONE;
    X11Selection* fClipboard = NULL;
    X11Selection* fPrimary = NULL;
    std::atomic<xcb_timestamp_t> fLastInputTime{XCB_CURRENT_TIME};

    X11Input* fInput = NULL;
    X11Desktop* fDesktop = NULL;
    std::thread fThread;
};

} // namespace BPrivate

#endif // _X11_DISPLAY_H
