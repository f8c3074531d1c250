/*
 * Checks BString one family of operations at a time: construction, comparison, search, adding,
 * removing, replacing, escaping, moving parts out and writing into the buffer. Most tests walk a
 * table whose rows hold a call and its expected result. Rows that edit get a fresh string each and
 * must return a reference to that same string; the later tables of this kind share EditCase and
 * ExpectEdits. Much of what the rows pin down is the treatment of odd arguments: NULL, empty text,
 * negative counts and places outside the string.
 */
#include <String.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

TEST(StringTest, EmptyStringsNeverGiveNull)
{
    BString empty;
    // The cast makes NULL a C string, so that this constructor is chosen. NULL then counts as
    // empty text.
    BString fromNull(static_cast<const char*>(NULL));
    EXPECT_STREQ("", empty.String());
    EXPECT_STREQ("", fromNull.String());
    EXPECT_EQ(0, fromNull.Length());
}

TEST(StringTest, CopiesAreIndependent)
{
    BString original("Mail");
    BString copy(original);
    // Changing the copy must not reach the original, whether or not the two share their bytes
    // until then.
    copy << " box";
    EXPECT_STREQ("Mail", original.String());
    EXPECT_STREQ("Mail box", copy.String());

    BString assigned;
    assigned = original;
    // The same holds after an assignment: replacing the text of one leaves the other alone.
    assigned.SetTo("Other");
    EXPECT_STREQ("Mail", original.String());
}

TEST(StringTest, LengthCountsBytesAndCountCharsCountsUtf8Characters)
{
    // The literal is split because a hex escape takes in every hex digit that follows it, and e is
    // one. Written together, the last escape would run on into the e.
    BString text("Gr\xc3\xbc\xc3\x9f"
                 "e"); // "Grüße"
    // G, r and e take one byte each and the two other letters two each, which makes 7 bytes but 5
    // characters.
    EXPECT_EQ(7, text.Length());
    EXPECT_EQ(5, text.CountChars());
}

TEST(StringTest, ComparisonIsBytewiseAndWorksBothWays)
{
    struct Case
    {
        const char* a;
        const char* b;
        // Compare is held to exactly -1, 0 or 1, not just to the sign. "B" comes before "a"
        // because its byte is smaller (0x42 against 0x61), and a longer string comes after its own
        // beginning.
        int expected;
    } cases[] = {
        {"abc", "abc", 0}, {"abc", "abd", -1}, {"abcd", "abc", 1}, {"", "a", -1}, {"B", "a", -1},
    };
    for (const Case& c : cases) {
        BString a(c.a);
        EXPECT_EQ(c.expected, a.Compare(c.b)) << c.a << " vs " << c.b;
        EXPECT_EQ(c.expected == 0, a == c.b);
        // The C string stands on the left here, where a member operator of BString could not take
        // it as its own object.
        EXPECT_EQ(c.expected == 0, c.b == a);
        EXPECT_EQ(c.expected < 0, a < BString(c.b));
    }
    EXPECT_EQ(0, BString("Dock").ICompare("dOCK"));
}

TEST(StringTest, BoundedConstructionAndTruncation)
{
    EXPECT_STREQ("Doc", BString("Dock", 3).String());
    // The limit is an upper bound: the copy ends at the terminator after 4 bytes and does not read
    // on to 99.
    EXPECT_STREQ("Dock", BString("Dock", 99).String());
    BString text("Vantrel");
    text.Truncate(3);
    EXPECT_STREQ("Van", text.String());
    // The string now has 3 bytes. A place outside it gives 0 and is not read from memory.
    EXPECT_EQ(0, text.ByteAt(10));
}

TEST(StringTest, StreamingNumbers)
{
    BString text;
    // The casts choose the integer forms. A float is written with two decimals, so 1.5f becomes
    // 1.50.
    text << "n=" << int32(-5) << " u=" << uint32(7) << " f=" << 1.5f;
    EXPECT_STREQ("n=-5 u=7 f=1.50", text.String());
}

