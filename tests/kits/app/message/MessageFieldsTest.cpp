// Typed fields of BMessage: adding, finding, replacing, removing, and their errors.
#include <Message.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <MessageFormat.h>
#include <Point.h>
#include <Rect.h>

TEST(MessageFieldsTest, ItemsOfAFieldKeepTheirOrderAndType)
{
    BMessage message('abcd');
    ASSERT_EQ(message.AddInt32("count", 5), B_OK);
    ASSERT_EQ(message.AddInt32("count", 6), B_OK);
    ASSERT_EQ(message.AddString("name", "hello"), B_OK);

    int32 value = 0;
    // Without an index the call finds item 0, the first one added. The form that takes no output
    // pointer, used below, returns the value itself.
    EXPECT_EQ(message.FindInt32("count", &value), B_OK);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(message.FindInt32("count", 1, &value), B_OK);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(message.FindInt32("count", 1), 6);

    type_code type = 0;
    int32 count = 0;
    bool fixedSize = false;
    EXPECT_EQ(message.GetInfo("count", &type, &count), B_OK);
    EXPECT_EQ(type, static_cast<type_code>(B_INT32_TYPE));
    EXPECT_EQ(count, 2);
    // The overloads of GetInfo differ in what they report: the count, whether items share one
    // size, or both. Strings may differ in length, so their field is not of fixed size.
    EXPECT_EQ(message.GetInfo("name", &type, &fixedSize), B_OK);
    EXPECT_EQ(type, static_cast<type_code>(B_STRING_TYPE));
    EXPECT_FALSE(fixedSize);
    EXPECT_EQ(message.GetInfo("count", &type, &count, &fixedSize), B_OK);
    EXPECT_TRUE(fixedSize);

    const char* text = NULL;
    ssize_t size = 0;
    const void* data = NULL;
    EXPECT_EQ(message.FindString("name", &text), B_OK);
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(message.FindData("name", B_STRING_TYPE, &data, &size), B_OK);
    EXPECT_EQ(size, 6) << "a string's size counts its NUL";
    EXPECT_EQ(data, static_cast<const void*>(text)) << "both point into the message";
    // Asking for B_ANY_TYPE accepts the field whatever its type, where a specific type has to
    // match.
    EXPECT_EQ(message.FindData("name", B_ANY_TYPE, &data, &size), B_OK);
    BString string;
    EXPECT_EQ(message.FindString("name", &string), B_OK);
    EXPECT_EQ(string, "hello");
}

TEST(MessageFieldsTest, FindReportsTheDocumentedErrorsAndClearsItsOutput)
{
    BMessage message;
    message.AddInt32("int", 7);
    message.AddString("text", "x");

    // Each case breaks one thing: the name, the type, the index past the single item, a negative
    // index, or a NULL name. The output starts at 99, so finding 0 afterwards proves that a failed
    // call wrote to it.
    struct Case
    {
        const char* name;
        int32 index;
        status_t expected;
    } cases[] = {
        {"missing", 0, B_NAME_NOT_FOUND}, {"text", 0, B_BAD_TYPE}, {"int", 1, B_BAD_INDEX},
        {"int", -1, B_BAD_INDEX},         {NULL, 0, B_BAD_VALUE},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name != NULL ? test.name : "NULL");
        int32 value = 99;
        EXPECT_EQ(message.FindInt32(test.name, test.index, &value), test.expected);
        EXPECT_EQ(value, 0);
        EXPECT_FALSE(message.HasInt32(test.name, test.index));
    }

    // The outputs from here on start with something other than their cleared value, so that a call
    // which left them alone would be noticed.
    const char* text = "untouched";
    EXPECT_EQ(message.FindString("int", &text), B_BAD_TYPE);
    EXPECT_EQ(text, nullptr);
    BString string("old");
    EXPECT_EQ(message.FindString("missing", &string), B_NAME_NOT_FOUND);
    EXPECT_EQ(string, "");
    EXPECT_EQ(message.FindString("missing"), nullptr);
    const void* data = &text;
    ssize_t size = 5;
    EXPECT_EQ(message.FindData("int", B_STRING_TYPE, &data, &size), B_BAD_TYPE);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    // The rectangle starts out valid, with left below right and top below bottom; a failed find
    // has to leave an invalid one.
    BRect rect(1, 2, 3, 4);
    EXPECT_EQ(message.FindRect("missing", &rect), B_NAME_NOT_FOUND);
    EXPECT_FALSE(rect.IsValid());
    // The cast selects the overload with an output pointer; a plain NULL could also be taken for
    // the index of the overload that returns the value.
    EXPECT_EQ(message.FindInt32("int", static_cast<int32*>(NULL)), B_BAD_VALUE);
}

