// The roster directory and the sockets of running applications.
//
// The directory is $BE_ROSTER_DIR, else $XDG_RUNTIME_DIR/be-roster, else be-roster-<uid>
// under $TMPDIR (or /tmp). It is created private (0700); one that another user owns, that
// is not a directory, or that group or others can write is refused with
// B_PERMISSION_DENIED.
//
// An application's files are named from its lower-cased signature, every byte but
// [a-z0-9._-] escaped as %XX, so that no signature names a path outside the directory;
// a name too long for a socket address is replaced by a hash of the signature.
//   <name>.sock  the application's listening socket (AF_UNIX, stream)
//   <name>.app   its record: three lines, signature, executable name, team
#ifndef _ROSTER_PRIVATE_H
#define _ROSTER_PRIVATE_H

#include <String.h>
#include <SupportDefs.h>

namespace BPrivate {

// True for "application/<subtype>" (any case) of at most B_MIME_TYPE_LENGTH bytes, without
// control characters.
bool IsValidApplicationSignature(const char* signature);

// Finds (creating it when missing) and checks the roster directory. Prints why it refuses
// one on standard error.
status_t GetRosterDirectory(BString* path);

// The base name (without suffix) of the application's files.
status_t GetApplicationFileName(const char* signature, BString* name);
status_t GetApplicationSocketPath(const char* signature, BString* path);

// Connects to the socket at path (non-blocking afterwards, close-on-exec); returns the
// descriptor or a negative status: B_BAD_VALUE when nobody listens.
int ConnectToSocket(const char* path);

// A registration of this process under a signature: the listening socket and the record.
class ApplicationRegistration
{
public:
    ApplicationRegistration();
    ~ApplicationRegistration();

    // B_ALREADY_RUNNING when a live application holds the signature; a socket left by a
    // dead one is replaced.
    status_t Register(const char* signature);
    // Removes the socket and the record, unless another application has taken them over.
    void Unregister();

    // The listening socket (non-blocking), -1 when not registered.
    int ListenSocket() const { return fSocket; }

private:
    ApplicationRegistration(const ApplicationRegistration&) = delete;
    ApplicationRegistration& operator=(const ApplicationRegistration&) = delete;

    int fSocket;
    BString fSocketPath;
    BString fRecordPath;
    uint64 fSocketInode;
};

} // namespace BPrivate

#endif // _ROSTER_PRIVATE_H
