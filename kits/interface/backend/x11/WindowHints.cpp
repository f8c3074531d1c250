/*
 * Turns a window's geometry, look and flags into the arrays of 32-bit values that window managers
 * read, and its UTF-8 title into Latin-1. The functions keep no state and share only the constant
 * tables and helpers above them. Resize flags act on both kinds of hints: the size hints pin
 * minimum and maximum to the current size, and the Motif hints drop the matching functions and
 * decorations.
 */
#include "WindowHints.h"

#include <Window.h>

#include <algorithm>

namespace BPrivate {

namespace {

// ICCCM's StaticGravity: the position is that of the client window itself.
const uint32 kStaticGravity = 10;

struct FlagEntry
{
    uint32 windowFlag;
    uint32 motifBits;
};

// The window manager functions that a window flag takes away.
const FlagEntry kRemovedFunctions[] = {
    {B_NOT_MOVABLE, kMotifFunctionMove},
    {B_NOT_RESIZABLE, kMotifFunctionResize | kMotifFunctionMaximize},
    {B_NOT_CLOSABLE, kMotifFunctionClose},
    {B_NOT_ZOOMABLE, kMotifFunctionMaximize},
    {B_NOT_MINIMIZABLE, kMotifFunctionMinimize},
};

// The decorations that go with each function.
const FlagEntry kRemovedDecorations[] = {
    {B_NOT_RESIZABLE, kMotifDecorationResizeHandle | kMotifDecorationMaximize},
    {B_NOT_ZOOMABLE, kMotifDecorationMaximize},
    {B_NOT_MINIMIZABLE, kMotifDecorationMinimize},
};

// Listed bit by bit, without bit 0: in Motif hints that bit means "all except the ones named" and
// would invert the meaning of the mask.
const uint32 kAllFunctions = kMotifFunctionResize | kMotifFunctionMove | kMotifFunctionMinimize |
                             kMotifFunctionMaximize | kMotifFunctionClose;
const uint32 kAllDecorations = kMotifDecorationBorder | kMotifDecorationResizeHandle |
                               kMotifDecorationTitle | kMotifDecorationMenu |
                               kMotifDecorationMinimize | kMotifDecorationMaximize;

bool HasNoDecorations(uint32 look)
{
    return look == B_BORDERED_WINDOW_LOOK || look == B_NO_BORDER_WINDOW_LOOK;
}

// Clamps while the value is still signed, so that zero or a negative size becomes 1 instead of a
// huge unsigned number.
uint32 Clamp(int32 value)
{
    return (uint32)std::clamp<int32>(value, 1, kMaximumWindowSize);
}

} // namespace

NormalHints NormalHintsFor(int32 x, int32 y, int32 width, int32 height, uint32 windowFlags,
                           const SizeLimits& limits)
{
    // Zeroes every slot, so the increments, aspects and base size stay 0; the flags below do not
    // announce them.
    NormalHints hints{};
    hints[kNormalHintsFlags] = kSizeHintUserPosition | kSizeHintUserSize |
                               kSizeHintProgramPosition | kSizeHintProgramSize | kSizeHintMinSize |
                               kSizeHintMaxSize | kSizeHintGravity;
    hints[kNormalHintsX] = (uint32)x;
    hints[kNormalHintsY] = (uint32)y;
    hints[kNormalHintsWidth] = Clamp(width);
    hints[kNormalHintsHeight] = Clamp(height);

    // B_NOT_RESIZABLE is a bit of its own, and means both of the others.
    bool fixedWidth = (windowFlags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) != 0;
    bool fixedHeight = (windowFlags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) != 0;
    // With B_NOT_H_RESIZABLE and a width of 400, minimum and maximum both become 400 and the width
    // limits are ignored.
    hints[kNormalHintsMinWidth] = fixedWidth ? Clamp(width) : Clamp(limits.minWidth);
    hints[kNormalHintsMaxWidth] = fixedWidth ? Clamp(width) : Clamp(limits.maxWidth);
    hints[kNormalHintsMinHeight] = fixedHeight ? Clamp(height) : Clamp(limits.minHeight);
    hints[kNormalHintsMaxHeight] = fixedHeight ? Clamp(height) : Clamp(limits.maxHeight);
    // Contradictory limits resolve in favour of the minimum: a minimum of 300 with a maximum of
    // 200 gives 300 for both.
    hints[kNormalHintsMaxWidth] =
        std::max(hints[kNormalHintsMaxWidth], hints[kNormalHintsMinWidth]);
    hints[kNormalHintsMaxHeight] =
        std::max(hints[kNormalHintsMaxHeight], hints[kNormalHintsMinHeight]);
    hints[kNormalHintsGravity] = kStaticGravity;
    return hints;
}

MotifHints MotifHintsFor(uint32 look, uint32 windowFlags)
{
    // Fixed along both axes is not resizable at all: no resize handle, nothing to maximize.
    const uint32 kFixedBothWays = B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE;
    if ((windowFlags & kFixedBothWays) == kFixedBothWays)
        windowFlags |= B_NOT_RESIZABLE;

    uint32 functions = kAllFunctions;
    for (const FlagEntry& entry : kRemovedFunctions) {
        if ((windowFlags & entry.windowFlag) != 0)
            functions &= ~entry.motifBits;
    }

    uint32 decorations = kAllDecorations;
    // B_NOT_MOVABLE and B_NOT_CLOSABLE have no entry in this table, so they take away functions
    // but no decoration.
    for (const FlagEntry& entry : kRemovedDecorations) {
        if ((windowFlags & entry.windowFlag) != 0)
            decorations &= ~entry.motifBits;
    }
    if (HasNoDecorations(look))
        decorations = 0;
    // A modal panel (an alert) has a frame and no title tab on the platform.
    if (look == B_MODAL_WINDOW_LOOK)
        decorations &= kMotifDecorationBorder;

    MotifHints hints{};
    hints[kMotifHintsFlags] = kMotifFlagFunctions | kMotifFlagDecorations;
    hints[kMotifHintsFunctions] = functions;
    hints[kMotifHintsDecorations] = decorations;
    return hints;
}

std::string Latin1FromUTF8(const char* utf8)
{
    std::string latin1;
    if (utf8 == NULL)
        return latin1;

    const unsigned char* bytes = (const unsigned char*)utf8;
    while (*bytes != 0) {
        unsigned char lead = *bytes;
        if (lead < 0x80) {
            latin1 += (char)lead;
            bytes++;
            continue;
        }
        int length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        int valid = 1;
        // Counts only the continuation bytes really present. The terminating zero is not one, so a
        // sequence cut off by the end of the string is never read past it.
        while (valid < length && (bytes[valid] & 0xc0) == 0x80)
            valid++;
        // Only leads 0xc2 and 0xc3 encode U+0080 to U+00FF; 0xc0 and 0xc1 would be overlong forms.
        // For example, 0xc3 0xa9 gives 0xc0 | 0x29 = 0xe9.
        if (length == 2 && valid == 2 && lead <= 0xc3 && lead >= 0xc2)
            latin1 += (char)(((lead & 0x03) << 6) | (bytes[1] & 0x3f));
        else
            latin1 += '?';
        bytes += valid;
    }
    return latin1;
}

} // namespace BPrivate
