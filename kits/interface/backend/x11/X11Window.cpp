#include "X11Window.h"

#include "X11Desktop.h"
#include "X11Display.h"
#include "X11WindowRole.h"

#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <unistd.h>

namespace BPrivate {

namespace {

// The panel grey, so that the window does not flash another colour before its first frame.
const uint32 kBackgroundPixel = 0xd8d8d8;
// An image request's own header before its pixels.
const uint32 kPutImageHeaderBytes = 24;

const uint32 kEventMask =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE |
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW;
// A window that comes to lie under a pointer that stands still hears of it only so.
const uint32 kEnterMask = XCB_EVENT_MASK_ENTER_WINDOW;

// X keeps positions in 16 bits and sizes in 15.
int16 Coordinate(float value)
{
    return (int16)std::clamp<float>(std::floor(value), -32768, 32767);
}

int32 PixelsAlong(float from, float to)
{
    float pixels = std::floor(to) - std::floor(from) + 1;
    return (int32)std::clamp<float>(pixels, 1, kMaximumWindowSize);
}

void SetProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                 xcb_atom_t type, uint8 format, uint32 count, const void* data)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, format, count,
                        data);
}

void SetString(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
               xcb_atom_t type, const std::string& value)
{
    SetProperty(connection, window, property, type, 8, value.size(), value.data());
}

// WM_CLASS: the program's name as the instance, capitalised as the class.
std::string ClassHint()
{
    std::string instance = program_invocation_short_name;
    if (instance.empty())
        instance = "be-application";
    std::string className = instance;
    className[0] = (char)toupper((unsigned char)className[0]);
    std::string hint = instance;
    hint += '\0';
    hint += className;
    hint += '\0';
    return hint;
}

bool IsModalFeel(uint32 feel)
{
    return feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_SUBSET_WINDOW_FEEL ||
           feel == B_MODAL_ALL_WINDOW_FEEL;
}

bool IsFloating(uint32 look, uint32 feel)
{
    return look == B_FLOATING_WINDOW_LOOK || feel == B_FLOATING_APP_WINDOW_FEEL ||
           feel == B_FLOATING_SUBSET_WINDOW_FEEL || feel == B_FLOATING_ALL_WINDOW_FEEL;
}

} // namespace

X11Window::X11Window(X11Display* display, BWindow* window, const NativeWindowSettings& settings)
    : NativeWindow(window), fDisplay(display), fConnection(display->Connection()),
      fFrame(settings.frame), fLook(settings.look), fFeel(settings.feel), fFlags(settings.flags),
      fKnownFrame(settings.frame)
{
    xcb_window_t id = xcb_generate_id(fConnection);
    if (id == (xcb_window_t)-1)
        return;
    xcb_visualid_t visual = display->Visual();
    xcb_colormap_t colormap = display->Colormap();
    uint32 background = kBackgroundPixel;
    if (settings.translucent && display->Desktop().TranslucentVisual() != 0) {
        fDepth = 32;
        visual = display->Desktop().TranslucentVisual();
        colormap = display->Desktop().TranslucentColormap();
        // Clear until the first frame: premultiplied, so all zero.
        background = 0;
    }
    uint32 values[] = {background, 0, XCB_GRAVITY_NORTH_WEST, kEventMask | kEnterMask, colormap};
    xcb_create_window(fConnection, fDepth, id, display->Root(), Coordinate(settings.frame.left),
                      Coordinate(settings.frame.top),
                      PixelsAlong(settings.frame.left, settings.frame.right),
                      PixelsAlong(settings.frame.top, settings.frame.bottom), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY |
                          XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
                      values);

    fGraphicsContext = xcb_generate_id(fConnection);
    uint32 noExposures = 0;
    xcb_create_gc(fConnection, fGraphicsContext, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);

    fID = id;
    fRole = std::make_unique<X11WindowRole>(display, id);
    _SetProperties(settings);
    display->Register(this);
}

X11Window::~X11Window()
{
    if (fID == XCB_WINDOW_NONE)
        return;
    fDisplay->Unregister(this);
    xcb_free_gc(fConnection, fGraphicsContext);
    xcb_destroy_window(fConnection, fID);
    xcb_flush(fConnection);
}

