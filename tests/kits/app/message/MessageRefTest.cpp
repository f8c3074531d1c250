// File references as fields of a BMessage: they come back as they went in, through a copy and
// through the flattened form another process reads, and bytes that are no reference are
// refused rather than read past their end.
#include <Message.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Entry.h>

namespace {

// One reference to send through a message. The label only names the case in a failure.
struct RefCase
{
    const char* label;
    dev_t device;
    ino_t directory;
    // NULL and "" are different values here, and the difference has to survive the trip.
    const char* name;
};

// The test reads this table by the index of the item in the message, so the order here is the
// order in the field. The wide numbers need more than 32 bits each, so a device or folder cut to
// 32 bits on the way would show up as a mismatch.
const RefCase kRefCases[] = {
    {"named", 3, 1234, "settings"},
    {"without name", 7, 99, NULL},
    {"empty name", 1, 2, ""},
    {"wide numbers", static_cast<dev_t>(0x1234567890ULL), static_cast<ino_t>(0xFEDCBA9876543ULL),
     "a name with spaces and ünïcode"},
    {"no folder", static_cast<dev_t>(-1), static_cast<ino_t>(-1), "orphan"},
};

// Compares names by their text, since two references need not share storage, and tells a missing
// name from an empty one. The checks are EXPECT, so a wrong device does not hide a wrong name.
void ExpectSameRef(const entry_ref& expected, const entry_ref& found, const char* label)
{
    EXPECT_EQ(expected.device, found.device) << label;
    EXPECT_EQ(expected.directory, found.directory) << label;
    if (expected.name == NULL)
        EXPECT_EQ(NULL, found.name) << label;
    else
        EXPECT_STREQ(expected.name, found.name) << label;
}

TEST(MessageRefTest, ReferencesComeBackThroughCopiesAndFlattening)
{
    BMessage message('refs');
    // Keeps the expected values in table order; item i of the field is later compared with
    // refs[i].
    std::vector<entry_ref> refs;
    for (const RefCase& c : kRefCases)
        refs.emplace_back(c.device, c.directory, c.name);
    for (const entry_ref& ref : refs)
        ASSERT_EQ(B_OK, message.AddRef("refs", &ref));

    BMessage copy(message);
    std::string flat(message.FlattenedSize(), '\0');
    ASSERT_EQ(B_OK, message.Flatten(flat.data(), flat.size()));
    BMessage unflattened;
    // Unflatten() is given no length, so it has to find the end of the message from the bytes
    // themselves.
    ASSERT_EQ(B_OK, unflattened.Unflatten(flat.data()));

    // The original, its copy and the message read back from bytes go through the same checks,
    // which shows whether a fault lies in storing, copying or flattening.
    for (const BMessage* read : {&message, &copy, &unflattened}) {
        type_code type = 0;
        int32 count = 0;
        ASSERT_EQ(B_OK, read->GetInfo("refs", &type, &count));
        EXPECT_EQ(B_REF_TYPE, type);
        // This must hold before the loop, because i also indexes refs and kRefCases.
        ASSERT_EQ(int32(refs.size()), count);
        for (int32 i = 0; i < count; i++) {
            entry_ref found;
            ASSERT_EQ(B_OK, read->FindRef("refs", i, &found)) << kRefCases[i].label;
            ExpectSameRef(refs[i], found, kRefCases[i].label);
            EXPECT_TRUE(read->HasRef("refs", i));
        }
        // The index count is one past the last item.
        EXPECT_FALSE(read->HasRef("refs", count));
    }
    // The overload without an index reads the first item.
    entry_ref first;
    ASSERT_EQ(B_OK, message.FindRef("refs", &first));
    ExpectSameRef(refs[0], first, "index 0 by default");
}

TEST(MessageRefTest, ReplaceRefChangesOnlyItsItem)
{
    entry_ref a(1, 10, "a");
    entry_ref b(2, 20, "b");
    entry_ref c(3, 30, NULL);
    BMessage message;
    ASSERT_EQ(B_OK, message.AddRef("ref", &a));
    ASSERT_EQ(B_OK, message.AddRef("ref", &b));
    // The field goes from a, b to a, c and then, through the overload without an index, to b, c.
    // The new items differ from the old ones in their names, and c has none at all.
    ASSERT_EQ(B_OK, message.ReplaceRef("ref", 1, &c));
    ASSERT_EQ(B_OK, message.ReplaceRef("ref", &b));

    entry_ref found;
    ASSERT_EQ(B_OK, message.FindRef("ref", 0, &found));
    ExpectSameRef(b, found, "replaced first");
    ASSERT_EQ(B_OK, message.FindRef("ref", 1, &found));
    ExpectSameRef(c, found, "replaced second");
}

// What each call answers where there is no reference to read or write.
TEST(MessageRefTest, ErrorsLeaveAnEmptyReference)
{
    entry_ref ref(4, 40, "kept");
    BMessage message;
    ASSERT_EQ(B_OK, message.AddRef("ref", &ref));
    ASSERT_EQ(B_OK, message.AddInt32("number", 5));
    // Eight bytes are only half of the 16 that device and folder take, so there is not even room
    // for the numbers.
    const char shortBytes[8] = {};
    ASSERT_EQ(B_OK, message.AddData("short", B_REF_TYPE, shortBytes, sizeof(shortBytes), false));
    // A device and folder followed by a name that does not end in a NUL.
    std::string unterminated(16, '\0');
    // size() does not count the string's own terminator, so the field gets 20 bytes and the name
    // runs up to the last of them.
    unterminated += "name";
    ASSERT_EQ(B_OK, message.AddData("unterminated", B_REF_TYPE, unterminated.data(),
                                    unterminated.size(), false));

    // One row for each way a lookup can fail: no such field, a field of another type, an index
    // past the single item, and two sets of bytes of the right type that do not form a reference.
    struct
    {
        const char* field;
        int32 index;
        status_t expected;
    } cases[] = {
        {"missing", 0, B_NAME_NOT_FOUND}, {"number", 0, B_BAD_TYPE},        {"ref", 1, B_BAD_INDEX},
        {"short", 0, B_BAD_VALUE},        {"unterminated", 0, B_BAD_VALUE},
    };
    for (const auto& c : cases) {
        // Starts with values that must not survive: a failed FindRef() has to reset the caller's
        // reference to device -1 and no name, so stale data cannot pass for a result.
        entry_ref found(9, 9, "stale");
        EXPECT_EQ(c.expected, message.FindRef(c.field, c.index, &found)) << c.field;
        EXPECT_EQ(static_cast<dev_t>(-1), found.device) << c.field;
        EXPECT_EQ(NULL, found.name) << c.field;
    }
    EXPECT_EQ(B_BAD_VALUE, message.AddRef("ref", NULL));
    EXPECT_EQ(B_BAD_VALUE, message.FindRef("ref", NULL));
    EXPECT_EQ(B_BAD_VALUE, message.ReplaceRef("ref", NULL));
    // Replacing does not create a field that is not there, and a field keeps the type of its first
    // item, so a reference cannot join the int32.
    EXPECT_EQ(B_NAME_NOT_FOUND, message.ReplaceRef("missing", &ref));
    EXPECT_EQ(B_BAD_TYPE, message.AddRef("number", &ref));
}

} // namespace
