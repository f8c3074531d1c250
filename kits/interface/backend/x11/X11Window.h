// A top-level X window for a BWindow: its properties for the window manager, its
// presentation with xcb_put_image, and the state the display thread keeps for it.
#ifndef _X11_WINDOW_H
#define _X11_WINDOW_H

#include "../Display.h"
#include "../Painter.h"
#include "WindowHints.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace BPrivate {

class X11Display;
class X11WindowRole;

class X11Window : public NativeWindow
{
public:
    X11Window(X11Display* display, BWindow* window, const NativeWindowSettings& settings);
    ~X11Window() override;

    status_t InitCheck() const { return fID != XCB_WINDOW_NONE ? B_OK : B_NO_INIT; }
    xcb_window_t ID() const { return fID; }

    void SetTitle(const char* title) override;
    void SetFrame(BRect frame) override;
    void SetLook(uint32 look, uint32 feel, uint32 flags) override;
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) override;
    void SetModalParent(NativeWindow* parent) override;
    void Show() override;
    void Hide() override;
    void Activate() override;
    void Present(const Canvas& canvas, BRect area) override;
    void SetDesktopRole(const DesktopRole& role) override;

    // How many rows of rowBytes bytes one image request may carry: as many as fit, and at
    // least one (a server that cannot take one row refuses the request on its own).
    static int32 RowsPerRequest(uint32 maximumRequestBytes, uint32 rowBytes);

    // The display thread's view of the window, under the display's window lock.
    BRect KnownFrame() const { return fKnownFrame; }
    void SetKnownFrame(BRect frame) { fKnownFrame = frame; }
    bool IsReparented() const { return fReparented; }
    void SetReparented(bool reparented) { fReparented = reparented; }
    // Expose events come in series; their areas are joined until the last one.
    void AddExposed(BRect area);
    BRect TakeExposed();
    // Whether an expose (the area of a series, with the sequence number of its events) needs
    // the window drawn again: not when the window's latest whole frame went out after the
    // server made the event, as when a window that draws at once is mapped. Between Show()
    // and the frame that follows it the answer waits for that frame, which then posts the
    // update if it must (the map's expose usually comes while the window is drawing).
    bool ExposeNeedsDrawing(uint16 sequence, BRect area);

private:
    void _SetProperties(const NativeWindowSettings& settings);
    void _SetNormalHints();
    void _SetHints();
    void _SetMotifHints();
    void _SetWindowType();
    void _SetIcon();
    // Returns the sequence number of the first request.
    uint32 _PutImage(const CanvasPixels& picture, int32 x, int32 y, int32 width, int32 height);

    X11Display* fDisplay;
    xcb_connection_t* fConnection;
    xcb_window_t fID = XCB_WINDOW_NONE;
    xcb_gcontext_t fGraphicsContext = 0;
    xcb_window_t fModalParent = XCB_WINDOW_NONE;
    // 24, or 32 for a translucent window's ARGB visual.
    uint8 fDepth = 24;
    std::unique_ptr<X11WindowRole> fRole;
    BRect fFrame;
    uint32 fLook;
    uint32 fFeel;
    uint32 fFlags;
    SizeLimits fLimits;
    bool fShown = false;
    bool fIconSet = false;
    std::vector<uint8> fChunk;

    BRect fKnownFrame;
    bool fReparented = false;
    BRect fExposed;

    bool _FrameCovers(uint16 sequence, BRect area) const;
    void _FramePut(uint32 sequence, bool whole, BRect surfaceArea);

    std::mutex fFrameLock;
    bool fAwaitingFrame = false;
    bigtime_t fShowTime = 0;
    bool fHoldsExpose = false;
    uint16 fHeldSequence = 0;
    BRect fHeldArea;
    uint32 fFrameSequence = 0;
    bigtime_t fFrameTime = 0;
    BRect fFrameArea;
};

} // namespace BPrivate

#endif // _X11_WINDOW_H
