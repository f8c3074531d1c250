// The Dock page: the settings of the whole dock. Each change is written to the dock at once;
// the window keeps no copy of its own.
#include "PWindow.h"

#include <Box.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <Message.h>
#include <RadioButton.h>
#include <Slider.h>

#include "DockMessages.h"
#include "DockProtocol.h"
#include "TabsMessages.h"

static const uint32 kControlResizing = B_FOLLOW_LEFT | B_FOLLOW_TOP;
static const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;

static BCheckBox* NewCheckBox(BRect frame, const char* label, uint32 what)
{
    return new BCheckBox(frame, "", label, new BMessage(what), kControlResizing, kControlFlags);
}

static BRadioButton* NewRadioButton(BRect frame, const char* label, uint32 what)
{
    return new BRadioButton(frame, "", label, new BMessage(what), kControlResizing, kControlFlags);
}

void PWindow::_BuildDockPage()
{
    fAutoHideCheck = NewCheckBox(BRect(10, 10, 75, 0), "Auto-Hide", MSG_AUTO_HIDE);
    fDockBox->AddChild(fAutoHideCheck);

    // 0 to 25 in fifths of a second, so the six hash marks fall on whole seconds. With no
    // modification message the slider reports only a finished change.
    fDelaySlider = new BSlider(BRect(10, 35, 110, 0), "delay time slider", "Delay (seconds)",
                               new BMessage(MSG_HIDE_DELAY), 0, 25, B_TRIANGLE_THUMB,
                               kControlResizing, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
    fDelaySlider->SetHashMarks(B_HASH_MARKS_BOTTOM);
    fDelaySlider->SetHashMarkCount(6);
    fDelaySlider->SetLimitLabels("0", "5");
    fDelaySlider->SetEnabled(false);
    fDockBox->AddChild(fDelaySlider);

    BBox* colorBox = _AddColorFrameBox(fDockBox);
    fBackColorControl =
        new BColorControl(BPoint(2, 2), B_CELLS_32x8, 1.0, "", new BMessage(MSG_BACK_COLOR), false);
    colorBox->AddChild(fBackColorControl);

    fTopRadio = NewRadioButton(BRect(10, 100, 100, 0), "Top", MSG_LOCATION_TOP);
    fBottomRadio = NewRadioButton(BRect(10, 125, 100, 0), "Bottom", MSG_LOCATION_BOTTOM);
    fLeftRadio = NewRadioButton(BRect(10, 150, 100, 0), "Left", MSG_LOCATION_LEFT);
    fRightRadio = NewRadioButton(BRect(10, 175, 100, 0), "Right", MSG_LOCATION_RIGHT);
    // Attached out of their top-to-bottom order, which is also the order keyboard
    // navigation visits them in.
    fDockBox->AddChild(fTopRadio);
    fDockBox->AddChild(fLeftRadio);
    fDockBox->AddChild(fRightRadio);
    fDockBox->AddChild(fBottomRadio);

    fAlwaysOnTopCheck = NewCheckBox(BRect(130, 100, 250, 0), "Always on top", MSG_ALWAYS_ON_TOP);
    fDockBox->AddChild(fAlwaysOnTopCheck);
    fHideDeskbarCheck =
        NewCheckBox(BRect(130, 125, 300, 0), "Hide Standard Deskbar", MSG_HIDE_DESKBAR);
    fDockBox->AddChild(fHideDeskbarCheck);
    fOuterFrameCheck = NewCheckBox(BRect(130, 150, 250, 0), "Draw outer Frame", MSG_OUTER_FRAME);
    fDockBox->AddChild(fOuterFrameCheck);
    fToolTipsCheck = NewCheckBox(BRect(130, 175, 350, 0), "Show Tooltips", MSG_SHOW_TOOLTIPS);
    fDockBox->AddChild(fToolTipsCheck);

    // Built and loaded but placed on no page.
    fWindowShapingCheck = NewCheckBox(BRect(130, 200, 350, 0), "Use Window Shapping (R5.1d0 only)",
                                      MSG_WINDOW_SHAPING);
    fTransparentMenusCheck =
        NewCheckBox(BRect(130, 200, 250, 0), "Transparent Menus", MSG_TRANSPARENT_MENUS);
}

void PWindow::MessageReceived(BMessage* message)
{
    // Most handlers fill this one write; some build messages of their own.
    BMessage request(B_SET_PROPERTY);

    // The requests that one message makes share one bounded wait for the dock.
    fDockWaits.Begin(kEventBudget);
    uint32 what = message->what;
    if (what >= MSG_AUTO_HIDE && what <= MSG_SHOW_TOOLTIPS)
        _HandleDockMessage(what, &request);
    else if (what >= MSG_TAB_FRAME_COLOR && what <= MSG_TAB_ALPHA_HANDLES)
        _HandleTabsMessage(what, &request);
    // Any other code (the docklink's reminder among them) is dropped, and not handed to
    // BWindow either. Once the dock answers again after writes it may not have taken, the
    // controls show what it holds.
    _CatchUpWithDock();
    fDockWaits.End();
}

void PWindow::_HandleDockMessage(uint32 what, BMessage* request)
{
    switch (what) {
    case MSG_AUTO_HIDE:
        _AutoHideChanged(request);
        break;
    case MSG_HIDE_DELAY:
        request->AddSpecifier(kHideEffectDelay);
        request->AddInt32(kData, fDelaySlider->Value() * kDelayStep);
        Put(request);
        break;
    case MSG_LOCATION_TOP:
        _PutLocation(request, kTop);
        break;
    case MSG_LOCATION_BOTTOM:
        _PutLocation(request, kBottom);
        break;
    case MSG_LOCATION_LEFT:
        _PutLocation(request, kLeft);
        break;
    case MSG_LOCATION_RIGHT:
        _PutLocation(request, kRight);
        break;
    case MSG_BACK_COLOR: {
        // Written with every byte as the control gives it, alpha included.
        rgb_color color = fBackColorControl->ValueAsColor();
        request->AddSpecifier(kBackColor);
        AddColor(request, kData, color);
        Put(request);
        break;
    }
    case MSG_TRANSPARENT_MENUS:
        _PutFlag(request, kTransparentMenus, fTransparentMenusCheck);
        break;
    case MSG_OUTER_FRAME:
        _PutFlag(request, kDrawOuterFrame, fOuterFrameCheck);
        break;
    case MSG_ALWAYS_ON_TOP:
        _PutFlag(request, kAlwaysOnTop, fAlwaysOnTopCheck);
        break;
    case MSG_HIDE_DESKBAR:
        _PutFlag(request, kHideStandardDeskbar, fHideDeskbarCheck);
        break;
    case MSG_WINDOW_SHAPING:
        _PutFlag(request, kUseWindowShapping, fWindowShapingCheck);
        break;
    case MSG_SHOW_TOOLTIPS:
        _PutFlag(request, kShowToolTips, fToolTipsCheck);
        break;
    }
}

void PWindow::_AutoHideChanged(BMessage* request)
{
    // The slider follows the check box before the dock is asked, whatever it answers.
    request->AddSpecifier(kAutoHide);
    if (fAutoHideCheck->Value() == B_CONTROL_ON) {
        request->AddBool(kData, true);
        fDelaySlider->SetEnabled(true);
    } else {
        request->AddBool(kData, false);
        fDelaySlider->SetEnabled(false);
    }
    Put(request);
}

void PWindow::_PutFlag(BMessage* request, const char* property, BCheckBox* checkBox)
{
    request->AddSpecifier(property);
    request->AddBool(kData, checkBox->Value() == B_CONTROL_ON);
    Put(request);
}

void PWindow::_PutLocation(BMessage* request, const char* location)
{
    // Each button writes its own word, also when it is the dock's location already.
    request->AddSpecifier(kDockLocation);
    request->AddString(kData, BString(location));
    Put(request);
}
