// The 8-bit system colour map: its documented structure and its lookup tables.
#include <InterfaceDefs.h>

#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include <SystemPalette.h>

namespace {

// Alpha is left out of the key, so the transparent entry 255 would count as a repeat of white at
// 63. The tuple supplies the ordering that std::set needs.
std::tuple<int, int, int> Key(const rgb_color& color)
{
    return {color.red, color.green, color.blue};
}

// Accepts the same six values as the levels array further down; the two lists have to change
// together.
bool IsCubeLevel(int component)
{
    return component == 255 || component == 203 || component == 152 || component == 102 ||
           component == 51 || component == 0;
}

} // namespace

TEST(SystemPaletteTest, FollowsTheDocumentedStructure)
{
    const color_map* map = system_colors();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map, system_colors()) << "built once";
    const rgb_color* colors = map->color_list;

    // Entry 19 becomes 8 * 19 = 152 on each channel, which is also a cube level, hence the one
    // repeat allowed below.
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(colors[i], make_color(8 * i, 8 * i, 8 * i)) << i;
    // The blue ramp is one higher than the red and green ramp from its second to its sixth step,
    // so the two can't share a table.
    const int blue[] = {255, 229, 204, 179, 154, 129, 105, 80, 55, 30};
    const int redGreen[] = {255, 228, 203, 178, 153, 128, 105, 80, 55, 30};
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(colors[32 + i], make_color(0, 0, blue[i])) << i;
        EXPECT_EQ(colors[42 + i], make_color(redGreen[i], 0, 0)) << i;
        EXPECT_EQ(colors[52 + i], make_color(0, redGreen[i], 0)) << i;
    }
    EXPECT_EQ(colors[62], make_color(0, 152, 51));
    EXPECT_EQ(colors[63], make_color(255, 255, 255));
    EXPECT_EQ(colors[152], make_color(230, 134, 0));
    EXPECT_EQ(colors[189], make_color(255, 175, 19));
    EXPECT_EQ(colors[229], make_color(255, 227, 70));
    EXPECT_EQ(colors[B_TRANSPARENT_MAGIC_CMAP8], make_color(255, 255, 255, 0));

    // The rest is cube colours in runs with blue stepping down; only the grey at 19 is
    // there twice.
    std::set<std::tuple<int, int, int>> seen;
    int repeats = 0;
    // Stops at 254 because entry 255 has alpha 0 and would fail the opacity check.
    for (int i = 0; i < 255; i++) {
        EXPECT_EQ(colors[i].alpha, 255) << i;
        if (!seen.insert(Key(colors[i])).second) {
            EXPECT_EQ(colors[i], make_color(152, 152, 152)) << "entry " << i << " repeats";
            repeats++;
        }
        if (i >= 64 && i != 152 && i != 189 && i != 229) {
            EXPECT_TRUE(IsCubeLevel(colors[i].red) && IsCubeLevel(colors[i].green) &&
                        IsCubeLevel(colors[i].blue))
                << i;
        }
    }
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(colors[64], make_color(255, 255, 203)) << "red 255, green 255, blue from 203";
    EXPECT_EQ(colors[254], make_color(0, 51, 0)) << "the cube fills the table exactly";

    const int levels[] = {255, 203, 152, 102, 51, 0};
    int cubeColors = 0;
    for (int red : levels) {
        for (int green : levels) {
            for (int b : levels)
                cubeColors += seen.count({red, green, b});
        }
    }
    // Entries 64 to 254 are 191, less the three exceptions 188. The first 64 add eight more cube
    // colours: black, white, entry 62, full blue, and red and green at 255 and 203. That makes 196
    // of the 216 combinations.
    EXPECT_EQ(cubeColors, 196);
    EXPECT_EQ(seen.count({255, 51, 255}), 0u);
    EXPECT_EQ(seen.count({0, 203, 102}), 0u);
    EXPECT_EQ(seen.count({0, 0, 102}), 0u);
    EXPECT_EQ(seen.count({0, 152, 51}), 1u);

    const rgb_color* plain = BPrivate::SystemPaletteColors();
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(plain[i], colors[i]) << i;
}

TEST(SystemPaletteTest, IndexMapFindsTheNearestOpaqueEntry)
{
    const color_map* map = system_colors();
    // Packs the top five bits of each channel, red highest: 128 gives 16 three times, so index
    // 16912. Colours that differ only in their low three bits share an index.
    auto index15 = [](int r, int g, int b) {
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    };
    EXPECT_EQ(map->index_map[index15(255, 255, 255)], 63) << "white, not the transparent entry";
    EXPECT_EQ(map->index_map[index15(0, 0, 0)], 0);
    EXPECT_EQ(map->index_map[index15(0, 0, 255)], 32);
    // Widened as in the loop below, 16 becomes 132, equally far from grey 128 at entry 16 and grey
    // 136 at 17; the lower entry is expected.
    EXPECT_EQ(map->index_map[index15(128, 128, 128)], 16);

    // Spot checks against a brute-force search.
    for (int index = 0; index < 32768; index += 97) {
        // Repeating the top bits at the bottom stretches 0..31 over the full range: 31 becomes 248
        // | 7 = 255.
        int r = ((index >> 10) & 31) << 3 | ((index >> 10) & 31) >> 2;
        int g = ((index >> 5) & 31) << 3 | ((index >> 5) & 31) >> 2;
        int b = (index & 31) << 3 | (index & 31) >> 2;
        int best = 1 << 30;
        for (int i = 0; i < 255; i++) {
            const rgb_color& c = map->color_list[i];
            int d = (c.red - r) * (c.red - r) + (c.green - g) * (c.green - g) +
                    (c.blue - b) * (c.blue - b);
            best = std::min(best, d);
        }
        const rgb_color& chosen = map->color_list[map->index_map[index]];
        int distance = (chosen.red - r) * (chosen.red - r) +
                       (chosen.green - g) * (chosen.green - g) +
                       (chosen.blue - b) * (chosen.blue - b);
        // Distances are compared, not indices, since several entries can be equally near.
        EXPECT_EQ(distance, best) << index;
        // The distance can't tell entry 255 from white at 63, so it is ruled out separately.
        EXPECT_NE(map->index_map[index], 255);
    }

    EXPECT_EQ(map->inversion_map[0], 63);
    EXPECT_EQ(map->inversion_map[63], 0);
    // Entry 42 is pure red, whose complement is looked up through index_map.
    EXPECT_EQ(map->inversion_map[42], map->index_map[index15(0, 255, 255)]);
    EXPECT_EQ(map->inversion_map[255], 255);
}
