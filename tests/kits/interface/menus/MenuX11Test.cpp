// Menus on a real X server, with xdotool's input: the menu opens at the point above the
// other windows, a click picks, a click outside closes, the pointer and the keyboard are let
// go once it closes, the keyboard and the items' letters work, a press dragged through a
// submenu chooses on release; translucent where a compositing manager runs, opaque where none does.
#include "DisplayTools.h"

#include "MenuTesting.h"
#include "X11TestSupport.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include <DesktopIntegration.h>
#include <InterfaceDefs.h>

using namespace X11Test;

namespace {

// Right of x = 720, out of the way of the gallery's window on the same server.
const BPoint kWhere(780, 120);

class MenuX11Test : public X11Fixture
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!HasXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        fRecorder = new MessageRecorder;
        fMenu = BuildSampleMenu(fRecorder);
    }

    void TearDown() override
    {
        delete fMenu;
        if (fOpener != NULL && fOpener->Lock())
            fOpener->Quit();
        if (fRecorder != NULL && fRecorder->Lock())
            fRecorder->Quit();
        X11Fixture::TearDown();
    }

    // Opens the sample menu asynchronously; its X window once it is on screen.
    xcb_window_t Open(BPoint where = kWhere)
    {
        fMenu->Go(where, true, true, true);
        return WaitForWindow(kSampleName);
    }

    bool IsOpen() { return MenuPrivate::WindowOf(fMenu) != NULL; }

    bool WaitUntilClosed()
    {
        return WaitFor([this]() { return !IsOpen(); });
    }

    // The middle of an item of an open menu, on the screen.
    BPoint OnScreen(BMenu* menu, int32 index)
    {
        BWindow* window = MenuPrivate::WindowOf(menu);
        if (window == NULL)
            return BPoint(-1, -1);
        BRect frame = menu->ItemAt(index)->Frame();
        return window->Frame().LeftTop() + BPoint(floorf((frame.left + frame.right) / 2),
                                                  floorf((frame.top + frame.bottom) / 2));
    }

    static std::string Coordinate(float value) { return std::to_string((int)value); }

    bool MoveTo(BPoint where)
    {
        return RunXdotool({"mousemove", Coordinate(where.x), Coordinate(where.y)});
    }

    bool ClickAt(BPoint where)
    {
        return RunXdotool({"mousemove", Coordinate(where.x), Coordinate(where.y), "click", "1"});
    }

    // Whether another client holds the pointer: the test's own connection tries to take it.
    bool PointerHeldByAnother()
    {
        xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
            fConnection,
            xcb_grab_pointer(fConnection, 0, fScreen->root, XCB_EVENT_MASK_BUTTON_PRESS,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE,
                             XCB_CURSOR_NONE, XCB_CURRENT_TIME),
            NULL);
        bool held = reply == NULL || reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        if (reply != NULL && reply->status == XCB_GRAB_STATUS_SUCCESS)
            xcb_ungrab_pointer(fConnection, XCB_CURRENT_TIME);
        free(reply);
        xcb_flush(fConnection);
        return held;
    }

    uint8 Depth(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(fConnection, xcb_get_geometry(fConnection, window), NULL);
        uint8 depth = geometry != NULL ? geometry->depth : 0;
        free(geometry);
        return depth;
    }

    // What the screen shows at a point, 0x00RRGGBB.
    uint32 ScreenPixel(BPoint where)
    {
        uint32 pixel = 0xff000000;
        ReadPixel(fScreen->root, (int16)where.x, (int16)where.y, &pixel);
        return pixel;
    }

    MessageRecorder* fRecorder = NULL;
    BPopUpMenu* fMenu = NULL;
    OpenerWindow* fOpener = NULL;
};

