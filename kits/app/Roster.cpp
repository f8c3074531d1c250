/*
 * Keeps track of running applications through files in a directory: for each signature a listening
 * socket, and beside it a record of the application's identity. ApplicationRegistration makes both
 * under a directory lock, the socket first, and Unregister() removes them.
 * GetRunningApplications() reads the records and keeps those whose socket shows that their
 * application still lives. The BRoster queries build on that list and scan it anew for each call,
 * so their answers can be outdated as soon as they return.
 */
#include <Roster.h>
#include <RosterPrivate.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <ErrnoStatus.h>
#include <List.h>
#include <Mime.h>
#include <QuitSignal.h>
#include <SingleLaunch.h>

namespace BPrivate {

namespace {

// Leaves room for the terminating null in a buffer of B_MIME_TYPE_LENGTH bytes.
const size_t kMaxSignatureLength = B_MIME_TYPE_LENGTH - 1;
const char* const kSocketSuffix = ".sock";
const char* const kRecordSuffix = ".app";
// The leading dot keeps this file out of the scan in GetRunningApplications(), as it does for the
// temporary records.
const char* const kLockFileName = ".lock";
const size_t kMaxRecordSize = 4096;

const char* const kApplicationPrefix = "application/";

// Takes the first usable setting. Relative paths in XDG_RUNTIME_DIR and TMPDIR are passed over,
// since they would mean another place in each working directory. The temporary folder is shared
// between users, so the name there carries the user id: with nothing set, user 1000 gets
// /tmp/be-roster-1000.
BString DefaultRosterDirectory()
{
    const char* overridden = getenv("BE_ROSTER_DIR");
    if (overridden != NULL && overridden[0] != '\0')
        return BString(overridden);
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime != NULL && runtime[0] == '/') {
        BString path(runtime);
        path << "/be-roster";
        return path;
    }
    const char* temporary = getenv("TMPDIR");
    BString path(temporary != NULL && temporary[0] == '/' ? temporary : "/tmp");
    path << "/be-roster-" << static_cast<uint32>(geteuid());
    return path;
}

// Creates the directory when missing and checks that only this user can use it.
status_t CheckRosterDirectory(const BString& path)
{
    // An existing entry is no failure here; the tests below decide whether it can be used.
    if (mkdir(path.String(), 0700) != 0 && errno != EEXIST) {
        int error = errno;
        fprintf(stderr, "roster: cannot create the directory %s: %s\n", path.String(),
                strerror(error));
        return StatusForErrno(error);
    }
    struct stat status;
    // lstat() does not follow a symbolic link, so a link at this path is refused as not being a
    // directory, wherever it leads.
    if (lstat(path.String(), &status) != 0) {
        int error = errno;
        fprintf(stderr, "roster: cannot use the directory %s: %s\n", path.String(),
                strerror(error));
        return StatusForErrno(error);
    }
    if (!S_ISDIR(status.st_mode)) {
        fprintf(stderr, "roster: refusing %s: it is not a directory\n", path.String());
        return B_PERMISSION_DENIED;
    }
    if (status.st_uid != geteuid()) {
        fprintf(stderr, "roster: refusing the directory %s: it belongs to user %u, not to %u\n",
                path.String(), static_cast<unsigned>(status.st_uid),
                static_cast<unsigned>(geteuid()));
        return B_PERMISSION_DENIED;
    }
    // Whoever can write to the directory could remove or replace the sockets and records in it.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        // The whole mode, sticky bit included: 1777 is what a shared temporary folder has.
        fprintf(stderr,
                "roster: refusing the directory %s: other users can write to it (mode %04o)\n",
                path.String(), static_cast<unsigned>(status.st_mode & 07777));
        return B_PERMISSION_DENIED;
    }
    return B_OK;
}

// Messengers look the directory up for every request: it is checked once per path.
struct CheckedDirectory
{
    std::mutex mutex;
    // The last directory that passed the check. A failure is not stored, so the next call checks
    // again.
    BString path;
};

CheckedDirectory& TheCheckedDirectory()
{
    // Allocated once and not deleted, so that it can still be used while static objects are
    // destroyed at exit.
    static CheckedDirectory* sChecked = new CheckedDirectory;
    return *sChecked;
}

