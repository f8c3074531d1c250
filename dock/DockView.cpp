#include "DockView.h"

#include <algorithm>
#include <cmath>

#include <InterfaceDefs.h>

#include "DockModel.h"
#include "TabLabel.h"

namespace {

// Black text on light colours, white on dark ones.
rgb_color TextColorOn(rgb_color background)
{
    int brightness = (background.red * 299 + background.green * 587 + background.blue * 114) / 1000;
    return brightness > 128 ? make_color(0, 0, 0) : make_color(255, 255, 255);
}

rgb_color Opaque(rgb_color color)
{
    color.alpha = 255;
    return color;
}

// A line of pixels, drawn as a filled rectangle so that it covers them exactly.
void Line(BView* view, float left, float top, float right, float bottom, rgb_color color)
{
    view->SetHighColor(color);
    view->FillRect(BRect(left, top, right, bottom));
}

// A bevel one pixel wide around the frame, light along its top and left, dark along its bottom
// and right; the frame shrinks to what lies inside it.
void RaisedBevel(BView* view, BRect* frame, rgb_color light, rgb_color dark)
{
    Line(view, frame->left, frame->top, frame->right - 1, frame->top, light);
    Line(view, frame->left, frame->top, frame->left, frame->bottom - 1, light);
    Line(view, frame->left, frame->bottom, frame->right, frame->bottom, dark);
    Line(view, frame->right, frame->top, frame->right, frame->bottom, dark);
    frame->InsetBy(1, 1);
}

} // namespace

rgb_color DockView::SolidHighlight(rgb_color frameColor)
{
    return tint_color(Opaque(frameColor), B_LIGHTEN_2_TINT);
}

DockView::DockView(BRect frame, const DockModel* model, const DockScene* scene,
                   DockPointerListener* listener)
    : BView(frame, "dock", B_FOLLOW_ALL, B_WILL_DRAW), fModel(model), fScene(scene),
      fListener(listener)
{
}

void DockView::Draw(BRect updateRect)
{
    BRect bounds = Bounds();
    rgb_color background = fModel->BackColor();
    // Only a translucent window shows the alpha; elsewhere the colour is copied opaque.
    if (!fScene->translucent)
        background.alpha = 255;
    SetDrawingMode(B_OP_COPY);
    SetHighColor(background);
    FillRect(bounds);
    if (fModel->DrawOuterFrame())
        _DrawOuterFrame(background);
    const DockLayout& layout = fScene->layout;
    for (int32 index = 0; index < layout.CountShownTabs(); index++) {
        if (layout.TabFrame(index).Intersects(updateRect))
            _DrawTab(index);
    }
    if (layout.Overflows()) {
        _DrawOverflowMark(layout.OverflowFrame(), layout.IsVertical(),
                          TextColorOn(Opaque(background)));
    }
}

// Two bevels lit from the top left, in tints of the background, as the platform frames its
// panels.
void DockView::_DrawOuterFrame(rgb_color background)
{
    rgb_color base = Opaque(background);
    BRect frame = Bounds();
    RaisedBevel(this, &frame, tint_color(base, B_LIGHTEN_2_TINT),
                tint_color(base, B_DARKEN_3_TINT));
    RaisedBevel(this, &frame, tint_color(base, B_LIGHTEN_1_TINT),
                tint_color(base, B_DARKEN_1_TINT));
}

void DockView::_DrawTab(int32 index)
{
    const DockLayout& layout = fScene->layout;
    rgb_color color = Opaque(fModel->TabFrameColor(index));
    BRect tab = layout.TabFrame(index);
    SetHighColor(color);
    FillRect(tab);
    BRect inside = tab;
    RaisedBevel(this, &inside, tint_color(color, B_LIGHTEN_1_TINT),
                tint_color(color, B_DARKEN_2_TINT));

    BRect handle = layout.HandleFrame(index) & inside;
    _DrawHandle(handle, color, index == fScene->hovered, fModel->TabAlphaBlendedHandle(index),
                layout.IsVertical());
    if (layout.IsCollapsed(index))
        return;
    BRect body = CpuBarsFrame(layout, index);
    if (fModel->TabDrawsCpuUsageBars(index))
        _DrawCpuBars(body, color);
    _DrawLabel(body, TabLabel::Printable(fModel->TabName(index).String()), color);
}

BRect DockView::CpuBarsFrame(const DockLayout& layout, int32 index)
{
    BRect body = layout.BodyFrame(index);
    // Inside the tab's bevel, which takes its bottom and right pixels (and its top).
    body.top += 1;
    body.bottom -= 1;
    body.right -= 1;
    if (layout.IsVertical())
        body.left += 1;
    return body;
}

