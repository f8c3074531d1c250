/*
 * Draws a box with a mark and flips its value between off and on when activated. BControl
 * recognises the click or key and calls ActivateByUser().
 */
#include <CheckBox.h>

#include <ControlLook.h>

using BPrivate::ControlLook;

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BCheckBox::BCheckBox(BMessage* archive) : BControl(archive) {}

BCheckBox::~BCheckBox() {}

BArchivable* BCheckBox::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BCheckBox"))
        return NULL;
    return new BCheckBox(archive);
}

void BCheckBox::AttachedToWindow()
{
    BControl::AttachedToWindow();
    ControlLook::Default().FitMarkControlHeight(this);
}

void BCheckBox::Draw(BRect updateRect)
{
    uint32 flags = LookFlags() | (Value() != B_CONTROL_OFF ? ControlLook::kMarked : 0);
    ControlLook::Default().DrawMarkControl(this, Label(), flags, false);
}

void BCheckBox::GetPreferredSize(float* width, float* height)
{
    ControlLook::Default().GetMarkControlPreferredSize(this, Label(), width, height);
}

void BCheckBox::ActivateByUser()
{
    // The value changes before Invoke(), which copies it into the message, so the receiver learns
    // the new state. Anything other than B_CONTROL_OFF counts as on and flips to off.
    SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
    Invoke();
}
