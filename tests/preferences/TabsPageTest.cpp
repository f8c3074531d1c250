// The Tabs page's handlers: selecting a row, the same-colour switch, colour writes, renaming,
// creating and deleting tabs, the flags, and the enabled states that follow.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <ListView.h>
#include <TextControl.h>

#include "DockProtocol.h"
#include "PrefsTestSupport.h"
#include "TabsMessages.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Tab i of DockState: cpu bars on for even i, alpha handles on for multiples of 3, auto-hide
// on for odd i, frame colour (100 + i, 50 + i, i, 77).
int32 FrameColorValue(int32 tab)
{
    // Tab 1 gives red 101, green 51 and blue 1. The alpha of 77 is left out because the colour
    // control's value does not carry it. Red stays within a byte up to tab 155.
    return ColorControlValue(Color(uint8(100 + tab), uint8(50 + tab), uint8(tab)));
}

// The tests play the user by hand: they change a control or the list, pass the matching code to
// Handle, and then look at the dock's log, the printed text and the controls. Setting a control's
// value sends the dock nothing by itself; the handler does that.
class TabsPageTest : public PrefsTest
{
protected:
    // The dock has to run before the window is built, because the window reads its tabs during
    // construction. When Build returns, the requests of that load are no longer in the log, so a
    // test can start with its own action.
    void Build(bool sameColor = false, int32 tabs = 3)
    {
        StartDock(DockState(tabs, sameColor));
        BuildWindow();
    }

    // Hands a code to the window and returns what it printed.
    std::string Handle(uint32 what)
    {
        ::testing::internal::CaptureStdout();
        // Calls the handler directly, so its work is finished when the capture is read and no
        // waiting is needed.
        fWindow->Handle(what);
        return ::testing::internal::GetCapturedStdout();
    }

    // A negative row clears the selection. The handler is run here explicitly after the list has
    // changed, and the returned text is what it printed.
    std::string Select(int32 row)
    {
        if (row < 0)
            fWindow->fTabList->DeselectAll();
        else
            fWindow->fTabList->Select(row);
        return Handle(MSG_TAB_SELECTED);
    }

    // Deletes the selected tab, answering the confirmation with that button.
    void Delete(int32 button)
    {
        // The delete handler does not return until its question is answered, so the answer has to
        // come from a second thread that is started first. Button 0 confirms and button 1
        // declines. The join comes before the check because the thread writes this variable.
        bool answered = false;
        std::thread user([&] { answered = AnswerAlert("Question", button); });
        Handle(MSG_TAB_DELETE);
        user.join();
        EXPECT_TRUE(answered);
    }
};

// The name is taken from the row, which is why there are four queries and none for Name. The
// printed line is not the row number: row 1 prints 0 and row 0 prints 1, the values these tabs
// have for both cpu bars and alpha handles.
TEST_F(TabsPageTest, SelectingARowLoadsItsTabInFourQueries)
{
    Build();
    EXPECT_EQ(Select(1), "0\n");

    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PGET DrawCpuUsageBars tab[1] Window=Dock",
                            "PGET DoAlphaBlendedActiveHandles tab[1] Window=Dock",
                            "PGET AutoHide tab[1] Window=Dock",
                            "PGET FrameColor tab[1] Window=Dock"));
    EXPECT_STREQ(fWindow->fTabNameControl->Text(), "Tab 1");
    EXPECT_EQ(fWindow->fCpuBarsCheck->Value(), 0);
    EXPECT_EQ(fWindow->fAlphaHandlesCheck->Value(), 0);
    EXPECT_EQ(fWindow->fTabAutoHideCheck->Value(), 1);
    EXPECT_EQ(fWindow->fFrameColorControl->Value(), FrameColorValue(1));
    for (BControl* control : std::initializer_list<BControl*>{
             fWindow->fFrameColorControl, fWindow->fTabNameControl, fWindow->fTabAutoHideCheck,
             fWindow->fDeleteButton, fWindow->fCpuBarsCheck, fWindow->fAlphaHandlesCheck})
        EXPECT_TRUE(control->IsEnabled()) << control->Label();

    EXPECT_EQ(Select(0), "1\n");
    EXPECT_EQ(fWindow->fCpuBarsCheck->Value(), 1);
    EXPECT_EQ(fWindow->fAlphaHandlesCheck->Value(), 1);
    EXPECT_EQ(fWindow->fTabAutoHideCheck->Value(), 0);
    EXPECT_EQ(fWindow->fFrameColorControl->Value(), FrameColorValue(0));
}

