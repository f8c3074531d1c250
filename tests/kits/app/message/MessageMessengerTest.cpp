// Messengers and flattenable objects as fields of a BMessage, and the target that a frame
// for another process's looper carries.
#include <Message.h>

#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <Handler.h>
#include <LinkFrame.h>
#include <Looper.h>
#include <Messenger.h>
#include <MessengerPrivate.h>

namespace {

// A looper for the test's messengers; quit at the end.
class LooperFixture : public testing::Test
{
protected:
    // Runs before each test, so each starts with its own looper and a handler that belongs to it.
    void SetUp() override
    {
        fLooper = new BLooper("target");
        fHandler = new BHandler("handler");
        fLooper->AddHandler(fHandler);
    }

    void TearDown() override
    {
        // The order matters: the handler leaves the looper before it is deleted, or the looper
        // would keep a pointer to freed memory.
        fLooper->RemoveHandler(fHandler);
        delete fHandler;
        // Quit() deletes the looper itself, so there is no delete for fLooper.
        fLooper->Quit();
    }

    BLooper* fLooper = NULL;
    BHandler* fHandler = NULL;
};

// A flattenable with bytes of its own size, stored under 'TAGS'; it also takes strings.
class Tag : public BFlattenable
{
public:
    // The default gives an empty tag to read into. The text must not be NULL, since it initialises
    // a std::string.
    explicit Tag(const char* text = "") : fText(text) {}

    bool IsFixedSize() const override { return false; }
    type_code TypeCode() const override { return 'TAGS'; }
    ssize_t FlattenedSize() const override
    {
        // Error codes are negative, so one can be returned in place of a size. AddFlat() is
        // expected to hand this code on unchanged.
        return fFailSize ? ssize_t(B_NO_MEMORY) : ssize_t(fText.size());
    }
    status_t Flatten(void* buffer, ssize_t size) const override
    {
        // Fails at a later point than fFailSize: the size has been reported by now and the caller
        // has a buffer waiting.
        if (fFailFlatten)
            return B_ERROR;
        if (size < static_cast<ssize_t>(fText.size()))
            return B_BAD_VALUE;
        // Copies the characters without a NUL; the item's size alone tells where the text ends.
        memcpy(buffer, fText.data(), fText.size());
        return B_OK;
    }
    bool AllowsTypeCode(type_code code) const override
    {
        return code == 'TAGS' || code == B_STRING_TYPE;
    }
    status_t Unflatten(type_code code, const void* buffer, ssize_t size) override
    {
        // Checked before fText is touched, so a refused type leaves the old text in place.
        if (!AllowsTypeCode(code))
            return B_BAD_TYPE;
        // The size is needed because a 'TAGS' item has no NUL to stop at.
        fText.assign(static_cast<const char*>(buffer), size);
        // A string item holds its NUL.
        if (code == B_STRING_TYPE && !fText.empty() && fText.back() == '\0')
            fText.pop_back();
        return B_OK;
    }

    // Public, so that the tests can read the text and switch the failures on after construction.
    std::string fText;
    bool fFailSize = false;
    bool fFailFlatten = false;
};

// A fixed-size flattenable that takes only its own type.
class Pair : public BFlattenable
{
public:
    Pair(int32 first = 0, int32 second = 0) : fValues{first, second} {}

    bool IsFixedSize() const override { return true; }
    type_code TypeCode() const override { return 'PAIR'; }
    ssize_t FlattenedSize() const override { return sizeof(fValues); }
    status_t Flatten(void* buffer, ssize_t size) const override
    {
        memcpy(buffer, fValues, sizeof(fValues));
        return B_OK;
    }
    status_t Unflatten(type_code code, const void* buffer, ssize_t size) override
    {
        // Accepts exactly the eight bytes of two int32 values. The type code is not looked at
        // here.
        if (size != sizeof(fValues))
            return B_BAD_VALUE;
        memcpy(fValues, buffer, sizeof(fValues));
        return B_OK;
    }

    int32 fValues[2];
};

} // namespace