TEST(StringTest, FindAndReplace)
{
    BString text("tab of tab");
    EXPECT_EQ(0, text.FindFirst("tab"));
    // The place is counted from the start of the string even when the search runs from its end.
    EXPECT_EQ(7, text.FindLast("tab"));
    EXPECT_EQ(B_ERROR, text.FindFirst("dock"));
    // The new text contains the old one, so the search has to go on behind what was put in;
    // otherwise it would find the same place again and again.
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
        // The lambdas spell out the reference as their return type. Without it they would return a
        // copy, and the check that the same string comes back would be pointless.
        std::function<BString&(BString&)> add;
        // For a negative place, Insert leaves out that many bytes from the front of the new text:
        // "xy" at -1 loses the x and gives "yabc", and at -5 nothing of it is left. Where a string
        // is added to itself, the source lies in the buffer that is being changed, so its bytes
        // must be taken as they were before: "abc" inserted into itself at 1 is a, abc, bc, thus
        // "aabcbc".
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
        {"Insert before 0", [](BString& s) -> BString& { return s.Insert("xy", -1); }, "yabc"},
        {"Insert far before 0", [](BString& s) -> BString& { return s.Insert("xy", -5); }, "abc"},
        {"Insert NULL", [](BString& s) -> BString& { return s.Insert(NULL, 1); }, "abc"},
        {"Insert itself", [](BString& s) -> BString& { return s.Insert(s.String(), 1); }, "aabcbc"},
    };
    for (const Case& testCase : cases) {
        BString text("abc");
        BString& result = testCase.add(text);
        // The addresses are compared because an equal copy would not do: calls can be chained only
        // if each one hands back the string it changed.
        EXPECT_EQ(&text, &result) << testCase.name;
        EXPECT_STREQ(testCase.expected, text.String()) << testCase.name;
        // The stored length is checked apart from the text, since the comparison above stops at
        // the first zero byte and would not notice a length that is too large.
        EXPECT_EQ((int32)strlen(testCase.expected), text.Length()) << testCase.name;
    }
}

namespace {

// One row for ExpectEdits. It differs from the table above in carrying its own starting text, so
// one table can mix strings of different shapes.
struct EditCase
{
    const char* name;
    const char* before;
    // Has to return the string it was given, by reference, because ExpectEdits compares the
    // addresses.
    std::function<BString&(BString&)> edit;
    const char* expected;
};

// Runs each edit on its own string and checks that it returns the string it changed.
void ExpectEdits(const std::vector<EditCase>& cases)
{
    // A failed row is reported with its name and does not stop the rows after it, as only EXPECT
    // checks are used.
    for (const EditCase& testCase : cases) {
        BString text(testCase.before);
        BString& result = testCase.edit(text);
        EXPECT_EQ(&text, &result) << testCase.name;
        EXPECT_STREQ(testCase.expected, text.String()) << testCase.name;
        EXPECT_EQ((int32)strlen(testCase.expected), text.Length()) << testCase.name;
    }
}

} // namespace

