// A small application for the messaging tests, run as a second process:
//     messaging_test_peer SIGNATURE [WINDOW_NAME...]
// It registers SIGNATURE, opens one window looper per name (default "First" and "Second"),
// prints "ready" once its loop runs and "quit" when Run() returns, and exits 0. When the
// application cannot start it prints "error CODE" and exits 2.
//
// The application answers:
//   'echo'  a copy of the request, what B_REPLY
//   'pid '  "pid" = its process id
//   'hang'  never (keeps the request)
//   'die '  by ending the process at once, unanswered
//   'note'  nothing; counts it ("count" of 'cnts' gives the number), after sleeping "work"
//           microseconds when the field is there
//   'big '  "data" = "size" bytes
//   'fld '  "delivered" = how many of "count" notes (with "work", to the window "window" if
//           given) it sent to the application "target", each with a new messenger;
//           "wait" false sends them with a timeout of 0, not waiting for delivery
//   'busy'  nothing, after keeping its thread busy for ten seconds
//   'spin'  nothing; posts itself again, "left" times, so that its queue never runs dry
//   'msgr'  messengers to its own targets: "application", "window" (the last window),
//           "handler" (the handler "Receiver" of the first window) and "gone" (a looper
//           that has quit since)
//   'call'  sends 'back' with "pid" = its process id through the messenger "target" and
//           waits for the answer: "status" = what SendMessage returned, "what" = the
//           answer's what, "answer" = its string "answer"
//   'whoa'  "name" = "application"
// A window answers B_GET_PROPERTY "Echo" with a copy of the request plus "result" = its
// name and "error" = 0, and keeps the specifier it resolved in "property", after sleeping
// "work" microseconds when the field is there; it takes 'note' as the application does,
// into the same count. Windows and the handler "Receiver" answer 'whoa' with "name" = their
// name.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include <Application.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <WindowList.h>

namespace {

std::atomic<int32> sNotes(0);

// Answers 'whoa' with "name" = its name; anything else goes on.
void AnswerName(BHandler* handler, BMessage* message)
{
    BMessage reply(B_REPLY);
    reply.AddString("name", handler->Name());
    message->SendReply(&reply);
}

class Receiver : public BHandler
{
public:
    Receiver() : BHandler("Receiver") {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what == 'whoa')
            AnswerName(this, message);
        else
            BHandler::MessageReceived(message);
    }
};

// A 'note': sleeps for its "work" microseconds, if any, and counts.
void TakeNote(BMessage* message)
{
    bigtime_t work = 0;
    if (message->FindInt64("work", &work) == B_OK)
        snooze(work);
    sNotes++;
}

class PeerWindow : public BLooper
{
public:
    explicit PeerWindow(const char* name) : BLooper(name) {}

    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                               const char* property) override
    {
        if (property != NULL && strcmp(property, "Echo") == 0)
            return this;
        return BLooper::ResolveSpecifier(message, index, specifier, what, property);
    }

    void MessageReceived(BMessage* message) override
    {
        int32 index;
        BMessage specifier;
        int32 what;
        const char* property = NULL;
        if (message->what == B_GET_PROPERTY &&
            message->GetCurrentSpecifier(&index, &specifier, &what, &property) == B_OK &&
            strcmp(property, "Echo") == 0) {
            bigtime_t work = 0;
            if (message->FindInt64("work", &work) == B_OK)
                snooze(work);
            BMessage reply(*message);
            reply.what = B_REPLY;
            reply.AddString("result", Name());
            reply.AddString("property", property);
            reply.AddInt32("error", B_OK);
            message->SendReply(&reply);
            return;
        }
        if (message->what == 'note') {
            TakeNote(message);
            return;
        }
        if (message->what == 'whoa') {
            AnswerName(this, message);
            return;
        }
        BLooper::MessageReceived(message);
    }
};

std::vector<PeerWindow*> sWindows;
Receiver* sReceiver = NULL;

BMessage Messengers(BLooper* application)
{
    BMessage reply(B_REPLY);
    reply.AddMessenger("application", BMessenger(application));
    reply.AddMessenger("window", BMessenger(NULL, sWindows.back()));
    reply.AddMessenger("handler", BMessenger(sReceiver));
    BLooper* gone = new BLooper("gone");
    reply.AddMessenger("gone", BMessenger(NULL, gone));
    gone->Quit();
    return reply;
}

