// Resource definitions (.rdef): every kind of value, and the errors a definition can have.
#include <ResourceDefinition.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

using BPrivate::ParseResourceDefinition;
using BPrivate::ResourceItem;

namespace {

// Feeds resource definition text to ParseResourceDefinition and compares the resulting items, or
// the error message, with what is expected. Single lines cover the value kinds, and separate tests
// look at the version record and at icons, whose text IconDefinition puts together. The error
// table ties each mistake to the line it is reported on, so the line layout of IconDefinition is
// part of what the tests rely on.
std::vector<uint8> Bytes(std::initializer_list<int> values)
{
    // Each int is narrowed to a byte, so characters and numbers up to 0xff can stand in one list.
    return std::vector<uint8>(values.begin(), values.end());
}

std::string IconDefinition(int width, int height, const std::vector<std::string>& rows)
{
    std::string text = "resource 'ICON' 1 \"i\" icon " + std::to_string(width) + " " +
                       std::to_string(height) + " {\n    color . 255\n    color x 7  # comment\n";
    for (const std::string& row : rows)
        text += "    row \"" + row + "\"\n";
    return text + "}\n";
}

} // namespace

TEST(ResourceDefinitionTest, EachValueKindGivesItsBytes)
{
    // Numbers are stored lowest byte first, so int32 -2 is fe ff ff ff, and a string gets a
    // closing NUL. A type may also be written as a number: 0x52415754 is 'RAWT' in ASCII. Spaces
    // may part the byte pairs, digits may be of either case, and no pairs at all give an empty
    // resource.
    struct Case
    {
        const char* line;
        type_code type;
        int32 id;
        const char* name;
        std::vector<uint8> data;
    } cases[] = {
        {"resource 'MIMS' 1 \"BEOS:APP_SIG\" string \"a/b\"", 'MIMS', 1, "BEOS:APP_SIG",
         Bytes({'a', '/', 'b', 0})},
        {"resource 'CSTR' 2 \"\" string \"\\t\\\"\\\\\\x41\\n\"", 'CSTR', 2, "",
         Bytes({'\t', '"', '\\', 'A', '\n', 0})},
        {"resource 'LONG' -7 \"n\" int32 -2", 'LONG', -7, "n", Bytes({0xfe, 0xff, 0xff, 0xff})},
        {"resource 'APPF' 1 \"f\" uint32 0x80000001", 'APPF', 1, "f", Bytes({1, 0, 0, 0x80})},
        {"resource 'LLNG' 3 \"w\" int64 0x0102030405060708", 'LLNG', 3, "w",
         Bytes({8, 7, 6, 5, 4, 3, 2, 1})},
        {"resource 'BOOL' 4 \"b\" bool false", 'BOOL', 4, "b", Bytes({0})},
        {"resource 0x52415754 5 \"r\" bytes 00ff 7F", 'RAWT', 5, "r", Bytes({0, 0xff, 0x7f})},
        {"  resource 'RAWT' 6 \"e\" bytes   # nothing at all", 'RAWT', 6, "e", Bytes({})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        std::vector<ResourceItem> items;
        std::string error;
        // The message is printed if parsing fails, and the item is read only once there is exactly
        // one.
        ASSERT_EQ(ParseResourceDefinition(test.line, &items, &error), B_OK) << error;
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].type, test.type);
        EXPECT_EQ(items[0].id, test.id);
        EXPECT_EQ(items[0].name, test.name);
        EXPECT_EQ(items[0].data, test.data);
    }
}

TEST(ResourceDefinitionTest, VersionsAreTwoRecords)
{
    std::vector<ResourceItem> items;
    std::string error;
    ASSERT_EQ(ParseResourceDefinition(
                  "resource 'APPV' 1 \"v\" version 1 2 3 5 7 \"short\" \"long\"", &items, &error),
              B_OK)
        << error;
    ASSERT_EQ(items.size(), 1u);
    const std::vector<uint8>& data = items[0].data;
    // Two records of 340 bytes: five 4-byte numbers (20), a short text of 64 and a long text of
    // 256. That puts the short text at 20, the long one at 20 + 64 = 84 and the second record at
    // 340.
    ASSERT_EQ(data.size(), 680u);
    EXPECT_EQ(std::vector<uint8>(data.begin(), data.begin() + 20),
              Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 7, 0, 0, 0}));
    // Built from a bare pointer, so the comparison ends at the NUL that must follow the text in
    // its field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[20])), "short");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[84])), "long");
    for (size_t i = 340; i < 680; i++)
        ASSERT_EQ(data[i], 0) << "the system version is all zero, byte " << i;
}

