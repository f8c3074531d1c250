/*
 * Uses geometry and colour types while naming no interface header for them.
 */
#include <Application.h>

#include "HeaderIncludes.h"

float ApplicationBringsGeometryAndInterfaceDefs()
{
    BRect frame(BPoint(1, 1), BPoint(5, 5));
    rgb_color color = {1, 2, 3, 255};
    return frame.Width() + color.green + int(B_PANEL_BACKGROUND_COLOR);
}
