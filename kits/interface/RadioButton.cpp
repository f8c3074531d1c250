#include <RadioButton.h>

#include <ControlLook.h>
#include <Window.h>

using BPrivate::ControlLook;

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
                           uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BRadioButton::~BRadioButton() {}

void BRadioButton::AttachedToWindow()
{
    BControl::AttachedToWindow();
    ControlLook::Default().FitMarkControlHeight(this);
}

void BRadioButton::Draw(BRect updateRect)
{
    uint32 flags = LookFlags() | (Value() != B_CONTROL_OFF ? ControlLook::kMarked : 0);
    ControlLook::Default().DrawMarkControl(this, Label(), flags, true);
}

void BRadioButton::GetPreferredSize(float* width, float* height)
{
    ControlLook::Default().GetMarkControlPreferredSize(this, Label(), width, height);
}

void BRadioButton::SetValue(int32 value)
{
    if (value != B_CONTROL_OFF)
        value = B_CONTROL_ON;
    if (value == Value())
        return;
    BControl::SetValue(value);
    if (value == B_CONTROL_ON)
        _TurnOffSiblings();
}

void BRadioButton::ActivateByUser()
{
    if (Value() == B_CONTROL_ON)
        return;
    SetValue(B_CONTROL_ON);
    Invoke();
}

// The group is every radio button with the same parent; a view placed directly in a window
// has the window's other top-level views as its siblings.
void BRadioButton::_TurnOffSiblings()
{
    BView* parent = Parent();
    BWindow* window = Window();
    int32 count =
        parent != NULL ? parent->CountChildren() : (window != NULL ? window->CountChildren() : 0);
    for (int32 i = 0; i < count; i++) {
        BView* sibling = parent != NULL ? parent->ChildAt(i) : window->ChildAt(i);
        BRadioButton* radio = dynamic_cast<BRadioButton*>(sibling);
        if (radio != NULL && radio != this)
            radio->SetValue(B_CONTROL_OFF);
    }
}
