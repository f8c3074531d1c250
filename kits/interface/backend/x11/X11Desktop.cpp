/*
 * Keeps what the connection knows of the desktop and lets other threads read it. Start() sends the
 * atom and extension requests and picks the translucent visual; Collect(), on the display thread,
 * takes the replies, subscribes to changes and then wakes whoever waits in _WaitUntilCollected().
 * From then on Handle() turns RandR and XFixes events into new values and tells the windows. The
 * screen size and the compositing flag are atomics because they change after Collect(), while the
 * atoms and the Shape flag stay as they were collected.
 */
#include "X11Desktop.h"

#include "../Display.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <xcb/randr.h>
#include <xcb/shape.h>
#include <xcb/xfixes.h>

namespace BPrivate {

namespace {

// Pairs an atom's name with the field that receives it, so that one loop can send the requests and
// another can store the replies.
struct AtomName
{
    const char* name; // NULL: the compositing manager's selection, named after the screen
    xcb_atom_t X11DesktopAtoms::*member;
};

// An entry's index is also the index of its cookie in fAtomCookies. A new entry needs kAtomCount
// raised with it.
const AtomName kAtomNames[] = {
    {"_NET_WM_WINDOW_TYPE_DOCK", &X11DesktopAtoms::windowTypeDock},
    {"_NET_WM_WINDOW_TYPE_TOOLTIP", &X11DesktopAtoms::windowTypeToolTip},
    {"_NET_WM_DESKTOP", &X11DesktopAtoms::desktop},
    {"_NET_WM_STATE_ABOVE", &X11DesktopAtoms::stateAbove},
    {"_NET_WM_STATE_STICKY", &X11DesktopAtoms::stateSticky},
    {"_NET_WM_STATE_SKIP_TASKBAR", &X11DesktopAtoms::stateSkipTaskbar},
    {"_NET_WM_STATE_SKIP_PAGER", &X11DesktopAtoms::stateSkipPager},
    {"_NET_WM_STRUT", &X11DesktopAtoms::strut},
    {"_NET_WM_STRUT_PARTIAL", &X11DesktopAtoms::strutPartial},
    {NULL, &X11DesktopAtoms::compositingManager},
};

// Cairo's ARGB32 pixels are premultiplied 32-bit words 0xAARRGGBB.
xcb_visualid_t FindTranslucentVisual(xcb_screen_t* screen)
{
    for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        if (depths.data->depth != 32)
            continue;
        for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
             visuals.rem > 0; xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t* visual = visuals.data;
            if (visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual->red_mask == 0xff0000 &&
                visual->green_mask == 0x00ff00 && visual->blue_mask == 0x0000ff) {
                return visual->visual_id;
            }
        }
    }
    return 0;
}

// Counts screens in the order of the setup data, the numbering the selection's name uses. Falls
// back to 0 if the screen is not found.
int ScreenNumber(xcb_connection_t* connection, xcb_screen_t* screen)
{
    int number = 0;
    for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screens.rem > 0; xcb_screen_next(&screens), number++) {
        if (screens.data->root == screen->root)
            return number;
    }
    return 0;
}

// Puts both sides into one value, so that a single atomic holds them and no reader sees a new
// width with an old height. 1920 by 1080 becomes 1920 in the upper 32 bits and 1080 in the lower.
int64 PackSize(uint16 width, uint16 height)
{
    return ((int64)width << 32) | height;
}

} // namespace

X11Desktop::X11Desktop(xcb_connection_t* connection, xcb_screen_t* screen)
    : fConnection(connection), fScreen(screen),
      fScreenSize(PackSize(screen->width_in_pixels, screen->height_in_pixels))
{
    static_assert(sizeof(kAtomNames) / sizeof(kAtomNames[0]) == kAtomCount);
}

void X11Desktop::Start()
{
    // Only sends the queries; xcb_get_extension_data() in Collect() picks up the answers.
    xcb_prefetch_extension_data(fConnection, &xcb_randr_id);
    xcb_prefetch_extension_data(fConnection, &xcb_xfixes_id);
    xcb_prefetch_extension_data(fConnection, &xcb_shape_id);
    std::string compositing = "_NET_WM_CM_S" + std::to_string(ScreenNumber(fConnection, fScreen));
    for (int32 index = 0; index < kAtomCount; index++) {
        const char* name = kAtomNames[index].name;
        if (name == NULL)
            name = compositing.c_str();
        // The 0 has the server create missing atoms. The manager's selection thus has an atom to
        // watch even if no manager has run yet.
        fAtomCookies[index] = xcb_intern_atom(fConnection, 0, strlen(name), name);
    }
    // Set before the display thread starts, so it can be read later without a lock or a wait.
    fTranslucentVisual = FindTranslucentVisual(fScreen);
}

