// The hints a window gives the window manager, from its look and flags.
#include "WindowHints.h"

#include <Window.h>

#include <gtest/gtest.h>

using namespace BPrivate;

namespace {

struct ResizeCase
{
    uint32 flags;
    bool fixedWidth;
    bool fixedHeight;
};

TEST(X11WindowHintsTest, NotResizableFlagsPinTheSize)
{
    const ResizeCase cases[] = {
        {0, false, false},
        {B_NOT_RESIZABLE, true, true},
        {B_NOT_H_RESIZABLE, true, false},
        {B_NOT_V_RESIZABLE, false, true},
        {B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE, true, true},
        {B_NOT_ZOOMABLE | B_NOT_CLOSABLE, false, false},
    };
    SizeLimits limits;
    limits.minWidth = 50;
    limits.maxWidth = 900;
    limits.minHeight = 40;
    limits.maxHeight = 700;
    for (const ResizeCase& testCase : cases) {
        NormalHints hints = NormalHintsFor(30, 40, 200, 100, testCase.flags, limits);
        SCOPED_TRACE(testCase.flags);
        EXPECT_EQ(hints[kNormalHintsFlags] & (kSizeHintMinSize | kSizeHintMaxSize),
                  (uint32)(kSizeHintMinSize | kSizeHintMaxSize));
        EXPECT_EQ(hints[kNormalHintsX], 30u);
        EXPECT_EQ(hints[kNormalHintsY], 40u);
        EXPECT_EQ(hints[kNormalHintsMinWidth], testCase.fixedWidth ? 200u : 50u);
        EXPECT_EQ(hints[kNormalHintsMaxWidth], testCase.fixedWidth ? 200u : 900u);
        EXPECT_EQ(hints[kNormalHintsMinHeight], testCase.fixedHeight ? 100u : 40u);
        EXPECT_EQ(hints[kNormalHintsMaxHeight], testCase.fixedHeight ? 100u : 700u);
        // Static gravity: the position is the content area's, as the frame is.
        EXPECT_EQ(hints[kNormalHintsGravity], 10u);
    }
}

TEST(X11WindowHintsTest, SizesStayInsideWhatXAllows)
{
    SizeLimits limits;
    limits.minWidth = -5;
    limits.maxWidth = 1000000;
    NormalHints hints = NormalHintsFor(0, 0, 0, 100000, 0, limits);
    EXPECT_EQ(hints[kNormalHintsWidth], 1u);
    EXPECT_EQ(hints[kNormalHintsHeight], (uint32)kMaximumWindowSize);
    EXPECT_EQ(hints[kNormalHintsMinWidth], 1u);
    EXPECT_EQ(hints[kNormalHintsMaxWidth], (uint32)kMaximumWindowSize);

    // Limits given the wrong way round still leave the window a size it may take.
    limits.minWidth = 300;
    limits.maxWidth = 100;
    hints = NormalHintsFor(0, 0, 200, 200, 0, limits);
    EXPECT_GE(hints[kNormalHintsMaxWidth], hints[kNormalHintsMinWidth]);
}

TEST(X11WindowHintsTest, MotifHintsFollowLookAndFlags)
{
    const struct
    {
        uint32 look;
        uint32 flags;
        bool maximize;
        bool resize;
        bool close;
        bool decorated;
        bool titled;
    } cases[] = {
        {B_TITLED_WINDOW_LOOK, 0, true, true, true, true, true},
        {B_TITLED_WINDOW_LOOK, B_NOT_ZOOMABLE, false, true, true, true, true},
        {B_TITLED_WINDOW_LOOK, B_NOT_RESIZABLE, false, false, true, true, true},
        {B_TITLED_WINDOW_LOOK, B_NOT_RESIZABLE | B_NOT_ZOOMABLE, false, false, true, true, true},
        // Fixed along both axes is not resizable either.
        {B_TITLED_WINDOW_LOOK, B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE, false, false, true, true,
         true},
        {B_TITLED_WINDOW_LOOK, B_NOT_H_RESIZABLE, true, true, true, true, true},
        {B_TITLED_WINDOW_LOOK, B_NOT_CLOSABLE, true, true, false, true, true},
        {B_MODAL_WINDOW_LOOK, B_NOT_RESIZABLE, false, false, true, true, false},
        {B_BORDERED_WINDOW_LOOK, 0, true, true, true, false, false},
        {B_NO_BORDER_WINDOW_LOOK, B_NOT_ZOOMABLE, false, true, true, false, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << "look " << testCase.look << " flags " << testCase.flags);
        MotifHints hints = MotifHintsFor(testCase.look, testCase.flags);
        EXPECT_EQ(hints[kMotifHintsFlags], (uint32)(kMotifFlagFunctions | kMotifFlagDecorations));
        uint32 functions = hints[kMotifHintsFunctions];
        EXPECT_EQ((functions & kMotifFunctionMaximize) != 0, testCase.maximize);
        EXPECT_EQ((functions & kMotifFunctionResize) != 0, testCase.resize);
        EXPECT_EQ((functions & kMotifFunctionClose) != 0, testCase.close);
        EXPECT_NE(functions & kMotifFunctionMove, 0u);
        uint32 decorations = hints[kMotifHintsDecorations];
        EXPECT_EQ(decorations != 0, testCase.decorated);
        EXPECT_EQ((decorations & kMotifDecorationTitle) != 0, testCase.titled);
        if (testCase.titled) {
            EXPECT_EQ((decorations & kMotifDecorationMaximize) != 0, testCase.maximize);
        }
        if (testCase.decorated) {
            EXPECT_NE(decorations & kMotifDecorationBorder, 0u);
        }
    }
}

TEST(X11WindowHintsTest, TitlesBecomeLatin1)
{
    const struct
    {
        const char* utf8;
        const char* latin1;
    } cases[] = {
        {"Dock", "Dock"},
        {"", ""},
        {"Caf\xc3\xa9", "Caf\xe9"},
        {"\xc2\xa0x", "\xa0x"},
        {"\xe2\x82\xac 5", "? 5"},   // the euro sign is not Latin-1
        {"\xf0\x9f\x98\x80!", "?!"}, // nor is an emoji
        {"a\xc3", "a?"},             // cut short
        {"\x80z", "?z"},             // a stray continuation byte
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(Latin1FromUTF8(testCase.utf8), testCase.latin1) << testCase.utf8;
    EXPECT_EQ(Latin1FromUTF8(NULL), "");
}

} // namespace
