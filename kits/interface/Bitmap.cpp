/*
 * Holds a block of pixels in this process's own memory and fills it from other bitmaps, raw data
 * or an archive. Constructors that get past their first checks end in _Allocate(), which settles
 * the row length, obtains the memory and records the outcome in fInitStatus. Copying and archiving
 * test that status first, because fBits may be NULL after a failure. Pixels then arrive through
 * SetBits() or ImportBits(), and 8-bit palette data bound for a 32-bit bitmap takes a converting
 * path of its own.
 */
#include <Bitmap.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <ArchiveFields.h>
#include <InterfaceDefs.h>

namespace {

// Doubles as the test for a supported format: 0 makes _Allocate() refuse the bitmap. An
// initialised bitmap therefore has 1 or 4 here, and source data in an unknown format can't match
// it.
int32 _BytesPerPixel(color_space space)
{
    switch (space) {
    case B_RGB32:
    case B_RGBA32:
        return 4;
    case B_CMAP8:
    case B_GRAY8:
        return 1;
    default:
        return 0;
    }
}

} // namespace

BBitmap::BBitmap(BRect bounds, color_space colorSpace, bool acceptsViews, bool needsContiguous)
    : fBits(NULL), fBitsLength(0), fBytesPerRow(0), fColorSpace(colorSpace), fBounds(bounds),
      fInitStatus(B_NO_INIT)
{
    if (acceptsViews) {
        fInitStatus = B_UNSUPPORTED;
        return;
    }
    _Allocate(bounds, colorSpace, B_ANY_BYTES_PER_ROW);
}

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space colorSpace, int32 bytesPerRow,
                 screen_id screenID)
    : fBits(NULL), fBitsLength(0), fBytesPerRow(0), fColorSpace(colorSpace), fBounds(bounds),
      fInitStatus(B_NO_INIT)
{
    if ((flags & B_BITMAP_ACCEPTS_VIEWS) != 0) {
        fInitStatus = B_UNSUPPORTED;
        return;
    }
    _Allocate(bounds, colorSpace, bytesPerRow);
    // The status has to be checked first, since fBits is NULL after a failed allocation. The fill
    // covers the row padding as well as the pixels.
    if (fInitStatus == B_OK && (flags & B_BITMAP_CLEAR_TO_WHITE) != 0)
        memset(fBits, 0xff, fBitsLength);
}

BBitmap::BBitmap(const BBitmap* source, bool acceptsViews, bool needsContiguous)
    : fBits(NULL), fBitsLength(0), fBytesPerRow(0), fColorSpace(B_NO_COLOR_SPACE),
      fInitStatus(B_NO_INIT)
{
    if (source == NULL || source->InitCheck() != B_OK) {
        fInitStatus = B_BAD_VALUE;
        return;
    }
    fColorSpace = source->fColorSpace;
    fBounds = source->fBounds;
    // Taking over the source's row length gives both buffers the same size and layout, so one
    // memcpy() of fBitsLength bytes is enough.
    _Allocate(fBounds, fColorSpace, source->fBytesPerRow);
    if (fInitStatus == B_OK)
        memcpy(fBits, source->fBits, fBitsLength);
}

BBitmap::BBitmap(BMessage* archive)
    : BArchivable(archive), fBits(NULL), fBitsLength(0), fBytesPerRow(0),
      fColorSpace(color_space(BPrivate::ArchivedInt32(archive, "_cspace", B_NO_COLOR_SPACE))),
      fBounds(BPrivate::ArchivedRect(archive, "_frame")), fInitStatus(B_NO_INIT)
{
    // An archive without "_cspace" yields B_NO_COLOR_SPACE, which has no pixel size, so the
    // allocation is refused. A missing "_rowbytes" falls back to the padded minimum.
    _Allocate(fBounds, fColorSpace,
              BPrivate::ArchivedInt32(archive, "_rowbytes", B_ANY_BYTES_PER_ROW));
    if (fInitStatus != B_OK)
        return;
    const void* data = NULL;
    ssize_t size = 0;
    // The stored data must match the computed buffer size exactly, neither shorter nor longer. On
    // a mismatch the buffer stays allocated until the destructor frees it, but the status marks
    // the bitmap unusable.
    if (archive->FindData("_data", B_RAW_TYPE, &data, &size) != B_OK || size != fBitsLength) {
        fInitStatus = B_BAD_VALUE;
        return;
    }
    memcpy(fBits, data, fBitsLength);
}

BBitmap::~BBitmap()
{
    free(fBits);
}

status_t BBitmap::Archive(BMessage* archive, bool deep) const
{
    if (fInitStatus != B_OK)
        return fInitStatus;
    status_t status = BArchivable::Archive(archive, deep);
    if (status != B_OK)
        return status;
    // The list is evaluated in full before FirstError() runs, so a failed add does not stop the
    // later ones.
    return BPrivate::FirstError({
        archive->AddRect("_frame", fBounds),
        archive->AddInt32("_cspace", fColorSpace),
        archive->AddInt32("_rowbytes", fBytesPerRow),
        archive->AddData("_data", B_RAW_TYPE, fBits, fBitsLength),
    });
}

BArchivable* BBitmap::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BBitmap"))
        return NULL;
    return new BBitmap(archive);
}

