/*
 * Runs a DockWindow on the offscreen display and lets a test drive it one step at a time. Open
 * must come first: it creates the window on a default model and lends it the fixture's store, log
 * and fault plan. Send and MovePointer wait for the window to be idle before returning, so the
 * pixels, frame, role or layout read next show the finished change. TearDown ends the window
 * before those lent objects go.
 */
#include "DockWindowFixture.h"

#include <cstdlib>

#include <DisplayTesting.h>
#include <Messenger.h>
#include <WindowTesting.h>

#include "DockModel.h"
#include "DockWindow.h"
#include "ProgramStarter.h"

using BPrivate::WindowTesting;

// fFolder is declared before fStore, so the folder exists when its path is asked for; the order of
// the members matters.
DockWindowFixture::DockWindowFixture() : fStore(fFolder.File("settings").c_str()), fWindow(nullptr)
{
}

void DockWindowFixture::SetUp()
{
    setenv("BE_DISPLAY", "offscreen", 1);
}

void DockWindowFixture::TearDown()
{
    // Quit needs the window locked and destroys it, so no Unlock follows. fWindow is still null if
    // the test never called Open.
    if (fWindow != nullptr && fWindow->Lock())
        fWindow->Quit();
    // The programs the window started may still write to the log, which goes with the test.
    EXPECT_TRUE(ProgramStarter::WaitForStarts(10000000)) << "a start did not end";
    // The display outlives the window, so a test that shrank the screen to 640 by 400 would
    // otherwise pass that on to the next one.
    BPrivate::DisplayTesting::SetScreenSize(1024, 768);
    BPrivate::DisplayTesting::SetCompositingManager(false);
}

void DockWindowFixture::Open(bool show, CpuLoadSource* cpuLoad)
{
    fWindow = new DockWindow(DockModel(), &fStore, &fLog, &fFaults, cpuLoad);
    fWindow->Start(show);
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
}

int32 DockWindowFixture::Send(BMessage request)
{
    request.SetCurrentSpecifier(0);
    BMessage withoutWindow(request.what);
    BMessage specifier;
    // Copies every specifier but the last, which is the window's own. With three, i = 0 and 1 are
    // copied, and i = 2 stops because there is no index 3.
    for (int32 i = 0; request.FindMessage("specifiers", i + 1, &specifier) == B_OK; i++) {
        request.FindMessage("specifiers", i, &specifier);
        withoutWindow.AddSpecifier(&specifier);
    }
    type_code type;
    // Copied as raw bytes under its own type code, so a value of any type takes the same path.
    if (request.GetInfo("data", &type) == B_OK) {
        const void* data;
        ssize_t size;
        request.FindData("data", type, &data, &size);
        withoutWindow.AddData("data", type, data, size);
    }
    BMessage reply;
    // Two seconds each, in microseconds, for delivery and for the reply, so a stuck window fails
    // the test instead of hanging it.
    EXPECT_EQ(BMessenger(fWindow).SendMessage(&withoutWindow, &reply, 2000000, 2000000), B_OK);
    EXPECT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    return reply.FindInt32("error");
}

void DockWindowFixture::MovePointer(BPoint where)
{
    EXPECT_EQ(WindowTesting::MouseMoved(fWindow, where, 0), B_OK);
    EXPECT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
}

rgb_color DockWindowFixture::Pixel(BPoint where)
{
    rgb_color color = {};
    EXPECT_EQ(WindowTesting::ReadPixel(fWindow, where, &color), B_OK);
    return color;
}

BRect DockWindowFixture::Frame()
{
    if (!fWindow->Lock())
        return BRect();
    BRect frame = fWindow->Frame();
    fWindow->Unlock();
    return frame;
}

BPrivate::DesktopRole DockWindowFixture::AppliedRole()
{
    if (!fWindow->Lock())
        return BPrivate::DesktopRole();
    BPrivate::DesktopRole role = BPrivate::DesktopIntegration::AppliedRoleOf(fWindow);
    fWindow->Unlock();
    return role;
}

DockLayout DockWindowFixture::Layout()
{
    // Returned as a copy made under the lock; a test must ask again after a change that moves the
    // tabs.
    EXPECT_TRUE(fWindow->Lock());
    DockLayout layout = fWindow->Scene().layout;
    fWindow->Unlock();
    return layout;
}

::testing::AssertionResult NearlyEqual(rgb_color actual, rgb_color expected)
{
    // The order does not matter: 127 and 128 are near, 126 and 128 are not.
    auto near = [](uint8 a, uint8 b) { return abs((int)a - (int)b) <= 1; };
    if (near(actual.red, expected.red) && near(actual.green, expected.green) &&
        near(actual.blue, expected.blue) && near(actual.alpha, expected.alpha)) {
        return ::testing::AssertionSuccess();
    }
    // Without the casts the uint8 channels would print as characters.
    return ::testing::AssertionFailure()
           << "(" << (int)actual.red << "," << (int)actual.green << "," << (int)actual.blue << ","
           << (int)actual.alpha << ") is not (" << (int)expected.red << "," << (int)expected.green
           << "," << (int)expected.blue << "," << (int)expected.alpha << ")";
}
