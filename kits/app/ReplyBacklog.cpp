/*
 * Holds the unsent ends of replies with their sockets and sends them on as the sockets take more.
 * One round is AddDescriptors(), a poll by the caller, then Write() with the same entries, which
 * are matched to the rests by position. fLock guards the list, and the backlog owns each socket in
 * it until it closes it.
 */
#include <ReplyBacklog.h>

#include <algorithm>
#include <unistd.h>

#include <LinkFrame.h>

namespace BPrivate {

ReplyBacklog::ReplyBacklog(std::shared_ptr<ListenerWakeUp> wakeUp)
    : fWakeUp(std::move(wakeUp)), fTotalSize(0), fClosed(false)
{
}

ReplyBacklog::~ReplyBacklog()
{
    Close();
}

bool ReplyBacklog::Add(int socket, const char* rest, size_t size)
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (!fClosed && fTotalSize + size <= kMaxTotalSize) {
            fRests.push_back(
                {socket, std::vector<char>(rest, rest + size), 0, system_time() + kStallTimeout});
            fTotalSize += size;
            socket = -1;
        }
    }
    if (socket >= 0) {
        close(socket);
        return false;
    }
    // The listener's next wait watches the new socket.
    fWakeUp->Signal();
    return true;
}

void ReplyBacklog::Close()
{
    std::lock_guard<std::mutex> guard(fLock);
    fClosed = true;
    for (Rest& rest : fRests)
        close(rest.socket);
    fRests.clear();
    fTotalSize = 0;
}

void ReplyBacklog::AddDescriptors(std::vector<pollfd>* descriptors, bigtime_t* deadline)
{
    std::lock_guard<std::mutex> guard(fLock);
    for (const Rest& rest : fRests) {
        descriptors->push_back({rest.socket, POLLOUT, 0});
        *deadline = std::min(*deadline, rest.deadline);
    }
}

size_t ReplyBacklog::Write(const pollfd* descriptors, size_t count)
{
    bigtime_t now = system_time();
    size_t released = 0;
    std::lock_guard<std::mutex> guard(fLock);
    // Rests are only added at the end meanwhile: the first count are the ones polled.
    size_t kept = 0;
    for (size_t i = 0; i < fRests.size(); i++) {
        Rest& rest = fRests[i];
        bool done = false;
        if (i < count && descriptors[i].revents != 0) {
            ssize_t written = WriteSome(rest.socket, rest.data.data() + rest.written,
                                        rest.data.size() - rest.written);
            // Progress renews the deadline: a slow reader is kept, one that takes nothing for
            // kStallTimeout is dropped.
            if (written > 0) {
                rest.written += written;
                rest.deadline = now + kStallTimeout;
            }
            done = written < 0 || rest.written == rest.data.size();
        }
        if (done || now >= rest.deadline) {
            close(rest.socket);
            // The whole size goes at once: a rest of 1000 bytes with 900 sent still took 1000 of
            // the limit.
            fTotalSize -= rest.data.size();
            released += rest.data.size();
            continue;
        }
        // Moves a kept rest down over closed ones: if the second of three is done, the third goes
        // to index 1.
        if (kept != i)
            fRests[kept] = std::move(rest);
        kept++;
    }
    fRests.resize(kept);
    return released;
}

} // namespace BPrivate