TEST_F(MenuX11Test, TheMenuOpensAtThePointAboveTheOtherWindows)
{
    xcb_window_t window = Open();
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, window);
    float width;
    float height;
    fMenu->GetPreferredSize(&width, &height);
    EXPECT_EQ(BRect(kWhere.x, kWhere.y, kWhere.x + width, kWhere.y + height), ScreenFrame(window));

    // Outside the window manager's care, and typed for the programs that look.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        fConnection, xcb_get_window_attributes(fConnection, window), NULL);
    ASSERT_NE(nullptr, attributes);
    EXPECT_TRUE(attributes->override_redirect);
    free(attributes);
    std::vector<uint32> types = Property32(window, Atom("_NET_WM_WINDOW_TYPE"));
    ASSERT_EQ(1u, types.size());
    EXPECT_EQ(Atom("_NET_WM_WINDOW_TYPE_POPUP_MENU"), types[0]);

    // What the screen shows there is the menu: its white edge, its grey inside.
    EXPECT_TRUE(WaitFor([&]() { return ScreenPixel(kWhere) == 0xffffff; }));
    rgb_color menu = ui_color(B_MENU_BACKGROUND_COLOR);
    uint32 grey = ((uint32)menu.red << 16) | ((uint32)menu.green << 8) | menu.blue;
    BRect open = fMenu->ItemAt(kOpenIndex)->Frame();
    EXPECT_EQ(grey, ScreenPixel(kWhere + open.LeftTop() + BPoint(1, 1)));
    EXPECT_TRUE(PointerHeldByAnother()) << "the open menu holds the pointer";
}

TEST_F(MenuX11Test, AClickPicksAnItemAndLetsThePointerGo)
{
    InputLock input;
    ASSERT_TRUE(input.IsLocked());
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, Open());
    ASSERT_TRUE(ClickAt(OnScreen(fMenu, kQuitIndex)));
    EXPECT_TRUE(fRecorder->WaitFor(kQuitCommand));
    EXPECT_TRUE(WaitUntilClosed());
    EXPECT_TRUE(WaitFor([this]() { return !PointerHeldByAnother(); }))
        << "the pointer is still held";
    EXPECT_EQ(std::vector<uint32>{kQuitCommand}, fRecorder->Received());
}

TEST_F(MenuX11Test, AClickOutsideClosesTheMenuWithoutAChoice)
{
    InputLock input;
    ASSERT_TRUE(input.IsLocked());
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, Open());
    ASSERT_TRUE(MoveTo(OnScreen(fMenu, kOpenIndex)));
    ASSERT_TRUE(ClickAt(kWhere + BPoint(300, 300)));
    EXPECT_TRUE(WaitUntilClosed());
    EXPECT_TRUE(WaitFor([this]() { return !PointerHeldByAnother(); }));
    snooze(100000);
    EXPECT_TRUE(fRecorder->Received().empty());
}

TEST_F(MenuX11Test, TheKeyboardChoosesToo)
{
    InputLock input;
    ASSERT_TRUE(input.IsLocked());
    // The pointer out of the way, so that only the keys move the highlight.
    ASSERT_TRUE(MoveTo(kWhere + BPoint(300, 300)));
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, Open());
    ASSERT_TRUE(RunXdotool({"key", "Down", "Down", "Down", "Right", "Down", "Return"}));
    EXPECT_TRUE(fRecorder->WaitFor(kSecondCommand));
    EXPECT_TRUE(WaitUntilClosed());
    EXPECT_TRUE(WaitFor([this]() { return !PointerHeldByAnother(); }));
}

TEST_F(MenuX11Test, ASubmenuWhoseItemIsDeletedWhileOpenLeavesTheScreen)
{
    InputLock input;
    ASSERT_TRUE(input.IsLocked());
    ASSERT_TRUE(MoveTo(kWhere + BPoint(300, 300)));
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, Open());
    ASSERT_TRUE(RunXdotool({"key", "Down", "Down", "Down", "Right"}));
    xcb_window_t submenuWindow = WaitForWindow(kSubmenuName);
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, submenuWindow);
    BMenu* more = fMenu->SubmenuAt(kMoreIndex);
    BWindow* root = MenuPrivate::WindowOf(fMenu);
    ASSERT_NE(nullptr, root);
    // Another thread, with the pop-up menu's window locked, as a program refreshing it.
    std::thread refresher([&]() {
        if (root->Lock()) {
            delete more->Superitem();
            root->Unlock();
        }
    });
    refresher.join();
    auto shown = [&]() {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            fConnection, xcb_get_window_attributes(fConnection, submenuWindow), NULL);
        bool viewable = attributes != NULL && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        return viewable;
    };
    EXPECT_TRUE(WaitFor([&]() { return !shown(); }))
        << "the submenu's window is still on the screen";
    // The keyboard drives the pop-up menu again, from no highlight: Down goes to its first item.
    ASSERT_TRUE(RunXdotool({"key", "Down", "Return"}));
    EXPECT_TRUE(fRecorder->WaitFor(kOpenCommand));
    EXPECT_TRUE(WaitUntilClosed());
    EXPECT_EQ(std::vector<uint32>{kOpenCommand}, fRecorder->Received());
}

