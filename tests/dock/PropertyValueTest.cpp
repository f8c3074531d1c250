/*
 * Checks the text notation of property values in both directions. ParseValue gets a text and the
 * type wanted, and must either fill in the value or refuse and leave it as it was. FormatValue
 * writes a value as text, which ParseValue must read back as an equal value.
 */
#include <gtest/gtest.h>

#include "PropertyValue.h"

namespace {

struct NotationCase
{
    const char* text;
    type_code type;
    PropertyValue expected;
};

TEST(PropertyValueTest, ReadsEachTypeInItsNotation)
{
    // In the hexadecimal form the pairs are red, green, blue and alpha, in either letter case: 0a,
    // 14, 1e and ff give 10, 20, 30 and 255.
    const NotationCase cases[] = {
        {"true", B_BOOL_TYPE, true},
        {"false", B_BOOL_TYPE, false},
        {"5000000", B_INT32_TYPE, static_cast<int32>(5000000)},
        {"-2147483648", B_INT32_TYPE, static_cast<int32>(INT32_MIN)},
        {"\"top\"", B_STRING_TYPE, BString("top")},
        {"\"\"", B_STRING_TYPE, BString("")},
        {"\"a \\\"b\\\" \\\\ \\n\\x01\"", B_STRING_TYPE, BString("a \"b\" \\ \n\x01")},
        {"rgb(10,20,30,255)", B_RGB_COLOR_TYPE, rgb_color{10, 20, 30, 255}},
        {"#0a141eff", B_RGB_COLOR_TYPE, rgb_color{10, 20, 30, 255}},
        {"#0A141E00", B_RGB_COLOR_TYPE, rgb_color{10, 20, 30, 0}},
    };
    for (const NotationCase& test : cases) {
        PropertyValue value;
        ASSERT_EQ(ParseValue(test.text, test.type, &value), B_OK) << test.text;
        EXPECT_EQ(value, test.expected) << test.text;
    }
}

TEST(PropertyValueTest, RefusesAnythingButOneWholeValue)
{
    // Several cases lie just past a limit: 2147483648 is one more than an int32 holds, and 256 one
    // more than a colour component. In the "end" case the last quote is escaped, so the string
    // never closes.
    const std::pair<const char*, type_code> cases[] = {
        {"True", B_BOOL_TYPE},
        {"1", B_BOOL_TYPE},
        {"", B_INT32_TYPE},
        {"12 ", B_INT32_TYPE},
        {"+12", B_INT32_TYPE},
        {"\t12", B_INT32_TYPE},
        {"2147483648", B_INT32_TYPE},
        {"0x10", B_INT32_TYPE},
        {"top", B_STRING_TYPE},
        {"\"open", B_STRING_TYPE},
        {"\"a\"b\"", B_STRING_TYPE},
        {"\"bad \\q\"", B_STRING_TYPE},
        {"\"nul \\x00\"", B_STRING_TYPE},
        {"\"end \\\"", B_STRING_TYPE},
        {"rgb(1,2,3)", B_RGB_COLOR_TYPE},
        {"rgb(1,2,3,256)", B_RGB_COLOR_TYPE},
        {"rgb(1, 2,3,4)", B_RGB_COLOR_TYPE},
        {"rgb(\t1,2,3,4)", B_RGB_COLOR_TYPE},
        {"rgb(+1,2,3,4)", B_RGB_COLOR_TYPE},
        {"rgb(0001,2,3,4)", B_RGB_COLOR_TYPE},
        {"rgb(1,2,3,4) ", B_RGB_COLOR_TYPE},
        {"#0a141e", B_RGB_COLOR_TYPE},
        {"#0a141eg0", B_RGB_COLOR_TYPE},
    };
    for (const auto& [text, type] : cases) {
        // A value set beforehand shows whether a refused text was partly stored.
        PropertyValue value = static_cast<int32>(7);
        EXPECT_EQ(ParseValue(text, type, &value), B_BAD_VALUE) << text;
        EXPECT_EQ(value, PropertyValue(static_cast<int32>(7))) << text;
    }
    PropertyValue value;
    // A type without a notation here gets its own error, distinct from that for malformed text.
    EXPECT_EQ(ParseValue("1.5", B_FLOAT_TYPE, &value), B_BAD_TYPE);
}

TEST(PropertyValueTest, FormattedValuesReadBackUnchanged)
{
    // The string mixes quotes, a tab, a backslash and a control character, which must survive the
    // trip through quoted text.
    const PropertyValue values[] = {
        true,
        static_cast<int32>(-17),
        BString("tab \"one\"\t\\ end\x7f"),
        rgb_color{0, 128, 255, 7},
    };
    for (const PropertyValue& original : values) {
        BString text = FormatValue(original);
        PropertyValue read;
        ASSERT_EQ(ParseValue(text.String(), TypeOfValue(original), &read), B_OK) << text.String();
        EXPECT_EQ(read, original) << text.String();
    }
    // Reading back would succeed with the "#" form too, so this pins which of the two colour
    // notations is written.
    EXPECT_STREQ(FormatValue(rgb_color{10, 20, 30, 255}).String(), "rgb(10,20,30,255)");
}

} // namespace