// Every search form on one text: offsets, both ends, NULL, the empty string, offsets outside
// the string and case.
TEST(StringTest, FindInEveryForm)
{
    // The matches for the text in lower case start at 0 and 8, the one in upper case at 4, and the
    // length is 11. The string is const, so all rows can share it without one affecting the next.
    const BString text("abc ABC abc");
    struct Case
    {
        const char* name;
        // The offset of FindFirst is where the search begins. From 1 the match at 0 is out of
        // reach and the answer is 8; from 9 only "bc" is left and the answer is B_ERROR. A
        // negative offset or one past the end finds nothing, and the empty string is found at the
        // offset itself.
        std::function<int32()> find;
        // The offset of FindLast is a limit which a match may touch but not cross. The match at 8
        // ends at 11, so a limit of 11 gives 8 while 10 falls back to 0; ignoring case, 10 gives
        // 4. A limit past the end counts as the end, so 99 gives 8. B_ERROR means not found, while
        // a NULL pattern is told apart as B_BAD_VALUE.
        int32 expected;
    } cases[] = {
        {"FindFirst string", [&] { return text.FindFirst("abc"); }, 0},
        {"FindFirst BString", [&] { return text.FindFirst(BString("c A")); }, 2},
        {"FindFirst from offset", [&] { return text.FindFirst("abc", 1); }, 8},
        {"FindFirst BString from offset", [&] { return text.FindFirst(BString("abc"), 8); }, 8},
        {"FindFirst from past the match", [&] { return text.FindFirst("abc", 9); }, B_ERROR},
        {"FindFirst from a negative offset", [&] { return text.FindFirst("abc", -10); }, B_ERROR},
        {"FindFirst from the end", [&] { return text.FindFirst("abc", 11); }, B_ERROR},
        {"FindFirst from past the end", [&] { return text.FindFirst("c", 40); }, B_ERROR},
        {"FindFirst missing", [&] { return text.FindFirst("abd"); }, B_ERROR},
        {"FindFirst longer than the text", [&] { return text.FindFirst("abc ABC abc abc"); },
         B_ERROR},
        {"FindFirst NULL", [&] { return text.FindFirst((const char*)NULL); }, B_BAD_VALUE},
        {"FindFirst empty", [&] { return text.FindFirst(""); }, 0},
        {"FindFirst empty from offset", [&] { return text.FindFirst("", 4); }, 4},
        {"FindFirst is case-sensitive", [&] { return text.FindFirst("ABC"); }, 4},
        {"FindFirst char", [&] { return text.FindFirst('c'); }, 2},
        {"FindFirst char from offset", [&] { return text.FindFirst('c', 3); }, 10},
        {"FindFirst char from a negative offset", [&] { return text.FindFirst('a', -1); }, B_ERROR},
        {"FindFirst char missing", [&] { return text.FindFirst('z'); }, B_ERROR},
        {"FindLast string", [&] { return text.FindLast("abc"); }, 8},
        {"FindLast BString", [&] { return text.FindLast(BString("ab")); }, 8},
        {"FindLast before an offset", [&] { return text.FindLast("abc", 10); }, 0},
        {"FindLast ending at the offset", [&] { return text.FindLast("abc", 11); }, 8},
        {"FindLast BString before an offset", [&] { return text.FindLast(BString("bc"), 3); }, 1},
        {"FindLast before 0", [&] { return text.FindLast("abc", 0); }, B_ERROR},
        {"FindLast before a negative offset", [&] { return text.FindLast("abc", -1); }, B_ERROR},
        {"FindLast before past the end", [&] { return text.FindLast("abc", 99); }, 8},
        {"FindLast NULL", [&] { return text.FindLast((const char*)NULL); }, B_BAD_VALUE},
        {"FindLast missing", [&] { return text.FindLast("cab"); }, B_ERROR},
        {"FindLast char", [&] { return text.FindLast('a'); }, 8},
        {"FindLast char before an offset", [&] { return text.FindLast('a', 8); }, 0},
        {"FindLast char before 0", [&] { return text.FindLast('a', 0); }, B_ERROR},
        {"IFindFirst", [&] { return text.IFindFirst("bC a"); }, 1},
        {"IFindFirst BString", [&] { return text.IFindFirst(BString("ABC")); }, 0},
        {"IFindFirst from offset", [&] { return text.IFindFirst("abc", 1); }, 4},
        {"IFindFirst BString from offset", [&] { return text.IFindFirst(BString("Abc"), 5); }, 8},
        {"IFindFirst NULL", [&] { return text.IFindFirst((const char*)NULL); }, B_BAD_VALUE},
        {"IFindFirst from a negative offset", [&] { return text.IFindFirst("abc", -2); }, B_ERROR},
        {"IFindLast", [&] { return text.IFindLast("ABC"); }, 8},
        {"IFindLast BString", [&] { return text.IFindLast(BString("aBc")); }, 8},
        {"IFindLast before an offset", [&] { return text.IFindLast("abc", 10); }, 4},
        {"IFindLast BString before an offset", [&] { return text.IFindLast(BString("ABC"), 7); },
         4},
        {"IFindLast NULL", [&] { return text.IFindLast((const char*)NULL); }, B_BAD_VALUE},
        {"IFindLast missing", [&] { return text.IFindLast("abd"); }, B_ERROR},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(testCase.expected, testCase.find()) << testCase.name;
}

// A place past the end is ignored, but a negative one cuts the front of what is inserted, for all
// kinds of source: "xyz" at -2 leaves z, and three x at -1 leave two. With "INSERTED" at -1 in an
// empty string, "NSERTED" remains.
TEST(StringTest, InsertAndPrependInEveryForm)
{
    // The last number is the place in the string, the one before it the count, and a third one in
    // front is the offset in the source. Insert("wxyz", 1, 2, 3) takes two bytes from offset 1,
    // "xy", and puts them at 3, giving "abcxy". A count larger than the source has left is cut:
    // five bytes from offset 2 are just "yz". A count below one, or a source offset outside the
    // source, inserts nothing.
    ExpectEdits({
        {"Insert into empty before 0", "",
         [](BString& s) -> BString& { return s.Insert("INSERTED", -1); }, "NSERTED"},
        {"Insert BString", "abc", [](BString& s) -> BString& { return s.Insert(BString("xy"), 1); },
         "axybc"},
        {"Insert BString before 0", "abc",
         [](BString& s) -> BString& { return s.Insert(BString("xyz"), -2); }, "zabc"},
        {"Insert BString past the end", "abc",
         [](BString& s) -> BString& { return s.Insert(BString("xy"), 4); }, "abc"},
        {"Insert bytes", "abc", [](BString& s) -> BString& { return s.Insert("wxyz", 2, 1); },
         "awxbc"},
        {"Insert more bytes than there are", "abc",
         [](BString& s) -> BString& { return s.Insert("xy", 9, 3); }, "abcxy"},
        {"Insert no bytes", "abc", [](BString& s) -> BString& { return s.Insert("xy", 0, 1); },
         "abc"},
        {"Insert -1 bytes", "abc", [](BString& s) -> BString& { return s.Insert("xy", -1, 1); },
         "abc"},
        {"Insert BString bytes", "abc",
         [](BString& s) -> BString& { return s.Insert(BString("wxyz"), 3, 0); }, "wxyabc"},
        {"Insert bytes from an offset", "abc",
         [](BString& s) -> BString& { return s.Insert("wxyz", 1, 2, 3); }, "abcxy"},
        {"Insert BString bytes from an offset", "abc",
         [](BString& s) -> BString& { return s.Insert(BString("wxyz"), 2, 5, 0); }, "yzabc"},
        {"Insert from past the source's end", "abc",
         [](BString& s) -> BString& { return s.Insert("wxyz", 7, 2, 0); }, "abc"},
        {"Insert from a negative source offset", "abc",
         [](BString& s) -> BString& { return s.Insert("wxyz", -1, 2, 0); }, "abc"},
        {"Insert bytes of itself", "abc",
         [](BString& s) -> BString& { return s.Insert(s, 1, 2, 3); }, "abcbc"},
        {"Insert chars", "abc", [](BString& s) -> BString& { return s.Insert('x', 2, 1); },
         "axxbc"},
        {"Insert chars at the end", "abc",
         [](BString& s) -> BString& { return s.Insert('x', 1, 3); }, "abcx"},
        {"Insert chars before 0", "abc",
         [](BString& s) -> BString& { return s.Insert('x', 3, -1); }, "xxabc"},
        {"Insert chars past the end", "abc",
         [](BString& s) -> BString& { return s.Insert('x', 3, 4); }, "abc"},
        {"Insert no chars", "abc", [](BString& s) -> BString& { return s.Insert('x', 0, 1); },
         "abc"},
        {"Prepend bytes", "abc", [](BString& s) -> BString& { return s.Prepend("xyz", 2); },
         "xyabc"},
        {"Prepend more bytes than there are", "abc",
         [](BString& s) -> BString& { return s.Prepend("xy", 7); }, "xyabc"},
        {"Prepend -1 bytes", "abc", [](BString& s) -> BString& { return s.Prepend("xy", -1); },
         "abc"},
        {"Prepend NULL bytes", "abc",
         [](BString& s) -> BString& { return s.Prepend((const char*)NULL, 2); }, "abc"},
        {"Prepend BString bytes", "abc",
         [](BString& s) -> BString& { return s.Prepend(BString("xyz"), 1); }, "xabc"},
        {"Prepend chars", "abc", [](BString& s) -> BString& { return s.Prepend('x', 2); }, "xxabc"},
        {"Prepend no chars", "abc", [](BString& s) -> BString& { return s.Prepend('x', -3); },
         "abc"},
    });
}

// Removing by place and by pattern both leave the string alone when there is nothing to remove: a
// start at the end, a count of 0, a missing pattern, or a NULL or empty one.
TEST(StringTest, RemoveInEveryForm)
{
    // Unlike Insert, Remove moves a negative start to 0 and keeps the full count: (-3, 5) takes "a
    // Str" from "a String" and leaves "ing". A count that runs past the end stops there. RemoveAll
    // goes through the text once: in "aabb" it takes the middle "ab", and the "ab" formed by the
    // outer letters stays. Matches do not overlap, so "aaaa" holds "aa" twice. RemoveSet treats
    // its argument as single bytes, not as a pattern.
    ExpectEdits({
        {"Remove from a negative place", "a String",
         [](BString& s) -> BString& { return s.Remove(-3, 5); }, "ing"},
        {"Remove in the middle", "a String", [](BString& s) -> BString& { return s.Remove(2, 3); },
         "a ing"},
        {"Remove past the end", "a String", [](BString& s) -> BString& { return s.Remove(5, 10); },
         "a Str"},
        {"Remove from the end", "a String", [](BString& s) -> BString& { return s.Remove(8, 1); },
         "a String"},
        {"Remove nothing", "a String", [](BString& s) -> BString& { return s.Remove(1, 0); },
         "a String"},
        {"RemoveFirst", "abc abc", [](BString& s) -> BString& { return s.RemoveFirst("bc"); },
         "a abc"},
        {"RemoveFirst BString", "abc abc",
         [](BString& s) -> BString& { return s.RemoveFirst(BString("abc ")); }, "abc"},
        {"RemoveFirst missing", "abc", [](BString& s) -> BString& { return s.RemoveFirst("x"); },
         "abc"},
        {"RemoveFirst NULL", "abc",
         [](BString& s) -> BString& { return s.RemoveFirst((const char*)NULL); }, "abc"},
        {"RemoveLast", "abc abc", [](BString& s) -> BString& { return s.RemoveLast("bc"); },
         "abc a"},
        {"RemoveLast BString", "abc abc",
         [](BString& s) -> BString& { return s.RemoveLast(BString(" abc")); }, "abc"},
        {"RemoveAll", "abcabcab", [](BString& s) -> BString& { return s.RemoveAll("ab"); }, "cc"},
        {"RemoveAll BString", "aaaa",
         [](BString& s) -> BString& { return s.RemoveAll(BString("aa")); }, ""},
        {"RemoveAll leaves what removing joins", "aabb",
         [](BString& s) -> BString& { return s.RemoveAll("ab"); }, "ab"},
        {"RemoveAll empty", "abc", [](BString& s) -> BString& { return s.RemoveAll(""); }, "abc"},
        {"RemoveSet", "a-b_c-d", [](BString& s) -> BString& { return s.RemoveSet("-_"); }, "abcd"},
        {"RemoveSet NULL", "a-b", [](BString& s) -> BString& { return s.RemoveSet(NULL); }, "a-b"},
    });
}

TEST(StringTest, ReplaceInEveryForm)
{
    // The count limits the replacements and the offset says where the search starts: Replace("a",
    // "b", 2, 1) on "a.a.a.a" skips the a at 0, changes those at 2 and 4 and gives "a.b.b.a".
    // ReplaceAll takes a negative offset as 0, where FindFirst would find nothing. When the
    // replacement is the string itself, its old content is used throughout, so "abab" becomes
    // "abababab". ReplaceSet puts the whole replacement in for each single byte of the set.
    ExpectEdits({
        {"ReplaceAll with NULL", "abc abc abc",
         [](BString& s) -> BString& { return s.ReplaceAll("abc", NULL); }, "  "},
        {"ReplaceAll from an offset", "abc abc abc",
         [](BString& s) -> BString& { return s.ReplaceAll("abc", "x", 1); }, "abc x x"},
        {"ReplaceAll from a negative offset", "abc abc",
         [](BString& s) -> BString& { return s.ReplaceAll("abc", "x", -4); }, "x x"},
        {"ReplaceAll from past the end", "abc",
         [](BString& s) -> BString& { return s.ReplaceAll("abc", "x", 5); }, "abc"},
        {"ReplaceAll does not search what it put in", "aa",
         [](BString& s) -> BString& { return s.ReplaceAll("a", "aa"); }, "aaaa"},
        {"ReplaceAll NULL", "abc",
         [](BString& s) -> BString& { return s.ReplaceAll((const char*)NULL, "x"); }, "abc"},
        {"ReplaceAll empty", "abc", [](BString& s) -> BString& { return s.ReplaceAll("", "x"); },
         "abc"},
        {"ReplaceFirst", "abc abc",
         [](BString& s) -> BString& { return s.ReplaceFirst("b", "BB"); }, "aBBc abc"},
        {"ReplaceLast", "abc abc", [](BString& s) -> BString& { return s.ReplaceLast("b", "BB"); },
         "abc aBBc"},
        {"ReplaceLast with NULL", "abc abc",
         [](BString& s) -> BString& { return s.ReplaceLast("abc", NULL); }, "abc "},
        {"Replace a count", "a.a.a.a",
         [](BString& s) -> BString& { return s.Replace("a", "b", 2); }, "b.b.a.a"},
        {"Replace a count from an offset", "a.a.a.a",
         [](BString& s) -> BString& { return s.Replace("a", "b", 2, 1); }, "a.b.b.a"},
        {"Replace none", "a.a", [](BString& s) -> BString& { return s.Replace("a", "b", 0); },
         "a.a"},
        {"Replace a negative count", "a.a",
         [](BString& s) -> BString& { return s.Replace("a", "b", -1); }, "a.a"},
        {"Replace more than there are", "a.a",
         [](BString& s) -> BString& { return s.Replace("a", "bc", 5); }, "bc.bc"},
        {"Replace with itself", "abab",
         [](BString& s) -> BString& { return s.ReplaceAll("ab", s.String()); }, "abababab"},
        {"ReplaceFirst char", "a.a.a",
         [](BString& s) -> BString& { return s.ReplaceFirst('a', 'x'); }, "x.a.a"},
        {"ReplaceLast char", "a.a.a",
         [](BString& s) -> BString& { return s.ReplaceLast('a', 'x'); }, "a.a.x"},
        {"ReplaceAll char", "a.a.a", [](BString& s) -> BString& { return s.ReplaceAll('a', 'x'); },
         "x.x.x"},
        {"ReplaceAll char from an offset", "a.a.a",
         [](BString& s) -> BString& { return s.ReplaceAll('a', 'x', 2); }, "a.x.x"},
        {"Replace char a count", "a.a.a",
         [](BString& s) -> BString& { return s.Replace('a', 'x', 2); }, "x.x.a"},
        {"Replace char a count from an offset", "a.a.a",
         [](BString& s) -> BString& { return s.Replace('a', 'x', 1, 1); }, "a.x.a"},
        {"IReplaceFirst", "aBc ABC",
         [](BString& s) -> BString& { return s.IReplaceFirst("abc", "x"); }, "x ABC"},
        {"IReplaceLast", "aBc ABC abd",
         [](BString& s) -> BString& { return s.IReplaceLast("abc", "x"); }, "aBc x abd"},
        {"IReplaceAll", "aBc ABC abc",
         [](BString& s) -> BString& { return s.IReplaceAll("ABC", "x"); }, "x x x"},
        {"IReplaceAll from an offset", "aBc ABC abc",
         [](BString& s) -> BString& { return s.IReplaceAll("abc", "x", 3); }, "aBc x x"},
        {"IReplace a count", "aBc ABC abc",
         [](BString& s) -> BString& { return s.IReplace("abc", "x", 2); }, "x x abc"},
        {"IReplace a count from an offset", "aBc ABC abc",
         [](BString& s) -> BString& { return s.IReplace("abc", "x", 1, 1); }, "aBc x abc"},
        {"IReplaceFirst char", "xAa",
         [](BString& s) -> BString& { return s.IReplaceFirst('a', '-'); }, "x-a"},
        {"IReplaceLast char", "Aax",
         [](BString& s) -> BString& { return s.IReplaceLast('A', '-'); }, "A-x"},
        {"IReplaceAll char", "AaA", [](BString& s) -> BString& { return s.IReplaceAll('a', '-'); },
         "---"},
        {"IReplaceAll char from an offset", "AaA",
         [](BString& s) -> BString& { return s.IReplaceAll('a', '-', 1); }, "A--"},
        {"IReplace char a count", "AaA",
         [](BString& s) -> BString& { return s.IReplace('a', '-', 2); }, "--A"},
        {"IReplace char a count from an offset", "AaAa",
         [](BString& s) -> BString& { return s.IReplace('A', '-', 2, 1); }, "A--a"},
        {"ReplaceSet char", "a-b_c", [](BString& s) -> BString& { return s.ReplaceSet("-_", ' '); },
         "a b c"},
        {"ReplaceSet string", "a-b_c",
         [](BString& s) -> BString& { return s.ReplaceSet("-_", "::"); }, "a::b::c"},
        {"ReplaceSet NULL string", "a-b_c",
         [](BString& s) -> BString& { return s.ReplaceSet("-_", (const char*)NULL); }, "abc"},
        {"ReplaceSet NULL set", "a-b",
         [](BString& s) -> BString& { return s.ReplaceSet(NULL, ' '); }, "a-b"},
    });
}

// Capitalizing also lowers the letters that follow the first one. For CapitalizeEachWord anything
// that is not a letter ends a word, so the digit in "bar2baz" starts a new one and gives
// "Bar2Baz".
TEST(StringTest, CaseEscapesAndBytes)
{
    // CharacterEscape puts the escape character before each byte of the set, and CharacterDeescape
    // drops it and keeps the byte behind it, even when that byte is an escape character too. An
    // escape character at the very end has nothing behind it and stays. The forms that take an
    // original text first replace the whole content, so "ignored" leaves no trace. SetByteAt
    // accepts places from 0 to the length minus one; 3 in "abc" is already the terminator and is
    // not touched.
    ExpectEdits({
        {"CapitalizeEachWord", "hello WORLD-foo bar2baz",
         [](BString& s) -> BString& { return s.CapitalizeEachWord(); }, "Hello World-Foo Bar2Baz"},
        {"CapitalizeEachWord empty", "",
         [](BString& s) -> BString& { return s.CapitalizeEachWord(); }, ""},
        {"Capitalize", "hello WORLD", [](BString& s) -> BString& { return s.Capitalize(); },
         "Hello world"},
        {"CharacterEscape", "a\"b\\c",
         [](BString& s) -> BString& { return s.CharacterEscape("\"\\", '\\'); }, "a\\\"b\\\\c"},
        {"CharacterEscape from an original", "ignored",
         [](BString& s) -> BString& { return s.CharacterEscape("x y", " ", '%'); }, "x% y"},
        {"CharacterEscape NULL set", "a b",
         [](BString& s) -> BString& { return s.CharacterEscape(NULL, '\\'); }, "a b"},
        {"CharacterDeescape", "a\\\"b\\\\c",
         [](BString& s) -> BString& { return s.CharacterDeescape('\\'); }, "a\"b\\c"},
        {"CharacterDeescape keeps a last lone escape", "ab\\",
         [](BString& s) -> BString& { return s.CharacterDeescape('\\'); }, "ab\\"},
        {"CharacterDeescape from an original", "ignored",
         [](BString& s) -> BString& { return s.CharacterDeescape("x% y", '%'); }, "x y"},
        {"SetByteAt", "abc", [](BString& s) -> BString& { return s.SetByteAt(1, 'X'); }, "aXc"},
        {"SetByteAt past the end", "abc",
         [](BString& s) -> BString& { return s.SetByteAt(3, 'X'); }, "abc"},
        {"SetByteAt before 0", "abc", [](BString& s) -> BString& { return s.SetByteAt(-1, 'X'); },
         "abc"},
    });
    // The first 6 bytes are "Dock B" and "dOCK b", which are equal without regard to case. With 8
    // the last pair is r against Z, and r comes first in the alphabet, hence the negative result
    // below.
    EXPECT_EQ(0, BString("Dock Bar").ICompare("dOCK bAZ", 6));
    EXPECT_LT(BString("Dock Bar").ICompare("dOCK bAZ", 8), 0);
}

TEST(StringTest, EscapingThenDeescapingGivesTheOriginalBack)
{
    // Holds both characters that get escaped, and ends with one of them, so the last pair of the
    // escaped text is covered as well.
    const char* original = "C:\\dir \"name\"\\";
    BString text;
    // The set includes the escape character itself. If it did not, the backslashes of the original
    // would be taken for escapes on the way back and would be lost.
    text.CharacterEscape(original, "\\\"", '\\');
    // Four bytes of the original are in the set, so the escaped text is four bytes longer.
    EXPECT_STREQ("C:\\\\dir \\\"name\\\"\\\\", text.String());
    EXPECT_STREQ(original, text.CharacterDeescape('\\').String());
}

TEST(StringTest, MoveIntoAndCopyInto)
{
    struct Case
    {
        // A length that runs past the end is cut, so 5 and 10 take "ing". A length below one, or a
        // start at or past the end, takes nothing and leaves the source whole.
        int32 from;
        int32 length;
        // What arrives in the target, the same for copying and moving.
        const char* part;
        // What remains in the source after a move. A copy has to leave all of "a String" there.
        const char* left;
    } cases[] = {
        {2, 3, "Str", "a ing"},  {0, 8, "a String", ""}, {5, 10, "ing", "a Str"},
        {8, 2, "", "a String"},  {1, 0, "", "a String"}, {3, -1, "", "a String"},
        {20, 2, "", "a String"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", length " << c.length);
        BString source("a String");
        // Holds text beforehand, so the rows with an empty part show that the target is emptied
        // and not just left alone.
        BString into("old");
        // The call returns the target, not the string it is called on.
        EXPECT_EQ(&into, &source.CopyInto(into, c.from, c.length));
        EXPECT_STREQ(c.part, into.String());
        EXPECT_STREQ("a String", source.String());

        // Filled again, since the copy above has just put the expected part there and a move that
        // did nothing would pass.
        into = "old";
        EXPECT_EQ(&into, &source.MoveInto(into, c.from, c.length));
        EXPECT_STREQ(c.part, into.String());
        EXPECT_STREQ(c.left, source.String());

        // The char* forms copy the bytes and nothing after them.
        char buffer[16];
        // The longest part has 8 bytes, so the byte checked behind it lies well inside the 16. For
        // an empty part it is the first byte that must still be '#'. As no terminator is written,
        // a caller has to know the length.
        memset(buffer, '#', sizeof(buffer));
        BString again("a String");
        again.CopyInto(buffer, c.from, c.length);
        EXPECT_EQ(0, memcmp(buffer, c.part, strlen(c.part)));
        EXPECT_EQ('#', buffer[strlen(c.part)]);
        // Wipes what the copy wrote, so that the bytes compared next must come from the move. The
        // string itself is still whole, because copying does not change it.
        memset(buffer, '#', sizeof(buffer));
        again.MoveInto(buffer, c.from, c.length);
        EXPECT_EQ(0, memcmp(buffer, c.part, strlen(c.part)));
        EXPECT_EQ('#', buffer[strlen(c.part)]);
        EXPECT_STREQ(c.left, again.String());
    }
    BString self("abc");
    // Source and target are the same object, and the call leaves it as it was: neither the part
    // "ab" nor the rest "c" takes the place of the text.
    self.MoveInto(self, 0, 2);
    EXPECT_STREQ("abc", self.String());
}

TEST(StringTest, LockedBufferIsWrittenInPlace)
{
    BString text("Dock");
    // Asks for room for 10 bytes, enough for the 9 of the final text. The present content is kept
    // in the buffer, so it can be extended in place.
    char* buffer = text.LockBuffer(10);
    ASSERT_NE(nullptr, buffer);
    EXPECT_STREQ("Dock", buffer);
    // Offset 4 is the old terminator. It is overwritten, and strcpy sets a new one after the added
    // text.
    strcpy(buffer + 4, " bar!");
    // Without a length, the string measures itself up to the terminator. Length is out of step
    // with the buffer until this call, so it must come before the string is used again.
    text.UnlockBuffer();
    EXPECT_STREQ("Dock bar!", text.String());
    EXPECT_EQ(9, text.Length());

    // The size asked for is smaller than the text, which is not cut by it. The pointer is fetched
    // anew, as the earlier one is not to be used after unlocking.
    buffer = text.LockBuffer(2);
    EXPECT_STREQ("Dock bar!", buffer);
    buffer[0] = 'L';
    // With a length given, the string ends there whatever the buffer holds behind it: "Lock bar!"
    // becomes "Lock" although no terminator was written at 4.
    text.UnlockBuffer(4);
    EXPECT_STREQ("Lock", text.String());
}
