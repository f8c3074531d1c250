// BPoint, BRect, the colour and pattern types, the interface constants and BScreen, held to
// the platform's layouts, values and signatures.
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Point.h>
#include <Rect.h>
#include <Screen.h>

#include <cstddef>

#include "SignatureChecks.h"

// BPoint (Point.h): two public floats.
static_assert(sizeof(BPoint) == 8 && offsetof(BPoint, x) == 0 && offsetof(BPoint, y) == 4);
static_assert(std::is_same_v<decltype(BPoint::x), float>);
// decltype keeps the const, so an origin that a program could overwrite would fail here.
static_assert(std::is_same_v<decltype(B_ORIGIN), const BPoint>);
HOLDS_CONSTRUCTOR(BPoint);
HOLDS_CONSTRUCTOR(BPoint, float, float);
HOLDS_CONSTRUCTOR(BPoint, const BPoint&);
HOLDS_METHOD(BPoint, void, Set, (float, float));
HOLDS_METHOD(BPoint, void, ConstrainTo, (BRect));
HOLDS_METHOD(BPoint, void, PrintToStream, () const);
// The plain operators leave both points alone and return a new one, while += and -= change the
// left point and return a reference to it.
HOLDS_METHOD(BPoint, BPoint, operator+, (const BPoint&) const);
HOLDS_METHOD(BPoint, BPoint, operator-, (const BPoint&) const);
HOLDS_METHOD(BPoint, BPoint&, operator+=, (const BPoint&));
HOLDS_METHOD(BPoint, BPoint&, operator-=, (const BPoint&));
HOLDS_METHOD(BPoint, bool, operator==, (const BPoint&) const);
HOLDS_METHOD(BPoint, bool, operator!=, (const BPoint&) const);

// BRect (Rect.h): four public floats; the default one is invalid (right and bottom -1).
static_assert(sizeof(BRect) == 16 && offsetof(BRect, left) == 0 && offsetof(BRect, top) == 4);
static_assert(offsetof(BRect, right) == 8 && offsetof(BRect, bottom) == 12);
HOLDS_CONSTRUCTOR(BRect);
HOLDS_CONSTRUCTOR(BRect, float, float, float, float);
HOLDS_CONSTRUCTOR(BRect, BPoint, BPoint);
HOLDS_CONSTRUCTOR(BRect, const BRect&);
HOLDS_METHOD(BRect, void, Set, (float, float, float, float));
HOLDS_METHOD(BRect, void, PrintToStream, () const);
// The width is right minus left, one less than the pixels covered: a rectangle from 1 to 5 has
// width 4 but spans five pixel columns.
HOLDS_METHOD(BRect, float, Width, () const);
HOLDS_METHOD(BRect, float, Height, () const);
HOLDS_METHOD(BRect, int32, IntegerWidth, () const);
HOLDS_METHOD(BRect, int32, IntegerHeight, () const);
// The insets come in three kinds: InsetBy changes the rectangle and returns nothing, InsetBySelf
// returns a reference to it for chaining, and InsetByCopy leaves it alone. Insetting (0, 0, 10,
// 10) by (1, 1) gives (1, 1, 9, 9).
HOLDS_METHOD(BRect, void, InsetBy, (float, float));
HOLDS_METHOD(BRect, void, InsetBy, (BPoint));
HOLDS_METHOD(BRect, BRect&, InsetBySelf, (float, float));
HOLDS_METHOD(BRect, BRect&, InsetBySelf, (BPoint));
HOLDS_METHOD(BRect, BRect, InsetByCopy, (float, float) const);
HOLDS_METHOD(BRect, BRect, InsetByCopy, (BPoint) const);
HOLDS_METHOD(BRect, void, OffsetBy, (float, float));
HOLDS_METHOD(BRect, void, OffsetBy, (BPoint));
HOLDS_METHOD(BRect, BRect&, OffsetBySelf, (float, float));
HOLDS_METHOD(BRect, BRect, OffsetByCopy, (float, float) const);
// OffsetTo moves the left top corner to the given place and keeps the size, while OffsetBy adds a
// distance. Moving (2, 2, 5, 5) to (10, 10) gives (10, 10, 13, 13), but by (10, 10) gives (12, 12,
// 15, 15).
HOLDS_METHOD(BRect, void, OffsetTo, (float, float));
HOLDS_METHOD(BRect, void, OffsetTo, (BPoint));
HOLDS_METHOD(BRect, BRect&, OffsetToSelf, (float, float));
HOLDS_METHOD(BRect, BRect, OffsetToCopy, (float, float) const);
HOLDS_METHOD(BRect, bool, IsValid, () const);
HOLDS_METHOD(BRect, bool, Contains, (BPoint) const);
HOLDS_METHOD(BRect, bool, Contains, (BRect) const);
HOLDS_METHOD(BRect, bool, Intersects, (BRect) const);
// The intersection of two rectangles that do not touch is an invalid one, so test the result with
// IsValid, or ask Intersects first.
HOLDS_METHOD(BRect, BRect, operator&, (BRect) const);
HOLDS_METHOD(BRect, BRect, operator|, (BRect) const);
HOLDS_METHOD(BRect, bool, operator==, (BRect) const);
HOLDS_METHOD(BRect, bool, operator!=, (BRect) const);
HOLDS_METHOD(BRect, BPoint, LeftTop, () const);
HOLDS_METHOD(BRect, BPoint, RightBottom, () const);
HOLDS_METHOD(BRect, BPoint, LeftBottom, () const);
HOLDS_METHOD(BRect, BPoint, RightTop, () const);
HOLDS_METHOD(BRect, void, SetLeftTop, (BPoint));
HOLDS_METHOD(BRect, void, SetRightBottom, (BPoint));
HOLDS_METHOD(BRect, void, SetLeftBottom, (BPoint));
HOLDS_METHOD(BRect, void, SetRightTop, (BPoint));

