// The Cairo side of the font engine, for the painter.
#ifndef _BE_CAIRO_FONTS_H
#define _BE_CAIRO_FONTS_H

#include <cairo.h>

#include "FontEngine.h"

namespace BPrivate {

// The face for kPlainFontFace..kFixedFontFace, loaded on first use; never NULL (when no
// font can be loaded for it, one that draws nothing, and the program says so once). Safe
// from any thread, like the options; both live as long as the process.
cairo_font_face_t* FontFace(int32 face);
const cairo_font_options_t* FontOptions();

} // namespace BPrivate

#endif // _BE_CAIRO_FONTS_H
