// The kit's few fonts, resolved once through fontconfig and kept in a small cache file, so a
// program does not parse the whole font configuration at every start. Nothing is loaded
// before the first text is measured or drawn. A character the kit's fonts lack is measured
// and drawn with another installed font that has it (see CairoFonts.h).
#ifndef _BE_FONT_ENGINE_H
#define _BE_FONT_ENGINE_H

#include <Font.h>

namespace BPrivate {

enum
{
    kPlainFontFace = 0,
    kBoldFontFace = 1,
    kFixedFontFace = 2,
    kFontFaceCount = 3
};

// Width of the first length bytes of string (UTF-8; bad sequences count as U+FFFD).
float FontStringWidth(int32 face, float size, const char* string, int32 length);
// Width of text that SanitizeUTF8() has made, up to its terminating NUL.
float FontTextWidth(int32 face, float size, const char* text);
void FontGetHeight(int32 face, float size, font_height* height);

// Replaces every invalid UTF-8 sequence of string[0..length) by U+FFFD, so that nothing
// from outside can put a font into an error state.
void SanitizeUTF8(const char* string, int32 length, char** out, int32* outLength);

} // namespace BPrivate

#endif // _BE_FONT_ENGINE_H
