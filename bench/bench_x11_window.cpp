// The time from a process's start to its first window's first frame on the X server's
// screen, and that process's peak memory: the program runs itself with --window as the
// measured process, which reports its first frame through BE_FIRST_FRAME_FD. Needs the
// Xvfb server named in BE_BENCH_X11_DISPLAY.
#include <OS.h>
#include <View.h>
#include <Window.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include "common/ProcessMemory.h"

extern char** environ;

namespace {

const int kRuns = 15;
const int kTimeoutMilliseconds = 5000;

class PanelView : public BView
{
public:
    explicit PanelView(BRect frame) : BView(frame, "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

    void Draw(BRect updateRect) override
    {
        SetHighColor(216, 216, 216);
        FillRect(Bounds());
        SetHighColor(0, 0, 0);
        DrawString("Hello from the kit", BPoint(20, 40));
    }
};

int RunWindow()
{
    BWindow* window = new BWindow(BRect(100, 100, 419, 339), "First frame", B_TITLED_WINDOW,
                                  B_NOT_RESIZABLE | B_NOT_ZOOMABLE);
    window->AddChild(new PanelView(BRect(0, 0, 319, 239)));
    window->Show();
    for (;;)
        pause();
}

// One measured start: milliseconds to the first frame and peak resident MiB, or false.
bool MeasureOnce(const char* self, double* milliseconds, double* mebibytes)
{
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end goes first: it may be descriptor 3 itself.
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    char* argv[] = {(char*)self, (char*)"--window", NULL};

    bigtime_t start = system_time();
    pid_t child;
    int spawned = posix_spawn(&child, self, &actions, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
        close(ends[0]);
        return false;
    }

    char line[32] = {};
    pollfd entry = {ends[0], POLLIN, 0};
    bool reported = poll(&entry, 1, kTimeoutMilliseconds) == 1 &&
                    read(ends[0], line, sizeof(line) - 1) > 0 && strcmp(line, "first-frame\n") == 0;
    bigtime_t end = system_time();
    close(ends[0]);

    long peak = EndWatchingPeak(child, SIGKILL, 5000000);
    *milliseconds = (end - start) / 1000.0;
    *mebibytes = peak / 1024.0;
    return reported && peak > 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], "--window") == 0)
        return RunWindow();

    const char* display = getenv("BE_BENCH_X11_DISPLAY");
    if (display == NULL || display[0] == '\0') {
        printf("skipped: no X server (BE_BENCH_X11_DISPLAY is not set)\n");
        return 0;
    }
    setenv("DISPLAY", display, 1);
    setenv("BE_DISPLAY", "x11", 1);
    setenv("BE_FIRST_FRAME_FD", "3", 1);

    std::vector<double> times;
    std::vector<double> sizes;
    for (int run = 0; run < kRuns; run++) {
        double milliseconds;
        double mebibytes;
        if (!MeasureOnce(argv[0], &milliseconds, &mebibytes)) {
            fprintf(stderr, "the window did not report its first frame\n");
            return 1;
        }
        times.push_back(milliseconds);
        sizes.push_back(mebibytes);
    }
    printf("figure x11_window_first_frame: %.1f ms\n", Median(times));
    printf("figure x11_window_peak_rss: %.1f MiB\n", Median(sizes));
    return 0;
}
