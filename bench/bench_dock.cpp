// The dock's latency for the preferences window's start-up burst: 12 reads (the ten
// dock-wide properties, the tab count, the same-colour flag) and then N reads of tab names,
// each with a new messenger, as the window sends them. Compared with the raw socket
// baseline (connect, write, read, close) measured in the same run.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

extern char** environ;

namespace {

const char* const kSignature = "application/x-vnd.Be-TSKB";
const char* const kDockProperties[] = {"AutoHide",         "BackColor",    "HideEffectDelay",
                                       "AlwaysOnTop",      "DockLocation", "DrawOuterFrame",
                                       "TransparentMenus", "ShowToolTips", "HideStandardDeskbar",
                                       "UseWindowShapping"};
const int kRounds = 5;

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

private:
    pid_t fPid;
};

} // namespace

int main()
{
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
        // Started first: it forks.
        bench::RawBaseline baseline;
        if (!baseline.Start()) {
            fprintf(stderr, "bench_dock: the raw baseline did not start\n");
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
            std::vector<double> dockMedians, rawMedians, applicationMedians;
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
            }
            if (result != 0)
                break;
            double dockMedian = bench::Median(dockMedians);
            double rawMedian = bench::Median(rawMedians);
            printf("figure dock_burst_%d_median: %.1f us\n", extra, dockMedian);
            printf("figure raw_burst_%d_median: %.1f us\n", extra, rawMedian);
            printf("figure dock_burst_%d_application_only_median: %.1f us\n", extra,
                   bench::Median(applicationMedians));
            printf("ratio dock_burst_%d: %.2f\n", extra, dockMedian / rawMedian);
        }
    }
    std::string command = std::string("rm -rf '") + roster + "' '" + folder + "'";
    if (system(command.c_str()) != 0)
        fprintf(stderr, "bench_dock: could not remove the temporary folders\n");
    return result;
}
