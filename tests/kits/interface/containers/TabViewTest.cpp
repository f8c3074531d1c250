/*
 * Drives a BTabView in a live window and checks where its pages sit, which of them are hidden, and
 * how clicks, arrow keys, code and removals move the selection and the focus. Build makes the tab
 * view with its pages and tabs and shows the window, leaving fPages and fTabObjects in tab order
 * as the expected state. ExpectShown then compares that state with what the tab view reports.
 * Tests read and change views inside Locked and send clicks and keys through WindowTesting outside
 * it. A test that swaps a page must also update fPages, or ExpectShown looks at the old one.
 */
#include <TabView.h>

#include <cmath>

#include <Box.h>

#include "ContainerTesting.h"

namespace {

class TabViewTest : public WindowTest
{
public:
    // Pages the way an application builds them (three unless asked for four): a box per
    // page, each added with a tab made without a view and then labelled.
    void Build(int32 count = 3)
    {
        // ExpectShown loops up to this count. It may be at most 4, the length of labels, fPages
        // and fTabObjects.
        fCount = count;
        fTabs = new BTabView(fWindow->Bounds(), "tabs");
        fWindow->AddChild(fTabs);
        // The page's frame is in the container's coordinates, so it keeps its top at 0 and only
        // loses the tabs' height: with bounds 0 to 199 and tabs 20 high, the page runs from 0 to
        // 179.
        BRect page = fTabs->Bounds();
        page.bottom -= fTabs->TabHeight();
        const char* const labels[] = {"Dock", "Tabs", "More", "Last"};
        for (int i = 0; i < count; i++) {
            fPages[i] =
                new BBox(page, "page", B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS, B_NO_BORDER);
            fTabObjects[i] = new BTab();
            fTabs->AddTab(fPages[i], fTabObjects[i]);
            // The label has to follow AddTab, since it is stored as the name of the tab's view and
            // a tab without a view drops it.
            fTabObjects[i]->SetLabel(labels[i]);
        }
        fTabs->Select(0);
        ShowAndWait();
    }

    // The middle of tab index, in window coordinates.
    BPoint TabCenter(int32 index)
    {
        BRect frame;
        Locked([&] { frame = fTabs->TabFrame(index); });
        // Halfway across, but only 4 pixels below the top edge: SelectByCodeShowsOnlyThatPage
        // reads the tab's background colour here, so the point must stay off the label.
        return InWindow(fTabs, BPoint((frame.left + frame.right) / 2, frame.top + 4));
    }

    // Quits the window and opens a new, empty one, for the next case of a table.
    void StartOver()
    {
        // The test framework has already called SetUp once and will call TearDown once more, so
        // this pair keeps the calls balanced. Call Build next: until then fTabs, fPages and
        // fTabObjects still point to what belonged to the old window.
        TearDown();
        SetUp();
    }

    // Whether the focus mark is drawn under tab index's label.
    bool FocusMarkUnder(int32 index)
    {
        BRect frame;
        Locked([&] { frame = fTabs->TabFrame(index); });
        // Samples a single pixel, halfway across and 4 above the bottom edge: a tab from 0 to 60
        // and 20 high is read at (30, 16).
        BPoint mark((frame.left + frame.right) / 2, frame.bottom - 4);
        return SameColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR), Pixel(InWindow(fTabs, mark)));
    }

    // Checks the selection three ways: the index, each page's hidden state and each tab's own
    // flag. It relies on fCount, which removals don't lower, so a test that removes one of Build's
    // tabs has to check the rest itself.
    void ExpectShown(int32 selected)
    {
        Locked([&] {
            EXPECT_EQ(selected, fTabs->Selection());
            for (int32 i = 0; i < fCount; i++) {
                EXPECT_EQ(i != selected, fPages[i]->IsHidden()) << "page " << i;
                EXPECT_EQ(i == selected, fTabs->TabAt(i)->IsSelected()) << "tab " << i;
            }
        });
    }

    BTabView* fTabs = NULL;
    int32 fCount = 0;
    // Indexed like the tabs as Build added them.
    BView* fPages[4] = {};
    BTab* fTabObjects[4] = {};
};

