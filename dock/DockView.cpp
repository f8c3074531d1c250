#include "DockView.h"

#include <InterfaceDefs.h>
#include <Screen.h>

#include "DockLayout.h"
#include "DockModel.h"

namespace {

// Black text on light colours, white on dark ones.
rgb_color TextColorOn(rgb_color background)
{
    int brightness = (background.red * 299 + background.green * 587 + background.blue * 114) / 1000;
    return brightness > 128 ? make_color(0, 0, 0) : make_color(255, 255, 255);
}

} // namespace

DockView::DockView(BRect frame, const DockModel* model)
    : BView(frame, "dock", B_FOLLOW_ALL, B_WILL_DRAW), fModel(model)
{
}

void DockView::Draw(BRect updateRect)
{
    BRect bounds = Bounds();
    rgb_color background = fModel->BackColor();
    background.alpha = 255;
    SetHighColor(background);
    FillRect(bounds);
    if (fModel->DrawOuterFrame()) {
        SetHighColor(tint_color(background, B_DARKEN_2_TINT));
        StrokeRect(bounds);
    }
    DockLayout layout(fModel->Location().String(), fModel->CountTabs(), BScreen(Window()).Frame());
    for (int32 index = 0; index < layout.CountShownHandles(); index++) {
        _DrawHandle(layout.HandleFrame(index), fModel->TabName(index).String(),
                    fModel->TabFrameColor(index));
    }
    if (layout.Overflows())
        _DrawOverflowMark(layout.OverflowFrame(), layout.IsVertical(), TextColorOn(background));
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

void DockView::_DrawHandle(BRect frame, const char* name, rgb_color color)
{
    color.alpha = 255;
    SetHighColor(color);
    FillRoundRect(frame, 3, 3);
    SetHighColor(tint_color(color, B_DARKEN_2_TINT));
    StrokeRect(frame);
    SetHighColor(TextColorOn(color));
    SetLowColor(color);
    // A name too long for its handle loses its end, a whole character at a time.
    BString label(name);
    float room = frame.Width() - 6;
    while (label.Length() > 0 && StringWidth(label.String()) > room) {
        int32 length = label.Length() - 1;
        while (length > 0 && (static_cast<uint8>(label[length]) & 0xc0) == 0x80)
            length--;
        label.Truncate(length);
    }
    float width = StringWidth(label.String());
    font_height height;
    GetFontHeight(&height);
    BPoint where(frame.left + (frame.Width() - width) / 2,
                 frame.top + (frame.Height() + height.ascent - height.descent) / 2);
    if (where.x < frame.left + 3)
        where.x = frame.left + 3;
    DrawString(label.String(), where);
}
