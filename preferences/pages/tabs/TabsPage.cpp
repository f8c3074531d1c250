// The Tabs page: the dock's tabs as a list, the settings of the selected one, and the
// creation and deletion of tabs. Row i of the list stands for the dock's tab i.
#include "PWindow.h"

#include <Alert.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <ListView.h>
#include <Message.h>
#include <ScrollView.h>
#include <TextControl.h>

#include "DockProtocol.h"
#include "PListItem.h"
#include "TabsMessages.h"

static const uint32 kControlResizing = B_FOLLOW_LEFT | B_FOLLOW_TOP;
static const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;

static BCheckBox* NewCheckBox(BRect frame, const char* label, uint32 what)
{
    return new BCheckBox(frame, "", label, new BMessage(what), kControlResizing, kControlFlags);
}

void PWindow::_BuildTabsPage()
{
    BRect listFrame = fTabsBox->Bounds();
    listFrame.top += 40;
    listFrame.left += 10;
    listFrame.bottom -= 10;
    listFrame.right = listFrame.left + 85;

    fTabList = new BListView(listFrame, "listview", B_SINGLE_SELECTION_LIST, kControlResizing,
                             B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
    fTabScroll =
        new BScrollView("scrollview", fTabList, kControlResizing, 0, false, true, B_FANCY_BORDER);
    fTabList->SetInvocationMessage(new BMessage(MSG_TAB_INVOKED));
    fTabList->SetSelectionMessage(new BMessage(MSG_TAB_SELECTED));
    fTabsBox->AddChild(fTabScroll);

    BBox* colorBox = _AddColorFrameBox(fTabsBox);
    fFrameColorControl = new BColorControl(BPoint(2, 2), B_CELLS_32x8, 1.0, "",
                                           new BMessage(MSG_TAB_FRAME_COLOR), false);
    colorBox->AddChild(fFrameColorControl);
    fFrameColorControl->SetEnabled(false);

    fTabNameControl = new BTextControl(BRect(120, 75, 300, 250), "", "Tab Name", "",
                                       new BMessage(MSG_TAB_NAME), kControlResizing, kControlFlags);
    fTabNameControl->SetDivider(50.0);
    fTabNameControl->SetEnabled(false);
    fTabsBox->AddChild(fTabNameControl);

    // Loaded on every selection but placed on no page.
    fTabAutoHideCheck = NewCheckBox(BRect(120, 150, 300, 0), "Tab Auto-Hide", MSG_TAB_AUTO_HIDE);
    fTabAutoHideCheck->SetEnabled(false);

    fCpuBarsCheck = NewCheckBox(BRect(120, 100, 300, 0), "CPU Usage Bars", MSG_TAB_CPU_BARS);
    fCpuBarsCheck->SetEnabled(false);
    fTabsBox->AddChild(fCpuBarsCheck);

    fAlphaHandlesCheck = NewCheckBox(BRect(120, 125, 300, 0), "Use Alpha blended ActiveHandles",
                                     MSG_TAB_ALPHA_HANDLES);
    fAlphaHandlesCheck->SetEnabled(false);
    fTabsBox->AddChild(fAlphaHandlesCheck);

    fSameColorCheck =
        NewCheckBox(BRect(120, 200, 300, 0), "All Tabs same color", MSG_TAB_SAME_COLOR);
    fTabsBox->AddChild(fSameColorCheck);

    fCreateButton = new BButton(BRect(10, 10, 60, 30), "", "Create", new BMessage(MSG_TAB_CREATE),
                                kControlResizing, kControlFlags);
    fTabsBox->AddChild(fCreateButton);

    fDeleteButton = new BButton(BRect(60, 10, 110, 30), "", "Delete", new BMessage(MSG_TAB_DELETE),
                                kControlResizing, kControlFlags);
    fTabsBox->AddChild(fDeleteButton);
    fDeleteButton->SetEnabled(false);
}

void PWindow::_HandleTabsMessage(uint32 what, BMessage* request)
{
    switch (what) {
    case MSG_TAB_FRAME_COLOR:
        _FrameColorChanged(request);
        break;
    case MSG_TAB_SAME_COLOR:
        _SameColorChanged();
        break;
    case MSG_TAB_SELECTED:
        _TabSelected();
        break;
    case MSG_TAB_NAME:
        _TabRenamed(request);
        break;
    case MSG_TAB_CREATE:
        _TabCreated();
        break;
    case MSG_TAB_DELETE:
        _TabDeleted();
        break;
    case MSG_TAB_CPU_BARS:
        _PutTabFlag(request, kDrawCpuUsageBars, fCpuBarsCheck);
        break;
    case MSG_TAB_ALPHA_HANDLES:
        _PutTabFlag(request, kDoAlphaBlendedActiveHandles, fAlphaHandlesCheck);
        break;
    // A tab's auto-hide flag is only ever read, and invoking a row does no more than
    // selecting it.
    case MSG_TAB_AUTO_HIDE:
    case MSG_TAB_INVOKED:
        break;
    }
}

void PWindow::_TabSelected()
{
    int32 index = fTabList->CurrentSelection(0);
    if (index < 0) {
        _TabDeselected();
        return;
    }

    fFrameColorControl->SetEnabled(true);
    fTabNameControl->SetEnabled(true);
    fTabAutoHideCheck->SetEnabled(true);
    fDeleteButton->SetEnabled(true);
    fCpuBarsCheck->SetEnabled(true);
    fCpuBarsCheck->SetValue(TabFetchCpuBars(index) ? B_CONTROL_ON : B_CONTROL_OFF);
    fAlphaHandlesCheck->SetEnabled(true);
    fAlphaHandlesCheck->SetValue(TabFetchAlphaHandles(index) ? B_CONTROL_ON : B_CONTROL_OFF);

    // The row's own name is shown; the dock is not asked for it again.
    PListItem* row = dynamic_cast<PListItem*>(fTabList->ItemAt(index));
    fTabNameControl->SetText(row != NULL ? row->Name().String() : "");
    fTabAutoHideCheck->SetValue(TabFetchAutoHide(index) ? B_CONTROL_ON : B_CONTROL_OFF);

    // With one colour for all tabs the control goes on showing that colour.
    if (fSameColorCheck->Value() == B_CONTROL_ON)
        return;
    fFrameColorControl->SetValue(ColorControlValue(TabFetchColor(index)));
}

void PWindow::_TabDeselected()
{
    if (fSameColorCheck->Value() != B_CONTROL_ON) {
        fFrameColorControl->SetValue(0);
        fFrameColorControl->SetEnabled(false);
    }
    fTabNameControl->SetEnabled(false);
    fTabNameControl->SetText("");
    // The flags keep their ticks while they are disabled.
    fTabAutoHideCheck->SetEnabled(false);
    fCpuBarsCheck->SetEnabled(false);
    fAlphaHandlesCheck->SetEnabled(false);
    fDeleteButton->SetEnabled(false);
}

void PWindow::_SameColorChanged()
{
    // Only the window changes: the dock's flag is read at start-up and never written.
    if (fSameColorCheck->Value() == B_CONTROL_ON) {
        fFrameColorControl->SetEnabled(true);
        fFrameColorControl->SetValue(ColorControlValue(TabFetchColor(0)));
    } else if (fTabList->CurrentSelection(0) < 0) {
        fFrameColorControl->SetEnabled(false);
        fFrameColorControl->SetValue(0);
    }
}

void PWindow::_FrameColorChanged(BMessage* request)
{
    rgb_color color = fFrameColorControl->ValueAsColor();
    color.alpha = 255;

    if (fSameColorCheck->Value() == B_CONTROL_ON) {
        // One write per tab the window knows of; a failed one does not stop the rest.
        for (int32 index = 0; index < fTabCount; index++) {
            BMessage write(B_SET_PROPERTY);
            write.AddSpecifier(kFrameColor);
            write.AddSpecifier(kTab, index);
            AddColor(&write, kData, color);
            Put(&write);
        }
        return;
    }

    // A message queued before the selection was cleared has no tab to write to.
    int32 index = fTabList->CurrentSelection(0);
    if (index < 0)
        return;
    request->AddSpecifier(kFrameColor);
    request->AddSpecifier(kTab, index);
    AddColor(request, kData, color);
    Put(request);
}

void PWindow::_TabRenamed(BMessage* request)
{
    int32 index = fTabList->CurrentSelection(0);
    PListItem* row = dynamic_cast<PListItem*>(fTabList->ItemAt(index));
    if (index < 0 || row == NULL)
        return;

    // The row shows the new name before the dock is asked, whatever it answers.
    row->SetName(fTabNameControl->Text());
    fTabList->InvalidateItem(index);

    request->AddSpecifier(kName);
    request->AddSpecifier(kTab, index);
    request->AddString(kData, fTabNameControl->Text());
    Put(request);
}

void PWindow::_TabCreated()
{
    BMessage create(B_CREATE_PROPERTY);
    create.AddSpecifier(kTab);
    Put(&create);

    // The new tab is taken to be the last one, whatever the dock answered.
    int32 index = fTabCount;
    fTabCount = index + 1;
    fTabList->AddItem(new PListItem(TabFetchName(index)));
}

void PWindow::_TabDeleted()
{
    // Nothing to ask about when no row is selected. While the alert is up this thread handles
    // no message, so the selection cannot change before the answer.
    int32 index = fTabList->CurrentSelection(0);
    if (index < 0)
        return;

    // Go() blocks this thread until the user answers and then disposes of the alert.
    BAlert* alert = new BAlert("Question", "Do you really want to delete this tab?", "Yes", "No",
                               NULL, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    if (alert->Go() != 0)
        return;

    // The count and the list follow the delete whatever the dock answers.
    fTabCount--;
    BMessage remove(B_DELETE_PROPERTY);
    remove.AddSpecifier(kTab, index);
    Put(&remove);

    delete fTabList->RemoveItem(index);
}

void PWindow::_PutTabFlag(BMessage* request, const char* property, BCheckBox* checkBox)
{
    int32 index = fTabList->CurrentSelection(0);
    if (index < 0)
        return;
    request->AddSpecifier(property);
    request->AddSpecifier(kTab, index);
    request->AddBool(kData, checkBox->Value() == B_CONTROL_ON);
    Put(request);
}
