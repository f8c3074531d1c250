// Windows of the X11 display as the X server and its other clients see them: their
// properties for the window manager, the close button, real mouse and keyboard input
// through xdotool, and the pixels that reach the screen.
#include "X11TestSupport.h"

#include <Alert.h>
#include <Message.h>
#include <Messenger.h>
#include <Rect.h>
#include <Screen.h>
#include <View.h>
#include <Window.h>
#include <WindowPrivate.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include <xcb/xcb.h>

using namespace X11Test;

namespace {

// What the windows and views of a test saw, written on the window's thread.
struct Record
{
    std::mutex lock;
    int32 quitRequests = 0;
    bool destroyed = false;
    int32 mouseDowns = 0;
    int32 outerDraws = 0;
    BPoint where;
    std::string viewName;
    std::vector<int32> clicks;
    uint32 draggingButtons = 0;
    BPoint draggedTo;
    float wheelDeltaY = 0;
    std::string text;

    template <typename Function>
    auto Read(Function function)
    {
        std::lock_guard<std::mutex> locker(lock);
        return function();
    }
};

class RecordingView : public BView
{
public:
    RecordingView(BRect frame, const char* name, rgb_color color, Record* record)
        : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE),
          fColor(color), fRecord(record)
    {
    }

    void Draw(BRect updateRect) override
    {
        if (strcmp(Name(), "outer") == 0) {
            std::lock_guard<std::mutex> locker(fRecord->lock);
            fRecord->outerDraws++;
        }
        SetHighColor(fColor);
        FillRect(Bounds());
    }

    void MouseDown(BPoint where) override
    {
        std::lock_guard<std::mutex> locker(fRecord->lock);
        fRecord->mouseDowns++;
        fRecord->where = where;
        fRecord->viewName = Name();
        int32 clicks = 0;
        Window()->CurrentMessage()->FindInt32("clicks", &clicks);
        fRecord->clicks.push_back(clicks);
    }

    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragged) override
    {
        int32 buttons = 0;
        Window()->CurrentMessage()->FindInt32("buttons", &buttons);
        if (buttons == 0)
            return;
        std::lock_guard<std::mutex> locker(fRecord->lock);
        fRecord->draggingButtons = buttons;
        fRecord->draggedTo = where;
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what != B_MOUSE_WHEEL_CHANGED) {
            BView::MessageReceived(message);
            return;
        }
        float delta = 0;
        message->FindFloat("be:wheel_delta_y", &delta);
        std::lock_guard<std::mutex> locker(fRecord->lock);
        fRecord->wheelDeltaY += delta;
        fRecord->viewName = Name();
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        std::lock_guard<std::mutex> locker(fRecord->lock);
        fRecord->text.append(bytes, numBytes);
    }

private:
    rgb_color fColor;
    Record* fRecord;
};

class RecordingWindow : public BWindow
{
public:
    RecordingWindow(BPoint where, const char* title, uint32 flags, bool agreeToQuit, Record* record)
        : BWindow(BRect(where.x, where.y, where.x + 199, where.y + 99), title, B_TITLED_WINDOW,
                  flags),
          fAgreeToQuit(agreeToQuit), fRecord(record)
    {
    }

    ~RecordingWindow() override
    {
        std::lock_guard<std::mutex> locker(fRecord->lock);
        fRecord->destroyed = true;
    }

    bool QuitRequested() override
    {
        std::lock_guard<std::mutex> locker(fRecord->lock);
        fRecord->quitRequests++;
        return fAgreeToQuit;
    }

private:
    bool fAgreeToQuit;
    Record* fRecord;
};

const rgb_color kOuterColor = {200, 200, 200, 255};
const rgb_color kMiddleColor = {0, 0, 255, 255};
const rgb_color kInnerColor = {255, 0, 0, 255};

// The views: an outer one filling the 200 x 100 window, a middle one at (20, 20), and
// the innermost at (30, 10) inside it, so at (50, 30) in the window.
const BPoint kInnerOrigin(50, 30);

