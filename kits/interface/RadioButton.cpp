#include <RadioButton.h>

#include <ControlLook.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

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
    // Grow (never shrink) to what the box and the label need: a frame bottom of 0 leaves
    // the height to the font, and a label is never cut off.
    float width;
    float height;
    GetPreferredSize(&width, &height);
    BRect bounds = Bounds();
    if (bounds.Width() < width || bounds.Height() < height)
        ResizeTo(std::max(bounds.Width(), width), std::max(bounds.Height(), height));
}

void BRadioButton::Draw(BRect updateRect)
{
    ControlLook& look = ControlLook::Default();
    BRect bounds = Bounds();
    BRect box;
    BPoint baseline;
    look.MarkControlLayout(this, bounds, &box, &baseline);
    uint32 flags = LookFlags();
    look.DrawRadioButton(this, box, flags | (Value() != B_CONTROL_OFF ? ControlLook::kMarked : 0));
    SetLowColor(ViewColor());
    look.DrawLabel(this, Label(), baseline, flags & ~ControlLook::kPressed,
                   bounds.right - baseline.x);
}

void BRadioButton::GetPreferredSize(float* width, float* height)
{
    ControlLook& look = ControlLook::Default();
    if (width != NULL) {
        float label = Label() != NULL ? std::ceil(StringWidth(Label())) : 0;
        *width = 1 + look.MarkBoxSize() + look.MarkLabelGap() + label + 1;
    }
    if (height != NULL)
        *height = look.MarkControlHeight(this) - 1;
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
