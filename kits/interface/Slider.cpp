/*
 * Keeps an int32 value between two limits and shows it as a thumb on a horizontal or vertical bar,
 * with optional label, status text, hash marks and limit labels. BarFrame is the root of the
 * geometry: the track ends, the thumb and the marks are derived from it on each call, so nothing
 * is cached and a setter has just to store its field and invalidate. Mouse points become values
 * through ValueForPoint, and values become pixels through _PositionForValue. Keys and drags end in
 * SetValue, which pins to the limits. A drag posts the modification message at each change and the
 * model message at its end, while a key press that changes the value sends the model message at
 * once.
 */
#include <Slider.h>

#include <ArchiveFields.h>
#include <ControlLook.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

using BPrivate::ControlLook;

namespace {

// The room kept on each side of the bar for hash marks and the thumb, whether or not
// marks are drawn, so that turning them on never changes the slider's height.
float HashRoom()
{
    // The 2 leaves one blank pixel between bar and mark and one beyond the mark.
    return ControlLook::Default().SliderHashMarkLength() + 2;
}

// Page Up and Page Down go a tenth of the way from one end to the other, and never less
// than an arrow key goes.
int64 PageIncrement(int32 minimum, int32 maximum, int32 keyIncrement)
{
    // The subtraction is done in double because the span of two int32 limits can overflow int32.
    // Limits 0 and 100 give 10; 0 and 4 give 0.4, rounded to 0, so the key increment takes over.
    int64 tenth = std::llround(((double)maximum - minimum) / 10);
    return std::max(tenth, (int64)keyIncrement);
}

} // namespace

BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
                 int32 minValue, int32 maxValue, thumb_style thumbType, uint32 resizingMode,
                 uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
    _Init(minValue, maxValue, B_HORIZONTAL, thumbType);
}

BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
                 int32 minValue, int32 maxValue, orientation posture, thumb_style thumbType,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
    _Init(minValue, maxValue, posture, thumbType);
}

BSlider::BSlider(BMessage* archive) : BControl(archive)
{
    using namespace BPrivate;
    // Has to come first: it gives each field a default, and the reads below pass the current field
    // as the fallback for a missing entry.
    _Init(ArchivedInt32(archive, "_min"), ArchivedInt32(archive, "_max", 100),
          orientation(ArchivedInt32(archive, "_orient", B_HORIZONTAL)),
          thumb_style(ArchivedInt32(archive, "_sstyle", B_BLOCK_THUMB)));
    // The value came with the control's fields; the limits were not known then.
    SetValueNoUpdate(std::clamp(ArchivedInt32(archive, "_val"), fMinValue, fMaxValue));
    fKeyIncrement = ArchivedInt32(archive, "_incrementvalue", fKeyIncrement);
    fSnoozeAmount = ArchivedInt32(archive, "_sdelay", fSnoozeAmount);
    fHashMarkCount = ArchivedInt32(archive, "_hashcount", fHashMarkCount);
    fHashMarks = hash_mark_location(ArchivedInt32(archive, "_hashloc", fHashMarks));
    fBarThickness = ArchivedFloat(archive, "_bthickness", fBarThickness);
    fBarColor = ArchivedColor(archive, "_bcolor", fBarColor);
    // The presence of the field is itself the flag, matching Archive, which writes the fill colour
    // just while it is in use.
    fUseFillColor = archive != NULL && archive->HasData("_fcolor", B_RGB_COLOR_TYPE);
    fFillColor = ArchivedColor(archive, "_fcolor", fBarColor);
    fModificationMessage = ArchivedMessage(archive, "_mod_msg");
    const char* minLabel = ArchivedString(archive, "_minlbl");
    const char* maxLabel = ArchivedString(archive, "_maxlbl");
    if (minLabel != NULL && maxLabel != NULL)
        SetLimitLabels(minLabel, maxLabel);
}

BSlider::~BSlider()
{
    // The slider owns this message, whether it came from SetModificationMessage or from an
    // archive.
    delete fModificationMessage;
}

