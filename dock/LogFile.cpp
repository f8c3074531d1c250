#include "LogFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "StatusNames.h"

namespace {

const int kAppending = O_WRONLY | O_APPEND | O_CLOEXEC;

} // namespace

LogFile::LogFile(off_t sizeLimit)
    : fFile(-1), fSize(0), fSizeLimit(sizeLimit), fRotates(false), fLostLines(0), fLostStatus(B_OK),
      fLineBroken(false)
{
}

LogFile::~LogFile()
{
    if (fFile >= 0)
        close(fFile);
}

status_t LogFile::Open(const char* path)
{
    if (path == NULL || path[0] == '\0')
        return B_BAD_VALUE;
    fPath = path;
    // Without O_NONBLOCK, opening a FIFO waits until someone reads it.
    int file = open(path, kAppending | O_CREAT | O_NONBLOCK, 0600);
    if (file < 0) {
        if (errno == ENXIO)
            return B_WOULD_BLOCK;
        return errno == EACCES ? B_PERMISSION_DENIED : B_IO_ERROR;
    }
    // Writes wait on the writer's thread, and only there; a FIFO that is full makes the
    // lines queue, not fail.
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    _Adopt(file);
    return B_OK;
}

status_t LogFile::WaitForReader()
{
    int file;
    do {
        file = open(fPath.String(), kAppending);
    } while (file < 0 && errno == EINTR);
    if (file < 0)
        return StatusFromErrno(errno);
    _Adopt(file);
    return B_OK;
}

void LogFile::_Adopt(int file)
{
    struct stat info;
    bool known = fstat(file, &info) == 0;
    if (fFile >= 0)
        close(fFile);
    fFile = file;
    fSize = known ? info.st_size : 0;
    fRotates = known && S_ISREG(info.st_mode);
    fLostLines = 0;
    fLineBroken = false;
}

void LogFile::Write(const BString& line)
{
    if (fFile < 0)
        return;
    if (fRotates && fSize > 0 && fSize + line.Length() > fSizeLimit)
        _StartAgain();
    if (fFile < 0)
        return;
    if (fLostLines > 0) {
        BString lost("note ");
        lost << fLostLines << (fLostLines == 1 ? " line" : " lines")
             << " could not be written here (" << DescribeStatus(fLostStatus) << ")\n";
        if (!_Append(lost)) {
            fLostLines++;
            return;
        }
        fLostLines = 0;
    }
    if (!_Append(line))
        fLostLines++;
}

void LogFile::_StartAgain()
{
    BString kept(fPath);
    kept << ".1";
    BString note("note the log passed ");
    note << static_cast<int64>(fSizeLimit) << " bytes: ";
    if (rename(fPath.String(), kept.String()) == 0) {
        int file = open(fPath.String(), kAppending | O_CREAT, 0600);
        if (file < 0) {
            // Said at the end of the lines that were kept, where a reader looks last.
            note << "it stops, as " << fPath << " cannot be made again ("
                 << DescribeStatus(StatusFromErrno(errno)) << ")\n";
            _Append(note);
            close(fFile);
            fFile = -1;
            return;
        }
        close(fFile);
        fFile = file;
        fSize = 0;
        fLineBroken = false;
        note << "the lines before are in " << kept << "\n";
    } else {
        status_t status = StatusFromErrno(errno);
        if (ftruncate(fFile, 0) != 0)
            return;
        fSize = 0;
        fLineBroken = false;
        note << "it starts again, as the lines before cannot be kept in " << kept << " ("
             << DescribeStatus(status) << ")\n";
    }
    _Append(note);
}

bool LogFile::_Append(const BString& text)
{
    BString whole;
    if (fLineBroken)
        whole << "\n";
    whole << text;
    // One write per line, so that a line is never mixed with another writer's in an
    // O_APPEND file, nor torn in a FIFO (a line is shorter than PIPE_BUF).
    ssize_t written;
    do {
        written = write(fFile, whole.String(), whole.Length());
    } while (written < 0 && errno == EINTR);
    if (written == whole.Length()) {
        fSize += written;
        fLineBroken = false;
        return true;
    }
    if (written > 0) {
        fSize += written;
        fLineBroken = true;
        // What a file system says of the rest of the line.
        fLostStatus = B_DEVICE_FULL;
    } else {
        fLostStatus = StatusFromErrno(errno);
    }
    return false;
}
