// The flattened form of a BMessenger: the item of a B_MESSENGER_TYPE field, with which
// another process can reach the messenger's target.
//
// Little-endian, kMinFlatMessengerSize (22) bytes at least:
//   offset  size  content
//   0       4     the target's team (process id), int32; -1 for an invalid messenger
//   4       8     the token of the target looper in that team, int64; 0 names the
//                 application looper there, which takes the message as any from outside
//   12      8     the handler's token, int64; 0 for none
//   20      1     flags: bit 0 = the looper's preferred handler; other bits must be 0
//   21      N+1   the signature the team is registered under, lower-case, NUL-terminated;
//                 empty when it has none (the messenger then reaches nothing from another
//                 process)
// A reader refuses (B_BAD_DATA) any other size or flag bits, and a signature that is not an
// application's (IsValidApplicationSignature) or that lacks its NUL.
#ifndef _MESSENGER_PRIVATE_H
#define _MESSENGER_PRIVATE_H

#include <string>

#include <Messenger.h>

namespace BPrivate {

const size_t kMinFlatMessengerSize = 22;

class MessengerPrivate
{
public:
    static std::string Flatten(const BMessenger& messenger);
    // On an error *messenger is left invalid.
    static status_t Unflatten(const void* data, size_t size, BMessenger* messenger);
};

} // namespace BPrivate

#endif // _MESSENGER_PRIVATE_H
