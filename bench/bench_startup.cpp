// The preferences window's start-up against the stand-in dock holding 3, 100 and 1000 tabs:
//
//   ratio startup_load_N_vs_floor: the start-up load itself (the window's construction,
//       every request and the filling of the list), over as many round trips of the floor
//       that waits as the kit does (WatchingFloor.h), measured in the same run;
//   ratio startup_load_N_vs_blocking_raw: the same over the blocking raw baseline's
//       (RawBaseline.h);
//   figure startup_load_1000_cpu: the processor time that the load of 1000 tabs takes in
//       this process and the dock together, per 1000 requests;
//   figure startup_to_drawn_100: the whole process, from its start until the loaded window
//       has been drawn for the first time on the offscreen display;
//   figure startup_first_frame_100: the same on the X server of BE_BENCH_X11_DISPLAY, until
//       the first frame is on screen;
//   figure xlib_first_frame, ratio first_frame_vs_xlib: a bare Xlib program's time to its
//       first frame on the same server (first_frame_xlib.c), in runs taken in turn with the
//       program's, and the program's time over it;
//   figure app_peak_rss: the program's peak resident memory (under X when there is one);
//   figure startup_load_10000_time, startup_load_40000_time, ratio startup_load_40000_linear:
//       the load of 10,000 and 40,000 tabs, and the second over four times the first (1 when
//       the load grows linearly with the tabs);
//   figure startup_silent_dock: the whole process, from its start to its first frame, against
//       a dock that accepts every request and never answers;
//   figure load_10000_changes: 10,000 clicks on the location buttons of the program's window,
//       each written to the dock, until the dock has all of them;
//   figure app_rss_growth_10000: the program's resident memory after those clicks minus before.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <Application.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <RadioButton.h>
#include <RosterPrivate.h>
#include <String.h>
#include <View.h>

#include "PWindow.h"
#include "RecordingDock.h"
#include "RemoteClick.h"
#include "common/ProcessMemory.h"
#include "common/RawBaseline.h"
#include "common/WatchingFloor.h"

extern char** environ;

