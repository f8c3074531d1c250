// How the X11 display cuts a frame into image requests the server accepts.
#include "X11Window.h"

#include <gtest/gtest.h>

using BPrivate::X11Window;

namespace {

TEST(X11ImageRequestsTest, RowsFitInTheLargestRequest)
{
    // An image request has 24 bytes of its own before the pixels.
    const struct
    {
        uint32 maximumBytes;
        uint32 rowBytes;
        int32 rows;
    } cases[] = {
        {65535 * 4, 600 * 4, 109},     // the core protocol's limit
        {4194303u * 4, 600 * 4, 6990}, // big requests
        {24 + 2400 * 3, 2400, 3},      // exactly three rows
        {24 + 2400 * 3 - 1, 2400, 2},  // one byte short of three
        {1000, 4000, 1},               // not even one row fits
        {0, 2400, 1},                  // no answer from the server
        {65535 * 4, 0, 1},             // an empty row
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(X11Window::RowsPerRequest(testCase.maximumBytes, testCase.rowBytes),
                  testCase.rows)
            << testCase.maximumBytes << " bytes, rows of " << testCase.rowBytes;
    }
}

} // namespace
