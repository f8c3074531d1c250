/*
 * Interns atoms in two steps driven by one table, which pairs each name with the X11Atoms member
 * that receives it. Send keeps each cookie under its name's table index, and Collect walks the
 * same indices to store the replies. Send has to come first, on the same connection, because a
 * cookie is only good for the connection that issued it.
 */
#include "X11Atoms.h"

#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

struct AtomName
{
    const char* name;
    xcb_atom_t X11Atoms::*member;
};

const AtomName kAtomNames[] = {
    {"WM_PROTOCOLS", &X11Atoms::wmProtocols},
    {"WM_DELETE_WINDOW", &X11Atoms::wmDeleteWindow},
    {"UTF8_STRING", &X11Atoms::utf8String},
    {"_NET_WM_NAME", &X11Atoms::netWmName},
    {"_NET_WM_ICON", &X11Atoms::netWmIcon},
    {"_NET_WM_PID", &X11Atoms::netWmPid},
    {"_NET_ACTIVE_WINDOW", &X11Atoms::netActiveWindow},
    {"_NET_WM_STATE", &X11Atoms::netWmState},
    {"_NET_WM_STATE_MODAL", &X11Atoms::netWmStateModal},
    {"_NET_WM_WINDOW_TYPE", &X11Atoms::netWmWindowType},
    {"_NET_WM_WINDOW_TYPE_NORMAL", &X11Atoms::netWmWindowTypeNormal},
    {"_NET_WM_WINDOW_TYPE_DIALOG", &X11Atoms::netWmWindowTypeDialog},
    {"_NET_WM_WINDOW_TYPE_UTILITY", &X11Atoms::netWmWindowTypeUtility},
    {"_MOTIF_WM_HINTS", &X11Atoms::motifWmHints},
    {"CLIPBOARD", &X11Atoms::clipboard},
    {"TARGETS", &X11Atoms::targets},
    {"TIMESTAMP", &X11Atoms::timestamp},
    {"TEXT", &X11Atoms::text},
    {"text/plain", &X11Atoms::textPlain},
    {"text/plain;charset=utf-8", &X11Atoms::textPlainUtf8},
    {"INCR", &X11Atoms::incr},
    {"_BE_SELECTION", &X11Atoms::selectionProperty},
};

// Must equal kCount, which bounds both loops and sizes the cookie array.
static_assert(sizeof(kAtomNames) / sizeof(kAtomNames[0]) == 22);

} // namespace

void X11AtomRequests::Send(xcb_connection_t* connection)
{
    for (int32 index = 0; index < kCount; index++) {
        const char* name = kAtomNames[index].name;
        // The 0 is only_if_exists: the server creates a name it does not know yet.
        fCookies[index] = xcb_intern_atom(connection, 0, strlen(name), name);
    }
    fSent = true;
}

status_t X11AtomRequests::Collect(xcb_connection_t* connection, X11Atoms* atoms)
{
    if (!fSent || atoms == NULL)
        return B_BAD_VALUE;
    status_t status = B_OK;
    for (int32 index = 0; index < kCount; index++) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, fCookies[index], NULL);
        if (reply == NULL) {
            // A failed atom leaves its member unchanged, and the loop goes on so that the
            // remaining replies are still collected.
            status = B_ERROR;
            continue;
        }
        atoms->*kAtomNames[index].member = reply->atom;
        free(reply);
    }
    // The cookies are used up, even after a failure, so another Collect needs a new Send.
    fSent = false;
    return status;
}

} // namespace BPrivate
