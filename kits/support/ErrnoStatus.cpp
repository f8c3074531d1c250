/*
 * Translates errno values into the kit's status codes through one switch. Several errors can share
 * a status, as ENOMEM and ENOBUFS do, so the original errno can't be recovered from the result.
 * Zero maps to B_OK, and a value without a case becomes B_ERROR, so an unknown error is never
 * reported as success.
 */
#include <ErrnoStatus.h>

#include <cerrno>

namespace BPrivate {

status_t StatusForErrno(int error)
{
    switch (error) {
    case 0:
        return B_OK;
    case ENOMEM:
    case ENOBUFS:
        return B_NO_MEMORY;
    case EIO:
        return B_IO_ERROR;
    case EACCES:
    case EPERM:
        return B_PERMISSION_DENIED;
    case EINVAL:
        return B_BAD_VALUE;
    case ETIMEDOUT:
        return B_TIMED_OUT;
    case EINTR:
        return B_INTERRUPTED;
    // EWOULDBLOCK has the same value on Linux, so a separate case for it would be a duplicate
    // label.
    case EAGAIN:
        return B_WOULD_BLOCK;
    case EBUSY:
        return B_BUSY;
    case EBADF:
    case ENOTSOCK:
        return B_FILE_ERROR;
    case EEXIST:
        return B_FILE_EXISTS;
    case ENOENT:
        return B_ENTRY_NOT_FOUND;
    case ENAMETOOLONG:
        return B_NAME_TOO_LONG;
    case ENOTDIR:
        return B_NOT_A_DIRECTORY;
    case ENOTEMPTY:
        return B_DIRECTORY_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
        return B_DEVICE_FULL;
    case EROFS:
        return B_READ_ONLY_DEVICE;
    case EISDIR:
        return B_IS_A_DIRECTORY;
    case EMFILE:
    case ENFILE:
        return B_NO_MORE_FDS;
    case EXDEV:
        return B_CROSS_DEVICE_LINK;
    case ELOOP:
        return B_LINK_LIMIT;
    case EPIPE:
        return B_BUSTED_PIPE;
    case ENOSYS:
    case EOPNOTSUPP:
        return B_UNSUPPORTED;
    case ECONNREFUSED:
    case ECONNRESET:
    case ENOTCONN:
        return B_BAD_PORT_ID;
    case EFAULT:
        return B_BAD_ADDRESS;
    default:
        return B_ERROR;
    }
}

} // namespace BPrivate
