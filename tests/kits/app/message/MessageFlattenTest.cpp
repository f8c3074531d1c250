// The flattened form: every field type survives a round trip, and the reader refuses
// anything that is not exactly a valid message, leaving its target empty.
#include <Message.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <GraphicsDefs.h>
#include <MessageFormat.h>
#include <Point.h>
#include <Rect.h>

#include "FlattenedBytes.h"

using BPrivate::UnflattenMessage;

namespace {

// The buffer is sized from FlattenedSize(), so this also checks that Flatten() accepts a buffer
// with no spare byte.
std::vector<uint8> Flatten(const BMessage& message)
{
    // The two calls must agree: if FlattenedSize() counted one byte too few, Flatten() would
    // refuse the buffer.
    std::vector<uint8> flat(message.FlattenedSize());
    // An EXPECT, because an ASSERT returns without a value and does not compile in a function that
    // returns one.
    EXPECT_EQ(message.Flatten(reinterpret_cast<char*>(flat.data()), flat.size()), B_OK);
    return flat;
}

// Fields, items and their bytes, in order: what two messages must agree on.
std::string Describe(const BMessage& message)
{
    // The what code is written as a decimal number, so a what of 5 in a reply starts the text with
    // "5 reply".
    std::string text = std::to_string(message.what) + (message.IsReply() ? " reply" : "");
    char* name;
    type_code type;
    int32 count;
    // With B_ANY_TYPE the index counts through all fields, whatever their type, and the first
    // failing GetInfo() ends the walk. An empty message therefore gives just its what code.
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
        bool fixedSize;
        // The lookup by index gives no fixed-size flag, so the field is asked for again by name.
        // The flag belongs in the text because it decides how the items are laid out in the
        // flattened form.
        message.GetInfo(name, &type, &fixedSize);
        text += "|" + std::string(name) + ":" + std::to_string(type) + (fixedSize ? "F" : "V");
        for (int32 item = 0; item < count; item++) {
            const void* data;
            ssize_t size;
            message.FindData(name, type, item, &data, &size);
            // The explicit size keeps NUL bytes inside an item. Without it an int32 of 1 on a
            // little-endian machine would shrink to one byte, and different items could look
            // equal.
            text += "[" + std::string(static_cast<const char*>(data), size) + "]";
        }
    }
    return text;
}

// A message with a field of every kind, filled before the reader is given bad input, so
// that "left empty" is visible.
BMessage Prefilled()
{
    // Both the what code and the field differ from what ExpectEmpty() wants, so a reader that
    // returns early without clearing its target is noticed.
    BMessage message('full');
    message.AddInt32("stale", 1);
    return message;
}

// Goes with Prefilled(): after a refused parse nothing of the old content and nothing half read
// may remain. These are EXPECTs so that one run shows each part that was left behind.
void ExpectEmpty(const BMessage& message)
{
    EXPECT_EQ(message.what, 0u);
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_FALSE(message.HasSpecifiers());
    EXPECT_FALSE(message.IsReply());
}

using Bytes = FlattenedBytes;

// Passes the number of bytes really held, so the reader can compare it with the size the header
// claims. BMessage::Unflatten() gets a bare pointer and has no such second number.
status_t Parse(const std::vector<uint8>& bytes, BMessage* target)
{
    return UnflattenMessage(target, bytes.data(), bytes.size());
}

// A message nested depth levels deep ("inner" in "inner" ...), built byte by byte.
std::vector<uint8> Nested(int depth)
{
    // The leaf is a bare header and counts as the first level: no current specifier (-1) and no
    // fields.
    std::vector<uint8> flat = Bytes().Header('leaf', -1, 0).Done();
    // Starts at 1 because the leaf is already there: Nested(1) is the leaf alone and Nested(3)
    // wraps it twice. Each turn places the previous bytes, preceded by their size, as the single
    // item of a new message.
    for (int level = 1; level < depth; level++)
        flat = Bytes()
                   .Header('node', -1, 1)
                   .Field(B_MESSAGE_TYPE, 0, "inner", 1)
                   .U32(flat.size())
                   .Append(flat)
                   .Done();
    return flat;
}

} // namespace