class X11WindowTest : public X11Fixture
{
protected:
    void TearDown() override
    {
        if (fWindow != NULL && !fRecord.Read([&]() { return fRecord.destroyed; })) {
            if (fWindow->Lock())
                fWindow->Quit();
        }
        X11Fixture::TearDown();
    }

    // Opens the test's window at a place of its own on the screen (the tests may run side
    // by side on one server) and returns its X id once it is on screen. Tests that click
    // or read pixels keep to the right of x = 720, out of the way of the gallery's window.
    xcb_window_t OpenWindow(BPoint where, const char* title,
                            uint32 flags = B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
                            bool agreeToQuit = false)
    {
        fWindow = new RecordingWindow(where, title, flags, agreeToQuit, &fRecord);
        BView* outer = new RecordingView(BRect(0, 0, 199, 99), "outer", kOuterColor, &fRecord);
        BView* middle = new RecordingView(BRect(20, 20, 179, 79), "middle", kMiddleColor, &fRecord);
        fInner = new RecordingView(BRect(30, 10, 89, 49), "inner", kInnerColor, &fRecord);
        fWindow->AddChild(outer);
        outer->AddChild(middle);
        middle->AddChild(fInner);
        fInner->MakeFocus(true);
        fWindow->Show();
        xcb_window_t window = WaitForWindow(title);
        if (window != XCB_WINDOW_NONE)
            Raise(window);
        return window;
    }

    // Plays pointer input with xdotool until done() holds, three times at most: the tests
    // of other programs on the server may move the pointer in between. The attempts are
    // further apart than a double click.
    template <typename Done>
    bool PlayPointer(xcb_window_t window, const std::vector<std::string>& arguments, Done done)
    {
        for (int32 attempt = 0; attempt < 3; attempt++) {
            if (attempt > 0)
                snooze(2 * ClickInterval());
            fRecord.Read([&]() {
                fRecord.mouseDowns = 0;
                fRecord.clicks.clear();
                fRecord.viewName.clear();
                fRecord.draggingButtons = 0;
                fRecord.wheelDeltaY = 0;
                return 0;
            });
            Raise(window);
            if (RunXdotool(arguments) && WaitFor(done, kTimeout / 2))
                return true;
        }
        return false;
    }

    static bigtime_t ClickInterval() { return 500000; }

    Record fRecord;
    RecordingWindow* fWindow = NULL;
    BView* fInner = NULL;
};

TEST_F(X11WindowTest, WindowHasItsTitleAndCannotBeResized)
{
    const char* title = "Fen\xc3\xaatre X11";
    xcb_window_t window = OpenWindow(BPoint(20, 20), title);
    ASSERT_NE(window, XCB_WINDOW_NONE) << "no window named " << title << " came up";

    EXPECT_EQ(PropertyText(window, Atom("_NET_WM_NAME")), title);
    EXPECT_EQ(PropertyText(window, XCB_ATOM_WM_NAME), "Fen\xeatre X11");

    EXPECT_EQ(ScreenFrame(window), BRect(20, 20, 219, 119));

    // WM_SIZE_HINTS: flags, x, y, width, height, min width, min height, max width, max
    // height...; a size that cannot change has its minimum equal to its maximum.
    std::vector<uint32> hints = Property32(window, XCB_ATOM_WM_NORMAL_HINTS);
    ASSERT_GE(hints.size(), 9u);
    const uint32 minAndMaxSize = (1 << 4) | (1 << 5);
    EXPECT_EQ(hints[0] & minAndMaxSize, minAndMaxSize);
    EXPECT_EQ(hints[5], 200u);
    EXPECT_EQ(hints[6], 100u);
    EXPECT_EQ(hints[7], 200u);
    EXPECT_EQ(hints[8], 100u);

    // _MOTIF_WM_HINTS: flags, functions (maximize is 1 << 4), decorations.
    std::vector<uint32> motif = Property32(window, Atom("_MOTIF_WM_HINTS"));
    ASSERT_GE(motif.size(), 3u);
    EXPECT_EQ(motif[1] & (1 << 4), 0u) << "a window that cannot zoom offers to maximize";

    std::vector<uint32> protocols = Property32(window, Atom("WM_PROTOCOLS"));
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), Atom("WM_DELETE_WINDOW")),
              protocols.end());
}

