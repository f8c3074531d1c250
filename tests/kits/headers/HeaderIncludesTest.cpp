/*
 * Calls the function of each per-header source, which links them all into one test, and compares
 * what it returns with a small known value worked out from that source's own arguments.
 */
#include <SupportDefs.h>

#include <gtest/gtest.h>

#include "HeaderIncludes.h"

TEST(HeaderIncludesTest, EachHeaderBringsWhatThePlatformsBrings)
{
    EXPECT_EQ(12, MessageBringsRectAndPoint());
    EXPECT_EQ(4u, StringBringsStringFunctions());
    EXPECT_TRUE(MessengerBringsMessage());
    EXPECT_EQ(2, LooperBringsListAndArchivable());
    EXPECT_EQ(0, WindowBringsList());
    EXPECT_EQ(4 + 2 + 1, ApplicationBringsGeometryAndInterfaceDefs());
    EXPECT_EQ(1, ListViewBringsList());
    EXPECT_EQ(4, ListItemBringsRect());
    EXPECT_TRUE(HandlerBringsArchivable());
    EXPECT_TRUE(BitmapBringsArchivableAndInterfaceDefs());
    // The clock has no fixed value to compare with.
    EXPECT_GT(ScreenBringsOS(), 0);
    EXPECT_EQ(38, SupportDefsBringsMinAndMax());
}
