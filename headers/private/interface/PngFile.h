// 32-bit pictures as PNG files, for programs without a window: the build's tool that puts
// the programs' icons into the desktop's icon theme, and the tests that check those files.
#ifndef _PNG_FILE_H
#define _PNG_FILE_H

#include <vector>

#include <SupportDefs.h>

namespace BPrivate {

// Pixels row by row, each 0xAARRGGBB, not premultiplied. B_BAD_VALUE for a size of 0 or
// less or pixels missing, B_ERROR when the file cannot be written.
status_t WritePNG(const char* path, const uint32* argbPixels, int32 width, int32 height);

// The reverse; a file without alpha reads as opaque. B_ERROR when the file cannot be read
// or is not a PNG.
status_t ReadPNG(const char* path, std::vector<uint32>* argbPixels, int32* width, int32* height);

} // namespace BPrivate

#endif // _PNG_FILE_H
