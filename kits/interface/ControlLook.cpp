/*
 * Draws buttons, check boxes, radio buttons, sliders, text fields and colour ramps into the
 * caller's view, mostly as filled rectangles. A control is built from the outside in: the bevel
 * helpers take a rectangle by reference and shrink it as they draw, and what is left is filled as
 * the face or field. System colours are read afresh on each call, and the view's high colour is
 * left changed, so callers must set their own before drawing on. MarkControlLayout serves both
 * measuring and drawing of labelled check boxes and radio buttons, which keeps the two in step.
 * Rectangles include their right and bottom pixels, so a pixel count is Width() + 1.
 */
#include <ControlLook.h>

#include <Bitmap.h>
#include <View.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace BPrivate {

namespace {

// Mixes amount (0..1) of a into b: how disabled parts fade into the panel.
rgb_color Mix(rgb_color a, rgb_color b, float amount)
{
    // Rounds to the nearest value instead of truncating: 0 mixed at 0.4 into 216 gives 129.6,
    // stored as 130. An amount outside 0..1 could push the result out of the byte range.
    auto channel = [amount](uint8 x, uint8 y) {
        return (uint8)std::lround(x * amount + y * (1 - amount));
    };
    return make_color(channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue));
}

// Tints start from the current panel colour. A tint below 1 lightens it and one above 1 darkens
// it.
rgb_color Tint(float tint)
{
    return tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), tint);
}

} // namespace

// The one shared instance is built on the first call and lives until the program exits. Callers
// get a reference and must not delete it.
ControlLook& ControlLook::Default()
{
    static ControlLook sLook;
    return sLook;
}

rgb_color ControlLook::PanelColor() const
{
    return ui_color(B_PANEL_BACKGROUND_COLOR);
}

rgb_color ControlLook::FocusColor() const
{
    return ui_color(B_KEYBOARD_NAVIGATION_COLOR);
}

rgb_color ControlLook::LabelColor(uint32 flags) const
{
    if ((flags & kDisabled) != 0)
        return Tint(B_DISABLED_LABEL_TINT);
    return make_color(0, 0, 0);
}

rgb_color ControlLook::FieldColor(uint32 flags) const
{
    if ((flags & kDisabled) != 0)
        return Tint(B_LIGHTEN_1_TINT);
    return make_color(255, 255, 255);
}

// Depends on the font set in the view at the time. The sum is rounded up once, not part by part:
// 11.2 + 2.9 + 0.5 gives 15.
float ControlLook::LineHeight(BView* view) const
{
    font_height height;
    view->GetFontHeight(&height);
    return std::ceil(height.ascent + height.descent + height.leading);
}

// Rounded up on its own so that a whole-pixel line top plus the ascent gives a whole-pixel
// baseline.
float ControlLook::Ascent(BView* view) const
{
    font_height height;
    view->GetFontHeight(&height);
    return std::ceil(height.ascent);
}

// The point where is the left end of the baseline, not a top corner. A maxWidth of 0 or less means
// no limit, and text that is too wide is cut without an ellipsis. The low colour is not set here;
// DrawButton and DrawMarkControl set it to their background first.
void ControlLook::DrawLabel(BView* view, const char* label, BPoint where, uint32 flags,
                            float maxWidth) const
{
    if (label == NULL || label[0] == '\0')
        return;
    std::string text(label);
    if (maxWidth > 0) {
        // Drop whole characters (never half a UTF-8 sequence) until the label fits.
        while (!text.empty() && view->StringWidth(text.c_str()) > maxWidth) {
            // Steps back over continuation bytes (10xxxxxx) to the byte that starts the character.
            // For "n" followed by the two bytes C3 A9, end goes from 2 to 1 and the erase leaves
            // "n". At least one byte goes on each pass, so the loop ends even on malformed text.
            size_t end = text.size() - 1;
            while (end > 0 && (text[end] & 0xC0) == 0x80)
                end--;
            text.erase(end);
        }
    }
    view->SetHighColor(LabelColor(flags));
    view->DrawString(text.c_str(), where);
    // Measured after the trimming, so the line is as long as the text really drawn. A disabled
    // label shows no focus even when the flag is set.
    if ((flags & kFocused) != 0 && (flags & kDisabled) == 0) {
        float width = view->StringWidth(text.c_str());
        DrawFocusUnderline(view, where.x, where.x + width - 1, where.y + 2);
    }
}

