// The Cairo side of the font engine, for the painter.
#ifndef _BE_CAIRO_FONTS_H
#define _BE_CAIRO_FONTS_H

#include <cairo.h>

#include <vector>

#include "FontEngine.h"

namespace BPrivate {

// The face for kPlainFontFace..kFixedFontFace, loaded on first use; never NULL (when no
// font can be loaded for it, one that draws nothing, and the program says so once). Safe
// from any thread, like the options; both live as long as the process.
cairo_font_face_t* FontFace(int32 face);
const cairo_font_options_t* FontOptions();

// A stretch of text drawn with one font face: the kit's own, or another installed font
// that has the characters the kit's face lacks.
struct FontRun
{
    int32 offset; // in bytes, into the text
    int32 length;
    cairo_font_face_t* face;
    double advance;
};

// Splits text that SanitizeUTF8() has made into runs of one face each, in order. Text the
// kit's face covers is one run of that face, found without fontconfig; a character no
// installed font has stays in the kit's face, which draws its missing-glyph box.
void FontTextRuns(int32 face, float size, const char* text, std::vector<FontRun>* runs);

} // namespace BPrivate

#endif // _BE_CAIRO_FONTS_H
