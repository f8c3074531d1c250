// The round trip of a synchronous scripting request with a new BMessenger per request, to a
// second process's BApplication, and to a window of that process (what the preferences
// window sends the dock), against the floor that the system sets (WatchingFloor.h: raw
// sockets that wait as the kit does, connected as the kit connects) and against the
// blocking raw baseline (RawBaseline.h), all measured in the same run:
//
//   ratio messenger_vs_floor, window_request_vs_floor: medians over the floor's;
//   ratio messenger_vs_blocking_raw: the application's median over the blocking one's;
//   figure window_request_cpu, floor_cpu: the processor time that both processes spend
//       on 1000 requests, so that a round trip bought with more watching shows.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Window.h>

#include "common/RawBaseline.h"
#include "common/WatchingFloor.h"

namespace {

const char* const kSignature = "application/x-vnd.Bench-MessengerPeer";
const int kRounds = 21;
const int kRequestsPerRound = 250;
const size_t kRawRequestSize = 256;

// Answers every request for a property of its own, as the dock's window does.
class PeerWindow : public BWindow
{
public:
    PeerWindow()
        : BWindow(BRect(0, 0, 99, 99), "Dock", B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0)
    {
    }

    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                               const char* property) override
    {
        return this;
    }

    void MessageReceived(BMessage* message) override
    {
        BMessage reply(B_REPLY);
        reply.AddInt32("error", B_OK);
        reply.AddBool("response", true);
        message->SendReply(&reply);
    }
};

int RunPeer(const std::string& rawPath)
{
    bench::RawEchoServer server;
    if (!server.Start(rawPath))
        return 1;
    status_t error;
    BApplication application(kSignature, &error);
    if (error != B_OK)
        return 1;
    PeerWindow* window = new PeerWindow;
    window->Show();
    application.Run();
    return 0;
}

// The application's pattern: a request answered by the application itself.
bool ApplicationRequest()
{
    BMessage request(B_GET_PROPERTY);
    request.AddSpecifier("Name");
    BMessage reply;
    BMessenger messenger(kSignature);
    return messenger.SendMessage(&request, &reply) == B_OK && reply.FindInt32("error") == B_OK;
}

// The preferences window's pattern: a request that the application hands to its window.
bool WindowRequest()
{
    BMessage request(B_GET_PROPERTY);
    request.AddSpecifier("AutoHide");
    request.AddSpecifier("Window", "Dock");
    BMessage reply;
    BMessenger messenger(kSignature);
    return messenger.SendMessage(&request, &reply) == B_OK && reply.FindInt32("error") == B_OK;
}

bool WaitForPeer(const std::string& rawPath)
{
    for (int attempt = 0; attempt < 500; attempt++) {
        if (BMessenger(kSignature).IsValid() && bench::RawExchange(rawPath, 16) >= 0 &&
            WindowRequest()) {
            return true;
        }
        snooze(10000);
    }
    return false;
}

// Times of a burst of requests, each made by request() (negative: it failed), and the
// processor time the burst took in this process and in server.
struct Burst
{
    std::vector<double> times;
    double processor = 0;
};

bool RunBurst(const std::function<double()>& request, pid_t server, Burst* burst)
{
    double before = bench::ProcessorMicroseconds(getpid()) + bench::ProcessorMicroseconds(server);
    for (int i = 0; i < kRequestsPerRound; i++) {
        double time = request();
        if (time < 0)
            return false;
        burst->times.push_back(time);
    }
    burst->processor +=
        bench::ProcessorMicroseconds(getpid()) + bench::ProcessorMicroseconds(server) - before;
    return true;
}

// A request made by the kit, in microseconds.
std::function<double()> Timed(bool (*request)())
{
    return [request] {
        double start = bench::Now();
        return request() ? bench::Now() - start : -1;
    };
}

// Milliseconds of processor time per 1000 requests.
double PerThousand(const Burst& burst)
{
    return burst.processor / burst.times.size();
}

