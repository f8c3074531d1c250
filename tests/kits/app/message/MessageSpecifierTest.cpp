// The specifier stack of scripting requests.
#include <Message.h>

#include <vector>

#include <gtest/gtest.h>

#include <MessagePrivate.h>

namespace {

// The request of a tab property: direct "Name", index "tab" 2, name "Window" "Dock".
BMessage TabRequest()
{
    // The specifiers go on from the innermost to the outermost, so the last one added, "Dock" at
    // index 2, is current in the returned message.
    BMessage request(B_GET_PROPERTY);
    request.AddSpecifier("Name");
    request.AddSpecifier("tab", 2);
    request.AddSpecifier("Window", "Dock");
    return request;
}

// Gathers the status and three outputs of one GetCurrentSpecifier() call, so that a test can check
// them after a single call.
struct Current
{
    status_t status;
    int32 index;
    int32 what;
    const char* property;
};

Current CurrentOf(const BMessage& message, BMessage* specifier)
{
    // The starting values differ from everything the tests expect of a working call. A field the
    // call leaves unwritten therefore shows up as -99 or "unset", and -99 cannot be mistaken for
    // the -1 that stands for no current specifier.
    Current current = {B_ERROR, -99, -99, "unset"};
    current.status =
        message.GetCurrentSpecifier(&current.index, specifier, &current.what, &current.property);
    return current;
}

} // namespace

TEST(MessageSpecifierTest, EachFormStoresItsFieldsInTheSpecifiersArray)
{
    BMessage request(B_SET_PROPERTY);
    ASSERT_EQ(request.AddSpecifier("Frame"), B_OK);
    ASSERT_EQ(request.AddSpecifier("View", 1), B_OK);
    ASSERT_EQ(request.AddSpecifier("Items", 3, 4), B_OK);
    ASSERT_EQ(request.AddSpecifier("Window", "egg"), B_OK);
    // A specifier built by hand goes in through the BMessage overload and must keep its own what
    // code and extra fields. The id 77 is read back below.
    BMessage custom(B_ID_SPECIFIER);
    custom.AddString("property", "Thing");
    custom.AddInt32("id", 77);
    ASSERT_EQ(request.AddSpecifier(&custom), B_OK);

    type_code type;
    int32 count;
    ASSERT_EQ(request.GetInfo("specifiers", &type, &count), B_OK);
    EXPECT_EQ(type, static_cast<type_code>(B_MESSAGE_TYPE));
    ASSERT_EQ(count, 5);

    BMessage specifier;
    ASSERT_EQ(request.FindMessage("specifiers", 0, &specifier), B_OK);
    EXPECT_EQ(specifier.what, static_cast<uint32>(B_DIRECT_SPECIFIER));
    EXPECT_STREQ(specifier.FindString("property"), "Frame");
    // A direct specifier holds nothing but its property, so the count of names must be exactly
    // one.
    EXPECT_EQ(specifier.CountNames(B_ANY_TYPE), 1);
    ASSERT_EQ(request.FindMessage("specifiers", 1, &specifier), B_OK);
    EXPECT_EQ(specifier.what, static_cast<uint32>(B_INDEX_SPECIFIER));
    EXPECT_STREQ(specifier.FindString("property"), "View");
    EXPECT_EQ(specifier.FindInt32("index"), 1);
    ASSERT_EQ(request.FindMessage("specifiers", 2, &specifier), B_OK);
    EXPECT_EQ(specifier.what, static_cast<uint32>(B_RANGE_SPECIFIER));
    EXPECT_EQ(specifier.FindInt32("index"), 3);
    EXPECT_EQ(specifier.FindInt32("range"), 4);
    ASSERT_EQ(request.FindMessage("specifiers", 3, &specifier), B_OK);
    EXPECT_EQ(specifier.what, static_cast<uint32>(B_NAME_SPECIFIER));
    EXPECT_STREQ(specifier.FindString("name"), "egg");
    ASSERT_EQ(request.FindMessage("specifiers", 4, &specifier), B_OK);
    EXPECT_EQ(specifier.what, static_cast<uint32>(B_ID_SPECIFIER));
    EXPECT_EQ(specifier.FindInt32("id"), 77);

    // Each refusal must come before anything is stored: a negative range, a missing property, a
    // missing name and a missing message. The count below is still the 5 from the accepted calls.
    EXPECT_EQ(request.AddSpecifier("Items", 1, -1), B_BAD_VALUE);
    // The casts pick the overload, because a bare NULL would fit both the string and the BMessage
    // version.
    EXPECT_EQ(request.AddSpecifier(static_cast<const char*>(NULL)), B_BAD_VALUE);
    EXPECT_EQ(request.AddSpecifier("Window", static_cast<const char*>(NULL)), B_BAD_VALUE);
    EXPECT_EQ(request.AddSpecifier(static_cast<const BMessage*>(NULL)), B_BAD_VALUE);
    EXPECT_EQ(request.GetInfo("specifiers", &type, &count), B_OK);
    EXPECT_EQ(count, 5) << "refused specifiers leave the stack alone";
}

