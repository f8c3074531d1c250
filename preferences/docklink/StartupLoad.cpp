// The start-up load: the dock's settings and tabs, read into the controls of both pages
// before the window is first shown.
#include "PWindow.h"

#include <cstdio>
#include <cstring>

#include <CheckBox.h>
#include <ColorControl.h>
#include <ListView.h>
#include <Message.h>
#include <RadioButton.h>
#include <Slider.h>
#include <TextControl.h>

#include "DockProtocol.h"
#include "PListItem.h"

// The dock-wide properties, in the order in which they are read.
static const char* const kDockProperties[] = {
    kAutoHide,       kBackColor,        kHideEffectDelay, kAlwaysOnTop,         kDockLocation,
    kDrawOuterFrame, kTransparentMenus, kShowToolTips,    kHideStandardDeskbar, kUseWindowShapping};

void PWindow::Request(const char* section, const char* group, int32 index)
{
    // Every fetch is made for no tab; the outcome of one does not stop the next.
    if (group == kGroupAll && section == kDock) {
        for (const char* property : kDockProperties)
            Fetch(section, property, -1);
    } else if (group == kGroupCommon && section == kTabs) {
        Fetch(section, kCountTabs, -1);
        Fetch(section, kTabSameColor, -1);
    } else {
        Fetch(section, group, -1);
    }
}

void PWindow::Apply(const char* section, const char* property, BMessage reply, int32 index)
{
    if (section == kDock)
        _ApplyDockSetting(property, reply);
    else if (section == kTabs)
        _ApplyTabsSetting(property, reply);
    else {
        reply.PrintToStream();
        fflush(stdout);
    }
}

BCheckBox* PWindow::_DockFlagCheckBox(const char* property) const
{
    if (property == kAlwaysOnTop)
        return fAlwaysOnTopCheck;
    if (property == kDrawOuterFrame)
        return fOuterFrameCheck;
    if (property == kTransparentMenus)
        return fTransparentMenusCheck;
    if (property == kHideStandardDeskbar)
        return fHideDeskbarCheck;
    if (property == kShowToolTips)
        return fToolTipsCheck;
    if (property == kUseWindowShapping)
        return fWindowShapingCheck;
    return NULL;
}

// A reply that reports success but lacks "response", or holds it with another type, changes
// no control: nothing is read that the reply does not hold.
void PWindow::_ApplyDockSetting(const char* property, const BMessage& reply)
{
    if (property == kAutoHide) {
        bool flag = false;
        if (reply.FindBool(kResponse, &flag) != B_OK)
            return;
        fAutoHideCheck->SetValue(flag ? B_CONTROL_ON : B_CONTROL_OFF);
        fDelaySlider->SetEnabled(flag);
    } else if (property == kBackColor) {
        rgb_color color;
        if (FindColor(reply, kResponse, &color) == B_OK)
            fBackColorControl->SetValue(ColorControlValue(color));
    } else if (property == kHideEffectDelay) {
        int32 delay = 0;
        // Truncated toward zero; the slider keeps the result within its own range.
        if (reply.FindInt32(kResponse, &delay) == B_OK)
            fDelaySlider->SetValue(static_cast<int32>(delay / double(kDelayStep)));
    } else if (property == kDockLocation) {
        _ApplyLocation(reply);
    } else if (BCheckBox* checkBox = _DockFlagCheckBox(property)) {
        bool flag = false;
        if (reply.FindBool(kResponse, &flag) == B_OK)
            checkBox->SetValue(flag ? B_CONTROL_ON : B_CONTROL_OFF);
    }
}

void PWindow::_ApplyLocation(const BMessage& reply)
{
    // Only the exact lower-case words count; the buttons, siblings of one parent, switch
    // each other off.
    const char* location = NULL;
    if (reply.FindString(kResponse, &location) != B_OK || location == NULL)
        return;
    if (strcmp(location, kTop) == 0)
        fTopRadio->SetValue(B_CONTROL_ON);
    else if (strcmp(location, kBottom) == 0)
        fBottomRadio->SetValue(B_CONTROL_ON);
    else if (strcmp(location, kLeft) == 0)
        fLeftRadio->SetValue(B_CONTROL_ON);
    else if (strcmp(location, kRight) == 0)
        fRightRadio->SetValue(B_CONTROL_ON);
}

void PWindow::_ApplyTabsSetting(const char* property, const BMessage& reply)
{
    if (property == kCountTabs) {
        int32 count = 0;
        if (reply.FindInt32(kResponse, &count) != B_OK)
            return;
        fTabCount = count;
        FillList(fTabCount);
    } else if (property == kTabSameColor) {
        bool flag = false;
        if (reply.FindBool(kResponse, &flag) != B_OK)
            return;
        fSameColorCheck->SetValue(flag ? B_CONTROL_ON : B_CONTROL_OFF);
    }
}

void PWindow::_ApplyReread(const BMessage& read, const BMessage& reply)
{
    int32 error = B_ERROR;
    BMessage innermost;
    const char* name = NULL;
    if (reply.FindInt32(kError, &error) != B_OK || error != B_OK ||
        read.FindMessage("specifiers", 0, &innermost) != B_OK ||
        innermost.FindString("property", &name) != B_OK)
        return;

    BMessage tab;
    int32 index = -1;
    if (read.FindMessage("specifiers", 1, &tab) == B_OK) {
        if (tab.FindInt32("index", &index) == B_OK)
            _ApplyTabReread(name, index, reply);
        return;
    }
    // The dock-wide controls tell properties apart by the address of their name.
    for (const char* property : kDockProperties) {
        if (strcmp(name, property) == 0)
            _ApplyDockSetting(property, reply);
    }
}

// Only what the window shows of that tab changes: its row's name, and the controls while it
// is the selected one (the frame colour also while it stands for every tab).
void PWindow::_ApplyTabReread(const char* property, int32 index, const BMessage& reply)
{
    bool selected = index == fTabList->CurrentSelection(0);
    if (strcmp(property, kName) == 0) {
        PListItem* row = dynamic_cast<PListItem*>(fTabList->ItemAt(index));
        const char* name = NULL;
        if (row == NULL || reply.FindString(kResponse, &name) != B_OK || name == NULL)
            return;
        row->SetName(name);
        fTabList->InvalidateItem(index);
        if (selected)
            fTabNameControl->SetText(name);
    } else if (strcmp(property, kFrameColor) == 0) {
        rgb_color color;
        if ((selected || fSameColorCheck->Value() == B_CONTROL_ON) &&
            FindColor(reply, kResponse, &color) == B_OK)
            fFrameColorControl->SetValue(ColorControlValue(color));
    } else if (selected) {
        BCheckBox* checkBox = strcmp(property, kDrawCpuUsageBars) == 0 ? fCpuBarsCheck
                              : strcmp(property, kDoAlphaBlendedActiveHandles) == 0
                                  ? fAlphaHandlesCheck
                                  : NULL;
        bool flag = false;
        if (checkBox != NULL && reply.FindBool(kResponse, &flag) == B_OK)
            checkBox->SetValue(flag ? B_CONTROL_ON : B_CONTROL_OFF);
    }
}

void PWindow::FillList(int32 count)
{
    // Rows for a huge count that the dock can no longer name are still made, but not once the
    // process is quitting: nobody would see them, and making them would hold the quit up.
    for (int32 index = 0; index < count && !fDockWaits.Quitting(); index++)
        fTabList->AddItem(new PListItem(TabFetchName(index)));
}
