// The program against a dock that misbehaves: one that accepts requests and never answers,
// one that answers a huge tab count, one that fails. The window still opens soon, every
// failure is printed when it happens, and a quit (a signal, a quit request, the close button)
// ends the process within a second whatever the dock is doing.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <AppDefs.h>
#include <CheckBox.h>
#include <ListView.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <TabView.h>
#include <WindowTesting.h>

#include "DockMessages.h"
#include "PrefsTestSupport.h"
#include "ProcessSignal.h"
#include "RemoteClick.h"
#include "TabsMessages.h"
#include "WaitBudget.h"

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// How soon the window must be shown against a dock that never answers.
const bigtime_t kWindowBound = 3000000;
// How soon a quit must end the process, whatever the dock does.
const bigtime_t kQuitBound = 1000000;

const char kWindowTitle[] = "Vantrel Preferences";
const char kProgramSignature[] = "application/x-vnd.Vantrel-Preferences";

// The program's environment: a ThreadSanitizer build would otherwise sleep a second at exit
// (its atexit_sleep_ms) while the window's thread is alive, and every quit would seem slow.
std::vector<std::string> ProgramEnvironment()
{
    const char* options = getenv("TSAN_OPTIONS");
    std::string value = options != NULL ? std::string(options) + " " : std::string();
    return {"TSAN_OPTIONS=" + value + "atexit_sleep_ms=0"};
}

// What the load reads, in its order.
const std::vector<std::string> kStartupReads = {
    "AutoHide",          "BackColor",    "HideEffectDelay",
    "AlwaysOnTop",       "DockLocation", "DrawOuterFrame",
    "TransparentMenus",  "ShowToolTips", "HideStandardDeskbar",
    "UseWindowShapping", "CountTabs",    "TabSameColor"};

// The properties of the start-up failure lines in output, in order; a line that is not
// followed by a reply's dump shows as "<no dump>".
std::vector<std::string> StartupFailures(const std::string& output)
{
    const std::string line = "error retrieving ";
    const std::string end = " settings\n";
    std::vector<std::string> properties;
    for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) {
        if (at != 0 && output[at - 1] != '\n')
            continue;
        size_t start = at + line.size();
        size_t stop = output.find(end, start);
        if (stop == std::string::npos)
            break;
        bool dumped = output.compare(stop + end.size(), 9, "BMessage:") == 0;
        properties.push_back(dumped ? output.substr(start, stop - start) : "<no dump>");
    }
    return properties;
}

// The ways a person or another program ends the program.
enum QuitKind
{
    kTerminateSignal,
    kInterruptSignal,
    kQuitRequest, // a quit request to the application, as another program sends it
    kCloseWindow  // what the window manager's close button does
};

const char* NameOf(QuitKind kind)
{
    switch (kind) {
    case kTerminateSignal:
        return "SIGTERM";
    case kInterruptSignal:
        return "SIGINT";
    case kQuitRequest:
        return "a quit request";
    case kCloseWindow:
        return "a close request";
    }
    return "?";
}

// Where a click lands on the "Tabs" tab and on the first row, as the window lays them out
// (a window of the same layout is built here, against the dock that runs).
struct TabsPagePoints
{
    BPoint tabsTab;
    BPoint firstRow;
};