TEST_F(TabViewTest, PagesLiveInOneContainerBelowTheTabs)
{
    Build();
    Locked([&] {
        BView* container = fTabs->ContainerView();
        EXPECT_EQ(container, fTabs->ChildAt(0));
        EXPECT_EQ(1, fTabs->CountChildren());
        BRect bounds = fTabs->Bounds();
        // The container takes everything under the tabs, with no margin at the sides or the
        // bottom.
        EXPECT_EQ(BRect(0, fTabs->TabHeight(), bounds.right, bounds.bottom), container->Frame());
        EXPECT_EQ(3, container->CountChildren());
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(container, fPages[i]->Parent());
            EXPECT_EQ(fPages[i], fTabs->ViewForTab(i));
            // The page fills the container exactly.
            EXPECT_EQ(container->Bounds(), fPages[i]->Frame());
        }
        EXPECT_EQ(3, fTabs->CountTabs());
    });
    ExpectShown(0);
}

TEST_F(TabViewTest, TabHeightComesFromTheFont)
{
    // This tab view is never added to a window, so it is used without Locked.
    BTabView tabs(BRect(0, 0, 199, 99), "tabs");
    font_height height;
    be_plain_font->GetHeight(&height);
    // The font's height is rounded up before the 8 pixels are added: 9.3 + 2.4 + 1 = 12.7 becomes
    // 13, and the tabs are 21 high.
    EXPECT_EQ(ceilf(height.ascent + height.descent + height.leading) + 8, tabs.TabHeight());
    tabs.SetTabHeight(40);
    EXPECT_EQ(40, tabs.TabHeight());
    // A new tab height moves only the container's top; its bottom stays at the tab view's bottom,
    // 99.
    EXPECT_EQ(40, tabs.ContainerView()->Frame().top);
    EXPECT_EQ(99, tabs.ContainerView()->Frame().bottom);
}

TEST_F(TabViewTest, LabelsAreTheViewsNames)
{
    BTab orphan;
    orphan.SetLabel("ignored");
    EXPECT_EQ(nullptr, orphan.Label()) << "a tab without a view has no label";
    EXPECT_TRUE(orphan.IsEnabled());
    EXPECT_FALSE(orphan.IsSelected());

    Build();
    Locked([&] {
        EXPECT_STREQ("Dock", fTabs->TabAt(0)->Label());
        EXPECT_STREQ("Dock", fPages[0]->Name()) << "SetLabel renames the page";
        EXPECT_STREQ("Tabs", fTabs->TabAt(1)->Label());
        EXPECT_EQ(fPages[1], fTabs->TabAt(1)->View());

        BView* extra = new BView(BRect(0, 0, 10, 10), "Extra", B_FOLLOW_ALL, 0);
        // Without a tab argument the tab view makes the tab itself, labelled with the view's name.
        fTabs->AddTab(extra);
        EXPECT_STREQ("Extra", fTabs->TabAt(3)->Label()) << "a tab made for the page";
        // Adding a page doesn't select it, so it starts out hidden behind page 0.
        EXPECT_TRUE(extra->IsHidden());
        // The removed tab is handed back to the caller, who deletes it; its page has already left
        // the container.
        BTab* removed = fTabs->RemoveTab(3);
        ASSERT_NE(nullptr, removed);
        EXPECT_EQ(nullptr, extra->Parent());
        delete removed;
    });
}

