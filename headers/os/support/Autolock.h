// BAutolock: holds a looper's lock for the life of a scope.
//
//     BAutolock lock(window);
//     if (!lock.IsLocked())
//         return B_ERROR;   // the window is gone
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H

#include <Looper.h>

class BAutolock
{
public:
    BAutolock(BLooper* looper) : fLooper(looper), fIsLocked(looper != NULL && looper->Lock()) {}
    BAutolock(BLooper& looper) : BAutolock(&looper) {}
    ~BAutolock() { Unlock(); }

    bool IsLocked() const { return fIsLocked; }

    void Unlock()
    {
        if (fIsLocked)
            fLooper->Unlock();
        fIsLocked = false;
    }

private:
    BAutolock(const BAutolock&) = delete;
    BAutolock& operator=(const BAutolock&) = delete;

    BLooper* fLooper;
    bool fIsLocked;
};

#endif // _AUTOLOCK_H