TabsPagePoints PointsOfTheTabsPage()
{
    TabsPagePoints points;
    ::testing::internal::CaptureStdout();
    TestWindow* layout = new TestWindow(BRect(0, 0, 400, 250));
    ::testing::internal::GetCapturedStdout();
    BRect tab = layout->fTabView->TabFrame(1);
    points.tabsTab = WindowPoint(layout->fTabView,
                                 BPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
    BRect row = layout->fTabList->ItemFrame(0);
    points.firstRow = WindowPoint(layout->fTabList,
                                  BPoint((row.left + row.right) / 2, (row.top + row.bottom) / 2));
    layout->Quit();
    return points;
}

// Where a click lands on "Always on top" and on "Show Tooltips" of the Dock page.
struct DockPagePoints
{
    BPoint alwaysOnTop;
    BPoint toolTips;
};

DockPagePoints PointsOfTheDockPage()
{
    ::testing::internal::CaptureStdout();
    TestWindow* layout = new TestWindow(BRect(0, 0, 400, 250));
    ::testing::internal::GetCapturedStdout();
    DockPagePoints points;
    points.alwaysOnTop = WindowPoint(layout->fAlwaysOnTopCheck, BPoint(8, 8));
    points.toolTips = WindowPoint(layout->fToolTipsCheck, BPoint(8, 8));
    layout->Quit();
    return points;
}

// A click posted to the program's window as its display delivers one, without waiting for the
// window to take it: clicks queue up behind one that waits for the dock.
status_t PostClick(BPoint where)
{
    for (uint32 what : {uint32(B_MOUSE_DOWN), uint32(B_MOUSE_UP)}) {
        BMessage event = ClickEvent(what, where);
        status_t status = PreferencesProcess::PostToWindow(&event);
        if (status != B_OK)
            return status;
    }
    return B_OK;
}

// How many failed writes output reports, each with the dump of its reply.
size_t FailedWrites(const std::string& output)
{
    const std::string line = "error putting settings\nBMessage:";
    size_t count = 0;
    for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1))
        count++;
    return count;
}

// How many failure lines of a write output holds, whatever follows them.
size_t FailedLines(const std::string& output)
{
    size_t count = 0;
    for (size_t at = output.find("error putting settings\n"); at != std::string::npos;
         at = output.find("error putting settings\n", at + 1))
        count++;
    return count;
}

class BadDockTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        fProgram.Stop();
        fDock.Stop();
    }

    void StartDock(const BMessage& state)
    {
        ASSERT_TRUE(fDock.Start());
        ASSERT_EQ(fDock.SetState(state), B_OK);
    }

    // Quits the program that way and gives how long it took to end; -1 when it did not end
    // with its exit status 42.
    bigtime_t QuitAndTime(QuitKind kind)
    {
        bigtime_t sent = system_time();
        BMessage quit(B_QUIT_REQUESTED);
        switch (kind) {
        case kTerminateSignal:
            fProgram.Signal(SIGTERM);
            break;
        case kInterruptSignal:
            fProgram.Signal(SIGINT);
            break;
        case kQuitRequest:
            PreferencesProcess::PostToApplication(&quit);
            break;
        case kCloseWindow:
            PreferencesProcess::PostToWindow(&quit);
            break;
        }
        bigtime_t ended = 0;
        if (fProgram.WaitForExit(&ended) != 42)
            return -1;
        return ended - sent;
    }

    // Waits, a few seconds at most, until output reports that many failed writes.
    bool WaitForFailedWrites(size_t count)
    {
        for (bigtime_t deadline = system_time() + 10000000; system_time() < deadline;
             snooze(20000)) {
            if (FailedWrites(fProgram.Output()) >= count)
                return true;
        }
        return false;
    }

    RecordingDock fDock;
    PreferencesProcess fProgram;
};

TEST_F(BadDockTest, AgainstASilentDockTheWindowOpensSoonWithEveryFailurePrinted)
{
    StartDock(DockState(3));
    ASSERT_EQ(fDock.AddRule(0, "*", -2, kAnswerNever), B_OK);
    ASSERT_TRUE(fProgram.Start(ProgramEnvironment()));
    ASSERT_TRUE(fProgram.WaitForFirstFrame());
    EXPECT_LT(system_time() - fProgram.Started(), kWindowBound);

    // Printed by the time the window shows, in the order of the reads, each with its dump.
    EXPECT_THAT(StartupFailures(fProgram.Output()), ElementsAreArray(kStartupReads));
    EXPECT_GT(QuitAndTime(kQuitRequest), 0);
}