void ControlLook::DrawFocusUnderline(BView* view, float left, float right, float y) const
{
    view->SetHighColor(FocusColor());
    view->FillRect(BRect(left, y, right, y));
}

// Frame is shrunk by one pixel on each side, so a second call draws the next ring inwards. The
// light edges stop one pixel short, which leaves the top right and bottom left corners to the dark
// ones.
void ControlLook::DrawRaisedBevel(BView* view, BRect& frame, rgb_color light, rgb_color dark) const
{
    view->SetHighColor(light);
    view->FillRect(BRect(frame.left, frame.top, frame.right - 1, frame.top));
    view->FillRect(BRect(frame.left, frame.top, frame.left, frame.bottom - 1));
    view->SetHighColor(dark);
    view->FillRect(BRect(frame.left, frame.bottom, frame.right, frame.bottom));
    view->FillRect(BRect(frame.right, frame.top, frame.right, frame.bottom));
    frame.InsetBy(1, 1);
}

// The colours come in the opposite order to DrawRaisedBevel, dark before light, and the compiler
// cannot catch a swap. Dark is drawn last and takes the top right and bottom left corners. Frame
// shrinks by one pixel on each side here too.
void ControlLook::DrawSunkenBevel(BView* view, BRect& frame, rgb_color dark, rgb_color light) const
{
    view->SetHighColor(light);
    view->FillRect(BRect(frame.left + 1, frame.bottom, frame.right, frame.bottom));
    view->FillRect(BRect(frame.right, frame.top + 1, frame.right, frame.bottom));
    view->SetHighColor(dark);
    view->FillRect(BRect(frame.left, frame.top, frame.right, frame.top));
    view->FillRect(BRect(frame.left, frame.top, frame.left, frame.bottom));
    frame.InsetBy(1, 1);
}

// Unlike the bevels this takes the frame by value, so a caller that goes on inwards must inset its
// own rectangle. Using fills keeps the edges one pixel thick whatever the view's pen size.
void ControlLook::StrokeFrame(BView* view, BRect frame, rgb_color color) const
{
    view->SetHighColor(color);
    view->FillRect(BRect(frame.left, frame.top, frame.right, frame.top));
    view->FillRect(BRect(frame.left, frame.bottom, frame.right, frame.bottom));
    view->FillRect(BRect(frame.left, frame.top, frame.left, frame.bottom));
    view->FillRect(BRect(frame.right, frame.top, frame.right, frame.bottom));
}

