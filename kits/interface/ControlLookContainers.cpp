// The look of the containers: boxes, list rows, scroll bars and scroll views, tabs and the
// alert icons. The rest of ControlLook lives in ControlLook.cpp.
#include <ControlLook.h>

#include <algorithm>
#include <cmath>

#include <View.h>

namespace BPrivate {

namespace {

// The platform's classic greys, as tints of the 216 panel grey: 240, 184, 152, 128, 96.
const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlack = {0, 0, 0, 255};

// Takes the base colour as an argument, unlike the helper of the same name in ControlLook.cpp,
// which starts from the panel colour. Both are in unnamed namespaces, so they do not clash.
rgb_color Tint(rgb_color color, float tint)
{
    return tint_color(color, tint);
}

// Uses the high colour already set in the view. A reversed span is skipped, which lets callers
// pass the leftover of a narrow tab without checking it.
void FillPixelRow(BView* view, float left, float right, float y)
{
    if (right >= left)
        view->FillRect(BRect(left, y, right, y));
}

// For horizontal and vertical lines only: it fills the rectangle between the points, so a slanted
// pair would become a block. The points may come in either order and both ends are drawn. The high
// colour stays set to color.
void Line(BView* view, BPoint from, BPoint to, rgb_color color)
{
    view->SetHighColor(color);
    view->FillRect(BRect(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
                         std::max(from.y, to.y)));
}

} // namespace

// Tinted from white and not from the panel as in SelectionColor, so a change of the panel colour
// does not affect it.
rgb_color ControlLook::ListSelectionColor() const
{
    return Tint(kWhite, B_HIGHLIGHT_BACKGROUND_TINT);
}

void ControlLook::DrawBoxBorder(BView* view, BRect frame, border_style border) const
{
    rgb_color dark = Tint(PanelColor(), B_DARKEN_2_TINT);
    switch (border) {
    case B_FANCY_BORDER:
        // A groove: a dark line with a light one just inside it at the top and left,
        // just outside it at the bottom and right.
        StrokeFrame(view, BRect(frame.left, frame.top, frame.right - 1, frame.bottom - 1), dark);
        // This frame is the dark one moved by a pixel right and down, and it crosses the dark one
        // at two places. In a frame from 0 to 9 it covers the dark pixels at (8, 1) and (1, 8).
        StrokeFrame(view, BRect(frame.left + 1, frame.top + 1, frame.right, frame.bottom), kWhite);
        // This line and the next redraw the dark bottom and right edges to restore the pixels the
        // white frame covered, so they must come after it.
        Line(view, BPoint(frame.left + 1, frame.bottom - 1),
             BPoint(frame.right - 1, frame.bottom - 1), dark);
        Line(view, BPoint(frame.right - 1, frame.top + 1),
             BPoint(frame.right - 1, frame.bottom - 1), dark);
        break;
    // One raised ring, light at the top left. A scroll view's plain border is a flat line instead.
    case B_PLAIN_BORDER: {
        BRect rect = frame;
        DrawRaisedBevel(view, rect, kWhite, dark);
        break;
    }
    case B_NO_BORDER:
        break;
    }
}

// An unselected row takes the view's low colour, so that must hold the list's background
// beforehand. It is left as it is for a selected row too.
void ControlLook::DrawListRowBackground(BView* view, BRect frame, bool selected) const
{
    view->SetHighColor(selected ? ListSelectionColor() : view->LowColor());
    view->FillRect(frame);
}

// The fancy border is two pixels thick, the plain one a single pixel. Only the fancy border shows
// the highlight.
void ControlLook::DrawScrollViewFrame(BView* view, BRect frame, border_style border,
                                      bool highlighted) const
{
    rgb_color panel = PanelColor();
    switch (border) {
    case B_FANCY_BORDER: {
        BRect rect = frame;
        DrawSunkenBevel(view, rect, Tint(panel, B_DARKEN_1_TINT), kWhite);
        // The focus colour takes the place of the inner ring at the same thickness, so the
        // contents need not move when the highlight changes.
        if (highlighted)
            StrokeFrame(view, rect, FocusColor());
        else
            DrawSunkenBevel(view, rect, Tint(panel, B_DARKEN_4_TINT), panel);
        break;
    }
    case B_PLAIN_BORDER:
        StrokeFrame(view, frame, Tint(panel, B_DARKEN_2_TINT));
        break;
    case B_NO_BORDER:
        break;
    }
}

// An invalid frame, with its right or bottom edge before the opposite one, is skipped, so a
// stretch of trough with no room left can be passed as it is.
void ControlLook::DrawScrollBarTrough(BView* view, BRect frame, orientation direction) const
{
    if (!frame.IsValid())
        return;
    rgb_color panel = PanelColor();
    view->SetHighColor(Tint(panel, B_DARKEN_1_TINT));
    view->FillRect(frame);
    // A shadow along the trough's lit edges makes it a groove.
    rgb_color shadow = Tint(panel, B_DARKEN_2_TINT);
    // Only one long edge is shaded, the left of a vertical bar or the top of a horizontal one, and
    // it is painted over the fill.
    if (direction == B_VERTICAL)
        Line(view, frame.LeftTop(), frame.LeftBottom(), shadow);
    else
        Line(view, frame.LeftTop(), frame.RightTop(), shadow);
}

// Outline, raised bevel and face take up the frame from the outside in; the ridges are placed from
// the outer frame, not from the shrunken inside.
void ControlLook::DrawScrollBarThumb(BView* view, BRect frame, orientation direction) const
{
    rgb_color panel = PanelColor();
    StrokeFrame(view, frame, Tint(panel, B_DARKEN_3_TINT));
    BRect inside = frame.InsetByCopy(1, 1);
    DrawRaisedBevel(view, inside, kWhite, Tint(panel, B_DARKEN_1_TINT));
    view->SetHighColor(panel);
    view->FillRect(inside);
    // Three ridges in the middle show where to take hold of it.
    rgb_color ridgeDark = Tint(panel, B_DARKEN_2_TINT);
    BPoint center((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    // Floored so that the ridges fall on whole pixels when the thumb has an even number of them.
    center.x = floorf(center.x);
    center.y = floorf(center.y);
    bool vertical = direction == B_VERTICAL;
    float length = vertical ? frame.Height() : frame.Width();
    // The ridges cover eight pixels along the bar, from 3 before the centre to 4 after it. A thumb
    // shorter than this limit stays plain.
    if (length < 16)
        return;
    for (int i = -1; i <= 1; i++) {
        float offset = i * 3;
        // Each ridge is a dark line with a white one moved a pixel right and down. Starting at
        // left + 3 and ending at right - 3 keeps both clear of the outline and bevel.
        if (vertical) {
            Line(view, BPoint(frame.left + 3, center.y + offset),
                 BPoint(frame.right - 4, center.y + offset), ridgeDark);
            Line(view, BPoint(frame.left + 4, center.y + offset + 1),
                 BPoint(frame.right - 3, center.y + offset + 1), kWhite);
        } else {
            Line(view, BPoint(center.x + offset, frame.top + 3),
                 BPoint(center.x + offset, frame.bottom - 4), ridgeDark);
            Line(view, BPoint(center.x + offset + 1, frame.top + 4),
                 BPoint(center.x + offset + 1, frame.bottom - 3), kWhite);
        }
    }
}

// The two flags are read separately: kPressed changes the bevel and face, kDisabled only the
// colour of the triangle. The arrow has a fixed size and does not grow with the frame.
void ControlLook::DrawScrollBarArrow(BView* view, BRect frame, orientation direction,
                                     bool increment, uint32 flags) const
{
    rgb_color panel = PanelColor();
    StrokeFrame(view, frame, Tint(panel, B_DARKEN_3_TINT));
    BRect inside = frame.InsetByCopy(1, 1);
    if ((flags & kPressed) != 0)
        DrawSunkenBevel(view, inside, Tint(panel, B_DARKEN_2_TINT), panel);
    else
        DrawRaisedBevel(view, inside, kWhite, Tint(panel, B_DARKEN_1_TINT));
    view->SetHighColor((flags & kPressed) != 0 ? Tint(panel, B_DARKEN_1_TINT) : panel);
    view->FillRect(inside);

    // A solid triangle pointing along the bar, drawn one pixel row at a time.
    view->SetHighColor((flags & kDisabled) != 0 ? Tint(panel, B_DARKEN_2_TINT) : kBlack);
    float cx = floorf((frame.left + frame.right) / 2);
    float cy = floorf((frame.top + frame.bottom) / 2);
    // Row 0 is the tip; each row further from it is one pixel wider on each side.
    for (int i = 0; i < 4; i++) {
        // Places row i relative to the centre. For increment the tip is at +1 and the base at -2;
        // otherwise the tip is at -2 and the base at +1. Both directions thus cover the same four
        // rows, with widths of 1, 3, 5 and 7 pixels.
        float at = increment ? 1 - i : i - 2;
        if (direction == B_VERTICAL)
            FillPixelRow(view, cx - i, cx + i, cy + at);
        else
            view->FillRect(BRect(cx + at, cy - i, cx + at, cy + i));
    }
}

// Each row is drawn on its own: a white pixel at the left, the fill, then a shadow and a dark
// pixel at the right. The frame is the tab's size at its base, the widest row.
void ControlLook::DrawTab(BView* view, BRect frame, float slant, bool front, uint32 flags) const
{
    rgb_color panel = PanelColor();
    // A tint just above 1 makes the tabs behind slightly darker than the front one, which has the
    // panel colour of its page.
    rgb_color fill = front ? panel : Tint(panel, 1.06f);
    rgb_color dark = Tint(panel, B_DARKEN_3_TINT);
    rgb_color shadow = Tint(panel, B_DARKEN_1_TINT);
    // At least 1, so a tab one row high does not divide by zero in the inset.
    float height = std::max(1.0f, frame.Height());
    // Row by row: the slanted sides step in towards the top.
    for (float y = frame.top; y <= frame.bottom; y++) {
        // The inset is slant at the top and 0 at the bottom. With slant 6 and height 20 it is 6 on
        // the first row, 3 halfway down and 0 on the last.
        float inset = floorf(slant * (frame.bottom - y) / height);
        float left = frame.left + inset;
        float right = frame.right - inset;
        view->SetHighColor(fill);
        FillPixelRow(view, left + 1, right - 2, y);
        // The top row is only the white highlight. Its outermost pixels, left, right - 1 and
        // right, are not painted, so the background shows there and the corners look rounded.
        if (y == frame.top) {
            view->SetHighColor(kWhite);
            FillPixelRow(view, left + 1, right - 2, y);
            continue;
        }
        view->SetHighColor(kWhite);
        FillPixelRow(view, left, left, y);
        view->SetHighColor(shadow);
        FillPixelRow(view, right - 1, right - 1, y);
        view->SetHighColor(dark);
        FillPixelRow(view, right, right, y);
    }
}

void ControlLook::DrawTabBaseLine(BView* view, BRect line, BRect frontTab) const
{
    // The light edge of the page runs along the bottom of the tabs and breaks under the
    // front tab, which opens into its page.
    view->SetHighColor(kWhite);
    // With no front tab there is nothing to open, so the line runs unbroken.
    if (!frontTab.IsValid()) {
        view->FillRect(BRect(line.left, line.bottom, line.right, line.bottom));
        return;
    }
    // The white parts reach onto the front tab's own outer columns, so the line meets its edges
    // without a gap. Either part is skipped if the tab extends past that end of the line.
    FillPixelRow(view, line.left, frontTab.left, line.bottom);
    FillPixelRow(view, frontTab.right, line.right, line.bottom);
    view->SetHighColor(PanelColor());
    // Covers the same columns as the fill on DrawTab's bottom row. Column right - 1, where DrawTab
    // puts the shadow, is left alone.
    FillPixelRow(view, frontTab.left + 1, frontTab.right - 2, line.bottom);
}

void ControlLook::DrawTabPageFrame(BView* view, BRect frame) const
{
    // The same edges as a tab's: light on the left, a shadow and a dark line on the right
    // and at the bottom. The top edge is the tabs' base line.
    rgb_color panel = PanelColor();
    Line(view, frame.LeftTop(), frame.LeftBottom(), kWhite);
    Line(view, BPoint(frame.right - 1, frame.top), BPoint(frame.right - 1, frame.bottom - 1),
         Tint(panel, B_DARKEN_1_TINT));
    Line(view, BPoint(frame.left + 1, frame.bottom - 1), BPoint(frame.right - 1, frame.bottom - 1),
         Tint(panel, B_DARKEN_1_TINT));
    Line(view, frame.RightTop(), frame.RightBottom(), Tint(panel, B_DARKEN_3_TINT));
    // Drawn last, so the bottom left corner, which the white left edge also covers, ends up dark.
    Line(view, frame.LeftBottom(), frame.RightBottom(), Tint(panel, B_DARKEN_3_TINT));
}

// Types other than 1 to 4 draw nothing. Most parts scale with the radius, half the shorter side,
// while the black rims have a fixed thickness. The warning triangle uses the corners of the frame,
// so it stretches if the frame is not square.
void ControlLook::DrawAlertIcon(BView* view, BRect frame, int32 type) const
{
    BPoint center((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    float radius = std::min(frame.Width(), frame.Height()) / 2;
    switch (type) {
    case 1: { // info: a white "i" on a blue disc
        view->SetHighColor(0, 0, 0);
        view->FillEllipse(center, radius, radius);
        view->SetHighColor(64, 112, 208);
        // The smaller disc leaves a black rim 1.5 units wide around the blue.
        view->FillEllipse(center, radius - 1.5f, radius - 1.5f);
        view->SetHighColor(kWhite);
        view->FillEllipse(BPoint(center.x, center.y - radius * 0.5f), radius * 0.16f,
                          radius * 0.16f);
        view->FillRect(BRect(center.x - radius * 0.14f, center.y - radius * 0.2f,
                             center.x + radius * 0.14f, center.y + radius * 0.62f));
        break;
    }
    case 2: { // idea: a lit bulb
        view->SetHighColor(255, 236, 96);
        view->FillEllipse(BPoint(center.x, center.y - radius * 0.2f), radius * 0.68f,
                          radius * 0.68f);
        view->SetHighColor(0, 0, 0);
        // Stroked, as are the lines on the base below, so their thickness follows the view's pen
        // size.
        view->StrokeEllipse(BPoint(center.x, center.y - radius * 0.2f), radius * 0.68f,
                            radius * 0.68f);
        view->SetHighColor(150, 150, 150);
        view->FillRect(BRect(center.x - radius * 0.3f, center.y + radius * 0.45f,
                             center.x + radius * 0.3f, center.y + radius * 0.9f));
        view->SetHighColor(90, 90, 90);
        for (int i = 0; i < 3; i++) {
            // Puts the lines at 0.55, 0.70 and 0.85 of the radius below the centre, all within the
            // grey base, which runs from 0.45 to 0.9.
            float y = center.y + radius * (0.55f + i * 0.15f);
            view->StrokeLine(BPoint(center.x - radius * 0.3f, y),
                             BPoint(center.x + radius * 0.3f, y));
        }
        view->SetHighColor(255, 255, 255);
        view->FillEllipse(BPoint(center.x - radius * 0.25f, center.y - radius * 0.45f),
                          radius * 0.14f, radius * 0.14f);
        break;
    }
    case 3: { // warning: a black "!" in a yellow triangle
        BPoint outer[3] = {BPoint(center.x, frame.top), BPoint(frame.right, frame.bottom),
                           BPoint(frame.left, frame.bottom)};
        view->SetHighColor(0, 0, 0);
        view->FillPolygon(outer, 3);
        // Moved inwards from the black triangle, so that the black left showing forms the outline.
        BPoint inner[3] = {BPoint(center.x, frame.top + 3.5f),
                           BPoint(frame.right - 2.5f, frame.bottom - 1.5f),
                           BPoint(frame.left + 2.5f, frame.bottom - 1.5f)};
        view->SetHighColor(255, 216, 0);
        view->FillPolygon(inner, 3);
        view->SetHighColor(0, 0, 0);
        // In a frame from 0 to 31 the radius is 15.5, so the bar runs from about 10.1 to 22.5 and
        // the dot below it from 24.8 to 27.6.
        view->FillRect(BRect(center.x - 1.5f, frame.top + radius * 0.65f, center.x + 1.5f,
                             frame.bottom - radius * 0.55f));
        view->FillRect(BRect(center.x - 1.5f, frame.bottom - radius * 0.4f, center.x + 1.5f,
                             frame.bottom - radius * 0.22f));
        break;
    }
    case 4: { // stop: a red octagon with a white bar
        BPoint points[8];
        for (int i = 0; i < 8; i++) {
            // Starting at 22.5 degrees puts flat sides, not corners, at the top, bottom, left and
            // right.
            float angle = (22.5f + 45.0f * i) * float(M_PI) / 180.0f;
            points[i] = BPoint(center.x + radius * cosf(angle), center.y + radius * sinf(angle));
        }
        view->SetHighColor(0, 0, 0);
        view->FillPolygon(points, 8);
        // The array is reused for the red octagon, so the black one must already be filled. The
        // radius is 2 less at the same angles, which leaves an even black border.
        for (int i = 0; i < 8; i++) {
            float angle = (22.5f + 45.0f * i) * float(M_PI) / 180.0f;
            points[i] = BPoint(center.x + (radius - 2) * cosf(angle),
                               center.y + (radius - 2) * sinf(angle));
        }
        view->SetHighColor(208, 32, 32);
        view->FillPolygon(points, 8);
        view->SetHighColor(kWhite);
        view->FillRect(BRect(center.x - radius * 0.6f, center.y - radius * 0.16f,
                             center.x + radius * 0.6f, center.y + radius * 0.16f));
        break;
    }
    default:
        break;
    }
}

} // namespace BPrivate
