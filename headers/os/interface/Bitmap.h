// An off-screen picture in memory that a view can draw: B_RGBA32, B_RGB32 or B_CMAP8.
#ifndef _BITMAP_H
#define _BITMAP_H

#include <Archivable.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Rect.h>

enum
{
    B_BITMAP_CLEAR_TO_WHITE = 0x00000001,
    B_BITMAP_ACCEPTS_VIEWS = 0x00000002,
    B_BITMAP_IS_AREA = 0x00000004,
    B_BITMAP_IS_LOCKED = 0x00000008 | B_BITMAP_IS_AREA,
    B_BITMAP_IS_CONTIGUOUS = 0x00000010 | B_BITMAP_IS_LOCKED,
    B_BITMAP_IS_OFFSCREEN = 0x00000020,
    B_BITMAP_WILL_OVERLAY = 0x00000040 | B_BITMAP_IS_OFFSCREEN,
    B_BITMAP_RESERVE_OVERLAY_CHANNEL = 0x00000080,
    B_BITMAP_NO_SERVER_LINK = 0x00000100
};

enum
{
    B_ANY_BYTES_PER_ROW = -1
};

class BBitmap : public BArchivable
{
public:
    // Views cannot be attached to our bitmaps: acceptsViews must be false.
    BBitmap(BRect bounds, color_space colorSpace, bool acceptsViews = false,
            bool needsContiguous = false);
    BBitmap(BRect bounds, uint32 flags, color_space colorSpace,
            int32 bytesPerRow = B_ANY_BYTES_PER_ROW, screen_id screenID = B_MAIN_SCREEN_ID);
    BBitmap(const BBitmap* source, bool acceptsViews = false, bool needsContiguous = false);
    // The bounds ("_frame"), the colour space ("_cspace"), the bytes per row ("_rowbytes")
    // and the pixels ("_data"); InitCheck() gives B_BAD_VALUE when they do not fit together.
    BBitmap(BMessage* archive);
    virtual ~BBitmap();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    status_t InitCheck() const;
    bool IsValid() const;

    void* Bits() const;
    int32 BitsLength() const;
    int32 BytesPerRow() const;
    color_space ColorSpace() const;
    BRect Bounds() const;

    // Copies length bytes of data in colorSpace into the bitmap, starting at byte offset.
    // B_CMAP8 data into a B_RGB32/B_RGBA32 bitmap is converted through the system palette.
    void SetBits(const void* data, int32 length, int32 offset, color_space colorSpace);
    status_t ImportBits(const void* data, int32 length, int32 bytesPerRow, int32 offset,
                        color_space colorSpace);

private:
    BBitmap(const BBitmap&) = delete;
    BBitmap& operator=(const BBitmap&) = delete;

    void _Allocate(BRect bounds, color_space colorSpace, int32 bytesPerRow);
    void _SetBitsFromPalette(const uint8* data, int32 length, int32 offset);

    uint8* fBits;
    int32 fBitsLength;
    int32 fBytesPerRow;
    color_space fColorSpace;
    BRect fBounds;
    status_t fInitStatus;
};

#endif // _BITMAP_H
