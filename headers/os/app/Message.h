// BMessage: a command code ("what") and named, typed fields, each holding one or more items
// of one type. Messages are what loopers queue, what messengers carry between applications,
// and, with a stack of specifier messages, the platform's scripting requests.
//
// Ownership: pointers returned by FindData and FindString(const char**) point into the
// message and stay valid until the field is changed or the message is emptied or destroyed.
// Every other Find copies into the caller's variable. Add and Replace copy what they are given.
#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <memory>
#include <vector>

#include <AppDefs.h>
#include <Flattenable.h>
#include <OS.h>
#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

class BHandler;
class BMessenger;
struct entry_ref;

namespace BPrivate {
class MessageFlattener;
class MessagePrivate;
class ReplyTarget;
} // namespace BPrivate

// Specifier forms of scripting requests; applications define their own above B_SPECIFIERS_END.
enum
{
    B_NO_SPECIFIER = 0,
    B_DIRECT_SPECIFIER = 1,
    B_INDEX_SPECIFIER,
    B_REVERSE_INDEX_SPECIFIER,
    B_RANGE_SPECIFIER,
    B_REVERSE_RANGE_SPECIFIER,
    B_NAME_SPECIFIER,
    B_ID_SPECIFIER,

    B_SPECIFIERS_END = 128
};

#define B_FIELD_NAME_LENGTH 255
#define B_PROPERTY_NAME_LENGTH 255

class BMessage
{
public:
    uint32 what;

    BMessage();
    BMessage(uint32 what);
    // A copy carries what, the fields and the current specifier, but not the delivery state:
    // the copy was not delivered and nobody waits for its reply.
    BMessage(const BMessage& other);
    // Sends B_NO_REPLY first when a sender still waits for an answer that never came.
    virtual ~BMessage();
    // Replaces what, the fields and the current specifier; keeps this message's own delivery
    // state.
    BMessage& operator=(const BMessage& other);

