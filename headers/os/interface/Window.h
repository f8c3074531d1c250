// A window: a looper with its own thread, started at the first Show(), that owns a tree of
// views, draws them and hands them the user's input.
#ifndef _WINDOW_H
#define _WINDOW_H

#include <InterfaceDefs.h>
#include <List.h>
#include <Looper.h>
#include <Rect.h>

class BButton;
class BMessage;
class BView;

namespace BPrivate {
class Painter;
class WindowPrivate;
class WindowTesting;
struct Shortcut;
struct WindowData;
} // namespace BPrivate

enum window_type
{
    B_UNTYPED_WINDOW = 0,
    B_TITLED_WINDOW = 1,
    B_MODAL_WINDOW = 3,
    B_DOCUMENT_WINDOW = 11,
    B_BORDERED_WINDOW = 20,
    B_FLOATING_WINDOW = 21
};

enum window_look
{
    B_BORDERED_WINDOW_LOOK = 20,
    B_NO_BORDER_WINDOW_LOOK = 19,
    B_TITLED_WINDOW_LOOK = 1,
    B_DOCUMENT_WINDOW_LOOK = 11,
    B_MODAL_WINDOW_LOOK = 3,
    B_FLOATING_WINDOW_LOOK = 7
};

enum window_feel
{
    B_NORMAL_WINDOW_FEEL = 0,
    B_MODAL_SUBSET_WINDOW_FEEL = 2,
    B_MODAL_APP_WINDOW_FEEL = 1,
    B_MODAL_ALL_WINDOW_FEEL = 3,
    B_FLOATING_SUBSET_WINDOW_FEEL = 5,
    B_FLOATING_APP_WINDOW_FEEL = 4,
    B_FLOATING_ALL_WINDOW_FEEL = 6
};

enum window_alignment
{
    B_BYTE_ALIGNMENT = 0,
    B_PIXEL_ALIGNMENT = 1
};

enum
{
    B_NOT_MOVABLE = 0x00000001,
    B_NOT_CLOSABLE = 0x00000020,
    B_NOT_ZOOMABLE = 0x00000040,
    B_NOT_MINIMIZABLE = 0x00004000,
    B_NOT_RESIZABLE = 0x00000002,
    B_NOT_H_RESIZABLE = 0x00000004,
    B_NOT_V_RESIZABLE = 0x00000008,
    B_AVOID_FRONT = 0x00000080,
    B_AVOID_FOCUS = 0x00002000,
    B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
    B_OUTLINE_RESIZE = 0x00001000,
    B_NO_WORKSPACE_ACTIVATION = 0x00000100,
    B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
    B_ASYNCHRONOUS_CONTROLS = 0x00080000,
    B_QUIT_ON_WINDOW_CLOSE = 0x00100000
};

#define B_CURRENT_WORKSPACE 0
#define B_ALL_WORKSPACES 0xffffffff

