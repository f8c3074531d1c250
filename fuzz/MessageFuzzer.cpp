// Feeds arbitrary bytes to the bounded reader of flattened messages. Whatever it accepts
// must flatten back to exactly the bytes read and survive every accessor; whatever it refuses
// must leave the message empty.
#include <Message.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <MessageFormat.h>
#include <Messenger.h>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        fprintf(stderr, "fuzz_message: %s\n", what);
        abort();
    }
}

// Walks every field the way a handler would, nested messages included.
void Exercise(const BMessage& message)
{
    char* name;
    type_code type;
    int32 count;
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
        for (int32 item = 0; item < count; item++) {
            const void* data;
            ssize_t size;
            Check(message.FindData(name, type, item, &data, &size) == B_OK, "FindData");
            if (type == B_MESSAGE_TYPE) {
                BMessage nested;
                Check(message.FindMessage(name, item, &nested) == B_OK, "FindMessage");
            }
            if (type == B_STRING_TYPE) {
                BString string;
                Check(message.FindString(name, item, &string) == B_OK, "FindString");
            }
            if (type == B_MESSENGER_TYPE) {
                // A peer's bytes: a messenger's form or refused, never anything in between.
                BMessenger messenger;
                status_t status = message.FindMessenger(name, item, &messenger);
                Check(status == B_OK || (status == B_BAD_DATA && !messenger.IsValid()),
                      "FindMessenger");
            }
        }
    }
    int32 index;
    BMessage specifier;
    int32 what;
    const char* property;
    message.GetCurrentSpecifier(&index, &specifier, &what, &property);
    message.PrintToStream();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The dumps are exercised, not read.
    if (freopen("/dev/null", "w", stdout) == NULL)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BMessage message('prev');
    message.AddInt32("stale", 1);
    if (BPrivate::UnflattenMessage(&message, data, size) != B_OK) {
        Check(message.IsEmpty() && message.what == 0, "refused input left a half-built message");
        return 0;
    }
    Check(static_cast<size_t>(message.FlattenedSize()) == size, "FlattenedSize");
    std::vector<char> flat(size);
    Check(message.Flatten(flat.data(), flat.size()) == B_OK, "Flatten");
    Check(memcmp(flat.data(), data, size) == 0, "the round trip changed the bytes");

    BMessage copy(message);
    Exercise(copy);
    return 0;
}
