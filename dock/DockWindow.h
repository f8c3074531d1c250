// The dock's window "Dock": it owns the model and answers every scripting request that the
// application hands on to it, applying the fault plan, logging, and saving the settings
// after each change (a change that cannot be saved holds, and its reply carries the save's
// failure). Shown, it is a borderless bar at the dock's screen edge that follows
// every change; otherwise it runs hidden, answering all the same.
#ifndef DOCK_WINDOW_H
#define DOCK_WINDOW_H

#include <vector>

#include <Window.h>

#include "DockModel.h"
#include "DockScripting.h"

class DockView;
class FaultPlan;
class RequestLog;
class SettingsStore;
struct Fault;

class DockWindow : public BWindow
{
public:
    static const char* const kName;

    // The store, log and fault plan must outlive the window.
    DockWindow(const DockModel& model, const SettingsStore* store, RequestLog* log,
               const FaultPlan* faults);
    ~DockWindow() override;

    // Starts the window's thread, on screen or hidden.
    void Start(bool show);

    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                               const char* property) override;
    void MessageReceived(BMessage* message) override;

private:
    void _Answer(BMessage* request);
    void _ApplyReplyFaults(const Fault& fault, BMessage* reply) const;
    // The status of the save, with its cause for the reply in *problem when it failed.
    status_t _Save(BString* problem);
    void _FollowModel();

    DockModel fModel;
    DockScripting fScripting;
    const SettingsStore* fStore;
    RequestLog* fLog;
    const FaultPlan* fFaults;
    // Requests that a fault keeps unanswered; deleting them at the end answers B_NO_REPLY.
    std::vector<BMessage*> fUnanswered;
    DockView* fView;
};

#endif // DOCK_WINDOW_H
