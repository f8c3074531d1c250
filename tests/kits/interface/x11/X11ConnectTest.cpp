// Without an X server to reach, the X11 display says so (NULL) at once: the kit then draws
// offscreen.
#include "X11Display.h"

#include <cstdlib>

#include <gtest/gtest.h>

using BPrivate::X11Display;

namespace {

TEST(X11ConnectTest, UnreachableServersGiveNoDisplay)
{
    const char* displays[] = {":64999", "nonexistent.invalid:0", "", "::::"};
    for (const char* display : displays) {
        setenv("DISPLAY", display, 1);
        EXPECT_EQ(X11Display::Connect(), nullptr) << "DISPLAY=" << display;
    }
}

} // namespace
