// The screen's colour map. Apart from Screen.cpp so that only programs that use the map
// link the system palette.
#include <Screen.h>

#include <InterfaceDefs.h>

const color_map* BScreen::ColorMap()
{
    // The lookups below test for this NULL before they index.
    return fValid ? system_colors() : NULL;
}

uint8 BScreen::IndexForColor(rgb_color color)
{
    return IndexForColor(color.red, color.green, color.blue, color.alpha);
}

uint8 BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    rgb_color color = make_color(red, green, blue, alpha);
    // Settled before the map is needed, so it holds for an invalid screen too. Partial alpha has
    // no effect on the lookup.
    if (color == B_TRANSPARENT_32_BIT || alpha == 0)
        return B_TRANSPARENT_8_BIT;
    const color_map* map = ColorMap();
    if (map == NULL)
        return 0;
    // The top five bits of each channel form a 15-bit index: red 255, green 128, blue 0 give 31744
    // + 512 + 0 = 32256.
    return map->index_map[((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3)];
}

rgb_color BScreen::ColorForIndex(const uint8 index)
{
    const color_map* map = ColorMap();
    if (map == NULL)
        return make_color(0, 0, 0, 0);
    return map->color_list[index];
}

uint8 BScreen::InvertIndex(uint8 index)
{
    const color_map* map = ColorMap();
    if (map == NULL)
        return 0;
    return map->inversion_map[index];
}