TEST_F(MenuX11Test, TypingTheLettersOfItemsChoosesThem)
{
    InputLock input;
    ASSERT_TRUE(input.IsLocked());
    ASSERT_TRUE(MoveTo(kWhere + BPoint(300, 300)));
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, Open());
    // The submenu's letter opens it, and its item's letter, typed in upper case, chooses.
    ASSERT_TRUE(RunXdotool({"key", "m", "shift+s"}));
    EXPECT_TRUE(fRecorder->WaitFor(kSecondCommand));
    EXPECT_TRUE(WaitUntilClosed());
    EXPECT_TRUE(WaitFor([this]() { return !PointerHeldByAnother(); }));
}

TEST_F(MenuX11Test, APressDraggedIntoASubmenuChoosesOnRelease)
{
    InputLock input;
    ASSERT_TRUE(input.IsLocked());
    fOpener = new OpenerWindow(fMenu, OpenerWindow::Options(), BPoint(800, 400));
    fOpener->Show();
    xcb_window_t opener = WaitForWindow("opener");
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, opener);
    Raise(opener);
    BRect openerFrame = ScreenFrame(opener);
    BPoint press = openerFrame.LeftTop() + fOpener->OpenerPoint();
    ASSERT_TRUE(MoveTo(press));
    ASSERT_TRUE(RunXdotool({"mousedown", "1"}));
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, WaitForWindow(kSampleName));
    ASSERT_TRUE(WaitFor([this]() { return PointerHeldByAnother(); }));

    ASSERT_TRUE(MoveTo(OnScreen(fMenu, kMoreIndex)));
    BMenu* more = fMenu->SubmenuAt(kMoreIndex);
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, WaitForWindow(kSubmenuName));
    ASSERT_TRUE(MoveTo(OnScreen(more, 1)));
    ASSERT_TRUE(WaitFor([more]() { return MenuPrivate::HighlightedIndex(more) == 1; }));
    ASSERT_TRUE(RunXdotool({"mouseup", "1"}));
    EXPECT_TRUE(fRecorder->WaitFor(kSecondCommand));
    EXPECT_TRUE(WaitUntilClosed());
    EXPECT_TRUE(WaitFor([this]() { return !PointerHeldByAnother(); }));
}

// The menu opens with its submenu's item under the pressed pointer, which does not move: the
// menu learns where the pointer is once it holds it, as it must when the pointer moved onto
// an item before the menu held it (those moves went to the window pressed).
TEST_F(MenuX11Test, APressThatOpensTheMenuOverASubmenusItemOpensTheSubmenu)
{
    InputLock input;
    ASSERT_TRUE(input.IsLocked());
    // Laid out before it opens, to know where the item will be.
    fMenu->GetPreferredSize(NULL, NULL);
    BRect more = fMenu->ItemAt(kMoreIndex)->Frame();
    OpenerWindow::Options options;
    options.offset =
        BPoint(-floorf((more.left + more.right) / 2), -floorf((more.top + more.bottom) / 2));
    fOpener = new OpenerWindow(fMenu, options, BPoint(800, 400));
    fOpener->Show();
    xcb_window_t opener = WaitForWindow("opener");
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, opener);
    Raise(opener);
    ASSERT_TRUE(MoveTo(ScreenFrame(opener).LeftTop() + fOpener->OpenerPoint()));
    ASSERT_TRUE(RunXdotool({"mousedown", "1"}));
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, WaitForWindow(kSampleName));

    BMenu* submenu = fMenu->SubmenuAt(kMoreIndex);
    if (WaitForWindow(kSubmenuName) == XCB_WINDOW_NONE) {
        RunXdotool({"mouseup", "1"});
        FAIL() << "the submenu did not open under the pointer";
    }
    EXPECT_EQ(kMoreIndex, MenuPrivate::HighlightedIndex(fMenu));
    // And the press goes on into it.
    ASSERT_TRUE(MoveTo(OnScreen(submenu, 1)));
    ASSERT_TRUE(WaitFor([submenu]() { return MenuPrivate::HighlightedIndex(submenu) == 1; }));
    ASSERT_TRUE(RunXdotool({"mouseup", "1"}));
    EXPECT_TRUE(fRecorder->WaitFor(kSecondCommand));
    EXPECT_TRUE(WaitUntilClosed());
}

