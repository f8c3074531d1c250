#include <TextCut.h>

#include <string>
#include <vector>

namespace BPrivate {

const char kEllipsis[] = "\xe2\x80\xa6";

size_t FittingStartBeforeEllipsis(const char* text, size_t length, float room,
                                  const std::function<float(const char*)>& widthOf)
{
    // Where a character starts, after the first: the lengths a cut may have.
    std::vector<size_t> ends;
    for (size_t i = 1; i < length; i++) {
        if ((text[i] & 0xC0) != 0x80)
            ends.push_back(i);
    }
    size_t fitting = 0;
    size_t low = 0;
    size_t high = ends.size();
    while (low < high) {
        size_t middle = (low + high) / 2;
        std::string cut(text, ends[middle]);
        cut += kEllipsis;
        if (widthOf(cut.c_str()) <= room) {
            fitting = ends[middle];
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return fitting;
}

} // namespace BPrivate