void X11Desktop::Collect()
{
    for (int32 index = 0; index < kAtomCount; index++) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(fConnection, fAtomCookies[index], NULL);
        // Without a reply the field stays XCB_ATOM_NONE, and free() accepts NULL.
        if (reply != NULL)
            fAtoms.*kAtomNames[index].member = reply->atom;
        free(reply);
    }

    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(fConnection, &xcb_randr_id);
    if (randr != NULL && randr->present) {
        // Announces the version we speak before the extension is used; the reply itself is not
        // needed.
        free(xcb_randr_query_version_reply(fConnection, xcb_randr_query_version(fConnection, 1, 1),
                                           NULL));
        xcb_randr_select_input(fConnection, fScreen->root, XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE);
        fRandrEvents = randr->first_event;
    }

    // Watched before it is asked, so that a manager that starts in between is not missed.
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(fConnection, &xcb_xfixes_id);
    if (fixes != NULL && fixes->present && fAtoms.compositingManager != XCB_ATOM_NONE) {
        free(xcb_xfixes_query_version_reply(fConnection,
                                            xcb_xfixes_query_version(fConnection, 5, 0), NULL));
        xcb_xfixes_select_selection_input(
            fConnection, fScreen->root, fAtoms.compositingManager,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        fFixesEvents = fixes->first_event;
    }
    if (fAtoms.compositingManager != XCB_ATOM_NONE) {
        // Gives the starting value; later changes arrive through Handle().
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            fConnection, xcb_get_selection_owner(fConnection, fAtoms.compositingManager), NULL);
        fCompositing = owner != NULL && owner->owner != XCB_WINDOW_NONE;
        free(owner);
    }

    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(fConnection, &xcb_shape_id);
    // Waiting for events does not flush, so a subscription still in the output buffer would never
    // reach the server.
    xcb_flush(fConnection);

    // Everything above was written before this lock is taken, so a thread that sees fCollected
    // under the same lock also sees the atoms.
    std::lock_guard<std::mutex> guard(fLock);
    fHasShape = shape != NULL && shape->present;
    fCollected = true;
    fCollectedCondition.notify_all();
}

// Returns at once when Collect() is done. The display thread must not come here before that: it
// would wait for itself.
void X11Desktop::_WaitUntilCollected()
{
    std::unique_lock<std::mutex> guard(fLock);
    fCollectedCondition.wait(guard, [this] { return fCollected; });
}

BRect X11Desktop::ScreenFrame() const
{
    int64 size = fScreenSize.load();
    // BRect's right and bottom edges are inclusive: 1920 by 1080 gives (0, 0, 1919, 1079).
    return BRect(0, 0, (int32)(size >> 32) - 1, (int32)(size & 0xffffffff) - 1);
}

bool X11Desktop::HasCompositingManager()
{
    _WaitUntilCollected();
    return fCompositing.load();
}

// Made on the first call and then shared; the lock keeps two threads from creating one each. It
// needs only what Start() has set, so it does not wait for Collect().
xcb_colormap_t X11Desktop::TranslucentColormap()
{
    if (fTranslucentVisual == 0)
        return 0;
    std::lock_guard<std::mutex> guard(fLock);
    if (fTranslucentColormap == 0) {
        fTranslucentColormap = xcb_generate_id(fConnection);
        xcb_create_colormap(fConnection, XCB_COLORMAP_ALLOC_NONE, fTranslucentColormap,
                            fScreen->root, fTranslucentVisual);
    }
    return fTranslucentColormap;
}

bool X11Desktop::HasShape()
{
    _WaitUntilCollected();
    return fHasShape;
}

const X11DesktopAtoms& X11Desktop::Atoms()
{
    _WaitUntilCollected();
    return fAtoms;
}

bool X11Desktop::Handle(const xcb_generic_event_t* event)
{
    uint8 type = event->response_type & ~0x80;
    // Both notify offsets are 0, so without the check for a missing extension an event of type 0
    // would match.
    if (fRandrEvents != 0 && type == fRandrEvents + XCB_RANDR_SCREEN_CHANGE_NOTIFY) {
        auto change = (const xcb_randr_screen_change_notify_event_t*)event;
        // The size is given before the rotation.
        bool turned = (change->rotation &
                       (XCB_RANDR_ROTATION_ROTATE_90 | XCB_RANDR_ROTATION_ROTATE_270)) != 0;
        // A 1920 by 1080 mode turned by 90 degrees is stored as 1080 by 1920.
        _SetScreenSize(turned ? change->height : change->width,
                       turned ? change->width : change->height);
        return true;
    }
    if (fFixesEvents != 0 && type == fFixesEvents + XCB_XFIXES_SELECTION_NOTIFY) {
        auto notify = (const xcb_xfixes_selection_notify_event_t*)event;
        if (notify->selection != fAtoms.compositingManager)
            return true;
        // The other two subtypes report that the owner's window or client is gone, so they mean no
        // manager whatever the owner field says.
        bool running = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                       notify->owner != XCB_WINDOW_NONE;
        // exchange() returns the old value, so windows hear only of real changes: a second report
        // of the same loss stays silent.
        if (fCompositing.exchange(running) != running)
            NativeWindow::NotifyScreenChanged();
        return true;
    }
    return false;
}

void X11Desktop::_SetScreenSize(uint16 width, uint16 height)
{
    if (fScreenSize.exchange(PackSize(width, height)) != PackSize(width, height))
        NativeWindow::NotifyScreenChanged();
}

} // namespace BPrivate
