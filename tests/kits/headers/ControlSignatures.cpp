// BControl and the controls built on it (BButton, BCheckBox, BRadioButton, BSlider,
// BColorControl, BTextControl), held to the platform's signatures, defaults and hooks.
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <Control.h>
#include <RadioButton.h>
#include <Slider.h>
#include <TextControl.h>

#include "SignatureChecks.h"

// BControl (Control.h): a view and an invoker; its constructor has no defaults.
static_assert(B_CONTROL_OFF == 0 && B_CONTROL_ON == 1);
HOLDS_BASE(BView, BControl);
// With two base classes the invoker part may lie at another address than the control. Convert with
// an implicit or static_cast conversion; a detour through void* would give a wrong pointer.
HOLDS_BASE(BInvoker, BControl);
HOLDS_CONSTRUCTOR(BControl, BRect, const char*, const char*, BMessage*, uint32, uint32);
// This check holds that a call must not compile. A default added for the resizing mode and the
// flags would be convenient but depart from the platform, and it would fail here.
static_assert(!std::is_constructible_v<BControl, BRect, const char*, const char*, BMessage*>);
HOLDS_METHOD(BControl, int32, Value, () const);
HOLDS_METHOD(BControl, bool, IsEnabled, () const);
HOLDS_METHOD(BControl, const char*, Label, () const);
// The BInvoker base has an Invoke too, but one declared in BControl hides it, so the default
// argument has to be repeated there for this call to compile.
HOLDS_CALL(BControl, Invoke());
HOLDS_CALL(BControl, MakeFocus());

// The hooks come from the view, the invoker and the control alike, and override does not tell
// which base supplied one. Invoke, for example, is already virtual in BInvoker.
struct ControlHooks : BControl
{
    void SetValue(int32) override;
    void SetEnabled(bool) override;
    status_t Invoke(BMessage*) override;
    void SetLabel(const char*) override;
    void AttachedToWindow() override;
    void MakeFocus(bool) override;
    void KeyDown(const char*, int32) override;
    void MouseDown(BPoint) override;
    void MouseUp(BPoint) override;
    void MouseMoved(BPoint, uint32, const BMessage*) override;
    void MessageReceived(BMessage*) override;
    void GetPreferredSize(float*, float*) override;
    void ResizeToPreferred() override;

    // The protected helpers a control subclass calls (held where the class is complete).
    void HoldsProtectedHelpers()
    {
        // The class named is ControlHooks and not BControl, because C++ lets a derived class form
        // a pointer to a protected member only through its own type.
        HOLDS_METHOD(ControlHooks, bool, IsFocusChanging, () const);
        HOLDS_METHOD(ControlHooks, bool, IsTracking, () const);
        HOLDS_METHOD(ControlHooks, void, SetTracking, (bool));
        HOLDS_METHOD(ControlHooks, void, SetValueNoUpdate, (int32));
    }
};

// BButton, BCheckBox and BRadioButton share the parameter list and its defaults.
HOLDS_BASE(BControl, BButton);
HOLDS_BASE(BControl, BCheckBox);
HOLDS_BASE(BControl, BRadioButton);
// Four arguments are enough here, unlike for BControl itself: the resizing mode and the flags have
// defaults in these three classes.
HOLDS_CONSTRUCTOR(BButton, BRect, const char*, const char*, BMessage*);
HOLDS_CONSTRUCTOR(BButton, BRect, const char*, const char*, BMessage*, uint32, uint32);
HOLDS_CONSTRUCTOR(BCheckBox, BRect, const char*, const char*, BMessage*);
HOLDS_CONSTRUCTOR(BCheckBox, BRect, const char*, const char*, BMessage*, uint32, uint32);
HOLDS_CONSTRUCTOR(BRadioButton, BRect, const char*, const char*, BMessage*);
HOLDS_CONSTRUCTOR(BRadioButton, BRect, const char*, const char*, BMessage*, uint32, uint32);
HOLDS_METHOD(BButton, bool, IsDefault, () const);

struct ButtonHooks : BButton
{
    void MakeDefault(bool) override;
};

// BSlider (Slider.h): the orientation of the second constructor has no default.
static_assert(B_HASH_MARKS_NONE == 0 && B_HASH_MARKS_TOP == 1 && B_HASH_MARKS_LEFT == 1);
// Top and left share a bit, as do bottom and right, so the same setting serves both orientations.
// Both sides together are 1 | 2 = 3. A switch cannot list top and left as separate cases.
static_assert(B_HASH_MARKS_BOTTOM == 2 && B_HASH_MARKS_RIGHT == 2 && B_HASH_MARKS_BOTH == 3);
static_assert(B_BLOCK_THUMB == 0 && B_TRIANGLE_THUMB == 1);
HOLDS_BASE(BControl, BSlider);
HOLDS_CONSTRUCTOR(BSlider, BRect, const char*, const char*, BMessage*, int32, int32);
HOLDS_CONSTRUCTOR(BSlider, BRect, const char*, const char*, BMessage*, int32, int32, thumb_style,
                  uint32, uint32);