// Works inwards: the optional default ring, the outline, the bevels, the face, then the label. The
// label is centred on the outer frame and not on the shrunken rectangle, so the default ring does
// not move it.
void ControlLook::DrawButton(BView* view, BRect frame, const char* label, uint32 flags) const
{
    bool disabled = (flags & kDisabled) != 0;
    // Disabled wins over pressed, so a button disabled while held down is drawn raised.
    bool pressed = (flags & kPressed) != 0 && !disabled;
    BRect rect = frame;
    if ((flags & kDefault) != 0) {
        // The default button sits in a heavy dark ring, with a sliver of panel between.
        StrokeFrame(view, rect, disabled ? Tint(B_DARKEN_2_TINT) : Tint(B_DARKEN_4_TINT));
        rect.InsetBy(1, 1);
        StrokeFrame(view, rect, disabled ? Tint(B_DARKEN_1_TINT) : Tint(B_DARKEN_3_TINT));
        // One pixel was already taken off above, so the ring and its gap together use exactly
        // DefaultButtonInset() pixels on each side.
        rect.InsetBy(DefaultButtonInset() - 1, DefaultButtonInset() - 1);
    }
    StrokeFrame(view, rect, disabled ? Tint(B_DARKEN_2_TINT) : Tint(B_DARKEN_4_TINT));
    rect.InsetBy(1, 1);
    rgb_color face = pressed ? Tint(B_DARKEN_2_TINT) : PanelColor();
    if (pressed) {
        DrawSunkenBevel(view, rect, Tint(B_DARKEN_3_TINT), Tint(B_DARKEN_1_TINT));
    } else {
        DrawRaisedBevel(view, rect, make_color(255, 255, 255),
                        disabled ? Tint(B_DARKEN_1_TINT) : Tint(B_DARKEN_2_TINT));
        // For a disabled button this ring has the panel colour and cannot be told from the face,
        // but it still shrinks the rectangle as in the enabled state.
        DrawRaisedBevel(view, rect, disabled ? PanelColor() : Tint(B_LIGHTEN_2_TINT),
                        disabled ? PanelColor() : Tint(B_DARKEN_1_TINT));
    }
    view->SetHighColor(face);
    view->FillRect(rect);

    if (label == NULL)
        return;
    float width = view->StringWidth(label);
    float lineHeight = LineHeight(view);
    // The + 1 turns Width() and Height() into pixel counts. A frame from 0 to 79 with a label 31
    // wide gives (80 - 31) / 2 = 24.5, floored to 24. The ascent moves the vertical position from
    // the top of the line to the baseline.
    BPoint where(std::floor(frame.left + (frame.Width() + 1 - width) / 2),
                 std::floor(frame.top + (frame.Height() + 1 - lineHeight) / 2) + Ascent(view));
    if (pressed)
        where += BPoint(1, 1);
    // Text edges are smoothed towards the low colour, so it has to match the face, which is darker
    // while pressed.
    view->SetLowColor(face);
    DrawLabel(view, label, where, flags & (kDisabled | kFocused), frame.Width() - 4);
}

// Two sunken bevels take two pixels from each side before the field is filled. As in DrawButton,
// disabled overrides pressed.
void ControlLook::DrawCheckBox(BView* view, BRect box, uint32 flags) const
{
    bool disabled = (flags & kDisabled) != 0;
    BRect rect = box;
    DrawSunkenBevel(view, rect, disabled ? Tint(B_DARKEN_1_TINT) : Tint(B_DARKEN_2_TINT),
                    make_color(255, 255, 255));
    DrawSunkenBevel(view, rect, disabled ? Tint(B_DARKEN_2_TINT) : Tint(B_DARKEN_4_TINT),
                    disabled ? PanelColor() : Tint(B_LIGHTEN_2_TINT));
    rgb_color inside =
        (flags & kPressed) != 0 && !disabled ? Tint(B_DARKEN_1_TINT) : FieldColor(flags);
    view->SetHighColor(inside);
    view->FillRect(rect);
    if ((flags & kMarked) == 0)
        return;

    // The cross, two pixels thick, leaving a pixel of white around it.
    rect.InsetBy(1, 1);
    view->SetHighColor(disabled ? Tint(B_DARKEN_2_TINT) : make_color(0, 0, 0));
    // The step count comes from the width alone and is used for both axes, so the box has to be
    // square for the cross to stay inside it.
    int32 size = (int32)rect.Width();
    for (int32 i = 0; i <= size; i++) {
        float x = rect.left + i;
        float y = rect.top + i;
        float mirrored = rect.bottom - i;
        // Each step is two pixels wide. The clamp keeps the last one, where x is already
        // rect.right, from spilling into the free pixel around the cross.
        view->FillRect(BRect(x, y, std::min(x + 1, rect.right), y));
        view->FillRect(BRect(x, mirrored, std::min(x + 1, rect.right), mirrored));
    }
}

