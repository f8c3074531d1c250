// What the shown dock costs while nobody touches it: its processor use over 10 seconds with
// processor bars on every tab (read and redrawn once a second), and its peak memory.
//   figure dock_idle_cpu: the share of one processor, in percent
//   figure dock_peak_rss: the process's peak resident memory
// On the X server in BE_BENCH_X11_DISPLAY when there is one, else on the offscreen display.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include "common/ProcessMemory.h"

extern char** environ;

namespace {

const char* const kSignature = "application/x-vnd.Be-TSKB";
const int32 kTabs = 6;
const bigtime_t kMeasured = 10000000;

// The processor time all the process's threads have used, in microseconds: the scheduler's
// count in nanoseconds, finer than the clock ticks of /proc/PID/stat.
bigtime_t ProcessorTime(pid_t pid)
{
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr)
        return -1;
    unsigned long long nanoseconds = 0;
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long running = 0;
        if (schedstat >> running)
            nanoseconds += running;
    }
    closedir(folder);
    return (bigtime_t)(nanoseconds / 1000);
}

status_t Send(BMessage request)
{
    request.AddSpecifier("Window", "Dock");
    BMessage reply;
    status_t status = BMessenger(kSignature).SendMessage(&request, &reply, 3000000, 3000000);
    return status != B_OK ? status : reply.FindInt32("error");
}

BMessage SetTab(const char* property, int32 tab, bool value)
{
    BMessage request(B_SET_PROPERTY);
    request.AddBool("data", value);
    request.AddSpecifier(property);
    request.AddSpecifier("tab", tab);
    return request;
}

} // namespace

int main()
{
    char roster[] = "/tmp/bench-dock-idle-XXXXXX";
    char folder[] = "/tmp/bench-dock-idle-settings-XXXXXX";
    if (mkdtemp(roster) == nullptr || mkdtemp(folder) == nullptr) {
        perror("bench_dock_idle");
        return 1;
    }
    setenv("BE_ROSTER_DIR", roster, 1);
    const char* display = getenv("BE_BENCH_X11_DISPLAY");
    bool onX = display != nullptr && display[0] != '\0';
    if (onX) {
        setenv("DISPLAY", display, 1);
        setenv("BE_DISPLAY", "x11", 1);
    } else {
        setenv("BE_DISPLAY", "offscreen", 1);
    }

    std::string path = std::string(BE_BIN_DIR) + "/vantrel-dock";
    std::string settings = std::string(folder) + "/settings";
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("--show"),
                    const_cast<char*>("--settings"), const_cast<char*>(settings.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
        perror("bench_dock_idle: vantrel-dock");
        return 1;
    }
    bool answering = false;
    for (int i = 0; i < 500 && !answering; i++) {
        BMessage count(B_COUNT_PROPERTIES);
        count.AddSpecifier("tabs");
        answering = Send(count) == B_OK;
        if (!answering)
            snooze(10000);
    }
    bool ready = answering;
    for (int32 tab = 3; ready && tab < kTabs; tab++) {
        BMessage create(B_CREATE_PROPERTY);
        create.AddSpecifier("tab");
        ready = Send(create) == B_OK;
    }
    for (int32 tab = 0; ready && tab < kTabs; tab++)
        ready = Send(SetTab("DrawCpuUsageBars", tab, true)) == B_OK;

    int status = 1;
    if (ready) {
        // Settled: the first samples are taken and drawn.
        snooze(1500000);
        bigtime_t before = ProcessorTime(pid);
        bigtime_t start = system_time();
        snooze(kMeasured);
        bigtime_t used = ProcessorTime(pid) - before;
        bigtime_t elapsed = system_time() - start;
        printf("# %d tabs with processor bars, %s display\n", (int)kTabs,
               onX ? "an X" : "the offscreen");
        printf("figure dock_idle_cpu: %.2f %%\n", 100.0 * used / elapsed);
        status = 0;
    } else {
        fprintf(stderr, "bench_dock_idle: the dock did not take its tabs\n");
    }

    long peak = EndWatchingPeak(pid, SIGTERM, 5000000);
    if (status == 0 && peak > 0)
        printf("figure dock_peak_rss: %.1f MiB\n", peak / 1024.0);
    std::string cleanup = std::string("rm -rf '") + roster + "' '" + folder + "'";
    if (system(cleanup.c_str()) != 0)
        fprintf(stderr, "bench_dock_idle: could not remove %s\n", roster);
    return status;
}
