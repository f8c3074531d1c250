// Codes of the messages that the Dock page's controls post to the window.
#ifndef DOCK_MESSAGES_H
#define DOCK_MESSAGES_H

#include <SupportDefs.h>

enum : uint32
{
    MSG_AUTO_HIDE = 5001,
    MSG_HIDE_DELAY = 5002,
    MSG_LOCATION_TOP = 5003,
    MSG_LOCATION_BOTTOM = 5004,
    MSG_LOCATION_LEFT = 5005,
    MSG_LOCATION_RIGHT = 5006,
    MSG_BACK_COLOR = 5007,
    MSG_TRANSPARENT_MENUS = 5008,
    MSG_OUTER_FRAME = 5009,
    MSG_ALWAYS_ON_TOP = 5010,
    MSG_HIDE_DESKBAR = 5011,
    MSG_WINDOW_SHAPING = 5012,
    MSG_SHOW_TOOLTIPS = 5013
};

#endif // DOCK_MESSAGES_H
