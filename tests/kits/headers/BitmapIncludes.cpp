/*
 * Treats a bitmap as an archivable and reads an interface colour, naming neither's header.
 */
#include <Bitmap.h>

#include "HeaderIncludes.h"

bool BitmapBringsArchivableAndInterfaceDefs()
{
    BBitmap bitmap(BRect(0, 0, 1, 1), B_RGBA32);
    BArchivable* archivable = &bitmap;
    return archivable != NULL && ui_color(B_PANEL_BACKGROUND_COLOR).alpha == 255;
}