TEST_F(BadDockTest, AgainstADockThatAnswersLateTheLoadStopsWaitingSoon)
{
    StartDock(DockState(3));
    ASSERT_EQ(fDock.AddRule(0, "*", -2, kAnswerLate), B_OK);
    ASSERT_TRUE(fProgram.Start(ProgramEnvironment()));
    ASSERT_TRUE(fProgram.WaitForFirstFrame());
    EXPECT_LT(system_time() - fProgram.Started(), kWindowBound);

    // The first reads get their late answers; once the load has waited long enough it gives
    // up on the rest, which fail in their order.
    std::vector<std::string> failed = StartupFailures(fProgram.Output());
    ASSERT_FALSE(failed.empty());
    ASSERT_LT(failed.size(), kStartupReads.size());
    EXPECT_THAT(failed, ElementsAreArray(kStartupReads.end() - failed.size(), kStartupReads.end()));
    EXPECT_GT(QuitAndTime(kQuitRequest), 0);
}

TEST_F(BadDockTest, ASignalDuringTheLoadEndsTheProgramAtOnce)
{
    SKIP_WHERE_SIGNALS_ARE_UNRELIABLE();
    for (QuitKind kind : {kTerminateSignal, kInterruptSignal}) {
        StartDock(DockState(3));
        ASSERT_EQ(fDock.AddRule(0, "*", -2, kAnswerNever), B_OK);
        ASSERT_TRUE(fProgram.Start(ProgramEnvironment()));
        // The first read is waiting for its answer.
        ASSERT_EQ(fDock.WaitForRequests(1).size(), 1u);

        bigtime_t took = QuitAndTime(kind);
        EXPECT_GT(took, 0) << NameOf(kind);
        EXPECT_LT(took, kQuitBound) << NameOf(kind);
        // The reads it gave up on are reported all the same.
        EXPECT_THAT(StartupFailures(fProgram.Output()), ElementsAreArray(kStartupReads))
            << NameOf(kind);
        fProgram.Stop();
        fDock.Stop();
    }
}

TEST_F(BadDockTest, AQuitWhileAClickWaitsForTheDockEndsTheProgramWithinASecond)
{
    for (QuitKind kind : {kTerminateSignal, kInterruptSignal, kQuitRequest, kCloseWindow}) {
        if (!kSignalsReachTheirHandlers && (kind == kTerminateSignal || kind == kInterruptSignal))
            continue;
        StartDock(DockState(3));
        ASSERT_EQ(fDock.AddRule(B_SET_PROPERTY, "AlwaysOnTop", -1, kAnswerNever), B_OK);
        ASSERT_TRUE(fProgram.Start(ProgramEnvironment()));
        ASSERT_TRUE(fProgram.WaitForFirstFrame());
        fDock.TakeRequests();

        // What a click on "Always on top" posts; the window then waits for the dock.
        BMessage click(MSG_ALWAYS_ON_TOP);
        ASSERT_EQ(PreferencesProcess::PostToWindow(&click), B_OK);
        ASSERT_EQ(fDock.WaitForRequests(1).size(), 1u);

        bigtime_t took = QuitAndTime(kind);
        EXPECT_GT(took, 0) << NameOf(kind);
        EXPECT_LT(took, kQuitBound) << NameOf(kind);
        EXPECT_THAT(fProgram.Output(), HasSubstr("error putting settings\nBMessage:"))
            << NameOf(kind);
        fProgram.Stop();
        fDock.Stop();
    }
}

