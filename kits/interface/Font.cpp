// Fonts are light values: a family and style code, a size and a few properties. Metrics come
// from the font engine below the backend seam.
#include <Font.h>

#include <cstdio>
#include <cstring>

#include "backend/FontEngine.h"

namespace {

// Family codes in the upper 16 bits of FamilyAndStyle(), style codes in the lower.
enum
{
    // The codes are also the indexes into kFamilyNames and kStyleNames, so enums and tables must
    // keep the same order.
    kSansFamily = 0,
    kMonoFamily = 1
};

enum
{
    kBookStyle = 0,
    kBoldStyle = 1
};

// The families the font engine loads (Helvetica's and Courier's metrics, as the platform's
// own fonts have).
const char* const kFamilyNames[] = {"Liberation Sans", "Liberation Mono"};
const char* const kStyleNames[] = {"Regular", "Bold"};

// The platform's defaults: the plain font at 10 points, bold and fixed at 12.
const float kPlainSize = 10.0f;
const float kBoldSize = 12.0f;
const float kFixedSize = 12.0f;

// Packs both codes into one value: family 1 with style 1 gives 0x10001.
uint32 _Code(uint32 family, uint32 style)
{
    return (family << 16) | style;
}

BFont _MakeFont(uint32 family, uint32 style, float size)
{
    BFont font;
    font.SetFamilyAndStyle(_Code(family, style));
    font.SetSize(size);
    // Choosing the family does not touch the spacing, so the fixed font sets it here.
    if (family == kMonoFamily)
        font.SetSpacing(B_FIXED_SPACING);
    return font;
}

// Built during static initialization. The pointers below hold these addresses from the start, but
// a static initializer in another source file may still find the fonts zeroed.
const BFont sPlainFont = _MakeFont(kSansFamily, kBookStyle, kPlainSize);
const BFont sBoldFont = _MakeFont(kSansFamily, kBoldStyle, kBoldSize);
const BFont sFixedFont = _MakeFont(kMonoFamily, kBookStyle, kFixedSize);

} // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

BFont::BFont()
    : fFamilyAndStyle(_Code(kSansFamily, kBookStyle)), fSize(kPlainSize), fShear(90.0f),
      fRotation(0.0f), fFlags(0), fFace(B_REGULAR_FACE), fSpacing(B_BITMAP_SPACING), fEncoding(0)
{
}

BFont::BFont(const BFont& font) = default;

// Starts from the plain font's defaults, which stay when the pointer is NULL.
BFont::BFont(const BFont* font) : BFont()
{
    if (font != NULL)
        *this = *font;
}

BFont& BFont::operator=(const BFont& font) = default;

// Size, shear and rotation are compared exactly, with no tolerance.
bool BFont::operator==(const BFont& font) const
{
    return fFamilyAndStyle == font.fFamilyAndStyle && fSize == font.fSize &&
           fShear == font.fShear && fRotation == font.fRotation && fFlags == font.fFlags &&
           fFace == font.fFace && fSpacing == font.fSpacing && fEncoding == font.fEncoding;
}

bool BFont::operator!=(const BFont& font) const
{
    return !(*this == font);
}

// Looks both names up before changing anything, so an unknown name returns B_NAME_NOT_FOUND and
// leaves the font as it was. A NULL family keeps the current one; a NULL style means the regular
// style, not the current one. Upper and lower case matter.
status_t BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
    uint32 familyCode = fFamilyAndStyle >> 16;
    if (family != NULL) {
        bool found = false;
        for (uint32 i = 0; i < 2; i++) {
            if (strcmp(family, kFamilyNames[i]) == 0) {
                familyCode = i;
                found = true;
            }
        }
        if (!found)
            return B_NAME_NOT_FOUND;
    }
    uint32 styleCode = kBookStyle;
    if (style != NULL) {
        // Programs written for the platform ask for its plain style as "Roman" or "Book".
        if (strcmp(style, "Bold") == 0)
            styleCode = kBoldStyle;
        else if (strcmp(style, "Book") != 0 && strcmp(style, "Roman") != 0 &&
                 strcmp(style, "Regular") != 0)
            return B_NAME_NOT_FOUND;
    }
    SetFamilyAndStyle(_Code(familyCode, styleCode));
    return B_OK;
}

// An unknown code falls back to the sans family or the regular style, which keeps later lookups in
// the name tables within bounds: 0x50001 becomes 0x1, the bold sans font. The face is rebuilt from
// the style, so other face bits set before are lost.
void BFont::SetFamilyAndStyle(uint32 code)
{
    uint32 family = code >> 16;
    uint32 style = code & 0xffff;
    if (family > kMonoFamily)
        family = kSansFamily;
    if (style > kBoldStyle)
        style = kBookStyle;
    fFamilyAndStyle = _Code(family, style);
    fFace = style == kBoldStyle ? B_BOLD_FACE : B_REGULAR_FACE;
}