// FrameColor is not among the queries, so the control keeps the 0 it was built with. It does
// become enabled, which the load with the same flag had not done.
TEST_F(TabsPageTest, WithOneColourForAllTabsSelectionLeavesTheColourAlone)
{
    Build(true);
    Select(2);
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PGET DrawCpuUsageBars tab[2] Window=Dock",
                            "PGET DoAlphaBlendedActiveHandles tab[2] Window=Dock",
                            "PGET AutoHide tab[2] Window=Dock"));
    EXPECT_TRUE(fWindow->fFrameColorControl->IsEnabled());
    EXPECT_EQ(fWindow->fFrameColorControl->Value(), 0);
}

// Clearing asks the dock for nothing and resets just the colour and the name. The flag boxes are
// only disabled, and tab 0 shows that because its cpu bars and alpha handles are both on.
TEST_F(TabsPageTest, ClearingTheSelectionDisablesThePerTabControls)
{
    Build();
    Select(0);
    fDock.TakeRequests();
    EXPECT_EQ(Select(-1), "");

    EXPECT_TRUE(fDock.TakeRequests().empty());
    EXPECT_FALSE(fWindow->fFrameColorControl->IsEnabled());
    EXPECT_EQ(fWindow->fFrameColorControl->Value(), 0);
    EXPECT_FALSE(fWindow->fTabNameControl->IsEnabled());
    EXPECT_STREQ(fWindow->fTabNameControl->Text(), "");
    EXPECT_FALSE(fWindow->fDeleteButton->IsEnabled());
    // Disabled, but the ticks of tab 0 stay.
    EXPECT_FALSE(fWindow->fCpuBarsCheck->IsEnabled());
    EXPECT_EQ(fWindow->fCpuBarsCheck->Value(), 1);
    EXPECT_FALSE(fWindow->fAlphaHandlesCheck->IsEnabled());
    EXPECT_EQ(fWindow->fAlphaHandlesCheck->Value(), 1);
    EXPECT_FALSE(fWindow->fTabAutoHideCheck->IsEnabled());

    // With one colour for all tabs the colour control stays as it was.
    fWindow->fSameColorCheck->SetValue(1);
    Handle(MSG_TAB_SAME_COLOR);
    Select(1);
    Select(-1);
    EXPECT_TRUE(fWindow->fFrameColorControl->IsEnabled());
    EXPECT_EQ(fWindow->fFrameColorControl->Value(), FrameColorValue(0));
}

// Row 2 is selected, yet the colour read is that of tab 0, which then stands for all tabs.
// Switching it on changes what is shown; the tabs keep their own colours in the dock until a
// colour is written.
TEST_F(TabsPageTest, SameColourSwitchShowsTheFirstTabsColourAndSendsNoWrite)
{
    Build();
    Select(2);
    fDock.TakeRequests();

    fWindow->fSameColorCheck->SetValue(1);
    EXPECT_EQ(Handle(MSG_TAB_SAME_COLOR), "");
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PGET FrameColor tab[0] Window=Dock"));
    EXPECT_EQ(fWindow->fFrameColorControl->Value(), FrameColorValue(0));

    // Off again with a row selected: nothing changes.
    fWindow->fSameColorCheck->SetValue(0);
    Handle(MSG_TAB_SAME_COLOR);
    // No query goes out, so the control still shows tab 0's colour although row 2 is selected.
    // Selecting a row again with the switch off would load that tab's own.
    EXPECT_TRUE(fDock.TakeRequests().empty());
    EXPECT_TRUE(fWindow->fFrameColorControl->IsEnabled());
    EXPECT_EQ(fWindow->fFrameColorControl->Value(), FrameColorValue(0));

    // Off with no row selected: black and disabled.
    fWindow->fSameColorCheck->SetValue(1);
    Handle(MSG_TAB_SAME_COLOR);
    Select(-1);
    fWindow->fSameColorCheck->SetValue(0);
    Handle(MSG_TAB_SAME_COLOR);
    EXPECT_FALSE(fWindow->fFrameColorControl->IsEnabled());
    EXPECT_EQ(fWindow->fFrameColorControl->Value(), 0);
    // Covers the whole run since the last look at the log, the selection change included, and
    // accepts reads alone.
    for (const std::string& request : fDock.TakeRequests())
        EXPECT_EQ(request.rfind("PGET", 0), 0u) << request;
}

// The control has no alpha to give, so the write fills in 255, whatever alpha the tab had before;
// for tab 1 that was 77.
TEST_F(TabsPageTest, FrameColourGoesToTheSelectedTabWithFullAlpha)
{
    Build();
    Select(1);
    fDock.TakeRequests();
    fWindow->fFrameColorControl->SetValue(ColorControlValue(Color(1, 2, 3)));
    EXPECT_EQ(Handle(MSG_TAB_FRAME_COLOR), "");
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PSET FrameColor tab[1] Window=Dock data=rgb:1,2,3,255"));
}

