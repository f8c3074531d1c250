// Starting the program as a person does: a second start while it runs hands over to the
// running one and ends at once with status 0 (the program is single-launch); a DISPLAY that
// names no reachable X server is an error, said in one line, not a window drawn unseen.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <AppDefs.h>
#include <Message.h>
#include <OS.h>

#include "LaunchSupport.h"
#include "PrefsTestSupport.h"

namespace {

class LaunchTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        fFirst.Stop();
        fDock.Stop();
    }

    RecordingDock fDock;
    PreferencesProcess fFirst;
};

TEST_F(LaunchTest, ASecondStartHandsOverToTheRunningProgramAndEndsAtOnce)
{
    ASSERT_TRUE(fDock.Start());
    ASSERT_TRUE(fFirst.Start({}));
    ASSERT_TRUE(fFirst.WaitForFirstFrame());

    // It used to print "already running" and end with status 1.
    FinishedRun second = RunPreferences({});
    EXPECT_EQ(second.status, 0) << second.output;
    // One line says why it ended at once, naming the process that carries on.
    EXPECT_THAT(second.output,
                testing::MatchesRegex("vantrel-preferences: already running as process [0-9]+; "
                                      "that one carries on\n"));
    EXPECT_LT(second.took, 3000000);

    // The first one runs on, as it was.
    BMessage count(B_COUNT_PROPERTIES);
    count.AddSpecifier("Window");
    EXPECT_EQ(PreferencesProcess::SendToApplication(&count), B_OK);
    BMessage quit(B_QUIT_REQUESTED);
    PreferencesProcess::SendToApplication(&quit);
    EXPECT_EQ(fFirst.WaitForExit(), 42);
}

TEST_F(LaunchTest, AnUnreachableDisplayIsAnErrorOfOneLine)
{
    ASSERT_TRUE(fDock.Start());
    const struct
    {
        std::vector<std::string> environment;
        std::string said;
    } cases[] = {
        // It used to say it draws offscreen, and run unseen for ever.
        {{"-u", "BE_DISPLAY", "DISPLAY=/nonexistent/x-socket:0"},
         "vantrel-preferences: cannot open display \"/nonexistent/x-socket:0\"\n"},
        {{"-u", "DISPLAY", "BE_DISPLAY=x11"},
         "vantrel-preferences: BE_DISPLAY=x11 but DISPLAY is not set\n"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.said);
        FinishedRun run = RunPreferences(testCase.environment);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, testCase.said);
        EXPECT_LT(run.took, 3000000);
    }
}

} // namespace
