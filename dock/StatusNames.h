// The platform's names of the status codes that scripting replies carry, for the request log
// and for the command line of the fault options, and the platform's code for a system error.
#ifndef STATUS_NAMES_H
#define STATUS_NAMES_H

#include <String.h>
#include <SupportDefs.h>

// "B_BAD_INDEX" and so on; NULL for a code without a name here.
const char* NameOfStatus(status_t status);
// The same for a message to a person: "error" for a code without a name.
const char* DescribeStatus(status_t status);

// Reads a status written as a name ("B_BAD_VALUE"), a decimal int32 ("-2147483643") or
// hexadecimal ("0x80000005"). B_BAD_VALUE when the text is none of these.
status_t ParseStatus(const char* text, status_t* status);

// The platform's status for an errno value: B_ENTRY_NOT_FOUND for ENOENT, B_DEVICE_FULL for
// ENOSPC, B_NOT_ALLOWED for a file that is no program (ENOEXEC) and so on, B_IO_ERROR for
// what has no closer code.
status_t StatusFromErrno(int error);

#endif // STATUS_NAMES_H
