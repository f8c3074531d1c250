#include <String.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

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
    BString text("Gr\xc3\xbc\xc3\x9f"
                 "e"); // "Grüße"
    EXPECT_EQ(7, text.Length());
    EXPECT_EQ(5, text.CountChars());
}

TEST(StringTest, ComparisonIsBytewiseAndWorksBothWays)
{
    struct Case
    {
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

// Every form of adding text, on "abc": bounded forms take at most that many bytes, a NULL
// string or a count below one adds nothing, Insert takes a place from 0 to the length and
// ignores any other, and a string may be added to itself.
TEST(StringTest, AppendPrependAndInsertInEveryForm)
{
    struct Case
    {
        const char* name;
        std::function<BString&(BString&)> add;
        const char* expected;
    } cases[] = {
        {"+= BString", [](BString& s) -> BString& { return s += BString("de"); }, "abcde"},
        {"+= string", [](BString& s) -> BString& { return s += "de"; }, "abcde"},
        {"+= NULL", [](BString& s) -> BString& { return s += (const char*)NULL; }, "abc"},
        {"+= char", [](BString& s) -> BString& { return s += 'd'; }, "abcd"},
        {"Append BString", [](BString& s) -> BString& { return s.Append(BString("de")); }, "abcde"},
        {"Append string", [](BString& s) -> BString& { return s.Append("de"); }, "abcde"},
        {"Append NULL", [](BString& s) -> BString& { return s.Append((const char*)NULL); }, "abc"},
        {"Append BString, fewer bytes",
         [](BString& s) -> BString& { return s.Append(BString("defg"), 2); }, "abcde"},
        {"Append BString, more bytes than it has",
         [](BString& s) -> BString& { return s.Append(BString("de"), 5); }, "abcde"},
        {"Append BString, no bytes",
         [](BString& s) -> BString& { return s.Append(BString("de"), 0); }, "abc"},
        {"Append BString, -1 bytes",
         [](BString& s) -> BString& { return s.Append(BString("de"), -1); }, "abc"},
        {"Append string, fewer bytes", [](BString& s) -> BString& { return s.Append("defg", 2); },
         "abcde"},
        {"Append string, more bytes than it has",
         [](BString& s) -> BString& { return s.Append("de", 9); }, "abcde"},
        {"Append string, -2 bytes", [](BString& s) -> BString& { return s.Append("de", -2); },
         "abc"},
        {"Append NULL, some bytes",
         [](BString& s) -> BString& { return s.Append((const char*)NULL, 3); }, "abc"},
        {"Append chars", [](BString& s) -> BString& { return s.Append('x', 3); }, "abcxxx"},
        {"Append no chars", [](BString& s) -> BString& { return s.Append('x', 0); }, "abc"},
        {"Append -1 chars", [](BString& s) -> BString& { return s.Append('x', -1); }, "abc"},
        {"Append itself", [](BString& s) -> BString& { return s.Append(s); }, "abcabc"},
        {"Append part of itself", [](BString& s) -> BString& { return s.Append(s.String(), 2); },
         "abcab"},
        {"Prepend BString", [](BString& s) -> BString& { return s.Prepend(BString("xy")); },
         "xyabc"},
        {"Prepend string", [](BString& s) -> BString& { return s.Prepend("xy"); }, "xyabc"},
        {"Prepend NULL", [](BString& s) -> BString& { return s.Prepend((const char*)NULL); },
         "abc"},
        {"Prepend empty", [](BString& s) -> BString& { return s.Prepend(""); }, "abc"},
        {"Prepend itself", [](BString& s) -> BString& { return s.Prepend(s); }, "abcabc"},
        {"Insert at 0", [](BString& s) -> BString& { return s.Insert("xy", 0); }, "xyabc"},
        {"Insert at 1", [](BString& s) -> BString& { return s.Insert("xy", 1); }, "axybc"},
        {"Insert at the end", [](BString& s) -> BString& { return s.Insert("xy", 3); }, "abcxy"},
        {"Insert past the end", [](BString& s) -> BString& { return s.Insert("xy", 4); }, "abc"},
        {"Insert before 0", [](BString& s) -> BString& { return s.Insert("xy", -1); }, "abc"},
        {"Insert NULL", [](BString& s) -> BString& { return s.Insert(NULL, 1); }, "abc"},
        {"Insert itself", [](BString& s) -> BString& { return s.Insert(s.String(), 1); }, "aabcbc"},
    };
    for (const Case& testCase : cases) {
        BString text("abc");
        BString& result = testCase.add(text);
        EXPECT_EQ(&text, &result) << testCase.name;
        EXPECT_STREQ(testCase.expected, text.String()) << testCase.name;
        EXPECT_EQ((int32)strlen(testCase.expected), text.Length()) << testCase.name;
    }
}
