/*
 * Gives the dock's scripting words their storage and carries colours between messages, rgb_color
 * and colour controls. AddColor and FindColor use the same type code and raw byte layout, so they
 * must change together. The header has to be included here: its extern declarations make these
 * constants visible to other files, as a const array would otherwise stay local to this one.
 */
#include "DockProtocol.h"

#include <cstring>

#include <Message.h>

const char kDockSignature[] = "application/x-vnd.Be-TSKB";
const char kWindowProperty[] = "Window";

const char kDock[] = "Dock";
const char kTabs[] = "Tabs";

const char kGroupAll[] = "ALL";
const char kGroupCommon[] = "COMMON";

const char kCountTabs[] = "CountTabs";
const char kTabSameColor[] = "TabSameColor";

const char kAutoHide[] = "AutoHide";
const char kBackColor[] = "BackColor";
const char kHideEffectDelay[] = "HideEffectDelay";
const char kAlwaysOnTop[] = "AlwaysOnTop";
const char kDockLocation[] = "DockLocation";
const char kDrawOuterFrame[] = "DrawOuterFrame";
const char kTransparentMenus[] = "TransparentMenus";
const char kShowToolTips[] = "ShowToolTips";
const char kHideStandardDeskbar[] = "HideStandardDeskbar";
// Goes into the request exactly as spelled, so another spelling would ask for another property.
const char kUseWindowShapping[] = "UseWindowShapping";

const char kName[] = "Name";
const char kDrawCpuUsageBars[] = "DrawCpuUsageBars";
const char kDoAlphaBlendedActiveHandles[] = "DoAlphaBlendedActiveHandles";
const char kFrameColor[] = "FrameColor";

const char kTab[] = "tab";
const char kTabsCollection[] = "tabs";

const char kData[] = "data";
const char kError[] = "error";
const char kResponse[] = "response";

const char kTop[] = "top";
const char kBottom[] = "bottom";
const char kLeft[] = "left";
const char kRight[] = "right";

const char kNameFetchFailure[] = "{error fetching name}";

// Red 255, green 128, blue 0 gives 0xFF800000, which is -8388608 as an int32.
int32 ColorControlValue(rgb_color color)
{
    // Built unsigned: a red byte of 128 or more reaches the sign bit.
    uint32 value =
        (uint32(color.red) << 24) | (uint32(color.green) << 16) | (uint32(color.blue) << 8);
    return static_cast<int32>(value);
}

status_t AddColor(BMessage* message, const char* name, rgb_color color)
{
    if (message == NULL || name == NULL)
        return B_BAD_VALUE;
    return message->AddData(name, B_RGB_COLOR_TYPE, &color, sizeof(rgb_color), true, 1);
}

status_t FindColor(const BMessage& message, const char* name, rgb_color* color)
{
    if (name == NULL || color == NULL)
        return B_BAD_VALUE;
    const void* data = NULL;
    ssize_t size = 0;
    status_t status = message.FindData(name, B_RGB_COLOR_TYPE, &data, &size);
    if (status != B_OK)
        return status;
    // The size is compared before copying, so memcpy() never reads past a shorter field.
    if (data == NULL || size != sizeof(rgb_color))
        return B_BAD_DATA;
    // The only write to the colour, which is why the default set by TabFetchColor survives every
    // failure above.
    memcpy(color, data, sizeof(rgb_color));
    return B_OK;
}