// Colours and patterns (GraphicsDefs.h): plain structs of the platform's sizes.
static_assert(sizeof(rgb_color) == 4 && offsetof(rgb_color, red) == 0);
// The bytes lie in the order red, green, blue, alpha. A B_RGBA32 pixel stores blue first, so
// copying the struct straight into one swaps red and blue.
static_assert(offsetof(rgb_color, green) == 1 && offsetof(rgb_color, blue) == 2);
static_assert(offsetof(rgb_color, alpha) == 3);
// Being an aggregate is what allows a braced list such as {1, 2, 3, 255}. A constructor added to
// the struct would end that and fail here.
static_assert(std::is_trivially_copyable_v<rgb_color> && std::is_aggregate_v<rgb_color>);
static_assert(sizeof(pattern) == 8 && std::is_same_v<decltype(pattern::data), uint8[8]>);
static_assert(std::is_same_v<decltype(B_SOLID_HIGH), const pattern>);
static_assert(std::is_same_v<decltype(B_SOLID_LOW), const pattern>);
static_assert(std::is_same_v<decltype(B_MIXED_COLORS), const pattern>);
static_assert(sizeof(screen_id) == 4 && std::is_same_v<decltype(screen_id::id), int32>);
static_assert(std::is_same_v<decltype(B_MAIN_SCREEN_ID), const screen_id>);
// The sum leaves no room for padding: 4 bytes, then 256 colours of 4 bytes, 256 inversion entries
// and 32768 index entries make 34052. The offsets follow as 4 + 1024 = 1028 and 1028 + 256 = 1284.
static_assert(sizeof(color_map) == 4 + 256 * 4 + 256 + 32768);
static_assert(offsetof(color_map, color_list) == 4 && offsetof(color_map, inversion_map) == 1028);
static_assert(offsetof(color_map, index_map) == 1284);
static_assert(std::is_same_v<decltype(B_TRANSPARENT_COLOR), const rgb_color>);
static_assert(std::is_same_v<decltype(B_TRANSPARENT_32_BIT), const rgb_color>);
static_assert(std::is_same_v<decltype(B_TRANSPARENT_8_BIT), const uint8>);
static_assert(std::is_same_v<decltype(B_TRANSPARENT_MAGIC_CMAP8), const uint8>);
static_assert(std::is_same_v<decltype(B_TRANSPARENT_MAGIC_RGBA32), const uint32>);
// The values are built from bits: alpha adds 0x2000 and big endian order adds 0x1000. From B_RGB32
// at 0x0008 come B_RGBA32 at 0x2008, B_RGB32_BIG at 0x1008 and B_RGBA32_BIG at 0x3008.
static_assert(B_NO_COLOR_SPACE == 0 && B_RGB32 == 0x0008 && B_RGBA32 == 0x2008);
static_assert(B_RGB24 == 0x0003 && B_RGB16 == 0x0005 && B_RGB15 == 0x0010);
static_assert(B_RGBA15 == 0x2010 && B_CMAP8 == 0x0004 && B_GRAY8 == 0x0002 && B_GRAY1 == 0x0001);
static_assert(B_RGB32_BIG == 0x1008 && B_RGBA32_BIG == 0x3008 && B_RGB24_BIG == 0x1003);
static_assert(B_RGB16_BIG == 0x1005 && B_RGB15_BIG == 0x1010 && B_RGBA15_BIG == 0x3010);