namespace {

const char kDockSignature[] = "application/x-vnd.Be-TSKB";
const char kPreferencesSignature[] = "application/x-vnd.Vantrel-Preferences";
// The load makes ten dock-wide reads, the count and the same-colour read, then one name
// read per tab.
const int32 kFixedRequests = 12;

std::string sDirectory;

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::vector<char*> Environment(std::vector<std::string>* storage,
                               const std::vector<std::string>& extra)
{
    for (char** variable = environ; *variable != NULL; variable++)
        storage->push_back(*variable);
    storage->insert(storage->end(), extra.begin(), extra.end());
    std::vector<char*> pointers;
    for (std::string& variable : *storage)
        pointers.push_back(variable.data());
    pointers.push_back(NULL);
    return pointers;
}

pid_t Spawn(const std::string& program, std::vector<std::string> arguments,
            const std::vector<std::string>& extraEnvironment, bool quiet)
{
    std::vector<std::string> storage;
    std::vector<char*> environment = Environment(&storage, extraEnvironment);
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(NULL);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t process = -1;
    if (posix_spawn(&process, program.c_str(), &actions, NULL, argv.data(), environment.data()) !=
        0)
        process = -1;
    posix_spawn_file_actions_destroy(&actions);
    return process;
}

status_t Ask(const char* signature, BMessage* request, BMessage* reply)
{
    BMessenger target(signature);
    return target.SendMessage(request, reply, 3000000, 3000000);
}

int32 CountDockTabs()
{
    BMessage request(B_COUNT_PROPERTIES);
    request.AddSpecifier("tabs");
    request.AddSpecifier("Window", "Dock");
    BMessage reply;
    int32 count = -1;
    if (Ask(kDockSignature, &request, &reply) != B_OK ||
        reply.FindInt32("response", &count) != B_OK)
        return -1;
    return count;
}

// A settings file of the stand-in dock with that many tabs.
std::string WriteSettings(int32 tabs)
{
    std::string path = sDirectory + "/settings-" + std::to_string(tabs);
    std::ofstream file(path);
    file << "vantrel-dock-settings 1\n"
            "AutoHide true\nBackColor rgb(40,80,120,255)\nHideEffectDelay 1000000\n"
            "AlwaysOnTop true\nDockLocation \"bottom\"\nDrawOuterFrame true\n"
            "TransparentMenus false\nShowToolTips true\nHideStandardDeskbar false\n"
            "UseWindowShapping false\nSameColor false\n";
    for (int32 i = 0; i < tabs; i++) {
        file << "tab\n  Name \"Tab " << i + 1 << "\"\n  AutoHide false\n"
             << "  DrawCpuUsageBars " << (i % 2 == 0 ? "true" : "false") << "\n"
             << "  DoAlphaBlendedActiveHandles false\n"
             << "  FrameColor rgb(" << (i * 37) % 256 << "," << (i * 91) % 256 << ",200,255)\n";
    }
    return path;
}

// The recording dock's state with that many tabs, kept or (generated) made up on request.
status_t SetRecordingState(int32 tabs, bool generated = false)
{
    BMessage state(kRecordingSetState);
    state.AddBool("AutoHide", true);
    rgb_color color = {40, 80, 120, 255};
    state.AddData("BackColor", B_RGB_COLOR_TYPE, &color, 4, true, 1);
    state.AddInt32("HideEffectDelay", 1000000);
    for (const char* flag : {"AlwaysOnTop", "DrawOuterFrame", "TransparentMenus", "ShowToolTips",
                             "HideStandardDeskbar", "UseWindowShapping", "TabSameColor"})
        state.AddBool(flag, false);
    state.AddString("DockLocation", "bottom");
    if (generated)
        state.AddInt32("GeneratedTabs", tabs);
    for (int32 i = 0; i < tabs && !generated; i++) {
        BMessage tab;
        std::string name = "Tab " + std::to_string(i + 1);
        tab.AddString("Name", name.c_str());
        tab.AddBool("AutoHide", false);
        tab.AddBool("DrawCpuUsageBars", i % 2 == 0);
        tab.AddBool("DoAlphaBlendedActiveHandles", false);
        tab.AddData("FrameColor", B_RGB_COLOR_TYPE, &color, 4, true, 1);
        state.AddMessage("tab", &tab);
    }
    BMessage reply;
    status_t status = Ask(kDockSignature, &state, &reply);
    int32 error = B_ERROR;
    if (status == B_OK && reply.FindInt32("error", &error) == B_OK)
        status = error;
    return status;
}

// The stand-in dock holding the tabs; when it cannot hold that many (it keeps a bounded
// number), the tests' recording dock in its place, which answers the same requests.
class Dock
{
public:
    ~Dock() { Stop(); }

    bool Start(int32 tabs)
    {
        Stop();
        fProcess = Spawn(std::string(BE_BIN_DIR) + "/vantrel-dock",
                         {"--hidden", "--settings", WriteSettings(tabs)}, {}, true);
        fRecording = false;
        if (fProcess >= 0 && _WaitUntilAnswering() == tabs)
            return true;
        return StartRecording(tabs);
    }

    // The recording dock, with that many tabs kept, or made up when generated.
    bool StartRecording(int32 tabs, bool generated = false)
    {
        Stop();
        fProcess = Spawn(RECORDING_DOCK_PATH, {}, {}, true);
        fRecording = true;
        if (fProcess < 0 || _WaitUntilAnswering() < 0)
            return false;
        return SetRecordingState(tabs, generated) == B_OK && CountDockTabs() == tabs;
    }

    // The stand-in dock told to keep every request unanswered.
    bool StartSilent()
    {
        Stop();
        fProcess = Spawn(std::string(BE_BIN_DIR) + "/vantrel-dock",
                         {"--hidden", "--settings", WriteSettings(3), "--silent", "*"}, {}, true);
        fRecording = false;
        if (fProcess < 0)
            return false;
        // It answers nothing, so its socket tells when it is there.
        BString path;
        BPrivate::GetApplicationSocketPath(kDockSignature, &path);
        for (bigtime_t deadline = system_time() + 5000000; system_time() < deadline;
             snooze(10000)) {
            if (access(path.String(), F_OK) == 0)
                return true;
        }
        return false;
    }

