// The platform's geometry: rectangles include their edges.
#include <gtest/gtest.h>

#include <InterfaceDefs.h>
#include <Point.h>
#include <Rect.h>

namespace {

// Compares all four edges with EXPECT, so a failure shows each edge that is off. The rectangle
// comes by value, which lets callers pass the result of a copying method directly.
void ExpectRect(BRect actual, float left, float top, float right, float bottom)
{
    EXPECT_FLOAT_EQ(actual.left, left);
    EXPECT_FLOAT_EQ(actual.top, top);
    EXPECT_FLOAT_EQ(actual.right, right);
    EXPECT_FLOAT_EQ(actual.bottom, bottom);
}

TEST(Geometry, DefaultRectIsInvalidAndPointRectIsValid)
{
    BRect empty;
    EXPECT_FALSE(empty.IsValid());
    // Right and bottom start at -1, one less than left and top, so an unset rectangle can't be
    // mistaken for the one-pixel rectangle at the origin.
    ExpectRect(empty, 0, 0, -1, -1);
    // A rectangle with equal edges is a line or a point, and valid.
    EXPECT_TRUE(BRect(5, 5, 5, 5).IsValid());
    EXPECT_TRUE(BRect(0, 3, 10, 3).IsValid());
    // One reversed axis is enough: right 0 lies before left 1, though top and bottom are in order.
    EXPECT_FALSE(BRect(1, 0, 0, 5).IsValid());
}

// Width is right minus left, so 0 to 9 covers ten pixels but measures 9, and a single point
// measures 0.
TEST(Geometry, SizesAreOneLessThanThePixelCount)
{
    struct
    {
        BRect rect;
        float width, height;
        int32 integerWidth, integerHeight;
    } cases[] = {
        {BRect(0, 0, 9, 9), 9, 9, 9, 9},
        {BRect(0, 0, 1023, 767), 1023, 767, 1023, 767},
        {BRect(2, 3, 2, 3), 0, 0, 0, 0},
        {BRect(0, 0, 400, 250), 400, 250, 400, 250},
        {BRect(0.5, 0, 10, 2.25), 9.5, 2.25, 10, 3},
    };
    for (const auto& entry : cases) {
        EXPECT_FLOAT_EQ(entry.rect.Width(), entry.width);
        EXPECT_FLOAT_EQ(entry.rect.Height(), entry.height);
        // The integer sizes round up: 9.5 gives 10 and 2.25 gives 3, so a fractional edge still
        // counts in full.
        EXPECT_EQ(entry.rect.IntegerWidth(), entry.integerWidth);
        EXPECT_EQ(entry.rect.IntegerHeight(), entry.integerHeight);
    }
}

TEST(Geometry, InsetOffsetAndTheirCopies)
{
    BRect rect(10, 20, 30, 40);
    // An inset moves both edges of an axis inwards: left 10 + 2 = 12, right 30 - 2 = 28. Negative
    // values grow the rectangle.
    ExpectRect(rect.InsetByCopy(2, 3), 12, 23, 28, 37);
    ExpectRect(rect.InsetByCopy(-1, -1), 9, 19, 31, 41);
    ExpectRect(rect.OffsetByCopy(5, -5), 15, 15, 35, 35);
    // Moving to a position keeps the size, here 20 by 20.
    ExpectRect(rect.OffsetToCopy(0, 0), 0, 0, 20, 20);
    ExpectRect(rect.OffsetToCopy(BPoint(1, 2)), 1, 2, 21, 22);
    // None of the copying calls above may have changed the original.
    ExpectRect(rect, 10, 20, 30, 40);

    BRect inPlace = rect;
    inPlace.InsetBy(BPoint(1, 1));
    ExpectRect(inPlace, 11, 21, 29, 39);
    BRect& self = inPlace.OffsetBySelf(1, 1);
    // The Self methods return the object itself, not a copy, which is what makes the chained call
    // below work in place.
    EXPECT_EQ(&self, &inPlace);
    ExpectRect(inPlace, 12, 22, 30, 40);
    // Worked through: 12,22,30,40 moves to 0,0,18,18, and the inset by 1 and 2 leaves 1,2,17,16.
    inPlace.OffsetToSelf(0, 0).InsetBySelf(1, 2);
    ExpectRect(inPlace, 1, 2, 17, 16);
}

TEST(Geometry, ContainsAndIntersectsIncludeTheEdges)
{
    BRect rect(0, 0, 9, 9);
    struct
    {
        BPoint point;
        bool inside;
    } points[] = {
        {BPoint(0, 0), true},    {BPoint(9, 9), true},     {BPoint(9, 0), true},
        {BPoint(9.5, 5), false}, {BPoint(-0.1, 5), false}, {BPoint(5, 10), false},
    };
    // The last covered coordinate is 9 itself, so 9.5 is already outside although it falls between
    // pixels 9 and 10.
    for (const auto& entry : points)
        EXPECT_EQ(rect.Contains(entry.point), entry.inside)
            << entry.point.x << "," << entry.point.y;

    struct
    {
        BRect other;
        bool intersects;
        bool contains;
    } rects[] = {
        {BRect(9, 9, 20, 20), true, false},  // shares the corner pixel
        {BRect(10, 0, 20, 9), false, false}, // touches only the outside
        {BRect(2, 2, 5, 5), true, true},     {BRect(0, 0, 9, 9), true, true},
        {BRect(-5, 4, 15, 4), true, false},  {BRect(), false, false},
    };
    // Containing needs the whole other rectangle, edges included, so equal rectangles contain each
    // other. The flat one at y = 4 intersects despite its zero height, and the invalid default one
    // does neither.
    for (const auto& entry : rects) {
        EXPECT_EQ(rect.Intersects(entry.other), entry.intersects);
        EXPECT_EQ(rect.Contains(entry.other), entry.contains);
    }
}

TEST(Geometry, IntersectionAndUnion)
{
    BRect a(0, 0, 9, 9);
    BRect b(5, 5, 20, 7);
    // The intersection takes the larger left and top and the smaller right and bottom; the union
    // does the opposite.
    ExpectRect(a & b, 5, 5, 9, 7);
    ExpectRect(a | b, 0, 0, 20, 9);
    // Disjoint rectangles still give a result, so callers must ask IsValid() before using it.
    EXPECT_FALSE((a & BRect(10, 10, 12, 12)).IsValid());
    EXPECT_TRUE(a == BRect(0, 0, 9, 9));
    EXPECT_TRUE(a != b);
}

TEST(Geometry, CornersAndPoints)
{
    BRect rect(1, 2, 3, 4);
    EXPECT_EQ(rect.LeftTop(), BPoint(1, 2));
    EXPECT_EQ(rect.RightBottom(), BPoint(3, 4));
    EXPECT_EQ(rect.LeftBottom(), BPoint(1, 4));
    EXPECT_EQ(rect.RightTop(), BPoint(3, 2));
    // Setting a corner moves only its two edges; left and top stay at 1 and 2.
    rect.SetRightBottom(BPoint(10, 11));
    ExpectRect(rect, 1, 2, 10, 11);

    BPoint point(15, -3);
    // Each coordinate is clamped on its own: x falls from 15 to the right edge 10, y rises from -3
    // to the top edge 2.
    point.ConstrainTo(rect);
    EXPECT_EQ(point, BPoint(10, 2));
    EXPECT_EQ(BPoint(1, 2) + BPoint(3, 4), BPoint(4, 6));
    EXPECT_EQ(BPoint(1, 2) - BPoint(3, 4), BPoint(-2, -2));
    EXPECT_EQ(B_ORIGIN, BPoint(0, 0));
}

TEST(Geometry, TintsFollowThePlatformsSteps)
{
    // The platform's tints take a component of 216 to these values.
    struct
    {
        float tint;
        uint8 component;
    } cases[] = {
        {B_LIGHTEN_MAX_TINT, 255}, {B_LIGHTEN_2_TINT, 240}, {B_LIGHTEN_1_TINT, 232},
        {B_NO_TINT, 216},          {B_DARKEN_1_TINT, 184},  {B_DARKEN_2_TINT, 152},
        {B_DARKEN_3_TINT, 128},    {B_DARKEN_4_TINT, 96},   {B_DARKEN_MAX_TINT, 0},
    };
    // A grey has equal components, so one expected number per tint serves for red and blue alike.
    rgb_color grey = make_color(216, 216, 216);
    for (const auto& entry : cases) {
        rgb_color tinted = tint_color(grey, entry.tint);
        EXPECT_EQ(tinted.red, entry.component) << entry.tint;
        EXPECT_EQ(tinted.blue, entry.component) << entry.tint;
        EXPECT_EQ(tinted.alpha, 255);
    }
    EXPECT_EQ(ui_color(B_PANEL_BACKGROUND_COLOR), make_color(216, 216, 216));
}

} // namespace
