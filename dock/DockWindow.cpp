#include "DockWindow.h"

#include <cmath>
#include <cstdio>

#include <Application.h>
#include <DesktopIntegration.h>
#include <MenuPrivate.h>
#include <Message.h>
#include <MessageRunner.h>
#include <OS.h>
#include <PopUpMenu.h>
#include <Screen.h>

#include "CpuLoadSource.h"
#include "DockLayout.h"
#include "DockView.h"
#include "FaultPlan.h"
#include "ProgramStarter.h"
#include "RequestLog.h"
#include "SettingsStore.h"
#include "TabLabel.h"
#include "TabMenu.h"
#include "ToolTipWindow.h"

const char* const DockWindow::kName = "Dock";

namespace {

const uint32 kWindowFlags = B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE |
                            B_NOT_MINIMIZABLE | B_AVOID_FOCUS | B_WILL_ACCEPT_FIRST_CLICK;

const uint32 kMsgShowToolTip = 'dkTT';
const uint32 kMsgSampleCpu = 'dkCP';

// A tab that hides itself is collapsed to its handle unless the pointer is over it.
DockLayout LayoutFor(const DockModel& model, int32 hovered)
{
    std::vector<bool> collapsed;
    for (int32 index = 0; index < model.CountTabs(); index++)
        collapsed.push_back(model.TabAutoHide(index) && index != hovered);
    return DockLayout(model.Location().String(), collapsed, BScreen().Frame());
}

} // namespace

DockWindow::DockWindow(const DockModel& model, const SettingsStore* store, RequestLog* log,
                       const FaultPlan* faults, CpuLoadSource* cpuLoad)
    : BWindow(LayoutFor(model, -1).WindowFrame(), kName, B_NO_BORDER_WINDOW_LOOK,
              B_NORMAL_WINDOW_FEEL, kWindowFlags),
      fModel(model), fScripting(&fModel), fStore(store), fLog(log), fFaults(faults),
      fCpuLoad(cpuLoad), fShown(false), fScene(LayoutFor(model, -1)), fView(NULL), fHider(this),
      fPointerInside(false), fToolTipShown(false)
{
    fView = new DockView(Bounds(), &fModel, &fScene, this);
    AddChild(fView);
}

DockWindow::~DockWindow()
{
    // An open menu closes first (its items would send to a window that is gone).
    fMenu.reset();
    for (BMessage* request : fUnanswered)
        delete request;
    if (fToolTip.IsValid())
        fToolTip.SendMessage(B_QUIT_REQUESTED);
}