TEST_F(LooperFixture, MessengerFieldsKeepWhatTheMessengerNames)
{
    struct Case
    {
        const char* name;
        // Built while the fixture's looper and handler exist, so the first two are valid from the
        // start.
        BMessenger messenger;
        // What Target() should return. For the looper itself this is NULL although the messenger
        // is valid, which is why validity has a column of its own.
        BHandler* handler;
        bool valid;
    } cases[] = {
        {"the looper", BMessenger(NULL, fLooper), NULL, true},
        {"a handler", BMessenger(fHandler), fHandler, true},
        {"an invalid messenger", BMessenger(), NULL, false},
    };
    for (const Case& testCase : cases) {
        BMessage message('msgr');
        ASSERT_EQ(B_OK, message.AddMessenger("to", testCase.messenger)) << testCase.name;
        EXPECT_TRUE(message.HasMessenger("to")) << testCase.name;
        // Through the flattened form too, as a message travels.
        BMessage copy;
        // The trip through bytes matters because the copy then has to rebuild the messenger from
        // the item's contents alone.
        std::vector<char> flat(message.FlattenedSize());
        ASSERT_EQ(B_OK, message.Flatten(flat.data(), flat.size()));
        ASSERT_EQ(B_OK, copy.Unflatten(flat.data()));
        BMessenger found;
        ASSERT_EQ(B_OK, copy.FindMessenger("to", &found)) << testCase.name;
        EXPECT_TRUE(found == testCase.messenger) << testCase.name;
        EXPECT_EQ(testCase.valid, found.IsValid()) << testCase.name;
        // Target() returns the handler and gives the looper through this pointer; both are needed
        // to tell the first case from the third, since both have a NULL handler.
        BLooper* looper = NULL;
        EXPECT_EQ(testCase.handler, found.Target(&looper)) << testCase.name;
        EXPECT_EQ(testCase.valid ? fLooper : NULL, looper) << testCase.name;
    }
}

TEST_F(LooperFixture, MessengerFieldsInEveryFormAndTheirErrors)
{
    BMessage message;
    BMessenger toLooper(NULL, fLooper);
    BMessenger toHandler(fHandler);
    ASSERT_EQ(B_OK, message.AddMessenger("to", toLooper));
    // Same name and type, so this becomes item 1 of the field, behind the looper at item 0.
    ASSERT_EQ(B_OK, message.AddMessenger("to", toHandler));
    // A field of another type, for the calls that must answer B_BAD_TYPE.
    message.AddInt32("number", 3);

    BMessenger found;
    EXPECT_EQ(B_OK, message.FindMessenger("to", 1, &found));
    EXPECT_TRUE(found == toHandler);
    EXPECT_EQ(B_OK, message.ReplaceMessenger("to", 1, toLooper));
    EXPECT_EQ(B_OK, message.FindMessenger("to", 1, &found));
    EXPECT_TRUE(found == toLooper);
    // Without an index the first item is replaced. The two items have now changed places: the
    // handler at 0 and the looper at 1.
    EXPECT_EQ(B_OK, message.ReplaceMessenger("to", toHandler));
    EXPECT_EQ(B_OK, message.FindMessenger("to", &found));
    EXPECT_TRUE(found == toHandler);

    struct Case
    {
        const char* name;
        // The finders capture the message by reference, which a plain function pointer could not
        // hold.
        std::function<status_t(BMessenger*)> find;
        status_t status;
    } cases[] = {
        {"no such field", [&](BMessenger* m) { return message.FindMessenger("none", m); },
         B_NAME_NOT_FOUND},
        {"another type", [&](BMessenger* m) { return message.FindMessenger("number", m); },
         B_BAD_TYPE},
        {"past the last", [&](BMessenger* m) { return message.FindMessenger("to", 2, m); },
         B_BAD_INDEX},
        {"before the first", [&](BMessenger* m) { return message.FindMessenger("to", -1, m); },
         B_BAD_INDEX},
    };
    for (const Case& testCase : cases) {
        // Valid beforehand, so the check below shows that a failed find resets the messenger
        // instead of leaving the old target in it.
        BMessenger messenger = toLooper;
        EXPECT_EQ(testCase.status, testCase.find(&messenger)) << testCase.name;
        EXPECT_FALSE(messenger.IsValid()) << testCase.name;
    }
    // The cast gives NULL the type of a messenger pointer.
    EXPECT_EQ(B_BAD_VALUE, message.FindMessenger("to", static_cast<BMessenger*>(NULL)));
    EXPECT_EQ(B_BAD_INDEX, message.ReplaceMessenger("to", 5, toLooper));
    EXPECT_EQ(B_BAD_TYPE, message.ReplaceMessenger("number", toLooper));
    EXPECT_EQ(B_NAME_NOT_FOUND, message.ReplaceMessenger("none", toLooper));
    // Items 0 and 1 exist, so 2 is the first index past the end.
    EXPECT_FALSE(message.HasMessenger("to", 2));
    EXPECT_FALSE(message.HasMessenger("number"));
}