// Six arguments select the thumb style constructor above. If the orientation had a default, those
// six would fit both and the call would be ambiguous. The type of the seventh decides:
// B_HORIZONTAL and B_BLOCK_THUMB are both 0.
HOLDS_CONSTRUCTOR(BSlider, BRect, const char*, const char*, BMessage*, int32, int32, orientation);
HOLDS_CONSTRUCTOR(BSlider, BRect, const char*, const char*, BMessage*, int32, int32, orientation,
                  thumb_style, uint32, uint32);
HOLDS_METHOD(BSlider, hash_mark_location, HashMarks, () const);
HOLDS_METHOD(BSlider, int32, HashMarkCount, () const);
HOLDS_METHOD(BSlider, const char*, MinLimitLabel, () const);
HOLDS_METHOD(BSlider, const char*, MaxLimitLabel, () const);
HOLDS_METHOD(BSlider, BMessage*, ModificationMessage, () const);
HOLDS_METHOD(BSlider, float, Position, () const);
// GetLimits is not const, unlike the getters above it, so it cannot be called on a const slider.
HOLDS_METHOD(BSlider, void, GetLimits, (int32*, int32*));
// The colour is a pointer with a default, so a caller can switch the fill on without naming a
// colour.
HOLDS_CALL(BSlider, UseFillColor(true));

struct SliderHooks : BSlider
{
    void SetHashMarks(hash_mark_location) override;
    void SetHashMarkCount(int32) override;
    void SetLimitLabels(const char*, const char*) override;
    void SetModificationMessage(BMessage*) override;
    void SetValue(int32) override;
    int32 ValueForPoint(BPoint) const override;
    void SetPosition(float) override;
    void SetKeyIncrementValue(int32) override;
    void SetSnoozeAmount(int32) override;
    void SetStyle(thumb_style) override;
    void SetBarColor(rgb_color) override;
    void UseFillColor(bool, const rgb_color*) override;
    void SetOrientation(orientation) override;
    void SetBarThickness(float) override;
    // The drawing hooks and the frame hooks differ in constness: UpdateText, ValueForPoint and the
    // three frame functions are const, while the Draw functions are not. An override has to follow
    // this exactly.
    char* UpdateText() const override;
    void DrawSlider() override;
    void DrawBar() override;
    void DrawHashMarks() override;
    void DrawThumb() override;
    void DrawFocusMark() override;
    void DrawText() override;
    BRect BarFrame() const override;
    BRect HashMarksFrame() const override;
    BRect ThumbFrame() const override;
};

// BColorControl (ColorControl.h): SetValue(rgb_color) is inline and not virtual, and
// ValueAsColor is not const.
static_assert(B_CELLS_4x64 == 4 && B_CELLS_8x32 == 8 && B_CELLS_16x16 == 16);
// Each value is the first number of its name, and the second follows from the 256 cells: 256 / 32
// = 8 and 256 / 64 = 4.
static_assert(B_CELLS_32x8 == 32 && B_CELLS_64x4 == 64);
HOLDS_BASE(BControl, BColorControl);
HOLDS_CONSTRUCTOR(BColorControl, BPoint, color_control_layout, float, const char*);
HOLDS_CONSTRUCTOR(BColorControl, BPoint, color_control_layout, float, const char*, BMessage*, bool);
HOLDS_METHOD(BColorControl, void, SetValue, (rgb_color));
HOLDS_METHOD(BColorControl, rgb_color, ValueAsColor, ());
HOLDS_METHOD(BColorControl, float, CellSize, () const);
HOLDS_METHOD(BColorControl, color_control_layout, Layout, () const);

struct ColorControlHooks : BColorControl
{
    // Overriding this form hides the rgb_color one in the subclass. A call with a colour through
    // the subclass's own type then needs a using declaration or a BColorControl reference.
    void SetValue(int32) override;
    void SetCellSize(float) override;
    void SetLayout(color_control_layout) override;
    void SetEnabled(bool) override;
};

// BTextControl (TextControl.h).
HOLDS_BASE(BControl, BTextControl);
// The three strings are the name, the label and the initial text, in that order. They have the
// same type, so the compiler does not notice when two are swapped.
HOLDS_CONSTRUCTOR(BTextControl, BRect, const char*, const char*, const char*, BMessage*);
HOLDS_CONSTRUCTOR(BTextControl, BRect, const char*, const char*, const char*, BMessage*, uint32,
                  uint32);
HOLDS_METHOD(BTextControl, const char*, Text, () const);
HOLDS_METHOD(BTextControl, float, Divider, () const);
// Both results are written through pointers, the label's alignment first and the text's second, in
// the order SetAlignment takes them.
HOLDS_METHOD(BTextControl, void, GetAlignment, (alignment*, alignment*) const);
HOLDS_METHOD(BTextControl, BTextView*, TextView, () const);

struct TextControlHooks : BTextControl
{
    void SetText(const char*) override;
    void SetDivider(float) override;
    void SetAlignment(alignment, alignment) override;
    void SetModificationMessage(BMessage*) override;
    void SetEnabled(bool) override;
};
