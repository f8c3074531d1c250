// The limits of MIME type strings, such as application signatures.
#ifndef _MIME_H
#define _MIME_H

// The room for a type with its terminating NUL: a type has at most B_MIME_TYPE_LENGTH - 1
// bytes.
#define B_MIME_TYPE_LENGTH 241

#endif // _MIME_H