TEST_F(MenuX11Test, AMenuThatCannotHaveThePointerDoesNotOpen)
{
    // Another program holds the pointer, as a screen locker would: a menu that opened anyway
    // could not be closed by a click elsewhere.
    ASSERT_FALSE(PointerHeldByAnother());
    xcb_grab_pointer_reply_t* grab = xcb_grab_pointer_reply(
        fConnection,
        xcb_grab_pointer(fConnection, 0, fScreen->root, XCB_EVENT_MASK_BUTTON_PRESS,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE,
                         XCB_CURRENT_TIME),
        NULL);
    ASSERT_NE(nullptr, grab);
    ASSERT_EQ(XCB_GRAB_STATUS_SUCCESS, grab->status);
    free(grab);
    EXPECT_EQ(nullptr, fMenu->Go(kWhere, true, true, false));
    EXPECT_FALSE(IsOpen());
    xcb_ungrab_pointer(fConnection, XCB_CURRENT_TIME);
    xcb_flush(fConnection);

    // Once it is free again, the menu opens.
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, Open());
    EXPECT_TRUE(PointerHeldByAnother());
}

// #pragma mark - Translucency

// Owns the selection by which a compositing manager tells it runs, without compositing.
class PretendCompositor
{
public:
    PretendCompositor(xcb_connection_t* connection, xcb_screen_t* screen, xcb_atom_t selection)
        : fConnection(connection), fSelection(selection)
    {
        fWindow = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, fWindow, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, NULL);
        xcb_set_selection_owner(connection, fWindow, selection, XCB_CURRENT_TIME);
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), NULL));
    }

    ~PretendCompositor()
    {
        xcb_destroy_window(fConnection, fWindow);
        free(xcb_get_input_focus_reply(fConnection, xcb_get_input_focus(fConnection), NULL));
    }

private:
    xcb_connection_t* fConnection;
    xcb_atom_t fSelection;
    xcb_window_t fWindow;
};

TEST_F(MenuX11Test, ATranslucentMenuHasAnAlphaChannelOnlyWhereACompositingManagerRuns)
{
    xcb_atom_t selection = Atom("_NET_WM_CM_S0");
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        fConnection, xcb_get_selection_owner(fConnection, selection), NULL);
    bool compositing = owner != NULL && owner->owner != XCB_WINDOW_NONE;
    free(owner);
    if (compositing)
        GTEST_SKIP() << "a compositing manager runs on the test server already";

    const struct
    {
        const char* what;
        bool translucent;
        bool compositor;
        uint8 depth;
    } cases[] = {
        {"translucent, no compositing manager: opaque", true, false, 24},
        {"translucent with a compositing manager: alpha", true, true, 32},
        {"opaque with a compositing manager", false, true, 24},
    };
    for (const auto& c : cases) {
        PretendCompositor* compositor =
            c.compositor ? new PretendCompositor(fConnection, fScreen, selection) : NULL;
        // The kit hears of a compositing manager that comes or goes from the server, a moment
        // after the server knows.
        ASSERT_TRUE(WaitFor([&]() {
            return BPrivate::DesktopIntegration::CompositingManagerRuns() == c.compositor;
        })) << c.what;
        MenuPrivate::SetTranslucent(fMenu, c.translucent);
        xcb_window_t window = Open();
        ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, window) << c.what;
        EXPECT_EQ(c.depth, Depth(window)) << c.what;
        // Closed with Escape, as a person would.
        {
            InputLock input;
            ASSERT_TRUE(RunXdotool({"key", "Escape"}));
        }
        EXPECT_TRUE(WaitUntilClosed()) << c.what;
        delete compositor;
    }
}

