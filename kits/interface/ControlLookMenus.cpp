// The look of menus: the grey panel in its bevel, the highlighted item, the tick of a marked
// item, the arrow of an item that opens a submenu and the groove of a separator. The rest of
// ControlLook lives in ControlLook.cpp and ControlLookContainers.cpp.
#include <ControlLook.h>

#include <DesktopIntegration.h>

#include <cmath>

#include <View.h>
#include <Window.h>

namespace BPrivate {

namespace {

const rgb_color kWhite = {255, 255, 255, 255};

rgb_color MenuColor()
{
    return ui_color(B_MENU_BACKGROUND_COLOR);
}

// A menu's panel or an item's background in color: see-through where the window's picture
// has alpha and a compositing manager blends it. One that stops while the menu is open leaves
// the picture's alpha to nobody: the menu is drawn opaque again.
rgb_color Background(const BView* view, rgb_color color)
{
    const BWindow* window = view->Window();
    if (window != NULL && DesktopIntegration::RoleOf(window).translucent &&
        DesktopIntegration::CompositingManagerRuns())
        color.alpha = ControlLook::Default().MenuTranslucentOpacity();
    return color;
}

// A disabled item is never highlighted.
rgb_color ItemBackground(const BView* view, uint32 flags)
{
    if ((flags & ControlLook::kHighlighted) != 0 && (flags & ControlLook::kDisabled) == 0)
        return Background(view, ui_color(B_MENU_SELECTION_BACKGROUND_COLOR));
    return Background(view, MenuColor());
}

// The tick, as pixels of a 7 x 6 box: the short stroke down to the bottom, the long one up
// to the right; each pixel is drawn with the one below it, two pixels thick.
const struct
{
    int8 x;
    int8 y;
} kTickPixels[] = {{0, 2}, {1, 3}, {2, 4}, {3, 3}, {4, 2}, {5, 1}, {6, 0}};

} // namespace

void ControlLook::DrawMenuBackground(BView* view, BRect frame) const
{
    DrawMenuBorder(view, frame);
    frame.InsetBy(MenuBorder(), MenuBorder());
    view->SetHighColor(Background(view, MenuColor()));
    view->FillRect(frame);
}

void ControlLook::DrawMenuBorder(BView* view, BRect frame) const
{
    DrawRaisedBevel(view, frame, kWhite, tint_color(MenuColor(), B_DARKEN_3_TINT));
}

void ControlLook::DrawMenuScrollArrow(BView* view, BRect frame, bool up, uint32 flags) const
{
    view->SetHighColor(Background(view, MenuColor()));
    view->FillRect(frame);
    // A solid triangle, one row at a time from its tip, as wide as the submenu arrow is high.
    view->SetHighColor(MenuItemTextColor(flags));
    float cx = std::floor((frame.left + frame.right) / 2);
    float cy = std::floor((frame.top + frame.bottom) / 2);
    for (int i = 0; i < 4; i++) {
        float y = up ? cy - 1 + i : cy + 1 - i;
        view->FillRect(BRect(cx - i, y, cx + i, y));
    }
}

void ControlLook::DrawMenuItemBackground(BView* view, BRect frame, uint32 flags) const
{
    view->SetHighColor(ItemBackground(view, flags));
    view->FillRect(frame);
}

rgb_color ControlLook::MenuItemTextColor(uint32 flags) const
{
    if ((flags & kDisabled) != 0)
        return tint_color(MenuColor(), B_DISABLED_LABEL_TINT);
    if ((flags & kHighlighted) != 0)
        return ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR);
    return ui_color(B_MENU_ITEM_TEXT_COLOR);
}

void ControlLook::DrawMenuItemText(BView* view, const char* text, BPoint where, uint32 flags) const
{
    if (text == NULL || text[0] == '\0')
        return;
    // Drawn over the item's own background, whichever it is.
    view->SetLowColor(ItemBackground(view, flags));
    view->SetHighColor(MenuItemTextColor(flags));
    view->DrawString(text, where);
}

void ControlLook::DrawMenuTrigger(BView* view, BRect frame, uint32 flags) const
{
    view->SetHighColor(MenuItemTextColor(flags));
    view->FillRect(frame);
}

void ControlLook::DrawMenuMark(BView* view, BRect frame, uint32 flags) const
{
    float left = std::floor((frame.left + frame.right) / 2) - 3;
    float top = std::floor((frame.top + frame.bottom) / 2) - 3;
    view->SetHighColor(MenuItemTextColor(flags));
    for (const auto& pixel : kTickPixels) {
        float x = left + pixel.x;
        float y = top + pixel.y;
        view->FillRect(BRect(x, y, x, y + 1));
    }
}

void ControlLook::DrawMenuSubmenuArrow(BView* view, BRect frame, uint32 flags) const
{
    // A solid triangle pointing right, one column at a time from its tip.
    view->SetHighColor(MenuItemTextColor(flags));
    float cx = std::floor((frame.left + frame.right) / 2);
    float cy = std::floor((frame.top + frame.bottom) / 2);
    for (int i = 0; i < 4; i++) {
        float x = cx + 1 - i;
        view->FillRect(BRect(x, cy - i, x, cy + i));
    }
}

void ControlLook::DrawMenuSeparator(BView* view, BRect frame) const
{
    float y = std::floor((frame.top + frame.bottom) / 2);
    float left = frame.left + 1;
    float right = frame.right - 1;
    view->SetHighColor(tint_color(MenuColor(), B_DARKEN_2_TINT));
    view->FillRect(BRect(left, y, right, y));
    view->SetHighColor(kWhite);
    view->FillRect(BRect(left, y + 1, right, y + 1));
}

float ControlLook::MenuItemHeight(BView* view) const
{
    return LineHeight(view) + 2 * MenuItemTopPadding();
}

} // namespace BPrivate