TEST(MessageSpecifierTest, TheLastAddedIsCurrentAndPoppingWalksDown)
{
    BMessage request = TabRequest();
    EXPECT_TRUE(request.HasSpecifiers());
    BMessage specifier;
    Current current = CurrentOf(request, &specifier);
    EXPECT_EQ(current.status, B_OK);
    EXPECT_EQ(current.index, 2);
    EXPECT_EQ(current.what, B_NAME_SPECIFIER);
    EXPECT_STREQ(current.property, "Window");
    EXPECT_STREQ(specifier.FindString("name"), "Dock");

    // The refused pop must also leave the index at 2, since the first pop in the loop below
    // expects to arrive at 1.
    EXPECT_EQ(request.PopSpecifier(), B_BAD_VALUE) << "only a delivered message pops";
    BPrivate::MessagePrivate(&request).SetWasDelivered(true);

    // The states after the first and second pop. With three specifiers the index goes from 2 to 1
    // to 0.
    struct Step
    {
        int32 index;
        int32 what;
        const char* property;
    } steps[] = {{1, B_INDEX_SPECIFIER, "tab"}, {0, B_DIRECT_SPECIFIER, "Name"}};
    for (const Step& step : steps) {
        ASSERT_EQ(request.PopSpecifier(), B_OK);
        current = CurrentOf(request, &specifier);
        EXPECT_EQ(current.status, B_OK);
        EXPECT_EQ(current.index, step.index);
        EXPECT_EQ(current.what, step.what);
        EXPECT_STREQ(current.property, step.property);
    }
    // The third pop still succeeds and takes the index from 0 to -1. From then on there is no
    // current specifier, and only the next pop is refused.
    ASSERT_EQ(request.PopSpecifier(), B_OK);
    current = CurrentOf(request, &specifier);
    EXPECT_EQ(current.status, B_BAD_SCRIPT_SYNTAX);
    EXPECT_EQ(current.index, -1);
    EXPECT_EQ(request.PopSpecifier(), B_BAD_VALUE);

    type_code type;
    int32 count;
    ASSERT_EQ(request.GetInfo("specifiers", &type, &count), B_OK);
    EXPECT_EQ(count, 3) << "popping deletes nothing";
    // Because popping only moves the index, an entry that was passed can be made current again,
    // even after the index has reached -1.
    EXPECT_EQ(request.SetCurrentSpecifier(1), B_OK);
    EXPECT_EQ(CurrentOf(request, &specifier).index, 1);
}

TEST(MessageSpecifierTest, WithoutSpecifierOnlyTheIndexAndWhatAreGiven)
{
    BMessage request = TabRequest();
    int32 index = -99;
    int32 what = -99;
    const char* property = "unset";
    // With no specifier to fill, the call still succeeds and writes index and what, but property
    // must keep its starting text.
    EXPECT_EQ(request.GetCurrentSpecifier(&index, NULL, &what, &property), B_OK);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(what, B_NAME_SPECIFIER);
    EXPECT_STREQ(property, "unset");
}

