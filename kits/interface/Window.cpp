// Windows: a looper whose thread starts at the first Show(), a top view holding the
// application's views, the draw cycle run whenever the queue is empty, input dispatch
// (the mouse to the deepest view under it with an implicit grab, keys to the focus view,
// Tab navigation), the modal windows that keep input from the others, and the standard
// scripting of windows.
#include <Window.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <AppDefs.h>
#include <Application.h>
#include <ArchiveFields.h>
#include <Button.h>
#include <FrameScripting.h>
#include <ListView.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <Messenger.h>
#include <Screen.h>
#include <ScriptingReply.h>
#include <TextView.h>
#include <View.h>
#include <WindowList.h>
#include <WindowPrivate.h>

#include "backend/Display.h"
#include "backend/WindowData.h"

namespace BPrivate {
void SetCurrentModifiers(uint32 modifiers);
}

using BPrivate::WindowData;

namespace {

// A window stores a look and a feel rather than its type, so this is the one-way translation and
// Type() searches for the way back. The feel is set to normal before the switch, so the modal and
// floating cases are the ones that replace it. An unknown type, B_UNTYPED_WINDOW included, comes
// out as a titled normal window and both outputs are filled in whatever the input.
void _LookAndFeelForType(window_type type, window_look* look, window_feel* feel)
{
    *feel = B_NORMAL_WINDOW_FEEL;
    switch (type) {
    case B_TITLED_WINDOW:
        *look = B_TITLED_WINDOW_LOOK;
        break;
    case B_MODAL_WINDOW:
        *look = B_MODAL_WINDOW_LOOK;
        *feel = B_MODAL_APP_WINDOW_FEEL;
        break;
    case B_DOCUMENT_WINDOW:
        *look = B_DOCUMENT_WINDOW_LOOK;
        break;
    case B_BORDERED_WINDOW:
        *look = B_BORDERED_WINDOW_LOOK;
        break;
    case B_FLOATING_WINDOW:
        *look = B_FLOATING_WINDOW_LOOK;
        *feel = B_FLOATING_APP_WINDOW_FEEL;
        break;
    default:
        *look = B_TITLED_WINDOW_LOOK;
        break;
    }
}

// Feels that keep the user away from the application's other windows while shown.
bool _BlocksOtherWindows(window_feel feel)
{
    // B_MODAL_SUBSET_WINDOW_FEEL is not in this test although IsModal() counts it, so a subset
    // modal window never enters sModalWindows and takes no input from the others.
    return feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_ALL_WINDOW_FEEL;
}

// Views that do something of their own with Enter when they have the focus: a text view
// types or commits its text, a button is pressed and a list invokes its selection. Enter
// anywhere else presses the window's default button.
bool _FocusTakesEnter(BView* focus)
{
    // With no focus view the casts of NULL give NULL and the answer is false, so Enter then
    // reaches the default button.
    return dynamic_cast<BTextView*>(focus) != NULL || dynamic_cast<BButton*>(focus) != NULL ||
           dynamic_cast<BListView*>(focus) != NULL;
}

// What the user does with the mouse and the keyboard (and the close button).
bool _IsUserInput(uint32 what)
{
    switch (what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED:
    case B_MOUSE_WHEEL_CHANGED:
    case B_KEY_DOWN:
    case B_KEY_UP:
    case B_UNMAPPED_KEY_DOWN:
    case B_UNMAPPED_KEY_UP:
    // The close button counts as input, so a window kept back by a modal one cannot be closed with
    // it either.
    case B_QUIT_REQUESTED:
        return true;
    default:
        return false;
    }
}

// The shown modal windows of the process, oldest first. As the platform's window server
// does, input goes to the newest of them alone; a window is taken out under the lock before
// it goes away, so a window found here can still be posted to.
std::mutex sModalLock;
std::vector<BWindow*> sModalWindows;

} // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title, B_DISPLAY_PRIORITY)
{
    window_look look;
    window_feel feel;
    _LookAndFeelForType(type, &look, &feel);
    _Init(frame, title, look, feel, flags, workspace);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                 uint32 workspace)
    : BLooper(title, B_DISPLAY_PRIORITY)
{
    _Init(frame, title, look, feel, flags, workspace);
}

BWindow::BWindow(BMessage* archive)
    : BLooper(BPrivate::ArchivedString(archive, "_title"), B_DISPLAY_PRIORITY)
{
    using namespace BPrivate;
    _Init(ArchivedRect(archive, "_frame", BRect(0, 0, 99, 99)),
          ArchivedString(archive, "_title", ""),
          window_look(ArchivedInt32(archive, "_wlook", B_TITLED_WINDOW_LOOK)),
          window_feel(ArchivedInt32(archive, "_wfeel", B_NORMAL_WINDOW_FEEL)),
          uint32(ArchivedInt32(archive, "_flags")),
          uint32(ArchivedInt32(archive, "_wspace", B_CURRENT_WORKSPACE)));
    // The four limits are entries 0 to 3 of one field, in the order Archive() adds them: minimum
    // width, maximum width, minimum height, maximum height. The two orders have to stay the same.
    // The defaults set by _Init() are read first and serve when there is no archive at all.
    float limits[4];
    GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
    for (int32 i = 0; archive != NULL && i < 4; i++)
        archive->FindFloat("_size_limits", i, &limits[i]);
    SetSizeLimits(limits[0], limits[1], limits[2], limits[3]);
    SetPulseRate(bigtime_t(archive != NULL ? archive->FindInt64("_pulse") : 0));
    for (int32 i = 0; i < CountArchived(archive, "_views"); i++) {
        BView* view = InstantiateArchived<BView>(archive, "_views", i);
        // A view that cannot be instantiated is skipped and the rest are still added, so the
        // window may come back with fewer children.
        if (view != NULL)
            AddChild(view);
    }
}

status_t BWindow::Archive(BMessage* archive, bool deep) const
{
    status_t status = BLooper::Archive(archive, deep);
    if (status != B_OK)
        return status;
    float limits[4];
    GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
    // The entries of a braced list are evaluated from left to right, which keeps the four
    // "_size_limits" values in order. They are all evaluated before the call, so a failed field
    // does not stop the later ones from being added.
    status = BPrivate::FirstError({
        archive->AddRect("_frame", Frame()),
        archive->AddString("_title", Title()),
        archive->AddInt32("_wlook", Look()),
        archive->AddInt32("_wfeel", Feel()),
        archive->AddInt32("_flags", int32(Flags())),
        archive->AddInt32("_wspace", int32(Workspaces())),
        archive->AddFloat("_size_limits", limits[0]),
        archive->AddFloat("_size_limits", limits[1]),
        archive->AddFloat("_size_limits", limits[2]),
        archive->AddFloat("_size_limits", limits[3]),
        archive->AddInt64("_pulse", PulseRate()),
    });
    // A shallow archive carries no views. In a deep one the loop ends at the first child that
    // fails, and that child's error is what the caller gets.
    for (int32 i = 0; deep && status == B_OK && i < CountChildren(); i++)
        status = BPrivate::AddArchive(archive, "_views", ChildAt(i), deep);
    return status;
}