// No row is selected, since the write to all tabs does not need one. It goes from tab 0 to the
// last in order.
TEST_F(TabsPageTest, FrameColourGoesToEveryTabWhenAllShareIt)
{
    Build(true);
    ASSERT_EQ(fDock.AddRule(B_SET_PROPERTY, "FrameColor", 1, kAnswerError), B_OK);
    fWindow->fFrameColorControl->SetValue(ColorControlValue(Color(200, 100, 50)));
    std::string output = Handle(MSG_TAB_FRAME_COLOR);

    // The failed write to tab 1 is reported and does not stop the one to tab 2.
    EXPECT_EQ(output.rfind("error putting settings\n", 0), 0u) << output;
    // The search starts at 1 to step over the report found at position 0, so a second report
    // anywhere would fail the test: one failed write, one line.
    EXPECT_EQ(output.find("error putting settings", 1), std::string::npos) << output;
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PSET FrameColor tab[0] Window=Dock data=rgb:200,100,50,255",
                            "PSET FrameColor tab[1] Window=Dock data=rgb:200,100,50,255",
                            "PSET FrameColor tab[2] Window=Dock data=rgb:200,100,50,255"));
}

// The loop over the tabs is bounded by the count, which is 0 here, so the handler sends no write
// even though the switch is on.
TEST_F(TabsPageTest, FrameColourForAllOfNoTabsSendsNothing)
{
    Build(true, 0);
    Handle(MSG_TAB_FRAME_COLOR);
    EXPECT_TRUE(fDock.TakeRequests().empty());
}

// The handler copies the text into the list's row and then sends it to the dock. From then on the
// row is the source of the name, so a later selection shows "Renamed" with no Name query.
TEST_F(TabsPageTest, RenamingShowsTheNameBeforeWritingIt)
{
    Build();
    Select(0);
    fDock.TakeRequests();
    fWindow->fTabNameControl->SetText("Renamed");
    EXPECT_EQ(Handle(MSG_TAB_NAME), "");
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Renamed", "Tab 1", "Tab 2"));
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PSET Name tab[0] Window=Dock data=string:\"Renamed\""));

    // The next selection of the row shows its own name without asking the dock.
    Select(1);
    Select(0);
    EXPECT_STREQ(fWindow->fTabNameControl->Text(), "Renamed");
    for (const std::string& request : fDock.TakeRequests())
        EXPECT_EQ(request.find("Name"), std::string::npos) << request;

    fWindow->fTabNameControl->SetText("");
    Handle(MSG_TAB_NAME);
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PSET Name tab[0] Window=Dock data=string:\"\""));
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("", "Tab 1", "Tab 2"));
}

// The row is not put back when the write fails, so the list and the dock can hold different names
// after this.
TEST_F(TabsPageTest, RenamingKeepsTheNewNameWhenTheDockRefusesIt)
{
    Build();
    ASSERT_EQ(fDock.AddRule(B_SET_PROPERTY, "Name", -2, kAnswerError), B_OK);
    Select(2);
    fWindow->fTabNameControl->SetText("Refused");
    std::string output = Handle(MSG_TAB_NAME);
    EXPECT_EQ(output.rfind("error putting settings\n", 0), 0u) << output;
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 0", "Tab 1", "Refused"));
}

// The new tab's index is the old count: with three tabs the name is read from tab[3], and the
// count then stands at 4. The new row is not selected, so the per-tab controls stay disabled.
TEST_F(TabsPageTest, CreatingAppendsTheDocksNewTab)
{
    Build();
    EXPECT_EQ(Handle(MSG_TAB_CREATE), "");
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PCRT tab Window=Dock", "PGET Name tab[3] Window=Dock"));
    EXPECT_EQ(fWindow->fTabCount, 4);
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 0", "Tab 1", "Tab 2", "New Tab 3"));
    EXPECT_LT(fWindow->fTabList->CurrentSelection(0), 0);
    EXPECT_FALSE(fWindow->fDeleteButton->IsEnabled());
}

// The handler goes on to the count and the name whatever the dock answered to the create request.
// The name query for tab 3 then fails as well, and the row gets the placeholder text.
TEST_F(TabsPageTest, CreatingCountsTheTabEvenWhenTheDockMadeNone)
{
    Build();
    ASSERT_EQ(fDock.AddRule(B_CREATE_PROPERTY, "tab", -1, kAnswerError), B_OK);
    std::string output = Handle(MSG_TAB_CREATE);
    EXPECT_EQ(output.rfind("error putting settings\n", 0), 0u) << output;
    EXPECT_EQ(fWindow->fTabCount, 4);
    EXPECT_THAT(fWindow->RowNames(),
                ElementsAre("Tab 0", "Tab 1", "Tab 2", "{error fetching name}"));
}

