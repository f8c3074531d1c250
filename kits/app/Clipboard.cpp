// BClipboard: a lock of its own, the data as last read, and the backing that the display
// gives the clipboard's name.
#include <Clipboard.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <ClipboardBacking.h>
#include <Message.h>

namespace BPrivate {

const char* const kPrimarySelectionName = "be:primary-selection";

struct ClipboardState
{
    std::string name;
    ClipboardBacking* backing = NULL;
    std::recursive_mutex lock;
    // Written by the thread that holds the lock; read by others only to learn they do not.
    std::atomic<std::thread::id> owner{};
    int32 lockCount = 0;
    BMessage data;
    bool loaded = false;
    uint32 localCount = 0;
};

// Never deleted: a window thread may still paste while the process exits.
BClipboard* PrimarySelection()
{
    static BClipboard* sPrimary = new BClipboard(kPrimarySelectionName);
    return sPrimary;
}

} // namespace BPrivate

using BPrivate::ClipboardState;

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
    std::lock_guard<std::recursive_mutex> guard(fState->lock);
    return fState->localCount;
}

uint32 BClipboard::SystemCount() const
{
    std::lock_guard<std::recursive_mutex> guard(fState->lock);
    // The backing is found at the first Lock(): the display is chosen then, not at start-up.
    if (fState->backing == NULL)
        return 0;
    return fState->backing->Count();
}

bool BClipboard::Lock()
{
    fState->lock.lock();
    if (fState->lockCount++ == 0) {
        fState->owner = std::this_thread::get_id();
        if (fState->backing == NULL)
            fState->backing = BPrivate::ClipboardBackingFor(fState->name.c_str());
        fState->loaded = false;
        fState->localCount = fState->backing->Count();
    }
    return true;
}

void BClipboard::Unlock()
{
    if (!IsLocked())
        return;
    if (--fState->lockCount == 0) {
        fState->owner = std::thread::id();
        fState->data.MakeEmpty();
        fState->loaded = false;
    }
    fState->lock.unlock();
}

bool BClipboard::IsLocked() const
{
    return fState->owner.load() == std::this_thread::get_id();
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
    if (failIfChanged && fState->backing->Count() != fState->localCount)
        return B_ERROR;
    _Load();
    status_t status = fState->backing->Write(fState->data);
    fState->localCount = fState->backing->Count();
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
    fState->localCount = fState->backing->Count();
    if (fState->backing->Read(&fState->data) != B_OK)
        fState->data.MakeEmpty();
    fState->loaded = true;
}
