// A tab's name as the dock shows it: every control character a space, everything else kept.
#include <gtest/gtest.h>

#include <string>

#include "TabLabel.h"

namespace {

struct PrintableCase
{
    std::string name;
    std::string shown;
};

TEST(TabLabelTest, ShowsEachControlCharacterAsASpace)
{
    const PrintableCase cases[] = {
        {"", ""},
        {"Mail", "Mail"},
        {"Line1\nLine2", "Line1 Line2"},
        {"\r\n\t\x01\x1b[31mred", "     [31mred"},
        {"del\x7f", "del "},
        // U+0085 and U+009F, C1 controls, each one space; U+00A0 and U+00E9 stay.
        {"a\xc2\x85z\xc2\x9f", "a z "},
        {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},
        // A lone lead byte at the end is left as it is.
        {"end\xc2", "end\xc2"},
        {"\xe2\x9c\x93 done", "\xe2\x9c\x93 done"},
    };
    for (const PrintableCase& each : cases)
        EXPECT_EQ(std::string(TabLabel::Printable(each.name.c_str()).String()), each.shown)
            << each.name;
    EXPECT_EQ(std::string(TabLabel::Printable(NULL).String()), "");
}

// One unit of width per character, however many bytes it takes.
float CharacterCount(const char* text)
{
    float count = 0;
    for (const char* byte = text; *byte != '\0'; byte++) {
        if ((static_cast<unsigned char>(*byte) & 0xc0) != 0x80)
            count++;
    }
    return count;
}

struct FitCase
{
    std::string label;
    float room;
    std::string shown;
};

TEST(TabLabelTest, CutsALabelTooWideToAnEllipsis)
{
    const std::string ellipsis = TabLabel::kEllipsis;
    const FitCase cases[] = {
        {"Mail", 4, "Mail"},
        {"Mail", 10, "Mail"},
        {"", 0, ""},
        {"Mailbox", 5, "Mail" + ellipsis},
        {"Mailbox", 1, ellipsis},
        {"Mailbox", 0.5f, ""},
        // Cut between characters, never inside one.
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9" + ellipsis},
    };
    for (const FitCase& each : cases) {
        EXPECT_EQ(
            std::string(TabLabel::Fit(each.label.c_str(), each.room, CharacterCount).String()),
            each.shown)
            << each.label << " in " << each.room;
    }
}

} // namespace
