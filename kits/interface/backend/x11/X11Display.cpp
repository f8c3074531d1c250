#include "X11Display.h"

#include "../MenuWindowFlags.h"
#include "X11Desktop.h"
#include "X11Input.h"
#include "X11MenuWindow.h"
#include "X11Selection.h"
#include "X11Window.h"

#include <AppDefs.h>
#include <Message.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <pthread.h>

#if __has_include(<ApplicationIcon.h>)
#include <ApplicationIcon.h>
#define X11_HAS_APPLICATION_ICON 1
#endif

namespace BPrivate {

namespace {

// Cairo's RGB24 pixels are 32-bit words 0x00RRGGBB: the server must take 24-bit
// true-colour pixels of 32 bits with those masks.
const uint32 kRedMask = 0xff0000;
const uint32 kGreenMask = 0x00ff00;
const uint32 kBlueMask = 0x0000ff;

// The largest request of the core protocol, without the big-requests extension.
const uint32 kCoreRequestBytes = 65535 * 4;

bool IsCairoVisual(const xcb_visualtype_t* visual)
{
    return visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual->red_mask == kRedMask &&
           visual->green_mask == kGreenMask && visual->blue_mask == kBlueMask;
}

// A depth-24 visual that takes Cairo's pixels as they are, the root's when it can.
xcb_visualid_t FindVisual(xcb_screen_t* screen)
{
    xcb_visualid_t found = 0;
    for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        if (depths.data->depth != 24)
            continue;
        for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
             visuals.rem > 0; xcb_visualtype_next(&visuals)) {
            if (!IsCairoVisual(visuals.data))
                continue;
            if (visuals.data->visual_id == screen->root_visual)
                return screen->root_visual;
            if (found == 0)
                found = visuals.data->visual_id;
        }
    }
    return found;
}

bool HasThirtyTwoBitPixels(const xcb_setup_t* setup)
{
    for (xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == 24)
            return formats.data->bits_per_pixel == 32;
    }
    return false;
}

bool HostIsLittleEndian()
{
    const uint16 probe = 1;
    return *(const uint8*)&probe == 1;
}

xcb_screen_t* ScreenOf(const xcb_setup_t* setup, int number)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int index = 0; index < number && screens.rem > 0; index++)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data : NULL;
}

uint8 EventType(const xcb_generic_event_t* event)
{
    // The top bit marks events sent by another client.
    return event->response_type & ~0x80;
}

bool IsMotionOf(const xcb_generic_event_t* event, xcb_window_t window)
{
    return event != NULL && EventType(event) == XCB_MOTION_NOTIFY &&
           ((const xcb_motion_notify_event_t*)event)->event == window;
}

} // namespace

Display* CreateX11Display()
{
    return X11Display::Connect();
}

X11Display* X11Display::Connect()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(NULL, &screenNumber);
    if (connection == NULL || xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return NULL;
    }
    xcb_screen_t* screen = ScreenOf(xcb_get_setup(connection), screenNumber);
    if (screen == NULL) {
        xcb_disconnect(connection);
        return NULL;
    }

    X11Display* display = new X11Display(connection, screen);
    if (display->_Init() != B_OK) {
        delete display;
        return NULL;
    }
    return display;
}

X11Display::X11Display(xcb_connection_t* connection, xcb_screen_t* screen)
    : fConnection(connection), fScreen(screen)
{
}

X11Display::~X11Display()
{
    // The display lives as long as the process; this runs only when start-up failed,
    // before the display thread exists.
    if (fThread.joinable())
        fThread.detach();
    delete fInput;
    delete fDesktop;
    delete fClipboard;
    delete fPrimary;
    xcb_disconnect(fConnection);
}

