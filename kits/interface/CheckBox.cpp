#include <CheckBox.h>

#include <ControlLook.h>

#include <algorithm>
#include <cmath>

using BPrivate::ControlLook;

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BCheckBox::~BCheckBox() {}

void BCheckBox::AttachedToWindow()
{
    BControl::AttachedToWindow();
    // Grow (never shrink) to what the box and the label need: a frame bottom of 0 leaves
    // the height to the font, and a label is never cut off.
    float width;
    float height;
    GetPreferredSize(&width, &height);
    BRect bounds = Bounds();
    if (bounds.Width() < width || bounds.Height() < height)
        ResizeTo(std::max(bounds.Width(), width), std::max(bounds.Height(), height));
}

void BCheckBox::Draw(BRect updateRect)
{
    ControlLook& look = ControlLook::Default();
    BRect bounds = Bounds();
    BRect box;
    BPoint baseline;
    look.MarkControlLayout(this, bounds, &box, &baseline);
    uint32 flags = LookFlags();
    look.DrawCheckBox(this, box, flags | (Value() != B_CONTROL_OFF ? ControlLook::kMarked : 0));
    SetLowColor(ViewColor());
    look.DrawLabel(this, Label(), baseline, flags & ~ControlLook::kPressed,
                   bounds.right - baseline.x);
}

void BCheckBox::GetPreferredSize(float* width, float* height)
{
    ControlLook& look = ControlLook::Default();
    if (width != NULL) {
        float label = Label() != NULL ? std::ceil(StringWidth(Label())) : 0;
        *width = 1 + look.MarkBoxSize() + look.MarkLabelGap() + label + 1;
    }
    if (height != NULL)
        *height = look.MarkControlHeight(this) - 1;
}

void BCheckBox::ActivateByUser()
{
    SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
    Invoke();
}