status_t BSlider::Archive(BMessage* archive, bool deep) const
{
    using namespace BPrivate;
    status_t status = BControl::Archive(archive, deep);
    if (status != B_OK)
        return status;
    status = FirstError({
        archive->AddInt32("_min", fMinValue),
        archive->AddInt32("_max", fMaxValue),
        archive->AddInt32("_orient", fOrientation),
        archive->AddInt32("_sstyle", fStyle),
        archive->AddInt32("_incrementvalue", fKeyIncrement),
        archive->AddInt32("_sdelay", fSnoozeAmount),
        archive->AddInt32("_hashcount", fHashMarkCount),
        archive->AddInt32("_hashloc", fHashMarks),
        archive->AddFloat("_bthickness", fBarThickness),
        AddColor(archive, "_bcolor", fBarColor),
        fUseFillColor ? AddColor(archive, "_fcolor", fFillColor) : B_OK,
        AddMessageIfAny(archive, "_mod_msg", fModificationMessage),
    });
    if (status == B_OK && fHasLimitLabels) {
        status = FirstError({archive->AddString("_minlbl", fMinLimitLabel.c_str()),
                             archive->AddString("_maxlbl", fMaxLimitLabel.c_str())});
    }
    return status;
}

BArchivable* BSlider::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BSlider"))
        return NULL;
    return new BSlider(archive);
}

void BSlider::_Init(int32 minimum, int32 maximum, orientation posture, thumb_style style)
{
    // Limits given in reverse are swapped, not refused. std::clamp needs the lower bound first, so
    // fMinValue <= fMaxValue must hold wherever the limits are set.
    fMinValue = std::min(minimum, maximum);
    fMaxValue = std::max(minimum, maximum);
    fKeyIncrement = 1;
    fSnoozeAmount = 20000;
    fHashMarkCount = 0;
    fValueAtPress = 0;
    fHashMarks = B_HASH_MARKS_NONE;
    fStyle = style;
    fOrientation = posture;
    fBarThickness = ControlLook::Default().SliderBarThickness();
    fBarColor = ControlLook::Default().SliderBarColor();
    fFillColor = fBarColor;
    fUseFillColor = false;
    fModificationMessage = NULL;
    fHasLimitLabels = false;
    // Starts at the value nearest to 0 within the limits: 0 for -5 to 5, but 10 for 10 to 50.
    SetValueNoUpdate(std::clamp(0, fMinValue, fMaxValue));
}

// Grows the view across the bar when it is too small for the text, marks and thumb. It does not
// shrink the view, and the length along the bar stays as the creator chose it.
void BSlider::AttachedToWindow()
{
    BControl::AttachedToWindow();
    float width;
    float height;
    GetPreferredSize(&width, &height);
    if (fOrientation == B_HORIZONTAL && Bounds().Height() < height)
        ResizeTo(Bounds().Width(), height);
    else if (fOrientation == B_VERTICAL && Bounds().Width() < width)
        ResizeTo(width, Bounds().Height());
}

void BSlider::Draw(BRect updateRect)
{
    DrawSlider();
}

void BSlider::KeyDown(const char* bytes, int32 numBytes)
{
    // Key input longer than one byte cannot be one of the keys below, and a disabled slider must
    // not move, so both go to the base class.
    if (!IsEnabled() || numBytes != 1) {
        BControl::KeyDown(bytes, numBytes);
        return;
    }
    // Stepping happens in 64 bits so that a step past a limit near the ends of int32 pins.
    int64 value = Value();
    switch (bytes[0]) {
    case B_LEFT_ARROW:
    case B_DOWN_ARROW:
        value -= fKeyIncrement;
        break;
    case B_RIGHT_ARROW:
    case B_UP_ARROW:
        value += fKeyIncrement;
        break;
    case B_PAGE_DOWN:
        value -= PageIncrement(fMinValue, fMaxValue, fKeyIncrement);
        break;
    case B_PAGE_UP:
        value += PageIncrement(fMinValue, fMaxValue, fKeyIncrement);
        break;
    case B_HOME:
        value = fMinValue;
        break;
    case B_END:
        value = fMaxValue;
        break;
    default:
        BControl::KeyDown(bytes, numBytes);
        return;
    }
    // With limits 0 and 100, Page Up at 98 gives 108 and pins to 100. A second press leaves the
    // value unchanged and returns below without sending a message.
    value = std::clamp(value, (int64)fMinValue, (int64)fMaxValue);
    if (value == Value())
        return;
    SetValue((int32)value);
    Invoke();
}

