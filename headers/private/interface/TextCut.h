// A text cut to a width with an ellipsis after it, as menus and the dock's tabs show a label
// too long for its room.
#ifndef _TEXT_CUT_H
#define _TEXT_CUT_H

#include <cstddef>
#include <functional>

namespace BPrivate {

// "…", in UTF-8.
extern const char kEllipsis[];

// The length in bytes of the longest start of text (length bytes), made of whole UTF-8
// characters and shorter than the whole, that fits in room with kEllipsis after it; 0 when
// no start of one character or more does. Found by halving, so that a text of thousands of
// characters is measured a dozen times, not once per character dropped.
size_t FittingStartBeforeEllipsis(const char* text, size_t length, float room,
                                  const std::function<float(const char*)>& widthOf);

} // namespace BPrivate

#endif // _TEXT_CUT_H
