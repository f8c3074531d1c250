// Input dispatch: the mouse goes to the deepest view under it and stays with the view it
// was pressed in until the buttons are released; keys go to the focus view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <Button.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

#include "../../../../kits/interface/backend/Display.h"

using BPrivate::WindowTesting;

namespace {

// Feeds simulated mouse, key and activation input to windows and checks which view's hook hears
// it, and with what arguments. The views append to a shared journal, sEvents, from their window's
// thread; a test sends input through WindowTesting and reads the journal once that call has
// returned. Where a message is merely posted, WaitForIdle has to come before the reading. Clearing
// the journal between steps makes indices and counts refer to the latest input. The display
// variable is set during static initialization, so it is in place before a test body creates its
// window.
const bool kOffscreen = setenv("BE_DISPLAY", "offscreen", 1) == 0;

// One recorded hook call. The point is in the coordinates of the view that was called; key and
// activation entries leave it at its default, and transit has a meaning only for "moved".
struct Event
{
    std::string view;
    std::string kind;
    BPoint where;
    uint32 transit;
};

// Has no lock of its own: reading it is sound only while the window's thread is not handling
// input, or with that window locked.
std::vector<Event> sEvents;

class InputView : public BView
{
public:
    InputView(BRect frame, const char* name, uint32 flags = B_WILL_DRAW)
        : BView(frame, name, B_FOLLOW_NONE, flags)
    {
    }

    void MouseDown(BPoint where) override { sEvents.push_back({Name(), "down", where, 0}); }
    void MouseUp(BPoint where) override { sEvents.push_back({Name(), "up", where, 0}); }
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragged) override
    {
        sEvents.push_back({Name(), "moved", where, transit});
    }
    void WindowActivated(bool active) override
    {
        sEvents.push_back({Name(), active ? "active" : "inactive", BPoint(), 0});
    }
    void KeyDown(const char* bytes, int32 numBytes) override
    {
        // Takes the length from numBytes, so a character of several bytes stays together in one
        // entry.
        sEvents.push_back(
            {Name(), std::string("key ") + std::string(bytes, numBytes), BPoint(), 0});
    }
};

class WindowInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sEvents.clear();
        fWindow = new BWindow(BRect(0, 0, 99, 99), "input", B_TITLED_WINDOW, 0);
        // Frames are relative to the parent: inner starts at 10 inside outer, which itself starts
        // at 10, so it covers 20 to 39 of the window in both directions. other covers x 70 to 89
        // and y 10 to 29. The points used in the tests follow from these ranges.
        fOuter = new InputView(BRect(10, 10, 59, 59), "outer");
        fInner = new InputView(BRect(10, 10, 29, 29), "inner");
        fOther = new InputView(BRect(70, 10, 89, 29), "other");
        fOuter->AddChild(fInner);
        fWindow->AddChild(fOuter);
        fWindow->AddChild(fOther);
        fWindow->Show();
        ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    }

    void TearDown() override
    {
        // Quit wants the window locked and deletes it together with the views still attached, so
        // tests delete only what they have removed themselves.
        if (fWindow->Lock())
            fWindow->Quit();
    }

    BWindow* fWindow;
    InputView* fOuter;
    InputView* fInner;
    InputView* fOther;
};

TEST_F(WindowInput, PressGoesToTheDeepestViewInItsCoordinates)
{
    ASSERT_EQ(WindowTesting::MouseDown(fWindow, BPoint(25, 25)), B_OK);
    ASSERT_EQ(sEvents.size(), 1u);
    EXPECT_EQ(sEvents[0].view, "inner");
    // Both origins are subtracted: 25 - 10 for outer, then - 10 for inner, gives 5.
    EXPECT_EQ(sEvents[0].where, BPoint(5, 5));
    // Without the release, inner would keep the mouse and the next press would not test the search
    // for a view.
    ASSERT_EQ(WindowTesting::MouseUp(fWindow, BPoint(25, 25)), B_OK);

    sEvents.clear();
    ASSERT_EQ(WindowTesting::MouseDown(fWindow, BPoint(15, 45)), B_OK);
    ASSERT_EQ(sEvents.size(), 1u);
    EXPECT_EQ(sEvents[0].view, "outer");
    EXPECT_EQ(sEvents[0].where, BPoint(5, 35));
    ASSERT_EQ(WindowTesting::MouseUp(fWindow, BPoint(15, 45)), B_OK);

    // Hidden views let the press through to what lies below.
    ASSERT_TRUE(fWindow->Lock());
    fInner->Hide();
    fWindow->Unlock();
    sEvents.clear();
    ASSERT_EQ(WindowTesting::MouseDown(fWindow, BPoint(25, 25)), B_OK);
    ASSERT_EQ(sEvents.size(), 1u);
    EXPECT_EQ(sEvents[0].view, "outer");
}