// A real compositing manager blends the menu over what lies beneath it.
TEST_F(MenuX11Test, ACompositingManagerShowsWhatLiesBeneathATranslucentMenu)
{
    if (!HaveProgram("xcompmgr"))
        GTEST_SKIP() << "xcompmgr is not installed";
    xcb_atom_t selection = Atom("_NET_WM_CM_S0");
    auto compositorRuns = [&]() {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            fConnection, xcb_get_selection_owner(fConnection, selection), NULL);
        bool runs = owner != NULL && owner->owner != XCB_WINDOW_NONE;
        free(owner);
        return runs;
    };
    if (compositorRuns())
        GTEST_SKIP() << "a compositing manager runs on the test server already";

    // A black window beneath the menu: the menu's grey shows darker where it lets it through.
    BWindow* beneath =
        new BWindow(BRect(760, 100, 1059, 399), "beneath", B_BORDERED_WINDOW, B_NOT_RESIZABLE);
    BView* black = new BView(beneath->Bounds(), "black", B_FOLLOW_ALL, B_WILL_DRAW);
    black->SetViewColor(0, 0, 0);
    beneath->AddChild(black);
    beneath->Show();
    xcb_window_t beneathWindow = WaitForWindow("beneath");
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, beneathWindow);
    Raise(beneathWindow);

    CompositingManager compositor(getenv("DISPLAY"));
    ASSERT_TRUE(compositor.WasStarted());
    bool started = WaitFor(compositorRuns) &&
                   WaitFor([]() { return BPrivate::DesktopIntegration::CompositingManagerRuns(); });

    MenuPrivate::SetTranslucent(fMenu, true);
    xcb_window_t window = started ? Open() : (xcb_window_t)XCB_WINDOW_NONE;
    uint8 depth = window != XCB_WINDOW_NONE ? Depth(window) : 0;
    BRect open = fMenu->ItemAt(kOpenIndex)->Frame();
    BPoint inside = kWhere + open.LeftTop() + BPoint(1, 1);
    rgb_color menu = ui_color(B_MENU_BACKGROUND_COLOR);
    uint32 pixel = 0;
    bool blended = WaitFor([&]() {
        pixel = ScreenPixel(inside);
        uint32 red = (pixel >> 16) & 0xff;
        // Darker than the opaque grey, lighter than the black beneath.
        return red > 100 && red + 10 < menu.red;
    });
    {
        InputLock input;
        RunXdotool({"key", "Escape"});
    }
    WaitUntilClosed();
    compositor.Stop();
    if (beneath->Lock())
        beneath->Quit();
    ASSERT_TRUE(started) << "xcompmgr did not start";
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, window);
    EXPECT_EQ(32, depth);
    EXPECT_TRUE(blended) << "the screen shows " << std::hex << pixel;
}

TEST_F(MenuX11Test, AMenuTallerThanTheScreenOpensWithinItAndScrolls)
{
    InputLock input;
    ASSERT_TRUE(input.IsLocked());
    delete fMenu;
    fMenu = new BPopUpMenu(kSampleName, false, false);
    AddNumberedItems(fMenu, 200, fRecorder);
    BPoint nearTheTop(kWhere.x + 30, 40);
    ASSERT_TRUE(MoveTo(nearTheTop));
    xcb_window_t window = Open();
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, window);
    BRect frame = ScreenFrame(window);
    EXPECT_EQ(0, frame.top);
    EXPECT_EQ(fScreen->height_in_pixels - 1, frame.bottom);

    // The wheel scrolls the items under the pointer: a click there chooses one further on.
    ASSERT_TRUE(RunXdotool({"click", "--repeat", "5", "5"}));
    ASSERT_TRUE(ClickAt(nearTheTop));
    BMessage sent;
    ASSERT_TRUE(fRecorder->WaitFor(kNumberedCommand, &sent));
    int32 index = -1;
    EXPECT_EQ(B_OK, sent.FindInt32("index", &index));
    EXPECT_GE(index, 10);
    EXPECT_TRUE(WaitUntilClosed());

    // And the keyboard reaches the last one.
    fRecorder->Clear();
    ASSERT_NE((xcb_window_t)XCB_WINDOW_NONE, Open());
    ASSERT_TRUE(RunXdotool({"key", "End", "Return"}));
    ASSERT_TRUE(fRecorder->WaitFor(kNumberedCommand, &sent));
    EXPECT_EQ(B_OK, sent.FindInt32("index", &index));
    EXPECT_EQ(199, index);
    EXPECT_TRUE(WaitUntilClosed());
}

} // namespace