status_t X11Display::_Init()
{
    // Everything is requested before anything is waited for: the big-requests extension
    // (for the largest image request) and the atoms answer while we look at the setup.
    xcb_prefetch_maximum_request_length(fConnection);
    fAtomRequests.Send(fConnection);
    xcb_flush(fConnection);

    const xcb_setup_t* setup = xcb_get_setup(fConnection);
    fVisual = HasThirtyTwoBitPixels(setup) ? FindVisual(fScreen) : 0;
    if (fVisual == 0) {
        fprintf(stderr, "The X server offers no 24-bit true-colour visual of 32-bit pixels.\n");
        return B_UNSUPPORTED;
    }
    if (fVisual == fScreen->root_visual) {
        fColormap = fScreen->default_colormap;
    } else {
        fColormap = xcb_generate_id(fConnection);
        xcb_create_colormap(fConnection, XCB_COLORMAP_ALLOC_NONE, fColormap, fScreen->root,
                            fVisual);
    }
    fSwapPixels = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != HostIsLittleEndian();

    const char* firstFrame = getenv("BE_FIRST_FRAME_FD");
    fWantsFirstFrame = firstFrame != NULL && firstFrame[0] != '\0';

    // Selections need an owner window: one of our own that never shows.
    fSelectionWindow = xcb_generate_id(fConnection);
    xcb_create_window(fConnection, XCB_COPY_FROM_PARENT, fSelectionWindow, fScreen->root, -1, -1, 1,
                      1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, NULL);
    fClipboard = new X11Selection(this, false);
    fPrimary = new X11Selection(this, true);

    fInput = new X11Input(fConnection);
    fDesktop = new X11Desktop(fConnection, fScreen);
    fDesktop->Start();
    fThread = std::thread(&X11Display::_Run, this);
    return B_OK;
}

BRect X11Display::ScreenFrame()
{
    return fDesktop->ScreenFrame();
}

bool X11Display::SupportsTranslucency()
{
    return fDesktop->TranslucentVisual() != 0;
}

bool X11Display::HasCompositingManager()
{
    return fDesktop->HasCompositingManager();
}

NativeWindow* X11Display::CreateWindow(BWindow* window, const NativeWindowSettings& settings)
{
    X11Window* nativeWindow = (settings.flags & kMenuWindowFlag) != 0
                                  ? new X11MenuWindow(this, window, settings)
                                  : new X11Window(this, window, settings);
    if (nativeWindow->InitCheck() != B_OK) {
        delete nativeWindow;
        return NULL;
    }
    return nativeWindow;
}

ClipboardBacking* X11Display::SelectionBacking(SelectionKind kind)
{
    return kind == kPrimarySelection ? fPrimary : fClipboard;
}

X11Selection* X11Display::_SelectionFor(xcb_atom_t selection)
{
    if (selection == fClipboard->Atom())
        return fClipboard;
    if (selection == fPrimary->Atom())
        return fPrimary;
    return NULL;
}

const X11Atoms& X11Display::Atoms()
{
    std::lock_guard<std::mutex> locker(fAtomLock);
    if (!fAtomsReady) {
        fAtomRequests.Collect(fConnection, &fAtoms);
        fAtomsReady = true;
    }
    return fAtoms;
}

uint32 X11Display::MaximumRequestBytes()
{
    uint32 bytes = fMaximumRequestBytes.load();
    if (bytes == 0) {
        // In four-byte units; the big-requests reply was prefetched at connection time.
        bytes = xcb_get_maximum_request_length(fConnection) * 4;
        // A broken connection answers 0; every server takes the core protocol's limit.
        bytes = std::max(bytes, kCoreRequestBytes);
        fMaximumRequestBytes.store(bytes);
    }
    return bytes;
}

const std::vector<uint32>& X11Display::IconProperty()
{
    std::call_once(fIconOnce, [this]() {
#ifdef X11_HAS_APPLICATION_ICON
        std::vector<uint32> pixels;
        int32 size = 0;
        if (GetApplicationIcon(&pixels, &size) != B_OK || size <= 0 ||
            pixels.size() != (size_t)size * size) {
            return;
        }
        fIcon.reserve(pixels.size() + 2);
        fIcon.push_back((uint32)size);
        fIcon.push_back((uint32)size);
        fIcon.insert(fIcon.end(), pixels.begin(), pixels.end());
#endif
    });
    return fIcon;
}

void X11Display::Register(X11Window* window)
{
    std::lock_guard<std::mutex> locker(fWindowLock);
    fWindows[window->ID()] = window;
}

void X11Display::Unregister(X11Window* window)
{
    std::lock_guard<std::mutex> locker(fWindowLock);
    fWindows.erase(window->ID());
}

void X11Display::SetKnownFrame(X11Window* window, BRect frame)
{
    std::lock_guard<std::mutex> locker(fWindowLock);
    window->SetKnownFrame(frame);
}