void X11Window::_SetProperties(const NativeWindowSettings& settings)
{
    const X11Atoms& atoms = fDisplay->Atoms();
    SetTitle(settings.title);
    SetString(fConnection, fID, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, ClassHint());
    SetProperty(fConnection, fID, atoms.wmProtocols, XCB_ATOM_ATOM, 32, 1, &atoms.wmDeleteWindow);

    uint32 pid = (uint32)getpid();
    SetProperty(fConnection, fID, atoms.netWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) == 0) {
        SetString(fConnection, fID, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, std::string(host));
    }

    _SetNormalHints();
    _SetHints();
    _SetMotifHints();
    _SetWindowType();
}

void X11Window::SetTitle(const char* title)
{
    const X11Atoms& atoms = fDisplay->Atoms();
    std::string utf8 = title != NULL ? title : "";
    SetString(fConnection, fID, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, Latin1FromUTF8(title));
    SetString(fConnection, fID, atoms.netWmName, atoms.utf8String, utf8);
    xcb_flush(fConnection);
}

void X11Window::SetFrame(BRect frame)
{
    fFrame = frame;
    fDisplay->SetKnownFrame(this, frame);
    // A size pinned by the hints must follow the new size, or the window manager would
    // refuse it.
    _SetNormalHints();
    uint32 values[] = {(uint32)(int32)Coordinate(frame.left), (uint32)(int32)Coordinate(frame.top),
                       (uint32)PixelsAlong(frame.left, frame.right),
                       (uint32)PixelsAlong(frame.top, frame.bottom)};
    xcb_configure_window(fConnection, fID,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(fConnection);
}

void X11Window::SetLook(uint32 look, uint32 feel, uint32 flags)
{
    fLook = look;
    fFeel = feel;
    fFlags = flags;
    _SetNormalHints();
    _SetHints();
    _SetMotifHints();
    _SetWindowType();
    xcb_flush(fConnection);
}

void X11Window::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
    // The platform's limits are Width()/Height() values, one less than the pixel counts.
    auto pixels = [](float value) {
        if (!(value < (float)kMaximumWindowSize))
            return kMaximumWindowSize;
        return std::max<int32>(1, (int32)std::floor(value) + 1);
    };
    fLimits.minWidth = pixels(minWidth);
    fLimits.maxWidth = pixels(maxWidth);
    fLimits.minHeight = pixels(minHeight);
    fLimits.maxHeight = pixels(maxHeight);
    _SetNormalHints();
    xcb_flush(fConnection);
}

