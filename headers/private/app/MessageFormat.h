// The flattened form of a BMessage, as it travels between applications and is stored in
// B_MESSAGE_TYPE fields (a scripting request's "specifiers", for one).
//
// Version 1. Every integer is little-endian; nothing is padded or aligned.
//
// Header, kMessageHeaderSize (24) bytes:
//   offset  size  content
//   0       4     magic, the bytes 'B' 'M' 's' 'g' (kMessageMagic read as a little-endian uint32)
//   4       2     format version, kMessageFormatVersion
//   6       2     flags: bit 0 = the message is a reply (IsReply()); other bits must be 0
//   8       4     total size of the flattened message in bytes, this header included
//   12      4     what
//   16      4     current specifier index, int32: -1 when there is none
//   20      4     field count
//
// Then, field count times, one field:
//   4       type code
//   1       flags: bit 0 = fixed size (every item has the same size); other bits must be 0
//   1       name length N, 0 to 255 (B_FIELD_NAME_LENGTH)
//   N       name bytes, no NUL among them and none after them
//   4       item count C, at least 1
//   fixed size:    4 item size S (at least 1), then C * S bytes of items
//   variable size: C times: 4 item size S_i, then S_i bytes
//
// Fields appear in the order they were added; items in their order. A string item includes
// its terminating NUL. A B_MESSAGE_TYPE item is itself a flattened message in this form; a
// B_MESSENGER_TYPE item is a messenger in the form of MessengerPrivate.h, checked when it is
// read (FindMessenger), not here.
// Other items are the bytes of the value as the sender holds it (every host we run on is
// little-endian): an int32 is 4 bytes, a bool 1, a BPoint two floats, a BRect four floats
// (left, top, right, bottom), an rgb_color red, green, blue, alpha.
//
// A reader accepts nothing else: the magic and version must match, the total size must equal
// the number of bytes received and be at most kMaxFlattenedSize, every length must fit in
// what is left, names must be unique, the type must not be B_ANY_TYPE, a message holds at
// most kMaxFieldCount fields and kMaxItemCount items, messages nest at most
// kMaxNestingDepth deep (a message without message fields has depth 1), every nested message
// is valid by the same rules, the current specifier index is -1 or the index of an item of a
// B_MESSAGE_TYPE field named "specifiers", and no byte may follow the last field. Anything
// else is B_BAD_VALUE, and the target message is left empty (what 0, no fields).
#ifndef _MESSAGE_FORMAT_H
#define _MESSAGE_FORMAT_H

#include <Message.h>

namespace BPrivate {

const uint32 kMessageMagic = 0x67734d42; // "BMsg"
const uint16 kMessageFormatVersion = 1;
const size_t kMessageHeaderSize = 24;
const uint16 kMessageReplyFlag = 0x0001;
const uint8 kFieldFixedSizeFlag = 0x01;

const size_t kMaxFlattenedSize = 16 * 1024 * 1024;
const int32 kMaxFieldCount = 4096;
const int32 kMaxItemCount = 262144;
const int32 kMaxNestingDepth = 16;

// Rebuilds message from exactly size bytes of flattened data. On any error the message is
// left empty; its delivery state is untouched either way.
status_t UnflattenMessage(BMessage* message, const void* data, size_t size);

// Reads the header at the start of data (available bytes, at least kMessageHeaderSize) and
// gives the total size that the whole flattened message has, so that a reader knows how much
// more to receive. Checks magic, version, flags and the size bound.
status_t GetFlattenedMessageSize(const void* data, size_t available, size_t* totalSize);

// The kit's own access to the fields of a message while (un)flattening.
class MessageFlattener
{
public:
    typedef BMessage::Field Field;

    static status_t Flatten(const BMessage& message, uint8* buffer, size_t size);
    static status_t Unflatten(BMessage* message, const uint8* data, size_t size);
    // Checks a flattened message that will be nested maxDepth levels deep at most.
    static status_t Check(const uint8* data, size_t size, int32 maxDepth);
};

} // namespace BPrivate

#endif // _MESSAGE_FORMAT_H