// Either pointer may be NULL when the caller wants one dimension. Along the bar the current size
// is the least that is asked for, so a longer slider is not told to shrink.
void BSlider::GetPreferredSize(float* width, float* height)
{
    ControlLook& look = ControlLook::Default();
    float lineHeight = look.LineHeight(this);
    float textLine = _TextLineHeight();
    float limits = fHasLimitLabels ? lineHeight + 1 : 0;
    float thumbWidth =
        fStyle == B_BLOCK_THUMB ? look.SliderBlockThumbWidth() : look.SliderTriangleThumbWidth();
    float labelWidth = Label() != NULL ? std::ceil(StringWidth(Label())) : 0;
    if (fOrientation == B_HORIZONTAL) {
        // The 8 keeps the two limit labels apart, as they share one line.
        float limitWidth = fHasLimitLabels ? StringWidth(fMinLimitLabel.c_str()) +
                                                 StringWidth(fMaxLimitLabel.c_str()) + 8
                                           : 0;
        if (width != NULL)
            *width = std::max({Bounds().Width(), labelWidth, std::ceil(limitWidth), 32.0f});
        // The final 1 turns a count of pixel rows into a BRect height. With a text line of 16, a
        // hash room of 8, a bar of 6 and no limit labels, that is 16 + 16 + 6 - 1 = 37, which
        // covers 38 rows.
        if (height != NULL)
            *height = textLine + 2 * HashRoom() + fBarThickness + limits - 1;
        return;
    }
    // The limit labels stand centred above and below the bar, and must fit as the label does.
    float limitWidth = fHasLimitLabels ? std::ceil(std::max(StringWidth(fMinLimitLabel.c_str()),
                                                            StringWidth(fMaxLimitLabel.c_str())))
                                       : 0;
    if (width != NULL)
        *width = std::max({labelWidth, limitWidth, fBarThickness + 2 * HashRoom(), 20.0f}) - 1;
    if (height != NULL)
        *height = std::max(Bounds().Height(), textLine + 2 * limits + 4 * thumbWidth);
}

// Pins instead of refusing, so callers may pass values outside the limits. It does not invoke;
// sending messages is up to KeyDown and the press methods.
void BSlider::SetValue(int32 value)
{
    BControl::SetValue(std::clamp(value, fMinValue, fMaxValue));
}

int32 BSlider::ValueForPoint(BPoint point) const
{
    float start = _TrackStart();
    float end = _TrackEnd();
    float along = fOrientation == B_HORIZONTAL ? point.x : point.y;
    // On a vertical slider end lies above start, so both differences are negative and the fraction
    // still grows upwards: with start 100 and end 0, y = 25 gives -75 / -100 = 0.75. A track of no
    // length yields the minimum instead of a division by zero.
    float fraction = end != start ? (along - start) / (end - start) : 0;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    return _ValueAtFraction(fraction);
}

void BSlider::SetPosition(float position)
{
    position = std::clamp(position, 0.0f, 1.0f);
    SetValue(_ValueAtFraction(position));
}

float BSlider::Position() const
{
    if (fMaxValue == fMinValue)
        return 0;
    // Doubles keep the span of wide limits from overflowing. Limits -50 and 150 with value 50 give
    // 100 / 200 = 0.5.
    return (float)(((double)Value() - fMinValue) / ((double)fMaxValue - fMinValue));
}

void BSlider::GetLimits(int32* minimum, int32* maximum)
{
    if (minimum != NULL)
        *minimum = fMinValue;
    if (maximum != NULL)
        *maximum = fMaxValue;
}

