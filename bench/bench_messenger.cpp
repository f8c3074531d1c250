// The round trip of a synchronous scripting request with a new BMessenger per request, to a
// second process's BApplication, against the raw AF_UNIX baseline (connect, write, read,
// close) between the same two processes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <AppDefs.h>
#include <Application.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <WindowList.h>

#include "common/RawBaseline.h"

namespace {

const char* const kSignature = "application/x-vnd.Bench-MessengerPeer";
const int kRounds = 20;
const int kRequestsPerRound = 250;
const size_t kRawRequestSize = 256;

// Answers every request for a property of its own.
class PeerWindow : public BLooper
{
public:
    PeerWindow() : BLooper("Dock") {}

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
    BPrivate::WindowList::Add(window);
    window->Run();
    application.Run();
    return 0;
}

double Microseconds(bigtime_t start)
{
    return static_cast<double>(system_time() - start);
}

// The application's pattern: a request answered by the application itself.
double ApplicationRoundTrip()
{
    BMessage request(B_GET_PROPERTY);
    request.AddSpecifier("Name");
    BMessage reply;
    bigtime_t start = system_time();
    BMessenger messenger(kSignature);
    if (messenger.SendMessage(&request, &reply) != B_OK || reply.FindInt32("error") != B_OK)
        return -1;
    return Microseconds(start);
}

// The preferences window's pattern: a request that the application hands to its window.
double WindowRoundTrip()
{
    BMessage request(B_GET_PROPERTY);
    request.AddSpecifier("AutoHide");
    request.AddSpecifier("Window", "Dock");
    BMessage reply;
    bigtime_t start = system_time();
    BMessenger messenger(kSignature);
    if (messenger.SendMessage(&request, &reply) != B_OK || reply.FindInt32("error") != B_OK)
        return -1;
    return Microseconds(start);
}

bool WaitForPeer(const std::string& rawPath)
{
    for (int attempt = 0; attempt < 500; attempt++) {
        if (BMessenger(kSignature).IsValid() && bench::RawExchange(rawPath, 16) >= 0 &&
            ApplicationRoundTrip() >= 0) {
            return true;
        }
        snooze(10000);
    }
    return false;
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
    std::string rawPath = std::string(roster) + "/raw-echo";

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

    std::vector<double> messenger, raw, window;
    for (int round = 0; round < kRounds && result == 0; round++) {
        // Interleaved, so that both see the same state of the machine.
        for (int i = 0; i < kRequestsPerRound && result == 0; i++) {
            double messengerTime = ApplicationRoundTrip();
            double rawTime = bench::RawExchange(rawPath, kRawRequestSize);
            double windowTime = WindowRoundTrip();
            if (messengerTime < 0 || rawTime < 0 || windowTime < 0) {
                fprintf(stderr, "bench_messenger: a request failed\n");
                result = 1;
            }
            // The first round warms both sides up.
            if (round > 0) {
                messenger.push_back(messengerTime);
                raw.push_back(rawTime);
                window.push_back(windowTime);
            }
        }
    }

    if (result == 0) {
        double messengerMedian = bench::Median(messenger);
        double rawMedian = bench::Median(raw);
        printf("figure messenger_roundtrip_median: %.1f us\n", messengerMedian);
        printf("figure raw_roundtrip_median: %.1f us\n", rawMedian);
        printf("figure messenger_window_roundtrip_median: %.1f us\n", bench::Median(window));
        printf("ratio messenger_roundtrip: %.2f\n", messengerMedian / rawMedian);
    }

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
