/*
 * Lets the user pick a colour with one ramp each for red, green and blue, or by typing numbers
 * into three text fields; a grey ramp is drawn along with them. The control's value is the colour
 * itself, packed as red, green and blue from the top byte down. Presses and edited fields both end
 * in _SetValueByUser(), which posts the message, while SetValue() called from code updates the
 * fields without posting. Geometry is derived from the layout, cell size and font, so _Layout()
 * must run when any of these changes.
 */
#include <ColorControl.h>

#include <ArchiveFields.h>
#include <ControlLook.h>
#include <TextControl.h>
#include <ViewPrivate.h>
#include <Window.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using BPrivate::ControlLook;

namespace {

// A ramp a pixel per colour step high is no use to a pointer; below this size cells are
// drawn at this size.
const float kMinimumCellSize = 5;
const float kFieldGap = 1;
const float kRampsToFieldsGap = 6;
// Room beside the ramps for half a marker, so that markers at 0 and 255 show whole.
const float kMarkerRoom = 3;
const uint32 kFieldChanged = '_ccF';

const char* const kFieldNames[3] = {"_red", "_green", "_blue"};
const char* const kFieldLabels[3] = {"Red:", "Green:", "Blue:"};
const int32 kComponentShift[3] = {24, 16, 8};

// The shift is done unsigned so that a value with its top bit set is not sign-extended. Field 1 of
// 0xFF804000 is 0x80, or 128.
int32 Component(int32 value, int32 field)
{
    return (int32)(((uint32)value >> kComponentShift[field]) & 0xFF);
}

// The component must lie in 0..255, or it would spill into its neighbour. Putting 16 into field 2
// of 0xFF804000 gives 0xFF801000. The low byte is cleared just as SetValue() does, so results
// compare cleanly with Value().
int32 WithComponent(int32 value, int32 field, int32 component)
{
    uint32 mask = 0xFFu << kComponentShift[field];
    uint32 packed = ((uint32)value & ~mask) | ((uint32)component << kComponentShift[field]);
    return (int32)(packed & 0xFFFFFF00u);
}

} // namespace

BColorControl::BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
                             const char* name, BMessage* message, bool bufferedDrawing)
    : BControl(BRect(leftTop.x, leftTop.y, leftTop.x + 10, leftTop.y + 10), name, NULL, message,
               B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      fLayout(layout), fCellSize(std::max(1.0f, cellSize)), fTrackedRamp(-1), fFieldsWidth(0),
      fFieldHeight(0)
{
    // The 10 by 10 frame is a placeholder that the layout run in here replaces. The fields start
    // at "0", which agrees with the initial value.
    _AddFields();
}

BColorControl::BColorControl(BMessage* archive)
    : BControl(archive),
      fLayout(color_control_layout(BPrivate::ArchivedInt32(archive, "_layout", B_CELLS_32x8))),
      fCellSize(std::max(1.0f, BPrivate::ArchivedFloat(archive, "_csize", 8))), fTrackedRamp(-1),
      fFieldsWidth(0), fFieldHeight(0)
{
    _AddFields();
    // The base class loaded the value straight from the archive, before the fields existed, so
    // they have to be filled in now.
    _UpdateFields();
    // The base constructor cannot reach this class's SetEnabled(), so its disabling has to be
    // carried over to the fields by hand.
    if (!IsEnabled()) {
        for (BTextControl* field : fFields)
            field->SetEnabled(false);
    }
}

BColorControl::~BColorControl() {}

status_t BColorControl::Archive(BMessage* archive, bool deep) const
{
    status_t status = BControl::Archive(archive, deep);
    if (status == B_OK)
        status = archive->AddInt32("_layout", fLayout);
    if (status == B_OK)
        status = archive->AddFloat("_csize", fCellSize);
    return status;
}

BArchivable* BColorControl::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BColorControl"))
        return NULL;
    return new BColorControl(archive);
}

void BColorControl::_AddFields()
{
    for (int32 i = 0; i < 3; i++) {
        fFields[i] = new BTextControl(BRect(0, 0, 10, 10), kFieldNames[i], kFieldLabels[i], "0",
                                      new BMessage(kFieldChanged));
        BPrivate::ViewPrivate::MarkAsPart(fFields[i]);
        // As children, the fields are deleted along with this view.
        AddChild(fFields[i]);
    }
    _Layout();
}

