#include <gtest/gtest.h>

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
        // 3 handles of 100 with 2 gaps of 4 and an inset of 4 on each side: 316 wide.
        {"bottom", 3, BRect(354, 738, 669, 767)},
        {"top", 3, BRect(354, 0, 669, 29)},
        // 3 handles of 22 stacked: 82 high.
        {"left", 3, BRect(0, 343, 109, 424)},
        {"right", 3, BRect(914, 343, 1023, 424)},
        // An empty dock keeps the size of one handle; an odd word means the bottom.
        {"bottom", 0, BRect(462, 738, 561, 767)},
        {"nowhere", 3, BRect(354, 738, 669, 767)},
        // 17 handles shrink to 56 to stay on the screen: 17 * 56 + 16 * 4 + 8 = 1024.
        {"bottom", 17, BRect(0, 738, 1023, 767)},
        // 18 handles of 52: 1012 wide.
        {"top", 18, BRect(6, 0, 1017, 29)},
        // Too many to show: 19 handles of 48 and the mark, 1012 wide; 37 of 16 and the mark.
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

TEST(DockLayoutTest, HandlesShrinkThenOverflow)
{
    struct
    {
        const char* location;
        int32 tabs;
        int32 shown;
        float handle; // length along the bar
    } cases[] = {
        {"bottom", 9, 9, 100}, // 9 * 100 + 8 * 4 + 8 = 940
        {"bottom", 10, 10, 98},
        {"bottom", 17, 17, 56},
        {"bottom", 19, 19, 49},
        // 20 handles of 48 and their gaps do not fit: as many as fit beside the mark.
        {"bottom", 20, 19, 48},
        {"top", 100, 19, 48},
        {"left", 29, 29, 22}, // 29 * 22 + 28 * 4 + 8 = 758
        {"left", 30, 30, 21},
        {"right", 38, 38, 16},
        {"right", 39, 37, 16},
    };
    for (const auto& test : cases) {
        DockLayout layout(test.location, test.tabs, kScreen);
        EXPECT_EQ(layout.CountShownHandles(), test.shown) << test.location << " " << test.tabs;
        EXPECT_EQ(layout.Overflows(), test.shown < test.tabs) << test.location << " " << test.tabs;
        BRect handle = layout.HandleFrame(0);
        EXPECT_EQ((layout.IsVertical() ? handle.Height() : handle.Width()) + 1, test.handle)
            << test.location << " " << test.tabs;
    }
}

// Whatever the number of tabs, the bar stays on the screen and holds its handles and its
// mark apart, on screens of several sizes.
TEST(DockLayoutTest, StaysOnTheScreenWithAnyNumberOfTabs)
{
    for (BRect screen : {kScreen, BRect(0, 0, 639, 479), BRect(1280, 0, 3199, 1079)}) {
        for (const char* location : kEdges) {
            for (int32 tabs = 0; tabs <= 120; tabs++) {
                DockLayout layout(location, tabs, screen);
                BRect frame = layout.WindowFrame();
                ASSERT_TRUE(screen.Contains(frame)) << location << " " << tabs;
                BRect bounds(0, 0, frame.Width(), frame.Height());
                int32 shown = layout.CountShownHandles();
                ASSERT_LE(shown, tabs);
                EXPECT_EQ(layout.Overflows(), shown < tabs);
                for (int32 i = 0; i < shown; i++) {
                    BRect handle = layout.HandleFrame(i);
                    float length = layout.IsVertical() ? handle.Height() : handle.Width();
                    ASSERT_TRUE(bounds.Contains(handle)) << location << " " << tabs << " " << i;
                    ASSERT_GE(length + 1, layout.IsVertical() ? DockLayout::kMinHandleHeight
                                                              : DockLayout::kMinHandleLength);
                    if (i > 0) {
                        ASSERT_FALSE(handle.Intersects(layout.HandleFrame(i - 1)));
                    }
                }
                if (!layout.Overflows())
                    continue;
                BRect mark = layout.OverflowFrame();
                ASSERT_TRUE(bounds.Contains(mark)) << location << " " << tabs;
                if (shown > 0) {
                    ASSERT_FALSE(mark.Intersects(layout.HandleFrame(shown - 1)));
                }
            }
        }
    }
}

} // namespace
