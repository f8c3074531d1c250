// A mutex for the little state that threads truly share (the font cache, the offscreen
// snapshot file, a clipboard's owner). It is not recursive: code that locks it twice on one
// thread is wrong, and rather than deadlock in silence a debug build stops there through
// debugger().
#ifndef _BE_PLAIN_MUTEX_H
#define _BE_PLAIN_MUTEX_H

#include <atomic>
#include <mutex>
#include <thread>

#include <OS.h>

namespace BPrivate {

class PlainMutex
{
public:
    PlainMutex() = default;
    PlainMutex(const PlainMutex&) = delete;
    PlainMutex& operator=(const PlainMutex&) = delete;

    void lock()
    {
#if DEBUG
        if (fHolder.load(std::memory_order_relaxed) == std::this_thread::get_id())
            debugger("PlainMutex: the thread that holds the lock locks it again");
#endif
        fMutex.lock();
#if DEBUG
        fHolder.store(std::this_thread::get_id(), std::memory_order_relaxed);
#endif
    }

    void unlock()
    {
#if DEBUG
        fHolder.store(std::thread::id(), std::memory_order_relaxed);
#endif
        fMutex.unlock();
    }

private:
    std::mutex fMutex;
#if DEBUG
    // Only the holder compares equal to itself here, so a relaxed read by another thread
    // can never mistake itself for the holder.
    std::atomic<std::thread::id> fHolder{};
#endif
};

} // namespace BPrivate

#endif // _BE_PLAIN_MUTEX_H
