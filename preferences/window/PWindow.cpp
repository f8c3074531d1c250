#include "PWindow.h"

#include <Application.h>
#include <Box.h>
#include <CheckBox.h>
#include <ListItem.h>
#include <ListView.h>
#include <Screen.h>
#include <TabView.h>

#include "DockProtocol.h"

PWindow::PWindow(BRect frame)
    : BWindow(frame, "Vantrel Preferences", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
              B_CURRENT_WORKSPACE),
      // A count that the dock never reports leaves a window with no tabs to act on.
      fTabCount(0), fTabView(NULL), fDockTab(NULL), fDockBox(NULL), fDelaySlider(NULL),
      fAutoHideCheck(NULL), fTransparentMenusCheck(NULL), fOuterFrameCheck(NULL),
      fAlwaysOnTopCheck(NULL), fHideDeskbarCheck(NULL), fWindowShapingCheck(NULL),
      fToolTipsCheck(NULL), fBackColorControl(NULL), fTopRadio(NULL), fBottomRadio(NULL),
      fLeftRadio(NULL), fRightRadio(NULL), fTabsTab(NULL), fTabsBox(NULL), fCreateButton(NULL),
      fDeleteButton(NULL), fTabList(NULL), fTabNameControl(NULL), fTabScroll(NULL),
      fFrameColorControl(NULL), fTabAutoHideCheck(NULL), fSameColorCheck(NULL), fCpuBarsCheck(NULL),
      fAlphaHandlesCheck(NULL)
{
    // Centred on the main screen by the sizes alone: the screen's own left and top are not
    // added, and a screen smaller than the window gives negative coordinates, kept as they are.
    BRect screenFrame = BScreen(B_MAIN_SCREEN_ID).Frame();
    MoveTo((screenFrame.right - screenFrame.left) * 0.5 - (frame.right - frame.left) * 0.5,
           (screenFrame.bottom - screenFrame.top) * 0.5 - (frame.bottom - frame.top) * 0.5);

    fTabView = new BTabView(Bounds(), "background tabview", B_WIDTH_AS_USUAL, B_FOLLOW_ALL,
                            B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP |
                                B_FRAME_EVENTS | B_NAVIGABLE);
    AddChild(fTabView);

    BRect pageFrame = fTabView->Bounds();
    pageFrame.bottom -= fTabView->TabHeight();

    fDockBox =
        new BBox(pageFrame, "dock-tab", B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS, B_NO_BORDER);
    fDockTab = new BTab();
    _BuildDockPage();
    fTabView->AddTab(fDockBox, fDockTab);
    fDockTab->SetLabel(kDock);

    fTabsBox =
        new BBox(pageFrame, "tabs-tab", B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS, B_NO_BORDER);
    fTabsTab = new BTab();
    _BuildTabsPage();
    fTabView->AddTab(fTabsBox, fTabsTab);
    fTabsTab->SetLabel(kTabs);

    // The load as a whole waits a bounded time for the dock, whatever the dock does.
    fDockWaits.Begin(kLoadBudget);
    Request(kDock, kGroupAll, -1);
    Request(kTabs, kGroupCommon, -1);
    // A dock found silent is probed again later, without a click.
    _CatchUpWithDock();
    fDockWaits.End();

    fTabView->Select(0);
}

PWindow::~PWindow()
{
    // The list does not free its rows, and the three controls that no page shows belong to no
    // view that would free them.
    if (fTabList != NULL) {
        for (int32 index = fTabList->CountItems() - 1; index >= 0; index--)
            delete fTabList->RemoveItem(index);
    }
    delete fTransparentMenusCheck;
    delete fWindowShapingCheck;
    delete fTabAutoHideCheck;
}

bool PWindow::QuitRequested()
{
    // The one window closing ends the application; it never refuses.
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}

BBox* PWindow::_AddColorFrameBox(BView* page)
{
    BRect frame = page->Bounds();
    frame.InsetBy(10, 10);
    frame.left += 110;
    frame.bottom = frame.top + 60 - 3;

    BBox* box = new BBox(frame, "", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS,
                         B_FANCY_BORDER);
    page->AddChild(box);
    return box;
}