// Interface constants (InterfaceDefs.h).
static_assert(B_PLAIN_BORDER == 0 && B_FANCY_BORDER == 1 && B_NO_BORDER == 2);
static_assert(B_HORIZONTAL == 0 && B_VERTICAL == 1);
static_assert(B_WIDTH_AS_USUAL == 0 && B_WIDTH_FROM_WIDEST == 1 && B_WIDTH_FROM_LABEL == 2);
static_assert(B_ALIGN_LEFT == 0 && B_ALIGN_RIGHT == 1 && B_ALIGN_CENTER == 2);
static_assert(B_PANEL_BACKGROUND_COLOR == 1 && B_MENU_BACKGROUND_COLOR == 2);
static_assert(B_WINDOW_TAB_COLOR == 3 && B_KEYBOARD_NAVIGATION_COLOR == 4);
static_assert(B_DESKTOP_COLOR == 5 && B_MENU_SELECTION_BACKGROUND_COLOR == 6);
static_assert(B_MENU_ITEM_TEXT_COLOR == 7 && B_MENU_SELECTED_ITEM_TEXT_COLOR == 8);
// The comparison is exact, so the constants have to be floats: a double 0.385 is not equal to
// 0.385f. Values below 1.0 lighten a colour, values above it darken it, and 1.0 leaves it as it
// is.
static_assert(B_LIGHTEN_MAX_TINT == 0.0f && B_LIGHTEN_2_TINT == 0.385f);
static_assert(B_LIGHTEN_1_TINT == 0.590f && B_NO_TINT == 1.0f);
static_assert(B_DARKEN_1_TINT == 1.147f && B_DARKEN_2_TINT == 1.295f);
static_assert(B_DARKEN_3_TINT == 1.407f && B_DARKEN_4_TINT == 1.555f);
static_assert(B_DARKEN_MAX_TINT == 2.0f);
static_assert(B_DISABLED_LABEL_TINT == B_DARKEN_3_TINT);
static_assert(B_HIGHLIGHT_BACKGROUND_TINT == B_DARKEN_2_TINT);
static_assert(B_DISABLED_MARK_TINT == B_LIGHTEN_2_TINT);
HOLDS_FUNCTION(rgb_color, ui_color, (color_which));
HOLDS_FUNCTION(rgb_color, tint_color, (rgb_color, float));
HOLDS_FUNCTION(const color_map*, system_colors, ());

// BScreen (Screen.h): none of its functions is const, and it cannot be copied.
static_assert(!std::is_copy_constructible_v<BScreen> && !std::is_copy_assignable_v<BScreen>);
HOLDS_CONSTRUCTOR(BScreen);
HOLDS_CONSTRUCTOR(BScreen, screen_id);
HOLDS_CONSTRUCTOR(BScreen, BWindow*);
// As these functions are not const and a screen cannot be copied, a helper that queries one has to
// take it by plain reference or pointer.
HOLDS_METHOD(BScreen, bool, IsValid, ());
HOLDS_METHOD(BScreen, BRect, Frame, ());
HOLDS_METHOD(BScreen, color_space, ColorSpace, ());
HOLDS_METHOD(BScreen, screen_id, ID, ());
HOLDS_METHOD(BScreen, const color_map*, ColorMap, ());
HOLDS_METHOD(BScreen, uint8, IndexForColor, (rgb_color));
HOLDS_METHOD(BScreen, uint8, IndexForColor, (uint8, uint8, uint8, uint8));
// Leaving out the alpha requires a default for it. The casts give the arguments the exact
// parameter type, since plain literals are ints.
HOLDS_CALL(BScreen, IndexForColor(uint8(1), uint8(2), uint8(3)));
// A const on a by-value parameter is not part of the function's type, so this matches a
// declaration with or without it.
HOLDS_METHOD(BScreen, rgb_color, ColorForIndex, (const uint8));
HOLDS_METHOD(BScreen, uint8, InvertIndex, (uint8));
HOLDS_METHOD(BScreen, rgb_color, DesktopColor, ());
HOLDS_METHOD(BScreen, void, SetDesktopColor, (rgb_color, bool));
HOLDS_CALL(BScreen, SetDesktopColor(rgb_color()));
