// The dock's latency for the preferences window's start-up burst: 12 reads (the ten
// dock-wide properties, the tab count, the same-colour flag) and then N reads of tab names,
// each with a new messenger, as the window sends them. Compared, in the same run, with the
// floor that waits as the kit does (WatchingFloor.h) and with the blocking raw baseline
// (RawBaseline.h), over as many round trips.
//
// Then the round trip of such a read while another process floods the dock with 30,000
// changes that want no reply (each one saved, as every change is), and what the flood
// costs the dock in memory. Run as "bench_dock --flood N", the program is that process.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include "common/RawBaseline.h"
#include "common/WatchingFloor.h"

extern char** environ;

namespace {

const char* const kSignature = "application/x-vnd.Be-TSKB";
const char* const kDockProperties[] = {"AutoHide",         "BackColor",    "HideEffectDelay",
                                       "AlwaysOnTop",      "DockLocation", "DrawOuterFrame",
                                       "TransparentMenus", "ShowToolTips", "HideStandardDeskbar",
                                       "UseWindowShapping"};
const int kRounds = 5;
const int32 kFloodSize = 30000;
// Between two real requests during the flood.
const bigtime_t kFloodSampleInterval = 20000;

// The request at a position of the burst; with applicationOnly, a read the application's
// own suite answers instead ("Name"), to tell the messaging's share from the dock's.
BMessage BurstRequest(int32 position, bool applicationOnly)
{
    BMessage request(B_GET_PROPERTY);
    if (applicationOnly) {
        request.AddSpecifier("Name");
        return request;
    }
    if (position < 10) {
        request.AddSpecifier(kDockProperties[position]);
    } else if (position == 10) {
        request.what = B_COUNT_PROPERTIES;
        request.AddSpecifier("tabs");
    } else if (position > 11) {
        request.AddSpecifier("Name");
        request.AddSpecifier("tab", (position - 12) % 3);
    }
    request.AddSpecifier("Window", "Dock");
    return request;
}

// Microseconds per request of one burst, each with a messenger of its own.
bool MeasureBurst(int32 count, std::vector<double>* latencies, bool applicationOnly = false)
{
    for (int32 position = 0; position < count; position++) {
        BMessage request = BurstRequest(position, applicationOnly);
        BMessage reply;
        bigtime_t start = system_time();
        BMessenger messenger(kSignature);
        status_t status = messenger.SendMessage(&request, &reply, 5000000, 5000000);
        bigtime_t end = system_time();
        if (status != B_OK || reply.FindInt32("error") != B_OK) {
            fprintf(stderr, "bench_dock: request %d failed (%d)\n", position, status);
            return false;
        }
        latencies->push_back(static_cast<double>(end - start));
    }
    return true;
}

// The other process of the flood: count changes that want no reply, sent as fast as the
// dock takes them.
int Flood(int32 count)
{
    for (int32 i = 0; i < count; i++) {
        BMessage change(B_SET_PROPERTY);
        change.AddBool("data", i % 2 == 0);
        change.AddSpecifier("AutoHide");
        change.AddSpecifier("Window", "Dock");
        if (BMessenger(kSignature).SendMessage(&change) != B_OK) {
            fprintf(stderr, "bench_dock: change %d of the flood failed\n", i);
            return 1;
        }
    }
    return 0;
}

// The resident memory of a process in KiB, from /proc (-1 when unknown).
long ResidentKilobytes(pid_t process)
{
    std::string path = "/proc/" + std::to_string(process) + "/status";
    FILE* file = fopen(path.c_str(), "r");
    if (file == nullptr)
        return -1;
    char line[256];
    long kilobytes = -1;
    while (fgets(line, sizeof(line), file) != nullptr) {
        if (sscanf(line, "VmRSS: %ld kB", &kilobytes) == 1)
            break;
    }
    fclose(file);
    return kilobytes;
}

class Dock
{
public:
    Dock() : fPid(-1) {}

    ~Dock()
    {
        if (fPid <= 0)
            return;
        kill(fPid, SIGTERM);
        int status;
        for (int i = 0; i < 500 && waitpid(fPid, &status, WNOHANG) == 0; i++)
            snooze(10000);
        kill(fPid, SIGKILL);
        waitpid(fPid, &status, WNOHANG);
    }

    bool Start(const std::string& folder)
    {
        std::string path = std::string(BE_BIN_DIR) + "/vantrel-dock";
        std::string settings = folder + "/settings";
        // The invisible peer: measured as the preferences window meets it, never on a screen.
        char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("--hidden"),
                        const_cast<char*>("--settings"), const_cast<char*>(settings.c_str()),
                        nullptr};
        if (posix_spawn(&fPid, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
            fPid = -1;
            return false;
        }
        for (int i = 0; i < 500; i++) {
            status_t status = B_ERROR;
            BMessenger messenger(kSignature, -1, &status);
            if (status == B_OK)
                return true;
            snooze(10000);
        }
        return false;
    }