TEST_F(WindowInput, ThePressedViewKeepsTheMouseUntilRelease)
{
    ASSERT_EQ(WindowTesting::MouseDown(fWindow, BPoint(25, 25)), B_OK);
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, BPoint(26, 25), B_PRIMARY_MOUSE_BUTTON), B_OK);
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, BPoint(80, 20), B_PRIMARY_MOUSE_BUTTON), B_OK);
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, BPoint(81, 20), B_PRIMARY_MOUSE_BUTTON), B_OK);
    ASSERT_EQ(WindowTesting::MouseUp(fWindow, BPoint(81, 20)), B_OK);
    // A press, three moves and a release. The points at x 80 and 81 lie inside other, yet inner
    // hears them because the button is still down.
    ASSERT_EQ(sEvents.size(), 5u);
    for (const Event& event : sEvents)
        EXPECT_EQ(event.view, "inner") << event.kind;
    EXPECT_EQ(sEvents[1].transit, (uint32)B_INSIDE_VIEW);
    // Leaving is reported once, on the first move outside the view; the next move, still outside,
    // counts as B_OUTSIDE_VIEW.
    EXPECT_EQ(sEvents[2].transit, (uint32)B_EXITED_VIEW);
    EXPECT_EQ(sEvents[3].transit, (uint32)B_OUTSIDE_VIEW);
    EXPECT_EQ(sEvents[4].kind, "up");
    // The point is not clipped to the view: 81 - 20 = 61 and 20 - 20 = 0, although inner ends at
    // 19 in its own coordinates.
    EXPECT_EQ(sEvents[4].where, BPoint(61, 0));

    // Released: the next move belongs to the view under the mouse.
    sEvents.clear();
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, BPoint(82, 20), 0), B_OK);
    ASSERT_GE(sEvents.size(), 1u);
    EXPECT_EQ(sEvents.back().view, "other");
}

TEST_F(WindowInput, MovesReportEnteringAndLeaving)
{
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, BPoint(75, 15), 0), B_OK);
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, BPoint(76, 15), 0), B_OK);
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, BPoint(25, 25), 0), B_OK);
    // Three moves make four events, since going from other to inner yields an exit followed by an
    // entry. outer lies under inner at that point but hears nothing.
    ASSERT_EQ(sEvents.size(), 4u);
    EXPECT_EQ(sEvents[0].view, "other");
    EXPECT_EQ(sEvents[0].transit, (uint32)B_ENTERED_VIEW);
    EXPECT_EQ(sEvents[1].transit, (uint32)B_INSIDE_VIEW);
    EXPECT_EQ(sEvents[2].view, "other");
    EXPECT_EQ(sEvents[2].transit, (uint32)B_EXITED_VIEW);
    EXPECT_EQ(sEvents[3].view, "inner");
    EXPECT_EQ(sEvents[3].transit, (uint32)B_ENTERED_VIEW);
}

