/*
 * Translates status codes into the names of their constants and back, and errno values into status
 * codes. Printing and parsing share kStatusNames, so an entry added there works in both
 * directions, while StatusFromErrno() uses kErrnoStatuses alone. Lookups are linear searches over
 * constant tables, and no state is kept between calls.
 */
#include "StatusNames.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

struct StatusName
{
    status_t status;
    const char* name;
};

// The first match wins: were two constants to share a value, the earlier name would be printed
// while both could be parsed.
const StatusName kStatusNames[] = {
    {B_OK, "B_OK"},
    {B_ERROR, "B_ERROR"},
    {B_NO_MEMORY, "B_NO_MEMORY"},
    {B_IO_ERROR, "B_IO_ERROR"},
    {B_PERMISSION_DENIED, "B_PERMISSION_DENIED"},
    {B_BAD_INDEX, "B_BAD_INDEX"},
    {B_BAD_TYPE, "B_BAD_TYPE"},
    {B_BAD_VALUE, "B_BAD_VALUE"},
    {B_MISMATCHED_VALUES, "B_MISMATCHED_VALUES"},
    {B_NAME_NOT_FOUND, "B_NAME_NOT_FOUND"},
    {B_NAME_IN_USE, "B_NAME_IN_USE"},
    {B_TIMED_OUT, "B_TIMED_OUT"},
    {B_INTERRUPTED, "B_INTERRUPTED"},
    {B_WOULD_BLOCK, "B_WOULD_BLOCK"},
    {B_CANCELED, "B_CANCELED"},
    {B_NO_INIT, "B_NO_INIT"},
    {B_BUSY, "B_BUSY"},
    {B_NOT_ALLOWED, "B_NOT_ALLOWED"},
    {B_BAD_DATA, "B_BAD_DATA"},
    {B_BAD_REPLY, "B_BAD_REPLY"},
    {B_DUPLICATE_REPLY, "B_DUPLICATE_REPLY"},
    {B_BAD_HANDLER, "B_BAD_HANDLER"},
    {B_BAD_SCRIPT_SYNTAX, "B_BAD_SCRIPT_SYNTAX"},
    {B_FILE_EXISTS, "B_FILE_EXISTS"},
    {B_ENTRY_NOT_FOUND, "B_ENTRY_NOT_FOUND"},
    {B_NAME_TOO_LONG, "B_NAME_TOO_LONG"},
    {B_NOT_A_DIRECTORY, "B_NOT_A_DIRECTORY"},
    {B_DEVICE_FULL, "B_DEVICE_FULL"},
    {B_READ_ONLY_DEVICE, "B_READ_ONLY_DEVICE"},
    {B_IS_A_DIRECTORY, "B_IS_A_DIRECTORY"},
    {B_NO_MORE_FDS, "B_NO_MORE_FDS"},
    {B_LINK_LIMIT, "B_LINK_LIMIT"},
};

struct ErrnoStatus
{
    int error;
    status_t status;
};

// Several errors may share a status, as EACCES and EPERM do, so the errno cannot be recovered from
// the result.
const ErrnoStatus kErrnoStatuses[] = {
    {ENOENT, B_ENTRY_NOT_FOUND},
    {EACCES, B_PERMISSION_DENIED},
    {EPERM, B_PERMISSION_DENIED},
    {ENOMEM, B_NO_MEMORY},
    {ENAMETOOLONG, B_NAME_TOO_LONG},
    {ENOTDIR, B_NOT_A_DIRECTORY},
    {EISDIR, B_IS_A_DIRECTORY},
    {ENOSPC, B_DEVICE_FULL},
    {EDQUOT, B_DEVICE_FULL},
    // A file grown past the process's file size limit: no more room for it either.
    {EFBIG, B_DEVICE_FULL},
    {EROFS, B_READ_ONLY_DEVICE},
    {EEXIST, B_FILE_EXISTS},
    {ELOOP, B_LINK_LIMIT},
    {EMFILE, B_NO_MORE_FDS},
    {ENFILE, B_NO_MORE_FDS},
    {EBUSY, B_BUSY},
    {EAGAIN, B_WOULD_BLOCK},
    {EINTR, B_INTERRUPTED},
    {EINVAL, B_BAD_VALUE},
    // A file that is no program the system can start.
    {ENOEXEC, B_NOT_ALLOWED},
};

} // namespace

// NULL for a status outside the table, which the caller has to check for.
const char* NameOfStatus(status_t status)
{
    for (const StatusName& entry : kStatusNames) {
        if (entry.status == status)
            return entry.name;
    }
    return NULL;
}

// Unlike NameOfStatus() it does not return NULL, so the result can go straight into a message.
const char* DescribeStatus(status_t status)
{
    const char* name = NameOfStatus(status);
    return name != NULL ? name : "error";
}

status_t StatusFromErrno(int error)
{
    for (const ErrnoStatus& entry : kErrnoStatuses) {
        if (entry.error == error)
            return entry.status;
    }
    // Errors not listed end here, and so does 0, so this is to be called only after a failure.
    return B_IO_ERROR;
}

// Takes a name spelled as in the table, case included, or a number. *status is written only on
// success.
status_t ParseStatus(const char* text, status_t* status)
{
    if (text == NULL || status == NULL || text[0] == '\0')
        return B_BAD_VALUE;
    for (const StatusName& entry : kStatusNames) {
        if (strcmp(entry.name, text) == 0) {
            *status = entry.status;
            return B_OK;
        }
    }
    // strtoll() leaves errno alone when it succeeds, so an error from an earlier call would
    // otherwise spoil a good number.
    errno = 0;
    char* end = NULL;
    long long value;
    if (strncmp(text, "0x", 2) == 0 || strncmp(text, "0X", 2) == 0) {
        value = strtoll(text + 2, &end, 16);
        // Tested before the cast below, which would drop the upper bits and turn 0x100000000 into
        // 0.
        if (value > static_cast<long long>(UINT32_MAX))
            return B_BAD_VALUE;
        // Hexadecimal gives the bit pattern: 0x80000003 is 2147483651 unsigned and becomes
        // -2147483645.
        value = static_cast<int32>(static_cast<uint32>(value));
    } else {
        // Base 10 is fixed, so "010" means 10 and not an octal 8.
        value = strtoll(text, &end, 10);
        if (value < INT32_MIN || value > INT32_MAX)
            return B_BAD_VALUE;
    }
    // Anything left after the digits, as in "12abc", makes the text no number.
    if (errno != 0 || end == text || *end != '\0')
        return B_BAD_VALUE;
    *status = static_cast<status_t>(value);
    return B_OK;
}