void ControlLook::DrawRadioButton(BView* view, BRect box, uint32 flags) const
{
    bool disabled = (flags & kDisabled) != 0;
    rgb_color field =
        (flags & kPressed) != 0 && !disabled ? Tint(B_DARKEN_1_TINT) : FieldColor(flags);
    // A sunken disc, pixel by pixel: two rings shaded dark at the top left and light at the
    // bottom right, around the field colour.
    float radius = (box.Width() + 1) / 2;
    // The centre lies on a pixel boundary when the width is even: a box from 0 to 11 has radius 6
    // and centre 6. Distances below are therefore taken from pixel centres, at x + 0.5. The radius
    // comes from the width, so the box should be square.
    float centerX = box.left + radius;
    float centerY = box.top + radius;
    rgb_color outerDark = disabled ? Tint(B_DARKEN_1_TINT) : Tint(B_DARKEN_2_TINT);
    rgb_color innerDark = disabled ? Tint(B_DARKEN_2_TINT) : Tint(B_DARKEN_4_TINT);
    rgb_color innerLight = disabled ? PanelColor() : Tint(B_LIGHTEN_2_TINT);
    for (float y = box.top; y <= box.bottom; y++) {
        // Each run of pixels of one colour on the row is one fill: a fill per pixel made the
        // buttons the dearest part of a window's first frame.
        float runStart = 0;
        rgb_color runColor = {};
        bool inRun = false;
        // Goes one column past the right edge on purpose. That column counts as outside, which
        // makes the code below draw a run still open at the edge.
        for (float x = box.left; x <= box.right + 1; x++) {
            bool inside = false;
            rgb_color color = field;
            if (x <= box.right) {
                float dx = x + 0.5f - centerX;
                float dy = y + 0.5f - centerY;
                float distance = std::sqrt(dx * dx + dy * dy);
                inside = distance <= radius;
                // Splits the disc along the diagonal from bottom left to top right, which puts the
                // light at the lower right.
                bool topLeft = dx + dy < 0;
                // With radius 6, pixels beyond 4.8 from the centre form the outer ring, those
                // beyond 3.8 the inner ring, and the rest are field.
                if (distance > radius - 1.2f)
                    color = topLeft ? outerDark : make_color(255, 255, 255);
                else if (distance > radius - 2.2f)
                    color = topLeft ? innerDark : innerLight;
            }
            // The old run must be closed before the next test, because a colour change ends one
            // run and starts another at the same x.
            if (inRun && (!inside || color != runColor)) {
                view->SetHighColor(runColor);
                view->FillRect(BRect(runStart, y, x - 1, y));
                inRun = false;
            }
            if (inside && !inRun) {
                runStart = x;
                runColor = color;
                inRun = true;
            }
        }
    }
    if ((flags & kMarked) == 0)
        return;
    // Takes about a third off each side: a box from 0 to 11 gives a dot from 3 to 8, six pixels
    // across.
    BRect dot = box.InsetByCopy(std::floor(box.Width() / 3), std::floor(box.Height() / 3));
    _FillDisc(view, dot, disabled ? Tint(B_DARKEN_2_TINT) : make_color(0, 0, 0));
}

// A count of pixels, not a BRect height: the taller of text and box, with one pixel above and
// below.
float ControlLook::MarkControlHeight(BView* view) const
{
    return std::max(LineHeight(view), MarkBoxSize()) + 2;
}

// Finds the box and the label's baseline within a row of MarkControlHeight pixels. Both pointers
// are written without a check and must not be NULL.
void ControlLook::MarkControlLayout(BView* view, BRect bounds, BRect* box, BPoint* baseline) const
{
    float height = MarkControlHeight(view);
    // A view taller than the row has the row at its bottom: bounds from 0 to 29 and a height of 17
    // give top 13. In a shorter view the row starts at bounds.top and its lower part is cut off.
    float top = std::max(bounds.top, bounds.bottom + 1 - height);
    float boxTop = std::floor(top + (height - MarkBoxSize()) / 2);
    *box = BRect(bounds.left + 1, boxTop, bounds.left + MarkBoxSize(), boxTop + MarkBoxSize() - 1);
    float lineTop = std::floor(top + (height - LineHeight(view)) / 2);
    *baseline = BPoint(box->right + MarkLabelGap(), lineTop + Ascent(view));
}

// Either pointer may be NULL to skip that value. The results are BRect sizes, one less than the
// pixel count, as ResizeTo expects.
void ControlLook::GetMarkControlPreferredSize(BView* view, const char* label, float* width,
                                              float* height) const
{
    if (width != NULL) {
        // Just wide enough that DrawMarkControl draws the whole label.
        BRect box;
        BPoint baseline;
        // An empty rectangle will do because the horizontal positions depend only on bounds.left.
        // With that at 0, baseline.x plus the label width is the right edge, which leaves
        // DrawMarkControl exactly the label's width.
        MarkControlLayout(view, BRect(0, 0, 0, 0), &box, &baseline);
        float labelWidth = label != NULL ? std::ceil(view->StringWidth(label)) : 0;
        *width = baseline.x + labelWidth;
    }
    if (height != NULL)
        *height = MarkControlHeight(view) - 1;
}