void DockWindow::Start(bool show)
{
    fShown = show;
    if (show) {
        BPrivate::DesktopIntegration::SetRole(this, BPrivate::kPanelRole);
        _FollowModel();
    } else {
        // The first Show() starts the thread; a Hide() before it keeps the window unseen.
        Hide();
    }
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
    if (fHider.MessageReceived(message)) {
        _Place();
        if (fHider.Progress() > 0)
            _HideToolTip();
        return;
    }
    switch (message->what) {
    case kMsgShowToolTip:
        _ShowToolTip();
        break;
    case kMsgSampleCpu:
        _SampleCpu();
        break;
    case TabMenu::kMsgStartApplication: {
        const char* path = NULL;
        if (message->FindString("path", &path) == B_OK)
            ProgramStarter::StartApplication(path, fLog);
        break;
    }
    case TabMenu::kMsgOpenPreferences:
        ProgramStarter::StartPreferences(fLog);
        break;
    case TabMenu::kMsgQuitDock:
        _QuitDock();
        break;
    case TabMenu::kMsgMenuClosed: {
        // Where the pointer went meanwhile: off the bar, it may hide now.
        BPoint where;
        if (message->FindPoint("where", &where) == B_OK) {
            where -= Frame().LeftTop();
            PointerMoved(where, Bounds().Contains(where) ? B_INSIDE_VIEW : B_EXITED_VIEW);
        }
        break;
    }
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void DockWindow::ScreenChanged(BRect screenFrame, color_space space)
{
    // A new size moves the bar to its edge; a compositing manager that came or went makes
    // the background see-through or opaque.
    _FollowModel();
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
    fScene.layout = _Layout();
    bool translucent = false;
    if (fShown) {
        // Without a compositing manager nothing would blend the background with the desktop
        // beneath: it stays opaque.
        translucent = fModel.BackColor().alpha < 255 &&
                      BPrivate::DesktopIntegration::CompositingManagerRuns() &&
                      BPrivate::DesktopIntegration::SetTranslucent(this, true) == B_OK;
        if (!translucent)
            BPrivate::DesktopIntegration::SetTranslucent(this, false);
    }
    fScene.translucent = translucent;
    fHider.SetEnabled(fShown && fModel.AutoHide(), fModel.HideEffectDelay(), fPointerInside);
    _Place();
    _FollowCpuUsage();
    if (!fModel.ShowToolTips() || fScene.hovered >= fModel.CountTabs())
        _HideToolTip();
    else if (fToolTipShown)
        // A tab renamed, or a bar moved, under the tip: it follows.
        _ShowToolTip();
    fView->Invalidate();
}

DockLayout DockWindow::_Layout() const
{
    return LayoutFor(fModel, fScene.hovered);
}

void DockWindow::_Place()
{
    BRect shown = fScene.layout.WindowFrame();
    BRect hidden = fScene.layout.HiddenFrame();
    float progress = fHider.Progress();
    BRect frame = shown;
    frame.OffsetBy(std::round((hidden.left - shown.left) * progress),
                   std::round((hidden.top - shown.top) * progress));
    if (frame != Frame()) {
        MoveTo(frame.LeftTop());
        ResizeTo(frame.Width(), frame.Height());
    }
    _AskDesktop();
}

void DockWindow::_AskDesktop()
{
    if (!fShown)
        return;
    using BPrivate::DesktopIntegration;
    // A bar that hides stays above the others all the same: a window over its strip would
    // keep the pointer from ever bringing it back. Nor does it keep its edge, or maximised
    // windows would stop short of an edge that is mostly empty.
    DesktopIntegration::SetAbove(this, fModel.AlwaysOnTop() || fModel.AutoHide());
    DesktopIntegration::SetStrut(this, fModel.AutoHide() ? BPrivate::WindowStrut()
                                                         : fScene.layout.Strut());
    // Hidden, the strip the pointer touches is the bar's own edge, outside every tab; and a
    // bar without a tab would be nothing at all.
    if (!fModel.UseWindowShapping() || fHider.IsHidden() || fScene.layout.CountShownTabs() == 0) {
        DesktopIntegration::ClearShape(this);
        return;
    }
    std::vector<BRect> shape;
    for (int32 index = 0; index < fScene.layout.CountShownTabs(); index++)
        shape.push_back(fScene.layout.TabFrame(index));
    if (fScene.layout.Overflows())
        shape.push_back(fScene.layout.OverflowFrame());
    DesktopIntegration::SetShape(this, shape);
}

void DockWindow::_FollowCpuUsage()
{
    bool wanted = fShown && fCpuLoad != NULL && fModel.AnyTabDrawsCpuUsageBars();
    if (wanted == (fCpuRunner != nullptr))
        return;
    if (!wanted) {
        fCpuRunner.reset();
        fScene.cpuLoads.clear();
        return;
    }
    // The load shown is that of the last second: the first sample only starts the count.
    std::vector<float> since;
    if (fCpuLoad->Sample(&since) == B_OK)
        fScene.cpuLoads.assign(since.size(), 0);
    BMessage sample(kMsgSampleCpu);
    fCpuRunner = std::make_unique<BMessageRunner>(BMessenger(this), &sample, kCpuSampleInterval);
}

void DockWindow::_SampleCpu()
{
    if (fCpuRunner == nullptr || fCpuLoad->Sample(&fScene.cpuLoads) != B_OK)
        return;
    for (int32 index = 0; index < fScene.layout.CountShownTabs(); index++) {
        if (fModel.TabDrawsCpuUsageBars(index) && !fScene.layout.IsCollapsed(index))
            fView->Invalidate(DockView::CpuBarsFrame(fScene.layout, index));
    }
}

void DockWindow::PointerMoved(BPoint where, uint32 transit)
{
    bool inside = transit == B_ENTERED_VIEW || transit == B_INSIDE_VIEW;
    if (inside != fPointerInside) {
        fPointerInside = inside;
        if (inside) {
            // Touching what is left of a hidden bar brings it back at once.
            bool away = fHider.Progress() > 0;
            fHider.PointerEntered();
            if (away)
                _Place();
        } else {
            fHider.PointerLeft();
        }
    }
    int32 tab = inside ? fScene.layout.TabAt(where) : -1;
    bool moved = tab != fScene.hovered;
    _SetHovered(tab);
    if (tab < 0)
        _HideToolTip();
    else if (fToolTipShown && moved)
        _ShowToolTip();
    else if (!fToolTipShown)
        _WaitForToolTip();
}

void DockWindow::PointerPressed(BPoint where)
{
    _HideToolTip();
    if (!fShown)
        return;
    const DockLayout& layout = fScene.layout;
    int32 tab = layout.TabAt(where);
    if (tab >= 0) {
        _OpenMenu(TabMenu::Build(_Catalog(), BMessenger(this)), layout.TabFrame(tab));
    } else if (layout.Overflows() && layout.OverflowFrame().Contains(where)) {
        std::vector<std::string> hidden;
        for (int32 index = layout.CountShownTabs(); index < fModel.CountTabs(); index++)
            hidden.push_back(TabLabel::Printable(fModel.TabName(index).String()).String());
        _OpenMenu(TabMenu::BuildOverflow(_Catalog(), hidden, BMessenger(this)),
                  layout.OverflowFrame());
    }
}

// The menu opens beside the bar, clear of it, on the screen's side: above a bar at the
// bottom, below one at the top, to the right of one at the left and to the left of one at
// the right; and starts where the tab does. The kit keeps it on the screen.
void DockWindow::_OpenMenu(BPopUpMenu* menu, BRect anchor)
{
    fMenu.reset(menu);
    BPrivate::MenuPrivate::SetTranslucent(menu, fModel.TransparentMenus());
    float width;
    float height;
    menu->GetPreferredSize(&width, &height);
    BRect bar = Frame();
    BRect tab = anchor.OffsetByCopy(bar.LeftTop());
    BString location = fModel.Location();
    BPoint where(tab.left, bar.top - height - 1);
    if (location == "top")
        where = BPoint(tab.left, bar.bottom + 1);
    else if (location == "left")
        where = BPoint(bar.right + 1, tab.top);
    else if (location == "right")
        where = BPoint(bar.left - width - 1, tab.top);
    // A click leaves it open; a press dragged onto an item and let go chooses that item.
    menu->Go(where, true, false, tab, true);
}

const ApplicationCatalog& DockWindow::_Catalog()
{
    ApplicationCatalog::Environment environment = ApplicationCatalog::Environment::FromProcess();
    if (!fCatalog.IsCurrent(environment))
        fCatalog.Scan(environment);
    return fCatalog;
}

// As a quit request from outside does: the application asks its windows, and the settings
// are on disk already, saved after every change.
void DockWindow::_QuitDock()
{
    fLog->Note("quit chosen in the menu");
    if (be_app != NULL)
        be_app->PostMessage(B_QUIT_REQUESTED);
}

void DockWindow::_SetHovered(int32 tab)
{
    int32 previous = fScene.hovered;
    if (tab == previous)
        return;
    fScene.hovered = tab;
    if (fModel.TabAutoHide(previous) || fModel.TabAutoHide(tab)) {
        // A tab that hides itself opens or closes: the bar changes length.
        fScene.layout = _Layout();
        _Place();
        fView->Invalidate();
        return;
    }
    fView->Invalidate(fScene.layout.HandleFrame(previous));
    fView->Invalidate(fScene.layout.HandleFrame(tab));
}

void DockWindow::_WaitForToolTip()
{
    if (!fShown || !fModel.ShowToolTips())
        return;
    // Every move restarts the wait: the tip comes once the pointer rests.
    if (fToolTipRunner != nullptr && fToolTipRunner->SetInterval(kToolTipDelay) == B_OK)
        return;
    BMessage show(kMsgShowToolTip);
    fToolTipRunner = std::make_unique<BMessageRunner>(BMessenger(this), &show, kToolTipDelay, 1);
}

void DockWindow::_ShowToolTip()
{
    int32 tab = fScene.hovered;
    if (!fShown || !fModel.ShowToolTips() || tab < 0 || fHider.Progress() > 0)
        return;
    if (!fToolTip.IsValid())
        fToolTip = BMessenger(new ToolTipWindow);
    // Beside the tab, clear of the whole bar.
    BRect anchor = fScene.layout.TabFrame(tab);
    if (fScene.layout.IsVertical()) {
        anchor.left = 0;
        anchor.right = Bounds().right;
    } else {
        anchor.top = 0;
        anchor.bottom = Bounds().bottom;
    }
    anchor.OffsetBy(Frame().LeftTop());
    BMessage show =
        ToolTipWindow::ShowMessage(TabLabel::Printable(fModel.TabName(tab).String()).String(),
                                   anchor, fModel.Location().String());
    fToolTip.SendMessage(&show);
    fToolTipShown = true;
}

void DockWindow::_HideToolTip()
{
    fToolTipRunner.reset();
    if (!fToolTipShown)
        return;
    fToolTip.SendMessage(ToolTipWindow::kMsgHideTip);
    fToolTipShown = false;
}