TEST_F(X11WindowTest, ScreenFrameIsTheServersScreen)
{
    BScreen screen;
    EXPECT_EQ(screen.Frame(),
              BRect(0, 0, fScreen->width_in_pixels - 1, fScreen->height_in_pixels - 1));
}

bool IsViewable(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), NULL);
    bool viewable = attributes != NULL && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

TEST_F(X11WindowTest, KitChangesReachTheServer)
{
    xcb_window_t window = OpenWindow(BPoint(460, 340), "X11 changes", 0);
    ASSERT_NE(window, XCB_WINDOW_NONE);

    ASSERT_TRUE(fWindow->Lock());
    fWindow->SetTitle("X11 changed title");
    fWindow->MoveTo(620, 560);
    fWindow->ResizeTo(149, 59);
    fWindow->Unlock();

    xcb_atom_t netWmName = Atom("_NET_WM_NAME");
    EXPECT_TRUE(WaitFor([&]() { return PropertyText(window, netWmName) == "X11 changed title"; }));
    EXPECT_EQ(PropertyText(window, XCB_ATOM_WM_NAME), "X11 changed title");
    bool placed = WaitFor([&]() { return ScreenFrame(window) == BRect(620, 560, 769, 619); });
    EXPECT_TRUE(placed) << "the window did not move to (620, 560) at 150 x 60";

    fWindow->Hide();
    EXPECT_TRUE(WaitFor([&]() { return !IsViewable(fConnection, window); }));
    fWindow->Show();
    EXPECT_TRUE(WaitFor([&]() { return IsViewable(fConnection, window); }));
}

TEST_F(X11WindowTest, ResizableWindowHasOpenSizeHints)
{
    xcb_window_t window = OpenWindow(BPoint(240, 20), "X11 resizable", 0);
    ASSERT_NE(window, XCB_WINDOW_NONE);
    std::vector<uint32> hints = Property32(window, XCB_ATOM_WM_NORMAL_HINTS);
    ASSERT_GE(hints.size(), 9u);
    EXPECT_LT(hints[5], 200u);
    EXPECT_GT(hints[7], 200u);
}

// Asks the window manager to maximize a window, as its maximize button does.
void RequestMaximize(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                     xcb_atom_t state, xcb_atom_t vertical, xcb_atom_t horizontal)
{
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = state;
    event.data.data32[0] = 1; // add
    event.data.data32[1] = vertical;
    event.data.data32[2] = horizontal;
    event.data.data32[3] = 2; // on the user's behalf
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   (const char*)&event);
    xcb_flush(connection);
}

TEST_F(X11WindowTest, WindowManagerCannotMaximizeAFixedWindow)
{
    if (Property32(fScreen->root, Atom("_NET_SUPPORTING_WM_CHECK")).empty())
        GTEST_SKIP() << "no window manager manages the server";
    const struct
    {
        const char* title;
        uint32 flags;
        bool maximizable;
    } cases[] = {
        {"X11 fixed", B_NOT_RESIZABLE | B_NOT_ZOOMABLE, false},
        {"X11 fixed both ways", B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE, false},
        // The same request does maximize a window that may grow: the check can tell.
        {"X11 maximizable", 0, true},
    };
    xcb_atom_t allowed = Atom("_NET_WM_ALLOWED_ACTIONS");
    xcb_atom_t vertical = Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    xcb_atom_t horizontal = Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.title);
        xcb_window_t window = OpenWindow(BPoint(460, 500), testCase.title, testCase.flags, true);
        ASSERT_NE(window, XCB_WINDOW_NONE);
        std::vector<uint32> actions;
        ASSERT_TRUE(WaitFor([&]() { return !(actions = Property32(window, allowed)).empty(); }));
        auto offers = [&](const char* action) {
            return std::find(actions.begin(), actions.end(), Atom(action)) != actions.end();
        };
        EXPECT_EQ(offers("_NET_WM_ACTION_MAXIMIZE_HORZ"), testCase.maximizable);
        EXPECT_EQ(offers("_NET_WM_ACTION_MAXIMIZE_VERT"), testCase.maximizable);
        EXPECT_EQ(offers("_NET_WM_ACTION_RESIZE"), testCase.maximizable);

        BRect before = ScreenFrame(window);
        RequestMaximize(fConnection, fScreen->root, window, Atom("_NET_WM_STATE"), vertical,
                        horizontal);
        bool grew = WaitFor([&]() { return ScreenFrame(window).Width() > before.Width(); },
                            testCase.maximizable ? kTimeout : 300000);
        EXPECT_EQ(grew, testCase.maximizable);
        ASSERT_TRUE(fWindow->Lock());
        fWindow->Quit();
        EXPECT_TRUE(WaitFor([&]() { return fRecord.Read([&]() { return fRecord.destroyed; }); }));
        fRecord.Read([&]() { return fRecord.destroyed = false; });
        fWindow = NULL;
    }
}