BMessage CallBack(const BMessage* request)
{
    BMessenger target;
    request->FindMessenger("target", &target);
    BMessage back('back');
    back.AddInt32("pid", getpid());
    BMessage answer;
    BMessage reply(B_REPLY);
    reply.AddInt32("status", target.SendMessage(&back, &answer, 5000000, 5000000));
    reply.AddInt32("what", static_cast<int32>(answer.what));
    reply.AddString("answer",
                    answer.FindString("answer") != NULL ? answer.FindString("answer") : "");
    return reply;
}

int32 Flood(const BMessage* request)
{
    const char* target = request->FindString("target");
    const char* window = request->FindString("window");
    bigtime_t timeout = request->FindBool("wait") ? B_INFINITE_TIMEOUT : 0;
    int32 delivered = 0;
    for (int32 i = 0; i < request->FindInt32("count"); i++) {
        BMessage note('note');
        note.AddInt64("work", request->FindInt64("work"));
        if (window != NULL)
            note.AddSpecifier("Window", window);
        if (BMessenger(target).SendMessage(&note, static_cast<BHandler*>(NULL), timeout) == B_OK)
            delivered++;
    }
    return delivered;
}

class PeerApplication : public BApplication
{
public:
    PeerApplication(const char* signature, status_t* error) : BApplication(signature, error) {}

    void ReadyToRun() override
    {
        printf("ready\n");
        fflush(stdout);
    }

    void MessageReceived(BMessage* message) override
    {
        switch (message->what) {
        case 'echo': {
            BMessage reply(*message);
            reply.what = B_REPLY;
            message->SendReply(&reply);
            return;
        }
        case 'pid ': {
            BMessage reply(B_REPLY);
            reply.AddInt32("pid", getpid());
            message->SendReply(&reply);
            return;
        }
        case 'hang':
            fKept.push_back(DetachCurrentMessage());
            return;
        case 'die ':
            _exit(9);
        case 'busy':
            printf("busy\n");
            fflush(stdout);
            snooze(10000000);
            return;
        case 'spin': {
            int32 left = message->FindInt32("left");
            if (left > 0) {
                BMessage next('spin');
                next.AddInt32("left", left - 1);
                PostMessage(&next);
            }
            return;
        }
        case 'note':
            TakeNote(message);
            return;
        case 'fld ': {
            BMessage reply(B_REPLY);
            reply.AddInt32("delivered", Flood(message));
            message->SendReply(&reply);
            return;
        }
        case 'big ': {
            std::vector<char> data(message->FindInt32("size"), 'b');
            BMessage reply(B_REPLY);
            reply.AddData("data", B_RAW_TYPE, data.data(), data.size());
            message->SendReply(&reply);
            return;
        }
        case 'msgr': {
            BMessage reply = Messengers(this);
            message->SendReply(&reply);
            return;
        }
        case 'call': {
            BMessage reply = CallBack(message);
            message->SendReply(&reply);
            return;
        }
        case 'whoa': {
            BMessage reply(B_REPLY);
            reply.AddString("name", "application");
            message->SendReply(&reply);
            return;
        }
        case 'cnts': {
            BMessage reply(B_REPLY);
            reply.AddInt32("count", sNotes.load());
            message->SendReply(&reply);
            return;
        }
        default:
            BApplication::MessageReceived(message);
        }
    }

private:
    std::vector<BMessage*> fKept;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 64;
    status_t error;
    PeerApplication application(argv[1], &error);
    if (error != B_OK) {
        printf("error %d\n", static_cast<int>(error));
        fflush(stdout);
        return 2;
    }
    std::vector<const char*> names;
    for (int i = 2; i < argc; i++)
        names.push_back(argv[i]);
    if (names.empty())
        names = {"First", "Second"};
    for (const char* name : names) {
        PeerWindow* window = new PeerWindow(name);
        BPrivate::WindowList::Add(window);
        if (sWindows.empty()) {
            sReceiver = new Receiver;
            window->AddHandler(sReceiver);
        }
        sWindows.push_back(window);
        window->Run();
    }
    application.Run();
    printf("quit\n");
    fflush(stdout);
    return 0;
}
