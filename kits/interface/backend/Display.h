// The seam between the windows and the screen. A display makes a native window for each
// BWindow, presents what the window drew into its canvas, tells the screen's frame, and turns
// the user's input into the platform's messages posted to the window's looper. It speaks the
// kit's own types: how a display reaches its window system stays in its sources.
//
// Threads: Display::Default() and the NativeWindow calls are made on the window's thread
// (or the thread that built the window, before its first Show) with the window locked. A
// display that reads input does so on its own thread and reaches the window only through
// NativeWindow::PostToWindow(). Windows present at the same time, each from its own thread:
// a display locks what they share of it, and nothing else.
//
// Messages a display posts, in the platform's field layout:
//   B_MOUSE_DOWN   "when" int64, "where" BPoint (window coordinates), "modifiers" int32,
//                  "buttons" int32, "clicks" int32
//   B_MOUSE_UP     "when", "where", "modifiers", "buttons" (those still held)
//   B_MOUSE_MOVED  "when", "where", "modifiers", "buttons"
//   B_MOUSE_WHEEL_CHANGED "when", "be:wheel_delta_x" float, "be:wheel_delta_y" float
//   B_KEY_DOWN, B_KEY_UP "when", "modifiers", "key" int32, "raw_char" int32,
//                  "bytes" string, "byte" int8 (each byte of "bytes")
//   B_MODIFIERS_CHANGED "when", "modifiers", "be:old_modifiers" int32
//   B_QUIT_REQUESTED   the close button
//   kMsgDisplayUpdate, kMsgDisplayFrameChanged, kMsgDisplayActivated,
//   kMsgDisplayScreenChanged below.
#ifndef _BE_DISPLAY_H
#define _BE_DISPLAY_H

#include <mutex>

#include <DesktopIntegration.h>
#include <GraphicsDefs.h>
#include <Rect.h>

class BMessage;
class BWindow;

namespace BPrivate {

class Canvas;
class ClipboardBacking;

enum
{
    // The server lost part of the window's picture (an expose): optional "area" BRect in
    // window coordinates; without it the whole window. The window sends its canvas again.
    kMsgDisplayUpdate = '_DUP',
    // The window manager moved or resized the window: "frame" BRect, the content area in
    // screen coordinates.
    kMsgDisplayFrameChanged = '_DFR',
    // The window became active or inactive: "active" bool.
    kMsgDisplayActivated = '_DAC',
    // The screen changed size, or a compositing manager started or stopped: the window
    // calls ScreenChanged() with what BScreen tells now.
    kMsgDisplayScreenChanged = '_DSC'
};

struct NativeWindowSettings
{
    const char* title;
    BRect frame;  // the content area in screen coordinates
    uint32 look;  // a window_look of <Window.h>
    uint32 feel;  // a window_feel
    uint32 flags; // the window flags (B_NOT_RESIZABLE, B_NOT_ZOOMABLE...)
    // A picture with alpha (a translucent canvas, premultiplied) instead of an opaque one.
    bool translucent = false;
};

class NativeWindow
{
public:
    explicit NativeWindow(BWindow* window);
    // The BWindow detaches itself first, so no message is posted once destruction starts.
    virtual ~NativeWindow();

    virtual void SetTitle(const char* title) = 0;
    // The content area in screen coordinates; its size may change.
    virtual void SetFrame(BRect frame) = 0;
    virtual void SetLook(uint32 look, uint32 feel, uint32 flags) = 0;
    virtual void SetSizeLimits(float minWidth, float maxWidth, float minHeight,
                               float maxHeight) = 0;
    // A transient, modal window of parent (NULL: none).
    virtual void SetModalParent(NativeWindow* parent) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Activate() = 0;
    // Shows area (window coordinates, edges included) of the window's canvas, which has the
    // window's size and is translucent when the window was made so. A canvas of another kind,
    // or without a picture yet, shows nothing.
    virtual void Present(const Canvas& canvas, BRect area) = 0;
    // What the window asks of the desktop (DesktopIntegration.h), all of it each time; the
    // translucency was settled when the native window was made. The base class records it.
    virtual void SetDesktopRole(const DesktopRole& role) { fDesktopRole = role; }
    const DesktopRole& AppliedDesktopRole() const { return fDesktopRole; }

    // Takes the pointer and the keyboard for the window, which is shown (an open menu): the
    // server sends all input to it until ReleaseInput(). B_BUSY when another program holds
    // them. Without a server there is nothing to take.
    virtual status_t GrabInput() { return B_OK; }
    virtual void ReleaseInput() {}

    // Posts input to the window's looper; safe from any thread. Takes ownership of message.
    // B_ERROR once the window has detached. Input that a modal window keeps from the window
    // is dropped (WindowPrivate::AcceptsUserInput).
    status_t PostToWindow(BMessage* message);
    void DetachWindow();
    BWindow* Window() const { return fWindow; }

    // Posts kMsgDisplayScreenChanged to every native window's BWindow; safe from any thread.
    static void NotifyScreenChanged();

protected:
    DesktopRole fDesktopRole;

private:
    std::mutex fLock;
    BWindow* fWindow;
};

enum SelectionKind
{
    kClipboardSelection, // the system clipboard, be_clipboard
    kPrimarySelection    // the text last selected with the mouse
};

class Display
{
public:
    virtual ~Display();

    // The process's display, chosen at the first call: BE_DISPLAY ("x11" or "offscreen"),
    // else x11 when DISPLAY is set, else offscreen. An X server that was asked for (DISPLAY
    // set, or BE_DISPLAY=x11) and cannot be reached ends the process, as for any X program:
    // one line on standard error naming the display, exit status 1.
    static Display* Default();

    virtual const char* Name() const = 0;
    virtual bool IsOffscreen() const { return false; }
    virtual BRect ScreenFrame() = 0;
    // B_RGBA32 while a compositing manager blends translucent windows, B_RGB32 otherwise.
    color_space ScreenColorSpace() { return HasCompositingManager() ? B_RGBA32 : B_RGB32; }
    // NULL when the native window cannot be made; the BWindow then still draws.
    virtual NativeWindow* CreateWindow(BWindow* window, const NativeWindowSettings& settings) = 0;
    // Whether windows can have pictures with alpha, and whether a compositing manager shows
    // them blended with what lies beneath.
    virtual bool SupportsTranslucency() { return true; }
    virtual bool HasCompositingManager() { return false; }
    // Where the clipboard of that kind lives; these are kept in this process, a display with
    // a window system shares them with its other programs. Lives as long as the display.
    virtual ClipboardBacking* SelectionBacking(SelectionKind kind);

    // Called once a frame has reached the screen (on X: put, flushed and round-tripped).
    // The first call writes "first-frame\n" to the descriptor in BE_FIRST_FRAME_FD.
    static void FramePresented();

    // Called on the display's thread once the window system went away (on X: the connection
    // broke). The application is asked to quit, as a person would ask it; one that is still
    // running kLostServerGrace later (it declined, or it hangs) is ended with status 1.
    static void ServerLost();
    static const bigtime_t kLostServerGrace = 5000000;
};

// Defined in backend/x11/: connects to the X server named by DISPLAY (NULL if it cannot).
Display* CreateX11Display();
// Defined in backend/offscreen/.
Display* CreateOffscreenDisplay();
// For tests, on the offscreen display only (B_NOT_ALLOWED on another): a screen of another
// size, and a compositing manager that starts or stops. Either tells every window.
status_t SetOffscreenScreenSize(int32 width, int32 height);
status_t SetOffscreenCompositing(bool running);

} // namespace BPrivate

#endif // _BE_DISPLAY_H
