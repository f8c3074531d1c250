// BApplication::AppResources and the application icon: the resources of the running
// executable, read once.
#include <Application.h>
#include <Resources.h>

#include <ApplicationIcon.h>
#include <SystemPalette.h>
#include <TypeConstants.h>

BResources* BApplication::AppResources()
{
    // Constructed on the first call, which C++ makes safe between threads. The object belongs to
    // this function, so callers must not delete it.
    static BResources sResources("/proc/self/exe");
    return &sResources;
}

namespace BPrivate {

// An icon holds one palette index per pixel, so its data must be exactly 1024 bytes for size 32 or
// 256 for size 16. The vector is left untouched on each error return.
status_t GetIcon(BResources* resources, int32 size, std::vector<uint32>* argbPixels)
{
    if (resources == NULL || argbPixels == NULL || (size != 32 && size != 16))
        return B_BAD_VALUE;
    size_t length = 0;
    const uint8* indices = static_cast<const uint8*>(
        resources->LoadResource(size == 32 ? B_LARGE_ICON_TYPE : B_MINI_ICON_TYPE, 101, &length));
    if (indices == NULL)
        return B_ENTRY_NOT_FOUND;
    if (length != static_cast<size_t>(size * size))
        return B_BAD_VALUE;

    const rgb_color* palette = SystemPaletteColors();
    argbPixels->resize(length);
    for (size_t i = 0; i < length; i++) {
        // The transparent index becomes 0 whatever its palette colour. Otherwise alpha takes the
        // top byte: alpha 255, red 255, green 128, blue 0 gives 0xffff8000.
        const rgb_color& color = palette[indices[i]];
        (*argbPixels)[i] = indices[i] == B_TRANSPARENT_MAGIC_CMAP8
                               ? 0
                               : (static_cast<uint32>(color.alpha) << 24) | (color.red << 16) |
                                     (color.green << 8) | color.blue;
    }
    return B_OK;
}

status_t GetApplicationIcon(std::vector<uint32>* argbPixels, int32* size)
{
    if (argbPixels == NULL || size == NULL)
        return B_BAD_VALUE;
    const int32 kIconSize = 32;
    // size is set only on success, so a caller must check the status before using it.
    status_t status = GetIcon(BApplication::AppResources(), kIconSize, argbPixels);
    if (status == B_OK)
        *size = kIconSize;
    return status;
}

} // namespace BPrivate