TEST(MessageFlattenTest, EveryFieldTypeSurvivesARoundTrip)
{
    // The nested message has a specifier as well as a field, so the end of the test can check that
    // its current specifier index travels with it.
    BMessage inner('innr');
    inner.AddString("text", "nested");
    inner.AddSpecifier("Inner");
    rgb_color color = {255, 203, 0, 128};
    // Holds a zero and a 0xff, bytes that text handling or sign extension would damage.
    uint8 raw[] = {0, 1, 2, 0xff};
    // Just the address is used, as a pointer value to store; the variable is never read.
    int marker;

    struct Case
    {
        const char* name;
        // A plain function pointer, which a lambda converts to only when it captures nothing.
        // Cases that need a local object get its address through argument instead.
        status_t (*add)(BMessage*, const void*);
        const void* argument = nullptr;
    } cases[] = {
        {"bool", [](BMessage* m, const void*) { return m->AddBool("v", true); }},
        {"int8", [](BMessage* m, const void*) { return m->AddInt8("v", -8); }},
        {"int16", [](BMessage* m, const void*) { return m->AddInt16("v", -1600); }},
        {"int32", [](BMessage* m, const void*) { return m->AddInt32("v", -320000); }},
        {"int64", [](BMessage* m, const void*) { return m->AddInt64("v", -(1LL << 40)); }},
        {"float", [](BMessage* m, const void*) { return m->AddFloat("v", 1.5f); }},
        {"double", [](BMessage* m, const void*) { return m->AddDouble("v", -2.25); }},
        {"string", [](BMessage* m, const void*) { return m->AddString("v", "text"); }},
        {"empty string", [](BMessage* m, const void*) { return m->AddString("v", ""); }},
        {"BString", [](BMessage* m, const void*) { return m->AddString("v", BString("bs")); }},
        {"point", [](BMessage* m, const void*) { return m->AddPoint("v", BPoint(1, -2)); }},
        {"rect", [](BMessage* m, const void*) { return m->AddRect("v", BRect(1, 2, 3, 4)); }},
        {"colour",
         [](BMessage* m, const void* c) {
             return m->AddData("v", B_RGB_COLOR_TYPE, c, sizeof(rgb_color));
         },
         &color},
        {"message",
         [](BMessage* m, const void* i) {
             return m->AddMessage("v", static_cast<const BMessage*>(i));
         },
         &inner},
        {"pointer", [](BMessage* m, const void* p) { return m->AddPointer("v", p); }, &marker},
        {"raw fixed", [](BMessage* m, const void* r) { return m->AddData("v", B_RAW_TYPE, r, 4); },
         raw},
        {"raw variable",
         [](BMessage* m, const void* r) { return m->AddData("v", 'USER', r, 4, false); }, raw},
        {"raw empty",
         [](BMessage* m, const void* r) { return m->AddData("v", B_RAW_TYPE, r, 0, false); }, raw},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BMessage message('test');
        ASSERT_EQ(test.add(&message, test.argument), B_OK);
        // With two items the reader has to step from one to the next, which a single item would
        // not test.
        ASSERT_EQ(test.add(&message, test.argument), B_OK) << "and a second item";
        // A field behind the tested one shows whether the reader consumed exactly the right number
        // of bytes: one byte too many or too few and "after" no longer parses.
        message.AddInt32("after", 3);

        std::vector<uint8> flat = Flatten(message);
        // Starting from a filled message also checks the successful path: if "stale" survived,
        // Describe() would list one field more than was sent.
        BMessage received = Prefilled();
        ASSERT_EQ(Parse(flat, &received), B_OK);
        EXPECT_EQ(Describe(received), Describe(message));
        EXPECT_EQ(received.FlattenedSize(), message.FlattenedSize());
        // Stricter than comparing descriptions, since it also covers what Describe() leaves out,
        // such as the current specifier in the header.
        EXPECT_EQ(Flatten(received), flat) << "flattening again gives the same bytes";
    }

    BMessage withMessage;
    withMessage.AddMessage("m", &inner);
    BMessage received;
    ASSERT_EQ(Parse(Flatten(withMessage), &received), B_OK);
    BMessage found;
    ASSERT_EQ(received.FindMessage("m", &found), B_OK);
    EXPECT_STREQ(found.FindString("text"), "nested");
    int32 index;
    // One specifier was added to the inner message, so the current one is at index 0. Had the
    // index been lost on the way, it would be -1 and this call would fail.
    EXPECT_EQ(found.GetCurrentSpecifier(&index), B_OK);
    EXPECT_EQ(index, 0);
}