// Only ever grows the view; one that is already tall enough keeps its size, and the width is not
// changed.
void ControlLook::FitMarkControlHeight(BView* view) const
{
    float height;
    GetMarkControlPreferredSize(view, NULL, NULL, &height);
    BRect bounds = view->Bounds();
    if (bounds.Height() < height)
        view->ResizeTo(bounds.Width(), height);
}

void ControlLook::DrawMarkControl(BView* view, const char* label, uint32 flags, bool radio) const
{
    BRect bounds = view->Bounds();
    BRect box;
    BPoint baseline;
    MarkControlLayout(view, bounds, &box, &baseline);
    if (radio)
        DrawRadioButton(view, box, flags);
    else
        DrawCheckBox(view, box, flags);
    view->SetLowColor(view->ViewColor());
    // The label gets the space from its start to the right edge of the view, and whole characters
    // are dropped if it is wider.
    DrawLabel(view, label, baseline, flags & ~(kPressed | kMarked), bounds.right - baseline.x);
}

rgb_color ControlLook::SliderBarColor() const
{
    return Tint(B_DARKEN_4_TINT);
}

void ControlLook::DrawSliderBar(BView* view, BRect bar, rgb_color barColor, bool useFill,
                                rgb_color fillColor, float fillEnd, uint32 flags) const
{
    bool disabled = (flags & kDisabled) != 0;
    BRect rect = bar;
    DrawSunkenBevel(view, rect, disabled ? Tint(B_DARKEN_1_TINT) : Tint(B_DARKEN_2_TINT),
                    make_color(255, 255, 255));
    // Disabled colours keep 40 percent of their strength over the panel. Both parameters are
    // copies, so the caller's colours are not touched.
    if (disabled) {
        barColor = Mix(barColor, PanelColor(), 0.4f);
        fillColor = Mix(fillColor, PanelColor(), 0.4f);
    }
    view->SetHighColor(barColor);
    view->FillRect(rect);
    // fillEnd is the last filled x in view coordinates, not a length. Before the inner left edge
    // nothing is filled, and past the right edge it is clamped so that the bevel survives.
    if (useFill && fillEnd >= rect.left) {
        view->SetHighColor(fillColor);
        view->FillRect(BRect(rect.left, rect.top, std::min(fillEnd, rect.right), rect.bottom));
    }
}

void ControlLook::DrawSliderHashMarks(BView* view, float left, float right, float top, float bottom,
                                      int32 count, uint32 flags) const
{
    if (count < 1)
        return;
    bool disabled = (flags & kDisabled) != 0;
    for (int32 i = 0; i < count; i++) {
        // Marks include both ends: 5 marks from 10 to 110 stand at 10, 35, 60, 85 and 110. A
        // single mark goes in the middle, which also avoids dividing by zero.
        float x = count == 1 ? std::floor((left + right) / 2)
                             : std::floor(left + (right - left) * i / (count - 1));
        view->SetHighColor(disabled ? Tint(B_DARKEN_1_TINT) : Tint(B_DARKEN_3_TINT));
        view->FillRect(BRect(x, top, x, bottom));
        view->SetHighColor(make_color(255, 255, 255));
        view->FillRect(BRect(x + 1, top, x + 1, bottom));
    }
}