TEST(MessageFieldsTest, AddRefusesWhatAFieldCannotHold)
{
    BMessage message;
    ASSERT_EQ(message.AddInt32("int", 1), B_OK);
    // The two names lie on either side of the limit: B_FIELD_NAME_LENGTH characters are accepted,
    // one more is refused.
    std::string longest(B_FIELD_NAME_LENGTH, 'n');
    std::string tooLong(B_FIELD_NAME_LENGTH + 1, 'n');
    uint8 byte = 1;

    // The first item settles the type of a field, so a string cannot join the int32 already there.
    EXPECT_EQ(message.AddString("int", "text"), B_BAD_TYPE);
    EXPECT_EQ(message.AddData("any", B_ANY_TYPE, &byte, 1), B_BAD_TYPE);
    EXPECT_EQ(message.AddInt32(tooLong.c_str(), 1), B_BAD_VALUE);
    EXPECT_EQ(message.AddInt32(longest.c_str(), 1), B_OK);
    EXPECT_EQ(message.AddInt32(NULL, 1), B_BAD_VALUE);
    EXPECT_EQ(message.AddString("s", static_cast<const char*>(NULL)), B_BAD_VALUE);
    EXPECT_EQ(message.AddData("int", B_INT32_TYPE, &byte, 1), B_BAD_VALUE)
        << "a fixed-size field takes items of one size";
    // An empty item is refused in a field of fixed size but accepted where sizes may vary. The
    // last argument is the only difference between these two calls.
    EXPECT_EQ(message.AddData("empty", B_RAW_TYPE, NULL, 0, true), B_BAD_VALUE);
    EXPECT_EQ(message.AddData("empty", B_RAW_TYPE, NULL, 0, false), B_OK);
    EXPECT_EQ(message.AddData("null", B_RAW_TYPE, NULL, 4), B_BAD_VALUE);
    EXPECT_EQ(message.AddData("negative", B_RAW_TYPE, &byte, -1), B_BAD_VALUE);
    EXPECT_EQ(message.AddData("msg", B_MESSAGE_TYPE, "not a message", 13, false), B_BAD_VALUE);
    // The three are "int", the longest name and "empty". A refused item must not leave a field
    // without items behind.
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);

    // The data alone uses up the whole size allowed for a flattened message, so the header and the
    // field's own bytes push it over the limit.
    std::string huge(BPrivate::kMaxFlattenedSize, 'x');
    EXPECT_EQ(message.AddData("huge", B_RAW_TYPE, huge.data(), huge.size(), false), B_ERROR);
    EXPECT_FALSE(message.HasData("huge", B_RAW_TYPE));
}

