// Windows: show levels, geometry against the screen, the top view, quitting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <AppDefs.h>
#include <Application.h>
#include <Screen.h>
#include <View.h>
#include <Window.h>
#include <WindowList.h>
#include <WindowTesting.h>

using BPrivate::WindowTesting;

namespace {

const bool kOffscreen = setenv("BE_DISPLAY", "offscreen", 1) == 0;

TEST(Window, StartsHiddenAndShowLevelsNest)
{
    BWindow* window = new BWindow(BRect(10, 20, 110, 70), "levels", B_TITLED_WINDOW,
                                  B_NOT_RESIZABLE | B_NOT_ZOOMABLE);
    EXPECT_TRUE(window->IsHidden());
    EXPECT_STREQ(window->Title(), "levels");
    EXPECT_STREQ(window->Name(), "levels");
    EXPECT_EQ(window->Type(), B_TITLED_WINDOW);
    EXPECT_EQ(window->Flags(), (uint32)(B_NOT_RESIZABLE | B_NOT_ZOOMABLE));
    // Hide then Show: running, still hidden.
    window->Hide();
    window->Show();
    EXPECT_TRUE(window->IsHidden());
    EXPECT_EQ(WindowTesting::WaitForIdle(window), B_OK);
    EXPECT_GT(window->Thread(), 0);
    window->Show();
    EXPECT_FALSE(window->IsHidden());
    window->Hide();
    window->Hide();
    window->Show();
    EXPECT_TRUE(window->IsHidden());
    window->Show();
    EXPECT_FALSE(window->IsHidden());
    ASSERT_TRUE(window->Lock());
    window->Quit();
}

TEST(Window, FrameIsTheContentAreaInScreenCoordinates)
{
    BWindow* window = new BWindow(BRect(10, 20, 410, 270), "frame", B_TITLED_WINDOW, 0);
    EXPECT_EQ(window->Frame(), BRect(10, 20, 410, 270));
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 400, 250));
    window->MoveTo(100, 50);
    EXPECT_EQ(window->Frame(), BRect(100, 50, 500, 300));
    window->MoveBy(-1, 2);
    EXPECT_EQ(window->Frame().LeftTop(), BPoint(99, 52));
    BView* view = new BView(BRect(0, 0, 399, 249), "child", B_FOLLOW_ALL, 0);
    window->AddChild(view);
    window->ResizeTo(200, 100);
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 200, 100));
    // A B_FOLLOW_ALL child grows with the window.
    EXPECT_EQ(view->Frame(), BRect(0, 0, 199, 99));
    EXPECT_EQ(view->ConvertToScreen(BPoint(1, 1)), BPoint(100, 53));
    window->Quit();
}

TEST(Window, TheMainScreenIsTheOffscreenDisplay)
{
    BScreen screen(B_MAIN_SCREEN_ID);
    EXPECT_TRUE(screen.IsValid());
    EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));
    EXPECT_EQ(screen.ColorSpace(), B_RGB32);
    BScreen invalid(screen_id{7});
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_EQ(invalid.Frame(), BRect(0, 0, 0, 0));
    EXPECT_EQ(invalid.ColorSpace(), B_NO_COLOR_SPACE);
}

TEST(Window, CentringOnTheScreen)
{
    // The centring a window does with the screen's frame: half the screen's width and
    // height less half the window's; nothing is clamped.
    struct
    {
        BRect screen;
        BRect window;
        BPoint leftTop;
    } cases[] = {
        {BRect(0, 0, 639, 479), BRect(0, 0, 400, 250), BPoint(119.5, 114.5)},
        {BRect(0, 0, 1023, 767), BRect(50, 50, 450, 300), BPoint(311.5, 258.5)},
        {BRect(0, 0, 299, 199), BRect(0, 0, 400, 250), BPoint(-50.5, -25.5)},
    };
    for (const auto& entry : cases) {
        BWindow* window = new BWindow(entry.window, "centre", B_TITLED_WINDOW, 0);
        window->MoveTo((entry.screen.right - entry.screen.left) * 0.5f -
                           (entry.window.right - entry.window.left) * 0.5f,
                       (entry.screen.bottom - entry.screen.top) * 0.5f -
                           (entry.window.bottom - entry.window.top) * 0.5f);
        EXPECT_EQ(window->Frame().LeftTop(), entry.leftTop);
        EXPECT_FLOAT_EQ(window->Frame().Width(), entry.window.Width());
        window->Quit();
    }
}

