// The BPoint and BRect fields of BMessage: two floats (x, y) and four floats (left, top,
// right, bottom), as the platform stores them.
#include <Message.h>

#include <cstring>

#include <Point.h>
#include <Rect.h>

// Stores points and rectangles as plain float arrays through AddData and ReplaceData, and reads
// them back through FindData. The order of the floats must be the same in adding, replacing and
// finding. Forms without an index work on item 0. A failed find sets the result to a
// default-constructed value, which the finds returning by value rely on.
status_t BMessage::AddPoint(const char* name, BPoint point)
{
    float values[2] = {point.x, point.y};
    return AddData(name, B_POINT_TYPE, values, sizeof(values));
}

status_t BMessage::AddRect(const char* name, BRect rect)
{
    float values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    return AddData(name, B_RECT_TYPE, values, sizeof(values));
}

status_t BMessage::FindPoint(const char* name, BPoint* point) const
{
    return FindPoint(name, 0, point);
}

status_t BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
    if (point == NULL)
        return B_BAD_VALUE;
    const void* data;
    ssize_t size;
    status_t status = FindData(name, B_POINT_TYPE, index, &data, &size);
    // Only an item of exactly two floats counts as a point; any other size is reported as
    // B_BAD_VALUE and never read.
    if (status == B_OK && size != 2 * sizeof(float))
        status = B_BAD_VALUE;
    if (status != B_OK) {
        *point = BPoint();
        return status;
    }
    float values[2];
    // Copying the bytes avoids assuming that the stored data is aligned for float.
    memcpy(values, data, sizeof(values));
    *point = BPoint(values[0], values[1]);
    return B_OK;
}

status_t BMessage::FindRect(const char* name, BRect* rect) const
{
    return FindRect(name, 0, rect);
}

status_t BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
    if (rect == NULL)
        return B_BAD_VALUE;
    const void* data;
    ssize_t size;
    status_t status = FindData(name, B_RECT_TYPE, index, &data, &size);
    // As for points, but four floats are needed, so the copy below cannot run past the item.
    if (status == B_OK && size != 4 * sizeof(float))
        status = B_BAD_VALUE;
    if (status != B_OK) {
        *rect = BRect();
        return status;
    }
    float values[4];
    memcpy(values, data, sizeof(values));
    *rect = BRect(values[0], values[1], values[2], values[3]);
    return B_OK;
}

// The status is dropped, so a missing item and a stored default point look the same; callers who
// must tell them apart need the form with a status.
BPoint BMessage::FindPoint(const char* name, int32 index) const
{
    BPoint point;
    FindPoint(name, index, &point);
    return point;
}

BRect BMessage::FindRect(const char* name, int32 index) const
{
    BRect rect;
    FindRect(name, index, &rect);
    return rect;
}

status_t BMessage::ReplacePoint(const char* name, BPoint point)
{
    return ReplacePoint(name, 0, point);
}

// Packs the floats just as AddPoint does, so FindPoint reads a replaced item the same way.
status_t BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
    float values[2] = {point.x, point.y};
    return ReplaceData(name, B_POINT_TYPE, index, values, sizeof(values));
}

status_t BMessage::ReplaceRect(const char* name, BRect rect)
{
    return ReplaceRect(name, 0, rect);
}

status_t BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
    float values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    return ReplaceData(name, B_RECT_TYPE, index, values, sizeof(values));
}