// A style other than B_BLOCK_THUMB gets the triangle, which always points up; posture matters only
// for the block's groove.
void ControlLook::DrawSliderThumb(BView* view, BRect thumb, thumb_style style, uint32 flags,
                                  orientation posture) const
{
    bool disabled = (flags & kDisabled) != 0;
    rgb_color outline = disabled ? Tint(B_DARKEN_2_TINT) : Tint(B_DARKEN_4_TINT);
    rgb_color face = disabled ? Tint(B_LIGHTEN_1_TINT) : PanelColor();
    if (style == B_BLOCK_THUMB) {
        BRect rect = thumb;
        StrokeFrame(view, rect, outline);
        rect.InsetBy(1, 1);
        DrawRaisedBevel(view, rect, make_color(255, 255, 255),
                        disabled ? Tint(B_DARKEN_1_TINT) : Tint(B_DARKEN_2_TINT));
        view->SetHighColor(face);
        view->FillRect(rect);
        // A groove across the thumb, along the bar's cross direction.
        rgb_color groove = disabled ? Tint(B_DARKEN_1_TINT) : Tint(B_DARKEN_2_TINT);
        if (posture == B_HORIZONTAL) {
            float middle = std::floor((thumb.left + thumb.right) / 2);
            view->SetHighColor(groove);
            view->FillRect(BRect(middle, rect.top + 1, middle, rect.bottom - 1));
            view->SetHighColor(make_color(255, 255, 255));
            view->FillRect(BRect(middle + 1, rect.top + 1, middle + 1, rect.bottom - 1));
        } else {
            float middle = std::floor((thumb.top + thumb.bottom) / 2);
            view->SetHighColor(groove);
            view->FillRect(BRect(rect.left + 1, middle, rect.right - 1, middle));
            view->SetHighColor(make_color(255, 255, 255));
            view->FillRect(BRect(rect.left + 1, middle + 1, rect.right - 1, middle + 1));
        }
        return;
    }

    // The triangle points up at the bar; row by row it widens to its base.
    float middle = std::floor((thumb.left + thumb.right) / 2);
    float halfWidth = std::floor(thumb.Width() / 2);
    // Kept at 1 or more so that a thumb one pixel high does not divide by zero.
    float rows = std::max(1.0f, thumb.Height());
    for (float y = thumb.top; y <= thumb.bottom; y++) {
        float half = std::floor(halfWidth * (y - thumb.top) / rows + 0.5f);
        // An exact comparison: the base line appears only if top and bottom are a whole number of
        // pixels apart.
        bool base = y == thumb.bottom;
        view->SetHighColor(base ? outline : face);
        view->FillRect(BRect(middle - half, y, middle + half, y));
        if (base)
            continue;
        view->SetHighColor(disabled ? face : make_color(255, 255, 255));
        view->FillRect(BRect(middle - half, y, middle - half, y));
        // Drawn after the light edge, so the tip, where both edges share one pixel, takes the
        // outline colour.
        view->SetHighColor(outline);
        view->FillRect(BRect(middle + half, y, middle + half, y));
    }
}

void ControlLook::DrawTextField(BView* view, BRect frame, uint32 flags) const
{
    bool disabled = (flags & kDisabled) != 0;
    BRect rect = frame;
    DrawSunkenBevel(view, rect, disabled ? Tint(B_DARKEN_1_TINT) : Tint(B_DARKEN_2_TINT),
                    make_color(255, 255, 255));
    // The focus ring replaces the inner bevel and is just as thick, so the field inside keeps its
    // size when focus comes and goes. StrokeFrame does not shrink the rectangle, hence the inset.
    if ((flags & kFocused) != 0 && !disabled) {
        StrokeFrame(view, rect, FocusColor());
        rect.InsetBy(1, 1);
    } else {
        DrawSunkenBevel(view, rect, disabled ? Tint(B_DARKEN_2_TINT) : Tint(B_DARKEN_4_TINT),
                        disabled ? PanelColor() : Tint(B_LIGHTEN_2_TINT));
    }
    view->SetHighColor(FieldColor(flags));
    view->FillRect(rect);
}

void ControlLook::DrawTextCaret(BView* view, float x, float top, float bottom, uint32 flags) const
{
    view->SetHighColor(LabelColor(flags));
    view->FillRect(BRect(x, top, x, bottom));
}

rgb_color ControlLook::SelectionColor(uint32 flags) const
{
    if ((flags & kDisabled) != 0)
        return Tint(B_DARKEN_1_TINT);
    return Tint(B_HIGHLIGHT_BACKGROUND_TINT);
}

