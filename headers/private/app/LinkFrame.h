// Messages on an application socket.
//
// A frame is a 12-byte header, then an optional target, then a flattened message
// (MessageFormat.h):
//   offset  size  content (little-endian)
//   0       4     kLinkFrameMagic
//   4       4     flags: kLinkFrameWantsReply when the sender waits on the connection for
//                 one reply frame, kLinkFrameHasTarget when a target comes first,
//                 kLinkFrameDelivered in a delivery acknowledgement (below); other bits
//                 must be 0
//   8       4     size of what follows (the target, then the message), at most
//                 kMaxFlattenedSize + kLinkTargetSize (0 in an acknowledgement, which
//                 nothing follows)
// The target, kLinkTargetSize (17) bytes, names the looper of the receiving process that
// the message is for (a messenger to it came from that process, in a B_MESSENGER_TYPE
// field): its token (int64), the handler's token (int64, 0 for none) and flags (1 byte: bit
// 0 = the looper's preferred handler, other bits 0). Without one, the message is for the
// application looper. Frames with and without a target travel on the same connections.
//
// A connection carries any number of frames, one at a time: the receiver answers a frame
// before it reads the next one, and the sender writes the next one only once it has the
// answer. A frame that wants a reply is answered by the reply, one frame back on the same
// connection (never with a target: it is for whoever waits on the connection). One that
// wants none is answered, once its message is queued, by a delivery acknowledgement: a
// lone header whose flags are kLinkFrameDelivered and whose size is 0. So a sender learns
// that its message was taken, and may go on using the connection (messengers keep one to
// each application they talk to, KeptLink.h). A sender that does not wait for the answer
// closes the connection after its frame.
//
// Either side may close a connection between frames: the receiver closes idle ones
// (AppListener.h), and a sender then writes its next frame on a new connection. A reader
// that gets anything else than the answer it waits for closes. A receiver that refuses a
// frame closes without reading all of it, and the sender sees a reset: its frame was not
// taken. A frame for a looper that the receiver no longer has is read whole and answered by
// closing the connection: the sender sees the end of the stream, its target is gone.
#ifndef _LINK_FRAME_H
#define _LINK_FRAME_H

#include <vector>

#include <OS.h>
#include <SupportDefs.h>

class BMessage;

namespace BPrivate {

const uint32 kLinkFrameMagic = 0x6b4c6542; // "BeLk"
const uint32 kLinkFrameWantsReply = 0x1;
const uint32 kLinkFrameHasTarget = 0x2;
const uint32 kLinkFrameDelivered = 0x4;
const size_t kLinkFrameHeaderSize = 12;
const size_t kLinkTargetSize = 17;

// The looper (and handler) of the receiving process that a frame is for.
struct LinkTarget
{
    int64 looperToken = 0;
    int64 handlerToken = 0;
    bool preferred = false;
};

// Appends the frame of message, for target when one is given, to buffer.
status_t BuildLinkFrame(const BMessage& message, uint32 flags, std::vector<char>* buffer,
                        const LinkTarget* target = NULL);

// Checks a frame header; gives the flags and the size of what follows it.
status_t ParseLinkFrameHeader(const void* header, uint32* flags, size_t* messageSize);

// Splits what follows a header that ParseLinkFrameHeader() accepted (size bytes, with its
// flags) into the target (looper token 0 when there is none) and the flattened message.
void SplitLinkFramePayload(const char* payload, size_t size, uint32 flags, LinkTarget* target,
                           const char** message, size_t* messageSize);

// The delivery acknowledgement, kLinkFrameHeaderSize bytes.
void BuildDeliveryAcknowledgement(char* header);

// Absolute deadline (system_time() base) for a timeout; B_INFINITE_TIMEOUT stays infinite.
bigtime_t DeadlineFor(bigtime_t timeout);

// Writes all of data to the (non-blocking) socket before deadline. B_TIMED_OUT,
// B_BAD_PORT_ID when the peer is gone; B_CANCELED when it would wait once a quit signal has
// come (QuitSignal.h), as do the reads below. *written (when given) tells how much went.
status_t WriteAll(int socket, const void* data, size_t size, bigtime_t deadline,
                  size_t* written = NULL);
// Writes what the socket takes now, without waiting: the number of bytes (0 when it takes
// none now), or B_BAD_PORT_ID when the peer is gone.
ssize_t WriteSome(int socket, const void* data, size_t size);
// Reads exactly size bytes before deadline. B_TIMED_OUT, B_BAD_PORT_ID at end of stream.
status_t ReadAll(int socket, void* data, size_t size, bigtime_t deadline);

// Reads one whole frame and rebuilds its message. B_BAD_PORT_ID when the stream ends first,
// B_INTERRUPTED when the receiver of the frame written before closed without taking it (a
// reset before any answer came), B_BAD_DATA for anything but one frame.
status_t ReadLinkFrame(int socket, BMessage* message, uint32* flags, bigtime_t deadline);

// Waits for the delivery acknowledgement of a frame that wants no reply: B_OK,
// B_BAD_PORT_ID when the receiver closed without it (it died, or its application quit,
// before queuing the message), B_INTERRUPTED when it closed without taking the frame,
// B_BAD_DATA when anything else came, B_TIMED_OUT.
status_t WaitForDelivery(int socket, bigtime_t deadline);

} // namespace BPrivate

#endif // _LINK_FRAME_H