TEST_F(X11WindowTest, BorderedWindowHasNoDecorations)
{
    BWindow* window =
        new BWindow(BRect(360, 700, 559, 759), "X11 bordered", B_BORDERED_WINDOW, B_NOT_ZOOMABLE);
    window->Show();
    xcb_window_t id = WaitForWindow("X11 bordered");
    EXPECT_NE(id, XCB_WINDOW_NONE);
    if (id != XCB_WINDOW_NONE) {
        // _MOTIF_WM_HINTS: flags (decorations given: 1 << 1), functions, decorations.
        std::vector<uint32> motif = Property32(id, Atom("_MOTIF_WM_HINTS"));
        motif.resize(3, ~0u);
        EXPECT_NE(motif[0] & (1 << 1), 0u);
        EXPECT_EQ(motif[2], 0u);
    }
    if (window->Lock())
        window->Quit();
}

TEST_F(X11WindowTest, ModalWindowIsATransientDialogOfItsParent)
{
    xcb_window_t parent = OpenWindow(BPoint(460, 180), "X11 modal parent");
    ASSERT_NE(parent, XCB_WINDOW_NONE);

    BWindow* alert =
        new BWindow(BRect(480, 200, 629, 259), "X11 modal child", B_MODAL_WINDOW, B_NOT_RESIZABLE);
    BPrivate::WindowPrivate::SetModalParent(alert, fWindow);
    alert->Show();
    xcb_window_t child = WaitForWindow("X11 modal child");
    EXPECT_NE(child, XCB_WINDOW_NONE);
    if (child != XCB_WINDOW_NONE) {
        EXPECT_EQ(Property32(child, XCB_ATOM_WM_TRANSIENT_FOR), std::vector<uint32>{parent});
        std::vector<uint32> state = Property32(child, Atom("_NET_WM_STATE"));
        EXPECT_NE(std::find(state.begin(), state.end(), Atom("_NET_WM_STATE_MODAL")), state.end());
        EXPECT_EQ(Property32(child, Atom("_NET_WM_WINDOW_TYPE")),
                  std::vector<uint32>{Atom("_NET_WM_WINDOW_TYPE_DIALOG")});
    }
    // The parent itself stays an ordinary window.
    EXPECT_TRUE(Property32(parent, XCB_ATOM_WM_TRANSIENT_FOR).empty());
    if (alert->Lock())
        alert->Quit();
}

// Sends what a window manager sends when the user clicks the close button.
void SendDeleteWindow(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t protocols,
                      xcb_atom_t deleteWindow)
{
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, (const char*)&event);
    xcb_flush(connection);
}