TEST_F(WindowInput, KeysGoToTheFocusView)
{
    // No focus: nobody hears the key.
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "a"), B_OK);
    EXPECT_TRUE(sEvents.empty());

    ASSERT_TRUE(fWindow->Lock());
    // The view was created without B_NAVIGABLE, so taking the focus from code does not depend on
    // that flag.
    fOther->MakeFocus();
    EXPECT_TRUE(fOther->IsFocus());
    EXPECT_EQ(fWindow->CurrentFocus(), fOther);
    fWindow->Unlock();
    ASSERT_EQ(WindowTesting::TypeText(fWindow, "h\xc3\xa9"), B_OK);
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "\n"), B_OK);
    // Two characters and the newline: the two bytes of the accented letter arrive in a single
    // KeyDown.
    ASSERT_EQ(sEvents.size(), 3u);
    EXPECT_EQ(sEvents[0].view, "other");
    EXPECT_EQ(sEvents[0].kind, "key h");
    EXPECT_EQ(sEvents[1].kind, "key \xc3\xa9");
    EXPECT_EQ(sEvents[2].kind, "key \n");

    ASSERT_TRUE(fWindow->Lock());
    fInner->MakeFocus();
    EXPECT_FALSE(fOther->IsFocus());
    // Giving up the focus leaves the window with none; it does not return to other, which had it
    // before.
    fInner->MakeFocus(false);
    EXPECT_EQ(fWindow->CurrentFocus(), nullptr);
    fWindow->Unlock();
}

TEST_F(WindowInput, ModifiersOfTheLastInputAreKnown)
{
    ASSERT_TRUE(fWindow->Lock());
    fOther->MakeFocus();
    fWindow->Unlock();
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "x", B_SHIFT_KEY | B_CONTROL_KEY), B_OK);
    EXPECT_EQ(modifiers() & (B_SHIFT_KEY | B_CONTROL_KEY), (uint32)(B_SHIFT_KEY | B_CONTROL_KEY));
    // A press without modifiers replaces the state left by the one before, so Shift no longer
    // shows.
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "x"), B_OK);
    EXPECT_EQ(modifiers() & B_SHIFT_KEY, 0u);
}

TEST_F(WindowInput, RemovedViewStopsGettingTheGrab)
{
    ASSERT_EQ(WindowTesting::MouseDown(fWindow, BPoint(25, 25)), B_OK);
    ASSERT_TRUE(fWindow->Lock());
    // Removing the view hands it back to the caller, who may then delete it. Both happen under the
    // lock, while the button is still down, so the window's thread cannot dispatch to the view in
    // between.
    fOuter->RemoveChild(fInner);
    delete fInner;
    fWindow->Unlock();
    sEvents.clear();
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, BPoint(26, 26), B_PRIMARY_MOUSE_BUTTON), B_OK);
    ASSERT_EQ(WindowTesting::MouseUp(fWindow, BPoint(26, 26)), B_OK);
    // outer also covers (26, 26) and may take over the events. The loop accepts an empty journal
    // too; what it rules out is an entry from another view.
    for (const Event& event : sEvents)
        EXPECT_EQ(event.view, "outer");
}

TEST_F(WindowInput, ActivationReachesEveryView)
{
    BMessage activated(BPrivate::kMsgDisplayActivated);
    activated.AddBool("active", true);
    fWindow->PostMessage(&activated);
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_TRUE(fWindow->IsActive());
    // One entry for each of the fixture's three views, the nested inner included.
    ASSERT_EQ(sEvents.size(), 3u);
    for (const Event& event : sEvents)
        EXPECT_EQ(event.kind, "active");
    // The same state again tells nobody.
    fWindow->PostMessage(&activated);
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    // The journal was not cleared, so an unchanged count means that the second message called no
    // hook.
    EXPECT_EQ(sEvents.size(), 3u);
}