    pid_t Pid() const { return fPid; }

private:
    pid_t fPid;
};

// Real requests, one every kFloodSampleInterval, while another process floods the dock.
bool MeasureFlood(const char* self, const Dock& dock)
{
    std::string count = std::to_string(kFloodSize);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>("--flood"),
                    const_cast<char*>(count.c_str()), nullptr};
    long memoryBefore = ResidentKilobytes(dock.Pid());
    long memoryPeak = memoryBefore;
    bigtime_t start = system_time();
    pid_t flood;
    if (posix_spawn(&flood, self, nullptr, nullptr, argv, environ) != 0) {
        perror("bench_dock: the flood");
        return false;
    }
    std::vector<double> latencies;
    int status = 0;
    bool failed = false;
    while (waitpid(flood, &status, WNOHANG) == 0) {
        BMessage request = BurstRequest(0, false);
        BMessage reply;
        bigtime_t sent = system_time();
        if (BMessenger(kSignature).SendMessage(&request, &reply, 5000000, 5000000) != B_OK ||
            reply.FindInt32("error") != B_OK) {
            failed = true;
        }
        latencies.push_back((system_time() - sent) / 1000.0);
        memoryPeak = std::max(memoryPeak, ResidentKilobytes(dock.Pid()));
        snooze(kFloodSampleInterval);
    }
    bigtime_t duration = system_time() - start;
    if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || latencies.empty()) {
        fprintf(stderr, "bench_dock: the flood or a request during it failed\n");
        return false;
    }
    printf("figure flood_request_latency: %.1f ms\n",
           *std::max_element(latencies.begin(), latencies.end()));
    printf("figure flood_request_latency_median: %.1f ms\n", bench::Median(latencies));
    printf("figure flood_duration: %.0f ms\n", duration / 1000.0);
    printf("figure flood_dock_rss_growth: %ld KiB\n", memoryPeak - memoryBefore);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--flood") == 0)
        return Flood(atoi(argv[2]));

    char roster[] = "/tmp/bench-dock-roster-XXXXXX";
    char folder[] = "/tmp/bench-dock-XXXXXX";
    if (mkdtemp(roster) == nullptr || mkdtemp(folder) == nullptr) {
        perror("bench_dock: mkdtemp");
        return 1;
    }
    setenv("BE_ROSTER_DIR", roster, 1);

    int result = 0;
    {
        Dock dock;
        // Started first: they fork.
        bench::RawBaseline baseline;
        bench::WatchingFloor floor;
        if (!baseline.Start() || !floor.Start()) {
            fprintf(stderr, "bench_dock: the raw baselines did not start\n");
            result = 1;
        }
        if (result == 0 && !dock.Start(folder)) {
            fprintf(stderr, "bench_dock: the dock did not start\n");
            result = 1;
        }
        // A first burst warms up the caches of both sides; it is not counted.
        std::vector<double> warmUp;
        if (result == 0 && !MeasureBurst(112, &warmUp))
            result = 1;
        for (int32 extra : {100, 1000}) {
            if (result != 0)
                break;
            int32 count = 12 + extra;
            std::vector<double> dockMedians, rawMedians, floorMedians, applicationMedians;
            for (int round = 0; round < kRounds && result == 0; round++) {
                std::vector<double> latencies, applicationLatencies;
                if (!MeasureBurst(count, &latencies) ||
                    !MeasureBurst(count, &applicationLatencies, true)) {
                    result = 1;
                    break;
                }
                dockMedians.push_back(bench::Median(latencies));
                applicationMedians.push_back(bench::Median(applicationLatencies));
                rawMedians.push_back(baseline.MedianMicroseconds(count));
                floorMedians.push_back(floor.MedianMicroseconds(count));
            }
            if (result != 0)
                break;
            double dockMedian = bench::Median(dockMedians);
            double rawMedian = bench::Median(rawMedians);
            double floorMedian = bench::Median(floorMedians);
            printf("figure dock_burst_%d_median: %.1f us\n", extra, dockMedian);
            printf("figure floor_burst_%d_median: %.1f us (%s)\n", extra, floorMedian,
                   floor.ShapeName());
            printf("figure blocking_raw_burst_%d_median: %.1f us\n", extra, rawMedian);
            printf("figure dock_burst_%d_application_only_median: %.1f us\n", extra,
                   bench::Median(applicationMedians));
            printf("ratio dock_burst_%d_vs_floor: %.2f\n", extra, dockMedian / floorMedian);
            printf("ratio dock_burst_%d_vs_blocking_raw: %.2f\n", extra, dockMedian / rawMedian);
        }
        if (result == 0 && !MeasureFlood(argv[0], dock))
            result = 1;
    }
    std::string command = std::string("rm -rf '") + roster + "' '" + folder + "'";
    if (system(command.c_str()) != 0)
        fprintf(stderr, "bench_dock: could not remove the temporary folders\n");
    return result;
}
