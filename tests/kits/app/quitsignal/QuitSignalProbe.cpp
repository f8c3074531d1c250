// A program that waits for a peer that never answers, as a window loading its settings in
// its constructor does:
//   quit_signal_probe
// It starts the peer (a child process that keeps every request unanswered), then registers an
// application of its own and, before its loop runs, sends the peer a request with no time
// limit. It prints "waiting" before that send, "first STATUS" when the send returns,
// "second STATUS" for a send started after it, then runs its loop and prints "quit" when the
// loop ends, and exits 0. Run it in a roster directory of its own (BE_ROSTER_DIR).
//   quit_signal_probe decline
// declines the first quit it is asked for, then sends the peer a request that it answers
// and prints "after STATUS"; the next quit ends it.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

#include <Application.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>

namespace {

const char kPeerSignature[] = "application/x-vnd.Test-SilentPeer";
const char kProbeSignature[] = "application/x-vnd.Test-QuitSignalProbe";

class SilentPeer : public BApplication
{
public:
    SilentPeer() : BApplication(kPeerSignature) {}

    void MessageReceived(BMessage* message) override
    {
        // Kept, the request is never answered, not even with B_NO_REPLY.
        if (message->what == 'hang')
            fKept.push_back(DetachCurrentMessage());
        else if (message->what == 'ping')
            message->SendReply(B_REPLY);
        else
            BApplication::MessageReceived(message);
    }

private:
    std::vector<BMessage*> fKept;
};

int RunPeer()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    SilentPeer peer;
    if (peer.InitCheck() != B_OK)
        return 2;
    peer.Run();
    return 0;
}

class Probe : public BApplication
{
public:
    explicit Probe(bool decline) : BApplication(kProbeSignature), fDeclines(decline ? 1 : 0) {}

    bool QuitRequested() override
    {
        if (fDeclines == 0)
            return true;
        fDeclines--;
        PostMessage('aftr');
        return false;
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what != 'aftr') {
            BApplication::MessageReceived(message);
            return;
        }
        BMessage request('ping');
        BMessage reply;
        status_t status =
            BMessenger(kPeerSignature).SendMessage(&request, &reply, 5000000, 5000000);
        printf("after %d\n", int(status));
        fflush(stdout);
    }

private:
    int fDeclines;
};

status_t SendUnbounded()
{
    BMessage request('hang');
    BMessage reply;
    return BMessenger(kPeerSignature).SendMessage(&request, &reply);
}

} // namespace

int main(int argc, char** argv)
{
    bool decline = argc > 1 && strcmp(argv[1], "decline") == 0;
    pid_t peer = fork();
    if (peer < 0)
        return 2;
    if (peer == 0)
        return RunPeer();

    // Until the peer listens, a messenger finds nobody.
    bigtime_t deadline = system_time() + 5000000;
    while (!BMessenger(kPeerSignature).IsValid()) {
        if (system_time() > deadline)
            return 2;
        snooze(5000);
    }

    Probe probe(decline);
    if (probe.InitCheck() != B_OK)
        return 2;
    printf("waiting\n");
    fflush(stdout);
    printf("first %d\n", int(SendUnbounded()));
    printf("second %d\n", int(SendUnbounded()));
    fflush(stdout);
    probe.Run();
    printf("quit\n");
    return 0;
}
