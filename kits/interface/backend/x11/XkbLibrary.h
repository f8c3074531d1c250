// The keyboard's libraries (xkbcommon, its X11 half and XCB's XKB extension), loaded at
// the first key event rather than at every start: only the keyboard calls them, and a
// program maps and relocates three shared objects fewer before its first frame.
#ifndef _XKB_LIBRARY_H
#define _XKB_LIBRARY_H

// The XKB protocol header names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace BPrivate {

// Every function of those libraries that the keyboard calls, by its own name.
#define BE_XKB_FUNCTIONS(F)                                                                        \
    F(xkb_context_new)                                                                             \
    F(xkb_context_unref)                                                                           \
    F(xkb_keymap_key_get_syms_by_level)                                                            \
    F(xkb_keymap_unref)                                                                            \
    F(xkb_keysym_to_utf32)                                                                         \
    F(xkb_state_key_get_layout)                                                                    \
    F(xkb_state_key_get_one_sym)                                                                   \
    F(xkb_state_key_get_utf8)                                                                      \
    F(xkb_state_new)                                                                               \
    F(xkb_state_unref)                                                                             \
    F(xkb_state_update_mask)                                                                       \
    F(xkb_compose_state_feed)                                                                      \
    F(xkb_compose_state_get_status)                                                                \
    F(xkb_compose_state_get_utf8)                                                                  \
    F(xkb_compose_state_new)                                                                       \
    F(xkb_compose_state_reset)                                                                     \
    F(xkb_compose_state_unref)                                                                     \
    F(xkb_compose_table_new_from_locale)                                                           \
    F(xkb_compose_table_unref)                                                                     \
    F(xkb_x11_get_core_keyboard_device_id)                                                         \
    F(xkb_x11_keymap_new_from_device)                                                              \
    F(xkb_x11_setup_xkb_extension)                                                                 \
    F(xcb_xkb_per_client_flags)                                                                    \
    F(xcb_xkb_per_client_flags_reply)                                                              \
    F(xcb_xkb_select_events)

struct XkbLibrary
{
#define BE_XKB_POINTER(name) decltype(&::name) name = NULL;
    BE_XKB_FUNCTIONS(BE_XKB_POINTER)
#undef BE_XKB_POINTER
};

// The libraries, loaded by the first call; NULL when they cannot be (said once on the
// standard error), and then keys type nothing. Safe from any thread.
const XkbLibrary* LoadXkbLibrary();

} // namespace BPrivate

#endif // _XKB_LIBRARY_H