    // Fields
    status_t GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
                     int32* countFound = NULL) const;
    status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = NULL) const;
    status_t GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const;
    status_t GetInfo(const char* name, type_code* typeFound, int32* countFound,
                     bool* fixedSize) const;
    int32 CountNames(type_code type) const;
    bool IsEmpty() const;
    bool IsSystem() const;
    bool IsReply() const;
    void PrintToStream() const;
    status_t Rename(const char* oldEntry, const char* newEntry);

    // Delivery
    bool WasDelivered() const;
    bool IsSourceWaiting() const;
    bool IsSourceRemote() const;
    // Asynchronous replies and drag and drop are not carried here: Previous() is always
    // NULL and WasDropped() always false.
    const BMessage* Previous() const;
    bool WasDropped() const;

    // Replies go back the way the message came (see the delivery layer); a handler or
    // messenger named as replyTo is not used.
    status_t SendReply(uint32 command, BHandler* replyTo = NULL);
    status_t SendReply(BMessage* reply, BHandler* replyTo = NULL,
                       bigtime_t timeout = B_INFINITE_TIMEOUT);
    status_t SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout = B_INFINITE_TIMEOUT);
    // Nobody answers a reply here: replyToReply comes back as an empty B_NO_REPLY message.
    status_t SendReply(uint32 command, BMessage* replyToReply);
    status_t SendReply(BMessage* reply, BMessage* replyToReply,
                       bigtime_t sendTimeout = B_INFINITE_TIMEOUT,
                       bigtime_t replyTimeout = B_INFINITE_TIMEOUT);

    // Flattening. Unflatten(const char*) trusts the buffer to hold the whole message that
    // its header announces; input from outside goes through BPrivate::UnflattenMessage
    // (MessageFormat.h), which is given the size received.
    ssize_t FlattenedSize() const;
    status_t Flatten(char* buffer, ssize_t size) const;
    status_t Unflatten(const char* flatBuffer);

    // Specifiers: a stack in the field "specifiers"; the last added is the current one.
    status_t AddSpecifier(const char* property);
    status_t AddSpecifier(const char* property, int32 index);
    status_t AddSpecifier(const char* property, int32 index, int32 range);
    status_t AddSpecifier(const char* property, const char* name);
    status_t AddSpecifier(const BMessage* specifier);
    status_t SetCurrentSpecifier(int32 index);
    // index is written even when there is no current specifier (-1 then). property is
    // filled only when specifier is given, and then points into *specifier; what always.
    status_t GetCurrentSpecifier(int32* index, BMessage* specifier = NULL, int32* what = NULL,
                                 const char** property = NULL) const;
    bool HasSpecifiers() const;
    status_t PopSpecifier();

    // Adding data
    status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                     bool isFixedSize = true, int32 count = 1);
    status_t AddBool(const char* name, bool value);
    status_t AddInt8(const char* name, int8 value);
    status_t AddInt16(const char* name, int16 value);
    status_t AddInt32(const char* name, int32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddFloat(const char* name, float value);
    status_t AddDouble(const char* name, double value);
    status_t AddString(const char* name, const char* string);
    status_t AddString(const char* name, const BString& string);
    status_t AddPoint(const char* name, BPoint point);
    status_t AddRect(const char* name, BRect rect);
    // A reference to a file (its device, folder and name); B_BAD_VALUE for NULL.
    status_t AddRef(const char* name, const entry_ref* ref);
    status_t AddMessage(const char* name, const BMessage* message);
    // A messenger to a looper of this process or of another one; the process that finds it
    // can send through it (MessengerPrivate.h has the form it takes).
    status_t AddMessenger(const char* name, BMessenger messenger);
    status_t AddPointer(const char* name, const void* pointer);
    // The object's bytes under its own type code; count is a hint, as for AddData.
    status_t AddFlat(const char* name, BFlattenable* object, int32 count = 1);

    // Removing data
    status_t RemoveData(const char* name, int32 index = 0);
    status_t RemoveName(const char* name);
    // Keeps what.
    status_t MakeEmpty();

    // Finding data
    status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
    status_t FindData(const char* name, type_code type, int32 index, const void** data,
                      ssize_t* numBytes) const;
    status_t FindBool(const char* name, bool* value) const;
    status_t FindBool(const char* name, int32 index, bool* value) const;
    status_t FindInt8(const char* name, int8* value) const;
    status_t FindInt8(const char* name, int32 index, int8* value) const;
    status_t FindInt16(const char* name, int16* value) const;
    status_t FindInt16(const char* name, int32 index, int16* value) const;
    status_t FindInt32(const char* name, int32* value) const;
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    status_t FindInt64(const char* name, int64* value) const;
    status_t FindInt64(const char* name, int32 index, int64* value) const;
    status_t FindFloat(const char* name, float* value) const;
    status_t FindFloat(const char* name, int32 index, float* value) const;
    status_t FindDouble(const char* name, double* value) const;
    status_t FindDouble(const char* name, int32 index, double* value) const;
    status_t FindString(const char* name, const char** string) const;
    status_t FindString(const char* name, int32 index, const char** string) const;
    status_t FindString(const char* name, BString* string) const;
    status_t FindString(const char* name, int32 index, BString* string) const;
    status_t FindPoint(const char* name, BPoint* point) const;
    status_t FindPoint(const char* name, int32 index, BPoint* point) const;
    status_t FindRect(const char* name, BRect* rect) const;
    status_t FindRect(const char* name, int32 index, BRect* rect) const;
    status_t FindRef(const char* name, entry_ref* ref) const;
    status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
    status_t FindMessage(const char* name, BMessage* message) const;
    status_t FindMessage(const char* name, int32 index, BMessage* message) const;
    // An invalid messenger on failure; B_BAD_DATA when the item is not a messenger's form.
    status_t FindMessenger(const char* name, BMessenger* messenger) const;
    status_t FindMessenger(const char* name, int32 index, BMessenger* messenger) const;
    status_t FindPointer(const char* name, void** pointer) const;
    status_t FindPointer(const char* name, int32 index, void** pointer) const;
    // The field's type must be one that the object allows (B_BAD_TYPE otherwise); the object
    // then unflattens itself from the item.
    status_t FindFlat(const char* name, BFlattenable* object) const;
    status_t FindFlat(const char* name, int32 index, BFlattenable* object) const;

    // Replacing data
    status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
    status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
                         ssize_t numBytes);
    status_t ReplaceBool(const char* name, bool value);
    status_t ReplaceBool(const char* name, int32 index, bool value);
    status_t ReplaceInt8(const char* name, int8 value);
    status_t ReplaceInt8(const char* name, int32 index, int8 value);
    status_t ReplaceInt16(const char* name, int16 value);
    status_t ReplaceInt16(const char* name, int32 index, int16 value);
    status_t ReplaceInt32(const char* name, int32 value);
    status_t ReplaceInt32(const char* name, int32 index, int32 value);
    status_t ReplaceInt64(const char* name, int64 value);
    status_t ReplaceInt64(const char* name, int32 index, int64 value);
    status_t ReplaceFloat(const char* name, float value);
    status_t ReplaceFloat(const char* name, int32 index, float value);
    status_t ReplaceDouble(const char* name, double value);
    status_t ReplaceDouble(const char* name, int32 index, double value);
    status_t ReplaceString(const char* name, const char* string);
    status_t ReplaceString(const char* name, int32 index, const char* string);
    status_t ReplaceString(const char* name, const BString& string);
    status_t ReplaceString(const char* name, int32 index, const BString& string);
    status_t ReplacePoint(const char* name, BPoint point);
    status_t ReplacePoint(const char* name, int32 index, BPoint point);
    status_t ReplaceRect(const char* name, BRect rect);
    status_t ReplaceRect(const char* name, int32 index, BRect rect);
    status_t ReplaceRef(const char* name, const entry_ref* ref);
    status_t ReplaceRef(const char* name, int32 index, const entry_ref* ref);
    status_t ReplaceMessage(const char* name, const BMessage* message);
    status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);
    status_t ReplaceMessenger(const char* name, BMessenger messenger);
    status_t ReplaceMessenger(const char* name, int32 index, BMessenger messenger);
    status_t ReplacePointer(const char* name, const void* pointer);
    status_t ReplacePointer(const char* name, int32 index, const void* pointer);
    status_t ReplaceFlat(const char* name, const BFlattenable* object);
    status_t ReplaceFlat(const char* name, int32 index, const BFlattenable* object);

    // Presence tests and value-returning lookups, kept for old code: they cannot tell a
    // missing field from a zero value.
    bool HasData(const char* name, type_code type, int32 index = 0) const;
    bool HasBool(const char* name, int32 index = 0) const;
    bool HasInt8(const char* name, int32 index = 0) const;
    bool HasInt16(const char* name, int32 index = 0) const;
    bool HasInt32(const char* name, int32 index = 0) const;
    bool HasInt64(const char* name, int32 index = 0) const;
    bool HasFloat(const char* name, int32 index = 0) const;
    bool HasDouble(const char* name, int32 index = 0) const;
    bool HasString(const char* name, int32 index = 0) const;
    bool HasPoint(const char* name, int32 index = 0) const;
    bool HasRect(const char* name, int32 index = 0) const;
    bool HasRef(const char* name, int32 index = 0) const;
    bool HasMessage(const char* name, int32 index = 0) const;
    bool HasMessenger(const char* name, int32 index = 0) const;
    bool HasPointer(const char* name, int32 index = 0) const;
    // Whether the item is there under a type that the object allows.
    bool HasFlat(const char* name, const BFlattenable* object) const;
    bool HasFlat(const char* name, int32 index, const BFlattenable* object) const;

    bool FindBool(const char* name, int32 index = 0) const;
    int8 FindInt8(const char* name, int32 index = 0) const;
    int16 FindInt16(const char* name, int32 index = 0) const;
    int32 FindInt32(const char* name, int32 index = 0) const;
    int64 FindInt64(const char* name, int32 index = 0) const;
    float FindFloat(const char* name, int32 index = 0) const;
    double FindDouble(const char* name, int32 index = 0) const;
    // NULL when there is no such string.
    const char* FindString(const char* name, int32 index = 0) const;
    // (0, 0) and an invalid rectangle when there is no such field.
    BPoint FindPoint(const char* name, int32 index = 0) const;
    BRect FindRect(const char* name, int32 index = 0) const;

