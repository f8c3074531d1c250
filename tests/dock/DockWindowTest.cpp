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
        BRect handle = DockLayout("bottom", 3, BScreen().Frame()).HandleFrame(index);
        return BPoint(handle.left + 5, handle.top + handle.Height() / 2);
    }

    // The handles a person sees along the bar: runs of pixels other than the background on
    // a line through every handle, clear of the labels, the outer frame and the mark.
    int32 CountVisibleHandles(bool vertical)
    {
        BRect bounds = fWindow->Bounds();
        rgb_color background = Pixel(BPoint(1, 1));
        float across = DockLayout::kInset + 2;
        float end = (vertical ? bounds.bottom : bounds.right) - 1;
        int32 runs = 0;
        bool inRun = false;
        for (float along = 1; along <= end; along++) {
            BPoint where = vertical ? BPoint(across, along) : BPoint(along, across);
            bool handle = Pixel(where) != background;
            if (handle && !inRun)
                runs++;
            inRun = handle;
        }
        return runs;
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
    EXPECT_EQ(fWindow->Frame(), DockLayout("bottom", 3, BScreen().Frame()).WindowFrame());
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
    EXPECT_EQ(fWindow->Frame(), DockLayout("left", 3, screen).WindowFrame());
    ASSERT_EQ(Send(CreateTab()), B_OK);
    EXPECT_EQ(fWindow->Frame(), DockLayout("left", 4, screen).WindowFrame());
    ASSERT_EQ(Send(DeleteTab(0)), B_OK);
    ASSERT_EQ(Send(DeleteTab(0)), B_OK);
    EXPECT_EQ(fWindow->Frame(), DockLayout("left", 2, screen).WindowFrame());
}

TEST_F(DockWindowTest, RunsHiddenWithoutShow)
{
    Open(false);
    EXPECT_TRUE(fWindow->IsHidden());
    EXPECT_EQ(Send(SetDock("AutoHide", true)), B_OK);
    EXPECT_EQ(Send(GetDock("AutoHide")), B_OK);
    EXPECT_EQ(WindowTesting::FindWindow("Dock", 100000), nullptr);
}

TEST_F(DockWindowTest, ManyTabsShrinkThenOverflowOnTheScreenAtEveryEdge)
{
    Open(true);
    BRect screen = BScreen().Frame();
    int32 tabs = 3;
    for (int32 count : {17, 60}) {
        for (; tabs < count; tabs++)
            ASSERT_EQ(Send(CreateTab()), B_OK);
        for (const char* edge : {"bottom", "top", "left", "right"}) {
            ASSERT_EQ(Send(SetDock("DockLocation", BString(edge))), B_OK);
            DockLayout layout(edge, count, screen);
            BRect frame = fWindow->Frame();
            EXPECT_EQ(frame, layout.WindowFrame()) << edge << " " << count;
            EXPECT_TRUE(screen.Contains(frame)) << edge << " " << count;
            // 17 tabs fit on every edge once they shrink; 60 never do.
            EXPECT_EQ(layout.Overflows(), count == 60) << edge;
            EXPECT_EQ(CountVisibleHandles(layout.IsVertical()), layout.CountShownHandles())
                << edge << " " << count;
            if (!layout.Overflows()) {
                EXPECT_EQ(layout.CountShownHandles(), count) << edge;
                continue;
            }
            // The mark is drawn at the bar's end, in the colour that labels the background.
            BRect mark = layout.OverflowFrame();
            BPoint middle((mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2);
            EXPECT_EQ(Pixel(middle), make_color(0, 0, 0)) << edge;
        }
    }
}

} // namespace