status_t BFont::SetFamilyAndFace(const font_family family, uint16 face)
{
    status_t status = SetFamilyAndStyle(family, NULL);
    if (status != B_OK)
        return status;
    // Has to come second: setting the family resets the face to regular.
    SetFace(face);
    return B_OK;
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
    if (family != NULL) {
        // strncpy() adds no terminator when a name fills the limit, so the last byte is written
        // separately.
        strncpy(*family, kFamilyNames[fFamilyAndStyle >> 16], B_FONT_FAMILY_LENGTH);
        (*family)[B_FONT_FAMILY_LENGTH] = '\0';
    }
    if (style != NULL) {
        strncpy(*style, kStyleNames[fFamilyAndStyle & 0xffff], B_FONT_STYLE_LENGTH);
        (*style)[B_FONT_STYLE_LENGTH] = '\0';
    }
}

uint32 BFont::FamilyAndStyle() const
{
    return fFamilyAndStyle;
}

void BFont::SetSize(float size)
{
    // A size outside this range, or one that is not a number, is ignored and the old size stays.
    if (size > 0 && size <= 10000)
        fSize = size;
}

float BFont::Size() const
{
    return fSize;
}

void BFont::SetShear(float shear)
{
    fShear = shear;
}

float BFont::Shear() const
{
    return fShear;
}

void BFont::SetRotation(float rotation)
{
    fRotation = rotation;
}

float BFont::Rotation() const
{
    return fRotation;
}

void BFont::SetSpacing(uint8 spacing)
{
    fSpacing = spacing;
}

uint8 BFont::Spacing() const
{
    return fSpacing;
}

void BFont::SetEncoding(uint8 encoding)
{
    fEncoding = encoding;
}

uint8 BFont::Encoding() const
{
    return fEncoding;
}

void BFont::SetFace(uint16 face)
{
    // Keeps all the bits for Face(), but only B_BOLD_FACE picks a style: an italic face alone
    // gives the regular style. The family in the upper half is untouched.
    fFace = face;
    uint32 style = (face & B_BOLD_FACE) != 0 ? kBoldStyle : kBookStyle;
    fFamilyAndStyle = (fFamilyAndStyle & 0xffff0000) | style;
}

uint16 BFont::Face() const
{
    return fFace;
}

void BFont::SetFlags(uint32 flags)
{
    fFlags = flags;
}

uint32 BFont::Flags() const
{
    return fFlags;
}

font_direction BFont::Direction() const
{
    return B_FONT_LEFT_TO_RIGHT;
}

bool BFont::IsFixed() const
{
    return (fFamilyAndStyle >> 16) == kMonoFamily;
}

float BFont::StringWidth(const char* string) const
{
    if (string == NULL)
        return 0;
    return StringWidth(string, (int32)strlen(string));
}

// The length is in bytes, as strlen() counts it in the overload above. Only the face and the size
// reach the font engine, so shear, rotation and spacing do not change the width.
float BFont::StringWidth(const char* string, int32 length) const
{
    if (string == NULL || length <= 0)
        return 0;
    return BPrivate::FontStringWidth(_FaceIndex(), fSize, string, length);
}

void BFont::GetStringWidths(const char* stringArray[], const int32 lengthArray[], int32 numStrings,
                            float widthArray[]) const
{
    // A missing array leaves the widths unwritten; a single NULL string just gets 0.
    if (stringArray == NULL || lengthArray == NULL || widthArray == NULL)
        return;
    for (int32 i = 0; i < numStrings; i++)
        widthArray[i] = StringWidth(stringArray[i], lengthArray[i]);
}

void BFont::GetHeight(font_height* height) const
{
    BPrivate::FontGetHeight(_FaceIndex(), fSize, height);
}

void BFont::PrintToStream() const
{
    printf("BFont(%s/%s, size %.1f)\n", kFamilyNames[fFamilyAndStyle >> 16],
           kStyleNames[fFamilyAndStyle & 0xffff], fSize);
}

int32 BFont::_FaceIndex() const
{
    // The fixed family is tested first, so its bold style is measured with the same face as its
    // regular one.
    if ((fFamilyAndStyle >> 16) == kMonoFamily)
        return BPrivate::kFixedFontFace;
    if ((fFamilyAndStyle & 0xffff) == kBoldStyle)
        return BPrivate::kBoldFontFace;
    return BPrivate::kPlainFontFace;
}
