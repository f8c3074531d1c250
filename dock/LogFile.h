// The file side of the request log: appends whole lines, keeps a regular file within its size
// limit by renaming it FILE.1 (replacing the one before) and beginning a new FILE, and counts
// the lines a full or failing disk lost, to say so in the first line written again. Used by
// one thread at a time (the log's writer); a write may block as long as the file's storage
// does, which is why the dock never writes from the threads that answer.
#ifndef LOG_FILE_H
#define LOG_FILE_H

#include <sys/types.h>

#include <String.h>

class LogFile
{
public:
    explicit LogFile(off_t sizeLimit);
    ~LogFile();

    // Opens the file for appending, creating it if need be, without waiting: B_WOULD_BLOCK
    // for a FIFO that nobody reads yet (WaitForReader() opens it then).
    status_t Open(const char* path);
    // Waits, for as long as it takes, until the FIFO Open() found without a reader has one.
    status_t WaitForReader();
    bool IsOpen() const { return fFile >= 0; }

    // A whole line, with its line break.
    void Write(const BString& line);

private:
    void _Adopt(int file);
    void _StartAgain();
    // Writes the text at the end of the file; false when not all of it could be.
    bool _Append(const BString& text);

    int fFile;
    BString fPath;
    off_t fSize;
    const off_t fSizeLimit;
    // Only a regular file has a size to keep: a FIFO or a terminal is read as it is written.
    bool fRotates;
    // Lines not written since the last that was, and why the last of them was not.
    int32 fLostLines;
    status_t fLostStatus;
    // The file ends within a line, after a write that was cut short.
    bool fLineBroken;
};

#endif // LOG_FILE_H