TEST_F(TabsPageTest, DeletingAnsweredNoChangesNothing)
{
    Build();
    Select(1);
    fDock.TakeRequests();
    Delete(1);
    EXPECT_TRUE(fDock.TakeRequests().empty());
    EXPECT_EQ(fWindow->fTabCount, 3);
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 0", "Tab 1", "Tab 2"));
}

// One request removes the tab, and the names of the others are not read again. The remaining row
// moves up with its text, so "Tab 2" is now at index 1, in line with the dock's numbering after
// the deletion.
TEST_F(TabsPageTest, DeletingAnsweredYesRemovesTheSelectedTab)
{
    Build();
    Select(1);
    fDock.TakeRequests();
    Delete(0);
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PDEL tab[1] Window=Dock"));
    EXPECT_EQ(fWindow->fTabCount, 2);
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 0", "Tab 2"));
    // The per-tab controls wait for the list's next selection message.
    EXPECT_TRUE(fWindow->fDeleteButton->IsEnabled());
}

// Tab 2 starts with cpu bars on, as 2 is even, and alpha handles off, as 2 is no multiple of 3.
// The first case for each box therefore flips the loaded value and the second puts it back.
TEST_F(TabsPageTest, FlagsAreWrittenForTheSelectedTab)
{
    Build();
    Select(2);
    fDock.TakeRequests();
    struct
    {
        uint32 what;
        BCheckBox* checkBox;
        int32 value;
        std::string write;
    } cases[] = {
        {MSG_TAB_CPU_BARS, fWindow->fCpuBarsCheck, 0,
         "PSET DrawCpuUsageBars tab[2] Window=Dock data=bool:false"},
        {MSG_TAB_CPU_BARS, fWindow->fCpuBarsCheck, 1,
         "PSET DrawCpuUsageBars tab[2] Window=Dock data=bool:true"},
        {MSG_TAB_ALPHA_HANDLES, fWindow->fAlphaHandlesCheck, 1,
         "PSET DoAlphaBlendedActiveHandles tab[2] Window=Dock data=bool:true"},
        {MSG_TAB_ALPHA_HANDLES, fWindow->fAlphaHandlesCheck, 0,
         "PSET DoAlphaBlendedActiveHandles tab[2] Window=Dock data=bool:false"},
    };
    for (const auto& test : cases) {
        // The handler writes whatever value the box holds at that moment, so the value must be set
        // before the code is handed over.
        test.checkBox->SetValue(test.value);
        EXPECT_EQ(Handle(test.what), "");
        EXPECT_THAT(fDock.TakeRequests(), ElementsAre(test.write));
    }
}

// Each code is handled with no selection and must return at once, without output or request. For
// MSG_TAB_DELETE this also means that no question is asked, as no thread is there to answer it.
// "Late" must not end up in a row.
TEST_F(TabsPageTest, HandlersOfTheSelectedRowDoNothingWithoutOne)
{
    Build();
    fWindow->fTabNameControl->SetText("Late");
    for (uint32 what : {MSG_TAB_FRAME_COLOR, MSG_TAB_NAME, MSG_TAB_DELETE, MSG_TAB_CPU_BARS,
                        MSG_TAB_ALPHA_HANDLES, MSG_TAB_AUTO_HIDE, MSG_TAB_INVOKED}) {
        EXPECT_EQ(Handle(what), "") << what;
        EXPECT_TRUE(fDock.TakeRequests().empty()) << what;
    }
    EXPECT_EQ(fWindow->fTabCount, 3);
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 0", "Tab 1", "Tab 2"));
}

// The enabled states and values of the per-tab controls across a run of events.
struct PageState
{
    bool colorEnabled;
    int32 color;
    bool nameEnabled;
    std::string name;
    // One value for all three flag boxes; the state function in the test checks that they agree
    // before it is filled in.
    bool flagsEnabled;
    bool deleteEnabled;

    // Compares member by member, so one differing value is enough to fail a step.
    bool operator==(const PageState&) const = default;
};

// Lets googletest print a readable state when a step fails. It has to stay in the namespace of
// PageState to be found.
std::ostream& operator<<(std::ostream& stream, const PageState& state)
{
    return stream << "{colour " << (state.colorEnabled ? "on " : "off ") << state.color << ", name "
                  << (state.nameEnabled ? "on \"" : "off \"") << state.name << "\", flags "
                  << (state.flagsEnabled ? "on" : "off") << ", delete "
                  << (state.deleteEnabled ? "on" : "off") << "}";
}

