// Message codes of the Application Kit, with the platform's values. System messages are
// spelled '_XXX' (an underscore and three capitals); BMessage::IsSystem() tests that form.
#ifndef _APP_DEFS_H
#define _APP_DEFS_H

#include <SupportDefs.h>

// System messages, handled by loopers, windows and views before MessageReceived.
enum
{
    B_ABOUT_REQUESTED = '_ABR',
    B_WINDOW_ACTIVATED = '_ACT',
    B_APP_ACTIVATED = B_WINDOW_ACTIVATED,
    B_ARGV_RECEIVED = '_ARG',
    B_QUIT_REQUESTED = '_QRQ',
    B_CLOSE_REQUESTED = B_QUIT_REQUESTED,
    B_CANCEL = '_CNC',
    B_KEY_DOWN = '_KYD',
    B_KEY_UP = '_KYU',
    B_UNMAPPED_KEY_DOWN = '_UKD',
    B_UNMAPPED_KEY_UP = '_UKU',
    B_MODIFIERS_CHANGED = '_MCH',
    B_MINIMIZE = '_WMN',
    B_MOUSE_DOWN = '_MDN',
    B_MOUSE_MOVED = '_MMV',
    B_MOUSE_UP = '_MUP',
    B_MOUSE_WHEEL_CHANGED = '_MWC',
    B_PULSE = '_PUL',
    B_READY_TO_RUN = '_RTR',
    B_REFS_RECEIVED = '_RRC',
    B_SCREEN_CHANGED = '_SCH',
    B_VALUE_CHANGED = '_VCH',
    B_VIEW_MOVED = '_VMV',
    B_VIEW_RESIZED = '_VRS',
    B_WINDOW_MOVED = '_WMV',
    B_WINDOW_RESIZED = '_WRS',
    B_WORKSPACES_CHANGED = '_WCG',
    B_WORKSPACE_ACTIVATED = '_WAC',
    B_ZOOM = '_WZM'
};

// Application-level messages: scripting commands, replies, editing commands.
enum
{
    B_SET_PROPERTY = 'PSET',
    B_GET_PROPERTY = 'PGET',
    B_CREATE_PROPERTY = 'PCRT',
    B_DELETE_PROPERTY = 'PDEL',
    B_COUNT_PROPERTIES = 'PCNT',
    B_EXECUTE_PROPERTY = 'PEXE',
    B_GET_SUPPORTED_SUITES = 'SUIT',
    B_REPLY = 'RPLY',
    B_NO_REPLY = 'NONE',
    B_MESSAGE_NOT_UNDERSTOOD = 'MNOT',
    B_SIMPLE_DATA = 'DATA',
    B_CONTROL_INVOKED = 'CIVK',
    B_CONTROL_MODIFIED = 'CMOD',
    B_WINDOW_MOVE_TO = 'WDMT',
    B_WINDOW_MOVE_BY = 'WDMB',
    B_CUT = 'CCUT',
    B_COPY = 'COPY',
    B_PASTE = 'PSTE',
    B_SELECT_ALL = 'SALL',
    B_UNDO = 'UNDO'
};

#endif // _APP_DEFS_H