TEST_F(X11WindowTest, CloseButtonAsksQuitRequested)
{
    const struct
    {
        bool agree;
        bool gone;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.agree ? "window agrees to quit" : "window refuses to quit");
        fRecord.Read([&]() {
            fRecord.quitRequests = 0;
            fRecord.destroyed = false;
            return 0;
        });
        const char* title = testCase.agree ? "X11 close agreed" : "X11 close refused";
        xcb_window_t window = OpenWindow(BPoint(460, 20), title, B_NOT_RESIZABLE, testCase.agree);
        ASSERT_NE(window, XCB_WINDOW_NONE);

        SendDeleteWindow(fConnection, window, Atom("WM_PROTOCOLS"), Atom("WM_DELETE_WINDOW"));
        EXPECT_TRUE(
            WaitFor([&]() { return fRecord.Read([&]() { return fRecord.quitRequests; }) == 1; }));
        bool destroyed =
            WaitFor([&]() { return fRecord.Read([&]() { return fRecord.destroyed; }); },
                    testCase.gone ? kTimeout : 300000);
        EXPECT_EQ(destroyed, testCase.gone);
        if (!destroyed && fWindow->Lock())
            fWindow->Quit();
        EXPECT_TRUE(WaitFor([&]() { return fRecord.Read([&]() { return fRecord.destroyed; }); }));
        fWindow = NULL;
    }
}

