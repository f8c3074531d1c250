// Feeds arbitrary requests to the dock's request handling, through the road a message from
// a socket takes: unflattened from bytes, posted to the application looper with a reply
// path that flattens the reply as it would go back to a remote sender. The dock runs in this
// process (its application, its window "Dock", its settings file), and each input meets a
// window started afresh from the defaults, so that what an input does depends on it alone.
//
// Bytes that unflatten as a message are delivered as they are; any others are read as the
// recipe of a request (command, specifier stack, "data" of any type and size), so that
// mutations keep reaching the scripting code rather than stopping at the parser.
//
// Whatever comes, the dock must give one reply, soon, of a bounded size, with the "error"
// of a scripting request, and leave a settings file that it can read back.
#include <fuzzer/FuzzedDataProvider.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <LinkFrame.h>
#include <LooperPrivate.h>
#include <Message.h>
#include <MessageFormat.h>
#include <MessagePrivate.h>
#include <ReplyTarget.h>

#include "DockApplication.h"
#include "DockModel.h"
#include "DockScripting.h"
#include "DockWindow.h"
#include "FaultPlan.h"
#include "RequestLog.h"
#include "SettingsStore.h"

using BPrivate::LooperPrivate;

namespace {

// No request waits this long for its reply unless the dock hangs.
const bigtime_t kReplyTimeout = 10000000;
// The largest reply: a tab's longest name, with room for the fields around it. A reply that
// is larger quotes too much of what it refuses.
const size_t kMaxReplySize = DockModel::kMaxNameLength + 1024;

void Check(bool condition, const char* what)
{
    if (!condition) {
        fprintf(stderr, "fuzz_dock_request: %s\n", what);
        abort();
    }
}

// Stands for the socket of a remote sender: it takes one reply, flattened as it would be
// written to the connection.
class RemoteSender : public BPrivate::ReplyTarget
{
public:
    status_t DeliverReply(const BMessage& reply) override
    {
        std::vector<char> frame;
        status_t status = BPrivate::BuildLinkFrame(reply, 0, &frame);
        std::lock_guard<std::mutex> guard(fMutex);
        if (fReplies++ > 0)
            return B_DUPLICATE_REPLY;
        fReply = reply;
        fFrameSize = frame.size();
        fStatus = status;
        fReplied.notify_all();
        return status;
    }

    bool IsSourceWaiting() const override
    {
        std::lock_guard<std::mutex> guard(fMutex);
        return fReplies == 0;
    }

    bool IsSourceRemote() const override { return true; }