// Another process may put anything in a B_MESSENGER_TYPE item: what is not a messenger's
// form is refused and gives an invalid messenger.
TEST_F(LooperFixture, ItemsThatAreNoMessengerAreRefused)
{
    // An invalid messenger has no signature and so gives the shortest form: 21 fixed bytes and the
    // closing NUL.
    std::string good = BPrivate::MessengerPrivate::Flatten(BMessenger());
    ASSERT_EQ(BPrivate::kMinFlatMessengerSize, good.size());
    auto withSignature = [](const std::string& signature) {
        // The fixed part is the team in four bytes, two tokens of eight bytes each and one flag
        // byte: 4 + 8 + 8 + 1 = 21.
        std::string flat(21, '\0');
        // Low byte first: 12345 is 0x3039, so 0x39 comes before 0x30. A team is filled in so that
        // the signature is the part left to object to.
        flat[0] = 0x39; // team 12345
        flat[1] = 0x30;
        flat += signature;
        flat.push_back('\0');
        return flat;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"too short", good.substr(0, 21)},
        {"no NUL at the end", good.substr(0, 21) + "x"},
        {"a flag that means nothing",
         [&] {
             std::string bytes = good;
             // Offset 20 is the flag byte, the last one before the signature.
             bytes[20] = 2;
             return bytes;
         }()},
        {"a NUL inside the signature", withSignature(std::string("application/x-vnd.a\0b", 22))},
        {"a signature that is no application's", withSignature("text/plain")},
        {"a signature with a path in it", withSignature("application/../../x")},
    };
    for (const Case& testCase : cases) {
        BMessage message;
        // AddData() stores the bytes as they are, even under this type; the form is checked when
        // the messenger is read.
        ASSERT_EQ(B_OK, message.AddData("to", B_MESSENGER_TYPE, testCase.bytes.data(),
                                        testCase.bytes.size(), false))
            << testCase.name;
        // Starts with a valid target, so a find that fails without resetting it would be seen.
        BMessenger found(NULL, fLooper);
        // B_BAD_DATA and not B_BAD_TYPE, since the field does have the messenger type and only its
        // contents are wrong.
        EXPECT_EQ(B_BAD_DATA, message.FindMessenger("to", &found)) << testCase.name;
        EXPECT_FALSE(found.IsValid()) << testCase.name;
        EXPECT_EQ(-1, found.Team()) << testCase.name;
    }
}

// A messenger of another team names that team's application by its signature: it is not
// taken for a local one, whatever tokens it carries.
TEST(MessageMessengerTest, AMessengerOfAnotherTeamIsRemote)
{
    // It only has to differ from this process's own id; whether such a process exists does not
    // matter.
    team_id other = getpid() + 1;
    std::string flat;
    // Writes the team low byte first: 0x1234 becomes 0x34, 0x12, 0, 0.
    for (int i = 0; i < 4; i++)
        flat.push_back(static_cast<char>((other >> (8 * i)) & 0xff));
    // Tokens that are not looked up here: the differing team must settle that the target is not
    // local.
    flat.append(8, '\1');
    flat.append(8, '\0');
    flat.push_back('\0');
    flat += "application/x-vnd.test-elsewhere";
    flat.push_back('\0');
    BMessage message;
    ASSERT_EQ(B_OK, message.AddData("to", B_MESSENGER_TYPE, flat.data(), flat.size(), false));
    BMessenger found;
    ASSERT_EQ(B_OK, message.FindMessenger("to", &found));
    EXPECT_FALSE(found.IsTargetLocal());
    EXPECT_EQ(other, found.Team());
    // A value that is neither NULL nor a real looper, so the check below proves that Target()
    // wrote NULL. It must never be dereferenced.
    BLooper* looper = reinterpret_cast<BLooper*>(1);
    EXPECT_EQ(NULL, found.Target(&looper));
    EXPECT_EQ(NULL, looper);
    // Nobody runs under that signature here.
    EXPECT_FALSE(found.IsValid());
    BMessage request('ping');
    // Finding no port for the signature is reported as an error. The two timeouts, a tenth of a
    // second each, keep the test from hanging if a port were found after all.
    EXPECT_EQ(B_BAD_PORT_ID, found.SendMessage(&request, &request, 100000, 100000));
}

