// BFlattenable: an object that can turn itself into bytes and back, so that a BMessage can
// carry it (AddFlat, FindFlat, ReplaceFlat) under the object's own type code.
#ifndef _FLATTENABLE_H
#define _FLATTENABLE_H

#include <SupportDefs.h>

class BFlattenable
{
public:
    virtual ~BFlattenable();

    // Whether every object of the class flattens to the same number of bytes.
    virtual bool IsFixedSize() const = 0;
    // The type code under which the bytes are stored.
    virtual type_code TypeCode() const = 0;
    // How many bytes Flatten() writes (negative: an error status).
    virtual ssize_t FlattenedSize() const = 0;
    // Writes the object into buffer, which holds size bytes, at least FlattenedSize().
    virtual status_t Flatten(void* buffer, ssize_t size) const = 0;
    // Whether Unflatten() takes bytes stored under code; by default only TypeCode().
    virtual bool AllowsTypeCode(type_code code) const;
    // Becomes what the size bytes of buffer, stored under code, describe.
    virtual status_t Unflatten(type_code code, const void* buffer, ssize_t size) = 0;
};

#endif // _FLATTENABLE_H
