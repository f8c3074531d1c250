/*
 * Turns a DockModel into text and back, and keeps that text in a file that is replaced in one
 * step. Save() writes what Format() returns to a temporary beside the settings file and renames
 * that over it. Loading runs the other way: _Read() fetches at most MaxFileSize() bytes, Parse()
 * feeds them line by line to a Parser with a model of its own, and _SetAside() moves a damaged
 * file out of the way. RemoveStaleTemporaries() refuses to work until Lock() has stored its
 * descriptor. Format(), Parser and MaxFileSize() describe one layout and have to change together.
 */
#include "SettingsStore.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "DockModel.h"
#include "StatusNames.h"

namespace {

const char* const kComment = "# Settings of the stand-in dock, rewritten on every change.\n";
// The first line that is neither blank nor a comment has to equal this exactly. Changing the text
// makes files saved before count as damaged.
const char* const kHeader = "vantrel-dock-settings 1";
const char* const kSameColorKey = "SameColor";
const char* const kTabKey = "tab";

// The failure of a system call, with its cause in words for the user: what failed (empty
// when the caller's message says it) and the system's reason.
status_t SystemFailure(BString* problem, const BString& what, int error)
{
    if (problem != NULL) {
        problem->SetTo(what);
        if (what.Length() > 0)
            *problem << ": ";
        *problem << strerror(error);
    }
    return StatusFromErrno(error);
}

// Refuses what is not a regular file, saying what it is.
status_t NotARegularFile(BString* problem, mode_t mode)
{
    // A kind not listed leaves NULL, and the message is then just "it is not a regular file"; a
    // FIFO gives "it is a FIFO, not a regular file".
    const char* kind = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a FIFO"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                        : NULL;
    if (problem != NULL) {
        problem->SetTo("it is ");
        if (kind != NULL)
            *problem << kind << ", ";
        *problem << "not a regular file";
    }
    // Neither status is B_BAD_DATA, so Load() reports such an object without renaming it.
    return S_ISDIR(mode) ? static_cast<status_t>(B_IS_A_DIRECTORY) : B_BAD_TYPE;
}

status_t Fail(BString* problem, int32 line, const char* what, const char* detail = NULL)
{
    if (problem != NULL) {
        problem->SetTo("line ");
        *problem << line << ": " << what;
        if (detail != NULL)
            *problem << " " << detail;
    }
    return B_BAD_DATA;
}

// Creates the missing folders of a path, private to the user.
status_t MakeParentFolders(const BString& path, BString* problem)
{
    std::string folder = path.StdString();
    size_t slash = folder.rfind('/');
    // A bare file name, or a file directly under the root, has no folder to make.
    if (slash == std::string::npos || slash == 0)
        return B_OK;
    folder.resize(slash);
    // Each turn cuts the path at the next slash, so parents are made before their children:
    // /a/b/settings gives /a and then /a/b. The last search yields npos, for which substr()
    // returns the whole folder.
    for (size_t next = 1; next != std::string::npos;) {
        next = folder.find('/', next + 1);
        std::string prefix = folder.substr(0, next);
        // A folder that is already there is no failure, even if another process made it a moment
        // ago.
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return SystemFailure(problem, BString("cannot make the folder ") << prefix.c_str(),
                                 errno);
    }
    return B_OK;
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, const char* data, size_t length)
{
    // write() may take only part of the data: if 4096 of 10000 bytes go out, the next turn offers
    // the remaining 5904.
    while (length > 0) {
        ssize_t written = write(fd, data, length);
        // A signal came before anything was written, so the same bytes are offered again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        data += written;
        length -= written;
    }
    return 0;
}

// The folder a path names a file in.
std::string FolderOf(const BString& path)
{
    std::string folder = path.StdString();
    size_t slash = folder.rfind('/');
    // "settings" gives ".", "/settings" gives "/" and "/a/settings" gives "/a". The root needs its
    // own case because cutting at slash 0 would leave an empty name.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
}

// The counterpart of FolderOf(). Directory entries carry no folder, so RemoveStaleTemporaries()
// compares them with this part alone.
std::string LeafOf(const BString& path)
{
    std::string leaf = path.StdString();
    size_t slash = leaf.rfind('/');
    return slash == std::string::npos ? leaf : leaf.substr(slash + 1);
}

// Save() builds names with this and IsTemporaryOf() recognises them by it, so both have to use the
// same text.
const char* const kTemporarySuffix = ".new-";
// mkstemp() replaces these with letters and digits.
const char kTemporaryPattern[] = "XXXXXX";
// sizeof counts the terminator too: 7 - 1 = 6.
const size_t kTemporaryRandomLength = sizeof(kTemporaryPattern) - 1;

// A name that Save() gives a temporary of the file named leaf.
bool IsTemporaryOf(const std::string& name, const std::string& leaf)
{
    // For the leaf "settings" the prefix has 13 characters, so a match has exactly 19, such as
    // settings.new-a1B2c3. The exact length keeps a file like settings.new-a1B2c3.txt from being
    // deleted.
    std::string prefix = leaf + kTemporarySuffix;
    if (name.size() != prefix.size() + kTemporaryRandomLength ||
        name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); i++) {
        // The cast is needed because isalnum() is undefined for negative values, which a plain
        // char may hold for bytes above 127.
        if (!isalnum(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

// The process id that the holder of a lock wrote into it; 0 when there is none yet.
pid_t ReadHolder(int fd)
{
    char text[32] = {};
    ssize_t length = pread(fd, text, sizeof(text) - 1, 0);
    // The file is empty between the moment a dock gets the lock and the moment it writes its
    // number.
    if (length <= 0)
        return 0;
    char* end = NULL;
    long pid = strtol(text, &end, 10);
    // The newline shows that the number is complete: "1234" without it could be the start of a
    // longer one and counts as unknown. The range is checked before the long is narrowed to pid_t.
    return end != text && *end == '\n' && pid > 0 && pid <= INT32_MAX ? pid : 0;
}

// The longest text of a value of the type in the notation of PropertyValue.h. Strings are
// held to the model's bound on names (the one string without a fixed set of values), and
// each of their bytes may take four characters (\xHH).
size_t LongestValue(type_code type)
{
    switch (type) {
    case B_BOOL_TYPE:
        return strlen("false");
    case B_INT32_TYPE:
        return strlen("-2147483648");
    case B_RGB_COLOR_TYPE:
        return strlen("rgb(255,255,255,255)");
    default:
        // Two quotes and four characters a byte: a bound of 10 would give 42. Types without a case
        // of their own land here too, so a new type with longer text needs one.
        return 2 + 4 * DockModel::kMaxNameLength;
    }
}

// Indent, name, space, value and newline: an unindented AutoHide takes 8 + 1 + 5 + 1 = 15 bytes.
size_t LongestLine(const PropertyDescription& property, size_t indent)
{
    return indent + strlen(property.name) + 1 + LongestValue(property.type) + 1;
}

// The parse of one file, key by key; it fills a model of its own so that a fault half way
// through leaves the caller's model alone.
class Parser
{
public:
    // Keeps only the pointer, so problem has to outlive the parser; it may be NULL, as Fail()
    // checks it.
    Parser(BString* problem)
        : fProblem(problem), fHeaderSeen(false), fSameColorSeen(false), fLine(0)
    {
        // Whatever tabs a fresh model has must not mix with those of the file.
        fModel.RemoveAllTabs();
    }

    // Whether a key is dock-wide or belongs to a tab depends on fTabSeen: while it is empty no tab
    // has begun, and afterwards the key goes to the newest tab. Dock-wide settings therefore have
    // to stand before the first tab line.
    status_t ParseLine(const std::string& rawLine)
    {
        // Counted before blank lines and comments are skipped, so that the numbers in messages
        // match those of a text editor.
        fLine++;
        size_t start = rawLine.find_first_not_of(" \t");
        if (start == std::string::npos || rawLine[start] == '#')
            return B_OK;
        std::string line = rawLine.substr(start);
        // Comments were passed over above, so the one that Format() writes first is not taken for
        // the header.
        if (!fHeaderSeen) {
            if (line != kHeader)
                return Fail(fProblem, fLine, "not a settings file of the dock");
            fHeaderSeen = true;
            return B_OK;
        }
        if (line == kTabKey)
            return _StartTab();
        // Only the first space divides, so a value may hold more of them: Name "My tab" gives the
        // key Name and the text "My tab", quotes included.
        size_t space = line.find(' ');
        if (space == std::string::npos)
            return Fail(fProblem, fLine, "no value for", line.c_str());
        std::string key = line.substr(0, space);
        std::string text = line.substr(space + 1);
        if (fTabSeen.empty())
            return _DockSetting(key, text);
        return _TabSetting(key, text);
    }

    // Makes the checks that only the end of the text allows, then hands the model over. The last
    // tab is checked here because no further tab line follows to do it. Messages carry the number
    // of the last line read.
    status_t Finish(DockModel* model)
    {
        if (!fHeaderSeen)
            return Fail(fProblem, fLine, "empty file");
        status_t status = _CheckTabComplete();
        if (status != B_OK)
            return status;
        for (int32 i = 0; i < DockModel::kDockPropertyCount; i++) {
            if (!fDockSeen[i])
                return Fail(fProblem, fLine, "missing", DockModel::kDockProperties[i].name);
        }
        if (!fSameColorSeen)
            return Fail(fProblem, fLine, "missing", kSameColorKey);
        *model = fModel;
        return B_OK;
    }

private:
    // Closes the tab before and opens the next. The check has to come first, since assign() wipes
    // the flags it reads.
    status_t _StartTab()
    {
        status_t status = _CheckTabComplete();
        if (status != B_OK)
            return status;
        if (fModel.AddTab() != B_OK)
            return Fail(fProblem, fLine, "too many tabs");
        // From here on fTabSeen is not empty, which is what tells ParseLine() that it is inside a
        // tab.
        fTabSeen.assign(DockModel::kTabPropertyCount, false);
        return B_OK;
    }

    // Reports the first missing property in the order of kTabProperties. Before the first tab
    // there is nothing to check.
    status_t _CheckTabComplete()
    {
        if (fTabSeen.empty())
            return B_OK;
        for (int32 i = 0; i < DockModel::kTabPropertyCount; i++) {
            if (!fTabSeen[i])
                return Fail(fProblem, fLine, "tab without", DockModel::kTabProperties[i].name);
        }
        return B_OK;
    }

    // SameColor is not looked up in kDockProperties, so it has a flag and a setter of its own. For
    // the rest, the index from FindDockProperty() selects both the flag and the type. A repeated
    // key is refused rather than letting the last one win.
    status_t _DockSetting(const std::string& key, const std::string& text)
    {
        PropertyValue value;
        if (key == kSameColorKey) {
            if (fSameColorSeen)
                return Fail(fProblem, fLine, "repeated", key.c_str());
            if (ParseValue(text.c_str(), B_BOOL_TYPE, &value) != B_OK)
                return Fail(fProblem, fLine, "bad value for", key.c_str());
            fSameColorSeen = true;
            fModel.SetSameColor(std::get<bool>(value));
            return B_OK;
        }
        int32 which = DockModel::FindDockProperty(key.c_str());
        if (which < 0)
            return Fail(fProblem, fLine, "unknown setting", key.c_str());
        if (fDockSeen[which])
            return Fail(fProblem, fLine, "repeated", key.c_str());
        fDockSeen[which] = true;
        // The text has to parse as the property's type, and the model has to accept the result;
        // either refusal makes the file damaged.
        if (ParseValue(text.c_str(), DockModel::kDockProperties[which].type, &value) != B_OK ||
            fModel.SetDockProperty(key.c_str(), value) != B_OK) {
            return Fail(fProblem, fLine, "bad value for", key.c_str());
        }
        return B_OK;
    }

    // The same steps for the newest tab. CountTabs() - 1 is a valid index because ParseLine()
    // comes here only after _StartTab() has added a tab.
    status_t _TabSetting(const std::string& key, const std::string& text)
    {
        int32 which = DockModel::FindTabProperty(key.c_str());
        if (which < 0)
            return Fail(fProblem, fLine, "unknown tab setting", key.c_str());
        if (fTabSeen[which])
            return Fail(fProblem, fLine, "repeated", key.c_str());
        fTabSeen[which] = true;
        PropertyValue value;
        if (ParseValue(text.c_str(), DockModel::kTabProperties[which].type, &value) != B_OK ||
            fModel.SetTabProperty(fModel.CountTabs() - 1, key.c_str(), value) != B_OK) {
            return Fail(fProblem, fLine, "bad value for", key.c_str());
        }
        return B_OK;
    }

    BString* fProblem;
    DockModel fModel;
    bool fHeaderSeen;
    bool fDockSeen[DockModel::kDockPropertyCount] = {};
    // Empty until the first tab line, then one flag for each tab property, cleared again at each
    // new tab.
    std::vector<bool> fTabSeen;
    bool fSameColorSeen;
    int32 fLine;
};

} // namespace

size_t SettingsStore::MaxFileSize()
{
    // Computed on the first call and kept. The sum follows Format(): kComment brings its own
    // newline, while the header and tab lines need the + 1. A line added to Format() but not here
    // could make _Read() refuse a file that Save() wrote.
    static const size_t sMaxFileSize = [] {
        size_t size = strlen(kComment) + strlen(kHeader) + 1;
        for (const PropertyDescription& property : DockModel::kDockProperties)
            size += LongestLine(property, 0);
        size += LongestLine(PropertyDescription{kSameColorKey, B_BOOL_TYPE}, 0);
        size_t tab = strlen(kTabKey) + 1;
        for (const PropertyDescription& property : DockModel::kTabProperties)
            tab += LongestLine(property, 2);
        return size + DockModel::kMaxTabs * tab;
    }();
    return sMaxFileSize;
}

SettingsStore::SettingsStore(const char* path) : fPath(path), fLockFd(-1) {}

SettingsStore::~SettingsStore()
{
    // Closing the descriptor gives the lock up, but the lock file stays. Deleting it would let one
    // dock hold the old file while another locks a new one of the same name.
    if (fLockFd >= 0)
        close(fLockFd);
}

BString SettingsStore::DefaultPath()
{
    BString path;
    const char* configHome = getenv("XDG_CONFIG_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (configHome != NULL && configHome[0] == '/') {
        path = configHome;
    } else {
        const char* home = getenv("HOME");
        // With HOME unset or empty the result is ./.config/vantrel-dock/settings, relative to the
        // working folder.
        path = home != NULL && home[0] != '\0' ? home : ".";
        path << "/.config";
    }
    path << "/vantrel-dock/settings";
    return path;
}

BString SettingsStore::LockPath() const
{
    BString path(fPath);
    path << ".lock";
    return path;
}

// The process id is written only after the lock is won, so a dock that loses does not overwrite
// the holder's number. fLockFd is set last: after a failure IsLocked() stays false and the call
// may be repeated.
status_t SettingsStore::Lock(pid_t* holder, BString* problem)
{
    if (fLockFd >= 0)
        return B_OK;
    status_t status = MakeParentFolders(fPath, problem);
    if (status != B_OK)
        return status;
    BString lockPath = LockPath();
    // Not following a link nor waiting on a FIFO that someone put in the lock's place.
    int fd = open(lockPath.String(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return SystemFailure(problem, BString("cannot open ") << lockPath, errno);
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        if (problem != NULL)
            problem->SetTo(lockPath) << " is not a regular file";
        return B_BAD_TYPE;
    }
    // A lock of the open file rather than of the process (F_OFD_SETLK): it also holds
    // against a second store in this very process, and closing some other descriptor of the
    // file does not drop it. The system drops it when the holder ends, however it ends.
    struct flock lock = {};
    // The start and length stay 0, which covers the whole file however long it gets; l_pid has to
    // be 0 for this kind of lock.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // Copied at once, because ReadHolder() and close() may change errno.
        int error = errno;
        if (error == EAGAIN || error == EACCES) {
            if (holder != NULL)
                *holder = ReadHolder(fd);
            close(fd);
            if (problem != NULL)
                problem->SetTo("held by another process");
            return B_BUSY;
        }
        close(fd);
        return SystemFailure(problem, BString("cannot lock ") << lockPath, error);
    }
    // The lock itself does not say who holds it; the file does, for the message of the
    // next dock. Should the write fail, that message only gets vaguer.
    char text[32];
    int length = snprintf(text, sizeof(text), "%d\n", static_cast<int>(getpid()));
    bool written = ftruncate(fd, 0) == 0 && pwrite(fd, text, length, 0) == length;
    (void)written;
    fLockFd = fd;
    return B_OK;
}

status_t SettingsStore::RemoveStaleTemporaries(int32* removed) const
{
    // Set before the checks, so the count is 0 on failure too.
    if (removed != NULL)
        *removed = 0;
    if (fLockFd < 0)
        return B_NOT_ALLOWED;
    std::string folderPath = FolderOf(fPath);
    std::string leaf = LeafOf(fPath);
    DIR* folder = opendir(folderPath.c_str());
    // A folder that does not exist holds no temporaries, so that is success.
    if (folder == NULL)
        return errno == ENOENT ? B_OK : StatusFromErrno(errno);
    while (dirent* entry = readdir(folder)) {
        if (!IsTemporaryOf(entry->d_name, leaf))
            continue;
        struct stat info;
        // Looked up relative to the open folder and without following links: a link with a
        // matching name is not a regular file and stays.
        if (fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        // A file that cannot be removed is just not counted; the result is still B_OK.
        if (unlinkat(dirfd(folder), entry->d_name, 0) == 0 && removed != NULL)
            (*removed)++;
    }
    closedir(folder);
    return B_OK;
}

status_t SettingsStore::Load(DockModel* model, BString* problem, BString* asidePath) const
{
    if (model == NULL)
        return B_BAD_VALUE;
    std::string text;
    status_t status = _Read(&text, problem);
    if (status == B_OK)
        status = Parse(text.data(), text.size(), model, problem);
    // This status comes from _Read() for the size or from Parse() for the content.
    // StatusFromErrno() does not return it, so a read error leaves the file in its place.
    if (status == B_BAD_DATA) {
        BString aside;
        // Should the rename fail, the caller still gets B_BAD_DATA, and *asidePath stays as it
        // was.
        if (_SetAside(&aside) == B_OK && asidePath != NULL)
            *asidePath = aside;
    }
    return status;
}

// The whole file, B_BAD_DATA for one too large to be ours.
status_t SettingsStore::_Read(std::string* text, BString* problem) const
{
    // Looked at before it is opened: opening a FIFO for reading waits for a writer.
    struct stat info;
    if (stat(fPath.String(), &info) != 0)
        return SystemFailure(problem, "", errno);
    if (!S_ISREG(info.st_mode))
        return NotARegularFile(problem, info.st_mode);
    // Should it have been swapped for a FIFO since, O_NONBLOCK keeps the open from waiting.
    int fd = open(fPath.String(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return SystemFailure(problem, "", errno);
    // Checked again on the descriptor, since the path may by now lead to another file than the one
    // stat() saw.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return NotARegularFile(problem, info.st_mode);
    }
    const size_t limit = MaxFileSize();
    // Only spares reallocations. The loop enforces the limit, as the file may grow while it is
    // read.
    if (static_cast<size_t>(info.st_size) <= limit)
        text->reserve(info.st_size);
    char buffer[65536];
    for (;;) {
        ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            int error = errno;
            close(fd);
            return SystemFailure(problem, "", error);
        }
        if (count == 0)
            break;
        // Tested before appending, so the text does not outgrow the limit; a file of exactly that
        // size is accepted.
        if (text->size() + count > limit) {
            close(fd);
            if (problem != NULL)
                problem->SetTo("larger than any settings of the dock");
            return B_BAD_DATA;
        }
        text->append(buffer, count);
    }
    close(fd);
    return B_OK;
}

status_t SettingsStore::Save(const DockModel& model, BString* problem) const
{
    status_t status = MakeParentFolders(fPath, problem);
    if (status != B_OK)
        return status;
    // In the same folder as the settings file, because rename() cannot move a file to another file
    // system.
    BString temporary(fPath);
    temporary << kTemporarySuffix << kTemporaryPattern;
    // mkstemp() writes the chosen name into its argument, so it needs a writable copy; the + 1
    // brings the terminator along.
    std::vector<char> name(temporary.String(), temporary.String() + temporary.Length() + 1);
    int fd = mkstemp(name.data());
    if (fd < 0)
        return SystemFailure(problem, "cannot make a new settings file beside the old one", errno);
    BString text = Format(model);
    const char* step = "cannot write the new settings file";
    int error = WriteAll(fd, text.String(), text.Length());
    // Synced before the rename; otherwise a crash could leave the settings name on a file whose
    // data never reached the disk.
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    // Closed in either case, but an error here counts only if nothing failed earlier, so the first
    // cause is the one reported.
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(name.data(), fPath.String()) != 0) {
        error = errno;
        step = "cannot put the new settings file in place of the old one";
    }
    if (error != 0) {
        unlink(name.data());
        return SystemFailure(problem, step, error);
    }
    // The rename itself is only durable once the folder is synced.
    int folderFd = open(FolderOf(fPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a failure to sync the folder is not reported.
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return B_OK;
}

// Each line has the shape Parser expects: a name, one space and the value, with the dock-wide
// settings ahead of the first tab line.
BString SettingsStore::Format(const DockModel& model)
{
    BString text(kComment);
    text << kHeader << "\n";
    PropertyValue value;
    for (const PropertyDescription& property : DockModel::kDockProperties) {
        model.GetDockProperty(property.name, &value);
        text << property.name << " " << FormatValue(value) << "\n";
    }
    text << kSameColorKey << " " << (model.SameColor() ? "true" : "false") << "\n";
    for (int32 index = 0; index < model.CountTabs(); index++) {
        text << kTabKey << "\n";
        for (const PropertyDescription& property : DockModel::kTabProperties) {
            model.GetTabProperty(index, property.name, &value);
            // ParseLine() strips the two spaces of indent, and MaxFileSize() counts them.
            text << "  " << property.name << " " << FormatValue(value) << "\n";
        }
    }
    return text;
}

status_t SettingsStore::Parse(const char* text, size_t length, DockModel* model, BString* problem)
{
    if (text == NULL || model == NULL)
        return B_BAD_VALUE;
    // The parser passes values on as C strings, which would end at a zero byte and hide what
    // follows it.
    if (memchr(text, '\0', length) != NULL)
        return Fail(problem, 1, "binary data");
    Parser parser(problem);
    size_t start = 0;
    while (start < length) {
        const char* end = static_cast<const char*>(memchr(text + start, '\n', length - start));
        // The last line may lack its newline. For "a\nb" the stops are 1 and 3, and start then
        // becomes 4, past the length of 3, which ends the loop.
        size_t stop = end != NULL ? end - text : length;
        status_t status = parser.ParseLine(std::string(text + start, stop - start));
        if (status != B_OK)
            return status;
        start = stop + 1;
    }
    return parser.Finish(model);
}

// Tries up to 99 names: the time stamp alone, then with -2 to -99 added, for files set aside
// within the same second.
status_t SettingsStore::_SetAside(BString* asidePath) const
{
    char stamp[32];
    time_t now = time(NULL);
    struct tm local;
    localtime_r(&now, &local);
    strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    for (int32 attempt = 1; attempt < 100; attempt++) {
        BString aside(fPath);
        aside << ".damaged-" << stamp;
        if (attempt > 1)
            aside << "-" << attempt;
        struct stat info;
        // rename() would silently replace an existing file, so a taken name is skipped. lstat()
        // also sees a link that points nowhere.
        if (lstat(aside.String(), &info) == 0)
            continue;
        if (rename(fPath.String(), aside.String()) != 0)
            return StatusFromErrno(errno);
        *asidePath = aside;
        return B_OK;
    }
    return B_FILE_EXISTS;
}