void BSlider::SetLimits(int32 minimum, int32 maximum)
{
    fMinValue = std::min(minimum, maximum);
    fMaxValue = std::max(minimum, maximum);
    // Pins the old value to the new limits, which must therefore be stored first: 80 becomes 50
    // when the limits change to 0 and 50. The client gets no message about it from here.
    SetValue(Value());
    if (Window() != NULL)
        Invalidate();
}

// Takes ownership of the message; NULL turns the posting during drags off.
void BSlider::SetModificationMessage(BMessage* message)
{
    // Without this test, setting the same message again would delete it and keep a dangling
    // pointer.
    if (message == fModificationMessage)
        return;
    delete fModificationMessage;
    fModificationMessage = message;
}

BMessage* BSlider::ModificationMessage() const
{
    // Still owned by the slider: the caller must not delete it, and the next
    // SetModificationMessage with another message ends its life.
    return fModificationMessage;
}

void BSlider::SetSnoozeAmount(int32 microseconds)
{
    fSnoozeAmount = std::clamp(microseconds, (int32)5000, (int32)1000000);
}

int32 BSlider::SnoozeAmount() const
{
    return fSnoozeAmount;
}

void BSlider::SetKeyIncrementValue(int32 increment)
{
    // Zero and negative increments become 1, so an arrow key keeps its direction and moves the
    // value.
    fKeyIncrement = std::max((int32)1, increment);
}

int32 BSlider::KeyIncrementValue() const
{
    return fKeyIncrement;
}

void BSlider::SetHashMarkCount(int32 count)
{
    fHashMarkCount = std::max((int32)0, count);
    if (Window() != NULL)
        Invalidate();
}

int32 BSlider::HashMarkCount() const
{
    return fHashMarkCount;
}

void BSlider::SetHashMarks(hash_mark_location where)
{
    fHashMarks = where;
    if (Window() != NULL)
        Invalidate();
}

hash_mark_location BSlider::HashMarks() const
{
    return fHashMarks;
}

void BSlider::SetStyle(thumb_style style)
{
    // The thumb's width decides how far the bar is inset, so a new style also shifts the bar's
    // ends and the pixel of the current value. The whole view is redrawn for that reason.
    fStyle = style;
    if (Window() != NULL)
        Invalidate();
}

thumb_style BSlider::Style() const
{
    return fStyle;
}

void BSlider::SetBarColor(rgb_color color)
{
    fBarColor = color;
    if (Window() != NULL)
        Invalidate();
}

rgb_color BSlider::BarColor() const
{
    return fBarColor;
}

// A NULL colour keeps the stored one, so filling can be switched off and on again without losing
// it.
void BSlider::UseFillColor(bool useFill, const rgb_color* color)
{
    fUseFillColor = useFill;
    if (color != NULL)
        fFillColor = *color;
    if (Window() != NULL)
        Invalidate();
}

bool BSlider::FillColor(rgb_color* color) const
{
    // When filling is off the caller's colour is left untouched, so the return value has to be
    // checked before using it.
    if (color != NULL && fUseFillColor)
        *color = fFillColor;
    return fUseFillColor;
}

void BSlider::SetOrientation(orientation posture)
{
    fOrientation = posture;
    if (Window() != NULL)
        Invalidate();
}

orientation BSlider::Orientation() const
{
    return fOrientation;
}

void BSlider::SetBarThickness(float thickness)
{
    // Whole pixels keep the bar's edges sharp, and 3 is the least: 4.5 becomes 5 and 2.4 becomes
    // 3. The view is not resized here, so a thicker bar may need more room than it has.
    fBarThickness = std::max(3.0f, std::round(thickness));
    if (Window() != NULL)
        Invalidate();
}

float BSlider::BarThickness() const
{
    return fBarThickness;
}

void BSlider::SetLimitLabels(const char* minLabel, const char* maxLabel)
{
    // The labels count as a pair: with one of them NULL, neither is drawn, measured or archived,
    // and both getters return NULL. The strings themselves cannot be assigned from NULL, hence the
    // checks below.
    fHasLimitLabels = minLabel != NULL && maxLabel != NULL;
    fMinLimitLabel = minLabel != NULL ? minLabel : "";
    fMaxLimitLabel = maxLabel != NULL ? maxLabel : "";
    if (Window() != NULL)
        Invalidate();
}

