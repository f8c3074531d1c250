// The program on a real X server: xdotool clicks the Dock page's controls and the recording
// dock receives the writes they make.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Button.h>
#include <ListView.h>
#include <OS.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <TabView.h>

#include "DisplayTools.h"
#include "PrefsTestSupport.h"

namespace {

class PreferencesX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = getenv("BE_TEST_X11_DISPLAY");
        if (display == NULL || display[0] == '\0')
            GTEST_SKIP() << "BE_TEST_X11_DISPLAY is not set";
        if (!HaveProgram("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        fDisplay = display;
    }

    void TearDown() override
    {
        fProgram.Stop();
        fDock.Stop();
    }

    // The program's window on the display, a few seconds at most after it was mapped.
    std::string FindWindow()
    {
        std::string window;
        for (bigtime_t deadline = system_time() + 5000000;
             window.empty() && system_time() < deadline; snooze(50000))
            window = Xdotool(fDisplay, "search --onlyvisible --name '^Vantrel Preferences$'");
        return window;
    }

    // Under a window manager that wmctrl can ask to close windows: starts the dock with two
    // tabs and the program, and gives the program's window once it is shown; leaves window
    // empty when the test is skipped or failed.
    void StartUnderWindowManager(std::string* window)
    {
        window->clear();
        if (!HasWindowManager(fDisplay))
            GTEST_SKIP() << "no window manager runs on " << fDisplay;
        if (!HaveProgram("wmctrl"))
            GTEST_SKIP() << "wmctrl is not installed";
        ASSERT_TRUE(fDock.Start());
        ASSERT_EQ(fDock.SetState(DockState(2)), B_OK);
        ASSERT_TRUE(fProgram.Start({"BE_DISPLAY=x11", "DISPLAY=" + fDisplay}));
        ASSERT_TRUE(fProgram.WaitForFirstFrame());
        *window = FindWindow();
        ASSERT_FALSE(window->empty()) << "no preferences window on " << fDisplay;
    }

    // Waits until a request arrives at the dock (a few seconds at most); "" if none did.
    std::string NextRequest()
    {
        bigtime_t deadline = system_time() + 5000000;
        while (system_time() < deadline) {
            std::vector<std::string> requests = fDock.TakeRequests();
            if (!requests.empty())
                return Join(requests);
            snooze(20000);
        }
        return "";
    }

    // Starts the dock with that many tabs and the program on the X server, and finds its
    // window; the Tabs page is measured first in a window built the same way in this process.
    void StartOnTabsPage(int32 tabCount)
    {
        ASSERT_TRUE(fDock.Start());
        ASSERT_EQ(fDock.SetState(DockState(tabCount)), B_OK);
        MeasureTabsPage();
        ASSERT_TRUE(fProgram.Start({"BE_DISPLAY=x11", "DISPLAY=" + fDisplay}));
        ASSERT_TRUE(fProgram.WaitForFirstFrame());
        fWindow = FindWindow("Vantrel Preferences");
        ASSERT_FALSE(fWindow.empty()) << "no preferences window on " << fDisplay;
        Click(fTabsTab);
        fDock.TakeRequests();
    }

    // Where the Tabs page's views are in the window, from a window built here on the
    // offscreen display: same code, same fonts, same frames.
    void MeasureTabsPage()
    {
        ::testing::internal::CaptureStdout();
        TestWindow* twin = new TestWindow(BRect(0, 0, 400, 250));
        ::testing::internal::GetCapturedStdout();
        twin->fTabView->Select(1);
        BRect tab = twin->fTabView->TabFrame(1);
        fTabsTab = WindowPoint(twin->fTabView, Middle(tab));
        fCreate = WindowPoint(twin->fCreateButton, Middle(twin->fCreateButton->Bounds()));
        fDelete = WindowPoint(twin->fDeleteButton, Middle(twin->fDeleteButton->Bounds()));
        BRect list = twin->fTabList->Bounds();
        fList = BRect(WindowPoint(twin->fTabList, list.LeftTop()),
                      WindowPoint(twin->fTabList, list.RightBottom()));
        fRowHeight = twin->fTabList->ItemFrame(0).Height() + 1;
        BView* bar = twin->fTabScroll->ScrollBar(B_VERTICAL);
        BRect barBounds = bar->Bounds();
        fScrollBar =
            BRect(WindowPoint(bar, barBounds.LeftTop()), WindowPoint(bar, barBounds.RightBottom()));
        twin->Quit();
        fDock.TakeRequests();
    }

    static BPoint Middle(BRect frame)
    {
        return BPoint(floorf((frame.left + frame.right) / 2),
                      floorf((frame.top + frame.bottom) / 2));
    }

    std::string FindWindow(const char* title)
    {
        std::string window;
        for (bigtime_t deadline = system_time() + 5000000;
             window.empty() && system_time() < deadline; snooze(50000))
            window =
                Xdotool(fDisplay, std::string("search --onlyvisible --name '^") + title + "$'");
        return window;
    }

    // Input to the window, which goes on top (and gets the keyboard) first.
    void Click(BPoint where)
    {
        Xdotool(fDisplay, "windowraise " + fWindow + " mousemove --window " + fWindow + " " +
                              std::to_string((int)where.x) + " " + std::to_string((int)where.y) +
                              " click 1");
    }

    void Key(const std::string& key, int times = 1)
    {
        std::string keys;
        for (int i = 0; i < times; i++)
            keys += " " + key;
        Xdotool(fDisplay, "windowraise " + fWindow + " windowfocus " + fWindow + " key" + keys);
    }

    // Waits (a few seconds at most) until a request holding the text has arrived; every
    // request up to it is taken.
    bool WaitForRequest(const std::string& text)
    {
        std::string requests;
        for (bigtime_t deadline = system_time() + 5000000; system_time() < deadline;
             snooze(20000)) {
            requests += Join(fDock.TakeRequests());
            if (requests.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string fDisplay;
    RecordingDock fDock;
    PreferencesProcess fProgram;
    std::string fWindow;
    BPoint fTabsTab;
    BPoint fCreate;
    BPoint fDelete;
    BRect fList;
    float fRowHeight = 0;
    BRect fScrollBar;
};

TEST_F(PreferencesX11Test, ClicksOnTheDockPageReachTheDock)
{
    ASSERT_TRUE(fDock.Start());
    ASSERT_EQ(fDock.SetState(DockState(2)), B_OK);
    ASSERT_TRUE(fProgram.Start({"BE_DISPLAY=x11", "DISPLAY=" + fDisplay}));
    ASSERT_TRUE(fProgram.WaitForFirstFrame());
    EXPECT_EQ(fDock.TakeRequests().size(), 14u);
    std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no preferences window on " << fDisplay;

    // The page starts below the row of tabs; "Always on top" is at (130, 100) on the page,
    // "Top" at (10, 100).
    // Other tests' windows may share the server: ours goes on top before each click.
    Xdotool(fDisplay,
            "windowraise " + window + " mousemove --window " + window + " 160 129 click 1");
    EXPECT_EQ(NextRequest(), "PSET AlwaysOnTop Window=Dock data=bool:false\n");
    Xdotool(fDisplay,
            "windowraise " + window + " mousemove --window " + window + " 35 129 click 1");
    EXPECT_EQ(NextRequest(), "PSET DockLocation Window=Dock data=string:\"top\"\n");

    BMessage quit(B_QUIT_REQUESTED);
    PreferencesProcess::SendToApplication(&quit);
    EXPECT_EQ(fProgram.WaitForExit(), 42);
}

// The list's leftmost column, clear of the row names' ink, shows each row's background:
// white, or the selection's green for the selected row. Waits (a few seconds at most) until
// the whole column is made of those, the selected row filling the band from selectedTop to
// selectedBottom (from the list's top; an empty band when no selected row is in view), and
// fails with what the column showed.
::testing::AssertionResult ListShows(const std::string& display, const std::string& window,
                                     BRect list, float selectedTop, float selectedBottom)
{
    const unsigned int white = 0xffffff;
    const unsigned int selected = 0xdcfadc;
    std::string seen;
    for (bigtime_t deadline = system_time() + 5000000; system_time() < deadline; snooze(50000)) {
        WindowPicture picture;
        if (!CaptureWindow(display, window, &picture))
            continue;
        seen.clear();
        bool right = true;
        for (int y = (int)list.top; y <= (int)list.bottom; y++) {
            unsigned int pixel = picture.At((int)list.left, y);
            float row = y - list.top;
            bool inSelected = row >= selectedTop && row <= selectedBottom;
            if (pixel != (inSelected ? selected : white)) {
                right = false;
                char line[64];
                snprintf(line, sizeof(line), "%g:%06x ", row, pixel);
                seen += line;
            }
        }
        if (right)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the list's left column showed (row:colour) " << seen;
}

// With more tabs than the list shows, the list scrolls by its knob, the keyboard, the wheel
// and its arrow, and draws the rows it comes to; a row selected with the keyboard is
// scrolled into view.
TEST_F(PreferencesX11Test, TheTabListScrollsToEveryRow)
{
    StartOnTabsPage(20);
    float height = fList.Height() + 1;
    float rowHeight = fRowHeight;
    ASSERT_GT(20 * rowHeight, height) << "all the rows fit: nothing to scroll";
    const float kNone = -1;
    auto band = [&](float top) { return std::make_pair(top, top + rowHeight - 1); };
    auto atBottom = band(height - rowHeight);
    std::string barX = std::to_string((int)(fScrollBar.left + fScrollBar.right) / 2);
    auto inList = [&](float y) { return BPoint(fList.left + 20, fList.top + y); };
    struct Step
    {
        const char* how;
        std::function<void()> act;
        std::pair<float, float> selected;
    } steps[] = {
        {"the knob dragged from the top to the bottom of its bar",
         [&] {
             // At first the knob sits right below the up arrow, as long as the bar is wide.
             std::string knob = std::to_string((int)(fScrollBar.top + fScrollBar.Width() + 4));
             std::string below = std::to_string((int)fScrollBar.bottom + 40);
             Xdotool(fDisplay, "windowraise " + fWindow + " mousemove --window " + fWindow + " " +
                                   barX + " " + knob + " mousedown 1 mousemove --window " +
                                   fWindow + " " + barX + " " + below + " mouseup 1");
         },
         {kNone, kNone - 1}},
        {"a click on the last row", [&] { Click(inList(height - rowHeight / 2)); }, atBottom},
        {"Home", [&] { Key("Home"); }, band(0)},
        {"Down to the 15th row", [&] { Key("Down", 14); }, atBottom},
        {"the wheel up by a notch, three rows",
         [&] {
             BPoint where = inList(20);
             Xdotool(fDisplay, "mousemove --window " + fWindow + " " +
                                   std::to_string((int)where.x) + " " +
                                   std::to_string((int)where.y) + " click 4");
         },
         {kNone, kNone - 1}},
        {"the down arrow clicked three times",
         [&] {
             std::string arrow = std::to_string((int)fScrollBar.bottom - 3);
             Xdotool(fDisplay, "mousemove --window " + fWindow + " " + barX + " " + arrow +
                                   " click 1 click 1 click 1");
         },
         atBottom},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        step.act();
        EXPECT_TRUE(ListShows(fDisplay, fWindow, fList, step.selected.first, step.selected.second));
    }
}

// The window behind the delete confirmation takes no clicks: "Create" clicked twice there
// creates nothing, then or once the confirmation is answered "No". A click there brings the
// confirmation forward, with the keyboard, so that Escape answers it.
TEST_F(PreferencesX11Test, ClicksBehindTheDeleteConfirmationDoNothing)
{
    StartOnTabsPage(3);
    Click(BPoint(fList.left + 20, fList.top + fRowHeight / 2));
    // The selection loads the tab, the colour last.
    ASSERT_TRUE(WaitForRequest("PGET FrameColor tab[0]"));
    Click(fDelete);
    std::string alert = FindWindow("Question");
    ASSERT_FALSE(alert.empty()) << "no confirmation on " << fDisplay;
    std::string create = std::to_string((int)fCreate.x) + " " + std::to_string((int)fCreate.y);
    // The keyboard goes to the window behind, as a task bar or a window manager's key might
    // send it; the clicks there, not raising it, bring it back to the confirmation.
    Xdotool(fDisplay, "windowfocus " + fWindow);
    Xdotool(fDisplay, "mousemove --window " + fWindow + " " + create + " click 1");
    Xdotool(fDisplay, "mousemove --window " + fWindow + " " + create + " click 1");
    bool focused = false;
    for (bigtime_t deadline = system_time() + 5000000; !focused && system_time() < deadline;
         snooze(50000))
        focused = Xdotool(fDisplay, "getwindowfocus") == alert;
    EXPECT_TRUE(focused) << "the keyboard is not with the confirmation";
    Xdotool(fDisplay, "key Escape");
    bool gone = false;
    for (bigtime_t deadline = system_time() + 5000000; !gone && system_time() < deadline;
         snooze(50000))
        gone = Xdotool(fDisplay, "search --onlyvisible --name '^Question$'").empty();
    ASSERT_TRUE(gone) << "Escape did not answer the confirmation";
    snooze(200000);
    EXPECT_EQ(Join(fDock.TakeRequests()), "");

    // Answered, the window takes clicks again: one click, one tab.
    Click(fCreate);
    std::string requests = NextRequest();
    snooze(200000);
    requests += Join(fDock.TakeRequests());
    EXPECT_EQ(requests.find("PCRT"), requests.rfind("PCRT")) << requests;
    EXPECT_NE(requests.find("PCRT tab Window=Dock"), std::string::npos) << requests;
}

// Under a window manager, its close button (here wmctrl asking the manager to close the
// window) ends the program as closing the window does.
TEST_F(PreferencesX11Test, TheWindowManagersCloseEndsTheProgram)
{
    std::string window;
    StartUnderWindowManager(&window);
    if (window.empty())
        return;

    std::string close = "DISPLAY=" + fDisplay + " wmctrl -i -c " + window;
    ASSERT_EQ(system(close.c_str()), 0);
    EXPECT_EQ(fProgram.WaitForExit(), 42);
}

// The close button while the window waits for a dock that never answers a click: the window
// gives up on the dock soon enough for the close to end the program within a second.
TEST_F(PreferencesX11Test, TheWindowManagersCloseEndsTheProgramWhileAClickWaits)
{
    std::string window;
    StartUnderWindowManager(&window);
    if (window.empty())
        return;
    ASSERT_EQ(fDock.AddRule(B_SET_PROPERTY, "AlwaysOnTop", -1, kAnswerNever), B_OK);
    fDock.TakeRequests();

    Xdotool(fDisplay,
            "windowraise " + window + " mousemove --window " + window + " 160 129 click 1");
    ASSERT_EQ(NextRequest(), "PSET AlwaysOnTop Window=Dock data=bool:false\n");
    bigtime_t closed = system_time();
    std::string close = "DISPLAY=" + fDisplay + " wmctrl -i -c " + window;
    ASSERT_EQ(system(close.c_str()), 0);
    bigtime_t ended = 0;
    EXPECT_EQ(fProgram.WaitForExit(&ended), 42);
    EXPECT_LT(ended - closed, 1000000);
    EXPECT_THAT(fProgram.Output(), ::testing::HasSubstr("error putting settings\n"));
}

} // namespace