BArchivable* BWindow::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BWindow"))
        return NULL;
    return new BWindow(archive);
}

// The common part of the constructors. The window starts hidden at level 1 with no thread and no
// native window; both come with Show(). Other values are stored in the fields or in WindowData
// until then.
void BWindow::_Init(BRect frame, const char* title, window_look look, window_feel feel,
                    uint32 flags, uint32 workspace)
{
    fData = new WindowData;
    fFocus = NULL;
    fMouseGrab = NULL;
    fLastMouseView = NULL;
    fDefaultButton = NULL;
    fFrame = frame;
    fLook = look;
    fFeel = feel;
    fFlags = flags;
    fWorkspaces = workspace;
    fShowLevel = 1;
    fRunning = false;
    fActive = false;
    fMinimized = false;
    SetName(title != NULL ? title : "");

    // The top view covers the whole content area and follows its size. With the window as its next
    // handler, a message the views pass up ends at the window.
    fTopView = new BView(Bounds(), NULL, B_FOLLOW_ALL, 0);
    fTopView->_Attach(this);
    fTopView->SetNextHandler(this);
    _AddStandardShortcuts();

    // Added last, so that a window found through the list already has its fields, its top view and
    // its shortcuts.
    BPrivate::WindowList::Add(this);
}

// The shortcuts every window has on the platform. The editing commands go to the focus view
// (a NULL target); close asks the window, as its close button does; quit asks the application.
void BWindow::_AddStandardShortcuts()
{
    // AddShortcut() turns these letters into lower case and adds the Command key. The quit entry
    // below is pushed directly, since it needs the application flag, and so must be written in
    // that stored form by hand.
    AddShortcut('X', B_COMMAND_KEY, new BMessage(B_CUT), NULL);
    AddShortcut('C', B_COMMAND_KEY, new BMessage(B_COPY), NULL);
    AddShortcut('V', B_COMMAND_KEY, new BMessage(B_PASTE), NULL);
    AddShortcut('A', B_COMMAND_KEY, new BMessage(B_SELECT_ALL), NULL);
    if ((fFlags & B_NOT_CLOSABLE) == 0)
        AddShortcut('W', B_COMMAND_KEY, new BMessage(B_QUIT_REQUESTED));
    // To the application of the time of the key: the window may outlive the application
    // object, or come before it.
    fData->shortcuts.push_back({'q', B_COMMAND_KEY, new BMessage(B_QUIT_REQUESTED), NULL, true});
}

BWindow::~BWindow()
{
    {
        // Whoever waits for this window to be idle waits no longer.
        std::lock_guard<std::mutex> guard(fData->idle->lock);
        fData->idle->gone = true;
        fData->idle->condition.notify_all();
    }
    // Must be set before _UpdateBlocking(), which works out from this flag that the window blocks
    // no longer. A modal window deleted while shown would otherwise stay in sModalWindows as a
    // dangling pointer.
    fData->quitting = true;
    _UpdateBlocking();
    _DestroyNative();
    BPrivate::WindowList::Remove(this);
    // The views go while WindowData still exists, since detaching a view makes the window clear
    // its references in there.
    fTopView->_Detach();
    delete fTopView;
    fTopView = NULL;
    for (const BPrivate::Shortcut& shortcut : fData->shortcuts)
        delete shortcut.message;
    // The painter holds a pointer to the canvas inside fData, so it is deleted before fData.
    delete fData->painter;
    delete fData;
}

// #pragma mark - Life

void BWindow::Quit()
{
    // A caller without the lock gets a warning, and the window is then locked on its behalf. If
    // Lock() fails nothing is done.
    if (!IsLocked()) {
        fprintf(stderr, "BWindow::Quit(): the window must be locked\n");
        if (!Lock())
            return;
    }
    // Everything that needs the window is done before BLooper::Quit(), which ends the looper and
    // deletes the object; nothing may touch the window after it. The destructor repeats several of
    // these steps, and blocking and the native window are written to stand being undone twice.
    fData->quitting = true;
    _UpdateBlocking();
    _DestroyNative();
    BPrivate::WindowList::Remove(this);
    if ((fFlags & B_QUIT_ON_WINDOW_CLOSE) != 0 && be_app != NULL)
        be_app->PostMessage(B_QUIT_REQUESTED);
    BLooper::Quit();
}

bool BWindow::QuitRequested()
{
    return true;
}

void BWindow::Show()
{
    if (!Lock())
        return;
    // Show() and Hide() are counted. From the initial 1, a Hide() makes 2 and it then takes two
    // Show() calls to reach 0, where the native window appears. Further Show() calls go below 0:
    // the window stays shown, and as many Hide() calls are needed to bring it back to 0 before one
    // hides it.
    fShowLevel--;
    // Blocking first: whoever sees the window shown finds the others blocked already.
    _UpdateBlocking();
    fData->showLevel = fShowLevel;
    if (fShowLevel == 0) {
        _EnsureNative();
        if (fData->native != NULL)
            fData->native->Show();
        _InvalidateInWindow(Bounds());
    }
    // The thread starts with the first Show() even if the level is still above 0 afterwards. The
    // running flags are set under the lock, so a second Show() does not start the looper again.
    bool startThread = !fRunning;
    fRunning = true;
    fData->running = true;
    Unlock();
    if (startThread)
        Run();
}

void BWindow::Hide()
{
    if (!Lock())
        return;
    // Tested before the level goes up: the native window is hidden on the step from 0 to 1 and
    // left alone on the others.
    if (fShowLevel == 0 && fData->native != NULL)
        fData->native->Hide();
    fShowLevel++;
    fData->showLevel = fShowLevel;
    _UpdateBlocking();
    // A grab kept across hiding would send the first mouse move after the next Show() to the old
    // view, wherever the mouse is by then.
    if (fMouseGrab != NULL)
        fMouseGrab = NULL;
    Unlock();
}

bool BWindow::IsHidden() const
{
    // Reads the copy of the level in WindowData, which Show() and Hide() keep equal to fShowLevel,
    // so that other threads can ask without locking the window.
    return fData->showLevel.load() > 0;
}

bool BWindow::IsMinimized() const
{
    return fMinimized;
}

void BWindow::Minimize(bool minimize)
{
    fMinimized = minimize;
}

// Makes the native window when it is first needed and does nothing if there is one. Titles,
// limits, roles and parents set earlier were stored, and they are applied here, so setters may be
// called before the first Show(). CreateWindow() can give NULL; the window then goes on without
// one, which is why uses of fData->native test it.
void BWindow::_EnsureNative()
{
    if (fData->native != NULL)
        return;
    BPrivate::NativeWindowSettings settings;
    settings.title = Title();
    settings.frame = fFrame;
    settings.look = fLook;
    settings.feel = fFeel;
    settings.flags = fFlags;
    settings.translucent = fData->desktopRole.translucent;
    fData->native = BPrivate::Display::Default()->CreateWindow(this, settings);
    if (fData->native == NULL)
        return;
    fData->native->SetDesktopRole(fData->desktopRole);
    fData->native->SetSizeLimits(fData->minWidth, fData->maxWidth, fData->minHeight,
                                 fData->maxHeight);
    if (fData->modalParent != NULL && fData->modalParent->fData->native != NULL)
        fData->native->SetModalParent(fData->modalParent->fData->native);
}