void BColorControl::AttachedToWindow()
{
    BControl::AttachedToWindow();
    // The fields report to the control, which turns their text into its value.
    for (BTextControl* field : fFields)
        field->SetTarget(this);
    // Measured again in case the font was changed since construction.
    _Layout();
}

void BColorControl::Draw(BRect updateRect)
{
    ControlLook& look = ControlLook::Default();
    uint32 flags = IsEnabled() ? 0 : ControlLook::kDisabled;
    rgb_color black = make_color(0, 0, 0);
    const rgb_color ends[kRampCount] = {make_color(255, 255, 255), make_color(255, 0, 0),
                                        make_color(0, 255, 0), make_color(0, 0, 255)};
    for (int32 ramp = 0; ramp < kRampCount; ramp++)
        look.DrawColorRamp(this, _RampFrame(ramp), black, ends[ramp], flags);
    for (int32 field = 0; field < 3; field++) {
        // The grey ramp comes first, so a field's ramp is one further on.
        BRect inner = _RampFrame(field + 1).InsetByCopy(1, 1);
        // Maps 0..255 onto the ramp's inner width. With the inside running from 4 to 257, value
        // 128 gives 4 + 128 * 253 / 255, rounded down to 130.
        float x = std::floor(inner.left + Component(Value(), field) * inner.Width() / 255);
        float y = std::floor((inner.top + inner.bottom) / 2);
        look.DrawRampMarker(this, BPoint(x, y), flags);
    }
}

void BColorControl::MessageReceived(BMessage* message)
{
    if (message->what == kFieldChanged) {
        _FieldsChanged();
        return;
    }
    BControl::MessageReceived(message);
}

void BColorControl::GetPreferredSize(float* width, float* height)
{
    BRect ramps = _RampsFrame();
    if (width != NULL)
        *width = ramps.right + kMarkerRoom + kRampsToFieldsGap + fFieldsWidth;
    if (height != NULL)
        *height = ramps.Height();
}

void BColorControl::SetValue(int32 colorValue)
{
    colorValue = (int32)((uint32)colorValue & 0xFFFFFF00u);
    if (colorValue == Value())
        return;
    BControl::SetValue(colorValue);
    // Has to follow the base call, as the fields are filled from Value().
    _UpdateFields();
}

rgb_color BColorControl::ValueAsColor()
{
    int32 value = Value();
    return make_color(Component(value, 0), Component(value, 1), Component(value, 2));
}

void BColorControl::SetCellSize(float size)
{
    fCellSize = std::max(1.0f, size);
    _Layout();
}

float BColorControl::CellSize() const
{
    return fCellSize;
}

void BColorControl::SetLayout(color_control_layout layout)
{
    fLayout = layout;
    _Layout();
}

color_control_layout BColorControl::Layout() const
{
    return fLayout;
}

void BColorControl::SetEnabled(bool enabled)
{
    BControl::SetEnabled(enabled);
    for (BTextControl* field : fFields)
        field->SetEnabled(enabled);
}

void BColorControl::PressStarted(BPoint where)
{
    // The ramp is fixed when the press begins, so a drag that strays over another ramp keeps
    // changing the first component.
    fTrackedRamp = _RampAt(where);
    // Passes over the grey ramp, which is display only, and presses that hit no ramp.
    if (fTrackedRamp > kGreyRamp)
        _SetComponentFromPoint(fTrackedRamp, where);
}

void BColorControl::PressMoved(BPoint where)
{
    if (fTrackedRamp > kGreyRamp)
        _SetComponentFromPoint(fTrackedRamp, where);
}

void BColorControl::PressEnded(BPoint where, bool inside)
{
    fTrackedRamp = -1;
}

// Left empty so that Space and Enter, which BControl sends here, post nothing.
void BColorControl::ActivateByUser() {}

