// The dock's window "Dock": it owns the model and answers every scripting request that the
// application hands on to it, applying the fault plan, logging, and saving the settings
// after each change.
#ifndef DOCK_WINDOW_H
#define DOCK_WINDOW_H

#include <vector>

#include <Looper.h>

#include "DockModel.h"
#include "DockScripting.h"

class FaultPlan;
class RequestLog;
class SettingsStore;
struct Fault;

class DockWindow : public BLooper
{
public:
    static const char* const kName;

    // The store, log and fault plan must outlive the window.
    DockWindow(const DockModel& model, const SettingsStore* store, RequestLog* log,
               const FaultPlan* faults);
    ~DockWindow() override;

    // Starts the window's thread.
    void Start();

    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                               const char* property) override;
    void MessageReceived(BMessage* message) override;

private:
    void _Answer(BMessage* request);
    void _ApplyReplyFaults(const Fault& fault, BMessage* reply) const;
    void _Save();

    DockModel fModel;
    DockScripting fScripting;
    const SettingsStore* fStore;
    RequestLog* fLog;
    const FaultPlan* fFaults;
    // Requests that a fault keeps unanswered; deleting them at the end answers B_NO_REPLY.
    std::vector<BMessage*> fUnanswered;
};

#endif // DOCK_WINDOW_H
