// The roster directory and the sockets of running applications.
//
// The directory is $BE_ROSTER_DIR, else $XDG_RUNTIME_DIR/be-roster, else be-roster-<uid>
// under $TMPDIR (or /tmp). It is created private (0700); one that another user owns, that
// is not a directory, or that group or others can write is refused with
// B_PERMISSION_DENIED. A directory that cannot be created or looked at gives the status of
// the system's error (B_NOT_A_DIRECTORY, B_ENTRY_NOT_FOUND, ...).
//
// An application's files are named from its lower-cased signature, every byte but
// [a-z0-9._-] escaped as %XX, so that no signature names a path outside the directory;
// a name too long for a socket address is replaced by a hash of the signature.
//   <name>.sock  the application's listening socket (AF_UNIX, stream)
//   <name>.app   its record, one field a line: signature, executable name, team, thread,
//                launch flags, then the device and the inode of the executable's folder
#ifndef _ROSTER_PRIVATE_H
#define _ROSTER_PRIVATE_H

#include <sys/types.h>
#include <sys/un.h>
#include <vector>

#include <OS.h>
#include <String.h>
#include <SupportDefs.h>

namespace BPrivate {

// What an application's record says.
struct RunningApplication
{
    BString signature;
    // The executable's file name, without its folder.
    BString executable;
    team_id team;
    thread_id thread;
    uint32 flags;
    // The folder the executable was started from; -1 when it could not be read.
    dev_t directoryDevice;
    ino_t directory;
};

// The record this process writes when it registers under signature.
RunningApplication DescribeThisApplication(const char* signature);

// The applications whose socket answers now, each held by the team its record names, in no
// particular order.
status_t GetRunningApplications(std::vector<RunningApplication>* applications);

// True for "application/<subtype>" (any case) shorter than B_MIME_TYPE_LENGTH, without
// control characters.
bool IsValidApplicationSignature(const char* signature);

// Finds (creating it when missing) and checks the roster directory. Prints why it refuses
// one on standard error.
status_t GetRosterDirectory(BString* path);

// The base name (without suffix) of the application's files.
status_t GetApplicationFileName(const char* signature, BString* name);
status_t GetApplicationSocketPath(const char* signature, BString* path);

// Connects to the socket at path (non-blocking afterwards, close-on-exec); returns the
// descriptor or a negative status: B_BAD_PORT_ID when nobody listens on the socket,
// B_ENTRY_NOT_FOUND when there is none, B_TIMED_OUT when its listener has let its backlog
// fill for a second (it lives, but is busy), B_CANCELED when a quit signal came while the
// backlog was full (QuitSignal.h), else the status of the system's error.
int ConnectToSocket(const char* path);

// True for the statuses of ConnectToSocket that say nobody listens at the path.
bool IsNobodyListening(status_t status);

// The team at the other end of a connected socket, -1 when unknown.
team_id SocketPeerTeam(int socket);

// A registration of this process under a signature: the listening socket and the record.
class ApplicationRegistration
{
public:
    ApplicationRegistration();
    ~ApplicationRegistration();

    // B_ALREADY_RUNNING when a live application holds the signature, even one too busy to
    // take a connection; a socket that refuses connections (left by a dead application) is
    // replaced. Other failures give the status of the system's error.
    status_t Register(const char* signature);
    // Removes the socket and the record, unless another application has taken them over.
    void Unregister();

    // The listening socket (non-blocking), -1 when not registered.
    int ListenSocket() const { return fSocket; }

private:
    ApplicationRegistration(const ApplicationRegistration&) = delete;
    ApplicationRegistration& operator=(const ApplicationRegistration&) = delete;

    // Binds fd to the socket address, in place of a socket that nobody listens on.
    status_t _Bind(int fd, const sockaddr_un& address);

    int fSocket;
    BString fSocketPath;
    BString fRecordPath;
    uint64 fSocketInode;
};

} // namespace BPrivate

#endif // _ROSTER_PRIVATE_H
