// What a window asks of the desktop, on the offscreen display: the display records it, a
// translucent window's picture keeps the alpha it is drawn with, and a change of the screen
// (its size, a compositing manager) reaches every shown window through ScreenChanged().
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include <DesktopIntegration.h>
#include <DisplayTesting.h>
#include <Screen.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

using BPrivate::DesktopIntegration;
using BPrivate::DesktopRole;
using BPrivate::DisplayTesting;
using BPrivate::WindowTesting;

namespace {

// Kept exactly through premultiplication: 255 * 128 / 255 is whole.
const rgb_color kSeeThroughRed = {255, 0, 0, 128};
const rgb_color kBlue = {0, 0, 255, 255};

// A translucent red background with an opaque blue square in its corner, both drawn in the
// default mode, B_OP_COPY.
class BackgroundView : public BView
{
public:
    explicit BackgroundView(BRect frame) : BView(frame, "background", B_FOLLOW_ALL, B_WILL_DRAW) {}

    // Paints everything whatever the update rectangle is. The blue square goes last because it
    // lies over the red, so (5, 5) reads blue and (50, 30) red.
    void Draw(BRect updateRect) override
    {
        SetHighColor(kSeeThroughRed);
        FillRect(Bounds());
        SetHighColor(kBlue);
        FillRect(BRect(0, 0, 9, 9));
    }
};

struct ScreenChange
{
    BRect frame;
    color_space space;
};

// Records each ScreenChanged() call. The hook runs in the window's thread while the test reads
// from its own, so both go through fLock.
class ScreenWindow : public BWindow
{
public:
    ScreenWindow()
        : BWindow(BRect(50, 50, 149, 99), "screen", B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
                  B_AVOID_FOCUS)
    {
        AddChild(new BackgroundView(Bounds()));
    }

    void ScreenChanged(BRect frame, color_space space) override
    {
        std::lock_guard<std::mutex> guard(fLock);
        fChanges.push_back({frame, space});
    }

    // Returns a copy, made while the lock is held, so the test can go through it as further
    // changes arrive.
    std::vector<ScreenChange> Changes()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fChanges;
    }

private:
    std::mutex fLock;
    std::vector<ScreenChange> fChanges;
};

// Each test gets a new window, not yet shown, so it can ask for things before Show(). The display
// is shared by the whole process, so TearDown() puts its size and compositing state back for the
// next test.
class DesktopIntegrationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the first window, as the display is chosen once per process.
        setenv("BE_DISPLAY", "offscreen", 1);
        fWindow = new ScreenWindow;
    }

    void TearDown() override
    {
        // Quit() needs the lock and deletes the window, so fWindow must not be used after it. The
        // screen is reset only then, when this window can no longer hear of it.
        if (fWindow->Lock())
            fWindow->Quit();
        DisplayTesting::SetScreenSize(1024, 768);
        DisplayTesting::SetCompositingManager(false);
    }

    void Show()
    {
        fWindow->Show();
        ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    }

    // A failed read is reported and gives all zeros, which equals none of the colours the tests
    // expect. ASSERT_EQ cannot be used here, as it returns without a value.
    rgb_color Pixel(BPoint where)
    {
        rgb_color color = {};
        EXPECT_EQ(WindowTesting::ReadPixel(fWindow, where, &color), B_OK);
        return color;
    }

    ScreenWindow* fWindow;
};

TEST_F(DesktopIntegrationTest, AShownWindowHearsOfANewScreenSize)
{
    Show();
    ASSERT_EQ(DisplayTesting::SetScreenSize(800, 600), B_OK);
    // The change is handled in the window's thread; without this wait the list could still be
    // empty when it is read.
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 799, 599));
    std::vector<ScreenChange> changes = fWindow->Changes();
    // An assertion, because the next lines index the list. The frame's right and bottom are the
    // last pixels, so 800 by 600 ends at (799, 599).
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].frame, BRect(0, 0, 799, 599));
    EXPECT_EQ(changes[0].space, B_RGB32);

    // A width of 0 is refused and the screen keeps its earlier size.
    EXPECT_EQ(DisplayTesting::SetScreenSize(0, 600), B_BAD_VALUE);
    EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 799, 599));
}

