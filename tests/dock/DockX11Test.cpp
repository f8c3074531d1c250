// The dock on a real X server, as a person and the window manager meet it: by default a dock
// window on every desktop at its edge that keeps that edge (and follows it), above the others
// when asked, the shape of its tabs, hiding once the pointer has left it for the delay and
// back at a touch of its strip, and a tooltip with a tab's whole name. Skipped without the
// test X server (BE_TEST_X11_DISPLAY).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <Messenger.h>
#include <OS.h>

#include <xcb/xcb.h>

#include "AutoHider.h"
#include "DisplayTools.h"
#include "DockLayout.h"
#include "DockProcess.h"
#include "DockRequests.h"
#include "DockWindow.h"
#include "TabMenu.h"
#include "ToolTipWindow.h"

namespace {

class DockX11Test : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = getenv("BE_TEST_X11_DISPLAY");
        if (display == nullptr || display[0] == '\0')
            GTEST_SKIP() << "no X server for the tests (BE_TEST_X11_DISPLAY is not set)";
        fDisplay = display;
        UsePrivateRoster();
        setenv("DISPLAY", display, 1);
        setenv("BE_DISPLAY", "x11", 1);
        fConnection = xcb_connect(display, nullptr);
        ASSERT_EQ(xcb_connection_has_error(fConnection), 0);
        fScreen = xcb_setup_roots_iterator(xcb_get_setup(fConnection)).data;
        fScreenFrame = BRect(0, 0, fScreen->width_in_pixels - 1, fScreen->height_in_pixels - 1);
    }

    void TearDown() override
    {
        if (fDock.Pid() > 0) {
            EXPECT_EQ(fDock.Stop(SIGTERM), 0);
        }
        if (fConnection != nullptr)
            xcb_disconnect(fConnection);
    }

    // Starts the dock (shown by default, on this display) and finds its window.
    void StartDock(std::vector<std::string> arguments = {})
    {
        ASSERT_TRUE(fDock.Start(fFolder, arguments)) << fDock.StandardError();
        ASSERT_TRUE(WaitUntil([&] { return (fWindow = FindWindow("^Dock$")) != 0; }))
            << "no dock window on " << fDisplay;
    }

    // The dock's shown window of that name, or 0.
    xcb_window_t FindWindow(const char* name)
    {
        std::string found =
            Xdotool(fDisplay, "search --all --onlyvisible --pid " + std::to_string(fDock.Pid()) +
                                  " --name '" + name + "'");
        return found.empty() ? 0 : (xcb_window_t)strtoul(found.c_str(), nullptr, 10);
    }

    int32 Set(BMessage request)
    {
        BMessage reply;
        EXPECT_EQ(SendToDock(request, &reply), B_OK);
        return reply.FindInt32("error");
    }

    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            fConnection, xcb_intern_atom(fConnection, 0, strlen(name), name), nullptr);
        xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    std::vector<uint32> Property(xcb_window_t window, const char* name)
    {
        std::vector<uint32> values;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            fConnection,
            xcb_get_property(fConnection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        if (reply != nullptr && reply->format == 32) {
            auto data = (const uint32*)xcb_get_property_value(reply);
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        return values;
    }

    bool HasState(const char* state)
    {
        std::vector<uint32> states = Property(fWindow, "_NET_WM_STATE");
        return std::find(states.begin(), states.end(), Atom(state)) != states.end();
    }

    // Where a window is on the screen, whether or not a window manager framed it.
    BRect ScreenFrame(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(fConnection, xcb_get_geometry(fConnection, window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            fConnection, xcb_translate_coordinates(fConnection, window, fScreen->root, 0, 0),
            nullptr);
        BRect frame;
        if (geometry != nullptr && origin != nullptr) {
            frame = BRect(origin->dst_x, origin->dst_y, origin->dst_x + geometry->width - 1,
                          origin->dst_y + geometry->height - 1);
        }
        free(geometry);
        free(origin);
        return frame;
    }

    // The colour the screen shows at a point, 0x00RRGGBB.
    uint32 ScreenPixel(BPoint where)
    {
        WindowPicture picture;
        if (!CaptureWindow(fDisplay, std::to_string(fScreen->root), &picture))
            return 0xff000000;
        return picture.At((int)where.x, (int)where.y);
    }

    bool MovePointer(BPoint where)
    {
        return !Xdotool(fDisplay, "mousemove " + std::to_string((int)where.x) + " " +
                                      std::to_string((int)where.y) + " getmouselocation")
                    .empty();
    }

    bool Click(BPoint where)
    {
        return !Xdotool(fDisplay, "mousemove " + std::to_string((int)where.x) + " " +
                                      std::to_string((int)where.y) + " click 1 getmouselocation")
                    .empty();
    }

    // The middle of a tab of the dock at the bottom, on the screen.
    BPoint TabPoint(int32 tab, int32 tabCount = 3)
    {
        DockLayout layout("bottom", tabCount, fScreenFrame);
        BRect frame = layout.TabFrame(tab).OffsetByCopy(layout.WindowFrame().LeftTop());
        return BPoint(std::floor((frame.left + frame.right) / 2),
                      std::floor((frame.top + frame.bottom) / 2));
    }

    // Opens the tab's menu with a click; its X window.
    xcb_window_t OpenMenu(int32 tab)
    {
        xcb_window_t menu = 0;
        if (Click(TabPoint(tab)))
            WaitUntil([&] { return (menu = FindWindow(TabMenu::kName)) != 0; });
        return menu;
    }

    // Where the items of the open menu lie, counted from its top: the kit's menus give
    // every item of a column the same height.
    BPoint ItemPoint(xcb_window_t menu, int32 index, int32 itemCount)
    {
        BRect frame = ScreenFrame(menu);
        float height = (frame.Height() + 1) / itemCount;
        return BPoint(frame.left + 20, std::floor(frame.top + height * (index + 0.5f)));
    }

    // How many shown windows of any program have a name that matches.
    int CountWindows(const char* name)
    {
        std::string command =
            "DISPLAY=" + fDisplay + " xdotool search --all --onlyvisible --name '" + name + "'";
        FILE* list = popen(command.c_str(), "r");
        if (list == nullptr)
            return -1;
        int count = 0;
        char line[64];
        while (fgets(line, sizeof(line), list) != nullptr)
            count++;
        pclose(list);
        return count;
    }

    std::string fDisplay;
    xcb_connection_t* fConnection = nullptr;
    xcb_screen_t* fScreen = nullptr;
    BRect fScreenFrame;
    TemporaryFolder fFolder;
    DockProcess fDock;
    xcb_window_t fWindow = 0;
};

TEST_F(DockX11Test, ByDefaultADockOnEveryDesktopThatKeepsItsEdge)
{
    StartDock();
    DockLayout bottom("bottom", 3, fScreenFrame);
    EXPECT_TRUE(WaitUntil([&] { return ScreenFrame(fWindow) == bottom.WindowFrame(); }));
    EXPECT_EQ(Property(fWindow, "_NET_WM_WINDOW_TYPE"),
              std::vector<uint32>{Atom("_NET_WM_WINDOW_TYPE_DOCK")});
    EXPECT_EQ(Property(fWindow, "_NET_WM_DESKTOP"), std::vector<uint32>{0xffffffff});
    EXPECT_TRUE(HasState("_NET_WM_STATE_SKIP_TASKBAR"));
    // WM_HINTS: it takes no input focus.
    std::vector<uint32> hints = Property(fWindow, "WM_HINTS");
    ASSERT_GE(hints.size(), 2u);
    EXPECT_EQ(hints[1], 0u);
    std::vector<uint32> strut = {0,
                                 0,
                                 0,
                                 30,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 (uint32)bottom.WindowFrame().left,
                                 (uint32)bottom.WindowFrame().right};
    EXPECT_EQ(Property(fWindow, "_NET_WM_STRUT_PARTIAL"), strut);
    // A window manager keeps maximised windows off that edge.
    if (HasWindowManager(fDisplay)) {
        EXPECT_TRUE(WaitUntil([&] {
            std::vector<uint32> area = Property(fScreen->root, "_NET_WORKAREA");
            return area.size() >= 4 && area[1] + area[3] == fScreenFrame.bottom + 1 - 30;
        }));
    }

    // Moved to another edge, with another tab: it follows, and keeps that edge instead.
    ASSERT_EQ(Set(SetDock("DockLocation", BString("left"))), B_OK);
    ASSERT_EQ(Set(CreateTab()), B_OK);
    DockLayout left("left", 4, fScreenFrame);
    EXPECT_TRUE(WaitUntil([&] { return ScreenFrame(fWindow) == left.WindowFrame(); }));
    std::vector<uint32> leftStrut = {
        110, 0, 0, 0, (uint32)left.WindowFrame().top, (uint32)left.WindowFrame().bottom, 0, 0,
        0,   0, 0, 0};
    EXPECT_EQ(Property(fWindow, "_NET_WM_STRUT_PARTIAL"), leftStrut);
    ASSERT_EQ(Set(SetDock("DockLocation", BString("right"))), B_OK);
    EXPECT_TRUE(WaitUntil([&] {
        return ScreenFrame(fWindow) == DockLayout("right", 4, fScreenFrame).WindowFrame();
    }));
}

// The invisible peer that tests use needs no display at all, not even a reachable one.
TEST_F(DockX11Test, HiddenNeverComesToAnyScreen)
{
    setenv("DISPLAY", ":987", 1);
    ASSERT_TRUE(fDock.Start(fFolder, {"--hidden"})) << fDock.StandardError();
    EXPECT_EQ(Set(SetDock("AutoHide", true)), B_OK);
    setenv("DISPLAY", fDisplay.c_str(), 1);
    snooze(200000);
    EXPECT_EQ(FindWindow("^Dock$"), 0u);
}

TEST_F(DockX11Test, AlwaysOnTopIsTheStateAboveOfTheShownWindow)
{
    StartDock();
    EXPECT_TRUE(WaitUntil([&] { return HasState("_NET_WM_STATE_ABOVE"); }));
    ASSERT_EQ(Set(SetDock("AlwaysOnTop", false)), B_OK);
    EXPECT_TRUE(WaitUntil([&] { return !HasState("_NET_WM_STATE_ABOVE"); }));
    ASSERT_EQ(Set(SetDock("AlwaysOnTop", true)), B_OK);
    EXPECT_TRUE(WaitUntil([&] { return HasState("_NET_WM_STATE_ABOVE"); }));
}

TEST_F(DockX11Test, ShapedTheDesktopShowsBetweenTheTabs)
{
    StartDock();
    const rgb_color magenta = {255, 0, 255, 255};
    ASSERT_EQ(Set(SetDock("BackColor", magenta)), B_OK);
    DockLayout layout("bottom", 3, fScreenFrame);
    BRect frame = layout.WindowFrame();
    BPoint between(frame.left + DockLayout::kInset + DockLayout::kTabLength + 1, frame.top + 15);
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(between) == 0xff00ff; }));

    ASSERT_EQ(Set(SetDock("UseWindowShapping", true)), B_OK);
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(between) != 0xff00ff; }));
    // The tabs themselves are still there, in their colours.
    rgb_color tab = DockModel().TabFrameColor(0);
    BRect body = layout.BodyFrame(0).OffsetByCopy(frame.LeftTop());
    uint32 tabPixel = (tab.red << 16) | (tab.green << 8) | tab.blue;
    EXPECT_EQ(ScreenPixel(BPoint(body.left + 3, body.top + 10)), tabPixel);
}

