/*
 * Turns a desktop role into X window attributes, properties, client messages and stacking requests
 * for one window. Apply is the main way in: it stores the new role, compares it with the previous
 * one and sends requests for the parts that differ. The helpers take the values they write from
 * fRole, so it has to be set before they run. States travel twice when the window is mapped, as a
 * property on the window and as messages to the root window. WillShow and WriteTypeAndState send
 * parts of the stored role again and leave their requests in the connection's buffer, while Apply
 * ends with a flush.
 */
#include "X11WindowRole.h"

#include "X11Desktop.h"
#include "X11Display.h"

#include <algorithm>
#include <cmath>

#include <xcb/shape.h>

namespace BPrivate {

namespace {

// _NET_WM_STATE's actions and _NET_WM_DESKTOP's "every desktop".
const uint32 kRemoveState = 0;
const uint32 kAddState = 1;
const uint32 kAllDesktops = 0xffffffff;
// The requests come from an application, not from a pager.
const uint32 kFromApplication = 1;

bool Contains(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom)
{
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// A CARDINAL is unsigned, so a negative value becomes 0; cast directly, -1 would reach the window
// manager as 4294967295.
uint32 Cardinal(int32 value)
{
    return (uint32)std::max<int32>(value, 0);
}

} // namespace

// Sends nothing to the server. The display pointer is kept and used by later calls, so the display
// has to outlive this object.
X11WindowRole::X11WindowRole(X11Display* display, xcb_window_t window)
    : fDisplay(display), fConnection(display->Connection()), fWindow(window)
{
}

void X11WindowRole::Apply(const DesktopRole& role, bool mapped)
{
    // An ordinary window that asks for nothing more is left as its look and feel made it.
    DesktopRole before = fApplied ? fRole : DesktopRole();
    // The old states and type must be taken before fRole is overwritten, since both are worked out
    // from it. On the first call fApplied is still false, so the old list is empty and each state
    // of the new role counts as added.
    std::vector<xcb_atom_t> statesBefore = _States();
    bool typedBefore = SetsWindowType();
    fRole = role;
    fApplied = true;

    if (role.role != before.role) {
        // Only an unmapped window's override-redirect counts, which is why a tooltip is made
        // one before it first shows.
        uint32 overrideRedirect = role.role == kToolTipRole ? 1 : 0;
        // Sent on each change of role, so a window that stops being a tooltip gets the flag set
        // back to 0.
        xcb_change_window_attributes(fConnection, fWindow, XCB_CW_OVERRIDE_REDIRECT,
                                     &overrideRedirect);
        _WriteType();
        if (role.role == kPanelRole) {
            const uint32 desktop = kAllDesktops;
            xcb_change_property(fConnection, XCB_PROP_MODE_REPLACE, fWindow,
                                fDisplay->Desktop().Atoms().desktop, XCB_ATOM_CARDINAL, 32, 1,
                                &desktop);
            // This message carries the source in its second value and 0 in its third; the state
            // messages carry the source in the third.
            if (mapped)
                _SendToRoot(fDisplay->Desktop().Atoms().desktop, kAllDesktops, kFromApplication, 0);
        }
    }
    // The lists are compared element by element, which works because _States adds its atoms in a
    // fixed order.
    if ((typedBefore || SetsWindowType()) && _States() != statesBefore) {
        _WriteStates();
        if (mapped)
            _AskForStates(statesBefore);
        // An unmapped window is not raised here; WillShow does that just before it is mapped.
        if (mapped && role.above)
            _Raise();
    }
    if (!(role.strut == before.strut))
        _WriteStrut();
    if (role.shaped != before.shaped || role.shape != before.shape)
        _WriteShape();
    // xcb buffers requests, so without a flush the changes could wait until something else sends
    // the buffer.
    xcb_flush(fConnection);
}

// Does nothing for an ordinary window that is not kept above, so that the type and state written
// elsewhere stand. A window that is merely kept above gets its state rewritten, but _WriteType
// leaves its type alone.
void X11WindowRole::WriteTypeAndState()
{
    if (!SetsWindowType())
        return;
    _WriteType();
    _WriteStates();
}

// Tooltips are raised here as well because they are override-redirect, and the window manager does
// not stack such windows.
void X11WindowRole::WillShow()
{
    if (fRole.above || fRole.role == kToolTipRole)
        _Raise();
}

// Derives the wanted states from fRole on each call instead of storing them, so the result changes
// as soon as fRole does. A panel that is also kept above yields four atoms; a tooltip that is not
// kept above yields none.
std::vector<xcb_atom_t> X11WindowRole::_States() const
{
    std::vector<xcb_atom_t> states;
    if (!fApplied)
        return states;
    const X11DesktopAtoms& atoms = fDisplay->Desktop().Atoms();
    if (fRole.role == kPanelRole) {
        states.push_back(atoms.stateSticky);
        states.push_back(atoms.stateSkipTaskbar);
        states.push_back(atoms.stateSkipPager);
    }
    if (fRole.above)
        states.push_back(atoms.stateAbove);
    return states;
}

void X11WindowRole::_WriteType()
{
    const X11Atoms& atoms = fDisplay->Atoms();
    xcb_atom_t type = XCB_ATOM_NONE;
    if (fRole.role == kPanelRole)
        type = fDisplay->Desktop().Atoms().windowTypeDock;
    else if (fRole.role == kToolTipRole)
        type = fDisplay->Desktop().Atoms().windowTypeToolTip;
    // An ordinary window's type follows its look and feel (X11Window).
    if (type == XCB_ATOM_NONE)
        return;
    xcb_change_property(fConnection, XCB_PROP_MODE_REPLACE, fWindow, atoms.netWmWindowType,
                        XCB_ATOM_ATOM, 32, 1, &type);
}

void X11WindowRole::_WriteStates()
{
    std::vector<xcb_atom_t> states = _States();
    xcb_atom_t property = fDisplay->Atoms().netWmState;
    // With no states wanted the property is removed rather than written as an empty list.
    if (states.empty()) {
        xcb_delete_property(fConnection, fWindow, property);
        return;
    }
    xcb_change_property(fConnection, XCB_PROP_MODE_REPLACE, fWindow, property, XCB_ATOM_ATOM, 32,
                        states.size(), states.data());
}

// Sends one message for each state that differs. If a panel with its three states becomes a panel
// kept above, the first loop sends nothing and the second sends a single add for stateAbove. Needs
// fRole to hold the new role already, as the new list comes from _States.
void X11WindowRole::_AskForStates(const std::vector<xcb_atom_t>& before)
{
    std::vector<xcb_atom_t> after = _States();
    xcb_atom_t property = fDisplay->Atoms().netWmState;
    for (xcb_atom_t state : before) {
        if (!Contains(after, state))
            _SendToRoot(property, kRemoveState, state, kFromApplication);
    }
    for (xcb_atom_t state : after) {
        if (!Contains(before, state))
            _SendToRoot(property, kAddState, state, kFromApplication);
    }
}

void X11WindowRole::_SendToRoot(xcb_atom_t type, uint32 first, uint32 second, uint32 third)
{
    // Zeroed so that the unused fifth data value goes out as 0.
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = fWindow;
    event.type = type;
    event.data.data32[0] = first;
    event.data.data32[1] = second;
    // For _NET_WM_STATE the second state (none here), then the source.
    event.data.data32[2] = type == fDisplay->Atoms().netWmState ? 0 : third;
    event.data.data32[3] = type == fDisplay->Atoms().netWmState ? third : 0;
    // The event goes to the root window with the substructure masks because the window manager
    // listens there with substructure redirection; window names the client that the request is
    // about.
    xcb_send_event(fConnection, 0, fDisplay->Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   (const char*)&event);
}

void X11WindowRole::_WriteStrut()
{
    const X11DesktopAtoms& atoms = fDisplay->Desktop().Atoms();
    const WindowStrut& strut = fRole.strut;
    // An empty strut deletes both properties, so that space reserved earlier is given back.
    if (strut.IsEmpty()) {
        xcb_delete_property(fConnection, fWindow, atoms.strutPartial);
        xcb_delete_property(fConnection, fWindow, atoms.strut);
        return;
    }
    // The order _NET_WM_STRUT_PARTIAL gives; _NET_WM_STRUT is its first four, for window
    // managers that know only that one.
    uint32 partial[12] = {
        Cardinal(strut.left),       Cardinal(strut.right),       Cardinal(strut.top),
        Cardinal(strut.bottom),     Cardinal(strut.leftStart),   Cardinal(strut.leftEnd),
        Cardinal(strut.rightStart), Cardinal(strut.rightEnd),    Cardinal(strut.topStart),
        Cardinal(strut.topEnd),     Cardinal(strut.bottomStart), Cardinal(strut.bottomEnd),
    };
    xcb_change_property(fConnection, XCB_PROP_MODE_REPLACE, fWindow, atoms.strutPartial,
                        XCB_ATOM_CARDINAL, 32, 12, partial);
    xcb_change_property(fConnection, XCB_PROP_MODE_REPLACE, fWindow, atoms.strut, XCB_ATOM_CARDINAL,
                        32, 4, partial);
}

void X11WindowRole::_WriteShape()
{
    // xcb shuts down the whole connection when a request needs an extension that the server lacks,
    // so this check must come before both shape requests.
    if (!fDisplay->Desktop().HasShape())
        return;
    if (!fRole.shaped) {
        // Setting the bounding mask to no pixmap returns the window to its plain rectangular
        // outline.
        xcb_shape_mask(fConnection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, fWindow, 0, 0,
                       XCB_PIXMAP_NONE);
        return;
    }
    // Invalid rectangles are left out. If none remains, the request below still goes out with an
    // empty list, which makes the bounding region empty rather than rectangular.
    std::vector<xcb_rectangle_t> rectangles;
    for (BRect rect : fRole.shape) {
        if (!rect.IsValid())
            continue;
        // A rectangle includes its right and bottom edges.
        float left = std::floor(rect.left);
        float top = std::floor(rect.top);
        xcb_rectangle_t pixels;
        pixels.x = (int16)std::clamp<float>(left, -32768, 32767);
        pixels.y = (int16)std::clamp<float>(top, -32768, 32767);
        // Both edges are floored before subtracting, so a left of 0.5 and a right of 9.5 cover
        // pixels 0 to 9, a width of 10. The clamps keep values inside the protocol's 16-bit
        // fields.
        pixels.width = (uint16)std::clamp<float>(std::floor(rect.right) - left + 1, 1, 32767);
        pixels.height = (uint16)std::clamp<float>(std::floor(rect.bottom) - top + 1, 1, 32767);
        rectangles.push_back(pixels);
    }
    // The rectangles come in the caller's order and may overlap, so no ordering is promised to the
    // server.
    xcb_shape_rectangles(fConnection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, fWindow, 0, 0, rectangles.size(),
                         rectangles.data());
}

// With no sibling named, the window goes to the top of its siblings in the stack.
void X11WindowRole::_Raise()
{
    const uint32 above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(fConnection, fWindow, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

} // namespace BPrivate