// Runs one window through a chain of events and compares all per-tab controls after each. A step
// starts from what the one before left behind, so moving or removing one changes the expectations
// of those after it.
TEST_F(TabsPageTest, PerTabControlsFollowTheStateTable)
{
    Build();
    // A local copy of the pointer, so that the lambdas below can capture it by value without
    // capturing the fixture.
    TestWindow* window = fWindow;
    auto state = [=] {
        // The auto-hide box speaks for the other two, which are compared with it here, so a
        // mismatch is reported at the step where it arises.
        bool flags = window->fTabAutoHideCheck->IsEnabled();
        EXPECT_EQ(window->fCpuBarsCheck->IsEnabled(), flags);
        EXPECT_EQ(window->fAlphaHandlesCheck->IsEnabled(), flags);
        // Never disabled.
        EXPECT_TRUE(window->fCreateButton->IsEnabled());
        EXPECT_TRUE(window->fSameColorCheck->IsEnabled());
        return PageState{window->fFrameColorControl->IsEnabled(),
                         window->fFrameColorControl->Value(),
                         window->fTabNameControl->IsEnabled(),
                         window->fTabNameControl->Text(),
                         flags,
                         window->fDeleteButton->IsEnabled()};
    };
    auto sameColor = [=](int32 value) {
        window->fSameColorCheck->SetValue(value);
        window->Handle(MSG_TAB_SAME_COLOR);
    };
    auto select = [=](int32 row) {
        if (row < 0)
            window->fTabList->DeselectAll();
        else
            window->fTabList->Select(row);
        window->Handle(MSG_TAB_SELECTED);
    };
    const int32 red = ColorControlValue(Color(255, 0, 0));
    struct
    {
        const char* event;
        std::function<void()> act;
        PageState expected;
    } steps[] = {
        {"built", [] {}, {false, 0, false, "", false, false}},
        {"row 1 selected",
         [&] { select(1); },
         {true, FrameColorValue(1), true, "Tab 1", true, true}},
        {"colour written",
         [&] {
             // Only tab 1 turns red in the dock. That is why the next step, which switches to one
             // colour for all, shows tab 0's unchanged colour and not red.
             window->fFrameColorControl->SetValue(red);
             window->Handle(MSG_TAB_FRAME_COLOR);
         },
         {true, red, true, "Tab 1", true, true}},
        {"same colour on",
         [&] { sameColor(1); },
         {true, FrameColorValue(0), true, "Tab 1", true, true}},
        {"row 2 selected",
         [&] { select(2); },
         {true, FrameColorValue(0), true, "Tab 2", true, true}},
        {"cleared, same on",
         [&] { select(-1); },
         {true, FrameColorValue(0), false, "", false, false}},
        {"same colour off, no row", [&] { sameColor(0); }, {false, 0, false, "", false, false}},
        {"created", [&] { window->Handle(MSG_TAB_CREATE); }, {false, 0, false, "", false, false}},
        {"row 3 selected",
         [&] { select(3); },
         {true, ColorControlValue(Color(128, 128, 128)), true, "New Tab 3", true, true}},
        {"renamed",
         [&] {
             window->fTabNameControl->SetText("Fourth");
             window->Handle(MSG_TAB_NAME);
         },
         {true, ColorControlValue(Color(128, 128, 128)), true, "Fourth", true, true}},
        {"flag written",
         [&] {
             // Writing a flag leaves the colour, the name and the enabled states as they were.
             window->fCpuBarsCheck->SetValue(1);
             window->Handle(MSG_TAB_CPU_BARS);
         },
         {true, ColorControlValue(Color(128, 128, 128)), true, "Fourth", true, true}},
        {"same colour off, a row",
         [&] {
             // Switching on loads tab 0's colour over the grey of tab 3. Switching off with a row
             // selected keeps it, so the expected colour is tab 0's while the name is still
             // "Fourth".
             sameColor(1);
             sameColor(0);
         },
         {true, FrameColorValue(0), true, "Fourth", true, true}},
        {"cleared, same off", [&] { select(-1); }, {false, 0, false, "", false, false}},
    };
    ::testing::internal::CaptureStdout();
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(state(), step.expected) << "after: " << step.event;
    }
    ::testing::internal::GetCapturedStdout();
    // Three tabs from the start and one created; the colour, name and flag steps do not touch the
    // count.
    EXPECT_EQ(fWindow->fTabCount, 4);
}

} // namespace
