#include <gtest/gtest.h>

#include "DockLayout.h"

namespace {

const BRect kScreen(0, 0, 1023, 767);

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
        // No longer than the screen.
        {"top", 64, BRect(0, 0, 1023, 29)},
    };
    for (const FrameCase& test : cases) {
        BRect frame = DockLayout(test.location, test.tabs).WindowFrame(kScreen);
        EXPECT_EQ(frame, test.expected)
            << test.location << " " << test.tabs << ": " << frame.left << "," << frame.top << ","
            << frame.right << "," << frame.bottom;
    }
}

TEST(DockLayoutTest, HandlesFitTheBarWithoutOverlapping)
{
    for (const char* location : {"top", "bottom", "left", "right"}) {
        DockLayout layout(location, 5);
        BRect frame = layout.WindowFrame(kScreen);
        BRect bounds(0, 0, frame.Width(), frame.Height());
        for (int32 i = 0; i < 5; i++) {
            BRect handle = layout.HandleFrame(i);
            EXPECT_TRUE(bounds.Contains(handle)) << location << " " << i;
            if (i > 0) {
                EXPECT_FALSE(handle.Intersects(layout.HandleFrame(i - 1))) << location << i;
            }
        }
    }
}

} // namespace