TEST(MessageFlattenTest, WhatAndTheReplyFlagTravel)
{
    BMessage message(B_REPLY);
    message.AddInt32("error", 0);
    std::vector<uint8> flat = Flatten(message);
    // Byte 6 of the header holds the flags. The flag is set directly in the bytes, so the test
    // needs no real exchange of messages to get a reply.
    flat[6] = BPrivate::kMessageReplyFlag;
    BMessage received;
    ASSERT_EQ(Parse(flat, &received), B_OK);
    EXPECT_TRUE(received.IsReply());
    EXPECT_EQ(received.what, static_cast<uint32>(B_REPLY));
    EXPECT_EQ(Flatten(received), flat);
    // The flag has to survive the copy constructor too, not just the flattened form.
    EXPECT_EQ(BMessage(received).IsReply(), true);
}

TEST(MessageFlattenTest, FlattenNeedsRoomAndUnflattenReadsItsOwnSize)
{
    BMessage message('size');
    message.AddString("name", "value");
    // The eight extra bytes of 'x' stand for whatever follows a message in a larger buffer.
    std::vector<char> flat(message.FlattenedSize() + 8, 'x');
    // One byte short is enough for a refusal; nothing is cut off to make it fit.
    EXPECT_EQ(message.Flatten(flat.data(), message.FlattenedSize() - 1), B_BAD_VALUE);
    EXPECT_EQ(message.Flatten(NULL, 100), B_BAD_VALUE);
    ASSERT_EQ(message.Flatten(flat.data(), flat.size()), B_OK);

    BMessage received;
    // Unflatten() takes its length from the header, so a caller must make sure that many bytes are
    // really there.
    EXPECT_EQ(received.Unflatten(flat.data()), B_OK) << "bytes after the message are not read";
    EXPECT_STREQ(received.FindString("name"), "value");
    size_t total = 0;
    EXPECT_EQ(BPrivate::GetFlattenedMessageSize(flat.data(), flat.size(), &total), B_OK);
    // The result is the size of the message, not of the buffer, which is eight bytes longer.
    EXPECT_EQ(total, static_cast<size_t>(message.FlattenedSize()));
    // A header takes 24 bytes, so with 23 the size cannot be relied on even though its own four
    // bytes are present.
    EXPECT_EQ(BPrivate::GetFlattenedMessageSize(flat.data(), 23, &total), B_BAD_VALUE);

    BMessage target = Prefilled();
    EXPECT_EQ(target.Unflatten(NULL), B_BAD_VALUE);
    ExpectEmpty(target);
}

TEST(MessageFlattenTest, EveryTruncationAndAnyTrailingByteIsRefused)
{
    // Mixes nested specifier messages, a variable-size string and a fixed-size field with two
    // items, so that the cuts fall inside many different parts of the format.
    BMessage request(B_SET_PROPERTY);
    request.AddSpecifier("Name");
    request.AddSpecifier("tab", 1);
    request.AddSpecifier("Window", "Dock");
    request.AddString("data", "new name");
    request.AddInt32("fixed", 1);
    request.AddInt32("fixed", 2);
    std::vector<uint8> flat = Flatten(request);

    // Stops before the full length, which is the one size that would be valid. Size 0 is included
    // and gives an empty input.
    for (size_t size = 0; size < flat.size(); size++) {
        BMessage target = Prefilled();
        std::vector<uint8> cut(flat.begin(), flat.begin() + size);
        EXPECT_EQ(Parse(cut, &target), B_BAD_VALUE) << "cut at " << size;
        ExpectEmpty(target);
        // The same bytes with a header claiming exactly what was received.
        if (size >= BPrivate::kMessageHeaderSize) {
            // The size is stored low byte first at offset 8: a cut at 300 (0x012c) writes 0x2c,
            // 0x01, 0, 0. Without this step the size comparison alone could refuse each cut, and
            // the bounds checks on fields and items would go untested.
            for (int i = 0; i < 4; i++)
                cut[8 + i] = (size >> (8 * i)) & 0xff;
            EXPECT_EQ(Parse(cut, &target), B_BAD_VALUE) << "cut and patched at " << size;
            ExpectEmpty(target);
        }
    }
    std::vector<uint8> longer = flat;
    longer.push_back(0);
    BMessage target = Prefilled();
    EXPECT_EQ(Parse(longer, &target), B_BAD_VALUE);
    // Makes the header agree with the longer buffer. The first refusal may come from the size
    // mismatch; this one has to come from noticing that the fields end before the message does.
    longer[8]++;
    EXPECT_EQ(Parse(longer, &target), B_BAD_VALUE) << "a byte after the last field";
    ExpectEmpty(target);
}