TEST_F(TabViewTest, ANewViewReplacesTheTabsPage)
{
    Build();
    Locked([&] {
        BView* replacement = new BView(BRect(0, 0, 10, 10), "Other", B_FOLLOW_ALL, 0);
        fTabs->TabAt(0)->SetView(replacement);
        // Keeps ExpectShown from asking the replaced page.
        fPages[0] = replacement;
        EXPECT_EQ(fTabs->ContainerView(), replacement->Parent());
        EXPECT_STREQ("Other", fTabs->TabAt(0)->Label());
        EXPECT_EQ(3, fTabs->ContainerView()->CountChildren()) << "the old page went";

        BView* behind = new BView(BRect(0, 0, 10, 10), "Behind", B_FOLLOW_ALL, 0);
        // Tab 2 isn't selected here, so this covers the other case: the new page must take over
        // the hidden state of the one it replaces.
        fTabs->TabAt(2)->SetView(behind);
        fPages[2] = behind;
        EXPECT_TRUE(behind->IsHidden()) << "a page behind its tab stays hidden";
    });
    ExpectShown(0);
    Locked([&] { fTabs->Select(2); });
    ExpectShown(2);
}

TEST_F(TabViewTest, ClickingATabBringsItsPageToTheFront)
{
    Build();
    ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, TabCenter(2)));
    ExpectShown(2);
    ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, TabCenter(1)));
    ExpectShown(1);

    // The click still lands on tab 0, but a disabled tab doesn't take the selection, so page 1
    // stays in front.
    Locked([&] { fTabs->TabAt(0)->SetEnabled(false); });
    ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, TabCenter(0)));
    ExpectShown(1);
}

TEST_F(TabViewTest, ArrowKeysSelectWhileTheTabViewHasTheFocus)
{
    Build();
    Locked([&] { fTabs->MakeFocus(true); });
    // KeyPress takes the key as a C string, hence the closing zero.
    const char right[] = {B_RIGHT_ARROW, 0};
    const char left[] = {B_LEFT_ARROW, 0};
    // The repeated entries press once more at each end: right on tab 2 stays at 2 and left on tab
    // 0 stays at 0, so the selection doesn't wrap round.
    struct Step
    {
        const char* key;
        int32 selected;
    } steps[] = {{right, 1}, {right, 2}, {right, 2}, {left, 1}, {left, 0}, {left, 0}};
    for (const Step& step : steps) {
        ASSERT_EQ(B_OK, WindowTesting::KeyPress(fWindow, step.key));
        ExpectShown(step.selected);
    }
}

TEST_F(TabViewTest, TheFocusLeavesAPageThatGoesBehind)
{
    Build();
    BView* field = NULL;
    Locked([&] {
        // The view sits inside page 0 and is navigable, so selecting tab 1 hides the view that has
        // the focus.
        field = new BView(BRect(10, 10, 50, 30), "field", B_FOLLOW_NONE, B_NAVIGABLE);
        fPages[0]->AddChild(field);
        field->MakeFocus(true);
    });
    Locked([&] { fTabs->Select(1); });
    Locked([&] {
        EXPECT_FALSE(field->IsFocus());
        EXPECT_TRUE(fTabs->IsFocus()) << "the tab view keeps the keyboard";
    });
}

TEST_F(TabViewTest, SelectByCodeShowsOnlyThatPage)
{
    Build();
    Locked([&] { fTabs->Select(2); });
    ExpectShown(2);
    // Tabs run from 0 to 2, so index 7 selects nothing and leaves the selection alone.
    Locked([&] { fTabs->Select(7); });
    ExpectShown(2);
    // The front tab is drawn in the panel grey, a tab behind it a shade darker.
    rgb_color front = Pixel(TabCenter(2));
    rgb_color behind = Pixel(TabCenter(0));
    EXPECT_TRUE(SameColor(ui_color(B_PANEL_BACKGROUND_COLOR), front));
    EXPECT_LT(behind.red, front.red);
}

