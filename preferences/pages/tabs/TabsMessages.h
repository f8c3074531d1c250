// Codes of the messages that the Tabs page's controls and list post to the window.
// 6004 is not used.
#ifndef TABS_MESSAGES_H
#define TABS_MESSAGES_H

#include <SupportDefs.h>

enum : uint32
{
    MSG_TAB_FRAME_COLOR = 6001,
    MSG_TAB_SAME_COLOR = 6002,
    MSG_TAB_AUTO_HIDE = 6003,
    MSG_TAB_INVOKED = 6005,
    MSG_TAB_SELECTED = 6006,
    MSG_TAB_NAME = 6007,
    MSG_TAB_CREATE = 6008,
    MSG_TAB_DELETE = 6009,
    MSG_TAB_CPU_BARS = 6010,
    MSG_TAB_ALPHA_HANDLES = 6011
};

#endif // TABS_MESSAGES_H
