// PNG files through Cairo's image surfaces, which hold premultiplied pixels: converted here
// so that callers see plain ARGB.
#include <PngFile.h>

#include <algorithm>
#include <cairo.h>

namespace BPrivate {

namespace {

// Adding 127 before the division rounds to the nearest value: with alpha 128, a component of 200
// becomes (25600 + 127) / 255 = 100.
uint32 Premultiplied(uint32 pixel)
{
    uint32 alpha = pixel >> 24;
    if (alpha == 255)
        return pixel;
    auto scale = [alpha](uint32 component) { return (component * alpha + 127) / 255; };
    return (alpha << 24) | (scale((pixel >> 16) & 0xff) << 16) | (scale((pixel >> 8) & 0xff) << 8) |
           scale(pixel & 0xff);
}

// Reverses Premultiplied() only approximately, since low alpha leaves few distinct levels: with
// alpha 128, the stored 100 comes back as (25500 + 64) / 128 = 199, not 200.
uint32 Unpremultiplied(uint32 pixel)
{
    uint32 alpha = pixel >> 24;
    // Alpha 0 must leave here, because scale divides by alpha; a fully transparent pixel has no
    // colour to recover and becomes 0.
    if (alpha == 255 || alpha == 0)
        return alpha == 0 ? 0 : pixel;
    // A component larger than its alpha would give more than 255 and spill into the neighbouring
    // channel, hence the limit.
    auto scale = [alpha](uint32 component) {
        return std::min<uint32>(255, (component * 255 + alpha / 2) / alpha);
    };
    return (alpha << 24) | (scale((pixel >> 16) & 0xff) << 16) | (scale((pixel >> 8) & 0xff) << 8) |
           scale(pixel & 0xff);
}

} // namespace

status_t WritePNG(const char* path, const uint32* argbPixels, int32 width, int32 height)
{
    // The caller's array must hold width * height pixels, row after row without padding.
    if (path == NULL || argbPixels == NULL || width <= 0 || height <= 0)
        return B_BAD_VALUE;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the status of a surface object, not a NULL pointer, so the
    // failed one is destroyed too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return B_NO_MEMORY;
    }
    cairo_surface_flush(surface);
    uint8* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int32 y = 0; y < height; y++) {
        // The stride counts bytes and may exceed width * 4, so the offset is applied before the
        // cast.
        uint32* row = reinterpret_cast<uint32*>(data + y * stride);
        for (int32 x = 0; x < width; x++)
            row[x] = Premultiplied(argbPixels[y * width + x]);
    }
    // Cairo must be told that the pixels were changed directly before it reads them again.
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? B_OK : B_ERROR;
}

status_t ReadPNG(const char* path, std::vector<uint32>* argbPixels, int32* width, int32* height)
{
    if (path == NULL || argbPixels == NULL || width == NULL || height == NULL)
        return B_BAD_VALUE;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path);
    cairo_format_t format = cairo_image_surface_get_format(surface);
    // The rows are read below as 32-bit words, so other formats are refused; on failure the
    // caller's outputs stay untouched.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) {
        cairo_surface_destroy(surface);
        return B_ERROR;
    }
    *width = cairo_image_surface_get_width(surface);
    *height = cairo_image_surface_get_height(surface);
    const uint8* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    argbPixels->resize(static_cast<size_t>(*width) * *height);
    for (int32 y = 0; y < *height; y++) {
        const uint32* row = reinterpret_cast<const uint32*>(data + y * stride);
        // RGB24 leaves the top byte undefined, so alpha is forced to 255 there.
        for (int32 x = 0; x < *width; x++) {
            (*argbPixels)[y * *width + x] =
                format == CAIRO_FORMAT_RGB24 ? row[x] | 0xff000000 : Unpremultiplied(row[x]);
        }
    }
    cairo_surface_destroy(surface);
    return B_OK;
}

} // namespace BPrivate
