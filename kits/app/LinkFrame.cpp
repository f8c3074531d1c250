/*
 * Turns messages into frames for a stream socket and back, and moves the bytes under a deadline.
 * BuildLinkFrame() writes a header, an optional target block and the flattened message, which
 * ParseLinkFrameHeader() and SplitLinkFramePayload() take apart in that order. Sends and receives
 * are non-blocking and leave the sleeping to WaitFor(), which a quit signal also ends.
 * ReadLinkFrame() and WaitForDelivery() read the two kinds of answer: a reply, or a bare
 * acknowledgement.
 */
#include <LinkFrame.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

#include <BriefWatch.h>
#include <Message.h>
#include <MessageFormat.h>
#include <QuitSignal.h>

namespace BPrivate {

namespace {

// What the first receive of a frame asks for: more than a scripting message needs.
const size_t kFirstReceiveSize = 4096;

// Least significant byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02
// 01.
void WriteUInt32(char* buffer, uint32 value)
{
    for (int i = 0; i < 4; i++)
        buffer[i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

uint32 ReadUInt32(const void* data)
{
    const uint8* bytes = static_cast<const uint8*>(data);
    // The top byte is widened to unsigned before its shift, as a value of 0x80 or more shifted by
    // 24 would not fit an int.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32>(bytes[3]) << 24);
}

void WriteInt64(char* buffer, int64 value)
{
    // The low half goes first. Going through unsigned keeps the sign out of the shift below: -1
    // becomes eight bytes of 0xff.
    WriteUInt32(buffer, static_cast<uint32>(static_cast<uint64>(value)));
    WriteUInt32(buffer + 4, static_cast<uint32>(static_cast<uint64>(value) >> 32));
}

int64 ReadInt64(const char* data)
{
    return static_cast<int64>(ReadUInt32(data) | (static_cast<uint64>(ReadUInt32(data + 4)) << 32));
}

// Waits for the socket to become ready for events until deadline. B_CANCELED once a quit
// signal has come (QuitSignal.h).
status_t WaitFor(int socket, short events, bigtime_t deadline)
{
    for (;;) {
        int timeout = -1;
        if (deadline != B_INFINITE_TIMEOUT) {
            bigtime_t left = deadline - system_time();
            if (left <= 0)
                return B_TIMED_OUT;
            // Rounded up to whole milliseconds: 1 microsecond left gives 1, and 1500 give 2.
            // Rounded down, the last fraction would make poll() return at once and the loop spin.
            // A wait beyond INT_MAX milliseconds is cut short, and the next round goes on with the
            // rest.
            timeout = static_cast<int>(std::min<bigtime_t>((left + 999) / 1000, INT_MAX));
        }
        pollfd descriptors[2] = {{socket, events, 0}, {QuitSignalDescriptor(), POLLIN, 0}};
        int result = poll(descriptors, 2, timeout);
        // Looked at before the result, so that a quit signal wins over a ready socket as well as
        // over an interrupted poll().
        if (QuitSignalNoted())
            return B_CANCELED;
        // A hang-up or an error on the socket counts as ready too; the caller's next send or
        // receive finds out which it was.
        if (result > 0)
            return B_OK;
        if (result < 0 && errno != EINTR)
            return B_BAD_PORT_ID;
    }
}

bool IsReadable(int socket)
{
    pollfd descriptor = {socket, POLLIN, 0};
    return poll(&descriptor, 1, 0) != 0;
}

// Receives the next part of an answer into data: the number of bytes, 0 at the end of the
// stream, or a status (B_INTERRUPTED: a reset before any answer, see LinkFrame.h). The
// first part is watched for a moment before the thread sleeps: a local answer usually
// comes sooner than a sleeping thread would be woken for it (BriefWatch.h).
ssize_t ReceiveAnswer(int socket, char* data, size_t size, bigtime_t deadline, bool first)
{
    bool ready = first && WatchBriefly([socket] { return IsReadable(socket); }, deadline);
    for (;;) {
        if (!ready) {
            status_t status = WaitFor(socket, POLLIN, deadline);
            if (status != B_OK)
                return status;
        }
        // The brief watch vouches for one attempt only: if recv() then finds nothing, the next
        // round sleeps in WaitFor().
        ready = false;
        ssize_t count = recv(socket, data, size, MSG_DONTWAIT);
        if (count >= 0)
            return count;
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
            continue;
        return first && errno == ECONNRESET ? static_cast<status_t>(B_INTERRUPTED) : B_BAD_PORT_ID;
    }
}

} // namespace

status_t BuildLinkFrame(const BMessage& message, uint32 flags, std::vector<char>* buffer,
                        const LinkTarget* target)
{
    if (buffer == NULL)
        return B_BAD_VALUE;
    ssize_t size = message.FlattenedSize();
    if (size <= 0 || static_cast<size_t>(size) > kMaxFlattenedSize)
        return B_BAD_VALUE;
    size_t targetSize = target != NULL ? kLinkTargetSize : 0;
    if (target != NULL)
        flags |= kLinkFrameHasTarget;
    size_t start = buffer->size();
    // Frames already in the buffer stay in front of the new one. Resizing may move the storage, so
    // the frame's address is taken only afterwards.
    buffer->resize(start + kLinkFrameHeaderSize + targetSize + size);
    char* frame = buffer->data() + start;
    WriteUInt32(frame, kLinkFrameMagic);
    WriteUInt32(frame + 4, flags);
    // This size counts the target block and the message, but not the header itself.
    WriteUInt32(frame + 8, static_cast<uint32>(targetSize + size));
    if (target != NULL) {
        char* block = frame + kLinkFrameHeaderSize;
        WriteInt64(block, target->looperToken);
        WriteInt64(block + 8, target->handlerToken);
        block[16] = target->preferred ? 1 : 0;
    }
    status_t status = message.Flatten(frame + kLinkFrameHeaderSize + targetSize, size);
    // Drops the half-written frame, so that the buffer holds just what it held before the call.
    if (status != B_OK)
        buffer->resize(start);
    return status;
}

status_t ParseLinkFrameHeader(const void* header, uint32* flags, size_t* messageSize)
{
    if (header == NULL || flags == NULL || messageSize == NULL)
        return B_BAD_VALUE;
    const char* bytes = static_cast<const char*>(header);
    if (ReadUInt32(bytes) != kLinkFrameMagic)
        return B_BAD_DATA;
    uint32 frameFlags = ReadUInt32(bytes + 4);
    if ((frameFlags & ~(kLinkFrameWantsReply | kLinkFrameHasTarget)) != 0)
        return B_BAD_DATA;
    size_t targetSize = (frameFlags & kLinkFrameHasTarget) != 0 ? kLinkTargetSize : 0;
    uint32 size = ReadUInt32(bytes + 8);
    // Bounds the size before ReadLinkFrame() makes room for it. The target block is part of the
    // size, so it is added to both limits. The results are stored only once every check has
    // passed.
    if (size < targetSize + kMessageHeaderSize || size > targetSize + kMaxFlattenedSize)
        return B_BAD_DATA;
    *flags = frameFlags;
    *messageSize = size;
    return B_OK;
}

// Expects a payload whose header passed ParseLinkFrameHeader(): its lower limit keeps the reads of
// the target block inside the payload. The message is not copied but points into the payload,
// which must outlive it.
void SplitLinkFramePayload(const char* payload, size_t size, uint32 flags, LinkTarget* target,
                           const char** message, size_t* messageSize)
{
    *target = LinkTarget();
    *message = payload;
    *messageSize = size;
    if ((flags & kLinkFrameHasTarget) == 0)
        return;
    target->looperToken = ReadInt64(payload);
    target->handlerToken = ReadInt64(payload + 8);
    target->preferred = (payload[16] & 1) != 0;
    *message = payload + kLinkTargetSize;
    *messageSize = size - kLinkTargetSize;
}

void BuildDeliveryAcknowledgement(char* header)
{
    WriteUInt32(header, kLinkFrameMagic);
    WriteUInt32(header + 4, kLinkFrameDelivered);
    WriteUInt32(header + 8, 0);
}

bigtime_t DeadlineFor(bigtime_t timeout)
{
    if (timeout <= 0)
        return system_time();
    bigtime_t now = system_time();
    // Compared by subtraction, since adding a huge timeout to the current time would overflow.
    // With now at 1000000, a timeout of 5000 ends at 1005000.
    if (timeout >= B_INFINITE_TIMEOUT - now)
        return B_INFINITE_TIMEOUT;
    return now + timeout;
}

// Returns 0 when the socket takes nothing more for now, which WriteAll() answers by waiting
// instead of failing.
ssize_t WriteSome(int socket, const void* data, size_t size)
{
    for (;;) {
        // Never SIGPIPE: a peer that hung up is a status, not the end of this process.
        ssize_t written = send(socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written >= 0)
            return written;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        return B_BAD_PORT_ID;
    }
}

status_t WriteAll(int socket, const void* data, size_t size, bigtime_t deadline, size_t* written)
{
    const char* bytes = static_cast<const char*>(data);
    size_t left = size;
    status_t status = B_OK;
    while (left > 0) {
        ssize_t count = WriteSome(socket, bytes, left);
        if (count < 0) {
            status = static_cast<status_t>(count);
            break;
        }
        bytes += count;
        left -= count;
        if (count == 0 && (status = WaitFor(socket, POLLOUT, deadline)) != B_OK)
            break;
    }
    // Told on failure too, so that the caller can see whether part of the data has already gone
    // out: 100 bytes with 40 left give 60.
    if (written != NULL)
        *written = size - left;
    return status;
}

status_t ReadAll(int socket, void* data, size_t size, bigtime_t deadline)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        ssize_t received = recv(socket, bytes, size, MSG_DONTWAIT);
        if (received > 0) {
            bytes += received;
            size -= received;
            continue;
        }
        // The stream ended before all the bytes came, which is an error even if some of them are
        // in data already.
        if (received == 0)
            return B_BAD_PORT_ID;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            status_t status = WaitFor(socket, POLLIN, deadline);
            if (status != B_OK)
                return status;
            continue;
        }
        return B_BAD_PORT_ID;
    }
    return B_OK;
}