void ControlLook::DrawColorRamp(BView* view, BRect frame, rgb_color start, rgb_color end,
                                uint32 flags) const
{
    bool disabled = (flags & kDisabled) != 0;
    BRect rect = frame;
    DrawSunkenBevel(view, rect, disabled ? Tint(B_DARKEN_1_TINT) : Tint(B_DARKEN_2_TINT),
                    make_color(255, 255, 255));
    // The distance from first to last column, so the first is exactly start and the last exactly
    // end. With start 0 and end 200, a quarter of the way along gives 50. The minimum of 1 covers
    // a ramp one column wide.
    float span = std::max(1.0f, rect.Width());
    // The columns go into one picture, drawn at once: a fill per column made the ramps the
    // dearest part of a window's first frame.
    BBitmap picture(BRect(0, 0, rect.IntegerWidth(), rect.IntegerHeight()), B_RGB32);
    // Falls back to a fill per column if the bitmap could not be set up, or if the edges are not
    // on whole pixels and its columns would not line up with the view's.
    bool pictured = picture.InitCheck() == B_OK && rect.left == std::floor(rect.left) &&
                    rect.top == std::floor(rect.top) && rect.right == std::floor(rect.right) &&
                    rect.bottom == std::floor(rect.bottom);
    int32 rows = rect.IntegerHeight() + 1;
    for (float x = rect.left; x <= rect.right; x++) {
        rgb_color color = Mix(end, start, (x - rect.left) / span);
        if (disabled)
            color = Mix(color, PanelColor(), 0.35f);
        if (!pictured) {
            view->SetHighColor(color);
            view->FillRect(BRect(x, rect.top, x, rect.bottom));
            continue;
        }
        // Packs the colour as B_RGB32 holds it in a little-endian word, with the top byte full:
        // red 255, green 128, blue 0 becomes 0xffff8000.
        uint32 pixel =
            0xff000000u | (uint32)color.red << 16 | (uint32)color.green << 8 | (uint32)color.blue;
        int32 column = (int32)(x - rect.left);
        // Rows are BytesPerRow() apart, which may be more than the pixels need, so the offset is
        // added in bytes before the cast to pixels.
        for (int32 row = 0; row < rows; row++)
            ((uint32*)((uint8*)picture.Bits() + row * picture.BytesPerRow()))[column] = pixel;
    }
    if (pictured) {
        // Copied as the fills drew: a column of the transparent colour stays on the picture.
        drawing_mode mode = view->DrawingMode();
        view->SetDrawingMode(B_OP_COPY);
        view->DrawBitmap(&picture, rect.LeftTop());
        view->SetDrawingMode(mode);
    }
}

// Three discs, 7, 5 and 3 pixels across, drawn from the largest to the smallest so that each
// leaves a ring of the one below.
void ControlLook::DrawRampMarker(BView* view, BPoint center, uint32 flags) const
{
    bool disabled = (flags & kDisabled) != 0;
    BRect outer(center.x - 3, center.y - 3, center.x + 3, center.y + 3);
    _FillDisc(view, outer, disabled ? Tint(B_DARKEN_2_TINT) : make_color(0, 0, 0));
    _FillDisc(view, outer.InsetByCopy(1, 1), make_color(255, 255, 255));
    _FillDisc(view, outer.InsetByCopy(2, 2),
              disabled ? Tint(B_DARKEN_2_TINT) : make_color(0, 0, 0));
}

// Fills one span per row. The radii are separate, so a box that is not square gives an ellipse.
void ControlLook::_FillDisc(BView* view, BRect box, rgb_color color) const
{
    view->SetHighColor(color);
    float radiusX = (box.Width() + 1) / 2;
    float radiusY = (box.Height() + 1) / 2;
    float centerX = box.left + radiusX;
    float centerY = box.top + radiusY;
    for (float y = box.top; y <= box.bottom; y++) {
        // The span of pixel centres on this row that lie inside the ellipse.
        float dy = (y + 0.5f - centerY) / radiusY;
        // Keeps the square root below from getting a negative value.
        if (dy * dy > 1)
            continue;
        float half = radiusX * std::sqrt(1 - dy * dy);
        // The half pixel converts between edges and pixel centres. In a box from 3 to 8 the top
        // row has half = 1.66 around centre 6, which gives pixels 4 to 7.
        float left = std::ceil(centerX - half - 0.5f);
        float right = std::floor(centerX + half - 0.5f);
        if (left <= right)
            view->FillRect(BRect(left, y, right, y));
    }
}

} // namespace BPrivate