uint64 HashSignature(const BString& signature)
{
    // FNV-1a, 64 bits.
    uint64 hash = 0xcbf29ce484222325ULL;
    for (int32 i = 0; i < signature.Length(); i++) {
        // Without the cast, a byte above 127 could be sign-extended and change the upper bits of
        // the hash too.
        hash ^= static_cast<uint8>(signature[i]);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Turns a signature into a file name without slashes: "application/x-vnd.demo" becomes
// "application%2fx-vnd.demo". The percent sign is escaped as well, so two different signatures
// cannot end up with the same name. A dot in first place is escaped because the directory scan
// skips hidden files.
BString EscapedName(const BString& lowerSignature)
{
    static const char kHex[] = "0123456789abcdef";
    BString name;
    for (int32 i = 0; i < lowerSignature.Length(); i++) {
        uint8 c = static_cast<uint8>(lowerSignature[i]);
        bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                     (c == '.' && i > 0);
        if (plain) {
            name << static_cast<char>(c);
        } else {
            name << '%' << kHex[c >> 4] << kHex[c & 0xf];
        }
    }
    return name;
}

// The executable's name and the folder it was started from.
void DescribeExecutable(RunningApplication* application)
{
    // These values stand when a step below fails: the name the process was started under, and -1
    // for an unknown folder.
    application->executable = program_invocation_short_name;
    application->directoryDevice = static_cast<dev_t>(-1);
    application->directory = static_cast<ino_t>(-1);
    char path[PATH_MAX];
    // readlink() adds no terminating null; the byte held back here makes room for it.
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return;
    path[length] = '\0';
    char* slash = strrchr(path, '/');
    if (slash == NULL)
        return;
    application->executable = slash + 1;
    *slash = '\0';
    struct stat folder;
    // For a program in the root folder, such as /demo, cutting at the slash leaves an empty path,
    // so "/" is used instead.
    if (stat(slash == path ? "/" : path, &folder) == 0) {
        application->directoryDevice = folder.st_dev;
        application->directory = folder.st_ino;
    }
}

// A whole decimal number from minimum to maximum.
bool ParseNumber(const char* text, long long minimum, long long maximum, long long* value)
{
    char* end = NULL;
    // strtoll() reports overflow through errno but leaves it alone on success, so an old error
    // must be cleared first.
    errno = 0;
    long long number = strtoll(text, &end, 10);
    // Refuses text without digits, anything after the number, overflow and values out of range:
    // with limits 1 and 100, "12" passes while "12x", "0" and "101" fail.
    if (end == text || *end != '\0' || errno != 0 || number < minimum || number > maximum)
        return false;
    *value = number;
    return true;
}

// The order is signature, executable, team, thread, flags, folder device and folder inode.
// WriteRecord() and ReadRecord() must keep to the same one.
const int kRecordLines = 7;

// Parses a record: the fields of RunningApplication, one per line.
bool ReadRecord(const BString& path, RunningApplication* application)
{
    // O_NOFOLLOW makes the open fail when the record's name is a symbolic link.
    int fd = open(path.String(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    char buffer[kMaxRecordSize + 1];
    ssize_t size = read(fd, buffer, kMaxRecordSize);
    close(fd);
    if (size <= 0)
        return false;
    buffer[size] = '\0';

    char* lines[kRecordLines];
    char* cursor = buffer;
    for (int i = 0; i < kRecordLines; i++) {
        // Each of the lines needs its newline, the last one too, so a record that was cut short is
        // refused rather than read with a shortened number.
        char* end = strchr(cursor, '\n');
        if (end == NULL)
            return false;
        *end = '\0';
        lines[i] = cursor;
        cursor = end + 1;
    }
    long long team, thread, flags, device, directory;
    // Team and thread start at 1, as no application has a smaller id. The folder fields may be -1,
    // which FolderField() writes for an unknown folder.
    if (!ParseNumber(lines[2], 1, INT32_MAX, &team) ||
        !ParseNumber(lines[3], 1, INT32_MAX, &thread) ||
        !ParseNumber(lines[4], 0, UINT32_MAX, &flags) ||
        !ParseNumber(lines[5], -1, LLONG_MAX, &device) ||
        !ParseNumber(lines[6], -1, LLONG_MAX, &directory)) {
        return false;
    }
    if (!IsValidApplicationSignature(lines[0]))
        return false;
    // Filled in after all the checks, so a refused record leaves the caller's object as it was.
    application->signature = lines[0];
    application->executable = lines[1];
    application->team = static_cast<team_id>(team);
    application->thread = static_cast<thread_id>(thread);
    application->flags = static_cast<uint32>(flags);
    application->directoryDevice = static_cast<dev_t>(device);
    application->directory = static_cast<ino_t>(directory);
    return true;
}

// A field of a folder's identity as the record holds it: -1 when unknown.
long long FolderField(uint64 value)
{
    // Values above LLONG_MAX would not get through ParseNumber() again and would spoil the whole
    // record, so they are written as -1 too.
    return value == static_cast<uint64>(-1) || value > LLONG_MAX ? -1
                                                                 : static_cast<long long>(value);
}

status_t WriteRecord(const BString& directory, const BString& path,
                     const RunningApplication& application)
{
    // The record is written under a temporary name and then renamed, so a reader finds the old
    // record or the complete new one, not half of one. The process id keeps the temporary files of
    // different processes apart.
    BString temporary(directory);
    temporary << "/.record-" << static_cast<int32>(getpid());
    int fd = open(temporary.String(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return StatusForErrno(errno);
    BString content(application.signature);
    content << '\n'
            << application.executable << '\n'
            << application.team << '\n'
            << application.thread << '\n'
            << application.flags << '\n'
            << static_cast<int64>(FolderField(application.directoryDevice)) << '\n'
            << static_cast<int64>(FolderField(application.directory)) << '\n';
    ssize_t written = write(fd, content.String(), content.Length());
    // errno is looked at before close() can change it. A write that stored just a part sets no
    // errno and is reported as a full device.
    status_t status = written == content.Length() ? B_OK
                      : written < 0               ? StatusForErrno(errno)
                                                  : B_DEVICE_FULL;
    close(fd);
    if (status == B_OK && rename(temporary.String(), path.String()) != 0)
        status = StatusForErrno(errno);
    if (status != B_OK)
        unlink(temporary.String());
    return status;
}

// Serialises registrations in one directory, so that two applications starting under one
// signature cannot both take a stale socket for their own. A lock that cannot be taken is
// an error: going on without it could take a live application's socket.
class DirectoryLock
{
public:
    explicit DirectoryLock(const BString& directory) : fStatus(B_OK)
    {
        BString path(directory);
        path << '/' << kLockFileName;
        // The lock file is left in place after use. If it were deleted, one process could hold the
        // old file locked while another locks a new file of the same name, and both would go on.
        fFile = open(path.String(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fFile < 0) {
            _Fail(path, errno);
            return;
        }
        int result;
        // A signal handler can interrupt the wait for the lock; that is no failure, so the wait
        // starts again.
        while ((result = flock(fFile, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (result != 0)
            _Fail(path, errno);
    }
    ~DirectoryLock()
    {
        // Closing the descriptor releases the lock. The kernel closes it too when the process
        // dies, so a crash does not leave the directory locked. The value is negative when the
        // open failed.
        if (fFile >= 0)
            close(fFile);
    }

    status_t InitCheck() const { return fStatus; }

private:
    void _Fail(const BString& path, int error)
    {
        fStatus = StatusForErrno(error);
        fprintf(stderr, "roster: cannot lock %s: %s\n", path.String(), strerror(error));
    }

    int fFile;
    status_t fStatus;
};

// Swaps the suffix: "demo.sock" gives "demo.app". The path must end in kSocketSuffix, because its
// length is cut off without a look at the text.
BString RecordPathBeside(const BString& socketPath)
{
    BString recordPath(socketPath);
    recordPath.Truncate(recordPath.Length() - strlen(kSocketSuffix));
    recordPath << kRecordSuffix;
    return recordPath;
}

status_t FillSocketAddress(const char* path, sockaddr_un* address)
{
    memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    // The terminating null must fit as well: with the 108 bytes that Linux gives sun_path, a path
    // can have 107 characters.
    if (strlen(path) >= sizeof(address->sun_path))
        return B_NAME_TOO_LONG;
    strcpy(address->sun_path, path);
    return B_OK;
}

} // namespace

bool IsValidApplicationSignature(const char* signature)
{
    if (signature == NULL)
        return false;
    size_t length = strlen(signature);
    size_t prefixLength = strlen(kApplicationPrefix);
    // At least one character must follow the prefix: "application/" alone is refused.
    if (length <= prefixLength || length > kMaxSignatureLength)
        return false;
    if (strncasecmp(signature, kApplicationPrefix, prefixLength) != 0)
        return false;
    for (size_t i = prefixLength; i < length; i++) {
        uint8 c = static_cast<uint8>(signature[i]);
        // Refuses control characters, spaces and a second slash. A newline would also shift the
        // lines of the record. Bytes above 127 pass, thanks to the unsigned type.
        if (c <= ' ' || c == 0x7f || c == '/')
            return false;
    }
    return true;
}

status_t GetRosterDirectory(BString* path)
{
    if (path == NULL)
        return B_BAD_VALUE;
    // Worked out on each call, so a change in the environment leads to a new path and a new check.
    BString directory = DefaultRosterDirectory();
    CheckedDirectory& checked = TheCheckedDirectory();
    {
        std::lock_guard<std::mutex> guard(checked.mutex);
        if (checked.path == directory) {
            *path = directory;
            return B_OK;
        }
    }
    // Runs without the mutex, so other threads need not wait for its system calls; at worst two
    // threads check the same path twice.
    status_t status = CheckRosterDirectory(directory);
    if (status != B_OK)
        return status;
    std::lock_guard<std::mutex> guard(checked.mutex);
    checked.path = directory;
    *path = directory;
    return B_OK;
}

status_t GetApplicationFileName(const char* signature, BString* name)
{
    if (!IsValidApplicationSignature(signature) || name == NULL)
        return B_BAD_VALUE;
    BString lower(signature);
    // Signatures are compared without regard to case, so both spellings must lead to the same
    // socket.
    lower.ToLower();
    *name = EscapedName(lower);
    return B_OK;
}

status_t GetApplicationSocketPath(const char* signature, BString* path)
{
    if (path == NULL)
        return B_BAD_VALUE;
    BString name;
    status_t status = GetApplicationFileName(signature, &name);
    if (status != B_OK)
        return status;
    BString directory;
    status = GetRosterDirectory(&directory);
    if (status != B_OK)
        return status;

    BString socketPath(directory);
    socketPath << '/' << name << kSocketSuffix;
    if (static_cast<size_t>(socketPath.Length()) >= sizeof(sockaddr_un::sun_path)) {
        // Too long for a socket address: a hash of the signature names the files instead.
        BString lower(signature);
        lower.ToLower();
        char hashed[32];
        // Cannot meet an escaped name, since those begin with "application%2f". The length is
        // fixed at 18 characters, whatever the signature's length.
        snprintf(hashed, sizeof(hashed), "h-%016llx",
                 static_cast<unsigned long long>(HashSignature(lower)));
        // With the slash and the suffix, the hashed name adds 24 characters. Where sun_path has
        // 108 bytes, a directory path of up to 83 characters therefore works for any valid
        // signature.
        socketPath = directory;
        socketPath << '/' << hashed << kSocketSuffix;
        if (static_cast<size_t>(socketPath.Length()) >= sizeof(sockaddr_un::sun_path))
            return B_NAME_TOO_LONG;
    }
    *path = socketPath;
    return B_OK;
}

// Returns a connected, non-blocking descriptor that the caller must close, or a negative status.
// Callers tell the two apart by the sign.
int ConnectToSocket(const char* path)
{
    sockaddr_un address;
    if (path == NULL)
        return B_BAD_VALUE;
    status_t status = FillSocketAddress(path, &address);
    if (status != B_OK)
        return status;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return StatusForErrno(errno);
    // A full backlog makes a non-blocking connect fail with EAGAIN; the listener empties it
    // quickly, so try again for a moment, unless the process is asked to quit meanwhile: the
    // pause between attempts watches for the quit signal, as every other wait does.
    for (int attempt = 0;; attempt++) {
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            return fd;
        // Kept aside, because poll() and close() below can change errno.
        int error = errno;
        if (error == EINTR)
            continue;
        // About a thousand pauses of one millisecond each, so a listener that stays busy holds the
        // caller up for a second or so.
        if (error == EAGAIN && attempt < 1000 && !QuitSignalNoted()) {
            // poll() ignores a negative descriptor, so without a prepared quit signal this is a
            // plain pause.
            pollfd quit = {QuitSignalDescriptor(), POLLIN, 0};
            poll(&quit, 1, 1);
            if (!QuitSignalNoted())
                continue;
        }
        close(fd);
        // The two results must stay distinct: _Bind() and DescribesListener() take a timeout as
        // proof of life, while a cancelled attempt proves nothing.
        if (error == EAGAIN)
            return QuitSignalNoted() ? B_CANCELED : B_TIMED_OUT;
        return StatusForErrno(error);
    }
}

// Picks out the failures after which _Bind() may delete a socket file. A status added here would
// let it remove sockets in that case too.
bool IsNobodyListening(status_t status)
{
    return status == B_BAD_PORT_ID || status == B_ENTRY_NOT_FOUND;
}

ApplicationRegistration::ApplicationRegistration() : fSocket(-1), fSocketInode(0) {}

ApplicationRegistration::~ApplicationRegistration()
{
    Unregister();
}

status_t ApplicationRegistration::Register(const char* signature)
{
    // One object holds one registration; Unregister() must come before the next.
    if (fSocket >= 0)
        return B_NOT_ALLOWED;
    // Checked afresh rather than through the stored result of GetRosterDirectory(), so a directory
    // deleted since then is created again.
    BString directory = DefaultRosterDirectory();
    status_t status = CheckRosterDirectory(directory);
    if (status != B_OK)
        return status;
    BString socketPath;
    status = GetApplicationSocketPath(signature, &socketPath);
    if (status != B_OK)
        return status;
    sockaddr_un address;
    status = FillSocketAddress(socketPath.String(), &address);
    if (status != B_OK)
        return status;

    // Held until this method returns, so that the probe, the bind and the record count as one step
    // for other registrations.
    DirectoryLock lock(directory);
    if (lock.InitCheck() != B_OK)
        return lock.InitCheck();
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return StatusForErrno(errno);
    status = _Bind(fd, address);
    if (status != B_OK) {
        close(fd);
        return status;
    }
    struct stat socketStatus;
    // Between bind() and listen() the socket refuses connections just like a dead one; the lock
    // keeps another registration from deleting it in that gap. The inode read here lets
    // Unregister() recognise its own file.
    if (listen(fd, SOMAXCONN) != 0 || stat(socketPath.String(), &socketStatus) != 0) {
        status = StatusForErrno(errno);
        unlink(socketPath.String());
        close(fd);
        return status;
    }

    BString recordPath = RecordPathBeside(socketPath);
    // Written once the socket listens, because a record counts for a reader only when its socket
    // answers.
    status = WriteRecord(directory, recordPath, DescribeThisApplication(signature));
    if (status != B_OK) {
        unlink(socketPath.String());
        close(fd);
        return status;
    }

    // Set after the last step that can fail, so a failed call leaves the object unregistered and
    // ready for another try.
    fSocket = fd;
    fSocketPath = socketPath;
    fRecordPath = recordPath;
    fSocketInode = socketStatus.st_ino;
    return B_OK;
}

status_t ApplicationRegistration::_Bind(int fd, const sockaddr_un& address)
{
    const sockaddr* name = reinterpret_cast<const sockaddr*>(&address);
    // Twice at most: once more after a dead application's socket is taken away.
    for (int attempt = 0;; attempt++) {
        if (bind(fd, name, sizeof(address)) == 0)
            return B_OK;
        int error = errno;
        // A socket file blocks bind() even when its owner is long dead, so the address being in
        // use does not yet mean that somebody listens.
        if (error != EADDRINUSE || attempt > 0)
            return StatusForErrno(error);
        int probe = ConnectToSocket(address.sun_path);
        if (probe >= 0) {
            // Somebody answers there: never take a live application's socket.
            close(probe);
            return B_ALREADY_RUNNING;
        }
        // A probe that timed out met an application too busy to take the connection: it
        // lives. Only a socket that refuses connections was left behind by a dead one.
        if (probe == B_TIMED_OUT)
            return B_ALREADY_RUNNING;
        // Any other failure, a cancelled probe included, leaves open whether the owner lives, so
        // the file stays.
        if (!IsNobodyListening(probe))
            return probe;
        // A file that is already gone is as good as one deleted here: the next bind() can succeed.
        if (unlink(address.sun_path) != 0 && errno != ENOENT)
            return StatusForErrno(errno);
    }
}

void ApplicationRegistration::Unregister()
{
    if (fSocket < 0)
        return;
    BString directory(fSocketPath);
    // Taken from the stored path and not from the environment, which may have changed since
    // Register(): the lock must be the one in the directory that holds the files.
    directory.Truncate(directory.FindLast('/'));
    {
        DirectoryLock lock(directory);
        // Only what is still ours: a successor may have replaced both after we stopped
        // listening. Without the lock, the files stay: the next application under the
        // signature replaces a socket that nobody listens on.
        struct stat socketStatus;
        if (lock.InitCheck() == B_OK && stat(fSocketPath.String(), &socketStatus) == 0 &&
            socketStatus.st_ino == fSocketInode) {
            unlink(fSocketPath.String());
        }
        RunningApplication record;
        if (lock.InitCheck() == B_OK && ReadRecord(fRecordPath, &record) &&
            record.team == getpid()) {
            unlink(fRecordPath.String());
        }
        // Closed while the lock is held, so that an application waiting to register does not probe
        // a socket that is about to go. This happens even when the lock could not be taken.
        close(fSocket);
    }
    // Makes a second call, such as the destructor's after an explicit one, return at once.
    fSocket = -1;
}

// On the connecting side of a Unix socket, the kernel reports the process that called listen(), so
// the answer does not depend on what the peer says. Gives -1 on failure, which matches no recorded
// team.
team_id SocketPeerTeam(int socket)
{
    ucred credentials;
    socklen_t length = sizeof(credentials);
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return credentials.pid;
}

RunningApplication DescribeThisApplication(const char* signature)
{
    RunningApplication application;
    application.signature = signature;
    application.team = getpid();
    // Gives the calling thread, so the record names the thread that called Register().
    application.thread = find_thread(NULL);
    application.flags = ExecutableLaunchFlags();
    DescribeExecutable(&application);
    return application;
}

namespace {

// True when the record at recordPath describes the application that holds its signature's
// socket now. A record outlives a crash, and anyone who can write to the directory can add
// one: only the file its signature names counts, and only while the team it names listens.
bool DescribesListener(const BString& recordPath, const RunningApplication& application)
{
    // Builds the path from the signature inside the record and compares it with where the record
    // lies: a copy saved under another signature's name is refused.
    BString socketPath;
    if (GetApplicationSocketPath(application.signature.String(), &socketPath) != B_OK ||
        RecordPathBeside(socketPath) != recordPath) {
        return false;
    }
    int probe = ConnectToSocket(socketPath.String());
    // One too busy to take the connection lives; its socket cannot say whose it is, and
    // under the directory's lock only its own registration wrote the record beside it.
    if (probe == B_TIMED_OUT)
        return true;
    if (probe < 0)
        return false;
    // After a crash, a successor can listen on the socket before it has replaced the old record:
    // if the record says team 100 and team 200 answers, the record is out of date.
    bool listening = SocketPeerTeam(probe) == application.team;
    close(probe);
    return listening;
}

} // namespace

status_t GetRunningApplications(std::vector<RunningApplication>* applications)
{
    if (applications == NULL)
        return B_BAD_VALUE;
    // Emptied before anything can fail, so an error leaves no entries from an earlier call.
    applications->clear();
    BString directory;
    status_t status = GetRosterDirectory(&directory);
    if (status != B_OK)
        return status;
    DIR* folder = opendir(directory.String());
    if (folder == NULL)
        return B_ENTRY_NOT_FOUND;
    size_t suffixLength = strlen(kRecordSuffix);
    while (dirent* entry = readdir(folder)) {
        size_t length = strlen(entry->d_name);
        // Skips hidden files, among them the lock and half-written records, and names that consist
        // of nothing but the suffix.
        if (entry->d_name[0] == '.' || length <= suffixLength ||
            strcmp(entry->d_name + length - suffixLength, kRecordSuffix) != 0) {
            continue;
        }
        BString recordPath(directory);
        recordPath << '/' << entry->d_name;
        RunningApplication application;
        // Records that cannot be read or whose application is gone are passed over without an
        // error, and their files stay.
        if (ReadRecord(recordPath, &application) && DescribesListener(recordPath, application))
            applications->push_back(application);
    }
    closedir(folder);
    return B_OK;
}

} // namespace BPrivate

using BPrivate::RunningApplication;

namespace {

BRoster sRoster;

// The running application that matches, if any.
template <typename Matches>
bool FindRunning(Matches matches, RunningApplication* found)
{
    // Returns the first match in the order the directory gives, which is not sorted: of two
    // applications started from one executable, either can be found. Without a match, found stays
    // untouched.
    std::vector<RunningApplication> applications;
    if (BPrivate::GetRunningApplications(&applications) != B_OK)
        return false;
    for (const RunningApplication& application : applications) {
        if (matches(application)) {
            *found = application;
            return true;
        }
    }
    return false;
}

// Adds the team of every running application that matches to teams.
template <typename Matches>
void AddTeams(Matches matches, BList* teams)
{
    std::vector<RunningApplication> applications;
    if (BPrivate::GetRunningApplications(&applications) != B_OK)
        return;
    // The team number itself is stored in the pointer, so the list's items must be cast back and
    // not followed or freed. Items already in the list are kept.
    for (const RunningApplication& application : applications) {
        if (matches(application))
            teams->AddItem(reinterpret_cast<void*>(static_cast<intptr_t>(application.team)));
    }
}

auto WithSignature(const char* signature)
{
    // Holds the pointer and no copy: the text must outlive the returned function, as it does in
    // the calls below, which finish using it before they return.
    return [signature](const RunningApplication& application) {
        return application.signature.ICompare(signature) == 0;
    };
}

auto WithExecutable(const entry_ref& executable)
{
    return [&executable](const RunningApplication& application) {
        // Folders are compared by device and inode, so different paths to the same folder match.
        // An entry without a name matches nothing.
        return application.directoryDevice == executable.device &&
               application.directory == executable.directory && executable.name != NULL &&
               application.executable == executable.name;
    };
}

void FillAppInfo(const RunningApplication& application, app_info* info)
{
    info->thread = application.thread;
    info->team = application.team;
    // Applications are reached through their socket, so there is no port to report.
    info->port = -1;
    info->flags = application.flags;
    info->ref = entry_ref(application.directoryDevice, application.directory,
                          application.executable.String());
    // Cuts a signature that is too long for the field and terminates it in either case.
    snprintf(info->signature, sizeof(info->signature), "%s", application.signature.String());
}

} // namespace

// The address is a constant, so the pointer is set before any constructor of a static object runs.
const BRoster* be_roster = &sRoster;

app_info::app_info() : thread(-1), team(-1), port(-1), flags(0)
{
    signature[0] = '\0';
}

app_info::~app_info() = default;

BRoster::BRoster() = default;

BRoster::~BRoster() = default;

bool BRoster::IsRunning(const char* signature) const
{
    // Error statuses are negative, so this one test covers both "not running" and a failed query.
    return TeamFor(signature) >= 0;
}

bool BRoster::IsRunning(entry_ref* executable) const
{
    return TeamFor(executable) >= 0;
}

team_id BRoster::TeamFor(const char* signature) const
{
    app_info info;
    status_t status = GetAppInfo(signature, &info);
    // One return value carries either the team or the negative status, so callers must test the
    // sign before using it as a team.
    return status == B_OK ? info.team : status;
}

team_id BRoster::TeamFor(entry_ref* executable) const
{
    app_info info;
    status_t status = GetAppInfo(executable, &info);
    return status == B_OK ? info.team : status;
}

void BRoster::GetAppList(BList* teams) const
{
    if (teams != NULL)
        AddTeams([](const RunningApplication&) { return true; }, teams);
}

void BRoster::GetAppList(const char* signature, BList* teams) const
{
    if (signature != NULL && teams != NULL)
        AddTeams(WithSignature(signature), teams);
}

status_t BRoster::GetAppInfo(const char* signature, app_info* info) const
{
    if (signature == NULL || info == NULL)
        return B_BAD_VALUE;
    RunningApplication application;
    // A failed directory scan gives the same result as no match, and info keeps its old contents
    // in both cases.
    if (!FindRunning(WithSignature(signature), &application))
        return B_ERROR;
    FillAppInfo(application, info);
    return B_OK;
}

status_t BRoster::GetAppInfo(entry_ref* executable, app_info* info) const
{
    if (executable == NULL || info == NULL)
        return B_BAD_VALUE;
    RunningApplication application;
    if (!FindRunning(WithExecutable(*executable), &application))
        return B_ERROR;
    FillAppInfo(application, info);
    return B_OK;
}

status_t BRoster::GetRunningAppInfo(team_id team, app_info* info) const
{
    if (info == NULL)
        return B_BAD_VALUE;
    RunningApplication application;
    // Team numbers are compared with the records alone, so a live process that did not register is
    // reported as a bad team.
    auto withTeam = [team](const RunningApplication& running) { return running.team == team; };
    if (!FindRunning(withTeam, &application))
        return B_BAD_TEAM_ID;
    FillAppInfo(application, info);
    return B_OK;
}
