// Reading an archive's fields with a value for the ones it lacks, and archiving the objects
// that an archived object owns, for the kit's archive constructors and Archive() functions.
#ifndef _ARCHIVE_FIELDS_H
#define _ARCHIVE_FIELDS_H

#include <initializer_list>

#include <Archivable.h>
#include <GraphicsDefs.h>
#include <Message.h>

namespace BPrivate {

// The field's first value, or fallback when the archive is NULL or has no such field of
// that type.
const char* ArchivedString(const BMessage* archive, const char* name, const char* fallback = NULL);
int32 ArchivedInt32(const BMessage* archive, const char* name, int32 fallback = 0);
float ArchivedFloat(const BMessage* archive, const char* name, float fallback = 0);
bool ArchivedBool(const BMessage* archive, const char* name, bool fallback = false);
BRect ArchivedRect(const BMessage* archive, const char* name, BRect fallback = BRect());
rgb_color ArchivedColor(const BMessage* archive, const char* name, rgb_color fallback);
status_t AddColor(BMessage* into, const char* name, rgb_color color);

// A copy of the message in the field, made with new; NULL when there is none.
BMessage* ArchivedMessage(const BMessage* archive, const char* name);
// Adds a copy of message under name when there is one.
status_t AddMessageIfAny(BMessage* into, const char* name, const BMessage* message);

// Archives object (deep or not) as one more message of the field.
status_t AddArchive(BMessage* into, const char* name, const BArchivable* object, bool deep);

// Deletes an object made from an archive that was not of the type wanted; a looper (made
// locked, and not running) is quit.
void DiscardArchived(BArchivable* object);

// Makes the object archived as the index-th message of the field; NULL when there is none,
// when it cannot be made, or when it is not a Type (it is deleted then).
template <typename Type>
Type* InstantiateArchived(const BMessage* archive, const char* name, int32 index)
{
    BMessage item;
    if (archive == NULL || archive->FindMessage(name, index, &item) != B_OK)
        return NULL;
    BArchivable* object = instantiate_object(&item);
    Type* typed = dynamic_cast<Type*>(object);
    if (typed == NULL)
        DiscardArchived(object);
    return typed;
}

// How many messages the field holds.
int32 CountArchived(const BMessage* archive, const char* name);

// The first of the statuses that is not B_OK; B_OK when they all are. For the chains of Add
// calls of an Archive() function.
status_t FirstError(std::initializer_list<status_t> statuses);

} // namespace BPrivate

#endif // _ARCHIVE_FIELDS_H
