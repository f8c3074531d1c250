// What a window asks of the desktop, as the X server and a window manager see it: a panel's
// type, desktop, state and strut, a state above the others changed on a shown window, a
// shape, a translucent window's visual, an unmanaged tooltip, and a window that comes to lie
// under a pointer that stands still.
#include "X11TestSupport.h"

#include <DesktopIntegration.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <xcb/shape.h>
#include <xcb/xcb.h>

using namespace X11Test;
using BPrivate::DesktopIntegration;

namespace {

// Counts the pointer's arrivals over it.
class EnteredView : public BView
{
public:
    EnteredView(BRect frame, std::atomic<int32>* entered)
        : BView(frame, "entered", B_FOLLOW_ALL, B_WILL_DRAW), fEntered(entered)
    {
    }

    void Draw(BRect updateRect) override
    {
        SetHighColor(40, 120, 200);
        FillRect(Bounds());
    }

    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragged) override
    {
        if (transit == B_ENTERED_VIEW)
            (*fEntered)++;
    }

private:
    std::atomic<int32>* fEntered;
};

class X11DesktopTest : public X11Fixture
{
protected:
    void TearDown() override
    {
        if (fWindow != NULL && fWindow->Lock())
            fWindow->Quit();
        X11Fixture::TearDown();
    }

    // A borderless window that does not take the focus, with what configure asks of the
    // desktop before it shows; its X id once it is on screen.
    template <typename Configure>
    xcb_window_t Open(BRect frame, const char* title, Configure configure)
    {
        fWindow = new BWindow(frame, title, B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
                              B_AVOID_FOCUS | B_NOT_MOVABLE | B_NOT_RESIZABLE);
        fWindow->AddChild(new EnteredView(fWindow->Bounds(), &fEntered));
        configure(fWindow);
        fWindow->Show();
        return WaitForWindow(title);
    }

    // A panel above the others, where other windows of the tests do not go.
    xcb_window_t OpenPanel(BRect frame, const char* title)
    {
        return Open(frame, title, [](BWindow* panel) {
            DesktopIntegration::SetRole(panel, BPrivate::kPanelRole);
            DesktopIntegration::SetAbove(panel, true);
        });
    }

    // Changes what the shown window asks for, on its thread's lock.
    template <typename Changing>
    void Change(Changing change)
    {
        ASSERT_TRUE(fWindow->Lock());
        change(fWindow);
        fWindow->Unlock();
    }

    bool HasAtom(xcb_window_t window, const char* property, const char* atom)
    {
        std::vector<uint32> atoms = Property32(window, Atom(property));
        return std::find(atoms.begin(), atoms.end(), Atom(atom)) != atoms.end();
    }

    // Waits until the window's list property holds the atom, or does not.
    bool WaitForAtom(xcb_window_t window, const char* property, const char* atom, bool wanted)
    {
        return WaitFor([&]() { return HasAtom(window, property, atom) == wanted; });
    }

    std::vector<xcb_rectangle_t> BoundingShape(xcb_window_t window)
    {
        std::vector<xcb_rectangle_t> rectangles;
        xcb_shape_get_rectangles_reply_t* reply = xcb_shape_get_rectangles_reply(
            fConnection, xcb_shape_get_rectangles(fConnection, window, XCB_SHAPE_SK_BOUNDING),
            NULL);
        if (reply == NULL)
            return rectangles;
        xcb_rectangle_t* data = xcb_shape_get_rectangles_rectangles(reply);
        rectangles.assign(data, data + xcb_shape_get_rectangles_rectangles_length(reply));
        free(reply);
        return rectangles;
    }

    BWindow* fWindow = NULL;
    std::atomic<int32> fEntered{0};
};