TEST_F(DesktopIntegrationTest, ACompositingManagerMakesTheScreenBlend)
{
    Show();
    EXPECT_FALSE(DesktopIntegration::CompositingManagerRuns());
    ASSERT_EQ(DisplayTesting::SetCompositingManager(true), B_OK);
    // Waiting after each switch lets the window handle the first change before the second is made,
    // so the list holds both in order.
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_TRUE(DesktopIntegration::CompositingManagerRuns());
    EXPECT_EQ(BScreen().ColorSpace(), B_RGBA32);
    ASSERT_EQ(DisplayTesting::SetCompositingManager(false), B_OK);
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);

    std::vector<ScreenChange> changes = fWindow->Changes();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].space, B_RGBA32);
    EXPECT_EQ(changes[1].space, B_RGB32);
    EXPECT_EQ(changes[1].frame, BScreen().Frame());
}

TEST_F(DesktopIntegrationTest, ATranslucentPictureKeepsTheAlphaOfItsBackground)
{
    // Opaque, a colour is copied without its alpha.
    Show();
    EXPECT_EQ(Pixel(BPoint(50, 30)), make_color(255, 0, 0, 255));

    // Translucent from then on, on a window that shows already: it is drawn again.
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(DesktopIntegration::SetTranslucent(fWindow, true), B_OK);
    fWindow->Unlock();
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_EQ(Pixel(BPoint(50, 30)), kSeeThroughRed);
    EXPECT_EQ(Pixel(BPoint(5, 5)), kBlue);
    EXPECT_TRUE(DesktopIntegration::AppliedRoleOf(fWindow).translucent);

    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(DesktopIntegration::SetTranslucent(fWindow, false), B_OK);
    fWindow->Unlock();
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_EQ(Pixel(BPoint(50, 30)), make_color(255, 0, 0, 255));
}

TEST_F(DesktopIntegrationTest, TheDisplayIsToldWhatTheWindowAsksBeforeAndAfterItShows)
{
    BPrivate::WindowStrut strut;
    strut.bottom = 30;
    strut.bottomStart = 100;
    strut.bottomEnd = 399;
    ASSERT_TRUE(fWindow->Lock());
    // Asked for before the window shows, so these must be kept and passed to the display by the
    // time Show() is done.
    DesktopIntegration::SetRole(fWindow, BPrivate::kPanelRole);
    DesktopIntegration::SetStrut(fWindow, strut);
    fWindow->Unlock();
    Show();

    DesktopRole applied = DesktopIntegration::AppliedRoleOf(fWindow);
    EXPECT_EQ(applied.role, BPrivate::kPanelRole);
    EXPECT_EQ(applied.strut, strut);
    EXPECT_FALSE(applied.above);
    EXPECT_FALSE(applied.shaped);

    ASSERT_TRUE(fWindow->Lock());
    DesktopIntegration::SetAbove(fWindow, true);
    DesktopIntegration::SetShape(fWindow, {BRect(0, 0, 9, 9), BRect(20, 0, 29, 9)});
    // A default strut is empty, so setting it withdraws the earlier one.
    DesktopIntegration::SetStrut(fWindow, BPrivate::WindowStrut());
    fWindow->Unlock();
    // The role is returned by value, so it is fetched anew after each change. There is no wait in
    // between: on a shown window the setters must have told the display by the time they return.
    applied = DesktopIntegration::AppliedRoleOf(fWindow);
    EXPECT_TRUE(applied.above);
    EXPECT_TRUE(applied.shaped);
    EXPECT_EQ(applied.shape, (std::vector<BRect>{BRect(0, 0, 9, 9), BRect(20, 0, 29, 9)}));
    EXPECT_TRUE(applied.strut.IsEmpty());

    ASSERT_TRUE(fWindow->Lock());
    DesktopIntegration::ClearShape(fWindow);
    fWindow->Unlock();
    EXPECT_FALSE(DesktopIntegration::AppliedRoleOf(fWindow).shaped);
    // Compares the whole of what was asked with what the display was told, which also covers
    // fields not checked one by one above.
    EXPECT_EQ(DesktopIntegration::RoleOf(fWindow), DesktopIntegration::AppliedRoleOf(fWindow));
}

} // namespace