TEST_F(X11WindowTest, ClickReachesTheDeepestViewInItsCoordinates)
{
    if (!HasXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    xcb_window_t window = OpenWindow(BPoint(720, 20), "X11 click");
    ASSERT_NE(window, XCB_WINDOW_NONE);

    const int32 x = 60;
    const int32 y = 45;
    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    ASSERT_TRUE(
        PlayPointer(window,
                    {"mousemove", "--window", std::to_string(window), std::to_string(x),
                     std::to_string(y), "click", "1"},
                    [&]() { return fRecord.Read([&]() { return fRecord.mouseDowns; }) >= 1; }));
    snooze(100000);
    fRecord.Read([&]() {
        EXPECT_EQ(fRecord.mouseDowns, 1);
        EXPECT_EQ(fRecord.viewName, "inner");
        EXPECT_EQ(fRecord.where, BPoint(x - kInnerOrigin.x, y - kInnerOrigin.y));
        EXPECT_EQ(fRecord.clicks, std::vector<int32>{1});
        return 0;
    });
}

TEST_F(X11WindowTest, QuickSecondPressIsADoubleClick)
{
    if (!HasXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    xcb_window_t window = OpenWindow(BPoint(940, 20), "X11 double click");
    ASSERT_NE(window, XCB_WINDOW_NONE);

    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    ASSERT_TRUE(
        PlayPointer(window,
                    {"mousemove", "--window", std::to_string(window), "60", "45", "click",
                     "--repeat", "2", "--delay", "80", "1"},
                    [&]() { return fRecord.Read([&]() { return fRecord.mouseDowns; }) >= 2; }))
        << "mouse downs: " << fRecord.Read([&]() { return fRecord.mouseDowns; });
    EXPECT_EQ(fRecord.Read([&]() { return fRecord.clicks; }), (std::vector<int32>{1, 2}));
}

TEST_F(X11WindowTest, DragReportsTheHeldButton)
{
    if (!HasXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    xcb_window_t window = OpenWindow(BPoint(720, 180), "X11 drag");
    ASSERT_NE(window, XCB_WINDOW_NONE);

    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    std::string id = std::to_string(window);
    ASSERT_TRUE(PlayPointer(
        window,
        {"mousemove", "--window", id, "60", "45", "mousedown", "3", "mousemove", "--window", id,
         "70", "48", "mouseup", "3"},
        [&]() { return fRecord.Read([&]() { return fRecord.draggingButtons; }) != 0; }));
    fRecord.Read([&]() {
        EXPECT_EQ(fRecord.draggingButtons, (uint32)B_SECONDARY_MOUSE_BUTTON);
        EXPECT_EQ(fRecord.draggedTo, BPoint(70 - kInnerOrigin.x, 48 - kInnerOrigin.y));
        return 0;
    });
}

TEST_F(X11WindowTest, WheelTurnsReachTheViewUnderThePointer)
{
    if (!HasXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    xcb_window_t window = OpenWindow(BPoint(940, 180), "X11 wheel");
    ASSERT_NE(window, XCB_WINDOW_NONE);

    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    // Two steps down (button 5), one up (button 4).
    ASSERT_TRUE(
        PlayPointer(window,
                    {"mousemove", "--window", std::to_string(window), "60", "45", "click", "5",
                     "click", "5", "click", "4"},
                    [&]() { return fRecord.Read([&]() { return fRecord.wheelDeltaY; }) == 1; }));
    snooze(100000);
    fRecord.Read([&]() {
        EXPECT_EQ(fRecord.wheelDeltaY, 1);
        EXPECT_EQ(fRecord.viewName, "inner");
        EXPECT_EQ(fRecord.mouseDowns, 0) << "a wheel step counted as a click";
        return 0;
    });
}

TEST_F(X11WindowTest, WindowMovedOnTheServerReportsItsNewFrame)
{
    xcb_window_t window = OpenWindow(BPoint(20, 340), "X11 moved", 0);
    ASSERT_NE(window, XCB_WINDOW_NONE);

    // What a window manager does when the user drags or resizes the window.
    const uint32 geometry[] = {360, 560, 250, 120};
    xcb_configure_window(fConnection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         geometry);
    xcb_flush(fConnection);
    const BRect expected(360, 560, 609, 679);
    BRect frame;
    EXPECT_TRUE(WaitFor([&]() {
        if (!fWindow->Lock())
            return false;
        frame = fWindow->Frame();
        fWindow->Unlock();
        return frame == expected;
    })) << "frame ("
        << frame.left << ", " << frame.top << ", " << frame.right << ", " << frame.bottom << ")";
}

TEST_F(X11WindowTest, TypedTextArrivesAsUTF8)
{
    if (!HasXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    xcb_window_t window = OpenWindow(BPoint(240, 180), "X11 typing");
    ASSERT_NE(window, XCB_WINDOW_NONE);

    // "é" is not on the server's US keymap: xdotool maps it to a spare key first, so this
    // also shows that the display follows a keymap that changes.
    const std::string text = "h\xc3\xa9llo, World!";
    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    ASSERT_TRUE(RunXdotool({"windowfocus", "--sync", std::to_string(window)}));
    ASSERT_TRUE(RunXdotool({"type", "--delay", "20", text}));
    EXPECT_TRUE(WaitFor([&]() { return fRecord.Read([&]() { return fRecord.text; }) == text; }))
        << "typed \"" << fRecord.Read([&]() { return fRecord.text; }) << "\"";
}

// An alert takes the keyboard from the window that had it as soon as it shows, so that the
// user's Escape answers it rather than reaching the window behind.
TEST_F(X11WindowTest, ANewAlertTakesTheKeyboard)
{
    if (!HasXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    xcb_window_t window = OpenWindow(BPoint(20, 300), "X11 alert owner");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    ASSERT_TRUE(RunXdotool({"windowfocus", "--sync", std::to_string(window)}));

    // The alert is made on the thread that asks: a new window is locked by its maker.
    std::mutex lock;
    BMessenger messenger;
    std::atomic<int32> answer(-2);
    std::thread asker([&] {
        BAlert* alert = new BAlert("X11 question", "Delete the tab?", "Cancel", "Delete");
        {
            std::lock_guard<std::mutex> locker(lock);
            messenger = BMessenger(alert);
        }
        answer = alert->Go();
    });
    xcb_window_t shown = WaitForWindow("X11 question");
    EXPECT_NE(shown, XCB_WINDOW_NONE);
    auto focus = [this]() {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(fConnection, xcb_get_input_focus(fConnection), NULL);
        xcb_window_t focused = reply != NULL ? reply->focus : (xcb_window_t)XCB_WINDOW_NONE;
        free(reply);
        return focused;
    };
    EXPECT_TRUE(WaitFor([&]() { return focus() == shown; })) << "the keyboard stayed behind";
    EXPECT_TRUE(RunXdotool({"key", "Escape"}));
    bool answered = WaitFor([&]() { return answer != -2; });
    // Left up, the alert is asked to quit, so that the test ends.
    if (!answered) {
        std::lock_guard<std::mutex> locker(lock);
        messenger.SendMessage(B_QUIT_REQUESTED);
    }
    asker.join();
    EXPECT_EQ(answer, 0) << "Escape did not answer Cancel";
    EXPECT_EQ(fRecord.Read([&]() { return fRecord.text; }), "");
}

TEST_F(X11WindowTest, DeadKeyAndLetterTypeOneCharacter)
{
    if (!HasXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    xcb_window_t window = OpenWindow(BPoint(20, 180), "X11 compose");
    ASSERT_NE(window, XCB_WINDOW_NONE);

    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    ASSERT_TRUE(RunXdotool({"windowfocus", "--sync", std::to_string(window)}));
    ASSERT_TRUE(RunXdotool({"key", "--delay", "20", "dead_acute", "e", "x"}));
    const std::string expected = "\xc3\xa9x";
    EXPECT_TRUE(WaitFor([&]() { return fRecord.Read([&]() { return fRecord.text; }) == expected; }))
        << "typed \"" << fRecord.Read([&]() { return fRecord.text; }) << "\"";
}

TEST_F(X11WindowTest, ShownOrUncoveredWindowIsNotDrawnAgain)
{
    // The window draws as it is shown; the expose of its map comes from before that frame
    // reached the server, and the screen shows the frame already.
    xcb_window_t window = OpenWindow(BPoint(940, 340), "X11 drawn once");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    ASSERT_TRUE(WaitForPixel(window, 60, 45, 0xff0000));
    snooze(300000);
    EXPECT_EQ(fRecord.Read([&]() { return fRecord.outerDraws; }), 1);
    uint32 pixel = 0;
    EXPECT_TRUE(ReadPixel(window, 5, 5, &pixel));
    EXPECT_EQ(pixel, 0xc8c8c8u);

    // Covered and uncovered again, it shows its picture again without drawing it again.
    // The cover is left alone by any window manager, and black: the views' colours come
    // back only if the window sends them.
    BRect frame = ScreenFrame(window);
    xcb_window_t cover = xcb_generate_id(fConnection);
    const uint32 coverValues[] = {fScreen->black_pixel, 1};
    xcb_create_window(fConnection, XCB_COPY_FROM_PARENT, cover, fScreen->root, frame.left,
                      frame.top, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, coverValues);
    xcb_map_window(fConnection, cover);
    free(xcb_get_input_focus_reply(fConnection, xcb_get_input_focus(fConnection), NULL));
    snooze(100000);
    xcb_destroy_window(fConnection, cover);
    xcb_flush(fConnection);
    EXPECT_TRUE(WaitForPixel(window, 60, 45, 0xff0000));
    EXPECT_TRUE(WaitForPixel(window, 5, 5, 0xc8c8c8));
    snooze(300000);
    EXPECT_EQ(fRecord.Read([&]() { return fRecord.outerDraws; }), 1);
}

TEST_F(X11WindowTest, ScreenShowsWhatTheWindowDrew)
{
    xcb_window_t window = OpenWindow(BPoint(720, 340), "X11 pixels");
    ASSERT_NE(window, XCB_WINDOW_NONE);

    const struct
    {
        int16 x;
        int16 y;
        uint32 pixel;
    } points[] = {
        {0, 0, 0xc8c8c8},   {199, 99, 0xc8c8c8}, {19, 19, 0xc8c8c8},
        {20, 20, 0x0000ff}, {179, 79, 0x0000ff}, {49, 29, 0x0000ff},
        {50, 30, 0xff0000}, {109, 69, 0xff0000}, {110, 70, 0x0000ff},
    };
    for (const auto& point : points) {
        EXPECT_TRUE(WaitForPixel(window, point.x, point.y, point.pixel))
            << "at (" << point.x << ", " << point.y << ")";
    }
}

} // namespace