void X11Display::NoteFramePresented(X11Window* window)
{
    if (!fWantsFirstFrame || fFirstFrameReported.load())
        return;

    // The round trip makes sure the server has drawn the image; the frame only counts on
    // a window that is on screen (a window manager may still be about to map it, and an
    // image put before that is lost: the expose that follows brings the next frame).
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        fConnection, xcb_get_window_attributes(fConnection, window->ID()), NULL);
    if (attributes == NULL)
        return;
    bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (viewable && !fFirstFrameReported.exchange(true))
        Display::FramePresented();
}

void X11Display::_Run()
{
    pthread_setname_np(pthread_self(), "display");
    fDesktop->Collect();

    xcb_generic_event_t* event = xcb_wait_for_event(fConnection);
    while (event != NULL) {
        xcb_generic_event_t* next = xcb_poll_for_queued_event(fConnection);
        // Only the last of a run of pointer motions matters.
        if (EventType(event) == XCB_MOTION_NOTIFY &&
            IsMotionOf(next, ((xcb_motion_notify_event_t*)event)->event)) {
            free(event);
            event = next;
            continue;
        }
        _Handle(event);
        free(event);
        event = next != NULL ? next : xcb_wait_for_event(fConnection);
    }
    fprintf(stderr, "The connection to the X server was lost.\n");
    Display::ServerLost();
}

void X11Display::_Handle(xcb_generic_event_t* event)
{
    switch (EventType(event)) {
    case 0:
        // An error of a request nobody waits for (a window gone already, say).
        break;
    case XCB_BUTTON_PRESS: {
        auto press = (xcb_button_press_event_t*)event;
        fLastInputTime = press->time;
        _Post(press->event, fInput->ButtonPressed(press));
        break;
    }
    case XCB_BUTTON_RELEASE: {
        auto release = (xcb_button_release_event_t*)event;
        fLastInputTime = release->time;
        _Post(release->event, fInput->ButtonReleased(release));
        break;
    }
    case XCB_MOTION_NOTIFY: {
        auto motion = (xcb_motion_notify_event_t*)event;
        _Post(motion->event, fInput->PointerMoved(motion));
        break;
    }
    case XCB_LEAVE_NOTIFY: {
        auto leave = (xcb_leave_notify_event_t*)event;
        _Post(leave->event, fInput->PointerLeft(leave));
        break;
    }
    case XCB_ENTER_NOTIFY: {
        auto enter = (xcb_enter_notify_event_t*)event;
        _Post(enter->event, fInput->PointerEntered(enter));
        break;
    }
    case XCB_KEY_PRESS: {
        auto key = (xcb_key_press_event_t*)event;
        fLastInputTime = key->time;
        _Post(key->event, fInput->KeyChanged(key, true));
        break;
    }
    case XCB_KEY_RELEASE: {
        auto key = (xcb_key_release_event_t*)event;
        fLastInputTime = key->time;
        _Post(key->event, fInput->KeyChanged(key, false));
        break;
    }
    case XCB_SELECTION_REQUEST: {
        auto request = (xcb_selection_request_event_t*)event;
        // Not a selection of ours: refused, or the asker would wait for nothing.
        if (X11Selection* selection = _SelectionFor(request->selection))
            selection->HandleRequest(request);
        else
            NotifyRequestor(fConnection, request, XCB_ATOM_NONE);
        break;
    }
    case XCB_SELECTION_CLEAR: {
        auto clear = (xcb_selection_clear_event_t*)event;
        if (X11Selection* selection = _SelectionFor(clear->selection))
            selection->HandleClear(clear);
        break;
    }
    case XCB_SELECTION_NOTIFY: {
        auto notify = (xcb_selection_notify_event_t*)event;
        if (X11Selection* selection = _SelectionFor(notify->selection))
            selection->HandleNotify(notify);
        break;
    }
    case XCB_EXPOSE:
        _HandleExpose((xcb_expose_event_t*)event);
        break;
    case XCB_CONFIGURE_NOTIFY:
        _HandleConfigure((xcb_configure_notify_event_t*)event);
        break;
    case XCB_REPARENT_NOTIFY: {
        auto reparent = (xcb_reparent_notify_event_t*)event;
        std::lock_guard<std::mutex> locker(fWindowLock);
        auto found = fWindows.find(reparent->window);
        if (found != fWindows.end())
            found->second->SetReparented(reparent->parent != fScreen->root);
        break;
    }
    case XCB_CLIENT_MESSAGE:
        _HandleClientMessage((xcb_client_message_event_t*)event);
        break;
    case XCB_DESTROY_NOTIFY:
        // Our own windows leave the table before they are destroyed, so this one was destroyed
        // by another program (xdotool windowclose, a session tool): nobody can see or close it
        // any more, so it is closed as its close button would close it.
        _Post(((xcb_destroy_notify_event_t*)event)->window, new BMessage(B_QUIT_REQUESTED));
        break;
    case XCB_FOCUS_IN: {
        auto focus = (xcb_focus_in_event_t*)event;
        _HandleFocus(focus->event, true, focus->mode, focus->detail);
        break;
    }
    case XCB_FOCUS_OUT: {
        auto focus = (xcb_focus_out_event_t*)event;
        _HandleFocus(focus->event, false, focus->mode, focus->detail);
        break;
    }
    case XCB_MAPPING_NOTIFY: {
        auto mapping = (xcb_mapping_notify_event_t*)event;
        if (mapping->request != XCB_MAPPING_POINTER)
            fInput->KeymapChanged();
        break;
    }
    default:
        if (!fDesktop->Handle(event))
            fInput->HandleExtensionEvent(event);
        break;
    }
}

