// The dock's window "Dock": it owns the model and answers every scripting request that the
// application hands on to it, applying the fault plan, logging, and saving the settings
// after each change (a change that cannot be saved holds, and its reply carries the save's
// failure).
//
// Shown, it is the dock: a panel at its screen edge on every desktop that never takes the
// focus, keeps its edge free of maximised windows, and acts on every setting as soon as it
// is written: it hides itself when the pointer leaves it (and its tabs collapse to their
// handles), stays above other windows, shows its colours (the background see-through where a
// compositing manager runs), its frame, tooltips with the tabs' whole names, the processors'
// load, the highlight of the handle under the pointer, and the shape of its tabs alone. It
// follows the screen's size. A click on a tab opens its menu of the desktop's applications
// (TabMenu), a click on the overflow mark the menu of the tabs it stands for; the menus track
// the pointer in their own windows, so the dock answers requests while one is open.
// Otherwise it runs hidden, answering all the same, and opens no menu.
#ifndef DOCK_WINDOW_H
#define DOCK_WINDOW_H

#include <memory>
#include <vector>

#include <Messenger.h>
#include <Window.h>

#include "ApplicationCatalog.h"
#include "AutoHider.h"
#include "DockModel.h"
#include "DockScripting.h"
#include "DockView.h"

class BMessageRunner;
class BPopUpMenu;
class CpuLoadSource;
class FaultPlan;
class RequestLog;
class SettingsStore;
struct Fault;

class DockWindow : public BWindow, private DockPointerListener
{
public:
    static const char* const kName;
    // How long the pointer rests on a tab before its tooltip shows.
    static constexpr bigtime_t kToolTipDelay = 500000;
    // How often the processors' load is read while a tab shows it.
    static constexpr bigtime_t kCpuSampleInterval = 1000000;

    // The store, log, fault plan and load source must outlive the window; without a load
    // source the processor bars stay empty.
    DockWindow(const DockModel& model, const SettingsStore* store, RequestLog* log,
               const FaultPlan* faults, CpuLoadSource* cpuLoad = NULL);
    ~DockWindow() override;

    // Starts the window's thread, on screen (as the desktop's dock) or hidden.
    void Start(bool show);

    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                               const char* property) override;
    void MessageReceived(BMessage* message) override;
    void ScreenChanged(BRect screenFrame, color_space space) override;

    // For tests, with the window locked: what it shows now.
    const DockScene& Scene() const { return fScene; }
    const AutoHider& Hider() const { return fHider; }
    // The tooltip's window once one was shown, else an invalid messenger.
    BMessenger ToolTip() const { return fToolTip; }
    // The menu opened last, open or closed; NULL before the first.
    BPopUpMenu* LastMenu() const { return fMenu.get(); }

private:
    void _Answer(BMessage* request);
    void _ApplyReplyFaults(const Fault& fault, BMessage* reply) const;
    // The status of the save, with its cause for the reply in *problem when it failed.
    status_t _Save(BString* problem);

    // Everything the window shows and asks of the desktop, from the model and the pointer.
    void _FollowModel();
    DockLayout _Layout() const;
    void _Place();
    void _AskDesktop();
    void _FollowCpuUsage();
    void _SampleCpu();

    void PointerMoved(BPoint where, uint32 transit) override;
    void PointerPressed(BPoint where) override;
    void _SetHovered(int32 tab);
    void _OpenMenu(BPopUpMenu* menu, BRect anchor);
    const ApplicationCatalog& _Catalog();
    void _QuitDock();
    void _WaitForToolTip();
    void _ShowToolTip();
    void _HideToolTip();

    DockModel fModel;
    DockScripting fScripting;
    const SettingsStore* fStore;
    RequestLog* fLog;
    const FaultPlan* fFaults;
    CpuLoadSource* fCpuLoad;
    // Requests that a fault keeps unanswered; deleting them at the end answers B_NO_REPLY.
    std::vector<BMessage*> fUnanswered;

    bool fShown;
    DockScene fScene;
    DockView* fView;
    AutoHider fHider;
    bool fPointerInside;
    std::unique_ptr<BMessageRunner> fCpuRunner;
    std::unique_ptr<BMessageRunner> fToolTipRunner;
    BMessenger fToolTip;
    bool fToolTipShown;
    // Read when a menu first opens and again only once its folders have changed: never
    // while the dock starts, so that its first reply does not wait for it.
    ApplicationCatalog fCatalog;
    std::unique_ptr<BPopUpMenu> fMenu;
};

#endif // DOCK_WINDOW_H
