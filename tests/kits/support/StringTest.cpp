#include <String.h>

#include <gtest/gtest.h>

TEST(StringTest, EmptyStringsNeverGiveNull)
{
    BString empty;
    BString fromNull(static_cast<const char*>(NULL));
    EXPECT_STREQ("", empty.String());
    EXPECT_STREQ("", fromNull.String());
    EXPECT_EQ(0, fromNull.Length());
}

TEST(StringTest, CopiesAreIndependent)
{
    BString original("Mail");
    BString copy(original);
    copy << " box";
    EXPECT_STREQ("Mail", original.String());
    EXPECT_STREQ("Mail box", copy.String());

    BString assigned;
    assigned = original;
    assigned.SetTo("Other");
    EXPECT_STREQ("Mail", original.String());
}

TEST(StringTest, LengthCountsBytesAndCountCharsCountsUtf8Characters)
{
    BString text("Gr\xc3\xbc\xc3\x9f" "e");  // "Grüße"
    EXPECT_EQ(7, text.Length());
    EXPECT_EQ(5, text.CountChars());
}

TEST(StringTest, ComparisonIsBytewiseAndWorksBothWays)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"abc", "abc", 0}, {"abc", "abd", -1}, {"abcd", "abc", 1}, {"", "a", -1}, {"B", "a", -1},
    };
    for (const Case& c : cases) {
        BString a(c.a);
        EXPECT_EQ(c.expected, a.Compare(c.b)) << c.a << " vs " << c.b;
        EXPECT_EQ(c.expected == 0, a == c.b);
        EXPECT_EQ(c.expected == 0, c.b == a);
        EXPECT_EQ(c.expected < 0, a < BString(c.b));
    }
    EXPECT_EQ(0, BString("Dock").ICompare("dOCK"));
}

TEST(StringTest, BoundedConstructionAndTruncation)
{
    EXPECT_STREQ("Doc", BString("Dock", 3).String());
    EXPECT_STREQ("Dock", BString("Dock", 99).String());
    BString text("Vantrel");
    text.Truncate(3);
    EXPECT_STREQ("Van", text.String());
    EXPECT_EQ(0, text.ByteAt(10));
}

TEST(StringTest, StreamingNumbers)
{
    BString text;
    text << "n=" << int32(-5) << " u=" << uint32(7) << " f=" << 1.5f;
    EXPECT_STREQ("n=-5 u=7 f=1.50", text.String());
}

TEST(StringTest, FindAndReplace)
{
    BString text("tab of tab");
    EXPECT_EQ(0, text.FindFirst("tab"));
    EXPECT_EQ(7, text.FindLast("tab"));
    EXPECT_EQ(B_ERROR, text.FindFirst("dock"));
    text.ReplaceAll("tab", "tabs");
    EXPECT_STREQ("tabs of tabs", text.String());
}