TEST_F(BadDockTest, AHugeTabCountFillsTheListAndASignalStillEndsTheProgramAtOnce)
{
    SKIP_WHERE_SIGNALS_ARE_UNRELIABLE();
    BMessage state = DockState(0);
    state.AddInt32("GeneratedTabs", 200000);
    StartDock(state);
    ASSERT_TRUE(fProgram.Start(ProgramEnvironment()));
    // The ten dock-wide reads and the count, then a good part of the names.
    int32 names = 0;
    ASSERT_EQ(fDock.WaitForRequests(11 + 2000, &names).size(), 11u);
    ASSERT_GE(names, 2000);

    bigtime_t took = QuitAndTime(kTerminateSignal);
    EXPECT_GT(took, 0);
    EXPECT_LT(took, kQuitBound);
    // The names it did not read fail silently; the read after them is reported.
    EXPECT_THAT(StartupFailures(fProgram.Output()), ElementsAreArray({"TabSameColor"}));
}

TEST_F(BadDockTest, FailuresAndTraceLinesReachAPipeWhenTheyHappen)
{
    StartDock(DockState(3));
    TabsPagePoints points = PointsOfTheTabsPage();
    fDock.TakeRequests();
    ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "HideEffectDelay", -1, kAnswerError), B_OK);
    ASSERT_EQ(fDock.AddRule(B_SET_PROPERTY, "AlwaysOnTop", -1, kAnswerError), B_OK);
    fProgram.OutputToPipe();
    ASSERT_TRUE(fProgram.Start(ProgramEnvironment()));

    // Each failure comes with the whole dump of the reply, which ends with its "error" field,
    // while the program runs on.
    std::string output = fProgram.ReadOutputUntil("type='LONG'");
    EXPECT_EQ(output.rfind("error retrieving HideEffectDelay settings\nBMessage: what = RPLY", 0),
              0u)
        << output;

    size_t before = output.size();
    BMessage click(MSG_ALWAYS_ON_TOP);
    ASSERT_EQ(PreferencesProcess::PostToWindow(&click), B_OK);
    output = fProgram.ReadOutputUntil("type='LONG'", before);
    EXPECT_EQ(output.find("error putting settings\nBMessage: what = RPLY", before), before)
        << output;

    // Selecting tab 0, whose handles are alpha-blended, prints its trace line.
    before = output.size();
    ASSERT_EQ(RemoteClick(kProgramSignature, kWindowTitle, points.tabsTab), B_OK);
    ASSERT_EQ(RemoteClick(kProgramSignature, kWindowTitle, points.firstRow), B_OK);
    output = fProgram.ReadOutputUntil("\n", before);
    EXPECT_EQ(output.substr(before), "1\n");

    EXPECT_GT(QuitAndTime(kQuitRequest), 0);
}

// The delete confirmation keeps the window's thread in the alert until it is answered; a quit
// asked for meanwhile closes the alert as unanswered (nothing is deleted) and then the window.
TEST_F(BadDockTest, AQuitWhileTheDeleteConfirmationIsOpenEndsTheProgramWithinASecond)
{
    for (QuitKind kind : {kTerminateSignal, kInterruptSignal, kQuitRequest}) {
        if (!kSignalsReachTheirHandlers && kind != kQuitRequest)
            continue;
        StartDock(DockState(3));
        TabsPagePoints points = PointsOfTheTabsPage();
        ASSERT_TRUE(fProgram.Start(ProgramEnvironment()));
        ASSERT_TRUE(fProgram.WaitForFirstFrame());
        ASSERT_EQ(RemoteClick(kProgramSignature, kWindowTitle, points.tabsTab), B_OK);
        ASSERT_EQ(RemoteClick(kProgramSignature, kWindowTitle, points.firstRow), B_OK);
        fDock.TakeRequests();
        BMessage remove(MSG_TAB_DELETE);
        ASSERT_EQ(PreferencesProcess::PostToWindow(&remove), B_OK);
        // The alert is up once the application counts two windows.
        int32 windows = 0;
        for (bigtime_t deadline = system_time() + 5000000; windows < 2 && system_time() < deadline;
             snooze(10000)) {
            BMessage count(B_COUNT_PROPERTIES);
            count.AddSpecifier("Window");
            BMessage reply;
            if (BMessenger(kProgramSignature).SendMessage(&count, &reply, 1000000, 1000000) ==
                B_OK) {
                reply.FindInt32("result", &windows);
            }
        }
        ASSERT_EQ(windows, 2) << NameOf(kind);

        bigtime_t took = QuitAndTime(kind);
        EXPECT_GT(took, 0) << NameOf(kind);
        EXPECT_LT(took, kQuitBound) << NameOf(kind);
        EXPECT_TRUE(fDock.TakeRequests().empty()) << NameOf(kind) << ": nothing is deleted";
        fProgram.Stop();
        fDock.Stop();
    }
}

