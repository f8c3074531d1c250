/*
 * Runs the recording dock and the preferences program as child processes, and turns the messages
 * the dock received into lines of text that tests can compare. The global environment first makes
 * a private roster directory and sets it in the environment, which the children inherit, so that
 * messengers in the test find those children by signature. A test starts the dock, gives it a
 * state, then builds a window in-process or starts the program, and takes the dock's log after
 * each action. Taking the log advances counters shared between calls, so each request is reported
 * once. Stopping a child also reaps it and resets its handle, which makes a repeated stop
 * harmless.
 */
#include "PrefsTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <ListView.h>
#include <Messenger.h>
#include <OS.h>
#include <View.h>
#include <Window.h>
#include <WindowList.h>
#include <WindowTesting.h>

#include "PListItem.h"
#include "ProcessSignal.h"

extern char** environ;

namespace {

const char kDockSignature[] = "application/x-vnd.Be-TSKB";
// In microseconds, so three seconds; it is applied separately to delivering a message and to
// waiting for its reply.
const bigtime_t kPeerTimeout = 3000000;

std::string sRosterDirectory;

// One roster and one application object for the whole test process, made before any test
// touches the messaging layer.
class PreferencesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // mkdtemp() writes the generated name back into this array, so it has to be writable
        // storage and not a string literal.
        char pattern[] = "/tmp/prefs-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        sRosterDirectory = pattern;
        // These settings must be in place before the application object is made, and before a
        // child is spawned with a copy of the environment.
        setenv("BE_ROSTER_DIR", pattern, 1);
        setenv("BE_DISPLAY", "offscreen", 1);
        unsetenv("BE_OFFSCREEN_SNAPSHOT");
        unsetenv("BE_FIRST_FRAME_FD");
        // Not the preferences' own signature, which the lifecycle tests' child process takes.
        new BApplication("application/x-vnd.Vantrel-PreferencesTest");
    }

    void TearDown() override
    {
        // With an error code passed in, a failed removal is ignored and does not throw out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(sRosterDirectory, ignored);
    }
};

::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new PreferencesEnvironment);

// Takes the code's bytes from the highest down: 0x50534554 gives 0x50, 0x53, 0x45, 0x54, which is
// "PSET".
std::string FourCharacters(uint32 code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char((code >> shift) & 0xff);
    return text;
}

// Turns one specifier into text: property "tab" with index 1 becomes "tab[1]", and "Window" with
// the name "Dock" becomes "Window=Dock". A specifier without a property shows "?", and a kind not
// handled here shows its number in angle brackets, so it still makes a comparison fail visibly.
std::string DescribeSpecifier(const BMessage& specifier)
{
    const char* property = NULL;
    specifier.FindString("property", &property);
    std::string text = property != NULL ? property : "?";
    int32 index;
    const char* name;
    switch (specifier.what) {
    case B_DIRECT_SPECIFIER:
        return text;
    case B_INDEX_SPECIFIER:
        specifier.FindInt32("index", &index);
        return text + "[" + std::to_string(index) + "]";
    case B_NAME_SPECIFIER:
        specifier.FindString("name", &name);
        return text + "=" + (name != NULL ? name : "?");
    }
    return text + "<" + std::to_string(specifier.what) + ">";
}

