#include <gtest/gtest.h>

#include <vector>

#include "DockLayout.h"

namespace {

const BRect kScreen(0, 0, 1023, 767);
const char* const kEdges[] = {"top", "bottom", "left", "right"};

struct FrameCase
{
    const char* location;
    int32 tabs;
    BRect expected;
};

TEST(DockLayoutTest, SitsCentredAtItsEdge)
{
    const FrameCase cases[] = {
        // 3 tabs of 100 with 2 gaps of 4 and an inset of 4 on each side: 316 wide.
        {"bottom", 3, BRect(354, 738, 669, 767)},
        {"top", 3, BRect(354, 0, 669, 29)},
        // 3 tabs of 22 stacked: 82 high.
        {"left", 3, BRect(0, 343, 109, 424)},
        {"right", 3, BRect(914, 343, 1023, 424)},
        // An empty dock keeps the size of one tab; an odd word means the bottom.
        {"bottom", 0, BRect(462, 738, 561, 767)},
        {"nowhere", 3, BRect(354, 738, 669, 767)},
        // 17 tabs shrink to 56 to stay on the screen: 17 * 56 + 16 * 4 + 8 = 1024.
        {"bottom", 17, BRect(0, 738, 1023, 767)},
        // 18 tabs of 52: 1012 wide.
        {"top", 18, BRect(6, 0, 1017, 29)},
        // Too many to show: 19 tabs of 48 and the mark, 1012 wide; 37 of 16 and the mark.
        {"top", 64, BRect(6, 0, 1017, 29)},
        {"right", 64, BRect(914, 2, 1023, 765)},
    };
    for (const FrameCase& test : cases) {
        BRect frame = DockLayout(test.location, test.tabs, kScreen).WindowFrame();
        EXPECT_EQ(frame, test.expected)
            << test.location << " " << test.tabs << ": " << frame.left << "," << frame.top << ","
            << frame.right << "," << frame.bottom;
    }
}

TEST(DockLayoutTest, TabsShrinkThenOverflow)
{
    struct
    {
        const char* location;
        int32 tabs;
        int32 shown;
        float length; // of each tab, along the bar
    } cases[] = {
        {"bottom", 9, 9, 100}, // 9 * 100 + 8 * 4 + 8 = 940
        {"bottom", 10, 10, 98},
        {"bottom", 17, 17, 56},
        {"bottom", 19, 19, 49},
        // 20 tabs of 48 and their gaps do not fit: as many as fit beside the mark.
        {"bottom", 20, 19, 48},
        {"top", 100, 19, 48},
        {"left", 29, 29, 22}, // 29 * 22 + 28 * 4 + 8 = 758
        {"left", 30, 30, 21},
        {"right", 38, 38, 16},
        {"right", 39, 37, 16},
    };
    for (const auto& test : cases) {
        DockLayout layout(test.location, test.tabs, kScreen);
        EXPECT_EQ(layout.CountShownTabs(), test.shown) << test.location << " " << test.tabs;
        EXPECT_EQ(layout.Overflows(), test.shown < test.tabs) << test.location << " " << test.tabs;
        BRect tab = layout.TabFrame(0);
        EXPECT_EQ((layout.IsVertical() ? tab.Height() : tab.Width()) + 1, test.length)
            << test.location << " " << test.tabs;
    }
}

// Which tabs of a dock are collapsed: none, every third, or all.
std::vector<bool> Collapsed(int32 tabs, int32 pattern)
{
    std::vector<bool> collapsed;
    for (int32 i = 0; i < tabs; i++)
        collapsed.push_back(pattern == 2 || (pattern == 1 && i % 3 == 1));
    return collapsed;
}

// Whatever the number of tabs, and however many of them are collapsed, the bar stays on the
// screen and holds its tabs and its mark apart, on screens of several sizes.
TEST(DockLayoutTest, StaysOnTheScreenWithAnyNumberOfTabs)
{
    for (BRect screen : {kScreen, BRect(0, 0, 639, 479), BRect(1280, 0, 3199, 1079)}) {
        for (const char* location : kEdges) {
            for (int32 pattern = 0; pattern < 3; pattern++) {
                for (int32 tabs = 0; tabs <= 160; tabs++) {
                    DockLayout layout(location, Collapsed(tabs, pattern), screen);
                    BRect frame = layout.WindowFrame();
                    ASSERT_TRUE(screen.Contains(frame)) << location << " " << tabs;
                    BRect bounds(0, 0, frame.Width(), frame.Height());
                    int32 shown = layout.CountShownTabs();
                    ASSERT_LE(shown, tabs);
                    EXPECT_EQ(layout.Overflows(), shown < tabs);
                    for (int32 i = 0; i < shown; i++) {
                        BRect tab = layout.TabFrame(i);
                        float length = layout.IsVertical() ? tab.Height() : tab.Width();
                        ASSERT_TRUE(bounds.Contains(tab)) << location << " " << tabs << " " << i;
                        if (layout.IsCollapsed(i)) {
                            ASSERT_EQ(tab, layout.HandleFrame(i));
                        } else {
                            ASSERT_GE(length + 1, layout.IsVertical() ? DockLayout::kMinTabHeight
                                                                      : DockLayout::kMinTabLength);
                        }
                        if (i > 0) {
                            ASSERT_FALSE(tab.Intersects(layout.TabFrame(i - 1)));
                        }
                    }
                    if (!layout.Overflows())
                        continue;
                    BRect mark = layout.OverflowFrame();
                    ASSERT_TRUE(bounds.Contains(mark)) << location << " " << tabs;
                    if (shown > 0) {
                        ASSERT_FALSE(mark.Intersects(layout.TabFrame(shown - 1)));
                    }
                }
            }
        }
    }
}

// A tab that hides itself is its handle alone; the others keep their handle and a body.
TEST(DockLayoutTest, ACollapsedTabIsItsHandle)
{
    DockLayout bottom("bottom", {false, true, false}, kScreen);
    // 100 + 8 + 100, two gaps and the insets: 224 wide.
    EXPECT_EQ(bottom.WindowFrame(), BRect(400, 738, 623, 767));
    EXPECT_EQ(bottom.TabFrame(0), BRect(4, 4, 103, 25));
    EXPECT_EQ(bottom.HandleFrame(0), BRect(4, 4, 11, 25));
    EXPECT_EQ(bottom.BodyFrame(0), BRect(12, 4, 103, 25));
    EXPECT_EQ(bottom.TabFrame(1), BRect(108, 4, 115, 25));
    EXPECT_FALSE(bottom.BodyFrame(1).IsValid());
    EXPECT_EQ(bottom.TabFrame(2), BRect(120, 4, 219, 25));

    DockLayout left("left", {true, false}, kScreen);
    EXPECT_EQ(left.TabFrame(0), BRect(4, 4, 105, 9));
    EXPECT_EQ(left.HandleFrame(1), BRect(4, 14, 105, 19));
    EXPECT_EQ(left.BodyFrame(1), BRect(4, 20, 105, 35));
}

TEST(DockLayoutTest, FindsTheTabAtAPoint)
{
    DockLayout layout("bottom", {false, true, false}, kScreen);
    const std::pair<BPoint, int32> cases[] = {
        {BPoint(4, 4), 0},     {BPoint(103, 25), 0}, {BPoint(105, 10), -1}, {BPoint(110, 10), 1},
        {BPoint(119, 10), -1}, {BPoint(200, 20), 2}, {BPoint(2, 10), -1},   {BPoint(50, 27), -1},
    };
    for (const auto& [where, tab] : cases)
        EXPECT_EQ(layout.TabAt(where), tab) << where.x << "," << where.y;
}

// Hidden, the bar leaves a strip of 2 pixels on the screen; shown, it keeps its edge along its
// own length.
TEST(DockLayoutTest, HidesAlongItsEdgeAndKeepsItsStretchOfIt)
{
    struct
    {
        const char* location;
        BRect hidden;
        BPrivate::WindowStrut strut;
    } cases[] = {
        {"bottom", BRect(354, 766, 669, 795), {0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 354, 669}},
        {"top", BRect(354, -28, 669, 1), {0, 0, 30, 0, 0, 0, 0, 0, 354, 669, 0, 0}},
        {"left", BRect(-108, 343, 1, 424), {110, 0, 0, 0, 343, 424, 0, 0, 0, 0, 0, 0}},
        {"right", BRect(1022, 343, 1131, 424), {0, 110, 0, 0, 0, 0, 343, 424, 0, 0, 0, 0}},
    };
    for (const auto& test : cases) {
        DockLayout layout(test.location, 3, kScreen);
        EXPECT_EQ(layout.HiddenFrame(), test.hidden) << test.location;
        EXPECT_EQ((layout.HiddenFrame() & kScreen).IsValid(), true) << test.location;
        BRect strip = layout.HiddenFrame() & kScreen;
        EXPECT_EQ(layout.IsVertical() ? strip.Width() + 1 : strip.Height() + 1,
                  DockLayout::kHiddenStrip)
            << test.location;
        EXPECT_EQ(layout.Strut(), test.strut) << test.location;
    }
}

} // namespace
