// BClipboard: the user's lock, the data as last read, and the backing that the display
// gives the clipboard's name.
#include <Clipboard.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <ClipboardBacking.h>
#include <Message.h>
#include <PlainMutex.h>

namespace BPrivate {

const char* const kPrimarySelectionName = "be:primary-selection";

struct ClipboardState
{
    std::string name;

    // Guards the fields below it up to the data, which any thread may ask about. It is held
    // briefly and never taken again by its holder: the nesting of the user's Lock() is
    // counted here rather than left to a recursive mutex, so that code re-entering the
    // clipboard's bookkeeping stops a debug build instead of slipping through.
    PlainMutex guard;
    std::condition_variable_any released;
    std::thread::id owner;
    int32 lockCount = 0;
    ClipboardBacking* backing = NULL;
    uint32 localCount = 0;

    // Touched only by the owner, which the guard made the owner after the last one let go.
    BMessage data;
    bool loaded = false;

    void SetLocalCount(uint32 count)
    {
        std::lock_guard<PlainMutex> hold(guard);
        localCount = count;
    }
};

// Never deleted: a window thread may still paste while the process exits.
BClipboard* PrimarySelection()
{
    static BClipboard* sPrimary = new BClipboard(kPrimarySelectionName);
    return sPrimary;
}

} // namespace BPrivate

using BPrivate::ClipboardState;
using BPrivate::PlainMutex;

BClipboard* be_clipboard = new BClipboard("system");

BClipboard::BClipboard(const char* name, bool transient) : fState(new ClipboardState)
{
    fState->name = name != NULL ? name : "system";
}

BClipboard::~BClipboard() {}

const char* BClipboard::Name() const
{
    return fState->name.c_str();
}

uint32 BClipboard::LocalCount() const
{
    std::lock_guard<PlainMutex> guard(fState->guard);
    return fState->localCount;
}

uint32 BClipboard::SystemCount() const
{
    std::lock_guard<PlainMutex> guard(fState->guard);
    // The backing is found at the first Lock(): the display is chosen then, not at start-up.
    if (fState->backing == NULL)
        return 0;
    return fState->backing->Count();
}

bool BClipboard::Lock()
{
    std::thread::id self = std::this_thread::get_id();
    std::unique_lock<PlainMutex> guard(fState->guard);
    if (fState->owner == self) {
        fState->lockCount++;
        return true;
    }
    fState->released.wait(guard, [this] { return fState->lockCount == 0; });
    fState->owner = self;
    fState->lockCount = 1;
    if (fState->backing == NULL)
        fState->backing = BPrivate::ClipboardBackingFor(fState->name.c_str());
    fState->localCount = fState->backing->Count();
    fState->loaded = false;
    return true;
}

void BClipboard::Unlock()
{
    std::unique_lock<PlainMutex> guard(fState->guard);
    if (fState->owner != std::this_thread::get_id())
        return;
    if (--fState->lockCount > 0)
        return;
    fState->data.MakeEmpty();
    fState->loaded = false;
    fState->owner = std::thread::id();
    guard.unlock();
    fState->released.notify_one();
}

bool BClipboard::IsLocked() const
{
    std::lock_guard<PlainMutex> guard(fState->guard);
    return fState->owner == std::this_thread::get_id();
}

status_t BClipboard::Clear()
{
    if (!IsLocked())
        return B_NOT_ALLOWED;
    fState->data.MakeEmpty();
    fState->loaded = true;
    return B_OK;
}

status_t BClipboard::Commit()
{
    return Commit(false);
}

status_t BClipboard::Commit(bool failIfChanged)
{
    if (!IsLocked())
        return B_NOT_ALLOWED;
    if (failIfChanged && fState->backing->Count() != LocalCount())
        return B_ERROR;
    _Load();
    status_t status = fState->backing->Write(fState->data);
    fState->SetLocalCount(fState->backing->Count());
    return status;
}

status_t BClipboard::Revert()
{
    if (!IsLocked())
        return B_NOT_ALLOWED;
    fState->loaded = false;
    return B_OK;
}

BMessage* BClipboard::Data() const
{
    if (!IsLocked())
        return NULL;
    _Load();
    return &fState->data;
}

void BClipboard::_Load() const
{
    if (fState->loaded)
        return;
    fState->SetLocalCount(fState->backing->Count());
    if (fState->backing->Read(&fState->data) != B_OK)
        fState->data.MakeEmpty();
    fState->loaded = true;
}
