// The interface-wide constants and helpers, and the state of the modifier keys.
#include <InterfaceDefs.h>

#include <atomic>
#include <cmath>

#include <GraphicsDefs.h>

const pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
const pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};
const pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

const rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
const rgb_color B_TRANSPARENT_32_BIT = {0x77, 0x74, 0x77, 0x00};
const uint8 B_TRANSPARENT_8_BIT = 0xff;
const uint8 B_TRANSPARENT_MAGIC_CMAP8 = 0xff;
const uint16 B_TRANSPARENT_15_BIT = 0x39ce;
const uint16 B_TRANSPARENT_MAGIC_RGBA15 = 0x39ce;
const uint32 B_TRANSPARENT_MAGIC_RGBA32 = 0x00777477;

const screen_id B_MAIN_SCREEN_ID = {0};

namespace {

std::atomic<uint32> sModifiers{0};

uint8 _Tint(uint8 component, float tint)
{
    // Below 1 the component moves towards white, above 1 towards black; the platform's
    // tints land on 255/240/232/216/184/152/128/96/0 for a component of 216.
    float value;
    if (tint < 1.0f)
        value = 255.0f - (255.0f - component) * tint;
    else
        value = component * (2.0f - tint);
    value = std::round(value);
    if (value < 0)
        return 0;
    if (value > 255)
        return 255;
    return (uint8)value;
}

} // namespace

namespace BPrivate {

// Called by the windows with the "modifiers" of each input message they handle.
void SetCurrentModifiers(uint32 modifiers)
{
    sModifiers.store(modifiers, std::memory_order_relaxed);
}

} // namespace BPrivate

rgb_color ui_color(color_which which)
{
    switch (which) {
    case B_PANEL_BACKGROUND_COLOR:
    case B_MENU_BACKGROUND_COLOR:
        return make_color(216, 216, 216);
    case B_WINDOW_TAB_COLOR:
        return make_color(255, 203, 0);
    case B_KEYBOARD_NAVIGATION_COLOR:
        return make_color(0, 0, 229);
    case B_DESKTOP_COLOR:
        return make_color(51, 102, 152);
    case B_MENU_SELECTION_BACKGROUND_COLOR:
        return make_color(152, 152, 152);
    case B_MENU_ITEM_TEXT_COLOR:
    case B_MENU_SELECTED_ITEM_TEXT_COLOR:
        return make_color(0, 0, 0);
    }
    return make_color(0, 0, 0);
}

rgb_color tint_color(rgb_color color, float tint)
{
    return make_color(_Tint(color.red, tint), _Tint(color.green, tint), _Tint(color.blue, tint),
                      color.alpha);
}

uint32 modifiers()
{
    return sModifiers.load(std::memory_order_relaxed);
}