// The selection and the keyboard focus stay on the tabs they were on; when their own tab
// goes, they pass to the tab that took its place or to the new last tab.
TEST_F(TabViewTest, RemovingATabKeepsTheSelectionAndTheFocusOnTheirTabs)
{
    // One row for each way a removal can meet the selection and the focus. All indexes count the
    // tabs before the removal, and the last two always name a tab that survives it.
    struct Case
    {
        const char* name;
        int32 count;
        int32 selected;
        int32 focused;
        int32 removed;
        // Indexes of the tabs as they were before the removal.
        int32 nowSelected;
        int32 nowFocused;
    } cases[] = {
        {"the focused last tab, behind the selection", 3, 0, 2, 2, 0, 1},
        {"the selected and focused last tab", 3, 2, 2, 2, 1, 1},
        {"the selected first tab", 3, 0, 0, 0, 1, 1},
        {"the focused tab, behind the selection", 4, 0, 1, 1, 0, 2},
        {"a tab left of the focused one", 4, 0, 2, 1, 0, 2},
        {"a tab left of the selected and focused one", 4, 2, 2, 0, 2, 2},
        {"a tab right of both", 4, 1, 1, 3, 1, 1},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        StartOver();
        Build(testCase.count);
        Locked([&] {
            fTabs->MakeFocus(true);
            fTabs->Select(testCase.selected);
            // Placed after Select so that the focus can rest on a different tab from the
            // selection, as most rows need.
            fTabs->SetFocusTab(testCase.focused, true);
        });
        BTab* removed = NULL;
        Locked([&] { removed = fTabs->RemoveTab(testCase.removed); });
        // The tab handed back must be the very object Build added at that index, not merely one
        // with equal contents.
        ASSERT_EQ(fTabObjects[testCase.removed], removed);
        EXPECT_FALSE(removed->IsFocus());
        EXPECT_FALSE(removed->IsSelected());
        delete removed;

        // Turns an index from before the removal into the present one. With tab 1 of four removed,
        // old tab 2 is now at 1 while old tab 0 stays at 0.
        auto nowAt = [&](int32 before) { return before > testCase.removed ? before - 1 : before; };
        int32 selected = nowAt(testCase.nowSelected);
        int32 focused = nowAt(testCase.nowFocused);
        Locked([&] {
            ASSERT_EQ(testCase.count - 1, fTabs->CountTabs());
            EXPECT_EQ(selected, fTabs->Selection());
            EXPECT_EQ(focused, fTabs->FocusTab());
            for (int32 i = 0; i < fTabs->CountTabs(); i++) {
                // Goes through TabAt instead of fPages, because the arrays still hold the order
                // from before the removal.
                BTab* tab = fTabs->TabAt(i);
                EXPECT_EQ(i == selected, tab->IsSelected()) << "tab " << i;
                EXPECT_EQ(i == selected, !tab->View()->IsHidden()) << "page " << i;
                EXPECT_EQ(i == focused, tab->IsFocus()) << "tab " << i;
            }
        });
        // Drawn again with the tabs that are left, the mark under the focused tab only.
        for (int32 i = 0; i < testCase.count - 1; i++)
            EXPECT_EQ(i == focused, FocusMarkUnder(i)) << "tab " << i;
    }
}

// Neighbouring tabs share a slanted side; near the bottom both cover it, and the tab drawn
// last, the selected one or else the one on the right, is the one seen and clicked.
TEST_F(TabViewTest, AClickWhereTwoTabsOverlapPicksTheTabDrawnOnTop)
{
    // Both tabs in question are 1 and 2. With tab 0 selected neither is in front, so the right
    // one, 2, is picked; with 1 or 2 selected, that tab covers the other.
    struct Case
    {
        int32 selected;
        int32 picked;
    } cases[] = {{0, 2}, {1, 1}, {2, 2}};
    Build();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << testCase.selected << " selected");
        BRect left;
        BRect right;
        Locked([&] {
            fTabs->Select(testCase.selected);
            left = fTabs->TabFrame(1);
            right = fTabs->TabFrame(2);
        });
        // Without an overlap the point below would lie on neither tab and the test would prove
        // nothing.
        ASSERT_LT(right.left, left.right) << "the tabs do not overlap";
        // The middle of the overlap, one pixel above the bottom: if tab 1 ends at 130 and tab 2
        // starts at 121, x is 125.5, floored to 125.
        BPoint shared(floorf((left.right + right.left) / 2), left.bottom - 1);
        ASSERT_EQ(B_OK, WindowTesting::Click(fWindow, InWindow(fTabs, shared)));
        ExpectShown(testCase.picked);
    }
}

} // namespace
