// A point in a two-dimensional coordinate space. Integral coordinates fall on pixel centres.
#ifndef _POINT_H
#define _POINT_H

#include <SupportDefs.h>

// Holds a pair of floats that callers read and write directly, with arithmetic that treats each
// coordinate separately. BRect is only declared ahead, since Rect.h includes this header and
// including it back would be circular.
class BRect;

class BPoint
{
public:
    float x;
    float y;

    constexpr BPoint() : x(0), y(0) {}
    constexpr BPoint(float initialX, float initialY) : x(initialX), y(initialY) {}
    constexpr BPoint(const BPoint& other) = default;
    BPoint& operator=(const BPoint& other) = default;

    void Set(float newX, float newY)
    {
        x = newX;
        y = newY;
    }

    // Moves the point to the nearest place inside the rectangle.
    void ConstrainTo(BRect rect);
    void PrintToStream() const;

    BPoint operator-() const { return BPoint(-x, -y); }
    BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
    BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
    BPoint& operator+=(const BPoint& other);
    BPoint& operator-=(const BPoint& other);
    // Compares exactly, with no tolerance, so points reached by different float arithmetic may
    // differ; a NaN coordinate makes a point unequal even to itself.
    bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const BPoint& other) const { return !(*this == other); }
};

extern const BPoint B_ORIGIN;

// Defined outside the class in a header, so it needs inline to avoid duplicate definitions at link
// time.
inline BPoint& BPoint::operator+=(const BPoint& other)
{
    x += other.x;
    y += other.y;
    return *this;
}

// Aliasing is harmless: p -= p gives (0, 0) for finite coordinates, as y never depends on the
// changed x.
inline BPoint& BPoint::operator-=(const BPoint& other)
{
    x -= other.x;
    y -= other.y;
    return *this;
}

#endif // _POINT_H