// Clicks queued while the dock is stopped: the first waits for the dock once, the rest fail
// at once with their lines, so that a close queued behind them is taken soon.
TEST_F(BadDockTest, ClicksQueuedAgainstAStoppedDockDoNotHoldUpAClose)
{
    const size_t kClicks = 20;
    StartDock(DockState(3));
    DockPagePoints points = PointsOfTheDockPage();
    ASSERT_TRUE(fProgram.Start(ProgramEnvironment()));
    ASSERT_TRUE(fProgram.WaitForFirstFrame());
    ASSERT_TRUE(fDock.Signal(SIGSTOP));
    // The window takes posted events as fast as it handles them, so the clicks and the close
    // are timed together, as a person clicking away and then closing waits for them.
    bigtime_t clicked = system_time();
    for (size_t click = 0; click < kClicks; click++)
        ASSERT_EQ(PostClick(points.alwaysOnTop), B_OK);
    BMessage close(B_QUIT_REQUESTED);
    ASSERT_EQ(PreferencesProcess::PostToWindow(&close), B_OK);
    bigtime_t ended = 0;
    EXPECT_EQ(fProgram.WaitForExit(&ended), 42);
    // Each click waiting its turn would take ten seconds.
    EXPECT_LT(ended - clicked, 3000000);
    // Every click taken before the close printed its failure, each with its reply.
    std::string output = fProgram.Output();
    EXPECT_GE(FailedLines(output), 1u) << output;
    EXPECT_EQ(FailedWrites(output), FailedLines(output)) << output;
    ASSERT_TRUE(fDock.Signal(SIGCONT));
}

// Once the stopped dock wakes, a later click reaches it again, and a write that was left
// unanswered (and took effect late) is read back, so that the window shows what the dock
// holds.
TEST_F(BadDockTest, AfterTheDockWakesClicksReachItAndTheWindowShowsWhatItHolds)
{
    StartDock(DockState(3));
    DockPagePoints points = PointsOfTheDockPage();
    ASSERT_TRUE(fProgram.Start(ProgramEnvironment()));
    ASSERT_TRUE(fProgram.WaitForFirstFrame());
    fDock.TakeRequests();

    // Four clicks: the window ends where it began, but the first one's write, which timed
    // out, reaches the dock when it wakes.
    ASSERT_TRUE(fDock.Signal(SIGSTOP));
    for (int click = 0; click < 4; click++)
        ASSERT_EQ(PostClick(points.alwaysOnTop), B_OK);
    ASSERT_TRUE(WaitForFailedWrites(4)) << fProgram.Output();
    ASSERT_TRUE(fDock.Signal(SIGCONT));

    // Clicks on another control until one reaches the dock again, and until the write left
    // unanswered is read back (after that click, or by the window itself, whichever comes
    // first). A take that the waking dock answers too late loses nothing: the next gets it.
    std::vector<std::string> requests;
    bool reached = false;
    bool reread = false;
    for (bigtime_t deadline = system_time() + 10000000;
         !(reached && reread) && system_time() < deadline;) {
        if (!reached) {
            ASSERT_EQ(PostClick(points.toolTips), B_OK);
        }
        snooze(200000);
        for (const std::string& request : fDock.TakeRequests()) {
            requests.push_back(request);
            reached = reached || request.rfind("PSET ShowToolTips", 0) == 0;
            reread = reread || request == "PGET AlwaysOnTop Window=Dock";
        }
    }
    ASSERT_TRUE(reached) << Join(requests);
    EXPECT_TRUE(reread) << Join(requests);

    // What the dock holds: the last write that reached it, else its state's value.
    const std::string kWrite = "PSET AlwaysOnTop Window=Dock data=bool:";
    std::string held = "true";
    for (const std::string& request : requests) {
        if (request.rfind(kWrite, 0) == 0)
            held = request.substr(kWrite.size());
    }
    // The box shows the dock's value now, so the next click turns it the other way.
    ASSERT_EQ(PostClick(points.alwaysOnTop), B_OK);
    EXPECT_THAT(fDock.WaitForRequests(1),
                ElementsAreArray({kWrite + (held == "true" ? "false" : "true")}))
        << Join(requests);
    EXPECT_GT(QuitAndTime(kQuitRequest), 0);
}

