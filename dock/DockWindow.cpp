#include "DockWindow.h"

#include <cstdio>

#include <Message.h>
#include <OS.h>
#include <Screen.h>

#include "DockLayout.h"
#include "DockView.h"
#include "FaultPlan.h"
#include "RequestLog.h"
#include "SettingsStore.h"

const char* const DockWindow::kName = "Dock";

namespace {

const uint32 kWindowFlags = B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE |
                            B_NOT_MINIMIZABLE | B_AVOID_FOCUS | B_WILL_ACCEPT_FIRST_CLICK;

BRect FrameFor(const DockModel& model)
{
    return DockLayout(model.Location().String(), model.CountTabs(), BScreen().Frame())
        .WindowFrame();
}

window_feel FeelFor(const DockModel& model)
{
    return model.AlwaysOnTop() ? B_FLOATING_ALL_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL;
}

} // namespace

DockWindow::DockWindow(const DockModel& model, const SettingsStore* store, RequestLog* log,
                       const FaultPlan* faults)
    : BWindow(FrameFor(model), kName, B_NO_BORDER_WINDOW_LOOK, FeelFor(model), kWindowFlags),
      fModel(model), fScripting(&fModel), fStore(store), fLog(log), fFaults(faults), fView(NULL)
{
    fView = new DockView(Bounds(), &fModel);
    AddChild(fView);
}

DockWindow::~DockWindow()
{
    for (BMessage* request : fUnanswered)
        delete request;
}

void DockWindow::Start(bool show)
{
    // The first Show() starts the thread; a Hide() before it keeps the window unseen.
    if (!show)
        Hide();
    Show();
}

BHandler* DockWindow::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                       int32 what, const char* property)
{
    // Everything below the window is resolved in one place, DockScripting, which answers
    // unknown properties and malformed stacks with their own failure codes.
    if (DockScripting::IsScriptingCommand(message->what))
        return this;
    return BWindow::ResolveSpecifier(message, index, specifier, what, property);
}

void DockWindow::MessageReceived(BMessage* message)
{
    if (DockScripting::IsScriptingCommand(message->what)) {
        _Answer(message);
        return;
    }
    BWindow::MessageReceived(message);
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
    if (changed) {
        // The change holds in memory either way, and the next save that works writes it.
        BString problem;
        status_t saved = _Save(&problem);
        if (saved != B_OK)
            DockScripting::MakeFailure(saved, problem.String(), &reply);
        _FollowModel();
    }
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
    // Another type than the property's, so that a client reading the right type finds none.
    reply->RemoveName("response");
    if (type == B_STRING_TYPE)
        reply->AddInt32("response", 1);
    else
        reply->AddString("response", "wrong type");
}

status_t DockWindow::_Save(BString* problem)
{
    BString cause;
    status_t status = fStore->Save(fModel, &cause);
    if (status != B_OK) {
        fprintf(stderr,
                "vantrel-dock: cannot save the settings to %s (%s); the change holds "
                "until the dock quits or a later save works\n",
                fStore->Path(), cause.String());
        problem->SetTo("the change holds, but the settings are not saved: ") << cause;
    }
    return status;
}

void DockWindow::_FollowModel()
{
    BRect frame = FrameFor(fModel);
    if (frame != Frame()) {
        MoveTo(frame.LeftTop());
        ResizeTo(frame.Width(), frame.Height());
    }
    if (Feel() != FeelFor(fModel))
        SetFeel(FeelFor(fModel));
    fView->Invalidate();
}