void BWindow::_DestroyNative()
{
    BPrivate::NativeWindow* native = fData->native;
    if (native == NULL)
        return;
    // The pointer is cleared before the native window is detached and deleted, so code that looks
    // at fData->native meanwhile finds none. It also makes a second call, from the destructor
    // after Quit(), do nothing.
    fData->native = NULL;
    native->DetachWindow();
    delete native;
}

// Brings the list of modal windows in line with this window's state, so it has to be called after
// a change of show level, feel or the quitting flag. A window is listed once and keeps its place
// while it stays shown; hiding and showing it again makes it the newest. With A and then B shown
// the list is A, B and input goes to B; when B hides, A has it again.
void BWindow::_UpdateBlocking()
{
    bool blocking = fShowLevel <= 0 && !fData->quitting && _BlocksOtherWindows(fFeel);
    std::lock_guard<std::mutex> guard(sModalLock);
    auto found = std::find(sModalWindows.begin(), sModalWindows.end(), this);
    bool registered = found != sModalWindows.end();
    if (blocking && !registered)
        sModalWindows.push_back(this);
    else if (!blocking && registered)
        sModalWindows.erase(found);
}

// #pragma mark - Hooks

void BWindow::MessageReceived(BMessage* message)
{
    // Scripting requests the window can answer itself are taken here; the rest go on to the
    // looper.
    if (_HandleScripting(message))
        return;
    BLooper::MessageReceived(message);
}

void BWindow::FrameMoved(BPoint newPosition) {}

void BWindow::FrameResized(float newWidth, float newHeight) {}

void BWindow::WindowActivated(bool active) {}

void BWindow::ScreenChanged(BRect screenSize, color_space depth) {}

void BWindow::WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces) {}

void BWindow::Zoom(BPoint origin, float width, float height)
{
    MoveTo(origin);
    ResizeTo(width, height);
}

// #pragma mark - Views

void BWindow::AddChild(BView* child, BView* before)
{
    fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
    return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
    return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
    return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* viewName) const
{
    return fTopView->FindView(viewName);
}

BView* BWindow::FindView(BPoint point) const
{
    // The top view is an internal one, so a point that no view of the application covers gives
    // NULL, as does a point outside the window.
    BView* view = _ViewAt(point);
    return view != fTopView ? view : NULL;
}

BView* BWindow::CurrentFocus() const
{
    return fFocus;
}

BView* BWindow::LastMouseMovedView() const
{
    return fLastMouseView;
}

void BWindow::_SetFocus(BView* view)
{
    fFocus = view;
}

// Drops the pointers the window keeps to a view that is leaving, so that none dangles. It compares
// with this one view, so each view of a removed branch needs its own call. The painter's view
// matters too: a new view at the same address would otherwise be taken for the old one and draw
// with its origin and clip.
void BWindow::_ViewDetached(BView* view)
{
    if (fFocus == view)
        fFocus = NULL;
    if (fMouseGrab == view)
        fMouseGrab = NULL;
    if (fLastMouseView == view)
        fLastMouseView = NULL;
    if (fData->painterView == view)
        fData->painterView = NULL;
    if (fDefaultButton == view)
        fDefaultButton = NULL;
}

// The deepest shown view whose visible area holds the point (window coordinates).
BView* BWindow::_ViewAt(BPoint where) const
{
    BView* view = fTopView;
    if (!Bounds().Contains(where))
        return NULL;
    while (true) {
        BView* hit = NULL;
        // Later children lie on top of earlier ones.
        for (BView* child = view->fFirstChild; child != NULL; child = child->fNextSibling) {
            // A hidden child is not entered, which leaves out its whole branch. The loop runs on
            // after a hit, so where two siblings overlap the later one wins.
            if (child->fHideLevel == 0 && child->_VisibleInWindow().Contains(where))
                hit = child;
        }
        if (hit == NULL)
            return view;
        view = hit;
    }
}

// #pragma mark - Geometry

