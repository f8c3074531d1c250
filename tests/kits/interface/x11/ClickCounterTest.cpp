#include "ClickCounter.h"

#include <gtest/gtest.h>

using BPrivate::ClickCounter;

namespace {

const uint32 kWindow = 7;
const uint32 kButton = 1;

TEST(X11ClickCounterTest, CountsPressesCloseInTimeAndSpace)
{
    ClickCounter counter(500000, 4);
    EXPECT_EQ(counter.Press(kWindow, kButton, 10, 10, 1000000), 1);
    EXPECT_EQ(counter.Press(kWindow, kButton, 12, 9, 1300000), 2);
    EXPECT_EQ(counter.Press(kWindow, kButton, 14, 13, 1700000), 3);
}

TEST(X11ClickCounterTest, StartsAgainWhenAnythingDiffers)
{
    const struct
    {
        const char* what;
        uint32 window;
        uint32 button;
        int32 x;
        int32 y;
        bigtime_t when;
    } cases[] = {
        {"too late", kWindow, kButton, 10, 10, 1500001},
        {"too far right", kWindow, kButton, 15, 10, 1100000},
        {"too far up", kWindow, kButton, 10, 5, 1100000},
        {"another button", kWindow, 2, 10, 10, 1100000},
        {"another window", kWindow + 1, kButton, 10, 10, 1100000},
        {"clock went back", kWindow, kButton, 10, 10, 900000},
    };
    for (const auto& testCase : cases) {
        ClickCounter counter(500000, 4);
        ASSERT_EQ(counter.Press(kWindow, kButton, 10, 10, 1000000), 1);
        EXPECT_EQ(
            counter.Press(testCase.window, testCase.button, testCase.x, testCase.y, testCase.when),
            1)
            << testCase.what;
    }
}

TEST(X11ClickCounterTest, ResetForgetsThePreviousPress)
{
    ClickCounter counter(500000, 4);
    counter.Press(kWindow, kButton, 10, 10, 1000000);
    counter.Reset();
    EXPECT_EQ(counter.Press(kWindow, kButton, 10, 10, 1100000), 1);
    EXPECT_EQ(counter.Press(kWindow, kButton, 10, 10, 1200000), 2);
}

} // namespace