TEST_F(X11DesktopTest, APanelIsADockOnEveryDesktopThatKeepsItsEdge)
{
    BPrivate::WindowStrut strut;
    strut.bottom = 30;
    strut.bottomStart = 300;
    strut.bottomEnd = 599;
    xcb_window_t window = Open(BRect(300, 770, 599, 799), "x11 panel", [&](BWindow* panel) {
        DesktopIntegration::SetRole(panel, BPrivate::kPanelRole);
        DesktopIntegration::SetStrut(panel, strut);
    });
    ASSERT_NE(window, (xcb_window_t)XCB_WINDOW_NONE);

    EXPECT_EQ(Property32(window, Atom("_NET_WM_WINDOW_TYPE")),
              std::vector<uint32>{Atom("_NET_WM_WINDOW_TYPE_DOCK")});
    EXPECT_EQ(Property32(window, Atom("_NET_WM_DESKTOP")), std::vector<uint32>{0xffffffff});
    // (A window manager may leave out _NET_WM_STATE_STICKY, which the desktop already says.)
    for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        EXPECT_TRUE(WaitForAtom(window, "_NET_WM_STATE", state, true)) << state;
    }
    // WM_HINTS: the input field (the second) says that the window takes no focus.
    std::vector<uint32> hints = Property32(window, XCB_ATOM_WM_HINTS);
    ASSERT_GE(hints.size(), 2u);
    EXPECT_EQ(hints[1], 0u);
    std::vector<uint32> partial = {0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 300, 599};
    EXPECT_EQ(Property32(window, Atom("_NET_WM_STRUT_PARTIAL")), partial);
    EXPECT_EQ(Property32(window, Atom("_NET_WM_STRUT")), (std::vector<uint32>{0, 0, 0, 30}));

    // Given up on the shown window: no edge is kept any more.
    Change([](BWindow* panel) { DesktopIntegration::SetStrut(panel, BPrivate::WindowStrut()); });
    EXPECT_TRUE(
        WaitFor([&]() { return Property32(window, Atom("_NET_WM_STRUT_PARTIAL")).empty(); }));
    EXPECT_TRUE(Property32(window, Atom("_NET_WM_STRUT")).empty());
}

TEST_F(X11DesktopTest, AboveTheOthersIsTurnedOnAndOffOnAShownWindow)
{
    xcb_window_t window = Open(BRect(700, 300, 799, 349), "x11 above", [](BWindow* panel) {
        DesktopIntegration::SetRole(panel, BPrivate::kPanelRole);
    });
    ASSERT_NE(window, (xcb_window_t)XCB_WINDOW_NONE);
    EXPECT_FALSE(HasAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));

    Change([](BWindow* panel) { DesktopIntegration::SetAbove(panel, true); });
    EXPECT_TRUE(WaitForAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", true));
    Change([](BWindow* panel) { DesktopIntegration::SetAbove(panel, false); });
    EXPECT_TRUE(WaitForAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", false));
    // The rest of the panel's state stays.
    EXPECT_TRUE(HasAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST_F(X11DesktopTest, AShapedWindowIsMadeOfItsRectangles)
{
    xcb_window_t window = Open(BRect(700, 400, 799, 449), "x11 shape", [](BWindow* shaped) {
        DesktopIntegration::SetShape(shaped, {BRect(0, 0, 19, 49), BRect(40, 10, 59, 39)});
    });
    ASSERT_NE(window, (xcb_window_t)XCB_WINDOW_NONE);
    // The server keeps the shape in bands of its own: what counts is what it covers.
    std::vector<xcb_rectangle_t> shape = BoundingShape(window);
    struct
    {
        int16 x, y;
        bool inside;
    } points[] = {{0, 0, true},    {19, 49, true}, {20, 25, false}, {39, 25, false},
                  {40, 10, true},  {59, 39, true}, {50, 9, false},  {50, 40, false},
                  {60, 20, false}, {99, 49, false}};
    for (const auto& point : points) {
        bool covered = std::any_of(shape.begin(), shape.end(), [&](const xcb_rectangle_t& r) {
            return point.x >= r.x && point.x < r.x + r.width && point.y >= r.y &&
                   point.y < r.y + r.height;
        });
        EXPECT_EQ(covered, point.inside) << point.x << "," << point.y;
    }

    // Unshaped again: one rectangle, the whole window.
    Change([](BWindow* shaped) { DesktopIntegration::ClearShape(shaped); });
    EXPECT_TRUE(WaitFor([&]() {
        std::vector<xcb_rectangle_t> whole = BoundingShape(window);
        return whole.size() == 1 && whole[0].width == 100 && whole[0].height == 50;
    }));
}

TEST_F(X11DesktopTest, ATranslucentWindowHasAnAlphaVisual)
{
    xcb_window_t window = Open(BRect(700, 500, 799, 549), "x11 translucent", [](BWindow* glass) {
        EXPECT_EQ(DesktopIntegration::SetTranslucent(glass, true), B_OK);
    });
    ASSERT_NE(window, (xcb_window_t)XCB_WINDOW_NONE);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(fConnection, xcb_get_geometry(fConnection, window), NULL);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->depth, 32);
    free(geometry);
    // Drawn all the same: the view's colour reaches the screen.
    EXPECT_TRUE(WaitForPixel(window, 50, 25, 0x2878c8));
}

TEST_F(X11DesktopTest, AToolTipIsLeftToItselfAboveTheOthers)
{
    xcb_window_t window = Open(BRect(700, 600, 799, 619), "x11 tooltip", [](BWindow* tip) {
        DesktopIntegration::SetRole(tip, BPrivate::kToolTipRole);
    });
    ASSERT_NE(window, (xcb_window_t)XCB_WINDOW_NONE);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        fConnection, xcb_get_window_attributes(fConnection, window), NULL);
    ASSERT_NE(attributes, nullptr);
    EXPECT_TRUE(attributes->override_redirect);
    free(attributes);
    EXPECT_EQ(Property32(window, Atom("_NET_WM_WINDOW_TYPE")),
              std::vector<uint32>{Atom("_NET_WM_WINDOW_TYPE_TOOLTIP")});
    // Left to itself, it is on the root window, not in a window manager's frame.
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(fConnection, xcb_query_tree(fConnection, window), NULL);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->parent, fScreen->root);
    free(tree);
}