void BBitmap::_Allocate(BRect bounds, color_space colorSpace, int32 bytesPerRow)
{
    int32 bytesPerPixel = _BytesPerPixel(colorSpace);
    if (bytesPerPixel == 0 || !bounds.IsValid()) {
        fInitStatus = B_BAD_VALUE;
        return;
    }
    // The edges of a BRect are inclusive: left 0 and right 9 make an integer width of 9 and thus
    // 10 pixels.
    int32 width = bounds.IntegerWidth() + 1;
    int32 height = bounds.IntegerHeight() + 1;
    // With four bytes a pixel and the minimum row, the largest size allowed needs 65536 * 16384 =
    // 1073741824 bytes, which still fits an int32.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        fInitStatus = B_BAD_VALUE;
        return;
    }
    // Rows are padded to four bytes, as on the platform.
    int32 minimumRow = (width * bytesPerPixel + 3) & ~3;
    // Five 8-bit pixels need 5 bytes and get a row of 8; five 32-bit pixels need 20 and stay at
    // 20. A row length named by the caller is not padded, it just has to hold the pixels.
    if (bytesPerRow == B_ANY_BYTES_PER_ROW)
        bytesPerRow = minimumRow;
    if (bytesPerRow < width * bytesPerPixel) {
        fInitStatus = B_BAD_VALUE;
        return;
    }
    fBytesPerRow = bytesPerRow;
    fBitsLength = bytesPerRow * height;
    fBits = (uint8*)calloc(1, fBitsLength);
    fInitStatus = fBits != NULL ? B_OK : B_NO_MEMORY;
}

status_t BBitmap::InitCheck() const
{
    return fInitStatus;
}

bool BBitmap::IsValid() const
{
    return fInitStatus == B_OK;
}

void* BBitmap::Bits() const
{
    return fBits;
}

int32 BBitmap::BitsLength() const
{
    return fBitsLength;
}

int32 BBitmap::BytesPerRow() const
{
    return fBytesPerRow;
}

color_space BBitmap::ColorSpace() const
{
    return fColorSpace;
}

BRect BBitmap::Bounds() const
{
    // Callers see the rectangle moved to the origin, while fBounds keeps the position it was given
    // for copies and archives.
    return fBounds.OffsetToCopy(0, 0);
}

void BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space colorSpace)
{
    if (fInitStatus != B_OK || data == NULL || length <= 0 || offset < 0 || offset >= fBitsLength)
        return;
    if (colorSpace == B_CMAP8 && _BytesPerPixel(fColorSpace) == 4) {
        _SetBitsFromPalette((const uint8*)data, length, offset);
        return;
    }
    // Raw copies only between layouts of the same pixel size; B_RGB32 and B_RGBA32 share
    // theirs.
    if (_BytesPerPixel(colorSpace) != _BytesPerPixel(fColorSpace))
        return;
    // Data running past the end is cut off: 100 bytes at offset 80 of a 120-byte buffer copy 40.
    memcpy(fBits + offset, data, std::min(length, fBitsLength - offset));
}

// 8-bit data in rows of the width rounded up to four bytes, as the platform lays them,
// turned into 32-bit pixels through the system palette; index 255 becomes transparent.
void BBitmap::_SetBitsFromPalette(const uint8* data, int32 length, int32 offset)
{
    const color_map* palette = system_colors();
    int32 width = fBounds.IntegerWidth() + 1;
    int32 sourceRow = (width + 3) & ~3;
    // The offset counts bytes of 32-bit pixels without row padding. At width 5, offset 40 is pixel
    // 10, which lands in row 2, column 0.
    int32 pixel = offset / 4;
    int32 totalPixels = (fBitsLength / fBytesPerRow) * width;
    for (int32 i = 0; i < length && pixel < totalPixels; i++) {
        int32 column = i % sourceRow;
        // Source padding is skipped without using up a target pixel. At width 5 the source rows
        // are 8 bytes, so columns 5 to 7 are passed over.
        if (column >= width)
            continue;
        uint8 index = data[i];
        rgb_color color = palette->color_list[index];
        uint8 alpha = index == B_TRANSPARENT_MAGIC_CMAP8 ? 0 : 255;
        int32 row = pixel / width;
        uint32* target = (uint32*)(fBits + row * fBytesPerRow) + pixel % width;
        *target = ((uint32)alpha << 24) | ((uint32)color.red << 16) | ((uint32)color.green << 8) |
                  color.blue;
        // B_RGB32 has no alpha channel to carry transparency, so a reserved colour value stands
        // for it.
        if (alpha == 0 && fColorSpace == B_RGB32)
            *target = B_TRANSPARENT_MAGIC_RGBA32;
        pixel++;
    }
}

status_t BBitmap::ImportBits(const void* data, int32 length, int32 bytesPerRow, int32 offset,
                             color_space colorSpace)
{
    if (fInitStatus != B_OK)
        return B_NO_INIT;
    if (data == NULL || length <= 0 || offset < 0)
        return B_BAD_VALUE;
    if (_BytesPerPixel(colorSpace) != _BytesPerPixel(fColorSpace))
        return B_BAD_VALUE;
    if (bytesPerRow == B_ANY_BYTES_PER_ROW || bytesPerRow == fBytesPerRow) {
        SetBits(data, length, offset, colorSpace);
        return B_OK;
    }
    // With 24-byte source rows and 20-byte target rows, 20 bytes of each are copied and the rest
    // is source padding. When the target row is the longer one, its tail keeps what it had.
    int32 rowBytes = std::min(bytesPerRow, fBytesPerRow);
    const uint8* source = (const uint8*)data;
    // An incomplete last source row is left out, and copying stops at the first row that would not
    // fit the target.
    for (int32 row = 0; (row + 1) * bytesPerRow <= length; row++) {
        int32 target = offset + row * fBytesPerRow;
        if (target + rowBytes > fBitsLength)
            break;
        memcpy(fBits + target, source + row * bytesPerRow, rowBytes);
    }
    return B_OK;
}