TEST(MessageFlatTest, FlattenableObjectsInEveryForm)
{
    BMessage message;
    Tag first("first");
    Tag second("second one");
    ASSERT_EQ(B_OK, message.AddFlat("tag", &first));
    // The third argument does not add four items: the count read below is 2.
    ASSERT_EQ(B_OK, message.AddFlat("tag", &second, 4));
    type_code type = 0;
    int32 count = 0;
    // Starts as true so that the false expected below must have been written by GetInfo().
    bool fixedSize = true;
    ASSERT_EQ(B_OK, message.GetInfo("tag", &type, &count, &fixedSize));
    EXPECT_EQ(type_code('TAGS'), type);
    EXPECT_EQ(2, count);
    EXPECT_FALSE(fixedSize);

    Tag found;
    EXPECT_EQ(B_OK, message.FindFlat("tag", &found));
    EXPECT_EQ("first", found.fText);
    EXPECT_EQ(B_OK, message.FindFlat("tag", 1, &found));
    EXPECT_EQ("second one", found.fText);
    Tag replacement("third");
    // The new item is shorter than the old one, five bytes for ten, which a variable-size field
    // has to allow.
    EXPECT_EQ(B_OK, message.ReplaceFlat("tag", 1, &replacement));
    EXPECT_EQ(B_OK, message.FindFlat("tag", 1, &found));
    EXPECT_EQ("third", found.fText);
    // Without an index this replaces the first item, so both items now read "third".
    EXPECT_EQ(B_OK, message.ReplaceFlat("tag", &replacement));
    EXPECT_EQ(B_OK, message.FindFlat("tag", &found));
    EXPECT_EQ("third", found.fText);
    EXPECT_TRUE(message.HasFlat("tag", &found));
    EXPECT_TRUE(message.HasFlat("tag", 1, &found));
    EXPECT_FALSE(message.HasFlat("tag", 2, &found));

    Pair pair(7, -9);
    ASSERT_EQ(B_OK, message.AddFlat("pair", &pair));
    ASSERT_EQ(B_OK, message.GetInfo("pair", &type, &count, &fixedSize));
    // The flag comes from the object's IsFixedSize(), as the tag field above shows with the
    // opposite answer.
    EXPECT_TRUE(fixedSize);
    Pair foundPair;
    EXPECT_EQ(B_OK, message.FindFlat("pair", &foundPair));
    EXPECT_EQ(7, foundPair.fValues[0]);
    EXPECT_EQ(-9, foundPair.fValues[1]);

    // An object takes the types it allows: a tag reads a string, a pair does not read a tag.
    message.AddString("text", "plain");
    EXPECT_EQ(B_OK, message.FindFlat("text", &found));
    EXPECT_EQ("plain", found.fText);
    EXPECT_TRUE(message.HasFlat("text", &found));
    // The tag item is five bytes by now, which Pair::Unflatten() would refuse with B_BAD_VALUE.
    // B_BAD_TYPE therefore means that the type was checked before the bytes were handed over.
    EXPECT_EQ(B_BAD_TYPE, message.FindFlat("tag", &foundPair));
    EXPECT_FALSE(message.HasFlat("tag", &foundPair));
    EXPECT_EQ(B_NAME_NOT_FOUND, message.FindFlat("none", &found));
    EXPECT_EQ(B_BAD_INDEX, message.FindFlat("tag", 2, &found));
    EXPECT_EQ(B_BAD_VALUE, message.FindFlat("tag", static_cast<BFlattenable*>(NULL)));
    // The object's type must match the field that is there: a 'TAGS' item cannot go into a 'PAIR'
    // field.
    EXPECT_EQ(B_BAD_TYPE, message.ReplaceFlat("pair", &first));
    EXPECT_EQ(B_BAD_VALUE, message.AddFlat("tag", NULL));
}

