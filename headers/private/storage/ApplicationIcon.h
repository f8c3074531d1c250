// The running application's large icon (resource 'ICON' 101, "BEOS:L:STD_ICON"), as the
// display needs it for a window icon.
#ifndef _APPLICATION_ICON_H
#define _APPLICATION_ICON_H

#include <vector>

#include <SupportDefs.h>

namespace BPrivate {

// Fills argbPixels with size * size pixels, row by row, each 0xAARRGGBB (not premultiplied),
// converted through the system palette; palette index 255 becomes fully transparent.
// B_ENTRY_NOT_FOUND when the executable has no large icon, B_BAD_VALUE when it is not
// 32 x 32 palette indices (1024 bytes).
status_t GetApplicationIcon(std::vector<uint32>* argbPixels, int32* size);

} // namespace BPrivate

#endif // _APPLICATION_ICON_H
