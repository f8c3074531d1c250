// Put and the tab queries: how a request is completed, sent and judged, and what each
// operation gives and prints when the dock fails it, answers badly, or never answers.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DockProtocol.h"
#include "PrefsTestSupport.h"
#include "WaitBudget.h"

using ::testing::ElementsAre;

namespace {

// Each test gets a running dock and a window built against it. The tests compare whole lists from
// TakeRequests, so they rely on the dock's record being empty when SetUp ends.
class TransportTest : public PrefsTest
{
protected:
    void SetUp() override
    {
        StartDock(DockState(3));
        BuildWindow();
    }

    // Puts a write of "AlwaysOnTop" and returns what Put printed.
    std::string PutAlwaysOnTop(bool* result, BMessage* sent = nullptr)
    {
        BMessage write(B_SET_PROPERTY);
        // The helper names only the property and its value. The "Window=Dock" that Describe shows
        // later must therefore have been added by Put.
        write.AddSpecifier(kAlwaysOnTop);
        write.AddBool(kData, false);
        ::testing::internal::CaptureStdout();
        *result = fWindow->Put(&write);
        // The copy is taken after Put returns, so it shows what Put did to the caller's message.
        if (sent != nullptr)
            *sent = write;
        // This ends the capture begun just before Put. Google Test allows one stdout capture at a
        // time, so a test must not call the helper inside a capture of its own.
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(TransportTest, PutCompletesTheCallersMessageWithTheDocksWindow)
{
    bool result = false;
    BMessage sent;
    EXPECT_EQ(PutAlwaysOnTop(&result, &sent), "");
    EXPECT_TRUE(result);
    EXPECT_EQ(Describe(sent), "PSET AlwaysOnTop Window=Dock data=bool:false");
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PSET AlwaysOnTop Window=Dock data=bool:false"));
}

TEST_F(TransportTest, EveryKindOfFailedWriteIsPrintedWithTheReply)
{
    for (RecordingMode mode : {kAnswerError, kAnswerWithoutError}) {
        // The window from SetUp outlives the restart, so each round also needs Put to reach the
        // new dock.
        fDock.Stop();
        StartDock(DockState(3));
        // The third argument is the tab's index; -1 goes with a property of the dock itself, as
        // AlwaysOnTop is.
        ASSERT_EQ(fDock.AddRule(B_SET_PROPERTY, "AlwaysOnTop", -1, mode), B_OK);
        bool result = true;
        BMessage sent;
        std::string output = PutAlwaysOnTop(&result, &sent);
        EXPECT_FALSE(result) << mode;
        // rfind with position 0 can match only at the start, so a result of 0 means the output
        // begins with this text. The rest of the printed reply is left open.
        EXPECT_EQ(output.rfind("error putting settings\nBMessage", 0), 0u) << output;
        // The specifier stays on the caller's message whatever the outcome.
        EXPECT_EQ(Describe(sent), "PSET AlwaysOnTop Window=Dock data=bool:false");
    }
}

TEST_F(TransportTest, WithoutADockEveryRequestFailsAtOnce)
{
    fDock.Stop();
    bool result = true;
    std::string output = PutAlwaysOnTop(&result);
    EXPECT_FALSE(result);
    EXPECT_EQ(output.rfind("error putting settings\n", 0), 0u) << output;

    ::testing::internal::CaptureStdout();
    // Unlike Put, the tab queries print nothing when there is no dock: the caller learns of the
    // failure only from the value returned.
    EXPECT_EQ(BString(fWindow->TabFetchName(0)), BString("{error fetching name}"));
    EXPECT_FALSE(fWindow->TabFetchAlphaHandles(0));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(TransportTest, ADockThatNeverAnswersFailsTheRequestAfterTheBound)
{
    // The rule silences only writes of AlwaysOnTop. Reads are still answered, which lets the later
    // probe succeed.
    ASSERT_EQ(fDock.AddRule(B_SET_PROPERTY, "AlwaysOnTop", -1, kAnswerNever), B_OK);
    bool result = true;
    std::string output = PutAlwaysOnTop(&result);
    EXPECT_FALSE(result);
    EXPECT_EQ(output.rfind("error putting settings\n", 0), 0u) << output;
    // Empties the record of the unanswered write, so that the list checked at the end holds only
    // what was sent after it.
    fDock.TakeRequests();

    // The dock is taken to be hung: the next request fails at once, with its usual lines,
    // and is not sent.
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(fWindow->Fetch(kDock, kShowToolTips, -1));
    EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind(
                  "error retrieving ShowToolTips settings\nBMessage: what = NONE", 0),
              0u);

    // After a pause, a probe finds the dock answering, and the window carries on.
    snooze(kProbePause);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(fWindow->Fetch(kDock, kShowToolTips, -1));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // The test never asks for AutoHide: that request is the probe, sent ahead of the real one.
    // ShowToolTips was fetched twice but appears once, which proves that the first fetch was not
    // sent.
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PGET AutoHide Window=Dock", "PGET ShowToolTips Window=Dock"));
}

TEST_F(TransportTest, EachRequestFindsTheDockAfresh)
{
    bool result = false;
    PutAlwaysOnTop(&result);
    EXPECT_TRUE(result);

    fDock.Stop();
    StartDock(DockState(3));
    PutAlwaysOnTop(&result);
    EXPECT_TRUE(result);
    // Two writes were made but one is listed, since the first went to the dock that was stopped.
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PSET AlwaysOnTop Window=Dock data=bool:false"));
}

TEST_F(TransportTest, TabQueriesAskForOnePropertyOfOneTab)
{
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(fWindow->TabFetchName(2), BString("Tab 2"));
    EXPECT_TRUE(fWindow->TabFetchAutoHide(1));
    EXPECT_TRUE(fWindow->TabFetchCpuBars(2));
    EXPECT_TRUE(fWindow->TabFetchAlphaHandles(0));
    EXPECT_FALSE(fWindow->TabFetchAlphaHandles(1));
    rgb_color color = fWindow->TabFetchColor(2);
    // The one trace line per successful read of the handles' flag.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "1\n0\n");

    // Each channel differs from the failure colour (0, 0, 0, 255), so these values can only have
    // come from the dock.
    EXPECT_EQ(color.red, 102);
    EXPECT_EQ(color.green, 52);
    EXPECT_EQ(color.blue, 2);
    EXPECT_EQ(color.alpha, 77);
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PGET Name tab[2] Window=Dock", "PGET AutoHide tab[1] Window=Dock",
                            "PGET DrawCpuUsageBars tab[2] Window=Dock",
                            "PGET DoAlphaBlendedActiveHandles tab[0] Window=Dock",
                            "PGET DoAlphaBlendedActiveHandles tab[1] Window=Dock",
                            "PGET FrameColor tab[2] Window=Dock"));
}

TEST_F(TransportTest, TabQueriesGiveTheirFailureValuesSilently)
{
    // The name tells two kinds of failure apart: the first two modes count as a failed request and
    // give the error text, while the last two give an empty name because the reply holds no usable
    // value.
    struct
    {
        RecordingMode mode;
        const char* name;
    } cases[] = {{kAnswerError, "{error fetching name}"},
                 {kAnswerWithoutError, "{error fetching name}"},
                 {kAnswerWithoutResponse, ""},
                 {kAnswerWrongType, ""}};
    for (const auto& test : cases) {
        fDock.Stop();
        BMessage state = DockState(1);
        // Every flag of tab 0 on, so that false can only be the failure value.
        BMessage tab;
        tab.AddString("Name", "Tab 0");
        tab.AddBool("AutoHide", true);
        tab.AddBool("DrawCpuUsageBars", true);
        tab.AddBool("DoAlphaBlendedActiveHandles", true);
        SetStateColor(&tab, "FrameColor", Color(9, 9, 9, 9));
        // AddMessage appends, so without this the tab made by DockState(1) would stay at index 0
        // and the one built here would never be asked about.
        state.RemoveName("tab");
        state.AddMessage("tab", &tab);
        StartDock(state);
        // One rule for each property that the five queries read, all for tab 0, so that no query
        // gets a good answer.
        ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "Name", 0, test.mode), B_OK);
        ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "AutoHide", 0, test.mode), B_OK);
        ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "DrawCpuUsageBars", 0, test.mode), B_OK);
        ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "DoAlphaBlendedActiveHandles", 0, test.mode), B_OK);
        ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "FrameColor", 0, test.mode), B_OK);

        ::testing::internal::CaptureStdout();
        EXPECT_EQ(fWindow->TabFetchName(0), BString(test.name)) << test.mode;
        EXPECT_FALSE(fWindow->TabFetchAutoHide(0)) << test.mode;
        EXPECT_FALSE(fWindow->TabFetchCpuBars(0)) << test.mode;
        EXPECT_FALSE(fWindow->TabFetchAlphaHandles(0)) << test.mode;
        // Failure gives opaque black in all four modes; the dock's own colour, 9 in every channel,
        // would show at once.
        rgb_color color = fWindow->TabFetchColor(0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << test.mode;
        EXPECT_EQ(color.red, 0);
        EXPECT_EQ(color.green, 0);
        EXPECT_EQ(color.blue, 0);
        EXPECT_EQ(color.alpha, 255);
    }
}

} // namespace