TEST(MessageFlattenTest, MalformedInputIsRefused)
{
    // Opens a message with one int32 field of one item; the caller adds the item size and the
    // value. Most cases below are this message or a bare header with one thing wrong.
    auto valid = [] { return Bytes().Header('good', -1, 1).Field(B_INT32_TYPE, 1, "a", 1); };
    BMessage good;
    // If the template itself were refused, the cases below would pass for the wrong reason, so the
    // test stops here.
    ASSERT_EQ(Parse(valid().U32(4).U32(7).Done(), &good), B_OK) << "the template is valid";

    struct Case
    {
        const char* name;
        // Huge counts and sizes are there for the arithmetic: in 32 bits, an offset of 40 plus
        // 0xfffffff0 wraps to 24 and would pass a simple check against the end.
        std::vector<uint8> bytes;
    } cases[] = {
        {"empty", {}},
        {"wrong magic",
         [] {
             auto b = Bytes().Header('good', -1, 0).Done();
             // Flipping a bit changes the byte whatever the magic is.
             b[0] ^= 1;
             return b;
         }()},
        {"wrong version",
         [] {
             auto b = Bytes().Header('good', -1, 0).Done();
             b[4] = 2;
             return b;
         }()},
        {"unknown header flag",
         [] {
             auto b = Bytes().Header('good', -1, 0).Done();
             b[6] = 2;
             return b;
         }()},
        {"total size past the end",
         [] {
             auto b = Bytes().Header('good', -1, 0).Done();
             // Claims 25 bytes where 24 are given.
             b[8] += 1;
             return b;
         }()},
        {"total size beyond the bound",
         [] {
             auto b = Bytes().Header('good', -1, 0).Done();
             // Sets the highest byte of the size, turning 24 into 2130706456.
             b[11] = 0x7f;
             return b;
         }()},
        {"field count past the end",
         Bytes().Header('good', -1, 2).Field(B_INT32_TYPE, 1, "a", 1).U32(4).U32(7).Done()},
        {"absurd field count", Bytes().Header('good', -1, 0xffffffff).Done()},
        {"absurd item count", Bytes()
                                  .Header('good', -1, 1)
                                  .Field(B_INT32_TYPE, 1, "a", 0xffffffff)
                                  .U32(4)
                                  .U32(7)
                                  .Done()},
        {"absurd variable item count",
         Bytes().Header('good', -1, 1).Field(B_RAW_TYPE, 0, "a", 1000).U32(0).Done()},
        {"zero items", Bytes().Header('good', -1, 1).Field(B_INT32_TYPE, 1, "a", 0).U32(4).Done()},
        {"zero-size fixed items",
         Bytes().Header('good', -1, 1).Field(B_INT32_TYPE, 1, "a", 1).U32(0).Done()},
        {"item size past the end",
         Bytes().Header('good', -1, 1).Field(B_RAW_TYPE, 0, "a", 1).U32(0xfffffff0).U32(7).Done()},
        {"fixed items past the end",
         Bytes().Header('good', -1, 1).Field(B_INT32_TYPE, 1, "a", 2).U32(4).U32(7).Done()},
        {"name past the end",
         Bytes().Header('good', -1, 1).U32(B_INT32_TYPE).U8(1).U8(200).Text("abc").Done()},
        {"NUL in a name", Bytes()
                              .Header('good', -1, 1)
                              .Field(B_INT32_TYPE, 1, std::string("a\0b", 3), 1)
                              .U32(4)
                              .U32(7)
                              .Done()},
        {"unknown field flag",
         Bytes().Header('good', -1, 1).Field(B_INT32_TYPE, 3, "a", 1).U32(4).U32(7).Done()},
        {"wildcard type",
         Bytes().Header('good', -1, 1).Field(B_ANY_TYPE, 1, "a", 1).U32(4).U32(7).Done()},
        {"duplicate names", Bytes()
                                .Header('good', -1, 2)
                                .Field(B_INT32_TYPE, 1, "a", 1)
                                .U32(4)
                                .U32(7)
                                .Field(B_BOOL_TYPE, 1, "a", 1)
                                .U32(1)
                                .U8(1)
                                .Done()},
        {"specifier without specifiers", Bytes().Header('good', 0, 0).Done()},
        {"specifier below -1", Bytes().Header('good', -2, 0).Done()},
        {"specifier past the stack", Bytes()
                                         .Header('good', 1, 1)
                                         .Field(B_MESSAGE_TYPE, 0, "specifiers", 1)
                                         .U32(24)
                                         .Append(Bytes().Header(1, -1, 0).Done())
                                         .Done()},
        {"specifiers of another type",
         Bytes().Header('good', 0, 1).Field(B_INT32_TYPE, 1, "specifiers", 1).U32(4).U32(7).Done()},
        {"nested garbage",
         Bytes().Header('good', -1, 1).Field(B_MESSAGE_TYPE, 0, "m", 1).U32(4).Text("junk").Done()},
        {"nested truncated",
         [] {
             auto inner =
                 Bytes().Header('innr', -1, 1).Field(B_INT32_TYPE, 1, "a", 1).U32(4).U32(7).Done();
             // The outer item size is taken after this, so the outer message is consistent and the
             // error shows only inside: the inner header still claims one byte more than its item
             // holds.
             inner.pop_back();
             return Bytes()
                 .Header('good', -1, 1)
                 .Field(B_MESSAGE_TYPE, 0, "m", 1)
                 .U32(inner.size())
                 .Append(inner)
                 .Done();
         }()},
        {"nested too deep", Nested(BPrivate::kMaxNestingDepth + 1)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BMessage target = Prefilled();
        EXPECT_EQ(Parse(test.bytes, &target), B_BAD_VALUE);
        ExpectEmpty(target);
        // Unflatten() reads the size from the header, so inputs shorter than a header cannot be
        // passed to it.
        if (test.bytes.size() >= BPrivate::kMessageHeaderSize) {
            BMessage viaUnflatten = Prefilled();
            std::vector<uint8> padded = test.bytes;
            // Some cases claim a little more than they hold. The zero padding keeps those reads
            // within the vector.
            padded.resize(padded.size() + 64);
            // Any error will do here: with the padding behind it, the same input may fail at a
            // different check than in Parse().
            EXPECT_NE(viaUnflatten.Unflatten(reinterpret_cast<const char*>(padded.data())), B_OK);
            ExpectEmpty(viaUnflatten);
        }
    }
}

TEST(MessageFlattenTest, NestingIsBoundedOnBothSides)
{
    BMessage target;
    EXPECT_EQ(Parse(Nested(BPrivate::kMaxNestingDepth), &target), B_OK);

    BMessage deepest;
    // One level below the limit, so that putting it into holder reaches the limit exactly and
    // putting holder into tooDeep goes one past it.
    ASSERT_EQ(Parse(Nested(BPrivate::kMaxNestingDepth - 1), &deepest), B_OK);
    BMessage holder;
    EXPECT_EQ(holder.AddMessage("inner", &deepest), B_OK);
    // The sizes match only if the message built through AddMessage() has the same structure as the
    // one built byte by byte.
    EXPECT_EQ(holder.FlattenedSize(), target.FlattenedSize()) << "as deep as a message gets";
    BMessage tooDeep;
    EXPECT_EQ(tooDeep.AddMessage("inner", &holder), B_BAD_VALUE)
        << "a message that could not be read back is refused";
    // The refused add must not leave an empty "inner" field behind.
    EXPECT_TRUE(tooDeep.IsEmpty());
}

TEST(MessageFlattenTest, ChangedBytesNeverCrashTheReader)
{
    BMessage request(B_SET_PROPERTY);
    request.AddSpecifier("BackColor");
    request.AddSpecifier("Window", "Dock");
    rgb_color color = {1, 2, 3, 4};
    request.AddData("data", B_RGB_COLOR_TYPE, &color, sizeof(color));
    std::vector<uint8> flat = Flatten(request);

    // Each byte set to each of a few telling values: either a valid message comes out, one
    // that flattens back to exactly the bytes read, or an error and an empty message.
    const uint8 values[] = {0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff};
    for (size_t offset = 0; offset < flat.size(); offset++) {
        for (uint8 value : values) {
            // A fresh copy each time, so exactly one byte can differ from the valid message.
            std::vector<uint8> changed = flat;
            changed[offset] = value;
            BMessage target = Prefilled();
            // Success is expected for some changes, such as another colour value or a byte that
            // already had this value. The comparison then proves that no altered byte was silently
            // ignored.
            if (Parse(changed, &target) == B_OK)
                EXPECT_EQ(Flatten(target), changed) << "offset " << offset;
            else
                ExpectEmpty(target);
        }
    }
}
