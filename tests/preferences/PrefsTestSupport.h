// What the preferences tests share: a private roster and an application object for the
// test process, the recording dock in a process of its own, a readable form of the requests
// it received, and a window whose members the tests may look at.
#ifndef PREFS_TEST_SUPPORT_H
#define PREFS_TEST_SUPPORT_H

#include <sys/types.h>

#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <GraphicsDefs.h>
#include <Message.h>

#include "PWindow.h"

class BWindow;
#include "RecordingDock.h"

// The window under test, with its members in reach: the window names this class its friend.
class TestWindow : public PWindow
{
public:
    using PWindow::PWindow;

    using PWindow::fAlphaHandlesCheck;
    using PWindow::fAlwaysOnTopCheck;
    using PWindow::fAutoHideCheck;
    using PWindow::fBackColorControl;
    using PWindow::fBottomRadio;
    using PWindow::fCpuBarsCheck;
    using PWindow::fCreateButton;
    using PWindow::fDelaySlider;
    using PWindow::fDeleteButton;
    using PWindow::fDockBox;
    using PWindow::fDockTab;
    using PWindow::fFrameColorControl;
    using PWindow::fHideDeskbarCheck;
    using PWindow::fLeftRadio;
    using PWindow::fOuterFrameCheck;
    using PWindow::fRightRadio;
    using PWindow::fSameColorCheck;
    using PWindow::fTabAutoHideCheck;
    using PWindow::fTabCount;
    using PWindow::fTabList;
    using PWindow::fTabNameControl;
    using PWindow::fTabsBox;
    using PWindow::fTabScroll;
    using PWindow::fTabsTab;
    using PWindow::fTabView;
    using PWindow::fToolTipsCheck;
    using PWindow::fTopRadio;
    using PWindow::fTransparentMenusCheck;
    using PWindow::fWindowShapingCheck;

    // The names of the rows of the tab list, in order.
    std::vector<std::string> RowNames() const;
    // Hands the message to the window's handler on the calling thread, which must hold the
    // window's lock (the window is locked by the thread that built it until it is shown).
    void Handle(uint32 what);
};

// The recording dock, started as a process of its own in the test's roster.
class RecordingDock
{
public:
    ~RecordingDock() { Stop(); }

    // Starts the dock and waits (a few seconds at most) until it answers.
    bool Start();
    void Stop();

    status_t SetState(const BMessage& state);
    status_t AddRule(uint32 what, const char* property, int32 index, RecordingMode mode);
    // Every request received since the last call, described by Describe(), oldest first.
    // generated: the number of requests about generated tabs among them.
    std::vector<std::string> TakeRequests(int32* generated = nullptr);
    // Waits (a few seconds at most) until that many requests have arrived since the last
    // TakeRequests(), requests about generated tabs included; gives them.
    std::vector<std::string> WaitForRequests(size_t count, int32* generated = nullptr);
    // Sends the dock's process a signal: SIGSTOP hangs it with its requests unread, SIGCONT
    // wakes it.
    bool Signal(int signalNumber) const
    {
        return fProcess > 0 && kill(fProcess, signalNumber) == 0;
    }

private:
    status_t _Send(BMessage* message, BMessage* reply);

    pid_t fProcess = -1;
    // How many requests, and requests about generated tabs, were taken from this dock.
    int64 fTaken = 0;
    int32 fGeneratedTaken = 0;
};

// The program itself, started as a process in the test's roster with its standard output
// in a file and the display's first-frame line on a pipe; killed at the end if still running.
class PreferencesProcess
{
public:
    ~PreferencesProcess() { Stop(); }

    // Before Start(): standard output goes to a pipe, read by ReadOutputUntil(), rather
    // than to a file.
    void OutputToPipe() { fOutputToPipe = true; }
    // extraEnvironment: "NAME=value" entries added to the test's own environment.
    bool Start(const std::vector<std::string>& extraEnvironment,
               std::vector<std::string> arguments = {});
    void Stop();
    // True once the window's first frame has been shown, within a few seconds.
    bool WaitForFirstFrame();
    // The exit status, or -1 when the process did not end within a few seconds; endedAt,
    // when given, tells when it was seen to end.
    int WaitForExit(bigtime_t* endedAt = nullptr);
    std::string Output() const;
    // With the output on a pipe: reads what the program writes, for a few seconds at most,
    // until text is there at or after the offset from; returns all that was read so far.
    std::string ReadOutputUntil(const std::string& text, size_t from = 0);
    // When the program was started, by system_time().
    bigtime_t Started() const { return fStarted; }
    bool Signal(int signalNumber);

    // Sends a message to the running program's application object and waits (a few seconds
    // at most) for the answer.
    static status_t SendToApplication(BMessage* message);
    // Send a message to the program's application object, or to its window as any other
    // program may, and return at once.
    static status_t PostToApplication(BMessage* message);
    static status_t PostToWindow(BMessage* message);

private:
    pid_t fProcess = -1;
    int fFrames = -1;
    bool fOutputToPipe = false;
    int fOutput = -1;
    std::string fOutputRead;
    std::string fOutputPath;
    bigtime_t fStarted = 0;
};

// One request as one line: its command, its specifiers in the order they were added
// ("Prop", "Prop[index]", "Prop=name") and its data ("data=bool:true", "data=int32:5",
// "data=string:\"top\"", "data=rgb:1,2,3,255"); any other field shows as "+name".
std::string Describe(const BMessage& request);

// A dock state with the given tabs, every dock-wide property at a value different from the
// controls' construction state, and "All Tabs same color" as asked.
BMessage DockState(int32 tabCount, bool sameColor = false);
// Sets one field of a state, replacing any of the same name.
void SetStateBool(BMessage* state, const char* name, bool value);
void SetStateColor(BMessage* state, const char* name, rgb_color color);

// The point of a view (in its own coordinates) in its window's coordinates, where input
// arrives. The view's window must be locked.
BPoint WindowPoint(BView* view, BPoint where);
// The middle of a view's bounds in its window's coordinates; locks the window itself.
BPoint WindowPointOfCenter(BView* view);
// Waits for the shown alert of that title and clicks its button of that index, as a user
// would. Returns false when no such alert showed up within a few seconds.
bool AnswerAlert(const char* title, int32 button);
// A mouse button released at that point, posted as the display posts it, without waiting for
// the window to handle it: for a release that makes the window go away or block.
status_t PostMouseUp(BWindow* window, BPoint where);

rgb_color Color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
std::string Join(const std::vector<std::string>& lines);

// The roster directory of this test process, made private before its application object.
const char* TestRosterDirectory();

// Fixture of the in-process tests: the recording dock, and the window built against it.
// The window is built on the test's thread and not shown, so the test holds its lock and may
// call its handlers directly; TearDown quits it.
class PrefsTest : public ::testing::Test
{
protected:
    void TearDown() override;

    // Starts the recording dock with that state.
    void StartDock(const BMessage& state);
    // Builds the window (the start-up load runs against whatever dock is there) and forgets
    // the requests of the load and what it printed.
    TestWindow* BuildWindow();
    // Shows the window, so that its own thread handles its messages from then on.
    void ShowWindow();

    RecordingDock fDock;
    TestWindow* fWindow = nullptr;
    bool fShown = false;
};

#endif // PREFS_TEST_SUPPORT_H