int Measure(pid_t peer, const std::string& rawPath, bench::WatchingFloor* floor,
            bench::WatchingFloor* otherFloor)
{
    Burst application, window, floorBurst, otherFloorBurst, blocking;
    auto floorRequest = [floor] { return floor->Exchange(kRawRequestSize); };
    auto otherFloorRequest = [otherFloor] { return otherFloor->Exchange(kRawRequestSize); };
    auto blockingRequest = [&rawPath] { return bench::RawExchange(rawPath, kRawRequestSize); };
    for (int round = 0; round < kRounds; round++) {
        // Bursts one after the other, so that each side's watching costs it alone; the
        // rounds alternate them, so that all see the same state of the machine.
        Burst* bursts[] = {&application, &window, &floorBurst, &otherFloorBurst, &blocking};
        Burst warmUp;
        bool ok = RunBurst(Timed(ApplicationRequest), peer, round > 0 ? bursts[0] : &warmUp) &&
                  RunBurst(Timed(WindowRequest), peer, round > 0 ? bursts[1] : &warmUp) &&
                  RunBurst(floorRequest, floor->ServerProcess(), round > 0 ? bursts[2] : &warmUp) &&
                  RunBurst(otherFloorRequest, otherFloor->ServerProcess(),
                           round > 0 ? bursts[3] : &warmUp) &&
                  RunBurst(blockingRequest, peer, round > 0 ? bursts[4] : &warmUp);
        if (!ok) {
            fprintf(stderr, "bench_messenger: a request failed\n");
            return 1;
        }
    }

    double applicationMedian = bench::Median(application.times);
    double windowMedian = bench::Median(window.times);
    double floorMedian = bench::Median(floorBurst.times);
    double blockingMedian = bench::Median(blocking.times);
    printf("figure messenger_roundtrip_median: %.1f us\n", applicationMedian);
    printf("figure window_request_median: %.1f us\n", windowMedian);
    printf("figure floor_median: %.1f us (%s)\n", floorMedian, floor->ShapeName());
    printf("figure floor_%s_median: %.1f us\n",
           otherFloor->GetShape() == bench::WatchingFloor::kKeptConnection ? "kept_connection"
                                                                           : "new_connection",
           bench::Median(otherFloorBurst.times));
    printf("figure blocking_raw_roundtrip_median: %.1f us\n", blockingMedian);
    printf("ratio messenger_vs_floor: %.2f\n", applicationMedian / floorMedian);
    printf("ratio window_request_vs_floor: %.2f\n", windowMedian / floorMedian);
    printf("ratio messenger_vs_blocking_raw: %.2f\n", applicationMedian / blockingMedian);
    printf("figure window_request_cpu: %.1f ms/1000\n", PerThousand(window));
    printf("figure floor_cpu: %.1f ms/1000\n", PerThousand(floorBurst));
    return 0;
}

} // namespace

int main()
{
    char roster[] = "/tmp/bench-messenger-XXXXXX";
    if (mkdtemp(roster) == NULL) {
        perror("bench_messenger: mkdtemp");
        return 1;
    }
    setenv("BE_ROSTER_DIR", roster, 1);
    setenv("BE_DISPLAY", "offscreen", 1);
    unsetenv("BE_OFFSCREEN_SNAPSHOT");
    std::string rawPath = std::string(roster) + "/raw-echo";

    // Both shapes of the floor, the transport's first; forked before any thread starts.
    bench::WatchingFloor floor;
    bench::WatchingFloor otherFloor(floor.GetShape() == bench::WatchingFloor::kNewConnection
                                        ? bench::WatchingFloor::kKeptConnection
                                        : bench::WatchingFloor::kNewConnection);
    if (!floor.Start() || !otherFloor.Start()) {
        fprintf(stderr, "bench_messenger: the floor did not start\n");
        return 1;
    }
    pid_t peer = fork();
    if (peer < 0)
        return 1;
    if (peer == 0)
        _exit(RunPeer(rawPath));

    int result = 0;
    if (!WaitForPeer(rawPath)) {
        fprintf(stderr, "bench_messenger: the peer did not start\n");
        result = 1;
    }
    if (result == 0)
        result = Measure(peer, rawPath, &floor, &otherFloor);

    BMessage quit(B_QUIT_REQUESTED);
    BMessage reply;
    BMessenger(kSignature).SendMessage(&quit, &reply, 1000000, 1000000);
    int status;
    for (int attempt = 0; attempt < 200 && waitpid(peer, &status, WNOHANG) == 0; attempt++)
        snooze(10000);
    if (waitpid(peer, &status, WNOHANG) == 0) {
        kill(peer, SIGKILL);
        waitpid(peer, &status, 0);
    }
    std::string command = std::string("rm -rf '") + roster + "'";
    if (system(command.c_str()) != 0)
        fprintf(stderr, "bench_messenger: could not remove %s\n", roster);
    return result;
}