status_t ReadLinkFrame(int socket, BMessage* message, uint32* flags, bigtime_t deadline)
{
    if (message == NULL || flags == NULL)
        return B_BAD_VALUE;
    // The first receive usually brings the whole frame at once, into a buffer on the stack
    // (a large allocation would make the allocator sort its free lists for every reply); a
    // larger frame gets the room that its header claims only once the header has arrived.
    char first[kFirstReceiveSize];
    std::vector<char> large;
    char* data = first;
    size_t capacity = sizeof(first);
    size_t received = 0;
    size_t total = 0;
    while (total == 0 || received < total) {
        ssize_t count =
            ReceiveAnswer(socket, data + received, capacity - received, deadline, received == 0);
        if (count == 0)
            return B_BAD_PORT_ID;
        if (count < 0)
            return static_cast<status_t>(count);
        received += count;
        // A first part shorter than a header leaves total at 0, and the loop reads on. Once the
        // header is in, total is at least its size, so 0 can only mean that the size is not known
        // yet.
        if (total == 0 && received >= kLinkFrameHeaderSize) {
            size_t size;
            status_t status = ParseLinkFrameHeader(data, flags, &size);
            if (status != B_OK)
                return status;
            total = kLinkFrameHeaderSize + size;
            // Only the receives made before the size was known can bring in more than the frame;
            // what follows it has no place to go.
            if (received > total)
                return B_BAD_DATA;
            if (total > capacity) {
                // Of a frame of 10000 bytes, say, 4096 are on the stack: they are copied over, and
                // the other 5904 are received right behind them.
                large.assign(data, data + received);
                large.resize(total);
                data = large.data();
            }
            // Nothing past the frame is read.
            capacity = total;
        }
    }
    // A reply is for whoever waits on the connection: a target would mean nothing here.
    LinkTarget target;
    const char* flat;
    size_t flatSize;
    SplitLinkFramePayload(data + kLinkFrameHeaderSize, total - kLinkFrameHeaderSize, *flags,
                          &target, &flat, &flatSize);
    return UnflattenMessage(message, flat, flatSize);
}

status_t WaitForDelivery(int socket, bigtime_t deadline)
{
    // Asks for no more than one header, so that bytes after the acknowledgement stay in the
    // socket.
    char answer[kLinkFrameHeaderSize];
    size_t received = 0;
    while (received < sizeof(answer)) {
        ssize_t count = ReceiveAnswer(socket, answer + received, sizeof(answer) - received,
                                      deadline, received == 0);
        if (count == 0)
            return B_BAD_PORT_ID;
        if (count < 0)
            return static_cast<status_t>(count);
        received += count;
    }
    char acknowledgement[kLinkFrameHeaderSize];
    BuildDeliveryAcknowledgement(acknowledgement);
    return memcmp(answer, acknowledgement, sizeof(answer)) == 0 ? B_OK : B_BAD_DATA;
}

} // namespace BPrivate
