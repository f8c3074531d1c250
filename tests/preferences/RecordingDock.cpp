// A dock for the tests: registers the dock's signature, has a window named "Dock", keeps a
// plain model of the dock's settings and tabs, records every request it receives, and
// answers each one as a dock would, unless a rule of the test says otherwise.
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <Application.h>
#include <GraphicsDefs.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>
#include <WindowList.h>

#include "RecordingDock.h"

namespace {

// Rules last until the dock exits, since SetState() leaves them alone, and their order in sRules
// decides which one wins.
struct Rule
{
    uint32 what;
    std::string property;
    int32 index;
    int32 mode;
};

// What one request asks for, taken from its specifiers below the window's.
struct Target
{
    std::string property; // innermost property named, "" when none
    int32 tab = -1;       // the "tab" index, -1 when none
    bool valid = true;
};

// Guards all the state below. The application and the window each run their handler in their own
// thread, and main() takes it too before its clean-up. The helper functions expect their caller to
// hold it.
std::mutex sLock;
// The fields a test put here fix which properties exist and their types: StoreField() refuses a
// write to a missing field or one of another type.
BMessage sDock;
// Kept apart from sDock because it is read by a request that names no property below the window.
BMessage sSameColor;
std::vector<BMessage> sTabs;
std::vector<Rule> sRules;
// The request at position 0 is number sForgotten, counted from the dock's start.
std::vector<BMessage> sLog;
// How many requests of the log were forgotten, from its start.
int64 sForgotten = 0;
// Owned here once detached from the window's looper; main() deletes them.
std::vector<BMessage*> sUnanswered;
// Tabs made up on request instead of kept, and the requests about them.
int32 sGeneratedTabs = 0;
int32 sGeneratedRequests = 0;

// Copies only the first item of a field, keeping its type, so a stored value can go out as
// "response" and a request's "data" can come in under the property's name.
status_t CopyField(const BMessage& from, const char* name, BMessage* to, const char* as)
{
    type_code type;
    int32 count;
    if (from.GetInfo(name, &type, &count) != B_OK || count < 1)
        return B_NAME_NOT_FOUND;
    const void* data;
    ssize_t size;
    status_t status = from.FindData(name, type, 0, &data, &size);
    if (status != B_OK)
        return status;
    // A fixed-size field takes items of one size only, which holds as long as the target has no
    // field of this name yet.
    return to->AddData(as, type, data, size, true, 1);
}

// Replaces a field with the request's "data", which must have the field's type.
status_t StoreField(BMessage* into, const char* name, const BMessage& request)
{
    type_code oldType, newType;
    int32 count;
    if (into->GetInfo(name, &oldType, &count) != B_OK)
        return B_NAME_NOT_FOUND;
    if (request.GetInfo("data", &newType, &count) != B_OK || count != 1)
        return B_BAD_VALUE;
    if (newType != oldType)
        return B_BAD_TYPE;
    // Removed only after all checks, so a refused write keeps the old value. Without the removal
    // the new value would become a second item, and reads would go on giving the first.
    into->RemoveName(name);
    return CopyField(request, "data", into, name);
}

// Walks from the outermost specifier inwards, so the last property assigned is the innermost. For
// FrameColor of tab 2 of the window, count is 3: i = 1 sets tab to 2, then i = 0 sets property to
// "FrameColor". With the window's specifier alone the loop does not run and the target stays valid
// with an empty property.
Target TargetOf(const BMessage& request)
{
    Target target;
    type_code type;
    int32 count = 0;
    if (request.GetInfo("specifiers", &type, &count) != B_OK || count < 1)
        return Target{"", -1, false};
    // The last specifier is the window's; the ones before it are innermost first.
    for (int32 i = count - 2; i >= 0; i--) {
        BMessage specifier;
        request.FindMessage("specifiers", i, &specifier);
        const char* property = NULL;
        specifier.FindString("property", &property);
        // An indexed tab becomes the property only when it is innermost; further out it just says
        // whose property is meant. A "tab" without an index, as in a creation, takes the other
        // branch and leaves tab at -1.
        if (specifier.what == B_INDEX_SPECIFIER && property != NULL &&
            strcmp(property, "tab") == 0) {
            specifier.FindInt32("index", &target.tab);
            if (i == 0)
                target.property = "tab";
        } else if (property != NULL) {
            target.property = property;
        }
    }
    return target;
}

// A tab with every flag false and a grey frame: one the dock creates, or a generated one.
BMessage PlainTab(const std::string& name)
{
    BMessage tab;
    tab.AddString("Name", name.c_str());
    tab.AddBool("AutoHide", false);
    tab.AddBool("DrawCpuUsageBars", false);
    tab.AddBool("DoAlphaBlendedActiveHandles", false);
    rgb_color color = {128, 128, 128, 255};
    tab.AddData("FrameColor", B_RGB_COLOR_TYPE, &color, 4, true, 1);
    return tab;
}

// The requests about generated tabs: reads give the made-up values, writes are taken and
// forgotten, the count follows creation and deletion.
status_t AnswerGenerated(const BMessage& request, const Target& target, BMessage* reply)
{
    if (target.tab >= 0 && target.property != "tab" && request.what == B_GET_PROPERTY) {
        if (target.tab >= sGeneratedTabs)
            return B_BAD_INDEX;
        return CopyField(PlainTab("Tab " + std::to_string(target.tab)), target.property.c_str(),
                         reply, "response");
    }
    switch (request.what) {
    case B_COUNT_PROPERTIES:
        return reply->AddInt32("response", sGeneratedTabs);
    case B_CREATE_PROPERTY:
        sGeneratedTabs++;
        return B_OK;
    // Only the count changes, as names come from the index: of 10 tabs, deleting tab 3 leaves 9,
    // and index 3 still reads "Tab 3".
    case B_DELETE_PROPERTY:
        sGeneratedTabs--;
        return B_OK;
    }
    return B_OK;
}

// Puts any value into reply as "response" and returns the status that the caller adds as "error".
// Dock-wide properties come from sDock even while tabs are generated.
status_t Answer(const BMessage& request, const Target& target, BMessage* reply)
{
    const char* property = target.property.c_str();
    bool tabProperty = target.tab >= 0 && target.property != "tab";
    if (sGeneratedTabs > 0 &&
        (target.tab >= 0 || target.property == "tab" || target.property == "tabs"))
        return AnswerGenerated(request, target, reply);

    switch (request.what) {
    case B_GET_PROPERTY:
        if (target.property.empty())
            return CopyField(sSameColor, "TabSameColor", reply, "response");
        if (tabProperty) {
            if (target.tab >= int32(sTabs.size()))
                return B_BAD_INDEX;
            return CopyField(sTabs[target.tab], property, reply, "response");
        }
        return CopyField(sDock, property, reply, "response");
    case B_SET_PROPERTY:
        if (tabProperty) {
            if (target.tab >= int32(sTabs.size()))
                return B_BAD_INDEX;
            return StoreField(&sTabs[target.tab], property, request);
        }
        return StoreField(&sDock, property, request);
    case B_COUNT_PROPERTIES:
        if (target.property != "tabs")
            return B_BAD_SCRIPT_SYNTAX;
        return reply->AddInt32("response", int32(sTabs.size()));
    case B_CREATE_PROPERTY: {
        if (target.property != "tab" || target.tab >= 0)
            return B_BAD_SCRIPT_SYNTAX;
        // The name comes from the current count, so it can repeat: with 3 tabs the new one is "New
        // Tab 3", and after deleting tab 0 the next is "New Tab 3" again.
        sTabs.push_back(PlainTab("New Tab " + std::to_string(sTabs.size())));
        return B_OK;
    }
    case B_DELETE_PROPERTY:
        if (target.property != "tab" || target.tab < 0)
            return B_BAD_SCRIPT_SYNTAX;
        if (target.tab >= int32(sTabs.size()))
            return B_BAD_INDEX;
        // Later tabs move down by one, so indexes a client remembers from before are off by one.
        sTabs.erase(sTabs.begin() + target.tab);
        return B_OK;
    }
    return B_BAD_SCRIPT_SYNTAX;
}

// The first match ends the search, so a narrow rule must be added before a wider one that covers
// it. Requests without usable specifiers count as property "" and tab -1 here.
int32 ModeFor(const BMessage& request, const Target& target)
{
    for (const Rule& rule : sRules) {
        if (rule.what != 0 && rule.what != request.what)
            continue;
        if (rule.property != "*" && rule.property != target.property)
            continue;
        if (rule.index != -2 && rule.index != target.tab)
            continue;
        return rule.mode;
    }
    return kAnswerNormally;
}

class DockWindow : public BLooper
{
public:
    DockWindow() : BLooper("Dock") {}

