// The gallery window's costs: a full offscreen redraw, one synthetic click on a check box
// until its message is handled, and, under the X server of BE_BENCH_X11_DISPLAY, the whole
// process from its start to the first frame on screen, with its peak resident memory.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <Application.h>
#include <CheckBox.h>
#include <OS.h>
#include <WindowTesting.h>

#include "GalleryWindow.h"
#include "common/ProcessMemory.h"

using BPrivate::WindowTesting;

namespace {

const int kRedrawRuns = 30;
const int kClickRuns = 50;
const int kProcessRuns = 7;
const int kFirstFrameTimeoutMs = 10000;

// Takes its own copy, so sorting leaves the caller's order alone. An even count averages the two
// middle values: 1, 2, 4, 10 gives (2 + 4) / 2 = 3. No values give 0.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Recurses through the children, so views at every depth are marked, not just the top ones. The
// caller holds the window's lock.
void InvalidateAll(BView* view)
{
    view->Invalidate();
    for (int32 i = 0; i < view->CountChildren(); i++)
        InvalidateAll(view->ChildAt(i));
}

// Each time runs from before the lock is taken until the window is idle again, so waiting for the
// lock counts too. If a run fails, no figure is printed.
void MeasureRedraw(GalleryWindow* window)
{
    std::vector<double> times;
    for (int run = 0; run < kRedrawRuns; run++) {
        bigtime_t start = system_time();
        if (!window->Lock())
            return;
        for (int32 i = 0; i < window->CountChildren(); i++)
            InvalidateAll(window->ChildAt(i));
        // Released before the wait, because the window's thread needs the lock to draw.
        window->Unlock();
        if (WindowTesting::WaitForIdle(window) != B_OK) {
            fprintf(stderr, "bench_gallery: the window did not redraw\n");
            return;
        }
        times.push_back((system_time() - start) / 1000.0);
    }
    printf("figure gallery_redraw: %.2f ms\n", Median(times));
}

struct ClickProbe
{
    // 0 means that no message has been seen since the last reset. Atomic, so the observer and the
    // measuring loop may use it from different threads.
    std::atomic<bigtime_t> handledAt{0};
};

// The kind of message is ignored: whatever is reported sets the time, and a later report replaces
// an earlier one.
void OnMessage(uint32 what, void* cookie)
{
    static_cast<ClickProbe*>(cookie)->handledAt = system_time();
}

void MeasureClick(GalleryWindow* window)
{
    ClickProbe probe;
    BPoint where;
    if (!window->Lock())
        return;
    window->SetMessageObserver(OnMessage, &probe);
    BCheckBox* box = window->FirstCheckBox();
    where = box->ConvertToScreen(BPoint(6, box->Bounds().Height() / 2));
    // The click takes window coordinates, so the frame's origin is subtracted from the screen
    // point: with the frame's left at 100, a screen x of 126 becomes 26.
    BRect frame = window->Frame();
    where.x -= frame.left;
    where.y -= frame.top;
    window->Unlock();

    std::vector<double> times;
    for (int run = 0; run < kClickRuns; run++) {
        // Cleared before each click, or the previous run's time would pass for this one's.
        probe.handledAt = 0;
        bigtime_t start = system_time();
        if (WindowTesting::Click(window, where) != B_OK)
            break;
        // The click returns once the window is idle, so the message has been handled.
        bigtime_t handled = probe.handledAt;
        if (handled == 0) {
            fprintf(stderr, "bench_gallery: the check box posted nothing\n");
            break;
        }
        times.push_back(double(handled - start));
    }
    // The probe lives on this function's stack, so the observer must be gone before the return.
    if (window->Lock()) {
        window->SetMessageObserver(NULL, NULL);
        window->Unlock();
    }
    if (!times.empty())
        printf("figure click_to_handler: %.0f us\n", Median(times));
}

// The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s is 1000 - 800 = 200
// ms.
double Milliseconds(const timespec& from, const timespec& to)
{
    return (to.tv_sec - from.tv_sec) * 1000.0 + (to.tv_nsec - from.tv_nsec) / 1e6;
}

// Starts be-gallery on display, waits for its first frame, ends it and reports the time to
// that frame and the process's peak resident memory.
bool RunOnce(const char* display, const std::string& roster, double* firstFrameMs, double* peakMiB)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    // Taken before the fork, so that process creation, exec and loading are part of the figure.
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        close(pipeFds[0]);
        char fd[16];
        // The write end stays open across exec; the new program learns its number from the
        // environment.
        snprintf(fd, sizeof(fd), "%d", pipeFds[1]);
        setenv("BE_FIRST_FRAME_FD", fd, 1);
        setenv("DISPLAY", display, 1);
        setenv("BE_DISPLAY", "x11", 1);
        setenv("BE_ROSTER_DIR", roster.c_str(), 1);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDOUT_FILENO);
        execl(BE_BIN_DIR "/be-gallery", "be-gallery", (char*)NULL);
        // Skips the exit handlers and the output buffers copied from the parent, which exit()
        // would flush a second time.
        _exit(127);
    }
    // With the parent's copy closed, a child that dies early ends the pipe: poll wakes at once and
    // read gives 0, instead of the full timeout passing.
    close(pipeFds[1]);
    pollfd waitFor = {pipeFds[0], POLLIN, 0};
    bool framed = false;
    char line[64];
    if (poll(&waitFor, 1, kFirstFrameTimeoutMs) == 1) {
        ssize_t count = read(pipeFds[0], line, sizeof(line) - 1);
        framed = count > 0 && strncmp(line, "first-frame", 11) == 0;
    }
    timespec end;
    clock_gettime(CLOCK_MONOTONIC, &end);
    close(pipeFds[0]);
    // Called even when no frame came, so a failed run also ends its child. The end time is already
    // taken, so the shutdown isn't counted.
    long peak = EndWatchingPeak(child, SIGTERM, 2000000);
    if (!framed || peak <= 0)
        return false;
    *firstFrameMs = Milliseconds(start, end);
    *peakMiB = peak / 1024.0;
    return true;
}

