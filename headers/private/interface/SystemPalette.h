// The 8-bit system palette without its lookup tables, for code that only turns palette
// indices into colours (icons, B_CMAP8 bitmaps) and should not pay for system_colors()'
// nearest-colour table.
#ifndef _SYSTEM_PALETTE_H
#define _SYSTEM_PALETTE_H

#include <GraphicsDefs.h>

namespace BPrivate {

// The 256 colours of the system palette; entry 255 is B_TRANSPARENT_MAGIC_CMAP8 (alpha 0).
const rgb_color* SystemPaletteColors();

} // namespace BPrivate

#endif // _SYSTEM_PALETTE_H
