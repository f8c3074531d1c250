// The Cairo side of the font engine, for the painter.
#ifndef _BE_CAIRO_FONTS_H
#define _BE_CAIRO_FONTS_H

#include <mutex>

#include <cairo.h>

#include "FontEngine.h"

namespace BPrivate {

// The face for kPlainFontFace..kFixedFontFace, loaded on first use; never NULL (a face that
// cannot be loaded falls back to Cairo's own "sans-serif").
cairo_font_face_t* FontFace(int32 face);

// Held around every use of Cairo in the kit. Cairo's internal caches use atomic operations
// that the thread checker cannot see into, and windows seldom draw at the same moment, so
// one lock for all drawing costs little and keeps the checker's word worth having.
std::recursive_mutex& CairoLock();
const cairo_font_options_t* FontOptions();

} // namespace BPrivate

#endif // _BE_CAIRO_FONTS_H
