// The kit's fonts measure text from the real font files.
#include <gtest/gtest.h>

#include <cstring>

#include <Font.h>

#include "../../../../kits/interface/backend/FontEngine.h"

namespace {

// The three global fonts are set up before the test body runs, and a BFont built without arguments
// must compare equal to the plain one.
TEST(Font, DefaultFontsHaveThePlatformsSizesAndFaces)
{
    EXPECT_FLOAT_EQ(be_plain_font->Size(), 10);
    EXPECT_FLOAT_EQ(be_bold_font->Size(), 12);
    EXPECT_TRUE(be_fixed_font->IsFixed());
    EXPECT_FALSE(be_plain_font->IsFixed());
    font_family family;
    font_style style;
    be_bold_font->GetFamilyAndStyle(&family, &style);
    // A sans with Helvetica's metrics, as the platform's programs were laid out for.
    EXPECT_STREQ(family, "Liberation Sans");
    EXPECT_STREQ(style, "Bold");
    BFont font;
    EXPECT_TRUE(font == *be_plain_font);
}

TEST(Font, WidthsGrowWithTextAndSize)
{
    BFont font(be_plain_font);
    float one = font.StringWidth("M");
    float two = font.StringWidth("MM");
    EXPECT_GT(one, 3);
    // Two equal letters measure exactly twice one, so no rounding or kerning enters the sum.
    EXPECT_FLOAT_EQ(two, 2 * one);
    EXPECT_FLOAT_EQ(font.StringWidth(""), 0);
    EXPECT_FLOAT_EQ(font.StringWidth(NULL), 0);
    // The length argument limits the measured bytes, here two of the four.
    EXPECT_FLOAT_EQ(font.StringWidth("MMMM", 2), two);
    font.SetSize(20);
    // Going from size 10 to 20 should roughly double the width; 1.5 leaves room for advances that
    // do not scale exactly.
    EXPECT_GT(font.StringWidth("MM"), 1.5 * two);
    // Every glyph of the fixed font is as wide as the others.
    EXPECT_FLOAT_EQ(be_fixed_font->StringWidth("iiii"), be_fixed_font->StringWidth("WWWW"));
}

TEST(Font, HeightFitsTheSize)
{
    font_height height;
    be_plain_font->GetHeight(&height);
    EXPECT_GT(height.ascent, 6);
    EXPECT_LT(height.ascent, 12);
    EXPECT_GT(height.descent, 1);
    EXPECT_LT(height.descent, 5);
    EXPECT_GE(height.leading, 0);
}

TEST(Font, BadUTF8IsMeasuredAsReplacementAndLeavesTheFontWorking)
{
    float before = be_plain_font->StringWidth("abc");
    // 0xff can't occur in UTF-8, and 0xc3 opens a two-byte sequence that 'b' does not continue.
    const char bad[] = {'a', (char)0xff, (char)0xc3, 'b', 0};
    EXPECT_GT(be_plain_font->StringWidth(bad), 0);
    EXPECT_FLOAT_EQ(be_plain_font->StringWidth("abc"), before);

    char* clean = NULL;
    int32 length = 0;
    BPrivate::SanitizeUTF8(bad, (int32)strlen(bad), &clean, &length);
    ASSERT_NE(clean, nullptr);
    // Each bad byte becomes U+FFFD, three bytes long, and 'b' survives: 1 + 3 + 3 + 1 = 8 bytes.
    // The literal is split because "\xbdb" would be read as one longer hex escape.
    EXPECT_STREQ(clean, "a\xef\xbf\xbd\xef\xbf\xbd"
                        "b");
    // The caller owns the returned buffer and frees it before the pointer is reused.
    free(clean);
    BPrivate::SanitizeUTF8("\xc3\xa9t\xc3\xa9", 5, &clean, &length);
    EXPECT_STREQ(clean, "\xc3\xa9t\xc3\xa9");
    free(clean);
}

} // namespace