private:
    friend class BPrivate::MessagePrivate;
    friend class BPrivate::MessageFlattener;

    struct Field;

    Field* _FindField(const char* name);
    const Field* _FindField(const char* name) const;
    status_t _FindItem(const char* name, type_code type, int32 index, const void** data,
                       ssize_t* numBytes) const;
    template <typename Type>
    status_t _FindValue(const char* name, type_code type, int32 index, Type* value) const;
    status_t _CheckItem(type_code type, const void* data, ssize_t numBytes) const;
    status_t _CheckGrowth(size_t extraBytes, int32 extraItems) const;
    status_t _SendReply(BMessage* reply);
    status_t _FlatItemType(const char* name, int32 index, const BFlattenable* object,
                           type_code* type) const;
    int32 _CountSpecifiers() const;
    void _RemoveField(size_t fieldIndex);
    void _ClampCurrentSpecifier();
    void _CopyContents(const BMessage& other);

    std::vector<Field> fFields;
    // The flattened size and the number of items, kept current so that every message stays
    // within the bounds that the flattened form allows.
    size_t fFlattenedSize;
    int32 fItemCount;
    int32 fCurrentSpecifier;
    bool fIsReply;

    std::shared_ptr<BPrivate::ReplyTarget> fReplyTarget;
    bool fWasDelivered;
    bool fReplySent;
};

#endif // _MESSAGE_H
