// The Dock page's handlers: each code makes one write of one dock-wide property, and the
// delay slider follows "Auto-Hide".
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <CheckBox.h>
#include <ColorControl.h>
#include <ListView.h>
#include <RadioButton.h>
#include <Slider.h>

#include "DockMessages.h"
#include "DockProtocol.h"
#include "PrefsTestSupport.h"
#include "TabsMessages.h"

using ::testing::ElementsAre;

namespace {

// Gives each test a window built against a dock started with two tabs. A test sets a control,
// passes a code to Handle, then reads fDock.TakeRequests() to see what reached the dock.
class DockPageTest : public PrefsTest
{
protected:
    void SetUp() override
    {
        // The dock is started before the window is built. The 2 given here is the tab count that
        // CodesNoHandlerTakesChangeNothing expects to find unchanged.
        StartDock(DockState(2));
        BuildWindow();
    }

    // Returns what was printed to standard output while the window handled the code, so an empty
    // string means it printed nothing. Each capture has to be ended before the next begins,
    // because gtest allows one standard output capture at a time.
    std::string Handle(uint32 what)
    {
        ::testing::internal::CaptureStdout();
        fWindow->Handle(what);
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(DockPageTest, EachControlWritesItsPropertyOnce)
{
    // A local copy for the [=] lambdas to capture; naming fWindow inside them would capture this
    // instead.
    TestWindow* window = fWindow;
    struct
    {
        uint32 what;
        // Runs before the code is handled. An empty one leaves the control as the window or an
        // earlier row set it.
        std::function<void()> prepare;
        std::string write;
    } cases[] = {
        {MSG_AUTO_HIDE, [=] { window->fAutoHideCheck->SetValue(1); },
         "PSET AutoHide Window=Dock data=bool:true"},
        {MSG_AUTO_HIDE, [=] { window->fAutoHideCheck->SetValue(0); },
         "PSET AutoHide Window=Dock data=bool:false"},
        {MSG_HIDE_DELAY, [=] { window->fDelaySlider->SetValue(0); },
         "PSET HideEffectDelay Window=Dock data=int32:0"},
        {MSG_HIDE_DELAY, [=] { window->fDelaySlider->SetValue(1); },
         "PSET HideEffectDelay Window=Dock data=int32:200000"},
        {MSG_HIDE_DELAY, [=] { window->fDelaySlider->SetValue(25); },
         "PSET HideEffectDelay Window=Dock data=int32:5000000"},
        // Each button writes its own word, whatever its value.
        {MSG_LOCATION_TOP, [=] { window->fTopRadio->SetValue(0); },
         "PSET DockLocation Window=Dock data=string:\"top\""},
        {MSG_LOCATION_BOTTOM, [] {}, "PSET DockLocation Window=Dock data=string:\"bottom\""},
        {MSG_LOCATION_LEFT, [=] { window->fLeftRadio->SetValue(1); },
         "PSET DockLocation Window=Dock data=string:\"left\""},
        {MSG_LOCATION_LEFT, [] {}, "PSET DockLocation Window=Dock data=string:\"left\""},
        {MSG_LOCATION_RIGHT, [] {}, "PSET DockLocation Window=Dock data=string:\"right\""},
        {MSG_TRANSPARENT_MENUS, [=] { window->fTransparentMenusCheck->SetValue(1); },
         "PSET TransparentMenus Window=Dock data=bool:true"},
        {MSG_TRANSPARENT_MENUS, [=] { window->fTransparentMenusCheck->SetValue(0); },
         "PSET TransparentMenus Window=Dock data=bool:false"},
        {MSG_OUTER_FRAME, [=] { window->fOuterFrameCheck->SetValue(0); },
         "PSET DrawOuterFrame Window=Dock data=bool:false"},
        {MSG_OUTER_FRAME, [=] { window->fOuterFrameCheck->SetValue(1); },
         "PSET DrawOuterFrame Window=Dock data=bool:true"},
        {MSG_ALWAYS_ON_TOP, [=] { window->fAlwaysOnTopCheck->SetValue(0); },
         "PSET AlwaysOnTop Window=Dock data=bool:false"},
        {MSG_ALWAYS_ON_TOP, [=] { window->fAlwaysOnTopCheck->SetValue(1); },
         "PSET AlwaysOnTop Window=Dock data=bool:true"},
        {MSG_HIDE_DESKBAR, [=] { window->fHideDeskbarCheck->SetValue(0); },
         "PSET HideStandardDeskbar Window=Dock data=bool:false"},
        {MSG_HIDE_DESKBAR, [=] { window->fHideDeskbarCheck->SetValue(1); },
         "PSET HideStandardDeskbar Window=Dock data=bool:true"},
        {MSG_WINDOW_SHAPING, [=] { window->fWindowShapingCheck->SetValue(0); },
         "PSET UseWindowShapping Window=Dock data=bool:false"},
        {MSG_WINDOW_SHAPING, [=] { window->fWindowShapingCheck->SetValue(1); },
         "PSET UseWindowShapping Window=Dock data=bool:true"},
        {MSG_SHOW_TOOLTIPS, [=] { window->fToolTipsCheck->SetValue(0); },
         "PSET ShowToolTips Window=Dock data=bool:false"},
        {MSG_SHOW_TOOLTIPS, [=] { window->fToolTipsCheck->SetValue(1); },
         "PSET ShowToolTips Window=Dock data=bool:true"},
    };
    // The rows share one window, so state carries over: the second row leaves "Auto-Hide" off, and
    // the delay rows after it still expect their writes. Those rows also fix the scale of 200000
    // per slider step: 1 gives 200000 and 25 gives 5000000.
    for (const auto& test : cases) {
        test.prepare();
        EXPECT_EQ(Handle(test.what), "") << test.write;
        // Exactly one request may be waiting, so this also fails if SetValue() in prepare sends a
        // write itself. Taking the requests empties the list for the next row.
        EXPECT_THAT(fDock.TakeRequests(), ElementsAre(test.write));
    }
}

TEST_F(DockPageTest, BackColorIsWrittenExactlyAsTheControlGivesIt)
{
    // The cast keeps the list to one type, which the loop needs to deduce it. With its top bit
    // set, the last value is negative as an int32.
    for (int32 value : {0, 169090560, int32(0xfffefd00)}) {
        fWindow->fBackColorControl->SetValue(value);
        // The expected text comes from the control's own colour, alpha included, so the test holds
        // whatever the control makes of the number it was given.
        rgb_color color = fWindow->fBackColorControl->ValueAsColor();
        EXPECT_EQ(Handle(MSG_BACK_COLOR), "");
        // The channels are written in decimal as red, green, blue, alpha, with commas and no
        // spaces.
        std::string expected = "PSET BackColor Window=Dock data=rgb:" + std::to_string(color.red) +
                               "," + std::to_string(color.green) + "," +
                               std::to_string(color.blue) + "," + std::to_string(color.alpha);
        EXPECT_THAT(fDock.TakeRequests(), ElementsAre(expected));
    }
}

TEST_F(DockPageTest, DelaySliderFollowsAutoHideWhateverTheDockAnswers)
{
    fWindow->fAutoHideCheck->SetValue(0);
    Handle(MSG_AUTO_HIDE);
    EXPECT_FALSE(fWindow->fDelaySlider->IsEnabled());
    fWindow->fAutoHideCheck->SetValue(1);
    Handle(MSG_AUTO_HIDE);
    EXPECT_TRUE(fWindow->fDelaySlider->IsEnabled());
    // Discards the two accepted writes, so that the final check sees the refused one alone.
    fDock.TakeRequests();

    // From here on the dock answers a write of AutoHide with an error. Without this rule the rest
    // would merely repeat the accepted case, hence the ASSERT.
    ASSERT_EQ(fDock.AddRule(B_SET_PROPERTY, "AutoHide", -1, kAnswerError), B_OK);
    fWindow->fAutoHideCheck->SetValue(0);
    std::string output = Handle(MSG_AUTO_HIDE);
    // rfind() from position 0 can match only at the start, so this is a prefix test; the message
    // text that follows is left open.
    EXPECT_EQ(output.rfind("error putting settings\nBMessage", 0), 0u) << output;
    // The slider was enabled just before, so it has followed the check box despite the error. The
    // check box keeps its new value too, and is not set back to 1.
    EXPECT_FALSE(fWindow->fDelaySlider->IsEnabled());
    EXPECT_EQ(fWindow->fAutoHideCheck->Value(), 0);
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PSET AutoHide Window=Dock data=bool:false"));
}

TEST_F(DockPageTest, CodesNoHandlerTakesChangeNothing)
{
    fWindow->fAlwaysOnTopCheck->SetValue(1);
    fWindow->fDelaySlider->SetValue(7);
    // Remembered rather than assumed, since this test sends no MSG_AUTO_HIDE that would settle it.
    bool sliderEnabled = fWindow->fDelaySlider->IsEnabled();
    // Besides plain numbers, the list has codes of the tabs' controls and the system's own
    // property codes. The casts give the list a single type.
    for (uint32 what : {uint32(0), uint32(5000), uint32(5014), uint32(6000), uint32(6004),
                        uint32(6012), uint32(MSG_TAB_AUTO_HIDE), uint32(MSG_TAB_INVOKED),
                        uint32(B_SET_PROPERTY), uint32(B_GET_PROPERTY), uint32('abcd')}) {
        EXPECT_EQ(Handle(what), "") << what;
        EXPECT_TRUE(fDock.TakeRequests().empty()) << what;
    }
    // Checked once after all the codes, so a failure from here on does not tell which code caused
    // it, unlike the two checks in the loop.
    EXPECT_EQ(fWindow->fAlwaysOnTopCheck->Value(), 1);
    EXPECT_EQ(fWindow->fDelaySlider->Value(), 7);
    EXPECT_EQ(fWindow->fDelaySlider->IsEnabled(), sliderEnabled);
    EXPECT_EQ(fWindow->fTabCount, 2);
    EXPECT_EQ(fWindow->fTabList->CountItems(), 2);
}

} // namespace