    // Claims every specifier, so that property names the kit does not know still reach
    // MessageReceived() instead of being refused on the way.
    BHandler* ResolveSpecifier(BMessage*, int32, BMessage*, int32, const char*) override
    {
        return this;
    }

    void MessageReceived(BMessage* message) override
    {
        std::lock_guard<std::mutex> locker(sLock);
        Target target = TargetOf(*message);
        // Logged before any answer goes out, so a test that has its reply finds the request in the
        // log. Counting and creating carry no tab index and are logged even while tabs are
        // generated.
        if (sGeneratedTabs > 0 && target.tab >= 0)
            sGeneratedRequests++;
        else
            sLog.push_back(*message);
        BMessage reply(B_REPLY);
        int32 mode = ModeFor(*message, target);
        // Waits with sLock held, so a log request sent meanwhile waits as well; the switch then
        // takes the default case.
        if (mode == kAnswerLate)
            snooze(100000);
        switch (mode) {
        case kAnswerNever:
            // Detached because the looper would otherwise delete the message after this handler,
            // which would answer the sender.
            sUnanswered.push_back(DetachCurrentMessage());
            return;
        case kAnswerError:
            reply.AddInt32("error", B_ERROR);
            break;
        case kAnswerWithoutError:
            break;
        case kAnswerWithoutResponse:
            reply.AddInt32("error", B_OK);
            break;
        case kAnswerWrongType:
            reply.AddInt32("error", B_OK);
            reply.AddInt64("response", 42);
            break;
        default: {
            status_t status = target.valid ? Answer(*message, target, &reply) : B_BAD_VALUE;
            reply.AddInt32("error", status);
            break;
        }
        }
        message->SendReply(&reply);
    }
};

// Starts from an empty model, so properties absent from state no longer exist afterwards. The log,
// the rules and the count of generated requests carry on.
void SetState(const BMessage& state)
{
    sDock.MakeEmpty();
    sSameColor.MakeEmpty();
    sTabs.clear();
    sGeneratedTabs = 0;
    state.FindInt32("GeneratedTabs", &sGeneratedTabs);
    char* name;
    type_code type;
    for (int32 i = 0; state.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++) {
        // "tab" holds several items and CopyField() would take just the first; the loop below
        // reads them one by one.
        if (strcmp(name, "tab") == 0 || strcmp(name, "GeneratedTabs") == 0)
            continue;
        CopyField(state, name, strcmp(name, "TabSameColor") == 0 ? &sSameColor : &sDock, name);
    }
    BMessage tab;
    for (int32 i = 0; state.FindMessage("tab", i, &tab) == B_OK; i++)
        sTabs.push_back(tab);
}

class RecordingApp : public BApplication
{
public:
    RecordingApp() : BApplication("application/x-vnd.Be-TSKB") {}