// Describes the first "data" value only; if there are several, their count comes before it, as in
// "data=2xint32:5". The caller must have checked that the field exists, since the value is read
// without a further test.
std::string DescribeData(const BMessage& request)
{
    type_code type;
    int32 count = 0;
    request.GetInfo("data", &type, &count);
    std::string text = "data=";
    if (count != 1)
        text += std::to_string(count) + "x";
    const void* data = NULL;
    ssize_t size = 0;
    request.FindData("data", type, 0, &data, &size);
    const uint8* bytes = static_cast<const uint8*>(data);
    switch (type) {
    case B_BOOL_TYPE:
        return text + "bool:" + (bytes[0] ? "true" : "false");
    case B_INT32_TYPE: {
        int32 value;
        // Copied out and not read through a cast pointer, because the message's storage need not
        // be aligned for an int32.
        memcpy(&value, data, sizeof(value));
        return text + "int32:" + std::to_string(value);
    }
    case B_STRING_TYPE:
        return text + "string:\"" + static_cast<const char*>(data) + "\"";
    case B_RGB_COLOR_TYPE:
        if (size != 4)
            return text + "rgb:size" + std::to_string(size);
        return text + "rgb:" + std::to_string(bytes[0]) + "," + std::to_string(bytes[1]) + "," +
               std::to_string(bytes[2]) + "," + std::to_string(bytes[3]);
    }
    // For a type with no readable form the type code stands in, and the value is left out.
    return text + FourCharacters(type);
}

} // namespace

const char* TestRosterDirectory()
{
    return sRosterDirectory.c_str();
}

// Reads the live list, so the caller must hold the window's lock. An item of another class gives a
// marker and not a crash, and the positions of the other names stay right.
std::vector<std::string> TestWindow::RowNames() const
{
    std::vector<std::string> names;
    for (int32 i = 0; i < fTabList->CountItems(); i++) {
        PListItem* row = dynamic_cast<PListItem*>(fTabList->ItemAt(i));
        names.push_back(row != NULL ? row->Name().String() : "<not a row>");
    }
    return names;
}

// Calls the handler directly, past the message queue, so its effects are complete on return. The
// message carries no fields besides its command.
void TestWindow::Handle(uint32 what)
{
    BMessage message(what);
    MessageReceived(&message);
}

bool RecordingDock::Start()
{
    // A newly started dock has an empty log, so counts left from an earlier process would make it
    // skip requests.
    fTaken = 0;
    fGeneratedTaken = 0;
    char* arguments[] = {const_cast<char*>(RECORDING_DOCK_PATH), NULL};
    if (posix_spawn(&fProcess, RECORDING_DOCK_PATH, NULL, NULL, arguments, environ) != 0) {
        fProcess = -1;
        return false;
    }
    bigtime_t deadline = system_time() + 5000000;
    // The spawn returns before the dock can answer, so it is asked for its log every 10 ms until a
    // reply comes. On a timeout the process handle is kept, and Stop() can still end the child.
    while (system_time() < deadline) {
        BMessage request(kRecordingTakeLog);
        BMessage reply;
        if (_Send(&request, &reply) == B_OK)
            return true;
        snooze(10000);
    }
    return false;
}

void RecordingDock::Stop()
{
    if (fProcess < 0)
        return;
    kill(fProcess, SIGTERM);
    bigtime_t deadline = system_time() + 2000000;
    // With WNOHANG, waitpid() returns 0 while the child runs and reaps it once it has ended. A
    // dock suspended by SIGSTOP does not act on SIGTERM, so after two seconds SIGKILL follows,
    // which works on a suspended process too.
    while (waitpid(fProcess, NULL, WNOHANG) == 0) {
        if (system_time() > deadline) {
            kill(fProcess, SIGKILL);
            waitpid(fProcess, NULL, 0);
            break;
        }
        snooze(5000);
    }
    fProcess = -1;
}

// Folds two kinds of failure into one status: the message did not get through, or the dock
// answered with an error. A reply without an "error" field counts as B_ERROR.
status_t RecordingDock::_Send(BMessage* message, BMessage* reply)
{
    // Looked up anew for each message, so Start() can keep trying until the dock is registered,
    // and a restarted dock is found.
    BMessenger dock(kDockSignature);
    status_t status = dock.SendMessage(message, reply, kPeerTimeout, kPeerTimeout);
    if (status != B_OK)
        return status;
    int32 error = B_ERROR;
    if (reply->FindInt32("error", &error) != B_OK)
        return B_ERROR;
    return error;
}

