// The dock's window on the offscreen display: it draws the bar, follows every change, and
// answers requests hidden as well as shown.
#include <gtest/gtest.h>

#include <cstdlib>

#include <Messenger.h>
#include <Screen.h>
#include <WindowTesting.h>

#include "DockLayout.h"
#include "DockModel.h"
#include "DockProcess.h"
#include "DockRequests.h"
#include "DockWindow.h"
#include "FaultPlan.h"
#include "RequestLog.h"
#include "SettingsStore.h"

using BPrivate::WindowTesting;

namespace {

class DockWindowTest : public testing::Test
{
protected:
    DockWindowTest() : fStore(fFolder.File("settings").c_str()), fWindow(nullptr) {}

    void SetUp() override { setenv("BE_DISPLAY", "offscreen", 1); }

    void TearDown() override
    {
        if (fWindow != nullptr && fWindow->Lock())
            fWindow->Quit();
    }

    void Open(bool show)
    {
        fWindow = new DockWindow(DockModel(), &fStore, &fLog, &fFaults);
        fWindow->Start(show);
        ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    }

    // A request as the application hands it on: without the window's own specifier.
    int32 Send(BMessage request)
    {
        request.SetCurrentSpecifier(0);
        BMessage withoutWindow(request.what);
        BMessage specifier;
        for (int32 i = 0; request.FindMessage("specifiers", i + 1, &specifier) == B_OK; i++) {
            request.FindMessage("specifiers", i, &specifier);
            withoutWindow.AddSpecifier(&specifier);
        }
        type_code type;
        if (request.GetInfo("data", &type) == B_OK) {
            const void* data;
            ssize_t size;
            request.FindData("data", type, &data, &size);
            withoutWindow.AddData("data", type, data, size);
        }
        BMessage reply;
        EXPECT_EQ(BMessenger(fWindow).SendMessage(&withoutWindow, &reply, 2000000, 2000000), B_OK);
        EXPECT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
        return reply.FindInt32("error");
    }

    rgb_color Pixel(BPoint where)
    {
        rgb_color color = {};
        EXPECT_EQ(WindowTesting::ReadPixel(fWindow, where, &color), B_OK);
        return color;
    }

    // Between the first two handles of a horizontal bar: the background.
    static BPoint BetweenHandles()
    {
        return BPoint(DockLayout::kInset + DockLayout::kHandleLength + DockLayout::kGap / 2,
                      DockLayout::kBarThickness / 2);
    }

    // Inside a handle, clear of its border, rounded corners and label.
    static BPoint InHandle(int32 index)
    {
        BRect handle = DockLayout("bottom", 3).HandleFrame(index);
        return BPoint(handle.left + 5, handle.top + handle.Height() / 2);
    }

    TemporaryFolder fFolder;
    SettingsStore fStore;
    RequestLog fLog;
    FaultPlan fFaults;
    DockWindow* fWindow;
};

TEST_F(DockWindowTest, DrawsABarWithItsTabsInTheirColours)
{
    Open(true);
    EXPECT_FALSE(fWindow->IsHidden());
    DockModel defaults;
    EXPECT_EQ(fWindow->Frame(), DockLayout("bottom", 3).WindowFrame(BScreen().Frame()));
    EXPECT_EQ(Pixel(BetweenHandles()), defaults.BackColor());
    for (int32 i = 0; i < 3; i++)
        EXPECT_EQ(Pixel(InHandle(i)), defaults.TabFrameColor(i)) << i;
}

TEST_F(DockWindowTest, RedrawsOnEveryChange)
{
    Open(true);
    const rgb_color red = {200, 0, 0, 255};
    const rgb_color green = {0, 150, 0, 255};
    ASSERT_EQ(Send(SetDock("BackColor", red)), B_OK);
    EXPECT_EQ(Pixel(BetweenHandles()), red);
    ASSERT_EQ(Send(SetTab("FrameColor", 1, green)), B_OK);
    EXPECT_EQ(Pixel(InHandle(1)), green);
    // One colour for all tabs: the first tab's.
    ASSERT_EQ(Send(SetSameColor(true)), B_OK);
    EXPECT_EQ(Pixel(InHandle(1)), DockModel().TabFrameColor(0));

    BRect screen = BScreen().Frame();
    ASSERT_EQ(Send(SetDock("DockLocation", BString("left"))), B_OK);
    EXPECT_EQ(fWindow->Frame(), DockLayout("left", 3).WindowFrame(screen));
    ASSERT_EQ(Send(CreateTab()), B_OK);
    EXPECT_EQ(fWindow->Frame(), DockLayout("left", 4).WindowFrame(screen));
    ASSERT_EQ(Send(DeleteTab(0)), B_OK);
    ASSERT_EQ(Send(DeleteTab(0)), B_OK);
    EXPECT_EQ(fWindow->Frame(), DockLayout("left", 2).WindowFrame(screen));
}

TEST_F(DockWindowTest, RunsHiddenWithoutShow)
{
    Open(false);
    EXPECT_TRUE(fWindow->IsHidden());
    EXPECT_EQ(Send(SetDock("AutoHide", true)), B_OK);
    EXPECT_EQ(Send(GetDock("AutoHide")), B_OK);
    EXPECT_EQ(WindowTesting::FindWindow("Dock", 100000), nullptr);
}

} // namespace
