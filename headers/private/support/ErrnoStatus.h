// The platform's status for a POSIX error number, so that a failure of the system below the
// kit reaches callers as the status that names its cause.
#ifndef _ERRNO_STATUS_H
#define _ERRNO_STATUS_H

#include <SupportDefs.h>

namespace BPrivate {

// B_OK for 0; B_ERROR for numbers that have no status of their own.
status_t StatusForErrno(int error);

} // namespace BPrivate

#endif // _ERRNO_STATUS_H