void X11Display::_Post(xcb_window_t window, BMessage* message)
{
    if (message == NULL)
        return;
    std::lock_guard<std::mutex> locker(fWindowLock);
    auto found = fWindows.find(window);
    if (found == fWindows.end()) {
        delete message;
        return;
    }
    found->second->PostToWindow(message);
}

void X11Display::_HandleExpose(const xcb_expose_event_t* event)
{
    BRect area(event->x, event->y, event->x + event->width - 1, event->y + event->height - 1);
    BMessage* message = NULL;
    {
        std::lock_guard<std::mutex> locker(fWindowLock);
        auto found = fWindows.find(event->window);
        if (found == fWindows.end())
            return;
        found->second->AddExposed(area);
        if (event->count != 0)
            return;
        BRect exposed = found->second->TakeExposed();
        if (!found->second->ExposeNeedsDrawing(event->sequence, exposed))
            return;
        message = new BMessage(kMsgDisplayUpdate);
        message->AddRect("area", exposed);
    }
    _Post(event->window, message);
}

void X11Display::_HandleConfigure(const xcb_configure_notify_event_t* event)
{
    bool reparented = false;
    {
        std::lock_guard<std::mutex> locker(fWindowLock);
        auto found = fWindows.find(event->window);
        if (found == fWindows.end())
            return;
        reparented = found->second->IsReparented();
    }

    // Synthetic events (from the window manager) and those of a window that sits
    // directly on the root give root coordinates; otherwise ask the server.
    int32 x = event->x;
    int32 y = event->y;
    bool synthetic = (event->response_type & 0x80) != 0;
    if (reparented && !synthetic) {
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
            fConnection, xcb_translate_coordinates(fConnection, event->window, fScreen->root, 0, 0),
            NULL);
        if (reply == NULL)
            return;
        x = reply->dst_x;
        y = reply->dst_y;
        free(reply);
    }

    BRect frame(x, y, x + event->width - 1, y + event->height - 1);
    BMessage* message = NULL;
    {
        std::lock_guard<std::mutex> locker(fWindowLock);
        auto found = fWindows.find(event->window);
        if (found == fWindows.end() || found->second->KnownFrame() == frame)
            return;
        found->second->SetKnownFrame(frame);
        message = new BMessage(kMsgDisplayFrameChanged);
        message->AddRect("frame", frame);
    }
    _Post(event->window, message);
}

void X11Display::_HandleClientMessage(const xcb_client_message_event_t* event)
{
    const X11Atoms& atoms = Atoms();
    if (event->type != atoms.wmProtocols || event->format != 32 ||
        event->data.data32[0] != atoms.wmDeleteWindow) {
        return;
    }
    // The close button: the window asks QuitRequested() and quits when it agrees.
    _Post(event->window, new BMessage(B_QUIT_REQUESTED));
}

void X11Display::_HandleFocus(xcb_window_t window, bool active, uint8 mode, uint8 detail)
{
    // Focus moves for a grab, or to the pointer's window, are no activation.
    if (mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_UNGRAB ||
        detail == XCB_NOTIFY_DETAIL_POINTER) {
        return;
    }
    if (!active)
        fInput->FocusLost();
    BMessage* message = new BMessage(kMsgDisplayActivated);
    message->AddBool("active", active);
    _Post(window, message);
}

} // namespace BPrivate
