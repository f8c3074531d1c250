// The icons an executable carries (resources 'ICON' 101 "BEOS:L:STD_ICON", 32 x 32, and
// 'MICN' 101 "BEOS:M:STD_ICON", 16 x 16, palette indices), as the display needs them for a
// window icon and the installation for the desktop's icon theme.
#ifndef _APPLICATION_ICON_H
#define _APPLICATION_ICON_H

#include <vector>

#include <SupportDefs.h>

class BResources;

namespace BPrivate {

// Fills argbPixels with size * size pixels, row by row, each 0xAARRGGBB (not premultiplied),
// converted through the system palette; palette index 255 becomes fully transparent.
// size is 32 (the large icon) or 16 (the mini icon). B_BAD_VALUE for another size or for an
// icon resource that does not hold size * size indices; B_ENTRY_NOT_FOUND when there is no
// icon of that size.
status_t GetIcon(BResources* resources, int32 size, std::vector<uint32>* argbPixels);

// The running application's large icon.
status_t GetApplicationIcon(std::vector<uint32>* argbPixels, int32* size);

} // namespace BPrivate

#endif // _APPLICATION_ICON_H