TEST(MessageFieldsTest, ReplaceChangesOneItemAndChecksLikeAdd)
{
    BMessage message;
    message.AddInt32("int", 1);
    message.AddInt32("int", 2);
    message.AddString("text", "short");

    EXPECT_EQ(message.ReplaceInt32("int", 1, 20), B_OK);
    EXPECT_EQ(message.FindInt32("int", 0), 1);
    EXPECT_EQ(message.FindInt32("int", 1), 20);
    // The new text is longer than the old one, so the item has to grow in place of the one it
    // replaces.
    EXPECT_EQ(message.ReplaceString("text", "a much longer text"), B_OK);
    EXPECT_STREQ(message.FindString("text"), "a much longer text");

    EXPECT_EQ(message.ReplaceInt32("missing", 1), B_NAME_NOT_FOUND);
    EXPECT_EQ(message.ReplaceString("int", "x"), B_BAD_TYPE);
    // The field has items 0 and 1; replacing at index 2 is an error and does not append.
    EXPECT_EQ(message.ReplaceInt32("int", 2, 3), B_BAD_INDEX);
    // Replacing checks the size as adding does: 1 byte cannot stand where the items are 4 bytes
    // long.
    EXPECT_EQ(message.ReplaceData("int", B_INT32_TYPE, "x", 1), B_BAD_VALUE);

    BPoint point;
    message.AddPoint("where", BPoint(1, 2));
    EXPECT_EQ(message.ReplacePoint("where", BPoint(3, 4)), B_OK);
    EXPECT_EQ(message.FindPoint("where", &point), B_OK);
    EXPECT_EQ(point, BPoint(3, 4));
    EXPECT_EQ(message.FindPoint("where"), BPoint(3, 4));
}

TEST(MessageFieldsTest, RemovingItemsAndFields)
{
    BMessage message('what');
    message.AddInt32("int", 1);
    message.AddInt32("int", 2);
    message.AddBool("flag", true);

    EXPECT_EQ(message.RemoveData("int", 2), B_BAD_INDEX);
    // Removing item 0 moves the rest down, so the value 2, until now at index 1, is what a find
    // without an index returns.
    EXPECT_EQ(message.RemoveData("int", 0), B_OK);
    EXPECT_EQ(message.FindInt32("int"), 2);
    EXPECT_EQ(message.RemoveData("int"), B_OK);
    EXPECT_FALSE(message.HasInt32("int")) << "the last item takes its field with it";
    EXPECT_EQ(message.RemoveName("int"), B_NAME_NOT_FOUND);
    EXPECT_EQ(message.RemoveName("flag"), B_OK);
    EXPECT_TRUE(message.IsEmpty());

    message.AddInt32("int", 1);
    // Emptying removes the fields but keeps the message's what code. Flattened, only the header is
    // left.
    EXPECT_EQ(message.MakeEmpty(), B_OK);
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(message.what, static_cast<uint32>('what'));
    EXPECT_EQ(message.FlattenedSize(), static_cast<ssize_t>(BPrivate::kMessageHeaderSize));
}

TEST(MessageFieldsTest, RenameKeepsTheItems)
{
    BMessage message;
    message.AddInt32("old", 4);
    message.AddInt32("other", 5);
    // A rename onto a name in use is refused and neither merges nor replaces the fields, so "old"
    // is still there for the successful rename below.
    EXPECT_EQ(message.Rename("old", "other"), B_NAME_IN_USE);
    EXPECT_EQ(message.Rename("missing", "new"), B_NAME_NOT_FOUND);
    EXPECT_EQ(message.Rename("old", "a longer name"), B_OK);
    EXPECT_EQ(message.FindInt32("a longer name"), 4);
    EXPECT_FALSE(message.HasInt32("old"));
}

