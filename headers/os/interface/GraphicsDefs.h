// Colours, patterns, colour spaces and drawing modes.
#ifndef _GRAPHICS_DEFS_H
#define _GRAPHICS_DEFS_H

#include <SupportDefs.h>

// A pattern is 8 x 8 bits, one byte a row; a set bit takes the high colour, a clear bit
// the low colour.
struct pattern
{
    uint8 data[8];
};

extern const pattern B_SOLID_HIGH;
extern const pattern B_SOLID_LOW;
extern const pattern B_MIXED_COLORS;

// Compares bit for bit, so a pattern shifted by one row is unequal even where it would look much
// the same.
inline bool operator==(const pattern& a, const pattern& b)
{
    for (int i = 0; i < 8; i++) {
        if (a.data[i] != b.data[i])
            return false;
    }
    return true;
}

inline bool operator!=(const pattern& a, const pattern& b)
{
    return !(a == b);
}

struct rgb_color
{
    uint8 red;
    uint8 green;
    uint8 blue;
    uint8 alpha;

    // Leaving out a resets the alpha to 255; it does not keep the earlier one.
    rgb_color& set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255)
    {
        red = r;
        green = g;
        blue = b;
        alpha = a;
        return *this;
    }

    // Alpha counts: the same red, green and blue with alpha 0 and 255 are different colours.
    bool operator==(const rgb_color& other) const
    {
        return red == other.red && green == other.green && blue == other.blue &&
               alpha == other.alpha;
    }

    bool operator!=(const rgb_color& other) const { return !(*this == other); }
};

inline rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
    // The initializer follows the order of the fields in rgb_color, so reordering them there would
    // silently swap components here.
    rgb_color color = {red, green, blue, alpha};
    return color;
}

extern const rgb_color B_TRANSPARENT_COLOR;
extern const rgb_color B_TRANSPARENT_32_BIT;
extern const uint8 B_TRANSPARENT_8_BIT;
extern const uint8 B_TRANSPARENT_MAGIC_CMAP8;
extern const uint16 B_TRANSPARENT_15_BIT;
extern const uint16 B_TRANSPARENT_MAGIC_RGBA15;
extern const uint32 B_TRANSPARENT_MAGIC_RGBA32;

struct color_map
{
    int32 id;
    rgb_color color_list[256];
    uint8 inversion_map[256];
    // Indexed by a 15-bit colour, ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3).
    uint8 index_map[32768];
};

// A struct, so that a plain integer does not convert to a screen by accident.
struct screen_id
{
    int32 id;
};

extern const screen_id B_MAIN_SCREEN_ID;

enum color_space
{
    B_NO_COLOR_SPACE = 0x0000,
    B_RGB32 = 0x0008,
    B_RGBA32 = 0x2008,
    B_RGB24 = 0x0003,
    B_RGB16 = 0x0005,
    B_RGB15 = 0x0010,
    B_RGBA15 = 0x2010,
    B_CMAP8 = 0x0004,
    B_GRAY8 = 0x0002,
    B_GRAY1 = 0x0001,

    // Each big-endian value is its counterpart above plus 0x1000: B_RGBA32 is 0x2008, B_RGBA32_BIG
    // 0x3008.
    B_RGB32_BIG = 0x1008,
    B_RGBA32_BIG = 0x3008,
    B_RGB24_BIG = 0x1003,
    B_RGB16_BIG = 0x1005,
    B_RGB15_BIG = 0x1010,
    B_RGBA15_BIG = 0x3010,

    // These are aliases with equal values, so a switch cannot have both B_RGB32 and B_RGB32_LITTLE
    // as cases.
    B_RGB32_LITTLE = B_RGB32,
    B_RGBA32_LITTLE = B_RGBA32,
    B_RGB24_LITTLE = B_RGB24,
    B_RGB16_LITTLE = B_RGB16,
    B_RGB15_LITTLE = B_RGB15,
    B_RGBA15_LITTLE = B_RGBA15
};

enum drawing_mode
{
    // Values count up from 0 to B_OP_ALPHA at 10, so a mode inserted in the middle renumbers those
    // after it.
    B_OP_COPY,
    B_OP_OVER,
    B_OP_ERASE,
    B_OP_INVERT,
    B_OP_ADD,
    B_OP_SUBTRACT,
    B_OP_BLEND,
    B_OP_MIN,
    B_OP_MAX,
    B_OP_SELECT,
    B_OP_ALPHA
};

enum source_alpha
{
    B_PIXEL_ALPHA = 0,
    B_CONSTANT_ALPHA
};

enum alpha_function
{
    B_ALPHA_OVERLAY = 0,
    B_ALPHA_COMPOSITE
};

enum cap_mode
{
    // Caps start at 1 while joins start at 0, so a zeroed field holds no named cap mode.
    B_ROUND_CAP = 1,
    B_BUTT_CAP,
    B_SQUARE_CAP
};

enum join_mode
{
    B_ROUND_JOIN = 0,
    B_MITER_JOIN,
    B_BEVEL_JOIN,
    B_BUTT_JOIN,
    B_SQUARE_JOIN
};

#endif // _GRAPHICS_DEFS_H