void X11Window::SetModalParent(NativeWindow* parent)
{
    X11Window* parentWindow = dynamic_cast<X11Window*>(parent);
    fModalParent = parentWindow != NULL ? parentWindow->ID() : (xcb_window_t)XCB_WINDOW_NONE;
    if (fModalParent != XCB_WINDOW_NONE) {
        SetProperty(fConnection, fID, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                    &fModalParent);
    } else {
        xcb_delete_property(fConnection, fID, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    _SetWindowType();
    xcb_flush(fConnection);
}

void X11Window::Show()
{
    {
        std::lock_guard<std::mutex> locker(fFrameLock);
        fAwaitingFrame = true;
        fShowTime = system_time();
    }
    fShown = true;
    fRole->WillShow();
    xcb_map_window(fConnection, fID);
    xcb_flush(fConnection);
}

void X11Window::Hide()
{
    fShown = false;
    xcb_unmap_window(fConnection, fID);
    // ICCCM: a window manager learns that the window is withdrawn, not just iconified,
    // from this synthetic unmap.
    xcb_unmap_notify_event_t event = {};
    event.response_type = XCB_UNMAP_NOTIFY;
    event.event = fDisplay->Root();
    event.window = fID;
    xcb_send_event(fConnection, 0, fDisplay->Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   (const char*)&event);
    xcb_flush(fConnection);
}

void X11Window::Activate()
{
    if (!fShown)
        return;
    // With a window manager the request goes through it; without one the focus is ours
    // to set.
    const X11Atoms& atoms = fDisplay->Atoms();
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = fID;
    event.type = atoms.netActiveWindow;
    event.data.data32[0] = 1; // from an application
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(fConnection, 0, fDisplay->Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   (const char*)&event);
    // A window manager takes this as a request to raise; without one it raises the window.
    const uint32 above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(fConnection, fID, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(fConnection, XCB_INPUT_FOCUS_POINTER_ROOT, fID, XCB_CURRENT_TIME);
    xcb_flush(fConnection);
}

void X11Window::Present(const Canvas& canvas, BRect area)
{
    // The visual was chosen for the kind of picture: an ARGB one only for a translucent canvas.
    CanvasPixels pixels;
    if (canvas.IsTranslucent() != (fDepth == 32) || !area.IsValid() ||
        canvas.GetPixels(&pixels) != B_OK) {
        return;
    }
    if (area.right < 0 || area.bottom < 0 || area.left >= pixels.width ||
        area.top >= pixels.height) {
        return;
    }
    // Inside the picture, where the edges also fit an int32.
    int32 left = (int32)std::max<float>(0, std::floor(area.left));
    int32 top = (int32)std::max<float>(0, std::floor(area.top));
    int32 right = (int32)std::min<float>(pixels.width - 1, std::floor(area.right));
    int32 bottom = (int32)std::min<float>(pixels.height - 1, std::floor(area.bottom));

    uint32 sequence = _PutImage(pixels, left, top, right - left + 1, bottom - top + 1);
    xcb_flush(fConnection);
    bool whole = left == 0 && top == 0 && right == pixels.width - 1 && bottom == pixels.height - 1;
    _FramePut(sequence, whole, BRect(0, 0, pixels.width - 1, pixels.height - 1));
    fDisplay->NoteFramePresented(this);
    // The window manager takes the icon whenever it comes; reading it from the executable
    // waits until the window is on screen.
    if (!fIconSet) {
        fIconSet = true;
        _SetIcon();
    }
}

bool X11Window::ExposeNeedsDrawing(uint16 sequence, BRect area)
{
    std::lock_guard<std::mutex> locker(fFrameLock);
    // A window just shown draws at once: its frame decides, unless it is overdue.
    const bigtime_t kFrameDue = 500000;
    if (fAwaitingFrame && system_time() - fShowTime < kFrameDue) {
        fHeldArea = fHoldsExpose ? fHeldArea | area : area;
        fHeldSequence = sequence;
        fHoldsExpose = true;
        return false;
    }
    if (fHoldsExpose) {
        area = area | fHeldArea;
        fHoldsExpose = false;
    }
    fAwaitingFrame = false;
    return !_FrameCovers(sequence, area);
}

void X11Window::_FramePut(uint32 sequence, bool whole, BRect surfaceArea)
{
    BRect update;
    {
        std::lock_guard<std::mutex> locker(fFrameLock);
        if (whole) {
            fFrameSequence = sequence;
            fFrameTime = system_time();
            fFrameArea = surfaceArea;
        }
        if (fHoldsExpose && !_FrameCovers(fHeldSequence, fHeldArea))
            update = fHeldArea;
        fHoldsExpose = false;
        fAwaitingFrame = false;
    }
    // An expose that this frame does not answer (it came after the frame was sent, or
    // beyond it) goes to the window as the display thread would have sent it.
    if (update.IsValid()) {
        BMessage* message = new BMessage(kMsgDisplayUpdate);
        message->AddRect("area", update);
        PostToWindow(message);
    }
}

bool X11Window::_FrameCovers(uint16 sequence, BRect area) const
{
    // Events carry the low 16 bits of the sequence number; comparing them is only sound
    // for a frame sent moments before, long before those bits wrap around.
    const bigtime_t kRecent = 500000;
    if (fFrameTime == 0 || system_time() - fFrameTime > kRecent || !fFrameArea.Contains(area))
        return false;
    return (int16)(uint16)(sequence - (uint16)fFrameSequence) < 0;
}

int32 X11Window::RowsPerRequest(uint32 maximumRequestBytes, uint32 rowBytes)
{
    if (rowBytes == 0 || maximumRequestBytes <= kPutImageHeaderBytes + rowBytes)
        return 1;
    return (int32)std::min<uint32>((maximumRequestBytes - kPutImageHeaderBytes) / rowBytes,
                                   INT32_MAX);
}

uint32 X11Window::_PutImage(const CanvasPixels& picture, int32 x, int32 y, int32 width,
                            int32 height)
{
    uint32 firstSequence = 0;
    const uint8* data = picture.bits;
    int32 stride = picture.bytesPerRow;
    uint32 rowBytes = (uint32)width * 4;
    int32 rowsPerRequest = RowsPerRequest(fDisplay->MaximumRequestBytes(), rowBytes);
    bool direct = (uint32)stride == rowBytes && !fDisplay->SwapsPixelBytes();

    for (int32 row = 0; row < height; row += rowsPerRequest) {
        int32 rows = std::min(rowsPerRequest, height - row);
        const uint8* source = data + (size_t)(y + row) * stride + (size_t)x * 4;
        const uint8* pixels = source;
        if (!direct) {
            fChunk.resize((size_t)rows * rowBytes);
            for (int32 line = 0; line < rows; line++) {
                uint8* target = fChunk.data() + (size_t)line * rowBytes;
                memcpy(target, source + (size_t)line * stride, rowBytes);
                if (fDisplay->SwapsPixelBytes()) {
                    for (uint32 byte = 0; byte < rowBytes; byte += 4) {
                        std::swap(target[byte], target[byte + 3]);
                        std::swap(target[byte + 1], target[byte + 2]);
                    }
                }
            }
            pixels = fChunk.data();
        }
        xcb_void_cookie_t cookie =
            xcb_put_image(fConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, fID, fGraphicsContext, width,
                          rows, x, y + row, 0, fDepth, (uint32)rows * rowBytes, pixels);
        if (row == 0)
            firstSequence = cookie.sequence;
    }
    return firstSequence;
}

void X11Window::_SetNormalHints()
{
    NormalHints hints = NormalHintsFor(Coordinate(fFrame.left), Coordinate(fFrame.top),
                                       PixelsAlong(fFrame.left, fFrame.right),
                                       PixelsAlong(fFrame.top, fFrame.bottom), fFlags, fLimits);
    SetProperty(fConnection, fID, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                hints.size(), hints.data());
}

void X11Window::_SetHints()
{
    // WM_HINTS: flags (input, initial state), input, initial state (normal), and six
    // fields this window does not use.
    const uint32 kInputHint = 1 << 0;
    const uint32 kStateHint = 1 << 1;
    const uint32 kNormalState = 1;
    uint32 hints[9] = {kInputHint | kStateHint, (fFlags & B_AVOID_FOCUS) != 0 ? 0u : 1u,
                       kNormalState};
    SetProperty(fConnection, fID, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
}

void X11Window::_SetMotifHints()
{
    const X11Atoms& atoms = fDisplay->Atoms();
    MotifHints hints = MotifHintsFor(fLook, fFlags);
    SetProperty(fConnection, fID, atoms.motifWmHints, atoms.motifWmHints, 32, hints.size(),
                hints.data());
}

void X11Window::_SetWindowType()
{
    const X11Atoms& atoms = fDisplay->Atoms();
    bool modal = fModalParent != XCB_WINDOW_NONE || IsModalFeel(fFeel);
    xcb_atom_t type = atoms.netWmWindowTypeNormal;
    if (modal || fLook == B_MODAL_WINDOW_LOOK)
        type = atoms.netWmWindowTypeDialog;
    else if (IsFloating(fLook, fFeel))
        type = atoms.netWmWindowTypeUtility;
    SetProperty(fConnection, fID, atoms.netWmWindowType, XCB_ATOM_ATOM, 32, 1, &type);

    // The state is read by the window manager when it maps the window.
    if (modal) {
        SetProperty(fConnection, fID, atoms.netWmState, XCB_ATOM_ATOM, 32, 1,
                    &atoms.netWmStateModal);
    } else {
        xcb_delete_property(fConnection, fID, atoms.netWmState);
    }
    // A panel or a window kept above has a type and state of its own.
    if (fRole != NULL)
        fRole->WriteTypeAndState();
}

void X11Window::SetDesktopRole(const DesktopRole& role)
{
    NativeWindow::SetDesktopRole(role);
    bool typed = fRole->SetsWindowType();
    fRole->Apply(role, fShown);
    // Back to what its look and feel make of it.
    if (typed && !fRole->SetsWindowType()) {
        _SetWindowType();
        xcb_flush(fConnection);
    }
}

void X11Window::_SetIcon()
{
    const std::vector<uint32>& icon = fDisplay->IconProperty();
    if (icon.empty())
        return;
    SetProperty(fConnection, fID, fDisplay->Atoms().netWmIcon, XCB_ATOM_CARDINAL, 32, icon.size(),
                icon.data());
    xcb_flush(fConnection);
}

void X11Window::AddExposed(BRect area)
{
    fExposed = fExposed.IsValid() ? fExposed | area : area;
}

BRect X11Window::TakeExposed()
{
    BRect exposed = fExposed;
    fExposed = BRect();
    return exposed;
}

} // namespace BPrivate
