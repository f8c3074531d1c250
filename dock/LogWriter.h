// Writes the request log's lines from a thread of its own, so that a log on slow or hung
// storage (a stalled network mount, a FIFO whose reader stopped) never holds up an answer:
// the threads that answer only append to a bounded queue. When the queue is full, lines are
// counted and dropped, and once there is room again a line says how many; the order of the
// lines that are kept is the order they came in.
//
// The state lives as long as its thread: a log whose file hangs for good is left to its
// thread when it is ended, and the thread keeps what it uses.
#ifndef LOG_WRITER_H
#define LOG_WRITER_H

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include <OS.h>
#include <String.h>

#include "LogFile.h"

class LogWriter
{
public:
    static const size_t kQueueLimit = 1 << 20;

    // Takes the file, open or waiting for a FIFO's reader, and starts the thread.
    static std::shared_ptr<LogWriter> Start(std::unique_ptr<LogFile> file, bool waitsForReader);

    // Queues a whole line, with its line break; never waits on the file.
    void Add(const BString& line);
    // Waits up to timeout until the queue is empty, everything in it written; false if it
    // was not.
    bool Flush(bigtime_t timeout);
    // Flushes for up to timeout, then stops the thread; one that is still stuck in the file
    // is left to end with the process.
    void End(bigtime_t timeout);
    // False once the file can take no more lines (it could not be made again).
    bool Writes() const;

    LogWriter(std::unique_ptr<LogFile> file, bool waitsForReader);

private:
    void _Run();
    // Holds fLock: queues the line that says how many were dropped, and forgets them.
    void _QueueDroppedNote();
    void _Queue(const BString& line);

    mutable std::mutex fLock;
    std::condition_variable fChanged;
    std::deque<BString> fQueue;
    // The bytes of the lines queued or being written.
    size_t fQueued;
    int32 fDropped;
    bool fEnding;
    bool fWrites;
    // Touched by the writer's thread alone.
    std::unique_ptr<LogFile> fFile;
    bool fWaitsForReader;
};

#endif // LOG_WRITER_H
