// The size of a flattened message: FlattenedSize() is exactly what Flatten() writes after
// any change, and the bounds on fields and items hold alike for a message being built and a
// frame being read, which is refused before anything is allocated for what it declares.
#include <Message.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <MessageFormat.h>
#include <MessagePrivate.h>
#include <Point.h>
#include <Rect.h>
#include <String.h>

#include "FlattenedBytes.h"

using BPrivate::kMaxFieldCount;
using BPrivate::kMaxItemCount;

// The largest single allocation made on this thread while a probe watches.
namespace {
// Null means that nobody is watching. Being thread-local, it leaves out what other threads
// allocate.
thread_local size_t* tLargestAllocation = nullptr;
} // namespace

// Replaces the global operator new for the whole test program, so it also sees allocations made
// inside the message code and the standard containers. Array new ends up here too, as its default
// form calls this one.
void* operator new(size_t size)
{
    // Keeps the largest request, not the sum: after 100, 5000 and 40 bytes the result is 5000.
    if (tLargestAllocation != nullptr && size > *tLargestAllocation)
        *tLargestAllocation = size;
    // The memory must come from malloc(), since new would call this function again. A request for
    // zero bytes still has to give a pointer that is not null, hence the 1.
    void* memory = malloc(size > 0 ? size : 1);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

// The compiler cannot tell that these replace the operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept
{
    // Has to match the malloc() in operator new.
    free(memory);
}

// Compilers may call this form when the size is known, so it must release memory the same way.
void operator delete(void* memory, size_t) noexcept
{
    free(memory);
}
#pragma GCC diagnostic pop

namespace {

// Watches the allocations of the current thread for as long as it lives. The thread-local pointer
// leads into this object, so a probe must stay where it was built, and two must not overlap: the
// end of one switches off the other.
class AllocationProbe
{
public:
    AllocationProbe() { tLargestAllocation = &fLargest; }
    ~AllocationProbe() { tLargestAllocation = nullptr; }
    // Has to be read before the probe goes out of scope, as its field goes with it.
    size_t Largest() const { return fLargest; }

private:
    size_t fLargest = 0;
};

// Flattens message into room larger than it says it needs, filled once with 0x00 and once
// with 0xff: Flatten() must write every byte of FlattenedSize() (the two results agree) and
// none past it (the fill is untouched), and the reader must take back exactly those bytes.
void ExpectFlattenedSizeIsWhatFlattenWrites(const BMessage& message)
{
    // The slack gives Flatten() room to write too far without leaving the buffer, which makes such
    // a write visible as a changed fill byte.
    const size_t size = message.FlattenedSize();
    const size_t slack = 64;
    std::vector<std::vector<uint8>> written;
    // One fill alone could hide a skipped byte that happens to equal it. With two, a byte that
    // Flatten() leaves out stays 0x00 in one buffer and 0xff in the other.
    for (uint8 fill : {0x00, 0xff}) {
        std::vector<uint8> buffer(size + slack, fill);
        ASSERT_EQ(B_OK, message.Flatten(reinterpret_cast<char*>(buffer.data()), buffer.size()));
        for (size_t i = size; i < buffer.size(); i++)
            ASSERT_EQ(fill, buffer[i]) << "Flatten() wrote past FlattenedSize() " << size;
        // Cuts off the slack, so that only the message's own bytes are compared and read back.
        buffer.resize(size);
        written.push_back(buffer);
    }
    ASSERT_EQ(written[0], written[1]) << "Flatten() left bytes of FlattenedSize() unwritten";

    BMessage copy;
    // The reader is told the exact size, so a frame that declares more or less than it holds would
    // not pass.
    ASSERT_EQ(B_OK, BPrivate::UnflattenMessage(&copy, written[0].data(), size));
    EXPECT_EQ(message.FlattenedSize(), copy.FlattenedSize());
    std::vector<uint8> again(size);
    ASSERT_EQ(B_OK, copy.Flatten(reinterpret_cast<char*>(again.data()), again.size()));
    // Flattening the copy must give the same bytes, which covers order, names, types and values
    // without looking at each field.
    EXPECT_EQ(written[0], again);
}

// A small message of one field, used as an item of other messages and as the replacement content
// in the changes below.
BMessage Nested()
{
    BMessage nested('nest');
    nested.AddString("inner", "value");
    return nested;
}

// A message with fields of several kinds, some with several items, and a specifier stack.
BMessage Sample()
{
    BMessage message(B_SET_PROPERTY);
    // The values 1, 2, 3 equal the index plus one, which the rename test relies on when it looks
    // the items up under a new name.
    message.AddInt32("int", 1);
    message.AddInt32("int", 2);
    message.AddInt32("int", 3);
    message.AddString("text", "first");
    message.AddString("text", "second item");
    uint8 raw[] = {1, 2, 3, 4, 5};
    message.AddData("raw", B_RAW_TYPE, raw, sizeof(raw), false);
    // Two items of exactly three bytes each, 1 2 3 and 2 3 4, in a field of fixed size. An item of
    // another length is refused here, while "raw" and "text" take items of any length.
    message.AddData("fixed", 'FIXD', raw, 3, true);
    message.AddData("fixed", 'FIXD', raw + 1, 3, true);
    message.AddPoint("point", BPoint(1, 2));
    message.AddRect("rect", BRect(1, 2, 3, 4));
    BMessage nested = Nested();
    message.AddMessage("message", &nested);
    // Three specifiers give indexes 0 to 2, so changes can remove the current one at 2 or one
    // below it.
    message.AddSpecifier("Name");
    message.AddSpecifier("Tab", 2);
    message.AddSpecifier("Window", "Dock");
    return message;
}

// Takes the message to change and returns the status of the call under test.
typedef std::function<status_t(BMessage*)> Change;

// One way to change a message. Whether it succeeds is stated for a fresh Sample(), not for a
// message that earlier cases have already changed.
struct ChangeCase
{
    const char* name;
    Change change;
    // Whether the change is expected to succeed; a refused change must not alter the size.
    bool succeeds = true;
};

// Lists calls that add, replace, rename, remove or overwrite. The order matters to the run that
// applies them in turn to one message: "bool" exists by the time ReplaceBool comes, for example,
// although that case is refused on a fresh sample. New cases that need the sample's fields belong
// before MakeEmpty.
std::vector<ChangeCase> EveryChange()
{
    // Static storage lets the lambdas use these without capturing them and keeps them alive after
    // this function returns.
    static const uint8 kRaw[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    static int sMarker;
    std::vector<ChangeCase> cases = {
        {"AddBool", [](BMessage* m) { return m->AddBool("bool", true); }},
        {"AddInt8", [](BMessage* m) { return m->AddInt8("int8", -8); }},
        {"AddInt16", [](BMessage* m) { return m->AddInt16("int16", -16); }},
        {"AddInt32 to a new field", [](BMessage* m) { return m->AddInt32("new int", 32); }},
        {"AddInt32 to a field", [](BMessage* m) { return m->AddInt32("int", 4); }},
        {"AddInt64", [](BMessage* m) { return m->AddInt64("int64", 1LL << 40); }},
        {"AddFloat", [](BMessage* m) { return m->AddFloat("float", 1.5f); }},
        {"AddDouble", [](BMessage* m) { return m->AddDouble("double", 2.5); }},
        {"AddString to a new field", [](BMessage* m) { return m->AddString("new text", "x"); }},
        {"AddString to a field", [](BMessage* m) { return m->AddString("text", "third"); }},
        {"AddString empty", [](BMessage* m) { return m->AddString("text", ""); }},
        {"AddString of a BString",
         [](BMessage* m) { return m->AddString("bstring", BString("from a BString")); }},
        {"AddPoint", [](BMessage* m) { return m->AddPoint("point", BPoint(3, 4)); }},
        {"AddRect", [](BMessage* m) { return m->AddRect("new rect", BRect(0, 0, 9, 9)); }},
        {"AddMessage",
         [](BMessage* m) {
             // This local ends with the lambda, while the changed message is flattened afterwards,
             // so the field must hold its own copy.
             BMessage nested = Nested();
             return m->AddMessage("message", &nested);
         }},
        {"AddPointer", [](BMessage* m) { return m->AddPointer("pointer", &sMarker); }},
        {"AddData fixed", [](BMessage* m) { return m->AddData("fixed", 'FIXD', kRaw, 3, true); }},
        {"AddData variable",
         [](BMessage* m) { return m->AddData("raw", B_RAW_TYPE, kRaw, 10, false); }},
        {"AddData empty",
         [](BMessage* m) { return m->AddData("raw", B_RAW_TYPE, kRaw, 0, false); }},
        {"AddData with a count",
         [](BMessage* m) { return m->AddData("counted", 'CNTD', kRaw, 2, true, 8); }},
        {"AddData of another type", [](BMessage* m) { return m->AddInt32("text", 1); }, false},
        {"AddData of another size to a fixed field",
         [](BMessage* m) { return m->AddData("fixed", 'FIXD', kRaw, 4, true); }, false},
        {"AddData with too long a name",
         [](BMessage* m) { return m->AddInt32(std::string(300, 'n').c_str(), 1); }, false},
        {"AddSpecifier direct", [](BMessage* m) { return m->AddSpecifier("Frame"); }},
        {"AddSpecifier index", [](BMessage* m) { return m->AddSpecifier("View", 1); }},
        {"AddSpecifier range", [](BMessage* m) { return m->AddSpecifier("Item", 1, 3); }},
        {"AddSpecifier name", [](BMessage* m) { return m->AddSpecifier("Window", "Other"); }},
        {"AddSpecifier message",
         [](BMessage* m) {
             // A specifier built by hand, in a form that the other overloads used here do not
             // build.
             BMessage specifier(B_ID_SPECIFIER);
             specifier.AddString("property", "Thing");
             specifier.AddInt32("id", 7);
             return m->AddSpecifier(&specifier);
         }},
        {"SetCurrentSpecifier", [](BMessage* m) { return m->SetCurrentSpecifier(0); }},
        {"PopSpecifier",
         [](BMessage* m) {
             // The sample is not a delivered message, so the mark is set first. No reply target is
             // set, so the end of the message sends nothing.
             BPrivate::MessagePrivate(m).SetWasDelivered(true);
             return m->PopSpecifier();
         }},
        {"ReplaceBool", [](BMessage* m) { return m->ReplaceBool("bool", false); }, false},
        {"ReplaceInt32", [](BMessage* m) { return m->ReplaceInt32("int", 1, -2); }},
        {"ReplaceString longer",
         [](BMessage* m) { return m->ReplaceString("text", 0, "a much longer first item"); }},
        {"ReplaceString shorter", [](BMessage* m) { return m->ReplaceString("text", 1, "2"); }},
        {"ReplaceString of a BString",
         [](BMessage* m) { return m->ReplaceString("text", BString("bs")); }},
        {"ReplacePoint", [](BMessage* m) { return m->ReplacePoint("point", BPoint(5, 6)); }},
        {"ReplaceRect", [](BMessage* m) { return m->ReplaceRect("rect", BRect(4, 3, 2, 1)); }},
        {"ReplaceMessage",
         [](BMessage* m) {
             // One field more than the item it replaces, so the size of the nested message has to
             // be counted anew.
             BMessage bigger = Nested();
             bigger.AddString("more", "and more");
             return m->ReplaceMessage("message", &bigger);
         }},
        {"ReplaceData variable, other size",
         [](BMessage* m) { return m->ReplaceData("raw", B_RAW_TYPE, kRaw, 9); }},
        {"ReplaceData fixed",
         [](BMessage* m) { return m->ReplaceData("fixed", 'FIXD', 1, kRaw, 3); }},
        {"ReplaceData fixed, other size",
         [](BMessage* m) { return m->ReplaceData("fixed", 'FIXD', kRaw, 4); }, false},
        {"ReplaceData past the last item", [](BMessage* m) { return m->ReplaceInt32("int", 9, 1); },
         false},
        {"Rename longer", [](BMessage* m) { return m->Rename("int", "a longer name"); }},
        {"Rename shorter", [](BMessage* m) { return m->Rename("text", "t"); }},
        {"Rename to itself", [](BMessage* m) { return m->Rename("raw", "raw"); }},
        {"Rename to a name in use", [](BMessage* m) { return m->Rename("raw", "text"); }, false},
        {"Rename the specifiers", [](BMessage* m) { return m->Rename("specifiers", "old"); }},
        {"Rename a message field to specifiers",
         [](BMessage* m) {
             // Renaming to a name in use is refused, so the old field must go first. The message
             // field then becomes the specifiers by its name alone, without any call to
             // AddSpecifier().
             m->RemoveName("specifiers");
             return m->Rename("message", "specifiers");
         }},
        {"RemoveData of one item of several", [](BMessage* m) { return m->RemoveData("int", 1); }},
        {"RemoveData of the only item", [](BMessage* m) { return m->RemoveData("raw"); }},
        {"RemoveData of the current specifier",
         [](BMessage* m) { return m->RemoveData("specifiers", 2); }},
        {"RemoveData of a specifier below it",
         [](BMessage* m) { return m->RemoveData("specifiers", 0); }},
        {"RemoveData past the last item", [](BMessage* m) { return m->RemoveData("int", 7); },
         false},
        {"RemoveName", [](BMessage* m) { return m->RemoveName("text"); }},
        {"RemoveName of the specifiers", [](BMessage* m) { return m->RemoveName("specifiers"); }},
        {"RemoveName of no field", [](BMessage* m) { return m->RemoveName("none"); }, false},
        {"MakeEmpty", [](BMessage* m) { return m->MakeEmpty(); }},
        {"assigned",
         [](BMessage* m) {
             BMessage other = Nested();
             *m = other;
             return B_OK;
         }},
        {"Unflatten",
         [](BMessage* m) {
             // Unlike assignment, this replaces the contents by way of the reader.
             BMessage other = Nested();
             std::vector<char> flat(other.FlattenedSize());
             other.Flatten(flat.data(), flat.size());
             return m->Unflatten(flat.data());
         }},
    };
    return cases;
}

} // namespace

// FlattenedSize() has to stay right through any mix of changes. The first loop tries each change
// alone on a fresh sample, where a failure points to one call; the second applies them in turn to
// one message, where an error in the size would carry over into the next steps.
TEST(MessageSizeTest, FlattenedSizeIsWhatFlattenWritesAfterEveryChange)
{
    for (const ChangeCase& testCase : EveryChange()) {
        SCOPED_TRACE(testCase.name);
        // A new sample for each case, so that the expected outcome does not depend on the cases
        // before it.
        BMessage message = Sample();
        ssize_t before = message.FlattenedSize();
        status_t status = testCase.change(&message);
        EXPECT_EQ(testCase.succeeds, status == B_OK) << "status " << status;
        if (status != B_OK) {
            EXPECT_EQ(before, message.FlattenedSize()) << "a refused change";
        }
        // Runs for refused changes as well: the size may be unchanged while the contents are half
        // altered, and this would show it.
        ExpectFlattenedSizeIsWhatFlattenWrites(message);
    }

    // One after the other on the same message, so that changes meet each other's results.
    BMessage message = Sample();
    for (const ChangeCase& testCase : EveryChange()) {
        SCOPED_TRACE(std::string("in turn: ") + testCase.name);
        // The status is ignored on purpose, since the cases state their outcome for a fresh sample
        // only.
        testCase.change(&message);
        ExpectFlattenedSizeIsWhatFlattenWrites(message);
    }
}

namespace {

// The fields of message, in order: name, type, fixed size and every item's bytes.
std::vector<std::string> Fields(const BMessage& message)
{
    // Each field becomes one string, so two messages can be compared with a single EXPECT_EQ that
    // prints the difference. Names, order and item bytes all count.
    std::vector<std::string> fields;
    char* name;
    type_code type;
    int32 count;
    // Walks the fields by index, whatever their type, until GetInfo() reports that there is none
    // at i.
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
        bool fixedSize = false;
        // This overload looks the field up by name and tells whether its items have a fixed size,
        // which the call by index does not give.
        message.GetInfo(name, &type, &fixedSize);
        std::string field =
            std::string(name) + " " + std::to_string(type) + (fixedSize ? " fixed" : " variable");
        for (int32 item = 0; item < count; item++) {
            const void* data;
            ssize_t size;
            // The length is passed on to std::string, so zero bytes inside an item are kept. An
            // item that cannot be read is left out and makes the strings differ.
            if (message.FindData(name, type, item, &data, &size) == B_OK)
                field += " [" + std::string(static_cast<const char*>(data), size) + "]";
        }
        fields.push_back(field);
    }
    return fields;
}

// A message read back from its flattened form.
BMessage RoundTrip(const BMessage& message)
{
    std::vector<uint8> flat(message.FlattenedSize());
    // These are EXPECT and not ASSERT because ASSERT returns without a value, which a function
    // that returns a message does not allow.
    EXPECT_EQ(B_OK, message.Flatten(reinterpret_cast<char*>(flat.data()), flat.size()));
    BMessage copy;
    EXPECT_EQ(B_OK, BPrivate::UnflattenMessage(&copy, flat.data(), flat.size()));
    return copy;
}

} // namespace

// A renamed field is flattened under its new name, longer or shorter, up to the longest name
// a field can have; a name longer than that, or one that would take the message past the
// largest size a reader takes, is refused and leaves the message as it was.
TEST(MessageSizeTest, ARenamedFieldTravelsUnderItsNewName)
{
    // The last two rows test the limit from both sides: a name of B_FIELD_NAME_LENGTH bytes is
    // taken and one byte more is refused.
    const std::string longest(B_FIELD_NAME_LENGTH, 'n');
    struct Case
    {
        const char* name;
        std::string newName;
        bool renamed;
    } cases[] = {
        {"longer", "a longer name", true},
        {"shorter", "i", true},
        {"the longest name", longest, true},
        {"one byte too long", longest + "n", false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        BMessage message = Sample();
        std::vector<std::string> fieldsBefore = Fields(message);
        ssize_t before = message.FlattenedSize();
        status_t status = message.Rename("int", testCase.newName.c_str());
        // A refused rename must leave size and contents alike, including the old name.
        if (!testCase.renamed) {
            EXPECT_NE(B_OK, status);
            EXPECT_EQ(before, message.FlattenedSize());
            EXPECT_EQ(fieldsBefore, Fields(message));
            continue;
        }
        ASSERT_EQ(B_OK, status);
        // Only the name changes the size. "int" has 3 bytes, so "a longer name" with 13 adds 10,
        // and "i" takes away 2.
        EXPECT_EQ(before - 3 + (ssize_t)testCase.newName.size(), message.FlattenedSize());
        ExpectFlattenedSizeIsWhatFlattenWrites(message);
        BMessage copy = RoundTrip(message);
        EXPECT_EQ(Fields(message), Fields(copy));
        // The old name must be gone after the trip and the three items must follow in their old
        // order.
        EXPECT_FALSE(copy.HasInt32("int"));
        for (int32 i = 0; i < 3; i++)
            EXPECT_EQ(i + 1, copy.FindInt32(testCase.newName.c_str(), i));
    }
}

TEST(MessageSizeTest, ARenameThatWouldMakeTheMessageTooLargeIsRefused)
{
    BMessage probe('big');
    // Measures what a message with one field named "r" costs beyond its data, so that the next
    // message can be built to an exact size without knowing the format. The what code, name and
    // type are the same in both.
    const size_t probeSize = 1000;
    std::vector<uint8> raw(probeSize, 0x5a);
    ASSERT_EQ(B_OK, probe.AddData("r", B_RAW_TYPE, raw.data(), raw.size(), false));
    const size_t overhead = probe.FlattenedSize() - probeSize;

    // Ten bytes short of the largest size.
    BMessage message('big');
    // The data fills all but ten bytes of the limit once the overhead is added. The check on the
    // size below confirms that the overhead does not depend on the amount of data.
    raw.resize(BPrivate::kMaxFlattenedSize - 10 - overhead, 0x5a);
    ASSERT_EQ(B_OK, message.AddData("r", B_RAW_TYPE, raw.data(), raw.size(), false));
    ASSERT_EQ((ssize_t)BPrivate::kMaxFlattenedSize - 10, message.FlattenedSize());

    // The new name has 12 bytes in place of 1, which adds 11 and would end one byte past the
    // limit.
    EXPECT_NE(B_OK, message.Rename("r", "twelve bytes"));
    EXPECT_EQ((ssize_t)BPrivate::kMaxFlattenedSize - 10, message.FlattenedSize());
    EXPECT_TRUE(message.HasData("r", B_RAW_TYPE));

    // With 11 bytes the name adds 10, which lands exactly on the limit. That must be accepted both
    // here and by the reader in RoundTrip().
    ASSERT_EQ(B_OK, message.Rename("r", "eleven byte"));
    EXPECT_EQ((ssize_t)BPrivate::kMaxFlattenedSize, message.FlattenedSize());
    BMessage copy = RoundTrip(message);
    EXPECT_EQ(Fields(message), Fields(copy));
}

// What a message can hold, a reader takes back: each bound is reached, and the next field or
// item is refused when added.
TEST(MessageSizeTest, AMessageHoldsAsManyFieldsAndItemsAsAReaderTakes)
{
    BMessage fields('flds');
    // A different name each time, because adding to an existing name would make a new item and not
    // a new field.
    for (int32 i = 0; i < kMaxFieldCount; i++)
        ASSERT_EQ(B_OK, fields.AddInt8(("f" + std::to_string(i)).c_str(), 1)) << i;
    EXPECT_EQ(B_ERROR, fields.AddInt8("one too many", 1));
    ExpectFlattenedSizeIsWhatFlattenWrites(fields);

    BMessage items('itms');
    // One place is left for the variable-size field, so that the bound is reached across two
    // fields of different kinds.
    for (int32 i = 0; i < kMaxItemCount - 1; i++)
        ASSERT_EQ(B_OK, items.AddInt8("fixed", 1)) << i;
    ASSERT_EQ(B_OK, items.AddString("variable", ""));
    // The message is full for either kind of field, and the refused calls must leave it in a state
    // that still flattens and reads back.
    EXPECT_EQ(B_ERROR, items.AddInt8("fixed", 1));
    EXPECT_EQ(B_ERROR, items.AddString("variable", ""));
    ExpectFlattenedSizeIsWhatFlattenWrites(items);
}

namespace {

// A frame of count one-byte fields.
std::vector<uint8> FrameWithFields(uint32 count)
{
    // Built byte by byte because a BMessage refuses to grow past the bound, and the tests need a
    // frame that does. The size of a fixed item is written once, before the item itself.
    FlattenedBytes bytes;
    bytes.Header('flds', -1, count);
    for (uint32 i = 0; i < count; i++)
        bytes.Field(B_INT8_TYPE, BPrivate::kFieldFixedSizeFlag, "f" + std::to_string(i), 1)
            .U32(1)
            .U8(1);
    return bytes.Done();
}

// A frame of count items: all but one in a fixed-size field of bytes, the last in a field of
// variable size.
std::vector<uint8> FrameWithItems(uint32 count)
{
    // The count must be at least 1, since one item is set aside for the last field and count - 1
    // is unsigned. For a count of 5 the first field has 4 items and the second has 1.
    FlattenedBytes bytes;
    bytes.Header('itms', -1, 2)
        .Field(B_INT8_TYPE, BPrivate::kFieldFixedSizeFlag, "fixed", count - 1)
        .U32(1);
    // Items of fixed size follow one another without a size of their own.
    for (uint32 i = 0; i < count - 1; i++)
        bytes.U8(1);
    // Here the size comes before the item: one byte, the NUL of an empty string.
    bytes.Field(B_STRING_TYPE, 0, "variable", 1).U32(1).U8(0);
    return bytes.Done();
}

status_t Read(const std::vector<uint8>& frame, BMessage* message)
{
    // Passes the length along, so the reader knows where the frame ends.
    return BPrivate::UnflattenMessage(message, frame.data(), frame.size());
}

} // namespace

TEST(MessageSizeTest, AFrameWithMoreFieldsOrItemsThanTheBoundIsRefused)
{
    BMessage message;
    // The frames are complete, with an item for every count they declare. At the bound they are
    // taken, so the refusal one past it comes from the bound and not from missing bytes.
    EXPECT_EQ(B_OK, Read(FrameWithFields(kMaxFieldCount), &message));
    EXPECT_EQ(kMaxFieldCount, message.CountNames(B_ANY_TYPE));
    EXPECT_EQ(B_BAD_VALUE, Read(FrameWithFields(kMaxFieldCount + 1), &message));
    // The message held the fields of the previous frame; a failed read leaves it empty and not
    // with the old or half-read contents.
    EXPECT_TRUE(message.IsEmpty());

    EXPECT_EQ(B_OK, Read(FrameWithItems(kMaxItemCount), &message));
    EXPECT_EQ(B_BAD_VALUE, Read(FrameWithItems(kMaxItemCount + 1), &message));
    EXPECT_TRUE(message.IsEmpty());

    // The item bound counts the items of every field together.
    FlattenedBytes split;
    // Each field declares half the bound plus one. Neither reaches the bound by itself, but the
    // sum is past it: for a bound of 100 it would be 51 + 51 = 102.
    split.Header('itms', -1, 2);
    for (const char* name : {"a", "b"}) {
        split.Field(B_INT8_TYPE, BPrivate::kFieldFixedSizeFlag, name, kMaxItemCount / 2 + 1).U32(1);
        for (int32 i = 0; i < kMaxItemCount / 2 + 1; i++)
            split.U8(1);
    }
    EXPECT_EQ(B_BAD_VALUE, Read(split.Done(), &message));
}

// A hostile frame declares far more than it holds: it is refused on the count, before any
// room is made for what it declares.
TEST(MessageSizeTest, DeclaredCountsAreCheckedBeforeAnythingIsAllocatedForThem)
{
    // Declares the full number of fields but holds a single one. It is used below as the item of
    // an outer frame that is correct itself.
    std::vector<uint8> manyFieldsInside = FlattenedBytes()
                                              .Header('innr', -1, kMaxFieldCount)
                                              .Field(B_INT8_TYPE, 1, "a", 1)
                                              .U32(1)
                                              .U8(1)
                                              .Done();
    // The declared counts equal the bound and do not exceed it, so the check on the bound alone
    // lets them through. What gives them away is that the frame has too few bytes left for so many
    // fields or items. The last row has the false count one level down, where the nested message
    // has to be checked the same way.
    struct Case
    {
        const char* name;
        std::vector<uint8> frame;
    } cases[] = {
        {"fields", FlattenedBytes()
                       .Header('flds', -1, kMaxFieldCount)
                       .Field(B_INT8_TYPE, 1, "a", 1)
                       .U32(1)
                       .U8(1)
                       .Done()},
        {"fixed-size items", FlattenedBytes()
                                 .Header('itms', -1, 1)
                                 .Field(B_INT8_TYPE, 1, "a", kMaxItemCount)
                                 .U32(1)
                                 .U32(0)
                                 .Done()},
        {"variable-size items", FlattenedBytes()
                                    .Header('itms', -1, 1)
                                    .Field(B_RAW_TYPE, 0, "a", kMaxItemCount)
                                    .U32(0)
                                    .U32(0)
                                    .Done()},
        {"fields of a nested message", FlattenedBytes()
                                           .Header('outr', -1, 1)
                                           .Field(B_MESSAGE_TYPE, 0, "m", 1)
                                           .U32(manyFieldsInside.size())
                                           .Append(manyFieldsInside)
                                           .Done()},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Built before the probe starts, so that its own allocations are not counted.
        BMessage message;
        size_t largest;
        status_t status;
        {
            // The scope holds nothing but the read. The probe must be gone before the checks,
            // because the test library may allocate for its messages, and the result is copied out
            // while the probe still lives.
            AllocationProbe probe;
            status = Read(testCase.frame, &message);
            largest = probe.Largest();
        }
        EXPECT_EQ(B_BAD_VALUE, status);
        // The allowance grows with the bytes received, not with the count declared: a frame of 50
        // bytes may cause single allocations of up to 456 bytes. Room reserved for the declared
        // number of fields or items would go past that.
        EXPECT_LE(largest, 4 * testCase.frame.size() + 256)
            << "for a frame of " << testCase.frame.size() << " bytes";
    }
}
