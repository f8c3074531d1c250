// The program as a process: it opens its window with or without a dock, and ends with exit
// status 42 when the window is closed or the application is asked to quit.

#include <string>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <Message.h>

#include "PrefsTestSupport.h"

namespace {

// A test may start the program with a dock or without one. The fixture's member objects hold the
// processes, so a failed assertion still ends them through TearDown().
class LifecycleTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The program goes first, so it does not outlive the dock it talks to. Stopping a process
        // that has already ended, or was not started, does no harm.
        fProgram.Stop();
        fDock.Stop();
    }

    // A failed assertion here leaves only this helper; the test then stops at its own check of
    // WaitForFirstFrame().
    void Start() { ASSERT_TRUE(fProgram.Start({})); }
    bool WaitForFirstFrame() { return fProgram.WaitForFirstFrame(); }
    int WaitForExit() { return fProgram.WaitForExit(); }
    std::string Output() { return fProgram.Output(); }

    static status_t SendToApplication(BMessage* message)
    {
        return PreferencesProcess::SendToApplication(message);
    }

    RecordingDock fDock;
    PreferencesProcess fProgram;
};

TEST_F(LifecycleTest, ClosingTheWindowEndsTheProcessWith42)
{
    ASSERT_TRUE(fDock.Start());
    ASSERT_EQ(fDock.SetState(DockState(3)), B_OK);
    Start();
    ASSERT_TRUE(WaitForFirstFrame());
    // The load makes 12 requests plus one for each tab: 15 for three tabs here, 13 for the one tab
    // in ArgumentsAreIgnored.
    EXPECT_EQ(fDock.TakeRequests().size(), 15u);

    // What the close button does: a quit request to the window itself.
    BMessage close(B_QUIT_REQUESTED);
    close.AddSpecifier("Window", "Vantrel Preferences");
    // The returned status is not checked, because the program may end before it answers; the exit
    // status decides.
    SendToApplication(&close);
    EXPECT_EQ(WaitForExit(), 42);
    EXPECT_EQ(Output(), "");
}

TEST_F(LifecycleTest, AQuitRequestToTheApplicationEndsIt)
{
    ASSERT_TRUE(fDock.Start());
    ASSERT_EQ(fDock.SetState(DockState(1)), B_OK);
    Start();
    ASSERT_TRUE(WaitForFirstFrame());

    BMessage quit(B_QUIT_REQUESTED);
    SendToApplication(&quit);
    EXPECT_EQ(WaitForExit(), 42);
}

TEST_F(LifecycleTest, WithNoDockTheWindowStillOpens)
{
    Start();
    ASSERT_TRUE(WaitForFirstFrame());

    BMessage quit(B_QUIT_REQUESTED);
    SendToApplication(&quit);
    EXPECT_EQ(WaitForExit(), 42);

    std::string output = Output();
    size_t lines = 0;
    // Counts the failed requests: with no tabs to ask about, the 12 fixed ones remain.
    for (size_t at = output.find("error retrieving "); at != std::string::npos;
         at = output.find("error retrieving ", at + 1))
        lines++;
    EXPECT_EQ(lines, 12u) << output;
    // Searching backwards from position 0 can match only at the start, so this checks which error
    // comes first.
    EXPECT_EQ(output.rfind("error retrieving AutoHide settings\n", 0), 0u) << output;
    EXPECT_NE(output.find("error retrieving TabSameColor settings\n"), std::string::npos);
}

TEST_F(LifecycleTest, ArgumentsAreIgnored)
{
    ASSERT_TRUE(fDock.Start());
    ASSERT_EQ(fDock.SetState(DockState(1)), B_OK);
    ASSERT_TRUE(fProgram.Start({}, {"--help", "/etc/hostname", "-x"}));
    ASSERT_TRUE(WaitForFirstFrame());
    EXPECT_EQ(fDock.TakeRequests().size(), 13u);

    BMessage quit(B_QUIT_REQUESTED);
    SendToApplication(&quit);
    EXPECT_EQ(WaitForExit(), 42);
    EXPECT_EQ(Output(), "");
}

} // namespace