TEST(MessageFlatTest, AnObjectThatCannotFlattenAddsNothing)
{
    BMessage message;
    Tag noSize("x");
    noSize.fFailSize = true;
    // The failing size must come back as the error and not be used as a length.
    EXPECT_EQ(B_NO_MEMORY, message.AddFlat("tag", &noSize));
    Tag noBytes("x");
    noBytes.fFailFlatten = true;
    EXPECT_EQ(B_ERROR, message.AddFlat("tag", &noBytes));
    // Checked after both failures: neither may leave an empty "tag" field behind.
    EXPECT_TRUE(message.IsEmpty());
    Tag good("kept");
    ASSERT_EQ(B_OK, message.AddFlat("tag", &good));
    // The object fails while writing its bytes, and the find below shows that the old item is
    // still whole. A replacement may therefore not write over the stored item before it has
    // succeeded.
    EXPECT_EQ(B_ERROR, message.ReplaceFlat("tag", &noBytes));
    Tag found;
    EXPECT_EQ(B_OK, message.FindFlat("tag", &found));
    EXPECT_EQ("kept", found.fText);
}

// A frame for a looper of the receiving process carries its target before the message; a
// header that claims a target with no room for it, or flags that mean nothing, is refused.
TEST(LinkFrameTargetTest, FramesCarryTheirTargetAndHeadersAreChecked)
{
    BMessage message('targ');
    message.AddString("text", "for a window");
    BPrivate::LinkTarget target;
    // Needs more than 32 bits, so a token cut to an int32 anywhere on the way would come back
    // changed.
    target.looperToken = 0x1234567890LL;
    target.handlerToken = 77;
    target.preferred = true;
    std::vector<char> frame;
    ASSERT_EQ(B_OK,
              BPrivate::BuildLinkFrame(message, BPrivate::kLinkFrameWantsReply, &frame, &target));
    uint32 flags = 0;
    size_t size = 0;
    ASSERT_EQ(B_OK, BPrivate::ParseLinkFrameHeader(frame.data(), &flags, &size));
    // The caller passed only the reply flag; the target flag was added because a target was given.
    EXPECT_EQ(BPrivate::kLinkFrameWantsReply | BPrivate::kLinkFrameHasTarget, flags);
    // The size in the header covers everything after the header, the target as well as the
    // message.
    ASSERT_EQ(frame.size(), BPrivate::kLinkFrameHeaderSize + size);
    BPrivate::LinkTarget read;
    const char* flat = NULL;
    size_t flatSize = 0;
    // The flags tell the split whether a target comes first, so they must be those from this
    // frame's own header.
    BPrivate::SplitLinkFramePayload(frame.data() + BPrivate::kLinkFrameHeaderSize, size, flags,
                                    &read, &flat, &flatSize);
    EXPECT_EQ(target.looperToken, read.looperToken);
    EXPECT_EQ(77, read.handlerToken);
    EXPECT_TRUE(read.preferred);
    BMessage copy;
    ASSERT_EQ(B_OK, copy.Unflatten(flat));
    EXPECT_STREQ("for a window", copy.FindString("text"));
    // What remains after the target is exactly the message, with no target bytes counted in.
    EXPECT_EQ(static_cast<size_t>(message.FlattenedSize()), flatSize);

    // Builds just a header, without a payload: ParseLinkFrameHeader() has to decide from these
    // twelve bytes alone.
    auto header = [](uint32 flags, uint32 size) {
        std::vector<char> bytes(12);
        uint32 words[3] = {BPrivate::kLinkFrameMagic, flags, size};
        memcpy(bytes.data(), words, sizeof(words));
        return bytes;
    };
    // A target takes 17 bytes and the smallest message 24. With the target flag a size of 30
    // leaves 13 bytes for the message, too few, although 30 without a target would be enough.
    struct Case
    {
        const char* name;
        std::vector<char> header;
        status_t status;
    } cases[] = {
        {"a target and a message", header(BPrivate::kLinkFrameHasTarget, 17 + 24), B_OK},
        {"a target without room for the message", header(BPrivate::kLinkFrameHasTarget, 30),
         B_BAD_DATA},
        {"a message", header(0, 24), B_OK},
        {"the acknowledgement's flag, which no sender may set",
         header(BPrivate::kLinkFrameDelivered, 24), B_BAD_DATA},
        {"a flag that means nothing", header(0x8, 24), B_BAD_DATA},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(testCase.status,
                  BPrivate::ParseLinkFrameHeader(testCase.header.data(), &flags, &size))
            << testCase.name;
    }
}
