/*
 * Answers two questions about the screen a root window belongs to: does a compositing manager run
 * there, and which visual carries alpha. Both look the screen up in the setup data that came with
 * the connection. The visual is then found without asking the server, while the manager costs up
 * to two blocking round trips, one for the atom and one for its owner. No state is kept between
 * calls.
 */
#include "X11Compositing.h"

#include <cstdlib>
#include <string>

namespace BPrivate {

namespace {

// The screen whose root window is root, and its number; NULL when there is none.
xcb_screen_t* ScreenOfRoot(xcb_connection_t* connection, xcb_window_t root, int* number)
{
    int index = 0;
    for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screens.rem > 0; xcb_screen_next(&screens), index++) {
        if (screens.data->root == root) {
            *number = index;
            return screens.data;
        }
    }
    return NULL;
}

} // namespace

bool CompositingManagerRuns(xcb_connection_t* connection, xcb_window_t root)
{
    int number = 0;
    if (ScreenOfRoot(connection, root, &number) == NULL)
        return false;
    // The first screen is number 0, so its selection is _NET_WM_CM_S0.
    std::string name = "_NET_WM_CM_S" + std::to_string(number);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, name.size(), name.c_str()), NULL);
    // A failed request or a lost connection counts as no manager.
    if (atom == NULL)
        return false;
    // Asked only if it exists: nobody interned it means nobody owns it.
    xcb_atom_t selection = atom->atom;
    free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), NULL);
    if (owner == NULL)
        return false;
    bool owned = owner->owner != XCB_WINDOW_NONE;
    free(owner);
    return owned;
}

xcb_visualid_t FindAlphaVisual(xcb_connection_t* connection, xcb_window_t root)
{
    int number = 0;
    xcb_screen_t* screen = ScreenOfRoot(connection, root, &number);
    if (screen == NULL)
        return 0;
    for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        if (depths.data->depth != 32)
            continue;
        for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
             visuals.rem > 0; xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t* visual = visuals.data;
            // The three masks fill the low 24 bits, which leaves the top byte, 0xff000000, for
            // alpha.
            if (visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual->red_mask == 0xff0000 &&
                visual->green_mask == 0x00ff00 && visual->blue_mask == 0x0000ff)
                return visual->visual_id;
        }
    }
    return 0;
}

} // namespace BPrivate