TEST(Window, CenterOnScreenUsesTheMainScreensFrame)
{
    BWindow* window = new BWindow(BRect(0, 0, 400, 250), "centred", B_TITLED_WINDOW, 0);
    window->CenterOnScreen();
    BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    EXPECT_EQ(window->Frame().LeftTop(),
              BPoint((screen.Width() - 400) / 2, (screen.Height() - 250) / 2));
    EXPECT_EQ(window->Frame().LeftTop(), BPoint(311.5, 258.5));
    window->Quit();
}

TEST(WindowDeathTest, OffscreenScreenSizeComesFromTheEnvironment)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("BE_OFFSCREEN_SCREEN", "640x480", 1);
            BScreen screen;
            exit(screen.Frame() == BRect(0, 0, 639, 479) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            setenv("BE_OFFSCREEN_SCREEN", "640by480", 1);
            BScreen screen;
            exit(screen.Frame() == BRect(0, 0, 1023, 767) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "not WIDTHxHEIGHT");
}

TEST(Window, WindowsJoinTheListAndLeaveItWhenTheyQuit)
{
    int32 before = BPrivate::WindowList::Count();
    BWindow* window = new BWindow(BRect(0, 0, 9, 9), "listed", B_TITLED_WINDOW, 0);
    EXPECT_EQ(BPrivate::WindowList::Count(), before + 1);
    EXPECT_EQ(BPrivate::WindowList::FindByName("listed"), window);
    window->SetTitle("renamed");
    EXPECT_EQ(BPrivate::WindowList::FindByName("renamed"), window);
    window->Show();
    EXPECT_EQ(WindowTesting::FindWindow("renamed", 1000000), window);
    EXPECT_EQ(WindowTesting::FindWindow("no such window", 10000), nullptr);
    ASSERT_TRUE(window->Lock());
    window->Quit();
    EXPECT_EQ(BPrivate::WindowList::Count(), before);
}

TEST(Window, QuitRequestedDecidesWhetherTheWindowCloses)
{
    struct StubbornWindow : public BWindow
    {
        StubbornWindow() : BWindow(BRect(0, 0, 9, 9), "stubborn", B_TITLED_WINDOW, 0) {}
        bool QuitRequested() override { return allow; }
        bool allow = false;
    };
    StubbornWindow* window = new StubbornWindow;
    window->Show();
    window->PostMessage(B_QUIT_REQUESTED);
    ASSERT_EQ(WindowTesting::WaitForIdle(window), B_OK);
    EXPECT_EQ(BPrivate::WindowList::FindByName("stubborn"), window);
    ASSERT_TRUE(window->Lock());
    window->allow = true;
    window->Unlock();
    window->PostMessage(B_QUIT_REQUESTED);
    bigtime_t deadline = system_time() + 2000000;
    while (BPrivate::WindowList::FindByName("stubborn") != NULL && system_time() < deadline)
        snooze(1000);
    EXPECT_EQ(BPrivate::WindowList::FindByName("stubborn"), nullptr);
}

TEST(Window, TheApplicationCountsItsWindowsInCreationOrder)
{
    char directory[] = "/tmp/be-windows-roster-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    setenv("BE_ROSTER_DIR", directory, 1);
    {
        BApplication application("application/x-vnd.Test-WindowCount");
        BLooper* plain = new BLooper("not a window");
        BPrivate::WindowList::Add(plain);
        BWindow* first = new BWindow(BRect(0, 0, 9, 9), "first", B_TITLED_WINDOW, 0);
        BWindow* second = new BWindow(BRect(0, 0, 9, 9), "second", B_TITLED_WINDOW, 0);
        EXPECT_EQ(application.CountWindows(), 2);
        EXPECT_EQ(application.WindowAt(0), first);
        EXPECT_EQ(application.WindowAt(1), second);
        EXPECT_EQ(application.WindowAt(2), nullptr);
        EXPECT_EQ(application.WindowAt(-1), nullptr);
        first->Quit();
        EXPECT_EQ(application.CountWindows(), 1);
        EXPECT_EQ(application.WindowAt(0), second);
        second->Quit();
        BPrivate::WindowList::Remove(plain);
        plain->Quit();
    }
    unsetenv("BE_ROSTER_DIR");
    std::filesystem::remove_all(directory);
}

TEST(Window, WaitForIdleNeedsARunningWindow)
{
    BWindow* window = new BWindow(BRect(0, 0, 9, 9), "idle", B_TITLED_WINDOW, 0);
    EXPECT_EQ(WindowTesting::WaitForIdle(window), B_NOT_ALLOWED);
    EXPECT_EQ(WindowTesting::WaitForIdle(NULL), B_BAD_VALUE);
    rgb_color color;
    // Never drawn: nothing to read.
    EXPECT_NE(WindowTesting::ReadPixel(window, BPoint(0, 0), &color), B_OK);
    window->Quit();
}

} // namespace