const char* BSlider::MinLimitLabel() const
{
    // Points into the slider's own string, so it is valid until the labels are next set.
    return fHasLimitLabels ? fMinLimitLabel.c_str() : NULL;
}

const char* BSlider::MaxLimitLabel() const
{
    return fHasLimitLabels ? fMaxLimitLabel.c_str() : NULL;
}

// A subclass overrides this to show a status text at the right of the label's line. It is called
// for layout as well as drawing, several times per redraw, and the result is not freed, so an
// override must keep the storage itself.
char* BSlider::UpdateText() const
{
    return NULL;
}

void BSlider::DrawSlider()
{
    // Painted from back to front, since the thumb overlaps both the bar and the marks.
    DrawText();
    DrawHashMarks();
    DrawBar();
    DrawThumb();
    DrawFocusMark();
}

void BSlider::DrawBar()
{
    BRect bar = BarFrame();
    float fillEnd = fOrientation == B_HORIZONTAL ? _PositionForValue(Value()) : bar.right;
    // The fill is requested for horizontal sliders alone; a vertical bar is drawn plain even when
    // UseFillColor is on.
    ControlLook::Default().DrawSliderBar(this, bar, fBarColor,
                                         fUseFillColor && fOrientation == B_HORIZONTAL, fFillColor,
                                         fillEnd, LookFlags());
}

void BSlider::DrawHashMarks()
{
    if (fHashMarks == B_HASH_MARKS_NONE || fHashMarkCount < 1)
        return;
    ControlLook& look = ControlLook::Default();
    BRect bar = BarFrame();
    float start = _TrackStart();
    float end = _TrackEnd();
    float length = look.SliderHashMarkLength();
    uint32 flags = LookFlags();
    if (fOrientation == B_HORIZONTAL) {
        // From bar.top - 1 - length to bar.top - 2 is exactly length pixels, with bar.top - 1 left
        // blank. The lower marks mirror this.
        if ((fHashMarks & B_HASH_MARKS_TOP) != 0)
            look.DrawSliderHashMarks(this, start, end, bar.top - 1 - length, bar.top - 2,
                                     fHashMarkCount, flags);
        if ((fHashMarks & B_HASH_MARKS_BOTTOM) != 0)
            look.DrawSliderHashMarks(this, start, end, bar.bottom + 2, bar.bottom + 1 + length,
                                     fHashMarkCount, flags);
        return;
    }
    // Vertical marks are short horizontal lines, drawn one by one.
    for (int32 i = 0; i < fHashMarkCount; i++) {
        // A single mark goes in the middle, which also avoids dividing by zero. Five marks with
        // start 100 and end 0 land at 100, 75, 50, 25 and 0, so the first and last sit at the ends
        // of the track.
        float y = fHashMarkCount == 1
                      ? std::floor((start + end) / 2)
                      : std::floor(start + (end - start) * i / (fHashMarkCount - 1));
        SetHighColor(tint_color(look.PanelColor(), B_DARKEN_3_TINT));
        if ((fHashMarks & B_HASH_MARKS_LEFT) != 0)
            FillRect(BRect(bar.left - 1 - length, y, bar.left - 2, y));
        if ((fHashMarks & B_HASH_MARKS_RIGHT) != 0)
            FillRect(BRect(bar.right + 2, y, bar.right + 1 + length, y));
    }
}

void BSlider::DrawThumb()
{
    // Focus is taken out of the flags because DrawFocusMark shows it separately, as a line under
    // the thumb.
    ControlLook::Default().DrawSliderThumb(this, ThumbFrame(), fStyle,
                                           LookFlags() & ~ControlLook::kFocused, fOrientation);
}

void BSlider::DrawFocusMark()
{
    if ((LookFlags() & ControlLook::kFocused) == 0)
        return;
    BRect thumb = ThumbFrame();
    ControlLook::Default().DrawFocusUnderline(this, thumb.left + 1, thumb.right - 1,
                                              thumb.bottom + 2);
}

