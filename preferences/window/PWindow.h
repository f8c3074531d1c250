// The preferences window: a tab view with the pages "Dock" and "Tabs". Every value it shows
// lives in the running dock; the constructor reads them, and each change the user makes is
// written back at once.
#ifndef P_WINDOW_H
#define P_WINDOW_H

#include <map>
#include <string>

#include <GraphicsDefs.h>
#include <Message.h>
#include <Rect.h>
#include <String.h>
#include <Window.h>

#include "WaitBudget.h"

class BBox;
class BButton;
class BCheckBox;
class BColorControl;
class BListView;
class BRadioButton;
class BScrollView;
class BSlider;
class BTab;
class BTabView;
class BTextControl;

class PWindow : public BWindow
{
public:
    // Builds both pages and loads the dock's settings into them; the window stays hidden.
    // Only the size of frame counts: the window is centred on the main screen.
    PWindow(BRect frame);
    virtual ~PWindow();

    virtual void MessageReceived(BMessage* message);
    virtual bool QuitRequested();

    // Completes a prepared request with the dock window's specifier (the caller's message
    // keeps it), sends it and judges the reply. The caller keeps the message.
    virtual bool Put(BMessage* message);
    // Reads one value of a section and hands a successful reply to Apply.
    virtual bool Fetch(const char* section, const char* property, int32 index);
    virtual void Apply(const char* section, const char* property, BMessage reply, int32 index);
    // Fetches every property of a group, or the one property it is given.
    virtual void Request(const char* section, const char* group, int32 index);
    // Appends one row per dock tab, each named by its own query.
    virtual void FillList(int32 count);

    // The tab queries: one request each; a failed one gives a fixed value in its place.
    virtual BString TabFetchName(int32 index);
    virtual bool TabFetchAutoHide(int32 index);
    virtual rgb_color TabFetchColor(int32 index);
    virtual bool TabFetchCpuBars(int32 index);
    virtual bool TabFetchAlphaHandles(int32 index);

private:
    void _BuildDockPage();
    void _BuildTabsPage();
    BBox* _AddColorFrameBox(BView* page);

    bool _SendToDock(BMessage* request, BMessage* reply);
    status_t _Exchange(BMessage* request, BMessage* reply,
                       bigtime_t longestWait = B_INFINITE_TIMEOUT);
    bool _DockAnswers(bigtime_t longestWait = B_INFINITE_TIMEOUT);
    void _NoteUnconfirmedWrite(const BMessage& request, status_t status);
    void _CatchUpWithDock();
    void _RereadUnconfirmedWrites();
    void _ApplyReread(const BMessage& read, const BMessage& reply);
    void _ApplyTabReread(const char* property, int32 index, const BMessage& reply);
    bool _FetchTabProperty(const char* property, int32 index, BMessage* reply);
    void _ApplyDockSetting(const char* property, const BMessage& reply);
    void _ApplyLocation(const BMessage& reply);
    void _ApplyTabsSetting(const char* property, const BMessage& reply);
    BCheckBox* _DockFlagCheckBox(const char* property) const;

    void _HandleDockMessage(uint32 what, BMessage* request);
    void _AutoHideChanged(BMessage* request);
    void _PutFlag(BMessage* request, const char* property, BCheckBox* checkBox);
    void _PutLocation(BMessage* request, const char* location);

    void _HandleTabsMessage(uint32 what, BMessage* request);
    void _TabSelected();
    void _TabDeselected();
    void _SameColorChanged();
    void _FrameColorChanged(BMessage* request);
    void _TabRenamed(BMessage* request);
    void _TabCreated();
    void _TabDeleted();
    void _PutTabFlag(BMessage* request, const char* property, BCheckBox* checkBox);

    int32 fTabCount;
    BTabView* fTabView;
    BTab* fDockTab;
    BBox* fDockBox;
    BSlider* fDelaySlider;
    BCheckBox* fAutoHideCheck;
    BCheckBox* fTransparentMenusCheck;
    BCheckBox* fOuterFrameCheck;
    BCheckBox* fAlwaysOnTopCheck;
    BCheckBox* fHideDeskbarCheck;
    BCheckBox* fWindowShapingCheck;
    BCheckBox* fToolTipsCheck;
    BColorControl* fBackColorControl;
    BRadioButton* fTopRadio;
    BRadioButton* fBottomRadio;
    BRadioButton* fLeftRadio;
    BRadioButton* fRightRadio;
    BTab* fTabsTab;
    BBox* fTabsBox;
    BButton* fCreateButton;
    BButton* fDeleteButton;
    BListView* fTabList;
    BTextControl* fTabNameControl;
    BScrollView* fTabScroll;
    BColorControl* fFrameColorControl;
    BCheckBox* fTabAutoHideCheck;
    BCheckBox* fSameColorCheck;
    BCheckBox* fCpuBarsCheck;
    BCheckBox* fAlphaHandlesCheck;

    // How long the requests of the current occasion may still wait for the dock.
    WaitBudget fDockWaits;
    // The writes that the dock may or may not hold (they timed out, or were never sent while
    // it was silent), as the reads that tell what it holds, by their specifiers; read once
    // it answers again, so that the controls show the dock's values.
    std::map<std::string, BMessage> fUnconfirmedWrites;

    // The preferences tests' window, which reads the members above.
    friend class TestWindow;
};

#endif // P_WINDOW_H
