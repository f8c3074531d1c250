// How much of an application other processes may fill.
//
// Two things are counted: the messages from other processes that wait in loopers' queues
// (the application's, and a window's once the application has handed one on), in all and
// per sending process, and the bytes of large frames, from the moment the listener has read
// a frame's header until its message is taken off a queue. While the queues hold
// kMaxQueuedMessages, or kMaxQueuedPerPeer of one peer, the listener reads no new
// connection (of that peer; its senders wait, see LinkFrame.h); a large frame that does not
// fit in kMaxLargeFrameBytes waits unread until one that does is taken. Small frames, read
// whole at once, take no bytes: the count of queued messages and of connections bounds
// them.
//
// Messages count themselves in and out through their reply target (RemoteReplyTarget),
// on whichever looper's thread queues or takes them; the listener asks to be woken when
// room appears.
#ifndef _REMOTE_QUEUE_BUDGET_H
#define _REMOTE_QUEUE_BUDGET_H

#include <atomic>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <vector>

#include <ListenerWakeUp.h>
#include <SupportDefs.h>

namespace BPrivate {

class RemoteQueueBudget
{
public:
    // A request of one peer waits behind at most this many messages of a peer that floods
    // (each may take long: a change that the dock saves takes from half a millisecond to
    // several); two are enough to keep the application busy while the sender waits for
    // room. Many peers that flood together fill kMaxQueuedMessages at most.
    static constexpr int32 kMaxQueuedPerPeer = 2;
    static constexpr int32 kMaxQueuedMessages = 16;
    static constexpr size_t kMaxLargeFrameBytes = 32 * 1024 * 1024;
    // Frames up to this size (header included) are small.
    static constexpr size_t kSmallFrameSize = 4096;

    explicit RemoteQueueBudget(std::shared_ptr<ListenerWakeUp> wakeUp);

    // Any thread: a message of that frame size from peer was queued, or taken off its
    // queue.
    void MessageQueued(pid_t peer, size_t frameSize);
    void MessageTaken(pid_t peer, size_t frameSize);
    // Any thread: a large frame's memory was given back to the allocator.
    void LargeFrameFreed();

    // The listener's side.
    bool HasRoomFor(pid_t peer) const;
    // True when ReserveFrame() would take a frame of that size now.
    bool Fits(size_t frameSize) const;
    // True when a frame of that size may be read now (small ones always may); its bytes
    // are then taken until ReleaseFrame().
    bool ReserveFrame(size_t frameSize);
    void ReleaseFrame(size_t frameSize);
    // Asks for a wake-up when a message is taken or bytes are given back.
    void WantRoom();
    // True once after LargeFrameFreed().
    bool TakeTrimRequest();

private:
    static bool IsLarge(size_t frameSize) { return frameSize > kSmallFrameSize; }
    // One frame of the largest size always fits alone.
    static bool FitsWith(size_t reserved, size_t frameSize)
    {
        return !IsLarge(frameSize) || reserved == 0 || reserved + frameSize <= kMaxLargeFrameBytes;
    }
    void _Released();

    struct PeerCount
    {
        pid_t peer;
        int32 count;
    };

    // The peer's count, NULL when it has nothing queued; fLock held.
    PeerCount* _Find(pid_t peer);
    const PeerCount* _Find(pid_t peer) const;

    std::shared_ptr<ListenerWakeUp> fWakeUp;
    mutable std::mutex fLock;
    int32 fQueuedMessages;
    // Only the peers with messages queued: a few, looked up for every message, so a short
    // list that keeps its room rather than a map that allocates.
    std::vector<PeerCount> fQueuedByPeer;
    std::atomic<size_t> fLargeFrameBytes;
    std::atomic<bool> fRoomWanted;
    std::atomic<bool> fTrimWanted;
};

} // namespace BPrivate

#endif // _REMOTE_QUEUE_BUDGET_H