void BSlider::DrawText()
{
    ControlLook& look = ControlLook::Default();
    BRect bounds = Bounds();
    uint32 flags = LookFlags() & ControlLook::kDisabled;
    float ascent = look.Ascent(this);
    SetLowColor(ViewColor());
    // Width() is one less than the pixels there are for the label.
    look.DrawLabel(this, Label(), BPoint(bounds.left, bounds.top + ascent), flags,
                   bounds.Width() + 1);
    const char* status = UpdateText();
    if (status != NULL) {
        float width = StringWidth(status);
        look.DrawLabel(this, status, BPoint(bounds.right - width, bounds.top + ascent), flags);
    }
    if (!fHasLimitLabels)
        return;
    BRect bar = BarFrame();
    if (fOrientation == B_HORIZONTAL) {
        // The limit labels begin below the hash room, so they clear the lower marks and the
        // triangle thumb, which reaches down to the end of that room.
        float baseline = bar.bottom + HashRoom() + 1 + ascent;
        look.DrawLabel(this, fMinLimitLabel.c_str(), BPoint(bounds.left, baseline), flags);
        float width = StringWidth(fMaxLimitLabel.c_str());
        look.DrawLabel(this, fMaxLimitLabel.c_str(),
                       BPoint(std::floor(bounds.right + 1 - width), baseline), flags);
        return;
    }
    float center = std::floor((bounds.left + bounds.right) / 2);
    float maxWidth = StringWidth(fMaxLimitLabel.c_str());
    float minWidth = StringWidth(fMinLimitLabel.c_str());
    float lineHeight = look.LineHeight(this);
    // The maximum stands at the top because vertical values grow upwards. The minimum sits on the
    // last text line of the view.
    look.DrawLabel(
        this, fMaxLimitLabel.c_str(),
        BPoint(std::floor(center - maxWidth / 2), bounds.top + _TextLineHeight() + ascent), flags);
    look.DrawLabel(
        this, fMinLimitLabel.c_str(),
        BPoint(std::floor(center - minWidth / 2), bounds.bottom + 1 - lineHeight + ascent), flags);
}

BRect BSlider::BarFrame() const
{
    ControlLook& look = ControlLook::Default();
    BRect bounds = Bounds();
    float thumbWidth =
        fStyle == B_BLOCK_THUMB ? look.SliderBlockThumbWidth() : look.SliderTriangleThumbWidth();
    // Insetting the bar by half a thumb keeps the thumb inside the view at both limits. For a
    // block thumb of width 17 the bar starts at 9, the track at 10, and the thumb at the minimum
    // reaches left to 10 - 8 = 2.
    float thumbHalf = std::ceil(thumbWidth / 2);
    float textLine = _TextLineHeight();
    if (fOrientation == B_HORIZONTAL) {
        float top = bounds.top + textLine + HashRoom();
        return BRect(bounds.left + thumbHalf, top, bounds.right - thumbHalf,
                     top + fBarThickness - 1);
    }
    float limits = fHasLimitLabels ? look.LineHeight(const_cast<BSlider*>(this)) + 1 : 0;
    // The 1 counts the last pixel column: bounds 0 to 39 and a thickness of 6 give (39 + 1 - 6) /
    // 2 = 17, so the bar covers 17 to 22 with 17 columns free on each side.
    float left = std::floor((bounds.left + bounds.right + 1 - fBarThickness) / 2);
    return BRect(left, bounds.top + textLine + limits + thumbHalf, left + fBarThickness - 1,
                 bounds.bottom - limits - thumbHalf);
}

BRect BSlider::HashMarksFrame() const
{
    // Covers the full hash room on both sides, whatever marks are switched on.
    BRect bar = BarFrame();
    if (fOrientation == B_HORIZONTAL)
        return BRect(bar.left, bar.top - HashRoom(), bar.right, bar.bottom + HashRoom());
    return BRect(bar.left - HashRoom(), bar.top, bar.right + HashRoom(), bar.bottom);
}

