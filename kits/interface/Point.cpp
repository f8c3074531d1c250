/*
 * Provides the shared origin constant, a clamp that moves an outside point to the rectangle's
 * nearest edge, and a printout.
 */
#include <Point.h>

#include <cstdio>

#include <Rect.h>

const BPoint B_ORIGIN(0, 0);

void BPoint::ConstrainTo(BRect rect)
{
    if (x < rect.left)
        x = rect.left;
    else if (x > rect.right)
        x = rect.right;
    if (y < rect.top)
        y = rect.top;
    else if (y > rect.bottom)
        y = rect.bottom;
}

void BPoint::PrintToStream() const
{
    printf("BPoint(x:%.0f, y:%.0f)\n", x, y);
}