// The window in this process, shown on the offscreen display, counting the reminders it is
// sent to catch up with the dock.
class RemindedWindow : public TestWindow
{
public:
    using TestWindow::TestWindow;

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kMsgRetryDock)
            fReminders++;
        TestWindow::MessageReceived(message);
    }

    std::atomic<int> fReminders{0};
};

class WokenDockTest : public PrefsTest
{
protected:
    void SetUp() override
    {
        StartDock(DockState(3));
        ::testing::internal::CaptureStdout();
        fReminded = new RemindedWindow(BRect(0, 0, 400, 250));
        fWindow = fReminded;
        ::testing::internal::GetCapturedStdout();
        fDock.TakeRequests();
        ShowWindow();
        ASSERT_EQ(BPrivate::WindowTesting::WaitForIdle(fWindow), B_OK);
    }

    void TearDown() override
    {
        fDock.Signal(SIGCONT);
        PrefsTest::TearDown();
    }

    int32 AlwaysOnTopValue()
    {
        fWindow->Lock();
        int32 value = fWindow->fAlwaysOnTopCheck->Value();
        fWindow->Unlock();
        return value;
    }

    // The requests the dock receives within a few seconds of quiet.
    std::vector<std::string> RequestsWhileIdle()
    {
        snooze(3 * kProbePause);
        return fDock.TakeRequests();
    }

    RemindedWindow* fReminded = nullptr;
};

TEST_F(WokenDockTest, AWindowThatKeepsUpWithAHealthyDockIsNeverReminded)
{
    BPoint where = WindowPointOfCenter(fWindow->fAlwaysOnTopCheck);
    ASSERT_EQ(BPrivate::WindowTesting::Click(fWindow, where), B_OK);
    EXPECT_THAT(RequestsWhileIdle(),
                ElementsAreArray({"PSET AlwaysOnTop Window=Dock data=bool:false"}));
    EXPECT_EQ(fReminded->fReminders.load(), 0);
}