TEST(MessageFieldsTest, GetInfoByIndexCountsFieldsOfTheType)
{
    BMessage message;
    message.AddInt32("a", 1);
    message.AddString("b", "x");
    message.AddInt32("c", 1);
    message.AddInt32("c", 2);

    char* name = NULL;
    type_code type = 0;
    int32 count = -1;
    // The index counts only fields of the type asked for: among the int32 fields "a" is 0 and "c"
    // is 1, with "b" passed over. For B_ANY_TYPE every field counts, so index 1 is "b".
    EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type, &count), B_OK);
    EXPECT_STREQ(name, "c");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type, &count), B_OK);
    EXPECT_STREQ(name, "b");
    EXPECT_EQ(type, static_cast<type_code>(B_STRING_TYPE));
    // The error tells two cases apart: there are int32 fields but no third one, and there is no
    // bool field at all.
    EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 2, &name, &type, &count), B_BAD_INDEX);
    EXPECT_EQ(message.GetInfo(B_BOOL_TYPE, 0, &name, &type, &count), B_BAD_TYPE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(message.CountNames(B_INT32_TYPE), 2);
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);
    EXPECT_EQ(message.CountNames(B_BOOL_TYPE), 0);

    // An arbitrary value, so that the check below can tell an untouched output from one that was
    // set to zero.
    type = 1234;
    EXPECT_EQ(message.GetInfo("missing", &type, &count), B_NAME_NOT_FOUND);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(type, 1234u) << "the type is left alone";
}

TEST(MessageFieldsTest, CopiesAreIndependent)
{
    BMessage original('orig');
    original.AddString("text", "first");
    original.AddInt32("int", 1);
    const char* text;
    // The pointer is taken before the copy is made, so the check after the changes shows that
    // neither copying nor editing the copy disturbed the original's storage.
    original.FindString("text", &text);

    BMessage copy(original);
    copy.ReplaceString("text", "changed in the copy");
    copy.AddInt32("int", 2);
    copy.what = 'copy';
    EXPECT_STREQ(text, "first") << "pointers into the original stay valid";
    EXPECT_STREQ(original.FindString("text"), "first");
    EXPECT_FALSE(original.HasInt32("int", 1));

    // The target starts with a field and a what code of its own, to show that assignment replaces
    // its contents instead of adding to them.
    BMessage assigned('xxxx');
    assigned.AddBool("stale", true);
    assigned = copy;
    EXPECT_EQ(assigned.what, static_cast<uint32>('copy'));
    EXPECT_FALSE(assigned.HasBool("stale"));
    // Emptying the source after the assignment shows that the assigned message does not depend on
    // it any more.
    copy.MakeEmpty();
    EXPECT_STREQ(assigned.FindString("text"), "changed in the copy");
    EXPECT_EQ(assigned.FindInt32("int", 1), 2);
    // Counted with the NUL, "first" takes 6 bytes and "changed in the copy" 20, which makes the
    // 14; the added int32 makes the 4. The names and the number of fields are the same in both
    // messages.
    EXPECT_EQ(assigned.FlattenedSize(), original.FlattenedSize() + 4 + 14)
        << "one more int32 item, and a string 14 bytes longer";
}

TEST(MessageFieldsTest, IsSystemMeansUnderscoreAndThreeCapitals)
{
    // The edge cases rest on ASCII: "@" comes just before "A" and "[" just after "Z", so a range
    // check that is off by one at any of the three places fails. Likewise "^" and "`" are the
    // neighbours of the underscore.
    struct Case
    {
        uint32 what;
        bool system;
    } cases[] = {
        {B_QUIT_REQUESTED, true},
        {B_MOUSE_DOWN, true},
        {'_ab_', false},
        {'_AB1', false},
        {B_GET_PROPERTY, false},
        {0, false},
        // The ends of the capitals, and the characters just outside them, at each place.
        {'_AAA', true},
        {'_ZZZ', true},
        {'_AZA', true},
        {'_ZAZ', true},
        {'_@AA', false},
        {'_[AA', false},
        {'_A@A', false},
        {'_A[A', false},
        {'_AA@', false},
        {'_AA[', false},
        {'_aAA', false},
        {'_AaA', false},
        {'_AAa', false},
        // An underscore first and nothing else will do.
        {'^AAA', false},
        {'`AAA', false},
        {'AAAA', false},
        {'__AA', false},
    };
    // A failure prints the code in hexadecimal, where each pair of digits is one of its
    // characters.
    for (const Case& test : cases)
        EXPECT_EQ(BMessage(test.what).IsSystem(), test.system) << std::hex << test.what;
}