void MeasureProcess()
{
    const char* display = getenv("BE_BENCH_X11_DISPLAY");
    if (display == NULL || display[0] == 0) {
        printf("# gallery_first_frame and gallery_peak_rss skipped: BE_BENCH_X11_DISPLAY unset\n");
        return;
    }
    char roster[] = "/tmp/bench-gallery-XXXXXX";
    if (mkdtemp(roster) == NULL)
        return;
    std::vector<double> frames;
    std::vector<double> memory;
    for (int run = 0; run < kProcessRuns; run++) {
        double frameMs, peakMiB;
        // A failed run is left out, not counted as zero: with two failures, the medians come from
        // five runs.
        if (RunOnce(display, roster, &frameMs, &peakMiB)) {
            frames.push_back(frameMs);
            memory.push_back(peakMiB);
        }
    }
    std::string cleanup = std::string("rm -rf '") + roster + "'";
    if (system(cleanup.c_str()) != 0)
        fprintf(stderr, "bench_gallery: could not remove %s\n", roster);
    if (frames.empty()) {
        fprintf(stderr, "bench_gallery: be-gallery never showed its first frame\n");
        return;
    }
    printf("figure gallery_first_frame: %.1f ms\n", Median(frames));
    printf("figure gallery_peak_rss: %.1f MiB\n", Median(memory));
}

} // namespace

int main()
{
    // The in-process figures are taken offscreen, with a roster of their own.
    char roster[] = "/tmp/bench-gallery-app-XXXXXX";
    if (mkdtemp(roster) != NULL)
        setenv("BE_ROSTER_DIR", roster, 1);
    setenv("BE_DISPLAY", "offscreen", 1);
    {
        status_t error;
        BApplication application("application/x-vnd.Be-KitGalleryBench", &error);
        GalleryWindow* window = new GalleryWindow(false);
        window->SetPrinting(false);
        window->Show();
        if (WindowTesting::WaitForIdle(window) == B_OK) {
            MeasureRedraw(window);
            MeasureClick(window);
        }
        // Quit needs the lock held and deletes the window, which is why it was made with new and
        // isn't touched afterwards.
        if (window->Lock())
            window->Quit();
    }
    std::string cleanup = std::string("rm -rf '") + roster + "'";
    if (system(cleanup.c_str()) != 0)
        fprintf(stderr, "bench_gallery: could not remove %s\n", roster);
    // Runs after the application's scope has closed, so no BApplication exists here when the
    // children are forked. Each child replaces the offscreen display and the removed roster folder
    // with its own settings.
    MeasureProcess();
    return 0;
}