TEST_F(X11DesktopTest, AWindowShownUnderAStillPointerHearsItEnter)
{
    if (!HasXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    InputLock input;
    ASSERT_TRUE(input.IsLocked());
    ASSERT_TRUE(RunXdotool({"mousemove", "750", "720"}));
    ASSERT_NE(OpenPanel(BRect(700, 700, 799, 749), "x11 entered"), (xcb_window_t)XCB_WINDOW_NONE);
    // No motion: only the crossing tells the window.
    EXPECT_TRUE(WaitFor([&]() { return fEntered.load() >= 1; }));
}

// Another program held the pointer (a window manager's menu, say) while it came over the
// window: the window hears of it when that grab ends.
TEST_F(X11DesktopTest, AWindowHearsThePointerThatAGrabLeftOverIt)
{
    if (!HasXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    InputLock input;
    ASSERT_TRUE(input.IsLocked());
    ASSERT_TRUE(RunXdotool({"mousemove", "300", "300"}));
    ASSERT_NE(OpenPanel(BRect(700, 650, 799, 699), "x11 grab"), (xcb_window_t)XCB_WINDOW_NONE);
    xcb_grab_pointer_reply_t* grab = xcb_grab_pointer_reply(
        fConnection,
        xcb_grab_pointer(fConnection, 0, fScreen->root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        NULL);
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->status, XCB_GRAB_STATUS_SUCCESS);
    free(grab);
    int32 before = fEntered.load();
    ASSERT_TRUE(RunXdotool({"mousemove", "750", "675"}));
    snooze(100000);
    // Held by the grab, the pointer's crossing went to the grabbing program alone.
    EXPECT_EQ(fEntered.load(), before);
    xcb_ungrab_pointer(fConnection, XCB_CURRENT_TIME);
    xcb_flush(fConnection);
    EXPECT_TRUE(WaitFor([&]() { return fEntered.load() > before; }));
}

} // namespace
