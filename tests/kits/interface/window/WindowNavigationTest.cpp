// Keyboard navigation: Tab and Shift-Tab walk the B_NAVIGABLE views in the order they were
// added, depth first; Control-Tab walks the B_NAVIGABLE_JUMP views.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

using BPrivate::WindowTesting;

namespace {

const bool kOffscreen = setenv("BE_DISPLAY", "offscreen", 1) == 0;

class WindowNavigation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fWindow = new BWindow(BRect(0, 0, 199, 99), "navigation", B_TITLED_WINDOW, 0);
        // group1: a, hidden, b(not navigable), c;  group2: d, inner{e}; f at top level.
        BView* group1 = Add(NULL, "group1", B_NAVIGABLE_JUMP);
        Add(group1, "a", B_NAVIGABLE);
        Add(group1, "hidden", B_NAVIGABLE)->Hide();
        Add(group1, "b", 0);
        Add(group1, "c", B_NAVIGABLE);
        BView* group2 = Add(NULL, "group2", B_NAVIGABLE_JUMP | B_NAVIGABLE);
        Add(group2, "d", B_NAVIGABLE);
        BView* inner = Add(group2, "inner", 0);
        Add(inner, "e", B_NAVIGABLE);
        BView* hiddenGroup = Add(NULL, "hidden group", 0);
        Add(hiddenGroup, "under hidden", B_NAVIGABLE);
        hiddenGroup->Hide();
        Add(NULL, "f", B_NAVIGABLE);
        fWindow->Show();
        ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    }

    void TearDown() override
    {
        if (fWindow->Lock())
            fWindow->Quit();
    }

    BView* Add(BView* parent, const char* name, uint32 flags)
    {
        BView* view = new BView(BRect(0, 0, 9, 9), name, B_FOLLOW_NONE, flags);
        if (parent != NULL)
            parent->AddChild(view);
        else
            fWindow->AddChild(view);
        return view;
    }

    std::string Focus()
    {
        if (!fWindow->Lock())
            return "?";
        BView* focus = fWindow->CurrentFocus();
        std::string name = focus != NULL ? focus->Name() : "none";
        fWindow->Unlock();
        return name;
    }

    std::vector<std::string> Walk(int32 steps, uint32 modifiers)
    {
        std::vector<std::string> visited;
        for (int32 i = 0; i < steps; i++) {
            EXPECT_EQ(WindowTesting::KeyPress(fWindow, "\t", modifiers), B_OK);
            visited.push_back(Focus());
        }
        return visited;
    }

    BWindow* fWindow;
};

TEST_F(WindowNavigation, TabFollowsTheOrderOfAddingAndWraps)
{
    EXPECT_EQ(Focus(), "none");
    EXPECT_EQ(Walk(7, 0), (std::vector<std::string>{"a", "c", "group2", "d", "e", "f", "a"}));
}

TEST_F(WindowNavigation, ShiftTabGoesBackwards)
{
    EXPECT_EQ(Walk(7, B_SHIFT_KEY),
              (std::vector<std::string>{"f", "e", "d", "group2", "c", "a", "f"}));
}

// A group that is not navigable itself, as a box, hands the focus to its first navigable
// view, where the keyboard can be seen and used; a group that is takes it.
TEST_F(WindowNavigation, ControlTabWalksTheJumpViews)
{
    EXPECT_EQ(Walk(3, B_CONTROL_KEY), (std::vector<std::string>{"a", "group2", "a"}));
    // From a view inside a group, the jump goes to the next group, either way.
    ASSERT_TRUE(fWindow->Lock());
    fWindow->FindView("c")->MakeFocus();
    fWindow->Unlock();
    EXPECT_EQ(Walk(1, B_CONTROL_KEY), (std::vector<std::string>{"group2"}));
    ASSERT_TRUE(fWindow->Lock());
    fWindow->FindView("e")->MakeFocus();
    fWindow->Unlock();
    EXPECT_EQ(Walk(2, B_CONTROL_KEY | B_SHIFT_KEY), (std::vector<std::string>{"a", "group2"}));
    // A group with nothing navigable in it is passed over.
    ASSERT_TRUE(fWindow->Lock());
    fWindow->FindView("a")->SetFlags(0);
    fWindow->FindView("c")->SetFlags(0);
    fWindow->FindView("f")->MakeFocus();
    fWindow->Unlock();
    EXPECT_EQ(Walk(1, B_CONTROL_KEY), (std::vector<std::string>{"group2"}));
}

TEST_F(WindowNavigation, CtrlTabJumpsThoughCtrlIsACommandKey)
{
    // What the X display reports for the left Ctrl, and for the left Alt.
    const uint32 ctrl = B_COMMAND_KEY | B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
    const uint32 alt = B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
    EXPECT_EQ(Walk(2, ctrl), (std::vector<std::string>{"a", "group2"}));
    EXPECT_EQ(Walk(1, ctrl | B_SHIFT_KEY), (std::vector<std::string>{"a"}));
    // Command-Tab without Control is no navigation.
    EXPECT_EQ(Walk(1, alt), (std::vector<std::string>{"a"}));
}

TEST_F(WindowNavigation, ViewsThatStopBeingNavigableAreSkipped)
{
    ASSERT_TRUE(fWindow->Lock());
    fWindow->FindView("a")->MakeFocus();
    // A disabled control clears B_NAVIGABLE.
    fWindow->FindView("c")->SetFlags(0);
    fWindow->FindView("group2")->Hide();
    fWindow->Unlock();
    EXPECT_EQ(Walk(2, 0), (std::vector<std::string>{"f", "a"}));
}

TEST_F(WindowNavigation, FocusChangesTellTheOldViewThroughItsHook)
{
    struct FocusView : public BView
    {
        FocusView() : BView(BRect(0, 0, 9, 9), "hook", B_FOLLOW_NONE, B_NAVIGABLE) {}
        void MakeFocus(bool focus = true) override
        {
            calls.push_back(focus);
            BView::MakeFocus(focus);
        }
        std::vector<bool> calls;
    };
    ASSERT_TRUE(fWindow->Lock());
    FocusView* view = new FocusView;
    fWindow->AddChild(view, fWindow->ChildAt(0));
    view->MakeFocus();
    EXPECT_TRUE(view->IsFocus());
    fWindow->Unlock();
    EXPECT_EQ(Walk(1, 0), (std::vector<std::string>{"a"}));
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(view->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(view->IsFocus());
    fWindow->Unlock();
}

} // namespace