void BWindow::MoveBy(float dx, float dy)
{
    MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void BWindow::MoveTo(BPoint point)
{
    MoveTo(point.x, point.y);
}

void BWindow::MoveTo(float x, float y)
{
    if (x == fFrame.left && y == fFrame.top)
        return;
    // The new frame is stored before it is sent to the native window. When the display reports the
    // same frame back, _SetFrame() finds no difference and does not call the hook a second time.
    fFrame.OffsetTo(x, y);
    if (fData->native != NULL)
        fData->native->SetFrame(fFrame);
    FrameMoved(fFrame.LeftTop());
}

void BWindow::ResizeBy(float dx, float dy)
{
    ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

void BWindow::ResizeTo(float width, float height)
{
    // The size is rounded down first and then held within the limits, the minimum winning if they
    // disagree. With limits of 50 and 100, a width of 120.7 becomes 120 and then 100, and 30.2
    // becomes 30 and then 50.
    width = std::max(fData->minWidth, std::min(fData->maxWidth, floorf(width)));
    height = std::max(fData->minHeight, std::min(fData->maxHeight, floorf(height)));
    if (width == fFrame.Width() && height == fFrame.Height())
        return;
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    if (fData->native != NULL)
        fData->native->SetFrame(fFrame);
    // The painter's cached clip belongs to the old size, so it is dropped before the views are
    // resized. FrameResized() comes last and finds the top view at its new size.
    _ResetPainter();
    fTopView->ResizeTo(width, height);
    _InvalidateInWindow(Bounds());
    FrameResized(width, height);
}

// Takes over a frame that the display has already applied, so unlike MoveTo() and ResizeTo() it
// sends nothing back to the native window and does not apply the size limits. A change of both
// position and size calls FrameMoved() first and FrameResized() after it.
void BWindow::_SetFrame(BRect frame, bool fromDisplay)
{
    bool moved = frame.LeftTop() != fFrame.LeftTop();
    bool resized = frame.Width() != fFrame.Width() || frame.Height() != fFrame.Height();
    fFrame.OffsetTo(frame.LeftTop());
    if (moved)
        FrameMoved(fFrame.LeftTop());
    if (resized) {
        fFrame.right = fFrame.left + floorf(frame.Width());
        fFrame.bottom = fFrame.top + floorf(frame.Height());
        _ResetPainter();
        fTopView->ResizeTo(fFrame.Width(), fFrame.Height());
        _InvalidateInWindow(Bounds());
        FrameResized(fFrame.Width(), fFrame.Height());
    }
}

void BWindow::CenterOnScreen()
{
    BRect screen = BScreen(this).Frame();
    // The left over space is halved on each axis. A window 399 wide on a screen 1919 wide goes
    // (1919 - 399) / 2 = 760 to the right of the screen's left edge.
    MoveTo(screen.left + (screen.Width() - fFrame.Width()) / 2,
           screen.top + (screen.Height() - fFrame.Height()) / 2);
}

BRect BWindow::Bounds() const
{
    return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

BRect BWindow::Frame() const
{
    return fFrame;
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
    // A range whose maximum is below its minimum is refused and the old limits stay. Valid limits
    // do not resize the window here; they take effect in the next ResizeTo().
    if (maxWidth < minWidth || maxHeight < minHeight)
        return;
    fData->minWidth = minWidth;
    fData->maxWidth = maxWidth;
    fData->minHeight = minHeight;
    fData->maxHeight = maxHeight;
    if (fData->native != NULL)
        fData->native->SetSizeLimits(minWidth, maxWidth, minHeight, maxHeight);
}

void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
                            float* maxHeight) const
{
    if (minWidth != NULL)
        *minWidth = fData->minWidth;
    if (maxWidth != NULL)
        *maxWidth = fData->maxWidth;
    if (minHeight != NULL)
        *minHeight = fData->minHeight;
    if (maxHeight != NULL)
        *maxHeight = fData->maxHeight;
}

void BWindow::SetZoomLimits(float maxWidth, float maxHeight) {}

// #pragma mark - Properties

const char* BWindow::Title() const
{
    return Name() != NULL ? Name() : "";
}

void BWindow::SetTitle(const char* title)
{
    if (title == NULL)
        title = "";
    // The looper's name is the title: windows are found by it.
    SetName(title);
    if (fData->native != NULL)
        fData->native->SetTitle(title);
}

// Both look and feel must match a row. A titled look with a modal feel, for example, is in no row
// and gives B_UNTYPED_WINDOW. The rows must agree with _LookAndFeelForType() for a type to survive
// SetType() followed by Type().
window_type BWindow::Type() const
{
    static const struct
    {
        window_type type;
        window_look look;
        window_feel feel;
    } kTypes[] = {
        {B_TITLED_WINDOW, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
        {B_MODAL_WINDOW, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL},
        {B_DOCUMENT_WINDOW, B_DOCUMENT_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
        {B_BORDERED_WINDOW, B_BORDERED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
        {B_FLOATING_WINDOW, B_FLOATING_WINDOW_LOOK, B_FLOATING_APP_WINDOW_FEEL},
    };
    for (const auto& entry : kTypes) {
        if (entry.look == fLook && entry.feel == fFeel)
            return entry.type;
    }
    return B_UNTYPED_WINDOW;
}

status_t BWindow::SetType(window_type type)
{
    window_look look;
    window_feel feel;
    _LookAndFeelForType(type, &look, &feel);
    SetLook(look);
    return SetFeel(feel);
}

window_look BWindow::Look() const
{
    return fLook;
}

status_t BWindow::SetLook(window_look look)
{
    fLook = look;
    if (fData->native != NULL)
        fData->native->SetLook(fLook, fFeel, fFlags);
    return B_OK;
}

window_feel BWindow::Feel() const
{
    return fFeel;
}

status_t BWindow::SetFeel(window_feel feel)
{
    fFeel = feel;
    // Changing the feel of a shown window takes effect on the others at once: it starts or stops
    // blocking them here, without a new Show().
    _UpdateBlocking();
    if (fData->native != NULL)
        fData->native->SetLook(fLook, fFeel, fFlags);
    return B_OK;
}

uint32 BWindow::Flags() const
{
    return fFlags;
}

status_t BWindow::SetFlags(uint32 flags)
{
    fFlags = flags;
    if (fData->native != NULL)
        fData->native->SetLook(fLook, fFeel, fFlags);
    return B_OK;
}

uint32 BWindow::Workspaces() const
{
    return fWorkspaces;
}

void BWindow::SetWorkspaces(uint32 workspaces)
{
    fWorkspaces = workspaces;
}

bool BWindow::IsModal() const
{
    return fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_SUBSET_WINDOW_FEEL ||
           fFeel == B_MODAL_ALL_WINDOW_FEEL;
}

bool BWindow::IsFloating() const
{
    return fFeel == B_FLOATING_APP_WINDOW_FEEL || fFeel == B_FLOATING_SUBSET_WINDOW_FEEL ||
           fFeel == B_FLOATING_ALL_WINDOW_FEEL;
}

// This asks the display for activation and leaves fActive alone; IsActive() changes when the
// activation message comes through DispatchMessage(). Passing false does nothing.
void BWindow::Activate(bool active)
{
    if (active && fData->native != NULL)
        fData->native->Activate();
}

bool BWindow::IsActive() const
{
    return fActive;
}

void BWindow::SetDefaultButton(BButton* button)
{
    if (button == fDefaultButton)
        return;
    // Each button hears of the change through MakeDefault(), which calls back here; the
    // check above ends that.
    BButton* previous = fDefaultButton;
    fDefaultButton = button;
    if (previous != NULL)
        previous->MakeDefault(false);
    if (button != NULL)
        button->MakeDefault(true);
}

BButton* BWindow::DefaultButton() const
{
    return fDefaultButton;
}

void BWindow::SetPulseRate(bigtime_t rate)
{
    if (rate >= 0)
        fData->pulseRate = rate;
}

bigtime_t BWindow::PulseRate() const
{
    return fData->pulseRate;
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
    AddShortcut(key, modifiers, message, this);
}

// The window owns the message from here on and deletes it when the shortcut is removed or the
// window goes away. An earlier shortcut for the same keys is replaced. Keys are stored with
// letters in lower case and the Command key added, so 'S' with Shift is kept as 's' with Shift and
// Command. A NULL target means the view that has the focus when the key comes.
void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
    if (message == NULL)
        return;
    RemoveShortcut(key, modifiers);
    if (key >= 'A' && key <= 'Z')
        key += 'a' - 'A';
    fData->shortcuts.push_back({key, modifiers | B_COMMAND_KEY, message, target, false});
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
    if (key >= 'A' && key <= 'Z')
        key += 'a' - 'A';
    // The key and modifiers get the same treatment as in AddShortcut(), or the stored entry would
    // not be found. AddShortcut() removes before it adds, so there is one match at most and the
    // loop can stop there.
    modifiers |= B_COMMAND_KEY;
    auto& shortcuts = fData->shortcuts;
    for (auto iterator = shortcuts.begin(); iterator != shortcuts.end(); ++iterator) {
        if (iterator->key == key && iterator->modifiers == modifiers) {
            delete iterator->message;
            shortcuts.erase(iterator);
            return;
        }
    }
}

// #pragma mark - Drawing

void BWindow::_InvalidateInWindow(BRect rect)
{
    rect = rect & Bounds();
    if (!rect.IsValid())
        return;
    // One rectangle stands for all that is invalid, so distant areas grow into what encloses both:
    // (0, 0, 10, 10) and (90, 90, 99, 99) redraw (0, 0, 99, 99). The wake flag below keeps a burst
    // of calls from another thread down to one queued message.
    fData->invalid = fData->invalid.IsValid() ? (fData->invalid | rect) : rect;
    // From another thread nothing else would wake the loop to draw.
    if (fRunning && find_thread(NULL) != Thread() && !fData->wakePending.exchange(true))
        PostMessage(BPrivate::kMsgWindowWake);
}

void BWindow::_ResetPainter()
{
    fData->painterView = NULL;
}

// Gives the window's one painter, set up for this view, or NULL when there is no canvas yet or
// when the view or one of its parents is hidden. Callers must check for NULL and must not keep the
// pointer, since _DrawInvalid() deletes the painter when the canvas changes size.
BPrivate::Painter* BWindow::_PainterFor(BView* view)
{
    if (!fData->canvas.IsValid() || view == NULL)
        return NULL;
    for (const BView* ancestor = view; ancestor != NULL; ancestor = ancestor->fParent) {
        if (ancestor->fHideLevel > 0)
            return NULL;
    }
    if (fData->painter == NULL)
        fData->painter = new BPrivate::Painter(&fData->canvas);
    if (fData->painterView != view) {
        BRect clip = view->_VisibleInWindow();
        if (fData->inDrawCycle) {
            // Within the draw cycle a view may touch only the part being updated, even if more of
            // it is visible.
            clip = clip & fData->updateArea;
        } else if (clip.IsValid()) {
            // Drawing outside the cycle changes the canvas but not yet the screen, so the area is
            // noted for _DrawInvalid() to present.
            fData->unpresented = fData->unpresented.IsValid() ? (fData->unpresented | clip) : clip;
            if (fRunning && find_thread(NULL) != Thread() && !fData->wakePending.exchange(true))
                PostMessage(BPrivate::kMsgWindowWake);
        }
        fData->painter->SetView(view->_WindowOrigin(), clip);
        fData->painterView = view;
    }
    return fData->painter;
}

void BWindow::_DrawInvalid()
{
    // The invalid area is left as it is here, so what was invalidated while hidden or with updates
    // disabled is still drawn by a later cycle.
    if (fData->updatesDisabled > 0 || fShowLevel > 0)
        return;
    if (!_CanvasFitsWindow()) {
        // A width counts the distance between the first and last pixel: a window with bounds of 0
        // to 99 needs 100 columns, hence the 1 added here and in _CanvasFitsWindow().
        int32 width = (int32)Bounds().Width() + 1;
        int32 height = (int32)Bounds().Height() + 1;
        // The painter points to the canvas, so it goes before the canvas is resized and
        // _PainterFor() makes a new one when a view next draws.
        delete fData->painter;
        fData->painter = NULL;
        fData->painterView = NULL;
        if (fData->canvas.SetSize(width, height) != B_OK) {
            // Too large to draw: nothing to come back for.
            fData->invalid = BRect();
            return;
        }
        // The resized canvas needs all its content drawn anew, so the whole window becomes invalid
        // whatever was before.
        fData->invalid = Bounds();
    }

    BRect presented = fData->unpresented;
    fData->unpresented = BRect();
    if (fData->invalid.IsValid()) {
        BRect area = fData->invalid;
        // Taken out before the views draw, so that a view calling for another update from its
        // drawing adds to the next cycle and is not wiped out by this one.
        fData->invalid = BRect();
        fData->updateArea = area;
        fData->inDrawCycle = true;
        fData->painterView = NULL;
        fTopView->_Draw(area);
        fData->inDrawCycle = false;
        fData->painterView = NULL;
        // What was drawn now and what was waiting from outside the cycle go to the screen
        // together, in one rectangle.
        presented = presented.IsValid() ? (presented | area) : area;
    }
    if (presented.IsValid())
        _Present(presented);
}

bool BWindow::_CanvasFitsWindow() const
{
    return fData->canvas.Fits((int32)Bounds().Width() + 1, (int32)Bounds().Height() + 1);
}

void BWindow::_ShowAgain(BRect area)
{
    // The server lost part of the window (mapped again, uncovered, put into a window
    // manager's frame): what the views drew last is still in the canvas, so it is sent
    // again rather than drawn again. A canvas that does not fit the window yet is drawn.
    if (!_CanvasFitsWindow()) {
        _InvalidateInWindow(area);
        return;
    }
    area = area & Bounds();
    if (!area.IsValid())
        return;
    fData->unpresented = fData->unpresented.IsValid() ? (fData->unpresented | area) : area;
}

void BWindow::_Present(BRect area)
{
    if (fData->native == NULL)
        return;
    fData->native->Present(fData->canvas, area);
}

void BWindow::_MessageQueueDrained()
{
    if (fData->quitting)
        return;
    _DrawInvalid();
    // Drawing may have invalidated more (a view that animates): come back for it, since the
    // loop would otherwise sleep until the next message.
    if (fData->invalid.IsValid() && fShowLevel <= 0 && fData->updatesDisabled == 0 &&
        !fData->wakePending.exchange(true))
        PostMessage(BPrivate::kMsgWindowWake);
    // Whoever waits for the window to be idle has posted a wake message with a ticket.
    // DispatchMessage() notes the ticket, and here, with the queue empty and the drawing done, it
    // becomes the idle one: ticket 7 counts as reached after the messages before it were handled
    // and their changes drawn.
    BPrivate::IdleState& idle = *fData->idle;
    std::lock_guard<std::mutex> guard(idle.lock);
    if (idle.idleTicket != idle.dispatchedTicket) {
        idle.idleTicket = idle.dispatchedTicket;
        idle.condition.notify_all();
    }
}

void BWindow::UpdateIfNeeded()
{
    // Draws at once instead of waiting for the queue to empty, but in the window's own thread
    // alone. From another thread the call does nothing and the area waits for the loop.
    if (find_thread(NULL) == Thread())
        _DrawInvalid();
}

bool BWindow::NeedsUpdate() const
{
    return fData->invalid.IsValid();
}

void BWindow::DisableUpdates()
{
    // Calls nest: after two DisableUpdates() it takes two EnableUpdates() before anything is
    // drawn. Surplus EnableUpdates() calls are ignored, so they cannot cancel a later disable.
    fData->updatesDisabled++;
}

void BWindow::EnableUpdates()
{
    if (fData->updatesDisabled > 0)
        fData->updatesDisabled--;
}

void BWindow::Flush() const {}

void BWindow::Sync() const {}

// #pragma mark - Input

void BWindow::_GetMouse(BPoint* where, uint32* buttons) const
{
    *where = fData->mouseWhere;
    *buttons = fData->mouseButtons;
}

// Mouse and key messages come first and go by position, grab and focus, not by the handler given.
// Then come the messages of the display and of the window itself. What is left is dispatched to
// the handler by the looper.
void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message == NULL)
        return;
    if (_HandleInput(message))
        return;
    switch (message->what) {
    case BPrivate::kMsgWindowWake: {
        // Cleared here, before the queue drains and the window draws, so that another thread
        // invalidating from now on posts a new wake message.
        fData->wakePending = false;
        int64 ticket;
        if (message->FindInt64("be:idle", &ticket) == B_OK) {
            BPrivate::IdleState& idle = *fData->idle;
            std::lock_guard<std::mutex> guard(idle.lock);
            // The larger ticket is kept, so one arriving out of order does not move the count
            // back.
            idle.dispatchedTicket = std::max(idle.dispatchedTicket, ticket);
        }
        return;
    }
    case BPrivate::kMsgActivateWindow:
        Activate();
        return;
    case BPrivate::kMsgDisplayUpdate: {
        BRect area;
        if (message->FindRect("area", &area) != B_OK)
            area = Bounds();
        _ShowAgain(area);
        return;
    }
    case BPrivate::kMsgDisplayScreenChanged: {
        BScreen screen(this);
        ScreenChanged(screen.Frame(), screen.ColorSpace());
        return;
    }
    case BPrivate::kMsgDisplayFrameChanged: {
        BRect frame;
        if (message->FindRect("frame", &frame) == B_OK && frame.IsValid())
            _SetFrame(frame, true);
        return;
    }
    case BPrivate::kMsgDisplayActivated:
    case B_WINDOW_ACTIVATED: {
        bool active;
        // A repeated report of the same state is dropped, so the window and its views hear of real
        // changes alone.
        if (message->FindBool("active", &active) != B_OK || active == fActive)
            return;
        fActive = active;
        WindowActivated(active);
        // Every view hears of it.
        std::vector<BView*> views(1, fTopView);
        while (!views.empty()) {
            BView* view = views.back();
            views.pop_back();
            if (view != fTopView)
                view->WindowActivated(active);
            for (BView* child = view->fFirstChild; child != NULL; child = child->fNextSibling)
                views.push_back(child);
        }
        return;
    }
    }
    BLooper::DispatchMessage(message, handler);
}

// True means the message is used up, also when no view took it; it then does not reach the
// looper's dispatching.
bool BWindow::_HandleInput(BMessage* message)
{
    switch (message->what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED:
        _HandleMouse(message);
        return true;
    case B_MOUSE_WHEEL_CHANGED: {
        // A wheel message is placed by the last mouse position the window saw, unless a view holds
        // the mouse grab.
        BView* view = fMouseGrab != NULL ? fMouseGrab : _ViewAt(fData->mouseWhere);
        // The view under the mouse or one of its parents (a scroll view) takes it.
        if (view != NULL && view != fTopView)
            view->MessageReceived(message);
        return true;
    }
    case B_KEY_DOWN:
    case B_KEY_UP:
        _HandleKey(message);
        return true;
    case B_MODIFIERS_CHANGED: {
        int32 modifiers;
        if (message->FindInt32("modifiers", &modifiers) == B_OK)
            BPrivate::SetCurrentModifiers(modifiers);
        return true;
    }
    }
    return false;
}

void BWindow::_HandleMouse(BMessage* message)
{
    BPoint where;
    if (message->FindPoint("where", &where) != B_OK)
        return;
    int32 buttons = 0;
    message->FindInt32("buttons", &buttons);
    int32 modifiers;
    if (message->FindInt32("modifiers", &modifiers) == B_OK)
        BPrivate::SetCurrentModifiers(modifiers);
    fData->mouseWhere = where;
    fData->mouseButtons = (uint32)buttons;

    BView* under = _ViewAt(where);
    if (under == fTopView)
        under = NULL;

    // Puts the point into the view's coordinates and leaves it in the message too. A view at (20,
    // 30) gets (5, 10) for a window point of (25, 40). One message can go to two views, the one
    // left and the one entered, so the value is replaced if it is there and added if not.
    auto deliverPoint = [message](BView* view, BPoint where) {
        BPoint local = where - view->_WindowOrigin();
        if (message->ReplacePoint("be:view_where", local) != B_OK)
            message->AddPoint("be:view_where", local);
        return local;
    };

    switch (message->what) {
    case B_MOUSE_DOWN: {
        // A press that names no button counts as the primary one, and the stored button state is
        // corrected before the hook can ask for it.
        if (buttons == 0)
            buttons = B_PRIMARY_MOUSE_BUTTON;
        fData->mouseButtons = buttons;
        // Set before MouseDown() is called. If the hook removes the view, _ViewDetached() clears
        // these fields; setting them afterwards would leave pointers to a view that is gone.
        fMouseGrab = under;
        fLastMouseView = under;
        if (under != NULL)
            under->MouseDown(deliverPoint(under, where));
        break;
    }
    case B_MOUSE_MOVED: {
        if (fMouseGrab != NULL) {
            BView* grab = fMouseGrab;
            // During a grab the view counts as under the mouse only where it is the deepest view
            // there, so a child or a sibling lying over it counts as outside. Moving off it gives
            // B_EXITED_VIEW once and B_OUTSIDE_VIEW from then on; coming back gives
            // B_ENTERED_VIEW.
            bool inside = grab->_VisibleInWindow().Contains(where) && under == grab;
            bool wasInside = fLastMouseView == grab;
            uint32 transit = inside ? (wasInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
                                    : (wasInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
            fLastMouseView = inside ? grab : under;
            grab->MouseMoved(deliverPoint(grab, where), transit, NULL);
            break;
        }
        BView* previous = fLastMouseView;
        // Stored before the exit hook runs, so that _ViewDetached() can clear it if the hook
        // removes the new view.
        fLastMouseView = under;
        if (previous != under && previous != NULL)
            previous->MouseMoved(deliverPoint(previous, where), B_EXITED_VIEW, NULL);
        // The exit hook may have removed the view under the mouse.
        under = fLastMouseView;
        if (under != NULL) {
            under->MouseMoved(deliverPoint(under, where),
                              previous == under ? B_INSIDE_VIEW : B_ENTERED_VIEW, NULL);
        }
        break;
    }
    case B_MOUSE_UP: {
        // The target is chosen before the grab ends, so the view that was pressed gets the release
        // even with the mouse elsewhere. The grab lasts until no button is down: with two held,
        // releasing one keeps it.
        BView* target = fMouseGrab != NULL ? fMouseGrab : under;
        if (buttons == 0)
            fMouseGrab = NULL;
        if (target != NULL)
            target->MouseUp(deliverPoint(target, where));
        break;
    }
    }
}

void BWindow::_HandleKey(BMessage* message)
{
    const char* bytes = NULL;
    char single[2] = {0, 0};
    // The typed text is taken as a string where there is one and otherwise from the single byte. A
    // key that yields neither is ignored.
    if (message->FindString("bytes", &bytes) != B_OK || bytes == NULL || bytes[0] == '\0') {
        int8 byte;
        if (message->FindInt8("byte", &byte) != B_OK || byte == 0)
            return;
        single[0] = (char)byte;
        bytes = single;
    }
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    BPrivate::SetCurrentModifiers(modifiers);

    // A release goes to the focus view alone. It takes no part in shortcuts, Tab navigation or the
    // default button, so the focus view may see the release of a key whose press went elsewhere.
    if (message->what == B_KEY_UP) {
        if (fFocus != NULL)
            fFocus->KeyUp(bytes, (int32)strlen(bytes));
        return;
    }
    // The order decides who gets a key: shortcuts, then Tab navigation, then the default button
    // for Enter, and the focus view last. A shortcut on Tab or Enter therefore wins over their
    // usual meaning.
    if (_HandleShortcut(message))
        return;
    // Ctrl+Tab jumps between groups: Ctrl reports the Command key as well, which on its own
    // (Alt+Tab) or with Option leaves Tab alone.
    bool command = (modifiers & B_COMMAND_KEY) != 0 && (modifiers & B_CONTROL_KEY) == 0;
    if (bytes[0] == B_TAB && bytes[1] == '\0' && !command && (modifiers & B_OPTION_KEY) == 0) {
        _Navigate((modifiers & B_SHIFT_KEY) != 0, (modifiers & B_CONTROL_KEY) != 0);
        return;
    }
    BView* target = fFocus;
    // A disabled default button is passed over and the focus view gets Enter like any other key.
    if (bytes[0] == B_ENTER && bytes[1] == '\0' && fDefaultButton != NULL &&
        fDefaultButton->IsEnabled() && !_FocusTakesEnter(fFocus))
        target = fDefaultButton;
    if (target != NULL)
        target->KeyDown(bytes, (int32)strlen(bytes));
}

bool BWindow::_HandleShortcut(BMessage* message)
{
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    if ((modifiers & B_COMMAND_KEY) == 0)
        return false;
    // The raw character is preferred and the first byte of the text is the fallback. Either is put
    // in lower case to match the form AddShortcut() stores.
    int32 rawChar = 0;
    if (message->FindInt32("raw_char", &rawChar) != B_OK) {
        const char* bytes;
        if (message->FindString("bytes", &bytes) != B_OK || bytes == NULL)
            return false;
        rawChar = (unsigned char)bytes[0];
    }
    if (rawChar >= 'A' && rawChar <= 'Z')
        rawChar += 'a' - 'A';
    // Modifiers outside these four, such as the lock keys, are masked out. The comparison in
    // _FindShortcut() is exact, so with Caps Lock on no shortcut would match otherwise.
    uint32 wanted = modifiers & (B_COMMAND_KEY | B_SHIFT_KEY | B_CONTROL_KEY | B_OPTION_KEY);
    const BPrivate::Shortcut* shortcut = _FindShortcut((uint32)rawChar, wanted);
    // Ctrl is a Command key that also reports B_CONTROL_KEY: Ctrl+W is Command+W unless a
    // shortcut asks for Command and Control together.
    if (shortcut == NULL && (wanted & B_CONTROL_KEY) != 0)
        shortcut = _FindShortcut((uint32)rawChar, wanted & ~B_CONTROL_KEY);
    if (shortcut == NULL)
        return false;

    if (shortcut->toApplication) {
        BPrivate::LooperPrivate::ApplicationMessenger().SendMessage(shortcut->message);
        return true;
    }
    BHandler* target = shortcut->target;
    if (target == NULL)
        target = fFocus != NULL ? (BHandler*)fFocus : (BHandler*)this;
    // A target in another looper gets its message through that looper's queue, since this thread
    // may not run its hooks. Handling it in place is for handlers of this window.
    if (target->Looper() != this) {
        BMessenger(target).SendMessage(shortcut->message);
        return true;
    }
    // Handled now rather than queued, so that it keeps its place among the keys: Ctrl+V
    // then Enter pastes before the field is committed, however quickly they come.
    BMessage command(*shortcut->message);
    // A copy is dispatched because the hook may remove or replace the shortcut, which deletes the
    // stored message. It goes through DispatchMessage() so that the window treats it like a
    // message from the queue.
    DispatchMessage(&command, target);
    return true;
}

const BPrivate::Shortcut* BWindow::_FindShortcut(uint32 key, uint32 modifiers) const
{
    // The result points into the shortcut list and holds until a shortcut is added or removed.
    for (const BPrivate::Shortcut& shortcut : fData->shortcuts) {
        if (shortcut.key == key && shortcut.modifiers == modifiers)
            return &shortcut;
    }
    return NULL;
}

void BWindow::_Navigate(bool backward, bool jump)
{
    _NavigateFrom(fFocus, backward, jump);
}

// Moves the focus from a view to the next (or previous) navigable view, depth first in the
// order the views were added; hidden views and their children are skipped. Jump navigation
// walks the B_NAVIGABLE_JUMP views instead. The view it starts from keeps its place in the
// order even when it is no longer navigable itself (a control being disabled).
void BWindow::_NavigateFrom(BView* from, bool backward, bool jump)
{
    // The shown views below root, depth first in order.
    auto shownViews = [](BView* root) {
        std::vector<BView*> views;
        std::vector<BView*> stack;
        auto pushChildren = [&stack](BView* view) {
            size_t end = stack.size();
            // Inserting each child at the same place puts them in reverse, so the first child is
            // on top of the stack. For children A and B the stack is B, A: A is popped first and
            // its children are pushed above B, which gives depth first order.
            for (BView* child = view->fFirstChild; child != NULL; child = child->fNextSibling)
                stack.insert(stack.begin() + end, child);
        };
        pushChildren(root);
        while (!stack.empty()) {
            BView* view = stack.back();
            stack.pop_back();
            if (view->fHideLevel > 0)
                continue;
            views.push_back(view);
            pushChildren(view);
        }
        return views;
    };
    uint32 wanted = jump ? B_NAVIGABLE_JUMP : B_NAVIGABLE;
    std::vector<BView*> candidates;
    for (BView* view : shownViews(fTopView)) {
        if ((view->Flags() & wanted) != 0 || (view == from && !jump))
            candidates.push_back(view);
    }
    if (candidates.empty())
        return;

    // A jump starts from the group that holds the focus.
    int32 current = -1;
    // Looks up where the walk starts. Tab navigation looks for the view itself; a jump goes up
    // through the parents until it meets a candidate.
    for (BView* view = from; view != NULL && current < 0; view = view->fParent) {
        for (size_t i = 0; i < candidates.size(); i++) {
            if (candidates[i] == view) {
                current = (int32)i;
                break;
            }
        }
        if (!jump)
            break;
    }
    int32 count = (int32)candidates.size();
    // Without a starting place the position is set just outside the list, so that one step forward
    // lands on the first candidate and one step backward on the last.
    if (current < 0)
        current = backward ? count : -1;
    if (!jump) {
        // Adding count - 1 steps back without a negative remainder. With three candidates,
        // backward from 0 gives (0 + 2) % 3 = 2, and backward from the outside position 3 gives (3
        // + 2) % 3 = 2, also the last.
        int32 next = (current + (backward ? count - 1 : 1)) % count;
        // The walk comes back to its start when that is the sole candidate. If the view may no
        // longer hold the focus, it gives it up and the window is left without one.
        if (candidates[next] == from && (from->Flags() & wanted) == 0) {
            // Nothing else to go to.
            if (fFocus == from)
                from->MakeFocus(false);
            return;
        }
        candidates[next]->MakeFocus(true);
        return;
    }
    // A group that cannot show the focus itself (a box) hands it to its first navigable
    // view; a group with none is passed over.
    for (int32 step = 1; step <= count; step++) {
        BView* group = candidates[(current + (backward ? count - step : step)) % count];
        BView* target = (group->Flags() & B_NAVIGABLE) != 0 ? group : NULL;
        for (BView* view : shownViews(group)) {
            if (target == NULL && (view->Flags() & B_NAVIGABLE) != 0)
                target = view;
        }
        if (target != NULL) {
            target->MakeFocus(true);
            return;
        }
    }
}

// #pragma mark - Scripting

BHandler* BWindow::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                                    const char* property)
{
    // Finds who answers a scripting request. The window's own properties and the count of views
    // resolve to the window, where _HandleScripting() answers them; a view specifier resolves to
    // the view. Anything else is left to the looper.
    if (property != NULL && specifier != NULL) {
        bool getOrSet = message->what == B_GET_PROPERTY || message->what == B_SET_PROPERTY;
        if ((strcmp(property, "Title") == 0 || strcmp(property, "Frame") == 0 ||
             strcmp(property, "Hidden") == 0) &&
            what == B_DIRECT_SPECIFIER && getOrSet)
            return this;
        if (strcmp(property, "View") == 0) {
            if (message->what == B_COUNT_PROPERTIES && what == B_DIRECT_SPECIFIER)
                return this;
            // Views are numbered among the top-level ones and named anywhere in the window.
            BView* view;
            if (fTopView->_ResolveChildSpecifier(message, specifier, what, &view))
                return view;
        }
    }
    return BLooper::ResolveSpecifier(message, index, specifier, what, property);
}

status_t BWindow::GetSupportedSuites(BMessage* data)
{
    if (data == NULL)
        return B_BAD_VALUE;
    data->AddString("suites", "suite/vnd.Be-window");
    return BLooper::GetSupportedSuites(data);
}

// True means a reply has been sent, possibly one carrying an error, as when a new title comes
// without its data. False means nothing was sent, and MessageReceived() passes the message on.
bool BWindow::_HandleScripting(BMessage* message)
{
    BMessage specifier;
    const char* property;
    if (!BPrivate::GetDirectScriptingProperty(message, &specifier, &property))
        return false;

    BMessage reply(B_REPLY);
    status_t error = B_OK;
    bool get = message->what == B_GET_PROPERTY;
    bool set = message->what == B_SET_PROPERTY;
    if (strcmp(property, "Title") == 0 && get) {
        reply.AddString("result", Title());
    } else if (strcmp(property, "Title") == 0 && set) {
        const char* title;
        error = message->FindString("data", &title);
        if (error == B_OK)
            SetTitle(title);
    } else if (strcmp(property, "View") == 0 && message->what == B_COUNT_PROPERTIES) {
        reply.AddInt32("result", CountChildren());
    } else if (!BPrivate::AnswerFrameOrHidden(this, IsHidden(), property, message, &reply,
                                              &error)) {
        return false;
    }
    BPrivate::SendScriptingReply(message, &reply, error);
    return true;
}

// #pragma mark - WindowPrivate

namespace BPrivate {

void WindowPrivate::SetModalParent(BWindow* window, BWindow* parent)
{
    if (window == NULL || window == parent)
        return;
    // Stored in any case, since the native window may not exist yet; _EnsureNative() applies the
    // link when it makes one. A NULL parent removes the link.
    window->fData->modalParent = parent;
    if (window->fData->native != NULL) {
        window->fData->native->SetModalParent(parent != NULL ? parent->fData->native : NULL);
    }
}

BWindow* WindowPrivate::ModalParent(const BWindow* window)
{
    return window != NULL ? window->fData->modalParent : NULL;
}

void WindowPrivate::PassFocusOn(BView* view)
{
    BWindow* window = view != NULL ? view->Window() : NULL;
    // Acts for the view that holds the focus and for no other, so a view can call this when it
    // stops being navigable without moving the focus away from someone else.
    if (window == NULL || window->fFocus != view)
        return;
    window->_NavigateFrom(view, false, false);
}

void WindowPrivate::SetDesktopRole(BWindow* window, const DesktopRole& role)
{
    WindowData* data = window->fData;
    // Compared before the old role is overwritten, since the answer decides between updating the
    // native window and making a new one.
    bool translucencyChanged = role.translucent != data->desktopRole.translucent;
    data->desktopRole = role;
    data->canvas.SetTranslucent(role.translucent);
    if (data->native == NULL)
        return;
    if (!translucencyChanged) {
        data->native->SetDesktopRole(role);
        return;
    }
    // A native window's kind of picture is settled when it is made (an X window's visual):
    // another kind takes another native window, drawn afresh.
    window->_DestroyNative();
    // A hidden window is left without a native one; the Show() that brings it to level 0 makes it
    // with the new role.
    if (window->fShowLevel > 0)
        return;
    window->_EnsureNative();
    if (data->native != NULL)
        data->native->Show();
    window->_InvalidateInWindow(window->Bounds());
}

DesktopRole WindowPrivate::DesktopRoleOf(const BWindow* window)
{
    return window->fData->desktopRole;
}

DesktopRole WindowPrivate::AppliedDesktopRoleOf(const BWindow* window)
{
    NativeWindow* native = window->fData->native;
    // Before there is a native window, the role that was asked for stands in for the applied one.
    return native != NULL ? native->AppliedDesktopRole() : window->fData->desktopRole;
}

bool WindowPrivate::AcceptsUserInput(const BWindow* window, uint32 what)
{
    if (!_IsUserInput(what))
        return true;
    // The input is the open menu's; the display sends none to the others.
    if (CurrentInputGrab().window == window && window != NULL)
        return true;
    // Held until after the post below. _UpdateBlocking() takes a window out under the same lock
    // before it is destroyed, so the window at the back of the list cannot go away between finding
    // it and posting to it.
    std::lock_guard<std::mutex> guard(sModalLock);
    // With no modal window everyone takes input; otherwise just the newest one does. An older
    // modal window under a newer one is blocked like an ordinary window.
    if (sModalWindows.empty() || sModalWindows.back() == window)
        return true;
    // A click or a key on a blocked window brings the modal window forward instead.
    if (what == B_MOUSE_DOWN || what == B_KEY_DOWN)
        sModalWindows.back()->PostMessage(kMsgActivateWindow);
    return false;
}

std::vector<int64> WindowPrivate::ModalWindowTokens()
{
    std::vector<int64> tokens;
    std::lock_guard<std::mutex> guard(sModalLock);
    // Walks the list backward, so the tokens come newest first and the first one belongs to the
    // window that has the input. Windows without a token are left out.
    for (auto window = sModalWindows.rbegin(); window != sModalWindows.rend(); ++window) {
        int64 token = LooperPrivate::TokenOf(*window);
        if (token != 0)
            tokens.push_back(token);
    }
    return tokens;
}

void WindowPrivate::_CheckLocked(const BView* view, const char* call)
{
    BWindow* window = view->Window();
    // A view outside a window has no lock to hold and passes. For one in a window, the calling
    // thread must hold the window's lock, or debugger() is called with the name of the call.
    if (window == NULL || window->IsLocked())
        return;
    char message[160];
    snprintf(message, sizeof(message), "%s: the view's window is not locked by the calling thread",
             call);
    debugger(message);
}

} // namespace BPrivate
