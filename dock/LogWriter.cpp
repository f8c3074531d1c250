/*
 * Hands log lines from the threads that call Add to one detached thread running _Run, through a
 * deque guarded by fLock. The single condition variable serves both directions: new lines and the
 * end wake the writer, finished writes wake Flush. The file is used with the lock released, which
 * is what keeps Add from waiting on storage.
 */
#include "LogWriter.h"

#include <chrono>
#include <csignal>
#include <pthread.h>
#include <thread>

namespace {

BString DroppedNote(int32 count)
{
    BString note("note ");
    note << count << (count == 1 ? " line was" : " lines were")
         << " dropped: the log could not keep up\n";
    return note;
}

} // namespace

std::shared_ptr<LogWriter> LogWriter::Start(std::unique_ptr<LogFile> file, bool waitsForReader)
{
    std::shared_ptr<LogWriter> writer =
        std::make_shared<LogWriter>(std::move(file), waitsForReader);
    // Signals are the other threads' business; a write to a FIFO whose reader went away
    // fails with EPIPE here instead of ending the dock with SIGPIPE.
    sigset_t all, previous;
    // A new thread inherits its creator's signal mask, so everything is blocked just before it is
    // made and the caller's own mask put back just after.
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    std::thread([writer]() { writer->_Run(); }).detach();
    pthread_sigmask(SIG_SETMASK, &previous, NULL);
    return writer;
}

LogWriter::LogWriter(std::unique_ptr<LogFile> file, bool waitsForReader)
    : fQueued(0), fDropped(0), fEnding(false), fWrites(true), fFile(std::move(file)),
      fWaitsForReader(waitsForReader)
{
}

void LogWriter::Add(const BString& line)
{
    std::lock_guard<std::mutex> locker(fLock);
    if (fEnding || !fWrites)
        return;
    // The note about earlier drops goes in ahead of this line, so both must fit. With 1048570
    // bytes queued, a 10-byte line would make 1048580, over the limit of 1048576, and is counted
    // as dropped.
    size_t needed = line.Length();
    if (fDropped > 0)
        needed += DroppedNote(fDropped).Length();
    if (fQueued + needed > kQueueLimit) {
        fDropped++;
        return;
    }
    if (fDropped > 0)
        _QueueDroppedNote();
    _Queue(line);
}

bool LogWriter::Flush(bigtime_t timeout)
{
    std::unique_lock<std::mutex> locker(fLock);
    // Dropped lines count as pending until their note is written. A writer that can write no more
    // ends the wait too.
    return fChanged.wait_for(locker, std::chrono::microseconds(timeout),
                             [this]() { return (fQueued == 0 && fDropped == 0) || !fWrites; });
}

void LogWriter::End(bigtime_t timeout)
{
    Flush(timeout);
    std::lock_guard<std::mutex> locker(fLock);
    // Add refuses lines from here on, but _Run still writes what is queued before it returns.
    fEnding = true;
    fChanged.notify_all();
}

bool LogWriter::Writes() const
{
    std::lock_guard<std::mutex> locker(fLock);
    return fWrites;
}

void LogWriter::_Run()
{
    std::unique_lock<std::mutex> locker(fLock);
    bool open = true;
    if (fWaitsForReader) {
        locker.unlock();
        open = fFile->WaitForReader() == B_OK;
        locker.lock();
    }
    while (open) {
        fChanged.wait(locker, [this]() { return !fQueue.empty() || fDropped > 0 || fEnding; });
        if (fQueue.empty()) {
            // Everything before the dropped lines is written: the note takes their place.
            if (fDropped == 0)
                return;
            _QueueDroppedNote();
        }
        // Copied and removed before unlocking, since Add may change the deque during the write.
        BString line = fQueue.front();
        fQueue.pop_front();
        locker.unlock();
        fFile->Write(line);
        open = fFile->IsOpen();
        locker.lock();
        // Subtracted only after the write, so that Flush does not take a line still on its way to
        // the file for a written one.
        fQueued -= line.Length();
        fChanged.notify_all();
    }
    // Nothing more can be written: what waits is let go.
    fWrites = false;
    fQueue.clear();
    fQueued = 0;
    fDropped = 0;
    fChanged.notify_all();
}

void LogWriter::_QueueDroppedNote()
{
    _Queue(DroppedNote(fDropped));
    fDropped = 0;
}

void LogWriter::_Queue(const BString& line)
{
    fQueue.push_back(line);
    fQueued += line.Length();
    fChanged.notify_all();
}