    void Stop()
    {
        if (fProcess < 0)
            return;
        kill(fProcess, SIGTERM);
        waitpid(fProcess, NULL, 0);
        fProcess = -1;
    }

    const char* Name() const { return fRecording ? "recording dock" : "stand-in dock"; }
    pid_t Process() const { return fProcess; }

private:
    int32 _WaitUntilAnswering()
    {
        bigtime_t deadline = system_time() + 5000000;
        while (system_time() < deadline) {
            int32 count = CountDockTabs();
            if (count >= 0)
                return count;
            int status;
            if (waitpid(fProcess, &status, WNOHANG) == fProcess) {
                fProcess = -1;
                return -1;
            }
            snooze(10000);
        }
        return -1;
    }

    pid_t fProcess = -1;
    bool fRecording = false;
};

// The load as the application object makes it: the window's constructor does all of it.
double LoadMicroseconds(int32 runs)
{
    std::vector<double> times;
    for (int32 run = 0; run < runs; run++) {
        bigtime_t start = system_time();
        PWindow* window = new PWindow(BRect(0, 0, 400, 250));
        times.push_back(double(system_time() - start));
        window->Quit();
    }
    return MedianOf(times);
}

struct ProcessRun
{
    double toFrame = -1;    // microseconds from the start to the first frame
    long peakKilobytes = 0; // the process's peak resident memory
};

// The program running, with its first-frame line on a pipe.
struct Program
{
    pid_t process = -1;
    bigtime_t start = 0;
    int frames = -1;
};

bool StartProgram(const std::vector<std::string>& displayEnvironment, Program* program,
                  const std::string& path = std::string(BE_BIN_DIR) + "/vantrel-preferences")
{
    int frames[2];
    if (pipe(frames) != 0)
        return false;
    std::vector<std::string> environment = displayEnvironment;
    environment.push_back("BE_FIRST_FRAME_FD=" + std::to_string(frames[1]));
    program->start = system_time();
    program->process = Spawn(path, {}, environment, true);
    close(frames[1]);
    program->frames = frames[0];
    return program->process >= 0;
}

// Microseconds from the start to the first frame; -1 when none came within 20 s.
double WaitForFirstFrame(Program* program)
{
    pollfd waiting = {program->frames, POLLIN, 0};
    char buffer[32];
    double toFrame = -1;
    if (poll(&waiting, 1, 20000) > 0 && read(program->frames, buffer, sizeof(buffer)) > 0)
        toFrame = double(system_time() - program->start);
    return toFrame;
}

// Asks the program to quit (with the message, or else with SIGTERM) and collects it; gives
// its peak resident memory, watched until it ends.
long QuitProgram(Program* program, bool withMessage = true)
{
    close(program->frames);
    program->frames = -1;
    if (program->process < 0)
        return 0;
    long peak = PeakResidentKilobytes(program->process);
    if (withMessage) {
        BMessage quit(B_QUIT_REQUESTED);
        BMessage reply;
        Ask(kPreferencesSignature, &quit, &reply);
    } else {
        kill(program->process, SIGTERM);
    }
    int status = 0;
    bigtime_t deadline = system_time() + 10000000;
    while (waitpid(program->process, &status, WNOHANG) == 0) {
        peak = std::max(peak, PeakResidentKilobytes(program->process));
        if (system_time() > deadline) {
            kill(program->process, SIGKILL);
            waitpid(program->process, &status, 0);
            break;
        }
        snooze(2000);
    }
    program->process = -1;
    return peak;
}

// Starts the program, waits for its first frame, asks it to quit and collects it.
ProcessRun RunProgram(const std::vector<std::string>& displayEnvironment)
{
    ProcessRun result;
    Program program;
    if (!StartProgram(displayEnvironment, &program)) {
        close(program.frames);
        return result;
    }
    result.toFrame = WaitForFirstFrame(&program);
    result.peakKilobytes = QuitProgram(&program);
    return result;
}

// The bare Xlib program's time to its first frame, in microseconds; -1 when it showed none.
double RunXlibProgram(const std::vector<std::string>& displayEnvironment)
{
    Program program;
    if (!StartProgram(displayEnvironment, &program, XLIB_FIRST_FRAME_PATH)) {
        close(program.frames);
        return -1;
    }
    double toFrame = WaitForFirstFrame(&program);
    QuitProgram(&program, false);
    return toFrame;
}

// The program's first frame on the X server against the bare Xlib program's, in runs taken
// in turn so that both see the same load; prints both and their ratio.
ProcessRun MeasureAgainstXlib(const char* display, int32 runs)
{
    std::vector<std::string> environment = {"BE_DISPLAY=x11", std::string("DISPLAY=") + display};
    std::vector<double> ours, xlib, ratios;
    ProcessRun result;
    for (int32 run = 0; run < runs; run++) {
        double floor = RunXlibProgram(environment);
        ProcessRun one = RunProgram(environment);
        if (one.toFrame < 0)
            return ProcessRun();
        ours.push_back(one.toFrame);
        result.peakKilobytes = std::max(result.peakKilobytes, one.peakKilobytes);
        if (floor > 0) {
            xlib.push_back(floor);
            ratios.push_back(one.toFrame / floor);
        }
    }
    result.toFrame = MedianOf(ours);
    printf("figure startup_first_frame_100: %.1f ms\n", result.toFrame / 1000);
    if (xlib.empty()) {
        printf("note first_frame_vs_xlib: the Xlib program showed no frame on %s\n", display);
        return result;
    }
    printf("figure xlib_first_frame: %.1f ms\n", MedianOf(xlib) / 1000);
    printf("ratio first_frame_vs_xlib: %.2f\n", MedianOf(ratios));
    return result;
}

// Medians over a few runs of the whole program; the peak memory is the largest seen.
ProcessRun MeasureProgram(const std::vector<std::string>& displayEnvironment, int32 runs)
{
    std::vector<double> times;
    ProcessRun result;
    for (int32 run = 0; run < runs; run++) {
        ProcessRun one = RunProgram(displayEnvironment);
        if (one.toFrame < 0)
            return ProcessRun();
        times.push_back(one.toFrame);
        result.peakKilobytes = std::max(result.peakKilobytes, one.peakKilobytes);
    }
    result.toFrame = MedianOf(times);
    return result;
}

// The radio button with that label in the hierarchy below view, or NULL.
BRadioButton* FindRadioButton(BView* view, const char* label)
{
    BRadioButton* button = dynamic_cast<BRadioButton*>(view);
    if (button != NULL && strcmp(button->Label(), label) == 0)
        return button;
    for (int32 i = 0; i < view->CountChildren(); i++) {
        if (BRadioButton* found = FindRadioButton(view->ChildAt(i), label))
            return found;
    }
    return NULL;
}

// The centres of the four location buttons, in window coordinates, as the window lays them
// out; empty when one of them is missing. The window must be locked.
std::vector<BPoint> LocationButtonCentres(BWindow* window)
{
    std::vector<BPoint> centres;
    for (const char* label : {"Top", "Bottom", "Left", "Right"}) {
        BRadioButton* button = NULL;
        for (int32 i = 0; button == NULL && i < window->CountChildren(); i++)
            button = FindRadioButton(window->ChildAt(i), label);
        if (button == NULL)
            return {};
        BRect bounds = button->Bounds();
        BPoint where((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        for (BView* view = button; view != NULL; view = view->Parent())
            view->ConvertToParent(&where);
        centres.push_back(where);
    }
    return centres;
}

// The writes the recording dock received since the last call, and the last one's location.
int32 TakeLocationWrites(BString* last)
{
    BMessage request(kRecordingTakeLog);
    BMessage reply;
    if (Ask(kDockSignature, &request, &reply) != B_OK)
        return -1;
    int32 writes = 0;
    BMessage received;
    for (int32 i = 0; reply.FindMessage("request", i, &received) == B_OK; i++) {
        if (received.what == B_SET_PROPERTY) {
            writes++;
            received.FindString("data", last);
        }
    }
    return writes;
}

// 10,000 clicks that each change the dock's location, cycling through the four buttons.
void MeasureChanges(Dock* dock)
{
    const int32 kChanges = 10000;
    const char* const kLocations[] = {"top", "bottom", "left", "right"};
    // The dock starts at "bottom", so that the first click, on "Top", changes it.
    if (!dock->StartRecording(3)) {
        printf("note load_10000_changes: the recording dock did not start\n");
        return;
    }
    PWindow* layout = new PWindow(BRect(0, 0, 400, 250));
    std::vector<BPoint> buttons = LocationButtonCentres(layout);
    layout->Quit();
    if (buttons.empty()) {
        printf("note load_10000_changes: the window has no location buttons\n");
        return;
    }

    Program program;
    if (!StartProgram({"BE_DISPLAY=offscreen"}, &program) || WaitForFirstFrame(&program) < 0) {
        printf("note load_10000_changes: the program did not show its window\n");
        QuitProgram(&program);
        return;
    }
    BString last;
    TakeLocationWrites(&last);
    long before = ResidentKilobytes(program.process);

    bigtime_t start = system_time();
    int32 received = 0;
    for (int32 i = 0; i < kChanges; i++) {
        if (RemoteClick(kPreferencesSignature, "Vantrel Preferences", buttons[i % 4]) != B_OK)
            break;
    }
    for (bigtime_t deadline = system_time() + 30000000;
         received < kChanges && system_time() < deadline; snooze(1000)) {
        int32 writes = TakeLocationWrites(&last);
        received += std::max<int32>(writes, 0);
    }
    double elapsed = double(system_time() - start);
    long after = ResidentKilobytes(program.process);

    const char* expected = kLocations[(kChanges - 1) % 4];
    if (received == kChanges && last == expected) {
        printf("figure load_10000_changes: %.0f ms (recording dock)\n", elapsed / 1000);
        printf("figure app_rss_growth_10000: %ld KiB (%ld KiB before)\n", after - before, before);
    } else {
        printf("note load_10000_changes: the dock received %d writes, the last \"%s\"\n",
               int(received), last.String());
    }
    QuitProgram(&program);
}

} // namespace

int main(int argc, char** argv)
{
    // "--first-frame": only the first frame on the X server and the memory, for measuring
    // changes to start-up quickly.
    bool firstFrameOnly = argc > 1 && strcmp(argv[1], "--first-frame") == 0;
    char pattern[] = "/tmp/bench-startup-XXXXXX";
    if (mkdtemp(pattern) == NULL) {
        perror("bench_startup: mkdtemp");
        return 1;
    }
    sDirectory = pattern;
    setenv("BE_ROSTER_DIR", pattern, 1);
    setenv("BE_DISPLAY", "offscreen", 1);
    unsetenv("BE_OFFSCREEN_SNAPSHOT");

    // Fork their helpers, so before any thread exists.
    bench::RawBaseline raw;
    bench::WatchingFloor floor;
    if (!raw.Start(sDirectory + "/raw") || !floor.Start()) {
        fprintf(stderr, "bench_startup: the raw baselines did not start\n");
        return 1;
    }
    // The in-process load needs an application object; it is not the program's own.
    new BApplication("application/x-vnd.Vantrel-PreferencesBench");

    Dock dock;
    for (int32 tabs : {3, 100, 1000}) {
        if (firstFrameOnly)
            break;
        if (!dock.Start(tabs)) {
            printf("note startup_load_%d: no dock with %d tabs could be started\n", int(tabs),
                   int(tabs));
            continue;
        }
        int32 requests = kFixedRequests + tabs;
        // Short loads vary most from round to round, and cost least: they get more rounds.
        int32 rounds = tabs >= 1000 ? 5 : tabs >= 100 ? 11 : 31;
        // A first load warms both sides up; it is not counted.
        LoadMicroseconds(1);
        std::vector<double> loads, raws, floors, rawRatios, floorRatios;
        double processor = 0;
        for (int32 round = 0; round < rounds; round++) {
            double before = bench::ProcessorMicroseconds(getpid()) +
                            bench::ProcessorMicroseconds(dock.Process());
            double load = LoadMicroseconds(1);
            processor += bench::ProcessorMicroseconds(getpid()) +
                         bench::ProcessorMicroseconds(dock.Process()) - before;
            // Totals on all sides: a load is a sum of its requests, slow ones included.
            double blocking = raw.TotalMicroseconds(requests);
            double floorTime = floor.TotalMicroseconds(requests);
            loads.push_back(load);
            raws.push_back(blocking);
            floors.push_back(floorTime);
            rawRatios.push_back(load / blocking);
            floorRatios.push_back(load / floorTime);
        }
        printf("figure startup_load_%d_time: %.0f us (%d requests, %s)\n", int(tabs),
               MedianOf(loads), int(requests), dock.Name());
        printf("figure startup_load_%d_floor: %.0f us (%s)\n", int(tabs), MedianOf(floors),
               floor.ShapeName());
        printf("figure startup_load_%d_blocking_raw: %.0f us\n", int(tabs), MedianOf(raws));
        printf("ratio startup_load_%d_vs_floor: %.2f\n", int(tabs), MedianOf(floorRatios));
        printf("ratio startup_load_%d_vs_blocking_raw: %.2f\n", int(tabs), MedianOf(rawRatios));
        if (tabs == 1000) {
            printf("figure startup_load_1000_cpu: %.1f ms/1000\n", processor / (rounds * requests));
        }
    }

    // Filling the list from a huge count: the load should grow as the tabs do.
    double fill[2] = {-1, -1};
    const int32 kFillTabs[2] = {10000, 40000};
    for (int32 i = 0; i < 2 && !firstFrameOnly; i++) {
        if (!dock.StartRecording(kFillTabs[i], true))
            continue;
        std::vector<double> loads;
        for (int32 round = 0; round < 3; round++)
            loads.push_back(LoadMicroseconds(1));
        fill[i] = MedianOf(loads);
        printf("figure startup_load_%d_time: %.0f ms (recording dock)\n", int(kFillTabs[i]),
               fill[i] / 1000);
    }
    if (fill[0] > 0 && fill[1] > 0)
        printf("ratio startup_load_40000_linear: %.2f\n", fill[1] / (4 * fill[0]));

    ProcessRun offscreen, onX;
    if (dock.Start(100)) {
        if (!firstFrameOnly)
            offscreen = MeasureProgram({"BE_DISPLAY=offscreen"}, 5);
        if (offscreen.toFrame >= 0)
            printf("figure startup_to_drawn_100: %.1f ms (%s)\n", offscreen.toFrame / 1000,
                   dock.Name());
        else if (!firstFrameOnly)
            printf("note startup_to_drawn_100: the window was not drawn\n");
        const char* display = getenv("BE_BENCH_X11_DISPLAY");
        if (display != NULL && display[0] != '\0') {
            onX = MeasureAgainstXlib(display, 9);
            if (onX.toFrame < 0)
                printf("note startup_first_frame_100: no first frame on %s\n", display);
        } else {
            printf("note startup_first_frame_100: BE_BENCH_X11_DISPLAY is not set\n");
        }
    }
    if (!firstFrameOnly && dock.StartSilent()) {
        ProcessRun silent = MeasureProgram({"BE_DISPLAY=offscreen"}, 3);
        if (silent.toFrame >= 0)
            printf("figure startup_silent_dock: %.0f ms\n", silent.toFrame / 1000);
        else
            printf("note startup_silent_dock: the window was not drawn\n");
    }
    bool x11 = onX.toFrame >= 0;
    ProcessRun& memory = x11 ? onX : offscreen;
    if (memory.peakKilobytes > 0)
        printf("figure app_peak_rss: %.1f MiB (%s, 100 tabs)\n", memory.peakKilobytes / 1024.0,
               x11 ? "x11" : "offscreen");

    if (!firstFrameOnly)
        MeasureChanges(&dock);
    dock.Stop();

    std::error_code ignored;
    std::filesystem::remove_all(sDirectory, ignored);
    return 0;
}
