// The platform's names of the status codes that scripting replies carry, for the request log
// and for the command line of the fault options.
#ifndef STATUS_NAMES_H
#define STATUS_NAMES_H

#include <String.h>
#include <SupportDefs.h>

// "B_BAD_INDEX" and so on; NULL for a code without a name here.
const char* NameOfStatus(status_t status);

// Reads a status written as a name ("B_BAD_VALUE"), a decimal int32 ("-2147483643") or
// hexadecimal ("0x80000005"). B_BAD_VALUE when the text is none of these.
status_t ParseStatus(const char* text, status_t* status);

#endif // STATUS_NAMES_H
