// The platform's status for an errno value, for the dock's readers of system files and its
// launcher of programs.
#ifndef ERRNO_STATUS_H
#define ERRNO_STATUS_H

#include <SupportDefs.h>

// B_ENTRY_NOT_FOUND, B_PERMISSION_DENIED, B_NO_MEMORY, B_NAME_TOO_LONG, B_NOT_ALLOWED (not
// an executable), B_BAD_VALUE, or B_IO_ERROR for the rest.
status_t StatusFromErrno(int error);

#endif // ERRNO_STATUS_H