TEST(WindowInputClosing, EventsThatCloseTheWindowEndTheirWaitCleanly)
{
    // Both hooks run on the window's own thread, and Quit there deletes the window and this view
    // with it. Nothing may follow the call in a hook.
    struct ClosingView : public BView
    {
        ClosingView() : BView(BRect(0, 0, 49, 49), "closer", B_FOLLOW_NONE, 0) {}
        void MouseDown(BPoint where) override { Window()->Quit(); }
        void KeyDown(const char* bytes, int32 numBytes) override { Window()->Quit(); }
    };
    // Round 0 closes the window from MouseDown, round 1 from KeyDown; each needs a fresh window.
    for (int32 round = 0; round < 2; round++) {
        BWindow* window = new BWindow(BRect(0, 0, 49, 49), "closing", B_TITLED_WINDOW, 0);
        ClosingView* view = new ClosingView;
        window->AddChild(view);
        // The key round depends on this: without a focus view KeyDown would not be called and the
        // window would stay open.
        view->MakeFocus();
        window->Show();
        // The window is gone when these return; they must not touch it again.
        if (round == 0)
            EXPECT_EQ(WindowTesting::Click(window, BPoint(10, 10)), B_OK);
        else
            EXPECT_EQ(WindowTesting::KeyPress(window, "x"), B_OK);
        EXPECT_EQ(WindowTesting::FindWindow("closing", 10000), nullptr);
    }
}

TEST_F(WindowInput, EnterPressesTheDefaultButton)
{
    // Counts the button's messages as they reach the window, which is the target of a button
    // unless another is set.
    struct CountingWindow : public BWindow
    {
        CountingWindow() : BWindow(BRect(0, 0, 99, 99), "default", B_TITLED_WINDOW, 0) {}
        void MessageReceived(BMessage* message) override
        {
            if (message->what == 'PUSH')
                pushes++;
            else
                BWindow::MessageReceived(message);
        }
        int32 pushes = 0;
    };
    CountingWindow* window = new CountingWindow;
    BButton* first = new BButton(BRect(0, 0, 60, 20), "first", "First", new BMessage('PUSH'));
    BButton* second = new BButton(BRect(0, 30, 60, 50), "second", "Second", NULL);
    InputView* typist = new InputView(BRect(0, 60, 20, 80), "typist");
    window->AddChild(first);
    window->AddChild(second);
    window->AddChild(typist);
    window->SetDefaultButton(second);
    // Naming a second default button must take the role away from the first one named.
    window->SetDefaultButton(first);
    EXPECT_TRUE(first->IsDefault());
    EXPECT_FALSE(second->IsDefault());
    EXPECT_EQ(window->DefaultButton(), first);
    typist->MakeFocus();
    window->Show();
    // A default button that cannot be pressed leaves Enter to the focus view.
    const struct
    {
        const char* state;
        // Changes add up from one case to the next, so the order matters: "enabled again" undoes
        // the case before it.
        std::function<void()> change;
        int32 pushes;
        std::vector<std::string> typistHeard;
    } cases[] = {
        {"the default button", [] {}, 1, {}},
        {"the default button disabled", [&] { first->SetEnabled(false); }, 0, {"key \n"}},
        {"enabled again", [&] { first->SetEnabled(true); }, 1, {}},
        {"no default button", [&] { window->SetDefaultButton(NULL); }, 0, {"key \n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ASSERT_TRUE(window->Lock());
        c.change();
        window->pushes = 0;
        sEvents.clear();
        window->Unlock();
        ASSERT_EQ(WindowTesting::KeyPress(window, "\n"), B_OK);
        // The button's message goes through the window's queue, so it may still be waiting when
        // the key press itself is done.
        ASSERT_EQ(WindowTesting::WaitForIdle(window), B_OK);
        // The window's thread writes pushes and the journal while it holds this lock, so they are
        // read under it.
        ASSERT_TRUE(window->Lock());
        EXPECT_EQ(window->pushes, c.pushes);
        std::vector<std::string> heard;
        for (const Event& event : sEvents)
            heard.push_back(event.kind);
        EXPECT_EQ(heard, c.typistHeard);
        window->Unlock();
    }
    // Other keys still go to the focus view.
    ASSERT_TRUE(window->Lock());
    // The last case left no default button. Setting one again shows that it claims Enter but not
    // "q".
    window->SetDefaultButton(first);
    sEvents.clear();
    window->Unlock();
    ASSERT_EQ(WindowTesting::KeyPress(window, "q"), B_OK);
    ASSERT_EQ(sEvents.size(), 1u);
    EXPECT_EQ(sEvents[0].view, "typist");
    ASSERT_TRUE(window->Lock());
    window->Quit();
}

} // namespace