// Sizes the control for its layout and cell size, and stacks the fields at the right.
void BColorControl::_Layout()
{
    ControlLook& look = ControlLook::Default();
    float divider = 0;
    for (const char* label : kFieldLabels)
        divider = std::max(divider, std::ceil(StringWidth(label)) + 4);
    float digits = std::ceil(StringWidth("888"));
    fFieldsWidth = divider + digits + 2 * look.TextFieldInset() + 5;
    fFieldHeight = look.LineHeight(this) + 2 * look.TextFieldInset();

    float width;
    float height;
    // The field measurements above must be ready by now: the preferred size and the ramp frame
    // both read them.
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);

    float left = _RampsFrame().right + 1 + kMarkerRoom + kRampsToFieldsGap;
    // Centres the stack of fields vertically beside the ramps.
    float top = std::floor((height + 1 - (3 * fFieldHeight + 2 * kFieldGap)) / 2);
    for (int32 i = 0; i < 3; i++) {
        fFields[i]->SetDivider(divider);
        fFields[i]->MoveTo(left, top + i * (fFieldHeight + kFieldGap));
        fFields[i]->ResizeTo(fFieldsWidth - 1, fFieldHeight - 1);
    }
    if (Window() != NULL)
        Invalidate();
}

// The ramps fill the cell area, made tall enough to stand beside the three fields.
BRect BColorControl::_RampsFrame() const
{
    float cell = _EffectiveCellSize();
    float columns = (float)fLayout;
    float rows = 256 / columns;
    float fields = 3 * fFieldHeight + 2 * kFieldGap;
    // With 32 columns and cells of 8 there are 256 / 32 = 8 rows, so 64 pixels, unless the three
    // fields need more.
    float height = std::max(std::ceil(rows * cell), fields);
    return BRect(kMarkerRoom, 0, kMarkerRoom + std::ceil(columns * cell) - 1, height - 1);
}

BRect BColorControl::_RampFrame(int32 ramp) const
{
    BRect ramps = _RampsFrame();
    float height = ramps.Height() + 1;
    float count = (float)kRampCount;
    // Neighbours round the same boundary, so they leave no pixel row free and share none. If there
    // are 66 rows for four ramps, they get 0-15, 16-32, 33-48 and 49-65.
    float top = std::floor(ramps.top + height * ramp / count);
    float bottom = std::floor(ramps.top + height * (ramp + 1) / count) - 1;
    return BRect(ramps.left, top, ramps.right, bottom);
}

int32 BColorControl::_RampAt(BPoint where) const
{
    for (int32 ramp = 0; ramp < kRampCount; ramp++) {
        if (_RampFrame(ramp).Contains(where))
            return ramp;
    }
    return -1;
}

void BColorControl::_SetComponentFromPoint(int32 ramp, BPoint where)
{
    BRect inner = _RampFrame(ramp).InsetByCopy(1, 1);
    float fraction = inner.Width() > 0 ? (where.x - inner.left) / inner.Width() : 0;
    // A pointer dragged beyond either end gives 0 or 255, and the exact middle rounds to 128.
    int32 component = (int32)std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255);
    _SetValueByUser(WithComponent(Value(), ramp - 1, component));
}

void BColorControl::_SetValueByUser(int32 value)
{
    if (value == Value())
        return;
    // Set first, because Invoke() sends the current value along.
    SetValue(value);
    Invoke();
}

void BColorControl::_UpdateFields()
{
    for (int32 i = 0; i < 3; i++) {
        std::string text = std::to_string(Component(Value(), i));
        if (text != fFields[i]->Text())
            fFields[i]->SetText(text.c_str());
    }
}

// Reads the three fields (a component outside 0..255 is pinned, text that is no number
// counts as 0), writes them back as read, and posts if the colour changed.
void BColorControl::_FieldsChanged()
{
    int32 value = Value();
    for (int32 i = 0; i < 3; i++) {
        long component = std::strtol(fFields[i]->Text(), NULL, 10);
        value = WithComponent(value, i, (int32)std::clamp(component, 0L, 255L));
    }
    _SetValueByUser(value);
    // Needed even when the colour stays the same, since SetValue() is then not reached. With red
    // at 255, typing 300 is pinned to 255 and changes nothing, yet the text must go back to 255.
    _UpdateFields();
}

float BColorControl::_EffectiveCellSize() const
{
    // CellSize() still reports what was set: a size of 2 is returned as 2 but drawn as 5.
    return std::max(fCellSize, kMinimumCellSize);
}