    void MessageReceived(BMessage* message) override
    {
        BMessage reply(B_REPLY);
        std::lock_guard<std::mutex> locker(sLock);
        switch (message->what) {
        case kRecordingSetState:
            SetState(*message);
            break;
        case kRecordingAddRule: {
            Rule rule{0, "", -2, kAnswerNormally};
            // All four fields should be sent: a missing number reads as 0, which means any request
            // for "what" but tab 0 for "index".
            rule.what = uint32(message->FindInt32("what"));
            const char* property = message->FindString("property");
            rule.property = property != NULL ? property : "";
            rule.index = message->FindInt32("index");
            rule.mode = message->FindInt32("mode");
            sRules.push_back(rule);
            break;
        }
        case kRecordingTakeLog: {
            // With 5 forgotten and 3 in the log, seen = 7 drops two and returns the last one; seen
            // = 0 is raised to 5 and drops nothing. The clamp keeps the erase within the log.
            int64 seen = std::clamp<int64>(message->FindInt64("seen"), sForgotten,
                                           sForgotten + int64(sLog.size()));
            sLog.erase(sLog.begin(), sLog.begin() + (seen - sForgotten));
            sForgotten = seen;
            for (const BMessage& request : sLog)
                reply.AddMessage("request", &request);
            reply.AddInt32("generated", sGeneratedRequests);
            break;
        }
        default:
            BApplication::MessageReceived(message);
            return;
        }
        reply.AddInt32("error", B_OK);
        message->SendReply(&reply);
    }
};

} // namespace

int main()
{
    // A test that dies without stopping its dock takes the dock with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before the prctl() call, no signal will come; having been handed to
    // process 1 shows it.
    if (getppid() == 1)
        return 1;

    RecordingApp application;
    DockWindow* window = new DockWindow();
    BPrivate::WindowList::Add(window);
    // Started first, because application.Run() returns only when the application quits.
    window->Run();
    application.Run();
    // Deleted, the requests it kept answer their senders B_NO_REPLY, if any still wait.
    std::lock_guard<std::mutex> locker(sLock);
    // Still under the lock, as the window's thread may be adding to this list.
    for (BMessage* kept : sUnanswered)
        delete kept;
    sUnanswered.clear();
    return 0;
}
