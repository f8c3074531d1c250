#include "DockWindow.h"

#include <cstdio>

#include <Message.h>
#include <OS.h>
#include <WindowList.h>

#include "FaultPlan.h"
#include "RequestLog.h"
#include "SettingsStore.h"
#include "StatusNames.h"

const char* const DockWindow::kName = "Dock";

DockWindow::DockWindow(const DockModel& model, const SettingsStore* store, RequestLog* log,
                       const FaultPlan* faults)
    : BLooper(kName), fModel(model), fScripting(&fModel), fStore(store), fLog(log), fFaults(faults)
{
    BPrivate::WindowList::Add(this);
}

DockWindow::~DockWindow()
{
    BPrivate::WindowList::Remove(this);
    for (BMessage* request : fUnanswered)
        delete request;
}

void DockWindow::Start()
{
    Run();
}

BHandler* DockWindow::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                       int32 what, const char* property)
{
    // Everything below the window is resolved in one place, DockScripting, which answers
    // unknown properties and malformed stacks with their own failure codes.
    if (DockScripting::IsScriptingCommand(message->what))
        return this;
    return BLooper::ResolveSpecifier(message, index, specifier, what, property);
}

void DockWindow::MessageReceived(BMessage* message)
{
    if (DockScripting::IsScriptingCommand(message->what)) {
        _Answer(message);
        return;
    }
    BLooper::MessageReceived(message);
}

void DockWindow::_Answer(BMessage* request)
{
    fLog->Request(*request);
    ScriptTarget target;
    status_t status = fScripting.Resolve(request, &target);
    Fault fault = fFaults->For(target.name.String());
    if (fault.silent) {
        // Keeping the message alive is what keeps the kit from answering B_NO_REPLY.
        if (BMessage* kept = DetachCurrentMessage())
            fUnanswered.push_back(kept);
        fLog->Note("kept silent");
        return;
    }

    BMessage reply(B_REPLY);
    bool changed = false;
    if (status != B_OK) {
        DockScripting::MakeFailure(status, target.problem.String(), &reply);
    } else if (fault.failStatus != B_OK) {
        DockScripting::MakeFailure(fault.failStatus, "failed as the dock was told to", &reply);
    } else {
        fScripting.Perform(target, *request, &reply, &changed);
    }
    if (changed)
        _Save();
    _ApplyReplyFaults(fault, &reply);
    if (fault.delay > 0)
        snooze(fault.delay);
    fLog->Reply(reply);
    request->SendReply(&reply);
}

void DockWindow::_ApplyReplyFaults(const Fault& fault, BMessage* reply) const
{
    if (fault.omitError)
        reply->RemoveName("error");
    if (fault.omitResponse)
        reply->RemoveName("response");
    if (!fault.wrongType)
        return;
    type_code type;
    if (reply->GetInfo("response", &type) != B_OK)
        return;
    // A type that no property of the dock has where a client expects one it knows.
    reply->RemoveName("response");
    if (type == B_STRING_TYPE)
        reply->AddInt32("response", 1);
    else
        reply->AddString("response", "wrong type");
}

void DockWindow::_Save()
{
    status_t status = fStore->Save(fModel);
    if (status != B_OK) {
        const char* name = NameOfStatus(status);
        fprintf(stderr,
                "vantrel-dock: cannot save the settings to %s (%s); the change holds "
                "until the dock quits\n",
                fStore->Path(), name != NULL ? name : "error");
    }
}
