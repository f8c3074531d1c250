// Fonts: a family and style at a size, with the metrics that lay out text.
#ifndef _FONT_H
#define _FONT_H

#include <InterfaceDefs.h>

#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63
// The extra byte holds the terminating NUL, so a name can take up to 63 bytes, which is fewer
// characters when some need several bytes in UTF-8.
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Which properties SetFont() copies.
enum
{
    B_FONT_FAMILY_AND_STYLE = 0x00000001,
    B_FONT_SIZE = 0x00000002,
    B_FONT_SHEAR = 0x00000004,
    B_FONT_ROTATION = 0x00000008,
    B_FONT_SPACING = 0x00000010,
    B_FONT_ENCODING = 0x00000020,
    B_FONT_FACE = 0x00000040,
    B_FONT_FLAGS = 0x00000080,
    // The union of the eight bits above, 0x01 through 0x80. A new property bit has to be added
    // here too, or a mask of B_FONT_ALL leaves it out.
    B_FONT_ALL = 0x000000FF
};

// Faces are single bits that combine: bold italic is 0x0020 | 0x0001 = 0x0021. Regular has a bit
// of its own, so it is not the same value as a face of 0.
enum
{
    B_ITALIC_FACE = 0x0001,
    B_UNDERSCORE_FACE = 0x0002,
    B_NEGATIVE_FACE = 0x0004,
    B_OUTLINED_FACE = 0x0008,
    B_STRIKEOUT_FACE = 0x0010,
    B_BOLD_FACE = 0x0020,
    B_REGULAR_FACE = 0x0040
};

// Unlike the faces, these are alternatives, not bits to combine.
enum
{
    B_CHAR_SPACING = 0,
    B_STRING_SPACING = 1,
    B_BITMAP_SPACING = 2,
    B_FIXED_SPACING = 3
};

enum font_direction
{
    B_FONT_LEFT_TO_RIGHT = 0,
    B_FONT_RIGHT_TO_LEFT = 1
};

struct font_height
{
    float ascent;
    float descent;
    float leading;
};

struct escapement_delta
{
    float nonspace;
    float space;
};

class BFont
{
public:
    BFont();
    BFont(const BFont& font);
    BFont(const BFont* font);

    BFont& operator=(const BFont& font);
    bool operator==(const BFont& font) const;
    bool operator!=(const BFont& font) const;

    // Known families: "Liberation Sans" (styles "Regular", "Bold"; "Roman" and "Book" name
    // Regular) and "Liberation Mono".
    status_t SetFamilyAndStyle(const font_family family, const font_style style);
    void SetFamilyAndStyle(uint32 code);
    status_t SetFamilyAndFace(const font_family family, uint16 face);
    // Takes the addresses of whole 64-byte arrays, where SetFamilyAndStyle takes the arrays
    // themselves, which decay to const char*.
    void GetFamilyAndStyle(font_family* family, font_style* style) const;
    uint32 FamilyAndStyle() const;

    void SetSize(float size);
    float Size() const;
    void SetShear(float shear);
    float Shear() const;
    void SetRotation(float rotation);
    float Rotation() const;
    void SetSpacing(uint8 spacing);
    uint8 Spacing() const;
    void SetEncoding(uint8 encoding);
    uint8 Encoding() const;
    void SetFace(uint16 face);
    uint16 Face() const;
    void SetFlags(uint32 flags);
    uint32 Flags() const;
    font_direction Direction() const;
    bool IsFixed() const;

    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;
    void GetStringWidths(const char* stringArray[], const int32 lengthArray[], int32 numStrings,
                         float widthArray[]) const;
    void GetHeight(font_height* height) const;

    void PrintToStream() const;

private:
    // BView can reach the private members, so a change to the fields or to _FaceIndex has to be
    // checked against BView as well.
    friend class BView;

    // Which of the kit's faces this font uses: plain, bold or fixed.
    int32 _FaceIndex() const;

    // The state is plain values with no pointers, so a BFont has nothing to free.
    uint32 fFamilyAndStyle;
    float fSize;
    float fShear;
    float fRotation;
    uint32 fFlags;
    uint16 fFace;
    uint8 fSpacing;
    uint8 fEncoding;
};

// These point to const fonts. To vary one, copy it, as in BFont font(be_bold_font), and change the
// copy.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

#endif // _FONT_H