TEST(MessageSpecifierTest, AMessageWithoutSpecifiers)
{
    BMessage message(B_GET_PROPERTY);
    BMessage specifier;
    EXPECT_FALSE(message.HasSpecifiers());
    Current current = CurrentOf(message, &specifier);
    EXPECT_EQ(current.status, B_BAD_SCRIPT_SYNTAX);
    EXPECT_EQ(current.index, -1);
    EXPECT_EQ(message.SetCurrentSpecifier(0), B_BAD_INDEX);
    // Marked as delivered so that the refusal below comes from the empty stack and not from the
    // delivery check.
    BPrivate::MessagePrivate(&message).SetWasDelivered(true);
    EXPECT_EQ(message.PopSpecifier(), B_BAD_VALUE);
}

TEST(MessageSpecifierTest, SetCurrentSpecifierChecksTheRange)
{
    BMessage request = TabRequest();
    // Three specifiers make 0 to 2 the valid indexes, so 3 is the first one past the end and -1
    // the first one before the start. Unlike popping, setting the index needs no delivered
    // message.
    EXPECT_EQ(request.SetCurrentSpecifier(3), B_BAD_INDEX);
    EXPECT_EQ(request.SetCurrentSpecifier(-1), B_BAD_INDEX);
    EXPECT_EQ(request.SetCurrentSpecifier(0), B_OK);
    BMessage specifier;
    EXPECT_STREQ(CurrentOf(request, &specifier).property, "Name");
}

TEST(MessageSpecifierTest, CopiesAndFlatteningKeepTheCurrentIndex)
{
    BMessage request = TabRequest();
    BPrivate::MessagePrivate(&request).SetWasDelivered(true);
    // Moves the index to 1. A copy that merely started again at its last specifier would give 2,
    // so the checks below can tell a kept index from a fresh one.
    ASSERT_EQ(request.PopSpecifier(), B_OK);

    BMessage copy(request);
    BMessage specifier;
    EXPECT_EQ(CurrentOf(copy, &specifier).index, 1);
    EXPECT_EQ(copy.PopSpecifier(), B_BAD_VALUE) << "a copy was never delivered";

    std::vector<char> flat(request.FlattenedSize());
    ASSERT_EQ(request.Flatten(flat.data(), flat.size()), B_OK);
    BMessage received;
    ASSERT_EQ(received.Unflatten(flat.data()), B_OK);
    // The flattened bytes carry the index as well: the received message stands at "tab", not at
    // the last specifier "Window". The delivered mark does not travel with them.
    Current current = CurrentOf(received, &specifier);
    EXPECT_EQ(current.index, 1);
    EXPECT_STREQ(current.property, "tab");
    EXPECT_FALSE(received.WasDelivered());
}

TEST(MessageSpecifierTest, RemovingTheStackLeavesNoCurrentSpecifier)
{
    BMessage request = TabRequest();
    // Removes the current entry, the last of three. The index must follow down to 1, the new last
    // entry, rather than point past the end.
    ASSERT_EQ(request.RemoveData("specifiers", 2), B_OK);
    BMessage specifier;
    EXPECT_EQ(CurrentOf(request, &specifier).index, 1);
    ASSERT_EQ(request.RemoveName("specifiers"), B_OK);
    EXPECT_FALSE(request.HasSpecifiers());
    EXPECT_EQ(CurrentOf(request, &specifier).status, B_BAD_SCRIPT_SYNTAX);
    // The current index is part of the flattened form, so one left over from the removed stack
    // would be written out too. Reading the bytes back checks that the result is still accepted.
    std::vector<char> flat(request.FlattenedSize());
    ASSERT_EQ(request.Flatten(flat.data(), flat.size()), B_OK);
    EXPECT_EQ(BMessage().Unflatten(flat.data()), B_OK) << "the flattened form stays valid";
}