TEST(ResourceDefinitionTest, IconsMapEachCharacterToItsIndex)
{
    std::vector<ResourceItem> items;
    std::string error;
    ASSERT_EQ(ParseResourceDefinition(IconDefinition(3, 2, {"x..", ".xx"}), &items, &error), B_OK)
        << error;
    ASSERT_EQ(items.size(), 1u);
    // One byte per pixel, row after row from the top: "x.." gives 7 255 255 and ".xx" gives 255 7
    // 7.
    EXPECT_EQ(items[0].data, Bytes({7, 255, 255, 255, 7, 7}));
}

TEST(ResourceDefinitionTest, ErrorsNameTheirLine)
{
    struct Case
    {
        std::string text;
        const char* error;
    } cases[] = {
        {"resourc 'MIMS' 1 \"n\" string \"x\"", "1: a line starts"},
        {"\nresource 'MIM' 1 \"n\" string \"x\"", "2: a type code has four"},
        {"resource 'MIMS' x \"n\" string \"x\"", "1: \"x\" is not a number"},
        {"resource 'MIMS' 4294967296 \"n\" string \"x\"", "1: 4294967296 is out of range"},
        {"resource 'MIMS' 1 n string \"x\"", "1: the name is a quoted text"},
        {"resource 'MIMS' 1 \"" + std::string(256, 'n') + "\" string \"x\"", "1: the name is"},
        {"resource 'MIMS' 1 \"n\" string \"x", "1: unterminated text"},
        {"resource 'MIMS' 1 \"n\" string \"\\q\"", "1: unknown escape"},
        {"resource 'MIMS' 1 \"n\" string x", "1: a string is a quoted text"},
        {"resource 'MIMS' 1 \"n\" text \"x\"", "1: unknown value kind"},
        {"resource 'MIMS' 1 \"n\" int32 1 2", "1: int32 takes one value"},
        {"resource 'LONG' 1 \"n\" int32 2147483648", "1: 2147483648 is out of range"},
        {"resource 'LONG' 1 \"n\" bytes 0g", "1: bytes are pairs"},
        {"resource 'LONG' 1 \"n\" bytes 012", "1: bytes are pairs"},
        {"resource 'BOOL' 1 \"n\" bool yes", "1: a bool is true or false"},
        {"resource 'APPV' 1 \"v\" version 1 2 3 \"s\" \"l\"", "1: version MAJOR"},
        {"resource 'APPV' 1 \"v\" version 0 0 0 0 0 \"" + std::string(64, 's') + "\" \"\"",
         "1: a version text is too long"},
        {"resource 'LONG' 1 \"a\" int32 1\nresource 'LONG' 1 \"b\" int32 2", "2: a resource"},
        {IconDefinition(3, 2, {"x..", ".x"}), "5: a row is 3 pixels wide"},
        {IconDefinition(3, 2, {"x..", ".y."}), "5: no color for 'y'"},
        {IconDefinition(3, 2, {"x.."}), "5: the icon has 1 rows, not 2"},
        {IconDefinition(3, 1, {"x..", "x.."}), "5: more rows than"},
        {"resource 'ICON' 1 \"i\" icon 2 1 {\n    row \"..\"\n", "2: no color for '.'"},
        {"resource 'ICON' 1 \"i\" icon 1 1 {\n    color . 255\n    row \".\"\n",
         "3: the icon is not closed"},
        {"resource 'ICON' 1 \"i\" icon 1 1 {\n    color . 256\n", "2: 256 is out of range"},
        {"resource 'ICON' 1 \"i\" icon 0 1 {\n}", "1: 0 is out of range"},
        {"resource 'ICON' 1 \"i\" icon 1 1\n", "1: icon WIDTH HEIGHT { expected"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        std::vector<ResourceItem> items;
        std::string error;
        EXPECT_EQ(ParseResourceDefinition(test.text, &items, &error), B_BAD_VALUE);
        // Searching backwards from position 0 can match only at the very start, so "1:" is not
        // found inside some later part of the message.
        EXPECT_EQ(error.rfind(test.error, 0), 0u) << "got: " << error;
        EXPECT_TRUE(items.empty()) << "nothing half-parsed is kept";
    }
}