BRect BSlider::ThumbFrame() const
{
    ControlLook& look = ControlLook::Default();
    BRect bar = BarFrame();
    float at = _PositionForValue(Value());
    if (fStyle == B_BLOCK_THUMB) {
        // With an odd width such as 17, half is 8 and the thumb spans at - 8 to at + 8, exactly 17
        // pixels centred on the value.
        float half = std::floor(look.SliderBlockThumbWidth() / 2);
        if (fOrientation == B_HORIZONTAL)
            return BRect(at - half, bar.top - 4, at + half, bar.bottom + 4);
        return BRect(bar.left - 4, at - half, bar.right + 4, at + half);
    }
    float half = std::floor(look.SliderTriangleThumbWidth() / 2);
    // The triangle starts inside the bar and points to one side, down or right, whereas the block
    // sticks out by 4 pixels on both.
    if (fOrientation == B_HORIZONTAL)
        return BRect(at - half, bar.top + 2, at + half, bar.bottom + HashRoom());
    return BRect(bar.left + 2, at - half, bar.right + HashRoom(), at + half);
}

void BSlider::PressStarted(BPoint where)
{
    // Saved before the press moves the thumb, as PressEnded compares against it. A plain click on
    // another spot therefore counts as a change.
    fValueAtPress = Value();
    _SetValueByUser(ValueForPoint(where));
}

void BSlider::PressMoved(BPoint where)
{
    _SetValueByUser(ValueForPoint(where));
}

// The model message goes out once, when the user lets go, and only if the drag changed
// the value; while dragging only the modification message (if any) is posted.
void BSlider::PressEnded(BPoint where, bool inside)
{
    // The release point is applied before the comparison. Dragging from 20 to 60 and back to 20
    // posts modification messages on the way but no model message.
    _SetValueByUser(ValueForPoint(where));
    if (Value() != fValueAtPress)
        Invoke();
}

void BSlider::ActivateByUser() {}

int32 BSlider::_ValueAtFraction(float fraction) const
{
    // The span of two int32 limits can reach 4294967295, so it is computed in double and added in
    // 64 bits. Limits 0 and 10 with fraction 0.26 give 2.6, rounded to 3.
    int64 offset = std::llround(fraction * ((double)fMaxValue - fMinValue));
    return (int32)std::clamp((int64)fMinValue + offset, (int64)fMinValue, (int64)fMaxValue);
}

void BSlider::_SetValueByUser(int32 value)
{
    // Mouse moves that map to the same value are dropped here, so the modification message goes
    // out once per change and not once per move.
    if (value == Value())
        return;
    SetValue(value);
    if (fModificationMessage != NULL)
        Invoke(fModificationMessage);
}

float BSlider::_TextLineHeight() const
{
    // Without label or status text the line takes no room and the bar moves up. An UpdateText that
    // switches between NULL and a text thus shifts the whole layout.
    if (Label() == NULL && UpdateText() == NULL)
        return 0;
    return ControlLook::Default().LineHeight(const_cast<BSlider*>(this)) + 2;
}

// The pixel, along the bar, at which the thumb of value sits.
float BSlider::_PositionForValue(int32 value) const
{
    float start = _TrackStart();
    float end = _TrackEnd();
    if (fMaxValue == fMinValue)
        return start;
    double fraction = ((double)value - fMinValue) / ((double)fMaxValue - fMinValue);
    // Adding 0.5 before floor rounds to the nearest pixel. For limits 0 and 100, value 25 lies at
    // 35 on a track from 10 to 110, and at 70 on a vertical one from 90 up to 10.
    return (float)std::floor(start + fraction * (end - start) + 0.5);
}

// Horizontal values grow to the right; vertical ones grow upwards, as on the platform.
float BSlider::_TrackStart() const
{
    // The track ends one pixel inside the bar. _TrackEnd does the same at the other end, and the
    // two must agree on direction because their difference carries the sign for vertical sliders.
    BRect bar = BarFrame();
    return fOrientation == B_HORIZONTAL ? bar.left + 1 : bar.bottom - 1;
}

float BSlider::_TrackEnd() const
{
    BRect bar = BarFrame();
    return fOrientation == B_HORIZONTAL ? bar.right - 1 : bar.top + 1;
}
