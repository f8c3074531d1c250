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

} // namespace
