// The platform's 8-bit system colour map.
//
// Layout, index by index:
//   0-31    grey ramp, each component 8 * index (0, 8, ..., 248)
//   32-41   blue ramp (0, 0, b), b = 255, 229, 204, 179, 154, 129, 105, 80, 55, 30
//   42-51   red ramp (r, 0, 0), r = 255, 228, 203, 178, 153, 128, 105, 80, 55, 30
//   52-61   green ramp (0, g, 0), g as for red
//   62      (0, 152, 51)
//   63      white
//   64-254  the colour cube of the components 255, 203, 152, 102, 51, 0: red from 255 down,
//           within it green from 255 down, within it blue from 255 down, so that it runs in
//           groups of up to six with red and green fixed. Left out are black and the cube
//           colours that entries 32-63 already hold (the grey (152, 152, 152) of the ramp is
//           kept, and so stands twice), and the twenty that the platform's map lacks:
//           (0, 0, 51...203), (0, 152, 0/102/152/203/255), (0, 203, 51...255),
//           (0, 255, 51...255) and (255, 51, 255). Three warm colours that are not in the
//           cube stand at 152 (230, 134, 0), 189 (255, 175, 19) and 229 (255, 227, 70).
//   255     B_TRANSPARENT_MAGIC_CMAP8: white with alpha 0
//
// index_map holds, for each 15-bit colour, the nearest opaque entry; inversion_map, for each
// entry, the entry nearest to its inverse (255 maps to itself).
#include <InterfaceDefs.h>

#include <algorithm>

#include <SystemPalette.h>

namespace {

const uint8 kBlueRamp[10] = {255, 229, 204, 179, 154, 129, 105, 80, 55, 30};
const uint8 kRedGreenRamp[10] = {255, 228, 203, 178, 153, 128, 105, 80, 55, 30};
const uint8 kCubeLevels[6] = {255, 203, 152, 102, 51, 0};

struct Extra
{
    int index;
    rgb_color color;
};
const Extra kExtras[3] = {
    {152, {230, 134, 0, 255}}, {189, {255, 175, 19, 255}}, {229, {255, 227, 70, 255}}};

bool MissingFromMap(uint8 red, uint8 green, uint8 blue)
{
    if (red == 255 && green == 51 && blue == 255)
        return true;
    if (red != 0)
        return false;
    if (green == 0)
        return blue >= 51 && blue <= 203;
    if (green == 152)
        return blue != 51;
    if (green == 203 || green == 255)
        return blue != 0;
    return false;
}

bool SameColor(const rgb_color& a, const rgb_color& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

struct Palette
{
    rgb_color colors[256];

    Palette()
    {
        for (int i = 0; i < 32; i++)
            colors[i] = make_color(i * 8, i * 8, i * 8);
        for (int i = 0; i < 10; i++) {
            colors[32 + i] = make_color(0, 0, kBlueRamp[i]);
            colors[42 + i] = make_color(kRedGreenRamp[i], 0, 0);
            colors[52 + i] = make_color(0, kRedGreenRamp[i], 0);
        }
        colors[62] = make_color(0, 152, 51);
        colors[63] = make_color(255, 255, 255);

        for (const Extra& extra : kExtras)
            colors[extra.index] = extra.color;
        int next = 64;
        for (uint8 red : kCubeLevels) {
            for (uint8 green : kCubeLevels) {
                for (uint8 blue : kCubeLevels) {
                    rgb_color color = make_color(red, green, blue);
                    if (MissingFromMap(red, green, blue) || _InFixedPart(color))
                        continue;
                    while (_IsExtraIndex(next))
                        next++;
                    if (next < 255)
                        colors[next++] = color;
                }
            }
        }
        colors[255] = make_color(255, 255, 255, 0);
    }

    bool _InFixedPart(const rgb_color& color) const
    {
        if (SameColor(colors[0], color))
            return true;
        for (int i = 32; i < 64; i++) {
            if (SameColor(colors[i], color))
                return true;
        }
        return false;
    }

    static bool _IsExtraIndex(int index)
    {
        for (const Extra& extra : kExtras) {
            if (extra.index == index)
                return true;
        }
        return false;
    }
};

const Palette& ThePalette()
{
    static const Palette sPalette;
    return sPalette;
}

// A 5-bit component spread over 8 bits, so that 31 gives 255.
int Expand(int component)
{
    return (component << 3) | (component >> 2);
}

// The nearest opaque entry to a colour, the lowest index among equally near ones.
uint8 NearestIndex(const rgb_color* colors, int red, int green, int blue)
{
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 255; i++) {
        int dr = colors[i].red - red;
        int dg = colors[i].green - green;
        int db = colors[i].blue - blue;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8>(best);
}

struct Candidate
{
    int redGreenDistance;
    int index;
};

// Fills the 32 entries of index_map that share a red and a green. The entries are tried
// in the order of their red and green distance alone, which bounds the whole distance from
// below, so the search stops early.
void FillColumn(const rgb_color* colors, int red5, int green5, uint8* column)
{
    int red = Expand(red5);
    int green = Expand(green5);
    Candidate candidates[255];
    for (int i = 0; i < 255; i++) {
        int dr = colors[i].red - red;
        int dg = colors[i].green - green;
        candidates[i] = {dr * dr + dg * dg, i};
    }
    std::sort(candidates, candidates + 255, [](const Candidate& a, const Candidate& b) {
        return a.redGreenDistance < b.redGreenDistance ||
               (a.redGreenDistance == b.redGreenDistance && a.index < b.index);
    });
    for (int blue5 = 0; blue5 < 32; blue5++) {
        int blue = Expand(blue5);
        int best = 255;
        int bestDistance = 1 << 30;
        for (const Candidate& candidate : candidates) {
            if (candidate.redGreenDistance > bestDistance)
                break;
            int db = colors[candidate.index].blue - blue;
            int distance = candidate.redGreenDistance + db * db;
            if (distance < bestDistance || (distance == bestDistance && candidate.index < best)) {
                bestDistance = distance;
                best = candidate.index;
            }
        }
        column[blue5] = static_cast<uint8>(best);
    }
}

struct ColorMapHolder
{
    color_map map;

    ColorMapHolder()
    {
        const rgb_color* colors = ThePalette().colors;
        map.id = 0;
        for (int i = 0; i < 256; i++)
            map.color_list[i] = colors[i];
        for (int red5 = 0; red5 < 32; red5++) {
            for (int green5 = 0; green5 < 32; green5++)
                FillColumn(colors, red5, green5, map.index_map + (red5 << 10) + (green5 << 5));
        }
        for (int i = 0; i < 255; i++) {
            map.inversion_map[i] = NearestIndex(colors, 255 - colors[i].red, 255 - colors[i].green,
                                                255 - colors[i].blue);
        }
        map.inversion_map[255] = 255;
    }
};

} // namespace

const color_map* system_colors()
{
    static const ColorMapHolder sHolder;
    return &sHolder.map;
}

namespace BPrivate {

const rgb_color* SystemPaletteColors()
{
    return ThePalette().colors;
}

} // namespace BPrivate
