/*
 * Reads and writes archive fields for classes that save themselves in a BMessage. The readers
 * return a fallback, NULL or 0 when the archive is NULL or the field is missing, so a partial
 * archive still gives usable values; the writers return a status, and FirstError() joins several
 * into one.
 */
#include <ArchiveFields.h>

#include <Looper.h>

namespace BPrivate {

// The result points into the archive or is the fallback itself; it must not outlive either.
const char* ArchivedString(const BMessage* archive, const char* name, const char* fallback)
{
    const char* value = NULL;
    if (archive == NULL || archive->FindString(name, &value) != B_OK)
        return fallback;
    return value;
}

int32 ArchivedInt32(const BMessage* archive, const char* name, int32 fallback)
{
    int32 value = 0;
    if (archive == NULL || archive->FindInt32(name, &value) != B_OK)
        return fallback;
    return value;
}

float ArchivedFloat(const BMessage* archive, const char* name, float fallback)
{
    float value = 0;
    if (archive == NULL || archive->FindFloat(name, &value) != B_OK)
        return fallback;
    return value;
}

bool ArchivedBool(const BMessage* archive, const char* name, bool fallback)
{
    bool value = false;
    if (archive == NULL || archive->FindBool(name, &value) != B_OK)
        return fallback;
    return value;
}

BRect ArchivedRect(const BMessage* archive, const char* name, BRect fallback)
{
    BRect value;
    if (archive == NULL || archive->FindRect(name, &value) != B_OK)
        return fallback;
    return value;
}

rgb_color ArchivedColor(const BMessage* archive, const char* name, rgb_color fallback)
{
    const void* data = NULL;
    ssize_t size = 0;
    // The size must match exactly, since the cast below reads a whole rgb_color.
    if (archive == NULL || archive->FindData(name, B_RGB_COLOR_TYPE, &data, &size) != B_OK ||
        size != sizeof(rgb_color)) {
        return fallback;
    }
    return *static_cast<const rgb_color*>(data);
}

status_t AddColor(BMessage* into, const char* name, rgb_color color)
{
    return into->AddData(name, B_RGB_COLOR_TYPE, &color, sizeof(color));
}

// The caller owns the returned message and must delete it.
BMessage* ArchivedMessage(const BMessage* archive, const char* name)
{
    BMessage* message = new BMessage;
    if (archive == NULL || archive->FindMessage(name, message) != B_OK) {
        delete message;
        return NULL;
    }
    return message;
}

// A NULL message is no error: the field is left out.
status_t AddMessageIfAny(BMessage* into, const char* name, const BMessage* message)
{
    return message != NULL ? into->AddMessage(name, message) : B_OK;
}

// A failed Archive() adds nothing to into.
status_t AddArchive(BMessage* into, const char* name, const BArchivable* object, bool deep)
{
    BMessage archive;
    status_t status = object->Archive(&archive, deep);
    if (status == B_OK)
        status = into->AddMessage(name, &archive);
    return status;
}

// A looper must end through Quit() rather than delete. NULL is harmless, as the cast yields NULL
// and delete ignores it.
void DiscardArchived(BArchivable* object)
{
    BLooper* looper = dynamic_cast<BLooper*>(object);
    if (looper != NULL)
        looper->Quit();
    else
        delete object;
}

// A field of another type counts as 0.
int32 CountArchived(const BMessage* archive, const char* name)
{
    type_code type = 0;
    int32 count = 0;
    if (archive == NULL || archive->GetInfo(name, &type, &count) != B_OK ||
        type != B_MESSAGE_TYPE) {
        return 0;
    }
    return count;
}

// The list is built before the call, so a failure does not keep the later calls in it from being
// made.
status_t FirstError(std::initializer_list<status_t> statuses)
{
    for (status_t status : statuses) {
        if (status != B_OK)
            return status;
    }
    return B_OK;
}

} // namespace BPrivate