TEST_F(DockX11Test, HidesOnceThePointerHasLeftForTheDelayAndComesBackAtATouch)
{
    if (!HaveProgram("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    StartDock();
    const bigtime_t delay = 400000;
    const bigtime_t slide = AutoHider::kSlideSteps * AutoHider::kSlideStepInterval;
    DockLayout layout("bottom", 3, fScreenFrame);
    BRect shown = layout.WindowFrame();
    BRect hidden = layout.HiddenFrame();
    ASSERT_TRUE(MovePointer(BPoint(shown.left + 50, shown.top + 15)));
    ASSERT_EQ(Set(SetDock("HideEffectDelay", (int32)delay)), B_OK);
    ASSERT_EQ(Set(SetDock("AutoHide", true)), B_OK);
    // Hiding, it keeps no edge.
    EXPECT_TRUE(WaitUntil([&] { return Property(fWindow, "_NET_WM_STRUT_PARTIAL").empty(); }));
    snooze(delay + slide);
    EXPECT_EQ(ScreenFrame(fWindow), shown);

    bigtime_t left = system_time();
    ASSERT_TRUE(MovePointer(BPoint(shown.left + 50, shown.top - 200)));
    // Watched until it is hidden: never away before the delay is over.
    bigtime_t movedAt = -1;
    ASSERT_TRUE(WaitUntil([&] {
        BRect frame = ScreenFrame(fWindow);
        bigtime_t now = system_time();
        if (frame != shown && movedAt < 0)
            movedAt = now;
        return frame == hidden;
    })) << "the dock stands at "
        << ScreenFrame(fWindow).left << "," << ScreenFrame(fWindow).top;
    EXPECT_GE(movedAt - left, delay);
    EXPECT_GE(system_time() - left, delay + slide);

    // The strip at the bottom of the screen brings it back at once.
    ASSERT_TRUE(MovePointer(BPoint(shown.left + 50, fScreenFrame.bottom)));
    EXPECT_TRUE(WaitUntil([&] { return ScreenFrame(fWindow) == shown; }, 1000000));
}

TEST_F(DockX11Test, ATooltipWindowShowsTheWholeName)
{
    if (!HaveProgram("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    StartDock();
    ASSERT_EQ(Set(SetTab("Name", 1, BString("A name much longer than its tab can show"))), B_OK);
    DockLayout layout("bottom", 3, fScreenFrame);
    BRect frame = layout.WindowFrame();
    BRect tab = layout.TabFrame(1).OffsetByCopy(frame.LeftTop());
    ASSERT_TRUE(MovePointer(BPoint(tab.left + 50, tab.top + 10)));
    xcb_window_t tip = 0;
    ASSERT_TRUE(WaitUntil([&] { return (tip = FindWindow(ToolTipWindow::kTitle)) != 0; }));
    EXPECT_EQ(Property(tip, "_NET_WM_WINDOW_TYPE"),
              std::vector<uint32>{Atom("_NET_WM_WINDOW_TYPE_TOOLTIP")});
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        fConnection, xcb_get_window_attributes(fConnection, tip), nullptr);
    ASSERT_NE(attributes, nullptr);
    EXPECT_TRUE(attributes->override_redirect);
    free(attributes);
    BRect tipFrame = ScreenFrame(tip);
    EXPECT_EQ(tipFrame.bottom, frame.top - ToolTipWindow::kDistance - 1);
    EXPECT_GT(tipFrame.Width(), tab.Width());

    ASSERT_TRUE(MovePointer(BPoint(tab.left + 50, frame.top - 300)));
    EXPECT_TRUE(WaitUntil([&] { return FindWindow(ToolTipWindow::kTitle) == 0; }));
}

// The tab's menu as a person meets it: a pop-up menu window right above the tab, that Escape
// closes, and a click elsewhere; and the dock answers scripts all the while, since the menu
// tracks the pointer on a thread of its own.
TEST_F(DockX11Test, AClickOnATabOpensItsMenuAboveItThatEscapeOrAClickElsewhereCloses)
{
    if (!HaveProgram("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    StartDock();
    DockLayout layout("bottom", 3, fScreenFrame);
    BRect bar = layout.WindowFrame();
    ASSERT_TRUE(WaitUntil([&] { return ScreenFrame(fWindow) == bar; }));
    xcb_window_t menu = OpenMenu(1);
    ASSERT_NE(menu, 0u) << "no menu window";
    EXPECT_EQ(Property(menu, "_NET_WM_WINDOW_TYPE"),
              std::vector<uint32>{Atom("_NET_WM_WINDOW_TYPE_POPUP_MENU")});
    BRect frame = ScreenFrame(menu);
    EXPECT_EQ(frame.bottom, bar.top - 1);
    EXPECT_EQ(frame.left, layout.TabFrame(1).left + bar.left);

    ProgramResult answer = RunProgram(
        "bescript", {"--value", kDockSignature, "count", "tabs", "of", "Window", "Dock"}, 5000000);
    EXPECT_EQ(answer.exitStatus, 0) << answer.errors;
    EXPECT_EQ(answer.output, "3\n");
    EXPECT_NE(FindWindow(TabMenu::kName), 0u) << "the request closed the menu";

    Xdotool(fDisplay, "key Escape");
    EXPECT_TRUE(WaitUntil([&] { return FindWindow(TabMenu::kName) == 0; }));

    ASSERT_NE(OpenMenu(0), 0u);
    ASSERT_TRUE(Click(BPoint(fScreenFrame.right - 20, 20)));
    EXPECT_TRUE(WaitUntil([&] { return FindWindow(TabMenu::kName) == 0; }));
    // Let go of: the dock's tabs take clicks again.
    EXPECT_NE(OpenMenu(2), 0u);
    Xdotool(fDisplay, "key Escape");
}

// "Quit" ends the dock as a quit request does, with what was set on disk; "Preferences…"
// starts the preferences window from beside the dock's program, and chosen again while it
// runs brings that one forward rather than opening a second.
TEST_F(DockX11Test, QuitEndsTheDockAndPreferencesStartsOneWindow)
{
    if (!HaveProgram("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    // No applications, so that the menu is "Preferences…" and "Quit" alone.
    setenv("XDG_DATA_HOME", fFolder.File("nothing").c_str(), 1);
    setenv("XDG_DATA_DIRS", fFolder.File("nothing").c_str(), 1);
    StartDock();
    ASSERT_EQ(Set(SetDock("ShowToolTips", false)), B_OK);

    for (int32 choice = 0; choice < 2; choice++) {
        xcb_window_t menu = OpenMenu(0);
        ASSERT_NE(menu, 0u);
        ASSERT_TRUE(Click(ItemPoint(menu, 0, 2)));
        ASSERT_TRUE(WaitUntil([&] { return CountWindows("^Vantrel Preferences$") > 0; }, 10000000))
            << fDock.StandardError();
    }
    // The second start handed over to the first and ended.
    EXPECT_TRUE(WaitUntil([&] {
        return fDock.StandardError().find("vantrel-preferences: already running as process") !=
               std::string::npos;
    })) << fDock.StandardError();
    EXPECT_EQ(CountWindows("^Vantrel Preferences$"), 1) << "one preferences window, not two";
    BMessenger("application/x-vnd.Vantrel-Preferences").SendMessage(B_QUIT_REQUESTED);

    xcb_window_t menu = OpenMenu(0);
    ASSERT_NE(menu, 0u);
    ASSERT_TRUE(Click(ItemPoint(menu, 1, 2)));
    EXPECT_EQ(fDock.WaitForExit(5000000), 0) << fDock.StandardError();
    EXPECT_NE(ReadFile(fDock.SettingsPath()).find("ShowToolTips false\n"), std::string::npos);
}

// Where a compositing manager runs, the background's alpha blends it with the desktop; when it
// stops, the background is opaque again.
TEST_F(DockX11Test, TheBackgroundIsSeeThroughWhereACompositingManagerRuns)
{
    if (!HaveProgram("xcompmgr"))
        GTEST_SKIP() << "xcompmgr is not installed";
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        fConnection, xcb_get_selection_owner(fConnection, Atom("_NET_WM_CM_S0")), nullptr);
    bool taken = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
    free(owner);
    if (taken)
        GTEST_SKIP() << "another compositing manager runs on " << fDisplay;

    StartDock();
    DockLayout layout("bottom", 3, fScreenFrame);
    BRect frame = layout.WindowFrame();
    BPoint between(frame.left + DockLayout::kInset + DockLayout::kTabLength + 1, frame.top + 15);
    ASSERT_EQ(Set(SetDock("BackColor", rgb_color{255, 0, 0, 128})), B_OK);
    auto depth = [&]() {
        xcb_window_t window = FindWindow("^Dock$");
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(fConnection, xcb_get_geometry(fConnection, window), nullptr);
        int value = geometry != nullptr ? geometry->depth : 0;
        free(geometry);
        return value;
    };
    // No compositing manager yet: opaque red.
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(between) == 0xff0000; }));
    EXPECT_EQ(depth(), 24);

    CompositingManager manager(fDisplay);
    EXPECT_TRUE(WaitUntil([&] { return depth() == 32; }));
    // Half the red, half what lies beneath: never the opaque red, always much red in it.
    EXPECT_TRUE(WaitUntil([&] {
        uint32 pixel = ScreenPixel(between);
        return pixel != 0xff0000 && (pixel >> 16) >= 0x7f;
    }));

    manager.Stop();
    EXPECT_TRUE(WaitUntil([&] { return depth() == 24; }));
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(between) == 0xff0000; }));
}

} // namespace