status_t RecordingDock::SetState(const BMessage& state)
{
    // The copy keeps the state's fields and changes only the command, leaving the caller's message
    // as it was.
    BMessage request(state);
    request.what = kRecordingSetState;
    BMessage reply;
    return _Send(&request, &reply);
}

status_t RecordingDock::AddRule(uint32 what, const char* property, int32 index, RecordingMode mode)
{
    BMessage request(kRecordingAddRule);
    request.AddInt32("what", int32(what));
    request.AddString("property", property);
    request.AddInt32("index", index);
    request.AddInt32("mode", mode);
    BMessage reply;
    return _Send(&request, &reply);
}

std::vector<std::string> RecordingDock::TakeRequests(int32* generated)
{
    BMessage request(kRecordingTakeLog);
    // Tells the dock how many requests have been received here. The counters move on only after a
    // good reply, so a lost reply loses no requests. After 13 were taken, the next call sends 13.
    request.AddInt64("seen", fTaken);
    BMessage reply;
    std::vector<std::string> lines;
    // Set before the early return, so the caller has a defined value even when the dock does not
    // answer.
    if (generated != nullptr)
        *generated = 0;
    if (_Send(&request, &reply) != B_OK) {
        // The dock keeps what it did not know to be taken: the next call gets it.
        lines.push_back("<the recording dock did not answer>");
        return lines;
    }
    BMessage received;
    for (int32 i = 0; reply.FindMessage("request", i, &received) == B_OK; i++)
        lines.push_back(Describe(received));
    fTaken += int64(lines.size());
    int32 generatedSoFar = fGeneratedTaken;
    reply.FindInt32("generated", &generatedSoFar);
    // The dock reports a running total, so the new ones are the difference: a total of 40 after an
    // earlier 30 gives 10.
    if (generated != nullptr)
        *generated = generatedSoFar - fGeneratedTaken;
    fGeneratedTaken = generatedSoFar;
    return lines;
}

std::vector<std::string> RecordingDock::WaitForRequests(size_t count, int32* generated)
{
    std::vector<std::string> lines;
    int32 generatedSoFar = 0;
    // Requests about generated tabs are counted but have no lines, so both numbers are added: 3
    // lines and 7 generated ones satisfy a count of 10. The result can hold more than was asked
    // for, or fewer after five seconds.
    for (bigtime_t deadline = system_time() + 5000000;
         lines.size() + generatedSoFar < count && system_time() < deadline; snooze(5000)) {
        int32 more = 0;
        std::vector<std::string> taken = TakeRequests(&more);
        lines.insert(lines.end(), taken.begin(), taken.end());
        generatedSoFar += more;
    }
    if (generated != nullptr)
        *generated = generatedSoFar;
    return lines;
}

// Builds lines such as "PSET AutoHide tab[1] Window=Dock data=bool:true". Specifiers keep the
// order in which they were added, innermost first, so a wrong nesting shows up as a different
// line.
std::string Describe(const BMessage& request)
{
    std::string text = FourCharacters(request.what);
    BMessage specifier;
    for (int32 i = 0; request.FindMessage("specifiers", i, &specifier) == B_OK; i++)
        text += " " + DescribeSpecifier(specifier);
    if (request.HasData("data", B_ANY_TYPE))
        text += " " + DescribeData(request);
    char* name;
    type_code type;
    // Names the remaining fields without their values, so an unexpected extra field makes an exact
    // comparison fail.
    for (int32 i = 0; request.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++) {
        if (strcmp(name, "specifiers") != 0 && strcmp(name, "data") != 0)
            text += std::string(" +") + name;
    }
    return text;
}

void SetStateBool(BMessage* state, const char* name, bool value)
{
    // Adding to a name that exists would append a second value behind the first, and a reader of
    // the first would still see the old one.
    state->RemoveName(name);
    state->AddBool(name, value);
}

void SetStateColor(BMessage* state, const char* name, rgb_color color)
{
    state->RemoveName(name);
    state->AddData(name, B_RGB_COLOR_TYPE, &color, sizeof(color), true, 1);
}

