// What the X11 display answers another program that asks one of our selections for a
// target, and how it reads the Latin-1 text of one that knows no UTF-8. No server needed.
#include "X11Selection.h"
#include "X11Atoms.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace BPrivate;

namespace {

// Atoms as a server might number them.
X11Atoms FakeAtoms()
{
    X11Atoms atoms;
    atoms.utf8String = 300;
    atoms.targets = 301;
    atoms.timestamp = 302;
    atoms.text = 303;
    atoms.textPlain = 304;
    atoms.textPlainUtf8 = 305;
    atoms.incr = 306;
    return atoms;
}

const xcb_atom_t kImagePng = 400;

TEST(X11SelectionTest, TextTargetsGetTheTextInTheirEncoding)
{
    const X11Atoms atoms = FakeAtoms();
    const std::string text = "Caf\xc3\xa9 \xe2\x82\xac";
    const struct
    {
        xcb_atom_t target;
        xcb_atom_t type;
        std::string bytes;
    } cases[] = {
        {atoms.utf8String, atoms.utf8String, text},
        {atoms.text, atoms.utf8String, text},
        {atoms.textPlainUtf8, atoms.textPlainUtf8, text},
        {atoms.textPlain, atoms.textPlain, text},
        // Latin-1 has no euro sign.
        {XCB_ATOM_STRING, XCB_ATOM_STRING, "Caf\xe9 ?"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.target);
        SelectionAnswer answer;
        ASSERT_TRUE(AnswerForTarget(testCase.target, atoms, true, text, 1234, &answer));
        EXPECT_EQ(answer.type, testCase.type);
        EXPECT_EQ(answer.format, 8);
        EXPECT_EQ(answer.bytes, testCase.bytes);

        // Without text in the clipboard there is nothing to give.
        SelectionAnswer none;
        EXPECT_FALSE(AnswerForTarget(testCase.target, atoms, false, "", 1234, &none));
    }
    SelectionAnswer image;
    EXPECT_FALSE(AnswerForTarget(kImagePng, atoms, true, text, 1234, &image));
    // An empty text is still a text.
    SelectionAnswer empty;
    EXPECT_TRUE(AnswerForTarget(atoms.utf8String, atoms, true, "", 1234, &empty));
    EXPECT_EQ(empty.bytes, "");
}

TEST(X11SelectionTest, TargetsAndTimestampDescribeTheSelection)
{
    const X11Atoms atoms = FakeAtoms();
    SelectionAnswer targets;
    ASSERT_TRUE(AnswerForTarget(atoms.targets, atoms, true, "x", 1234, &targets));
    EXPECT_EQ(targets.type, (xcb_atom_t)XCB_ATOM_ATOM);
    EXPECT_EQ(targets.format, 32);
    for (xcb_atom_t offered : {atoms.targets, atoms.timestamp, atoms.utf8String,
                               (xcb_atom_t)XCB_ATOM_STRING, atoms.text, atoms.textPlainUtf8}) {
        EXPECT_NE(std::find(targets.longs.begin(), targets.longs.end(), offered),
                  targets.longs.end())
            << offered;
    }
    // Without text, only what describes the selection.
    SelectionAnswer bare;
    ASSERT_TRUE(AnswerForTarget(atoms.targets, atoms, false, "", 1234, &bare));
    EXPECT_EQ(bare.longs, (std::vector<uint32>{atoms.targets, atoms.timestamp}));

    SelectionAnswer timestamp;
    ASSERT_TRUE(AnswerForTarget(atoms.timestamp, atoms, false, "", 1234, &timestamp));
    EXPECT_EQ(timestamp.type, (xcb_atom_t)XCB_ATOM_INTEGER);
    EXPECT_EQ(timestamp.longs, std::vector<uint32>{1234});
}

TEST(X11SelectionTest, Latin1BecomesUTF8)
{
    const struct
    {
        std::string latin1;
        std::string utf8;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"caf\xe9", "caf\xc3\xa9"},
        {"\xa0\xff", "\xc2\xa0\xc3\xbf"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(UTF8FromLatin1(testCase.latin1), testCase.utf8) << testCase.latin1;
}

} // namespace