// Clicks while the dock is stopped, then nothing: once it wakes, the window reads back the
// write that reached it late and shows what it holds, and then stops asking.
TEST_F(WokenDockTest, AfterTheDockWakesTheWindowShowsWhatItHoldsWithoutAClick)
{
    BPoint where = WindowPointOfCenter(fWindow->fAlwaysOnTopCheck);
    ASSERT_TRUE(fDock.Signal(SIGSTOP));
    // The first click's write waits for the dock in vain and reaches it when it wakes; the
    // three others fail at once. The box ends where it began, the dock the other way.
    ::testing::internal::CaptureStdout();
    status_t clicked = B_OK;
    for (int click = 0; click < 4 && clicked == B_OK; click++)
        clicked = BPrivate::WindowTesting::Click(fWindow, where);
    std::string output = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(clicked, B_OK);
    EXPECT_EQ(FailedWrites(output), 4u) << output;
    ASSERT_EQ(AlwaysOnTopValue(), B_CONTROL_ON);
    ASSERT_TRUE(fDock.Signal(SIGCONT));

    std::vector<std::string> requests;
    const std::string kReread = "PGET AlwaysOnTop Window=Dock";
    for (bigtime_t deadline = system_time() + 10000000;
         !::testing::Matches(::testing::Contains(kReread))(requests) && system_time() < deadline;
         snooze(50000)) {
        std::vector<std::string> taken = fDock.TakeRequests();
        requests.insert(requests.end(), taken.begin(), taken.end());
    }
    ASSERT_THAT(requests, ::testing::Contains(kReread)) << Join(requests);
    EXPECT_THAT(requests, ::testing::Contains("PSET AlwaysOnTop Window=Dock data=bool:false"))
        << Join(requests);
    ASSERT_EQ(BPrivate::WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_EQ(AlwaysOnTopValue(), B_CONTROL_OFF) << Join(requests);

    // Nothing is left to confirm: the window asks nothing more and is no longer reminded
    // (one reminder may have been on its way).
    int reminders = fReminded->fReminders.load();
    EXPECT_GT(reminders, 0);
    EXPECT_THAT(RequestsWhileIdle(), ::testing::IsEmpty());
    EXPECT_LE(fReminded->fReminders.load(), reminders + 1);
}

// While the dock stays stopped, the window probes it by itself, and each probe holds the
// window (its redrawing, the next click) only briefly: a person who leaves the window alone
// does not see it freeze for a request's whole wait again and again.
TEST_F(WokenDockTest, ProbesOfAStoppedDockHoldTheWindowOnlyBriefly)
{
    BPoint where = WindowPointOfCenter(fWindow->fAlwaysOnTopCheck);
    ASSERT_TRUE(fDock.Signal(SIGSTOP));
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(BPrivate::WindowTesting::Click(fWindow, where), B_OK);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(BPrivate::WindowTesting::WaitForIdle(fWindow), B_OK);

    int before = fReminded->fReminders.load();
    bigtime_t longest = 0;
    for (bigtime_t end = system_time() + 3 * kProbePause; system_time() < end; snooze(10000)) {
        bigtime_t start = system_time();
        fWindow->Lock();
        longest = std::max(longest, system_time() - start);
        fWindow->Unlock();
    }
    EXPECT_GT(fReminded->fReminders.load(), before) << "the window did not probe by itself";
    EXPECT_LT(longest, kRequestWait / 2) << "us that a probe held the window";
}

} // namespace

namespace {

// The tests' own view of the dock's log: a take whose answer comes too late (the dock was
// stopped, or slow to wake) loses nothing, the next take gets it.
TEST(RecordingDockLogTest, ATakeThatTimedOutLosesNoRequest)
{
    RecordingDock dock;
    ASSERT_TRUE(dock.Start());
    ASSERT_EQ(dock.SetState(DockState(1)), B_OK);
    BMessage read(B_GET_PROPERTY);
    read.AddSpecifier("AutoHide");
    read.AddSpecifier("Window", "Dock");
    BMessage reply;
    ASSERT_EQ(BMessenger("application/x-vnd.Be-TSKB").SendMessage(&read, &reply, 3000000, 3000000),
              B_OK);

    ASSERT_TRUE(dock.Signal(SIGSTOP));
    EXPECT_THAT(dock.TakeRequests(), ElementsAreArray({"<the recording dock did not answer>"}));
    ASSERT_TRUE(dock.Signal(SIGCONT));
    // The dock has taken the late request by the time it answers the next one.
    EXPECT_THAT(dock.TakeRequests(), ElementsAreArray({"PGET AutoHide Window=Dock"}));
    EXPECT_THAT(dock.TakeRequests(), ::testing::IsEmpty());
}

} // namespace
