/*
 * Implements a button of which one in a group is on, the group being worked out afresh from the
 * view tree at each use. SetValue() is where the exclusion happens: turning a button on turns its
 * siblings off. User actions pass through ActivateByUser(), which also sends the message, while a
 * plain SetValue() sends none. The arrow keys in KeyDown() move focus and choice together.
 */
#include <RadioButton.h>

#include <ControlLook.h>
#include <Window.h>

#include <algorithm>

using BPrivate::ControlLook;

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
                           uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BRadioButton::BRadioButton(BMessage* archive) : BControl(archive) {}

BRadioButton::~BRadioButton() {}

BArchivable* BRadioButton::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BRadioButton"))
        return NULL;
    return new BRadioButton(archive);
}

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
    // Any value other than off counts as on, so 5 is stored as B_CONTROL_ON.
    if (value != B_CONTROL_OFF)
        value = B_CONTROL_ON;
    if (value == Value())
        return;
    BControl::SetValue(value);
    // Only turning on reaches the siblings. Their SetValue(B_CONTROL_OFF) stops short of this
    // call, so the recursion is one level deep. Turning a button off by code may leave the whole
    // group off.
    if (value == B_CONTROL_ON)
        _TurnOffSiblings();
}

void BRadioButton::ActivateByUser()
{
    // Choosing the button that is already on sends no second message.
    if (Value() == B_CONTROL_ON)
        return;
    SetValue(B_CONTROL_ON);
    Invoke();
}

void BRadioButton::KeyDown(const char* bytes, int32 numBytes)
{
    int32 step = 0;
    if (numBytes == 1 && (bytes[0] == B_RIGHT_ARROW || bytes[0] == B_DOWN_ARROW))
        step = 1;
    else if (numBytes == 1 && (bytes[0] == B_LEFT_ARROW || bytes[0] == B_UP_ARROW))
        step = -1;
    // Keys other than a single arrow byte, and all keys on a disabled button, go to the base
    // class.
    if (step == 0 || !IsEnabled()) {
        BControl::KeyDown(bytes, numBytes);
        return;
    }
    // The group in the order a person reads it on the screen, whatever the order in which
    // the buttons were added: down a column, along a row.
    std::vector<BRadioButton*> group = _Group();
    std::stable_sort(group.begin(), group.end(), [](BRadioButton* a, BRadioButton* b) {
        BRect first = a->Frame();
        BRect second = b->Frame();
        return first.top != second.top ? first.top < second.top : first.left < second.left;
    });
    int32 count = (int32)group.size();
    int32 here = 0;
    while (here < count && group[here] != this)
        here++;
    // Tries each other button once, wrapping at the ends. Adding count * i keeps the dividend from
    // going negative: with three buttons, here 0 and step -1, the tries are (0 - 1 + 3) % 3 = 2,
    // then (0 - 2 + 6) % 3 = 1. If none is enabled and visible, nothing changes.
    for (int32 i = 1; i < count; i++) {
        BRadioButton* next = group[(here + step * i + count * i) % count];
        if (next->IsEnabled() && !next->IsHidden()) {
            next->MakeFocus(true);
            next->ActivateByUser();
            return;
        }
    }
}

// The group is every radio button with the same parent; a view placed directly in a window
// has the window's other top-level views as its siblings.
std::vector<BRadioButton*> BRadioButton::_Group() const
{
    std::vector<BRadioButton*> group;
    BView* parent = Parent();
    BWindow* window = Window();
    int32 count =
        parent != NULL ? parent->CountChildren() : (window != NULL ? window->CountChildren() : 0);
    for (int32 i = 0; i < count; i++) {
        BView* sibling = parent != NULL ? parent->ChildAt(i) : window->ChildAt(i);
        BRadioButton* radio = dynamic_cast<BRadioButton*>(sibling);
        if (radio != NULL)
            group.push_back(radio);
    }
    return group;
}

void BRadioButton::_TurnOffSiblings()
{
    for (BRadioButton* radio : _Group()) {
        if (radio != this)
            radio->SetValue(B_CONTROL_OFF);
    }
}