rgb_color Color(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    return rgb_color{red, green, blue, alpha};
}

// The tabs' flags follow from the index, so that a mix-up of tabs or properties shows. Tab 0 has
// AutoHide off and the other two flags on; tab 1 has AutoHide on, the others off, and the frame
// colour 101, 51, 1, 77. The three flags repeat after six tabs.
BMessage DockState(int32 tabCount, bool sameColor)
{
    BMessage state;
    state.AddBool("AutoHide", true);
    SetStateColor(&state, "BackColor", Color(10, 20, 30, 40));
    state.AddInt32("HideEffectDelay", 1000000);
    state.AddBool("AlwaysOnTop", true);
    state.AddString("DockLocation", "left");
    state.AddBool("DrawOuterFrame", true);
    state.AddBool("TransparentMenus", true);
    state.AddBool("ShowToolTips", true);
    state.AddBool("HideStandardDeskbar", true);
    state.AddBool("UseWindowShapping", true);
    state.AddBool("TabSameColor", sameColor);
    for (int32 i = 0; i < tabCount; i++) {
        BMessage tab;
        std::string name = "Tab " + std::to_string(i);
        tab.AddString("Name", name.c_str());
        tab.AddBool("AutoHide", i % 2 == 1);
        tab.AddBool("DrawCpuUsageBars", i % 2 == 0);
        tab.AddBool("DoAlphaBlendedActiveHandles", i % 3 == 0);
        SetStateColor(&tab, "FrameColor", Color(uint8(100 + i), uint8(50 + i), uint8(i), 77));
        state.AddMessage("tab", &tab);
    }
    return state;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A failed assertion here returns to the caller, which carries on unless it checks for itself.
void PrefsTest::StartDock(const BMessage& state)
{
    ASSERT_TRUE(fDock.Start());
    ASSERT_EQ(fDock.SetState(state), B_OK);
}

TestWindow* PrefsTest::BuildWindow()
{
    ::testing::internal::CaptureStdout();
    fWindow = new TestWindow(BRect(0, 0, 400, 250));
    ::testing::internal::GetCapturedStdout();
    // Empties the log of the load's requests, so the next TakeRequests() shows just what the test
    // caused.
    fDock.TakeRequests();
    return fWindow;
}

void PrefsTest::ShowWindow()
{
    fWindow->Show();
    // Remembered because it changes who holds the lock, which TearDown() has to know.
    fShown = true;
}

void PrefsTest::TearDown()
{
    if (fWindow != nullptr) {
        // Built on this thread, the window stays locked by it until it is shown.
        if (fShown)
            fWindow->Lock();
        // Quit() needs the window locked and deletes it, so the pointer is cleared at once. The
        // dock is stopped afterwards, while no window is left that could send to it.
        fWindow->Quit();
        fWindow = nullptr;
    }
    fDock.Stop();
}

BPoint WindowPoint(BView* view, BPoint where)
{
    // The loop starts with the view itself, as its own origin has to be added too. Unscrolled, a
    // point (1, 1) in a view at (5, 5), inside one at (10, 20), becomes (6, 6) and then (16, 26).
    for (BView* parent = view; parent != NULL; parent = parent->Parent())
        parent->ConvertToParent(&where);
    return where;
}

// Waits for the window's lock, so call it before the window blocks in an alert.
BPoint WindowPointOfCenter(BView* view)
{
    BWindow* window = view->Window();
    window->Lock();
    BRect bounds = view->Bounds();
    BPoint where = WindowPoint(
        view, BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
    window->Unlock();
    return where;
}

bool AnswerAlert(const char* title, int32 button)
{
    // The cast also gives NULL for a window of that title that is not an alert.
    BAlert* alert = dynamic_cast<BAlert*>(BPrivate::WindowTesting::FindWindow(title, 5000000));
    if (alert == NULL) {
        // An alert that exists but never showed would block its caller for good: asked to
        // quit, its Go() gives up instead.
        if (BLooper* hidden = BPrivate::WindowList::FindByName(title))
            hidden->PostMessage(B_QUIT_REQUESTED);
        return false;
    }
    // The button's position is read under the lock, which is released before the input goes in,
    // since the alert's own thread needs it to handle the clicks.
    if (!alert->Lock())
        return false;
    BButton* target = alert->ButtonAt(button);
    BPoint where;
    if (target != NULL) {
        BRect bounds = target->Bounds();
        where = WindowPoint(
            target, BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
    }
    alert->Unlock();
    if (target == NULL)
        return false;
    // The button acts on the release, and the alert deletes itself then: the release goes in
    // as the display posts it, without waiting on a window that is going away.
    if (BPrivate::WindowTesting::MouseMoved(alert, where, 0) != B_OK ||
        BPrivate::WindowTesting::MouseDown(alert, where) != B_OK)
        return false;
    // Success means that the release was posted; the caller has to wait for its effect separately.
    return PostMouseUp(alert, where) == B_OK;
}

status_t PostMouseUp(BWindow* window, BPoint where)
{
    BMessage release(B_MOUSE_UP);
    release.AddPoint("where", where);
    release.AddInt32("buttons", 0);
    release.AddInt32("modifiers", 0);
    release.AddInt64("when", system_time());
    return window->PostMessage(&release);
}

// Starts the program with a pipe for the first-frame line and its output on a file or a second
// pipe. The descriptors are stored in the object, so a started one needs Stop() before it is
// started again.
bool PreferencesProcess::Start(const std::vector<std::string>& extraEnvironment,
                               std::vector<std::string> arguments)
{
    int frames[2];
    if (pipe(frames) != 0)
        return false;
    fFrames = frames[0];
    // Together with the process id this gives each start its own file, even for several programs
    // in one test.
    static int sCount = 0;
    fOutputPath = std::string(TestRosterDirectory()) + "/output-" + std::to_string(getpid()) + "-" +
                  std::to_string(++sCount) + ".txt";

    // The extra entries replace the test's own ones of the same name.
    auto overridden = [&](const char* variable) {
        for (const std::string& extra : extraEnvironment) {
            // The length includes the '=', so "DISPLAY=" does not match "DISPLAYS=1". An entry
            // must contain one: without it the length would be 0 and match every variable.
            size_t name = extra.find('=') + 1;
            if (strncmp(variable, extra.c_str(), name) == 0)
                return true;
        }
        return false;
    };
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != NULL; variable++) {
        if (!overridden(*variable))
            variables.push_back(*variable);
    }
    variables.insert(variables.end(), extraEnvironment.begin(), extraEnvironment.end());
    // The child inherits the pipe's write end under the same number, which works because pipe()
    // does not mark it close-on-exec.
    variables.push_back("BE_FIRST_FRAME_FD=" + std::to_string(frames[1]));
    // These pointers refer into the strings above, which must not change before the spawn.
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(NULL);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int output[2] = {-1, -1};
    // Close-on-exec leaves the child just the copy on its standard output, so reading reaches the
    // end once the program is gone.
    if (fOutputToPipe && pipe2(output, O_CLOEXEC) == 0) {
        fOutput = output[0];
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, fOutputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    std::string program = std::string(BE_BIN_DIR) + "/vantrel-preferences";
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(NULL);
    fStarted = system_time();
    int result =
        posix_spawn(&fProcess, program.c_str(), &actions, NULL, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // If the test kept this end open, a program that died before drawing would not be seen as end
    // of file, and the wait would last its full ten seconds.
    close(frames[1]);
    if (output[1] >= 0)
        close(output[1]);
    // After a failed spawn the process id is not defined, and Stop() must not signal it.
    if (result != 0)
        fProcess = -1;
    return result == 0;
}

// Releases the process, both pipes and the output file, and forgets the text read so far. Output()
// has nothing to read afterwards, so fetch it first.
void PreferencesProcess::Stop()
{
    if (fProcess > 0) {
        kill(fProcess, SIGKILL);
        waitpid(fProcess, NULL, 0);
        fProcess = -1;
    }
    if (fFrames >= 0) {
        close(fFrames);
        fFrames = -1;
    }
    if (fOutput >= 0) {
        close(fOutput);
        fOutput = -1;
    }
    fOutputRead.clear();
    if (!fOutputPath.empty()) {
        unlink(fOutputPath.c_str());
        fOutputPath.clear();
    }
}

bool PreferencesProcess::WaitForFirstFrame()
{
    std::string received;
    bigtime_t deadline = system_time() + 10000000;
    while (received.find("first-frame\n") == std::string::npos) {
        bigtime_t left = deadline - system_time();
        if (left <= 0 || fFrames < 0)
            return false;
        pollfd waiting = {fFrames, POLLIN, 0};
        // Microseconds become milliseconds, plus one so that a remainder below a millisecond does
        // not turn into a zero timeout.
        if (poll(&waiting, 1, int(left / 1000) + 1) <= 0)
            return false;
        char buffer[64];
        ssize_t size = read(fFrames, buffer, sizeof(buffer));
        if (size <= 0)
            return false;
        // A read can end in the middle of the line, so the pieces are joined before the search.
        received.append(buffer, size);
    }
    return true;
}

// A program ended by a signal also gives -1. On a timeout the process id is kept, so that Stop()
// can still kill it; after a normal end it is cleared, because the system may reuse the number.
int PreferencesProcess::WaitForExit(bigtime_t* endedAt)
{
    if (fProcess <= 0)
        return -1;
    bigtime_t deadline = system_time() + 10000000;
    int status = 0;
    while (waitpid(fProcess, &status, WNOHANG) == 0) {
        if (system_time() > deadline)
            return -1;
        snooze(2000);
    }
    if (endedAt != nullptr)
        *endedAt = system_time();
    fProcess = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PreferencesProcess::Signal(int signalNumber)
{
    // The check matters because kill() takes 0 and -1 to mean whole groups of processes.
    return fProcess > 0 && SendSignal(fProcess, signalNumber) == 0;
}

// The text read is kept between calls, so the offset lets a caller wait for a new occurrence of
// something already printed. A timeout or the end of the output returns the text without a sign of
// failure, so the caller must look for itself.
std::string PreferencesProcess::ReadOutputUntil(const std::string& text, size_t from)
{
    bigtime_t deadline = system_time() + 5000000;
    while (fOutput >= 0 &&
           (fOutputRead.size() < from || fOutputRead.find(text, from) == std::string::npos)) {
        bigtime_t left = deadline - system_time();
        pollfd waiting = {fOutput, POLLIN, 0};
        if (left <= 0 || poll(&waiting, 1, int(left / 1000) + 1) <= 0)
            break;
        char buffer[4096];
        ssize_t size = read(fOutput, buffer, sizeof(buffer));
        if (size <= 0)
            break;
        fOutputRead.append(buffer, size);
    }
    return fOutputRead;
}

std::string PreferencesProcess::Output() const
{
    std::ifstream file(fOutputPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// B_OK means that an answer came; its contents are dropped, including an error it may carry.
status_t PreferencesProcess::SendToApplication(BMessage* message)
{
    BMessenger application("application/x-vnd.Vantrel-Preferences");
    BMessage reply;
    return application.SendMessage(message, &reply, 3000000, 3000000);
}

status_t PreferencesProcess::PostToApplication(BMessage* message)
{
    BMessenger application("application/x-vnd.Vantrel-Preferences");
    return application.SendMessage(message);
}

status_t PreferencesProcess::PostToWindow(BMessage* message)
{
    // Works on a copy, so the caller can post the same message again without a second specifier
    // piling up.
    BMessage addressed(*message);
    addressed.AddSpecifier("Window", "Vantrel Preferences");
    return PostToApplication(&addressed);
}