// The grip: two grooves across the handle, each a dark line beside a light one. The handle
// under the pointer is lit, either by a solid colour under the grooves or by a translucent
// white laid over them.
void DockView::_DrawHandle(BRect handle, rgb_color color, bool highlighted, bool alphaBlended,
                           bool vertical)
{
    if (highlighted && !alphaBlended) {
        SetHighColor(SolidHighlight(color));
        FillRect(handle);
    }
    rgb_color dark = tint_color(color, B_DARKEN_2_TINT);
    rgb_color light = tint_color(color, B_LIGHTEN_1_TINT);
    if (vertical) {
        float y = handle.top + 1;
        Line(this, handle.left + 2, y, handle.right - 2, y, dark);
        Line(this, handle.left + 2, y + 1, handle.right - 2, y + 1, light);
    } else {
        for (float x : {handle.left + 1, handle.left + 4}) {
            Line(this, x, handle.top + 2, x, handle.bottom - 2, dark);
            Line(this, x + 1, handle.top + 2, x + 1, handle.bottom - 2, light);
        }
    }
    if (highlighted && alphaBlended) {
        SetDrawingMode(B_OP_ALPHA);
        SetHighColor(255, 255, 255, kHighlightAlpha);
        FillRect(handle);
        SetDrawingMode(B_OP_COPY);
    }
}

// One column per processor, as high as its load, behind the name; in a tint that keeps the
// name readable over it.
void DockView::_DrawCpuBars(BRect frame, rgb_color color)
{
    const std::vector<float>& loads = fScene->cpuLoads;
    int32 width = (int32)(frame.Width() + 1);
    if (loads.empty() || width <= 0 || !frame.IsValid())
        return;
    // More processors than pixels: each column stands for a group of them, at their mean.
    int32 columns = std::min<int32>((int32)loads.size(), width);
    float columnWidth = (float)width / columns;
    bool gaps = columnWidth >= 3;
    bool lightText = TextColorOn(color).red == 255;
    SetHighColor(tint_color(color, lightText ? B_DARKEN_3_TINT : B_LIGHTEN_1_TINT));
    float height = frame.Height() + 1;
    for (int32 column = 0; column < columns; column++) {
        size_t first = (size_t)column * loads.size() / columns;
        size_t last = (size_t)(column + 1) * loads.size() / columns;
        float load = 0;
        for (size_t index = first; index < last; index++)
            load += std::clamp(loads[index], 0.0f, 1.0f);
        load /= (float)(last - first);
        float barHeight = std::round(load * height);
        if (barHeight < 1)
            continue;
        float left = frame.left + std::floor(column * columnWidth);
        float right = frame.left + std::floor((column + 1) * columnWidth) - 1 - (gaps ? 1 : 0);
        FillRect(BRect(left, frame.bottom - barHeight + 1, std::max(left, right), frame.bottom));
    }
}

void DockView::_DrawLabel(BRect body, BString name, rgb_color color)
{
    BString label = TabLabel::Fit(name, body.Width() - 4,
                                  [this](const char* text) { return StringWidth(text); });
    float width = StringWidth(label.String());
    font_height height;
    GetFontHeight(&height);
    BPoint where(body.left + (body.Width() - width) / 2,
                 body.top + (body.Height() + height.ascent - height.descent) / 2);
    if (where.x < body.left + 2)
        where.x = body.left + 2;
    // Over the bars, the text is drawn alone, without a background of its own.
    SetDrawingMode(B_OP_OVER);
    SetHighColor(TextColorOn(color));
    DrawString(label.String(), where);
    SetDrawingMode(B_OP_COPY);
}

// Two arrowheads pointing along the bar, past its end: more tabs than the bar can show.
void DockView::_DrawOverflowMark(BRect frame, bool vertical, rgb_color color)
{
    SetHighColor(color);
    BPoint center((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    for (float offset : {-3.0f, 3.0f}) {
        if (vertical) {
            float tip = center.y + offset + 2;
            FillTriangle(BPoint(center.x - 5, tip - 4), BPoint(center.x + 5, tip - 4),
                         BPoint(center.x, tip + 1));
        } else {
            float tip = center.x + offset + 2;
            FillTriangle(BPoint(tip - 4, center.y - 5), BPoint(tip - 4, center.y + 5),
                         BPoint(tip + 1, center.y));
        }
    }
}

void DockView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragged)
{
    fListener->PointerMoved(where, transit);
}

void DockView::MouseDown(BPoint where)
{
    fListener->PointerPressed(where);
}