class BWindow : public BLooper
{
public:
    // The frame is the content area in screen coordinates. The window starts hidden and
    // locked by the constructing thread; views may be added before it is shown.
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    // A hidden window, locked by the constructing thread as any other, from the fields
    // "_frame", "_title", "_wlook", "_wfeel", "_flags", "_wspace", "_size_limits" (minimum
    // and maximum width, then height), "_pulse" and, archived deep, its views ("_views").
    BWindow(BMessage* archive);
    // Deletes the views. Use Quit() rather than delete on a running window.
    virtual ~BWindow();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    virtual void Quit();
    virtual bool QuitRequested();
    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    virtual void MessageReceived(BMessage* message);
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void WindowActivated(bool active);
    virtual void ScreenChanged(BRect screenSize, color_space depth);
    virtual void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces);
    virtual void Zoom(BPoint origin, float width, float height);
    virtual void Minimize(bool minimize);

    // Hide() and Show() nest: the window shows when every Hide() has been balanced. The
    // first Show() starts the window's thread whatever the level.
    virtual void Show();
    virtual void Hide();
    bool IsHidden() const;
    bool IsMinimized() const;

    void AddChild(BView* child, BView* before = NULL);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* viewName) const;
    BView* FindView(BPoint point) const;
    BView* CurrentFocus() const;
    BView* LastMouseMovedView() const;

    void MoveBy(float dx, float dy);
    void MoveTo(BPoint point);
    void MoveTo(float x, float y);
    void ResizeBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void CenterOnScreen();
    // The content area, in window and in screen coordinates.
    BRect Bounds() const;
    BRect Frame() const;
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
    void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const;
    void SetZoomLimits(float maxWidth, float maxHeight);

    const char* Title() const;
    void SetTitle(const char* title);
    window_type Type() const;
    status_t SetType(window_type type);
    window_look Look() const;
    status_t SetLook(window_look look);
    window_feel Feel() const;
    status_t SetFeel(window_feel feel);
    uint32 Flags() const;
    status_t SetFlags(uint32 flags);
    uint32 Workspaces() const;
    void SetWorkspaces(uint32 workspaces);
    bool IsModal() const;
    bool IsFloating() const;

    void Activate(bool active = true);
    bool IsActive() const;
    void SetDefaultButton(BButton* button);
    BButton* DefaultButton() const;
    void SetPulseRate(bigtime_t rate);
    bigtime_t PulseRate() const;
    // A key pressed with Command (and the given modifiers) sends a copy of the message, which
    // the window owns. The target is the window, or the handler given; a NULL target is the
    // focus view at the time of the key (the window when none has the focus). A target in this
    // window gets it before the keys that follow; Ctrl, which reports B_COMMAND_KEY with
    // B_CONTROL_KEY, matches a shortcut without B_CONTROL_KEY unless one asks for it. Every window
    // starts with the platform's shortcuts: Command+X, C, V and A post B_CUT, B_COPY, B_PASTE
    // and B_SELECT_ALL to the focus view, Command+W B_QUIT_REQUESTED to the window (unless it
    // is B_NOT_CLOSABLE), Command+Q B_QUIT_REQUESTED to be_app.
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
    void RemoveShortcut(uint32 key, uint32 modifiers);

    // Redraws what is invalid now, rather than when the queue is next empty.
    void UpdateIfNeeded();
    bool NeedsUpdate() const;
    void DisableUpdates();
    void EnableUpdates();
    void Flush() const;
    void Sync() const;

    // Scripting: "Title", "Frame", "Hidden" and "View".
    virtual BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                       int32 what, const char* property);
    virtual status_t GetSupportedSuites(BMessage* data);

protected:
    // Runs the draw cycle once the queue is empty.
    virtual void _MessageQueueDrained();

private:
    friend class BView;
    friend class BPrivate::WindowPrivate;
    friend class BPrivate::WindowTesting;

    BWindow(const BWindow&) = delete;
    BWindow& operator=(const BWindow&) = delete;

    void _Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
               uint32 workspace);
    void _SetFocus(BView* view);
    BPrivate::Painter* _PainterFor(BView* view);
    void _ResetPainter();
    void _GetMouse(BPoint* where, uint32* buttons) const;
    BView* _ViewAt(BPoint where) const;
    void _EnsureNative();
    void _DestroyNative();
    // Makes this window one of the modal windows that block the others while it is shown
    // with a modal feel, and takes it out otherwise.
    void _UpdateBlocking();
    void _ViewDetached(BView* view);
    void _InvalidateInWindow(BRect rect);
    void _DrawInvalid();
    void _Present(BRect area);
    bool _CanvasFitsWindow() const;
    void _ShowAgain(BRect area);
    bool _HandleInput(BMessage* message);
    void _HandleMouse(BMessage* message);
    void _HandleKey(BMessage* message);
    void _AddStandardShortcuts();
    bool _HandleShortcut(BMessage* message);
    const BPrivate::Shortcut* _FindShortcut(uint32 key, uint32 modifiers) const;
    void _Navigate(bool backward, bool jump);
    void _NavigateFrom(BView* from, bool backward, bool jump);
    void _SetFrame(BRect frame, bool fromDisplay);
    bool _HandleScripting(BMessage* message);

    BPrivate::WindowData* fData;
    BView* fTopView;
    BView* fFocus;
    BView* fMouseGrab;
    BView* fLastMouseView;
    BButton* fDefaultButton;
    BRect fFrame;
    window_look fLook;
    window_feel fFeel;
    uint32 fFlags;
    uint32 fWorkspaces;
    int32 fShowLevel;
    bool fRunning;
    bool fActive;
    bool fMinimized;
};

#endif // _WINDOW_H
