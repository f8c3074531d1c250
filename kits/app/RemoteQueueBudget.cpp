/*
 * Counts the queued remote messages, in total and for each peer, and the bytes that large frames
 * hold, so that callers can hold back at a limit. The message counts change under fLock, while the
 * byte count is atomic and changes without it. A caller that finds no room announces itself with
 * WantRoom(); the next release then signals the wake-up, and the caller can ask again.
 */
#include <RemoteQueueBudget.h>

namespace BPrivate {

RemoteQueueBudget::RemoteQueueBudget(std::shared_ptr<ListenerWakeUp> wakeUp)
    : fWakeUp(std::move(wakeUp)), fQueuedMessages(0), fLargeFrameBytes(0), fRoomWanted(false),
      fTrimWanted(false)
{
    // Messages handed on from one looper to another may count twice for a moment.
    fQueuedByPeer.reserve(2 * kMaxQueuedMessages);
}

void RemoteQueueBudget::MessageQueued(pid_t peer, size_t frameSize)
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        fQueuedMessages++;
        if (PeerCount* found = _Find(peer))
            found->count++;
        else
            fQueuedByPeer.push_back({peer, 1});
    }
    // Small frames stay out of the byte count, so each place that adds or subtracts makes the same
    // IsLarge() test; otherwise the total would drift.
    if (IsLarge(frameSize))
        fLargeFrameBytes.fetch_add(frameSize);
}

void RemoteQueueBudget::MessageTaken(pid_t peer, size_t frameSize)
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        fQueuedMessages--;
        PeerCount* found = _Find(peer);
        // At zero the last entry moves into the gap, so lookups walk over peers with queued
        // messages alone. With counts 1, 4 and 2, taking the first peer's message leaves 2 and 4.
        if (found != NULL && --found->count <= 0) {
            *found = fQueuedByPeer.back();
            fQueuedByPeer.pop_back();
        }
    }
    if (IsLarge(frameSize))
        fLargeFrameBytes.fetch_sub(frameSize);
    _Released();
}

void RemoteQueueBudget::LargeFrameFreed()
{
    fTrimWanted.store(true);
    fWakeUp->Signal();
}

bool RemoteQueueBudget::HasRoomFor(pid_t peer) const
{
    std::lock_guard<std::mutex> guard(fLock);
    if (fQueuedMessages >= kMaxQueuedMessages)
        return false;
    const PeerCount* found = _Find(peer);
    return found == NULL || found->count < kMaxQueuedPerPeer;
}

bool RemoteQueueBudget::Fits(size_t frameSize) const
{
    return FitsWith(fLargeFrameBytes.load(), frameSize);
}

bool RemoteQueueBudget::ReserveFrame(size_t frameSize)
{
    if (!IsLarge(frameSize))
        return true;
    // A failed exchange loads the current total into reserved, and the limit is tested again: two
    // callers cannot both take the last room.
    size_t reserved = fLargeFrameBytes.load();
    do {
        if (!FitsWith(reserved, frameSize))
            return false;
    } while (!fLargeFrameBytes.compare_exchange_weak(reserved, reserved + frameSize));
    return true;
}

void RemoteQueueBudget::ReleaseFrame(size_t frameSize)
{
    if (!IsLarge(frameSize))
        return;
    fLargeFrameBytes.fetch_sub(frameSize);
    _Released();
}

void RemoteQueueBudget::WantRoom()
{
    fRoomWanted.store(true);
}

bool RemoteQueueBudget::TakeTrimRequest()
{
    return fTrimWanted.exchange(false);
}

RemoteQueueBudget::PeerCount* RemoteQueueBudget::_Find(pid_t peer)
{
    for (PeerCount& entry : fQueuedByPeer) {
        if (entry.peer == peer)
            return &entry;
    }
    return NULL;
}

const RemoteQueueBudget::PeerCount* RemoteQueueBudget::_Find(pid_t peer) const
{
    return const_cast<RemoteQueueBudget*>(this)->_Find(peer);
}

void RemoteQueueBudget::_Released()
{
    // Most messages are taken while nobody waits for room: no system call then.
    if (fRoomWanted.load() && fRoomWanted.exchange(false))
        fWakeUp->Signal();
}

} // namespace BPrivate
