// A rectangle whose edges are included: an integral rectangle (l, t, r, b) covers
// (r - l + 1) x (b - t + 1) pixels, and Width() is one less than the pixel count.
#ifndef _RECT_H
#define _RECT_H

#include <Point.h>

class BRect
{
public:
    float left;
    float top;
    float right;
    float bottom;

    // The default rectangle is invalid: right and bottom lie before left and top.
    constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
    constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr BRect(BPoint leftTop, BPoint rightBottom)
        : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y)
    {
    }
    constexpr BRect(const BRect& other) = default;
    BRect& operator=(const BRect& other) = default;

    void Set(float l, float t, float r, float b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void PrintToStream() const;

    BPoint LeftTop() const { return BPoint(left, top); }
    BPoint RightBottom() const { return BPoint(right, bottom); }
    BPoint LeftBottom() const { return BPoint(left, bottom); }
    BPoint RightTop() const { return BPoint(right, top); }
    void SetLeftTop(const BPoint point);
    void SetRightBottom(const BPoint point);
    void SetLeftBottom(const BPoint point);
    void SetRightTop(const BPoint point);

    // Both opposite sides move inward by the amount; a negative amount grows the rectangle.
    void InsetBy(BPoint point);
    void InsetBy(float dx, float dy);
    BRect& InsetBySelf(BPoint point);
    BRect& InsetBySelf(float dx, float dy);
    BRect InsetByCopy(BPoint point) const;
    BRect InsetByCopy(float dx, float dy) const;

    void OffsetBy(BPoint point);
    void OffsetBy(float dx, float dy);
    BRect& OffsetBySelf(BPoint point);
    BRect& OffsetBySelf(float dx, float dy);
    BRect OffsetByCopy(BPoint point) const;
    BRect OffsetByCopy(float dx, float dy) const;

    // Moves the left-top corner to the point, keeping the size.
    void OffsetTo(BPoint point);
    void OffsetTo(float x, float y);
    BRect& OffsetToSelf(BPoint point);
    BRect& OffsetToSelf(float x, float y);
    BRect OffsetToCopy(BPoint point) const;
    BRect OffsetToCopy(float x, float y) const;

    bool operator==(BRect other) const;
    bool operator!=(BRect other) const;

    // The intersection and the smallest rectangle holding both.
    BRect operator&(BRect other) const;
    BRect operator|(BRect other) const;

    bool IsValid() const { return left <= right && top <= bottom; }
    float Width() const { return right - left; }
    int32 IntegerWidth() const;
    float Height() const { return bottom - top; }
    int32 IntegerHeight() const;

    bool Intersects(BRect rect) const;
    bool Contains(BPoint point) const;
    bool Contains(BRect rect) const;
};

#endif // _RECT_H
