/*
 * Maps an errno value to a platform status through one switch, keeping no state; several values
 * can share a status, and unlisted ones, 0 included, give B_IO_ERROR.
 */
#include "ErrnoStatus.h"

#include <cerrno>

#include <Errors.h>

status_t StatusFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return B_ENTRY_NOT_FOUND;
    case EACCES:
    case EPERM:
        return B_PERMISSION_DENIED;
    case ENOMEM:
        return B_NO_MEMORY;
    case ENAMETOOLONG:
        return B_NAME_TOO_LONG;
    case ENOEXEC:
        return B_NOT_ALLOWED;
    case EINVAL:
        return B_BAD_VALUE;
    default:
        return B_IO_ERROR;
    }
}
