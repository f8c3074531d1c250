// What a window tells the window manager about itself, worked out from the platform's
// window look and flags: the ICCCM size hints (WM_NORMAL_HINTS), the Motif hints that turn
// off decorations and functions, and the Latin-1 title of WM_NAME.
#ifndef _X11_WINDOW_HINTS_H
#define _X11_WINDOW_HINTS_H

#include <SupportDefs.h>

#include <array>
#include <string>

namespace BPrivate {

// WM_SIZE_HINTS as 18 CARD32: flags, x, y, width, height, min width/height, max
// width/height, increments, aspects, base size, gravity.
typedef std::array<uint32, 18> NormalHints;

enum
{
    kNormalHintsFlags = 0,
    kNormalHintsX = 1,
    kNormalHintsY = 2,
    kNormalHintsWidth = 3,
    kNormalHintsHeight = 4,
    kNormalHintsMinWidth = 5,
    kNormalHintsMinHeight = 6,
    kNormalHintsMaxWidth = 7,
    kNormalHintsMaxHeight = 8,
    kNormalHintsGravity = 17
};

enum
{
    kSizeHintUserPosition = 1 << 0,
    kSizeHintUserSize = 1 << 1,
    kSizeHintProgramPosition = 1 << 2,
    kSizeHintProgramSize = 1 << 3,
    kSizeHintMinSize = 1 << 4,
    kSizeHintMaxSize = 1 << 5,
    kSizeHintGravity = 1 << 9
};

// The largest size X allows a window.
static constexpr int32 kMaximumWindowSize = 32767;

struct SizeLimits
{
    int32 minWidth = 1;
    int32 maxWidth = kMaximumWindowSize;
    int32 minHeight = 1;
    int32 maxHeight = kMaximumWindowSize;
};

// Position and size are the content area's, in pixels; the gravity is static so that the
// window manager keeps the content area, not its frame, where the position says. The
// B_NOT_RESIZABLE flags pin the size along their axes, inside the given limits otherwise.
NormalHints NormalHintsFor(int32 x, int32 y, int32 width, int32 height, uint32 windowFlags,
                           const SizeLimits& limits);

// _MOTIF_WM_HINTS as 5 CARD32: flags, functions, decorations, input mode, status.
typedef std::array<uint32, 5> MotifHints;

enum
{
    kMotifHintsFlags = 0,
    kMotifHintsFunctions = 1,
    kMotifHintsDecorations = 2
};

enum
{
    kMotifFlagFunctions = 1 << 0,
    kMotifFlagDecorations = 1 << 1
};

enum
{
    kMotifFunctionResize = 1 << 1,
    kMotifFunctionMove = 1 << 2,
    kMotifFunctionMinimize = 1 << 3,
    kMotifFunctionMaximize = 1 << 4,
    kMotifFunctionClose = 1 << 5
};

enum
{
    kMotifDecorationBorder = 1 << 1,
    kMotifDecorationResizeHandle = 1 << 2,
    kMotifDecorationTitle = 1 << 3,
    kMotifDecorationMenu = 1 << 4,
    kMotifDecorationMinimize = 1 << 5,
    kMotifDecorationMaximize = 1 << 6
};

// look is a window_look value, windowFlags the BWindow flags.
MotifHints MotifHintsFor(uint32 look, uint32 windowFlags);

// The title for WM_NAME, whose type STRING is Latin-1: characters outside it become '?'.
// Invalid UTF-8 sequences become '?' as well.
std::string Latin1FromUTF8(const char* utf8);

} // namespace BPrivate

#endif // _X11_WINDOW_HINTS_H