    // False when no reply came in time.
    bool Wait(BMessage* reply, size_t* frameSize, status_t* status)
    {
        std::unique_lock<std::mutex> guard(fMutex);
        if (!fReplied.wait_for(guard, std::chrono::microseconds(kReplyTimeout),
                               [&] { return fReplies > 0; })) {
            return false;
        }
        *reply = fReply;
        *frameSize = fFrameSize;
        *status = fStatus;
        return true;
    }

private:
    mutable std::mutex fMutex;
    std::condition_variable fReplied;
    int fReplies = 0;
    BMessage fReply;
    size_t fFrameSize = 0;
    status_t fStatus = B_OK;
};

// The dock, as main() sets it up, minus the window, which each input gets new.
struct Dock
{
    std::string folder;
    std::string settingsPath;
    std::unique_ptr<SettingsStore> store;
    RequestLog log;
    FaultPlan faults;
    std::thread thread;
};

Dock* sDock = NULL;

// The texts the dock knows, and a few it does not, for the recipes.
const char* const kWords[] = {
    "AutoHide",
    "BackColor",
    "HideEffectDelay",
    "AlwaysOnTop",
    "DockLocation",
    "DrawOuterFrame",
    "TransparentMenus",
    "ShowToolTips",
    "HideStandardDeskbar",
    "UseWindowShapping",
    "Name",
    "DrawCpuUsageBars",
    "DoAlphaBlendedActiveHandles",
    "FrameColor",
    "tab",
    "tabs",
    "Window",
    "Dock",
    "Messenger",
    "Suites",
    "top",
    "",
};

const uint32 kCommands[] = {
    B_GET_PROPERTY,    B_SET_PROPERTY,     B_COUNT_PROPERTIES,     B_CREATE_PROPERTY,
    B_DELETE_PROPERTY, B_EXECUTE_PROPERTY, B_GET_SUPPORTED_SUITES, B_REPLY,
};

const int32 kForms[] = {
    B_DIRECT_SPECIFIER, B_INDEX_SPECIFIER,         B_REVERSE_INDEX_SPECIFIER,
    B_RANGE_SPECIFIER,  B_REVERSE_RANGE_SPECIFIER, B_NAME_SPECIFIER,
    B_ID_SPECIFIER,
};

const type_code kTypes[] = {
    B_BOOL_TYPE, B_INT32_TYPE, B_STRING_TYPE, B_RGB_COLOR_TYPE, B_INT64_TYPE, B_MESSAGE_TYPE,
};

// Text of the bytes, or now and then a long run of one byte: a short input can then stand
// for the huge values that a hostile sender would try.
std::string Text(FuzzedDataProvider& input, size_t maxLength)
{
    if (input.ConsumeIntegralInRange<int>(0, 7) == 0) {
        size_t length = input.ConsumeIntegralInRange<size_t>(0, 1 << 16);
        return std::string(length, input.ConsumeIntegral<char>());
    }
    return input.ConsumeRandomLengthString(maxLength);
}

std::string Word(FuzzedDataProvider& input)
{
    if (input.ConsumeIntegralInRange<int>(0, 7) == 0)
        return Text(input, 64);
    return input.PickValueInArray(kWords);
}

void AddItems(FuzzedDataProvider& input, const char* name, BMessage* message)
{
    type_code type =
        input.ConsumeBool() ? input.PickValueInArray(kTypes) : input.ConsumeIntegral<uint32>();
    int count = input.ConsumeIntegralInRange<int>(1, 3);
    for (int i = 0; i < count; i++) {
        std::string bytes = Text(input, 2048);
        if (type == B_STRING_TYPE && input.ConsumeBool())
            message->AddString(name, bytes.c_str());
        else
            message->AddData(name, type, bytes.data(), bytes.size(), false);
    }
}

// A request built from the bytes: a command, up to five specifiers (innermost first), most
// often "Window" = "Dock" last, and "data" or other fields of any type.
void BuildRequest(FuzzedDataProvider& input, BMessage* request)
{
    request->what =
        input.ConsumeBool() ? input.PickValueInArray(kCommands) : input.ConsumeIntegral<uint32>();
    int depth = input.ConsumeIntegralInRange<int>(0, 5);
    for (int level = 0; level < depth; level++) {
        BMessage specifier(input.ConsumeBool() ? input.PickValueInArray(kForms)
                                               : input.ConsumeIntegral<int32>());
        specifier.AddString("property", Word(input).c_str());
        if (input.ConsumeBool())
            specifier.AddInt32("index", input.ConsumeIntegralInRange<int32>(-2, 5));
        if (input.ConsumeBool())
            specifier.AddInt32("range", input.ConsumeIntegral<int32>());
        if (input.ConsumeBool())
            specifier.AddString("name", Word(input).c_str());
        if (input.ConsumeIntegralInRange<int>(0, 7) == 0)
            AddItems(input, input.ConsumeBool() ? "index" : "name", &specifier);
        request->AddSpecifier(&specifier);
    }
    if (input.ConsumeIntegralInRange<int>(0, 7) != 0)
        request->AddSpecifier("Window", input.ConsumeBool() ? "Dock" : Word(input).c_str());
    int fields = input.ConsumeIntegralInRange<int>(0, 2);
    for (int i = 0; i < fields; i++)
        AddItems(input, i == 0 || input.ConsumeBool() ? "data" : Word(input).c_str(), request);
}

// The request of a recipe, as it arrives after a trip through the flattened form, the way
// every request over a socket comes. False for one that does not flatten.
bool BuildDelivered(const uint8_t* data, size_t size, BMessage* request)
{
    FuzzedDataProvider input(data, size);
    BMessage built;
    BuildRequest(input, &built);
    std::vector<char> flat(built.FlattenedSize());
    return built.Flatten(flat.data(), flat.size()) == B_OK &&
           BPrivate::UnflattenMessage(request, flat.data(), flat.size()) == B_OK;
}

void StartDock()
{
    sDock = new Dock;
    char folder[] = "/dev/shm/dock-fuzz-XXXXXX";
    char fallback[] = "/tmp/dock-fuzz-XXXXXX";
    const char* made = mkdtemp(folder);
    if (made == NULL)
        made = mkdtemp(fallback);
    Check(made != NULL, "no folder for the roster and the settings");
    sDock->folder = made;
    std::string roster = sDock->folder + "/roster";
    Check(mkdir(roster.c_str(), 0700) == 0, "no roster folder");
    setenv("BE_ROSTER_DIR", roster.c_str(), 1);
    setenv("BE_DISPLAY", "offscreen", 1);
    sDock->settingsPath = sDock->folder + "/settings";
    sDock->store = std::make_unique<SettingsStore>(sDock->settingsPath.c_str());

    std::mutex mutex;
    std::condition_variable started;
    bool running = false;
    sDock->thread = std::thread([&] {
        status_t status = B_ERROR;
        DockApplication* application = new DockApplication(&sDock->log, &status);
        Check(status == B_OK, "the dock cannot register");
        {
            std::lock_guard<std::mutex> guard(mutex);
            running = true;
            started.notify_all();
        }
        application->Run();
        Check(false, "the dock quit");
    });
    std::unique_lock<std::mutex> guard(mutex);
    started.wait(guard, [&] { return running; });
    sDock->thread.detach();
}

void RemoveFolder()
{
    if (sDock == NULL)
        return;
    std::error_code error;
    std::filesystem::remove_all(sDock->folder, error);
    if (error)
        fprintf(stderr, "fuzz_dock_request: could not remove %s\n", sDock->folder.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartDock();
    atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BMessage* request = new BMessage;
    if (BPrivate::UnflattenMessage(request, data, size) != B_OK &&
        !BuildDelivered(data, size, request)) {
        delete request;
        return 0;
    }
    // The system's own messages ('_QRQ', '_KYD', ...) quit the dock or stand for input,
    // as they are meant to; they are not requests.
    if ((request->what >> 24) == '_') {
        delete request;
        return 0;
    }
    bool scripting = DockScripting::IsScriptingCommand(request->what);

    DockWindow* window =
        new DockWindow(DockModel(), sDock->store.get(), &sDock->log, &sDock->faults);
    window->Start(false);
    auto sender = std::make_shared<RemoteSender>();
    BPrivate::MessagePrivate(request).SetReplyTarget(sender);
    Check(LooperPrivate::Post(be_app, request, true) == B_OK, "the dock is gone");

    BMessage reply;
    size_t frameSize = 0;
    status_t flattened = B_OK;
    Check(sender->Wait(&reply, &frameSize, &flattened), "no reply");
    Check(flattened == B_OK, "the reply does not flatten");
    Check(frameSize <= kMaxReplySize, "the reply is larger than any answer needs");
    if (scripting && reply.what != B_NO_REPLY) {
        int32 error;
        Check(reply.FindInt32("error", &error) == B_OK, "a scripting reply without \"error\"");
    }
    if (window->Lock())
        window->Quit();

    // What the dock saved, it must read back.
    struct stat info;
    if (stat(sDock->settingsPath.c_str(), &info) == 0) {
        SettingsStore store(sDock->settingsPath.c_str());
        DockModel model;
        BString problem, aside;
        Check(store.Load(&model, &problem, &aside) == B_OK, "the saved settings do not load");
        unlink(sDock->settingsPath.c_str());
    }
    return 0;
}
