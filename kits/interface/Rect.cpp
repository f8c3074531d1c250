/*
 * Does arithmetic on rectangles held as four float edges, with points on the edges counted as
 * inside. Insetting and offsetting come in three forms: in place, in place returning the rectangle
 * for chaining, and on a copy; the float in-place version does the work for the others. Nothing
 * here puts crossed edges back in order, so a result may be invalid, and the tests between two
 * rectangles check for that first.
 */
#include <Rect.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

void BRect::PrintToStream() const
{
    printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", left, top, right, bottom);
}

void BRect::SetLeftTop(const BPoint point)
{
    left = point.x;
    top = point.y;
}

void BRect::SetRightBottom(const BPoint point)
{
    right = point.x;
    bottom = point.y;
}

void BRect::SetLeftBottom(const BPoint point)
{
    left = point.x;
    bottom = point.y;
}

void BRect::SetRightTop(const BPoint point)
{
    right = point.x;
    top = point.y;
}

void BRect::InsetBy(BPoint point)
{
    InsetBy(point.x, point.y);
}

void BRect::InsetBy(float dx, float dy)
{
    // Each side moves by the full amount, so the width shrinks by twice dx: (0, 0, 10, 10) inset
    // by 2 and 3 becomes (2, 3, 8, 7). Negative amounts grow the rectangle, and large ones make
    // the edges cross.
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
}

BRect& BRect::InsetBySelf(BPoint point)
{
    InsetBy(point.x, point.y);
    return *this;
}

BRect& BRect::InsetBySelf(float dx, float dy)
{
    InsetBy(dx, dy);
    return *this;
}

BRect BRect::InsetByCopy(BPoint point) const
{
    return InsetByCopy(point.x, point.y);
}

BRect BRect::InsetByCopy(float dx, float dy) const
{
    BRect copy(*this);
    copy.InsetBy(dx, dy);
    return copy;
}

void BRect::OffsetBy(BPoint point)
{
    OffsetBy(point.x, point.y);
}

void BRect::OffsetBy(float dx, float dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

BRect& BRect::OffsetBySelf(BPoint point)
{
    OffsetBy(point.x, point.y);
    return *this;
}

BRect& BRect::OffsetBySelf(float dx, float dy)
{
    OffsetBy(dx, dy);
    return *this;
}

BRect BRect::OffsetByCopy(BPoint point) const
{
    return OffsetByCopy(point.x, point.y);
}

BRect BRect::OffsetByCopy(float dx, float dy) const
{
    BRect copy(*this);
    copy.OffsetBy(dx, dy);
    return copy;
}

void BRect::OffsetTo(BPoint point)
{
    OffsetTo(point.x, point.y);
}

void BRect::OffsetTo(float x, float y)
{
    // The far edges come first because they need the old left and top to keep the size.
    right = x + (right - left);
    bottom = y + (bottom - top);
    left = x;
    top = y;
}

BRect& BRect::OffsetToSelf(BPoint point)
{
    OffsetTo(point.x, point.y);
    return *this;
}

BRect& BRect::OffsetToSelf(float x, float y)
{
    OffsetTo(x, y);
    return *this;
}

BRect BRect::OffsetToCopy(BPoint point) const
{
    return OffsetToCopy(point.x, point.y);
}

BRect BRect::OffsetToCopy(float x, float y) const
{
    BRect copy(*this);
    copy.OffsetTo(x, y);
    return copy;
}

bool BRect::operator==(BRect other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

bool BRect::operator!=(BRect other) const
{
    return !(*this == other);
}

BRect BRect::operator&(BRect other) const
{
    // Rectangles that do not meet give crossed edges: 0 to 10 with 20 to 30 yields left 20 and
    // right 10.
    return BRect(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                 std::min(bottom, other.bottom));
}

BRect BRect::operator|(BRect other) const
{
    // The smallest rectangle around both, including any gap between them.
    return BRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                 std::max(bottom, other.bottom));
}

int32 BRect::IntegerWidth() const
{
    // Rounds a fraction up, so edges 0 and 9.2 give 10.
    return (int32)ceilf(right - left);
}

int32 BRect::IntegerHeight() const
{
    return (int32)ceilf(bottom - top);
}

bool BRect::Intersects(BRect rect) const
{
    if (!IsValid() || !rect.IsValid())
        return false;
    // They meet unless one lies wholly beyond a side of the other. A shared edge is enough: 0 to
    // 10 meets 10 to 20.
    return !(rect.left > right || rect.right < left || rect.top > bottom || rect.bottom < top);
}

bool BRect::Contains(BPoint point) const
{
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool BRect::Contains(BRect rect) const
{
    if (!IsValid() || !rect.IsValid())
        return false;
    return rect.left >= left && rect.right <= right && rect.top >= top && rect.bottom <= bottom;
}
