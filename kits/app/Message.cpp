/*
 * Stores a message as named, typed fields holding raw byte items, and lets callers add, look up,
 * replace, remove and flatten them. The typed calls are thin wrappers: adds go through AddData,
 * replacements through ReplaceData and lookups through _FindItem. Adding, replacing, renaming and
 * removing keep fFlattenedSize and fItemCount in step with the fields, so the size limits are
 * checked without walking the data. Scripting specifiers are nested messages in one ordinary
 * field, with fCurrentSpecifier as a cursor into it. Replies need both a reply target and the
 * delivered mark, which MessagePrivate sets, and one message can be answered once.
 */
#include <Message.h>

#include <cstring>
#include <new>
#include <utility>

#include <MessageFormat.h>
#include <MessagePrivate.h>
#include <MessengerPrivate.h>
#include <ReplyTarget.h>

using BPrivate::kMaxFieldCount;
using BPrivate::kMaxFlattenedSize;
using BPrivate::kMaxItemCount;
using BPrivate::kMaxNestingDepth;
using BPrivate::kMessageHeaderSize;

namespace {

// Specifiers live in an ordinary field, so the general rename and remove calls can touch them too.
// That is why those calls end with _ClampCurrentSpecifier.
const char* const kSpecifiersField = "specifiers";

// Bytes a field takes in the flattened form besides its items.
size_t FieldHeaderSize(size_t nameLength, bool fixedSize)
{
    // A five-character name costs 4 + 1 + 1 + 5 + 4 = 15 bytes, or 19 in a fixed-size field.
    // AddData and _RemoveField must both use this sum, or the running total drifts away from the
    // real flattened size.
    return 4 + 1 + 1 + nameLength + 4 + (fixedSize ? 4 : 0);
}

// Bytes one item takes in the flattened form.
size_t ItemCost(bool fixedSize, size_t size)
{
    // A 6-byte item costs 10 in a variable-size field and 6 in a fixed-size one, where the extra 4
    // bytes are charged once in the field header instead.
    return size + (fixedSize ? 0 : 4);
}

// Accepts names of up to exactly B_FIELD_NAME_LENGTH bytes, the empty name included.
status_t CheckName(const char* name)
{
    if (name == NULL)
        return B_BAD_VALUE;
    // The bounded scan stops one byte past the limit, which is enough to tell that a name is too
    // long without reading the rest of it.
    if (strnlen(name, B_FIELD_NAME_LENGTH + 1) > B_FIELD_NAME_LENGTH)
        return B_BAD_VALUE;
    return B_OK;
}

std::string MakeItem(const void* data, size_t size)
{
    // data may be NULL when there are no bytes, and a string must not be constructed from a null
    // pointer.
    if (size == 0)
        return std::string();
    return std::string(static_cast<const char*>(data), size);
}

// Sizes the buffer from the running total and flattens into it. Running out of memory comes back
// as a status, so AddMessage and ReplaceMessage need no handler of their own.
status_t FlattenToString(const BMessage* message, std::string* flat)
{
    try {
        flat->resize(message->FlattenedSize());
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    }
    return message->Flatten(flat->data(), flat->size());
}

} // namespace

// #pragma mark - construction

BMessage::BMessage() : BMessage(static_cast<uint32>(0)) {}

// An empty message already counts its header in fFlattenedSize, and a current specifier of -1
// means that none is selected.
BMessage::BMessage(uint32 command)
    : what(command), fFlattenedSize(kMessageHeaderSize), fItemCount(0), fCurrentSpecifier(-1),
      fIsReply(false), fWasDelivered(false), fReplySent(false)
{
}

// The delegated constructor leaves the copy without a reply target and not delivered, and
// _CopyContents does not change that. Destroying a copy therefore never answers the sender on
// behalf of the original.
BMessage::BMessage(const BMessage& other) : BMessage(other.what)
{
    _CopyContents(other);
}

BMessage::~BMessage()
{
    // A sender blocked on this message would otherwise wait for an answer that never comes.
    if (fReplyTarget != nullptr && !fReplySent && fReplyTarget->IsSourceWaiting()) {
        fReplySent = true;
        // This message has no reply target of its own, so its destructor does not send anything in
        // turn.
        BMessage noReply(B_NO_REPLY);
        noReply.fIsReply = true;
        fReplyTarget->DeliverReply(noReply);
    }
}

// The reply target and the delivered and reply-sent flags of the destination stay as they were. A
// delivered message that is assigned new contents can still be answered.
BMessage& BMessage::operator=(const BMessage& other)
{
    if (this != &other) {
        what = other.what;
        _CopyContents(other);
    }
    return *this;
}

// Copies the fields first because that is the step that can run out of memory. Neither the copy
// constructor nor the assignment can return a status, so a failed copy shows up as a message
// without fields rather than a partly filled one.
void BMessage::_CopyContents(const BMessage& other)
{
    try {
        fFields = other.fFields;
    } catch (const std::bad_alloc&) {
        MakeEmpty();
        return;
    }
    // The totals describe the fields just copied, so they are taken over together with them
    // instead of being counted again.
    fFlattenedSize = other.fFlattenedSize;
    fItemCount = other.fItemCount;
    fCurrentSpecifier = other.fCurrentSpecifier;
    fIsReply = other.fIsReply;
}

// #pragma mark - fields

BMessage::Field* BMessage::_FindField(const char* name)
{
    for (Field& field : fFields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

const BMessage::Field* BMessage::_FindField(const char* name) const
{
    return const_cast<BMessage*>(this)->_FindField(name);
}

// index counts only the fields that match typeRequested. With an int32 field a, a string field b
// and an int32 field c, index 1 for B_INT32_TYPE gives c, while index 1 for B_ANY_TYPE gives b.
// With no match at all the result is B_BAD_TYPE and a count of 0; an index out of range gives
// B_BAD_INDEX and leaves the outputs alone.
status_t BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound,
                           type_code* typeFound, int32* countFound) const
{
    int32 matched = 0;
    for (const Field& field : fFields) {
        if (typeRequested != B_ANY_TYPE && field.type != typeRequested)
            continue;
        if (matched == index) {
            // The caller receives a pointer to the field's own name, not a copy. It must not be
            // written to or freed, and it can become invalid when the message's fields change.
            if (nameFound != NULL)
                *nameFound = const_cast<char*>(field.name.c_str());
            if (typeFound != NULL)
                *typeFound = field.type;
            if (countFound != NULL)
                *countFound = static_cast<int32>(field.items.size());
            return B_OK;
        }
        matched++;
    }
    if (matched == 0) {
        if (countFound != NULL)
            *countFound = 0;
        return B_BAD_TYPE;
    }
    return B_BAD_INDEX;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
    return GetInfo(name, typeFound, countFound, NULL);
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
    return GetInfo(name, typeFound, NULL, fixedSize);
}

// Every output is optional. For an unknown name only the count is written, as 0, so the type and
// the fixed-size flag hold nothing new unless B_OK is returned.
status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound,
                           bool* fixedSize) const
{
    if (name == NULL)
        return B_BAD_VALUE;
    const Field* field = _FindField(name);
    if (field == nullptr) {
        if (countFound != NULL)
            *countFound = 0;
        return B_NAME_NOT_FOUND;
    }
    if (typeFound != NULL)
        *typeFound = field->type;
    if (countFound != NULL)
        *countFound = static_cast<int32>(field->items.size());
    if (fixedSize != NULL)
        *fixedSize = field->fixedSize;
    return B_OK;
}

int32 BMessage::CountNames(type_code type) const
{
    int32 count = 0;
    for (const Field& field : fFields) {
        if (type == B_ANY_TYPE || field.type == type)
            count++;
    }
    return count;
}

bool BMessage::IsEmpty() const
{
    return fFields.empty();
}

// Treats what as four characters, highest byte first: an underscore and then three capital
// letters. '_ABC' passes, while '_AB1' and 'ABCD' do not.
bool BMessage::IsSystem() const
{
    if ((what >> 24) != '_')
        return false;
    for (int shift = 16; shift >= 0; shift -= 8) {
        char c = static_cast<char>((what >> shift) & 0xff);
        if (c < 'A' || c > 'Z')
            return false;
    }
    return true;
}

bool BMessage::IsReply() const
{
    return fIsReply;
}

status_t BMessage::Rename(const char* oldEntry, const char* newEntry)
{
    if (CheckName(oldEntry) != B_OK || CheckName(newEntry) != B_OK)
        return B_BAD_VALUE;
    Field* field = _FindField(oldEntry);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    // This must come before the check for a name in use, since the field would otherwise be found
    // as a conflict with itself.
    if (field->name == newEntry)
        return B_OK;
    // Names are unique within a message. Lookups stop at the first match, so a second field of the
    // same name could not be reached.
    if (_FindField(newEntry) != nullptr)
        return B_NAME_IN_USE;
    size_t newLength = strlen(newEntry);
    // Only a longer name can break the size limit. Going from a to abc asks for 2 more bytes, and
    // the item count does not change.
    if (newLength > field->name.size()) {
        status_t status = _CheckGrowth(newLength - field->name.size(), 0);
        if (status != B_OK)
            return status;
    }
    try {
        // The old name is kept for its length, which is needed after the assignment has
        // overwritten it. The total is changed last, so a failed allocation leaves it correct.
        std::string oldName = field->name;
        field->name = newEntry;
        fFlattenedSize = fFlattenedSize - oldName.size() + newLength;
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    }
    // Renaming a field to or from the specifiers name changes how many specifiers the message has.
    _ClampCurrentSpecifier();
    return B_OK;
}

// Must be called before a change is made, with the amount it would add. Both tests compare against
// the room that is left instead of adding to the totals, so a huge request cannot wrap around and
// pass. This relies on the totals being within the limits already.
status_t BMessage::_CheckGrowth(size_t extraBytes, int32 extraItems) const
{
    if (extraBytes > kMaxFlattenedSize - fFlattenedSize)
        return B_ERROR;
    if (extraItems > kMaxItemCount - fItemCount)
        return B_ERROR;
    return B_OK;
}

// Shared by AddData and ReplaceData, so both accept the same items. NULL data is allowed only
// together with a length of 0. The length is compared with the overall limit here, before any cost
// is calculated from it.
status_t BMessage::_CheckItem(type_code type, const void* data, ssize_t numBytes) const
{
    if (numBytes < 0 || (data == NULL && numBytes > 0))
        return B_BAD_VALUE;
    if (static_cast<size_t>(numBytes) > kMaxFlattenedSize)
        return B_ERROR;
    // A message field holds only valid flattened messages, so that every message can be
    // flattened and read back, and nesting stays within what a reader accepts.
    if (type == B_MESSAGE_TYPE) {
        // One level is taken off because this message will itself wrap the nested one.
        return BPrivate::MessageFlattener::Check(static_cast<const uint8*>(data), numBytes,
                                                 kMaxNestingDepth - 1);
    }
    return B_OK;
}

// #pragma mark - adding

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize, int32 count)
{
    status_t status = CheckName(name);
    if (status != B_OK)
        return status;
    if (type == B_ANY_TYPE)
        return B_BAD_TYPE;
    status = _CheckItem(type, data, numBytes);
    if (status != B_OK)
        return status;

    size_t size = static_cast<size_t>(numBytes);
    Field* field = _FindField(name);
    if (field != nullptr) {
        if (field->type != type)
            return B_BAD_TYPE;
        // Comparing with the first item is enough, because each later item had to pass this same
        // test. Reading items[0] relies on a field never being empty, which RemoveData ensures by
        // dropping the field along with its last item.
        if (field->fixedSize && field->items[0].size() != size)
            return B_BAD_VALUE;
        // An existing field has already paid for its header, so only the item itself is charged.
        size_t cost = ItemCost(field->fixedSize, size);
        status = _CheckGrowth(cost, 1);
        if (status != B_OK)
            return status;
        try {
            field->items.push_back(MakeItem(data, size));
        } catch (const std::bad_alloc&) {
            return B_NO_MEMORY;
        }
        fFlattenedSize += cost;
        fItemCount++;
        return B_OK;
    }

    // An empty fixed-size item would let a field hold items that take no room at all.
    if (isFixedSize && size == 0)
        return B_BAD_VALUE;
    // This limits the number of different names. Further items for a known name returned above and
    // are limited by the item count and the total size.
    if (static_cast<int32>(fFields.size()) >= kMaxFieldCount)
        return B_ERROR;
    size_t nameLength = strlen(name);
    // A new fixed-size field with a five-character name and a 4-byte item costs 19 + 4 = 23 bytes.
    size_t cost = FieldHeaderSize(nameLength, isFixedSize) + ItemCost(isFixedSize, size);
    status = _CheckGrowth(cost, 1);
    if (status != B_OK)
        return status;
    try {
        // The field is completed on the side and then moved in, so an exception along the way
        // cannot leave an empty field in the list.
        Field newField;
        newField.name.assign(name, nameLength);
        newField.type = type;
        newField.fixedSize = isFixedSize;
        // count is only a hint for reserving room. It is capped at 64 so that a large value does
        // not claim memory for items that may never be added; the list still grows past that when
        // needed.
        if (count > 1)
            newField.items.reserve(count < 64 ? count : 64);
        newField.items.push_back(MakeItem(data, size));
        fFields.push_back(std::move(newField));
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    }
    fFlattenedSize += cost;
    fItemCount++;
    return B_OK;
}

status_t BMessage::AddBool(const char* name, bool value)
{
    // Stored as a single byte of 0 or 1, which FindBool reads back as a uint8, so the stored form
    // does not depend on the size of bool.
    uint8 byte = value ? 1 : 0;
    return AddData(name, B_BOOL_TYPE, &byte, sizeof(byte));
}

status_t BMessage::AddInt8(const char* name, int8 value)
{
    return AddData(name, B_INT8_TYPE, &value, sizeof(value));
}

status_t BMessage::AddInt16(const char* name, int16 value)
{
    return AddData(name, B_INT16_TYPE, &value, sizeof(value));
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
    return AddData(name, B_INT32_TYPE, &value, sizeof(value));
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
    return AddData(name, B_INT64_TYPE, &value, sizeof(value));
}

status_t BMessage::AddFloat(const char* name, float value)
{
    return AddData(name, B_FLOAT_TYPE, &value, sizeof(value));
}

status_t BMessage::AddDouble(const char* name, double value)
{
    return AddData(name, B_DOUBLE_TYPE, &value, sizeof(value));
}

status_t BMessage::AddString(const char* name, const char* string)
{
    if (string == NULL)
        return B_BAD_VALUE;
    // The terminator is stored as part of the item, which lets FindString hand out a pointer to
    // the stored bytes directly. The item is variable-size, so strings of different lengths can
    // share a field.
    return AddData(name, B_STRING_TYPE, string, strlen(string) + 1, false);
}

status_t BMessage::AddString(const char* name, const BString& string)
{
    return AddData(name, B_STRING_TYPE, string.String(), string.Length() + 1, false);
}

// Stores a flattened snapshot, so later changes to the given message have no effect here. A
// message may be added to itself, because it is flattened in full before the new item goes in.
status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
    if (message == NULL)
        return B_BAD_VALUE;
    std::string flat;
    status_t status = FlattenToString(message, &flat);
    if (status != B_OK)
        return status;
    return AddData(name, B_MESSAGE_TYPE, flat.data(), flat.size(), false);
}

status_t BMessage::AddMessenger(const char* name, BMessenger messenger)
{
    std::string flat = BPrivate::MessengerPrivate::Flatten(messenger);
    return AddData(name, B_MESSENGER_TYPE, flat.data(), flat.size(), false);
}

status_t BMessage::AddPointer(const char* name, const void* pointer)
{
    // Stores the address itself, not what it points to. The caller keeps ownership, and the value
    // is only meaningful within the same address space.
    return AddData(name, B_POINTER_TYPE, &pointer, sizeof(pointer));
}

namespace {

// The bytes of object, or an error status.
status_t FlattenObject(const BFlattenable* object, std::string* flat)
{
    // AddFlat and ReplaceFlat rely on this check: they use object again only after a B_OK from
    // here.
    if (object == NULL)
        return B_BAD_VALUE;
    ssize_t size = object->FlattenedSize();
    // A negative size is taken as an error code and passed on unchanged.
    if (size < 0)
        return static_cast<status_t>(size);
    flat->resize(size);
    return object->Flatten(flat->data(), size);
}

} // namespace

status_t BMessage::AddFlat(const char* name, BFlattenable* object, int32 count)
{
    std::string flat;
    status_t status = FlattenObject(object, &flat);
    if (status != B_OK)
        return status;
    return AddData(name, object->TypeCode(), flat.data(), flat.size(), object->IsFixedSize(),
                   count);
}

// #pragma mark - removing

void BMessage::_RemoveField(size_t fieldIndex)
{
    const Field& field = fFields[fieldIndex];
    size_t cost = FieldHeaderSize(field.name.size(), field.fixedSize);
    for (const std::string& item : field.items)
        cost += ItemCost(field.fixedSize, item.size());
    // The totals are settled before the erase, because field refers to the element about to go.
    fFlattenedSize -= cost;
    fItemCount -= static_cast<int32>(field.items.size());
    fFields.erase(fFields.begin() + fieldIndex);
}

// Later items move down, so the item that was at index 2 is found at index 1 after item 1 is
// removed. Code that removes several items by index should go from the highest to the lowest.
status_t BMessage::RemoveData(const char* name, int32 index)
{
    if (name == NULL)
        return B_BAD_VALUE;
    Field* field = _FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (index < 0 || static_cast<size_t>(index) >= field->items.size())
        return B_BAD_INDEX;
    // A field is not kept without items, since AddData reads the first item of a fixed-size field.
    if (field->items.size() == 1) {
        _RemoveField(field - fFields.data());
    } else {
        fFlattenedSize -= ItemCost(field->fixedSize, field->items[index].size());
        fItemCount--;
        field->items.erase(field->items.begin() + index);
    }
    _ClampCurrentSpecifier();
    return B_OK;
}

status_t BMessage::RemoveName(const char* name)
{
    if (name == NULL)
        return B_BAD_VALUE;
    Field* field = _FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    _RemoveField(field - fFields.data());
    _ClampCurrentSpecifier();
    return B_OK;
}

// Keeps what and the reply state, so a delivered message can be emptied and still be answered.
status_t BMessage::MakeEmpty()
{
    fFields.clear();
    fFlattenedSize = kMessageHeaderSize;
    fItemCount = 0;
    fCurrentSpecifier = -1;
    return B_OK;
}

// #pragma mark - finding

status_t BMessage::_FindItem(const char* name, type_code type, int32 index, const void** data,
                             ssize_t* numBytes) const
{
    if (name == NULL)
        return B_BAD_VALUE;
    const Field* field = _FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (type != B_ANY_TYPE && field->type != type)
        return B_BAD_TYPE;
    if (index < 0 || static_cast<size_t>(index) >= field->items.size())
        return B_BAD_INDEX;
    const std::string& item = field->items[index];
    *data = item.data();
    *numBytes = static_cast<ssize_t>(item.size());
    return B_OK;
}

// Copies one value out and sets it to zero on failure, which the lookups returning a plain value
// depend on. The exception is a NULL value pointer, where there is nothing to write to.
template <typename Type>
status_t BMessage::_FindValue(const char* name, type_code type, int32 index, Type* value) const
{
    if (value == NULL)
        return B_BAD_VALUE;
    const void* data;
    ssize_t size;
    status_t status = _FindItem(name, type, index, &data, &size);
    // AddData takes any length for any type code, so an item labelled as an int32 need not be 4
    // bytes long. Without this test the copy could read past its end.
    if (status == B_OK && size != sizeof(Type))
        status = B_BAD_VALUE;
    if (status != B_OK) {
        *value = Type();
        return status;
    }
    // Copied bytewise because an item is a plain byte string, with no promise that it is aligned
    // for Type.
    memcpy(value, data, sizeof(Type));
    return B_OK;
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const
{
    return FindData(name, type, 0, data, numBytes);
}

// data is required, while numBytes may be NULL. After a failed lookup they are set to NULL and 0.
// The bytes are borrowed from the message, not copied.
status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
    if (data == NULL)
        return B_BAD_VALUE;
    ssize_t size = 0;
    status_t status = _FindItem(name, type, index, data, &size);
    if (status != B_OK) {
        *data = NULL;
        size = 0;
    }
    if (numBytes != NULL)
        *numBytes = size;
    return status;
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
    return FindBool(name, 0, value);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
    if (value == NULL)
        return B_BAD_VALUE;
    // _FindValue clears this byte on failure, so the caller then gets false. Any stored value
    // other than 0 counts as true.
    uint8 byte;
    status_t status = _FindValue(name, B_BOOL_TYPE, index, &byte);
    *value = byte != 0;
    return status;
}

status_t BMessage::FindInt8(const char* name, int8* value) const
{
    return _FindValue(name, B_INT8_TYPE, 0, value);
}

status_t BMessage::FindInt8(const char* name, int32 index, int8* value) const
{
    return _FindValue(name, B_INT8_TYPE, index, value);
}

status_t BMessage::FindInt16(const char* name, int16* value) const
{
    return _FindValue(name, B_INT16_TYPE, 0, value);
}

status_t BMessage::FindInt16(const char* name, int32 index, int16* value) const
{
    return _FindValue(name, B_INT16_TYPE, index, value);
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
    return _FindValue(name, B_INT32_TYPE, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
    return _FindValue(name, B_INT32_TYPE, index, value);
}

status_t BMessage::FindInt64(const char* name, int64* value) const
{
    return _FindValue(name, B_INT64_TYPE, 0, value);
}

status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
    return _FindValue(name, B_INT64_TYPE, index, value);
}

status_t BMessage::FindFloat(const char* name, float* value) const
{
    return _FindValue(name, B_FLOAT_TYPE, 0, value);
}

status_t BMessage::FindFloat(const char* name, int32 index, float* value) const
{
    return _FindValue(name, B_FLOAT_TYPE, index, value);
}

status_t BMessage::FindDouble(const char* name, double* value) const
{
    return _FindValue(name, B_DOUBLE_TYPE, 0, value);
}

status_t BMessage::FindDouble(const char* name, int32 index, double* value) const
{
    return _FindValue(name, B_DOUBLE_TYPE, index, value);
}

status_t BMessage::FindString(const char* name, const char** string) const
{
    return FindString(name, 0, string);
}

// The returned text belongs to the message and must not be freed. Use the BString version for a
// copy that outlives changes to the message.
status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
    if (string == NULL)
        return B_BAD_VALUE;
    const void* data;
    ssize_t size;
    status_t status = _FindItem(name, B_STRING_TYPE, index, &data, &size);
    *string = status == B_OK ? static_cast<const char*>(data) : NULL;
    return status;
}

status_t BMessage::FindString(const char* name, BString* string) const
{
    return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, BString* string) const
{
    if (string == NULL)
        return B_BAD_VALUE;
    const char* text;
    status_t status = FindString(name, index, &text);
    string->SetTo(status == B_OK ? text : "");
    return status;
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
    return FindMessage(name, 0, message);
}

status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
    if (message == NULL)
        return B_BAD_VALUE;
    const void* data;
    ssize_t size;
    status_t status = _FindItem(name, B_MESSAGE_TYPE, index, &data, &size);
    // A failed lookup leaves the caller's message untouched, unlike the numeric and string finds,
    // which reset their output.
    if (status != B_OK)
        return status;
    return BPrivate::UnflattenMessage(message, data, size);
}

status_t BMessage::FindMessenger(const char* name, BMessenger* messenger) const
{
    return FindMessenger(name, 0, messenger);
}

status_t BMessage::FindMessenger(const char* name, int32 index, BMessenger* messenger) const
{
    if (messenger == NULL)
        return B_BAD_VALUE;
    const void* data;
    ssize_t size;
    status_t status = _FindItem(name, B_MESSENGER_TYPE, index, &data, &size);
    if (status != B_OK) {
        *messenger = BMessenger();
        return status;
    }
    return BPrivate::MessengerPrivate::Unflatten(data, size, messenger);
}

// Decides whether object can read a given item, and reports the type the field was stored with.
// HasFlat and FindFlat share it, so they agree on the type and the index.
status_t BMessage::_FlatItemType(const char* name, int32 index, const BFlattenable* object,
                                 type_code* type) const
{
    if (object == NULL)
        return B_BAD_VALUE;
    int32 count = 0;
    status_t status = GetInfo(name, type, &count);
    if (status != B_OK)
        return status;
    if (!object->AllowsTypeCode(*type))
        return B_BAD_TYPE;
    if (index < 0 || index >= count)
        return B_BAD_INDEX;
    return B_OK;
}

status_t BMessage::FindFlat(const char* name, BFlattenable* object) const
{
    return FindFlat(name, 0, object);
}

status_t BMessage::FindFlat(const char* name, int32 index, BFlattenable* object) const
{
    type_code type;
    status_t status = _FlatItemType(name, index, object, &type);
    if (status != B_OK)
        return status;
    const void* data;
    ssize_t size;
    // Looks the item up with the stored type and passes that on, since an object may accept type
    // codes other than its own.
    status = _FindItem(name, type, index, &data, &size);
    if (status != B_OK)
        return status;
    return object->Unflatten(type, data, size);
}

status_t BMessage::FindPointer(const char* name, void** pointer) const
{
    return _FindValue(name, B_POINTER_TYPE, 0, pointer);
}

status_t BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
    return _FindValue(name, B_POINTER_TYPE, index, pointer);
}

// #pragma mark - replacing

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
    return ReplaceData(name, type, 0, data, numBytes);
}

// Changes an existing item and never creates one: an unknown name, another type or an index past
// the end is an error. The type must be given exactly, so B_ANY_TYPE is refused. The number of
// items stays the same, so the current specifier needs no adjustment.
status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
                               ssize_t numBytes)
{
    if (name == NULL)
        return B_BAD_VALUE;
    if (type == B_ANY_TYPE)
        return B_BAD_TYPE;
    Field* field = _FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (field->type != type)
        return B_BAD_TYPE;
    if (index < 0 || static_cast<size_t>(index) >= field->items.size())
        return B_BAD_INDEX;
    status_t status = _CheckItem(type, data, numBytes);
    if (status != B_OK)
        return status;
    std::string& item = field->items[index];
    size_t size = static_cast<size_t>(numBytes);
    if (field->fixedSize && item.size() != size)
        return B_BAD_VALUE;
    // Only the difference counts. Replacing a 6-byte item with one of 10 bytes asks for 4 more,
    // and a smaller item always fits.
    if (size > item.size()) {
        status = _CheckGrowth(size - item.size(), 0);
        if (status != B_OK)
            return status;
    }
    try {
        // The copy is made first because it can run out of memory and because data may point into
        // the item being replaced. The total has to be adjusted before the swap, while item still
        // has its old size.
        std::string replacement = MakeItem(data, size);
        fFlattenedSize = fFlattenedSize - item.size() + size;
        item.swap(replacement);
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    }
    return B_OK;
}

status_t BMessage::ReplaceBool(const char* name, bool value)
{
    return ReplaceBool(name, 0, value);
}

status_t BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
    uint8 byte = value ? 1 : 0;
    return ReplaceData(name, B_BOOL_TYPE, index, &byte, sizeof(byte));
}

status_t BMessage::ReplaceInt8(const char* name, int8 value)
{
    return ReplaceInt8(name, 0, value);
}

status_t BMessage::ReplaceInt8(const char* name, int32 index, int8 value)
{
    return ReplaceData(name, B_INT8_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceInt16(const char* name, int16 value)
{
    return ReplaceInt16(name, 0, value);
}

status_t BMessage::ReplaceInt16(const char* name, int32 index, int16 value)
{
    return ReplaceData(name, B_INT16_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
    return ReplaceInt32(name, 0, value);
}

status_t BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
    return ReplaceData(name, B_INT32_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceInt64(const char* name, int64 value)
{
    return ReplaceInt64(name, 0, value);
}

status_t BMessage::ReplaceInt64(const char* name, int32 index, int64 value)
{
    return ReplaceData(name, B_INT64_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceFloat(const char* name, float value)
{
    return ReplaceFloat(name, 0, value);
}

status_t BMessage::ReplaceFloat(const char* name, int32 index, float value)
{
    return ReplaceData(name, B_FLOAT_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceDouble(const char* name, double value)
{
    return ReplaceDouble(name, 0, value);
}

status_t BMessage::ReplaceDouble(const char* name, int32 index, double value)
{
    return ReplaceData(name, B_DOUBLE_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceString(const char* name, const char* string)
{
    return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
    if (string == NULL)
        return B_BAD_VALUE;
    return ReplaceData(name, B_STRING_TYPE, index, string, strlen(string) + 1);
}

status_t BMessage::ReplaceString(const char* name, const BString& string)
{
    return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const BString& string)
{
    return ReplaceData(name, B_STRING_TYPE, index, string.String(), string.Length() + 1);
}

status_t BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
    return ReplaceMessage(name, 0, message);
}

status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
    if (message == NULL)
        return B_BAD_VALUE;
    std::string flat;
    status_t status = FlattenToString(message, &flat);
    if (status != B_OK)
        return status;
    // The new bytes are complete before the old item is touched, so a message can also replace an
    // item inside itself.
    return ReplaceData(name, B_MESSAGE_TYPE, index, flat.data(), flat.size());
}

status_t BMessage::ReplaceMessenger(const char* name, BMessenger messenger)
{
    return ReplaceMessenger(name, 0, messenger);
}

status_t BMessage::ReplaceMessenger(const char* name, int32 index, BMessenger messenger)
{
    std::string flat = BPrivate::MessengerPrivate::Flatten(messenger);
    return ReplaceData(name, B_MESSENGER_TYPE, index, flat.data(), flat.size());
}

status_t BMessage::ReplaceFlat(const char* name, const BFlattenable* object)
{
    return ReplaceFlat(name, 0, object);
}

status_t BMessage::ReplaceFlat(const char* name, int32 index, const BFlattenable* object)
{
    std::string flat;
    status_t status = FlattenObject(object, &flat);
    if (status != B_OK)
        return status;
    // The field's type must equal the object's own TypeCode here. FindFlat is more lenient and
    // asks AllowsTypeCode instead.
    return ReplaceData(name, object->TypeCode(), index, flat.data(), flat.size());
}

status_t BMessage::ReplacePointer(const char* name, const void* pointer)
{
    return ReplacePointer(name, 0, pointer);
}

status_t BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
    return ReplaceData(name, B_POINTER_TYPE, index, &pointer, sizeof(pointer));
}

// #pragma mark - presence tests and value lookups

bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
    const void* data;
    ssize_t size;
    return _FindItem(name, type, index, &data, &size) == B_OK;
}

bool BMessage::HasBool(const char* name, int32 index) const
{
    return HasData(name, B_BOOL_TYPE, index);
}

bool BMessage::HasInt8(const char* name, int32 index) const
{
    return HasData(name, B_INT8_TYPE, index);
}

bool BMessage::HasInt16(const char* name, int32 index) const
{
    return HasData(name, B_INT16_TYPE, index);
}

bool BMessage::HasInt32(const char* name, int32 index) const
{
    return HasData(name, B_INT32_TYPE, index);
}

bool BMessage::HasInt64(const char* name, int32 index) const
{
    return HasData(name, B_INT64_TYPE, index);
}

bool BMessage::HasFloat(const char* name, int32 index) const
{
    return HasData(name, B_FLOAT_TYPE, index);
}

bool BMessage::HasDouble(const char* name, int32 index) const
{
    return HasData(name, B_DOUBLE_TYPE, index);
}

bool BMessage::HasString(const char* name, int32 index) const
{
    return HasData(name, B_STRING_TYPE, index);
}

bool BMessage::HasPoint(const char* name, int32 index) const
{
    return HasData(name, B_POINT_TYPE, index);
}

bool BMessage::HasRect(const char* name, int32 index) const
{
    return HasData(name, B_RECT_TYPE, index);
}

bool BMessage::HasMessage(const char* name, int32 index) const
{
    return HasData(name, B_MESSAGE_TYPE, index);
}

bool BMessage::HasMessenger(const char* name, int32 index) const
{
    return HasData(name, B_MESSENGER_TYPE, index);
}

bool BMessage::HasFlat(const char* name, const BFlattenable* object) const
{
    return HasFlat(name, 0, object);
}

bool BMessage::HasFlat(const char* name, int32 index, const BFlattenable* object) const
{
    type_code type;
    return _FlatItemType(name, index, object, &type) == B_OK;
}

bool BMessage::HasPointer(const char* name, int32 index) const
{
    return HasData(name, B_POINTER_TYPE, index);
}

// The status is dropped, so a missing item and a stored false look the same. value needs no
// initial value because the call writes it on failure too; the numeric versions below work the
// same way and give 0.
bool BMessage::FindBool(const char* name, int32 index) const
{
    bool value;
    FindBool(name, index, &value);
    return value;
}

int8 BMessage::FindInt8(const char* name, int32 index) const
{
    int8 value;
    FindInt8(name, index, &value);
    return value;
}

int16 BMessage::FindInt16(const char* name, int32 index) const
{
    int16 value;
    FindInt16(name, index, &value);
    return value;
}

int32 BMessage::FindInt32(const char* name, int32 index) const
{
    int32 value;
    FindInt32(name, index, &value);
    return value;
}

int64 BMessage::FindInt64(const char* name, int32 index) const
{
    int64 value;
    FindInt64(name, index, &value);
    return value;
}

float BMessage::FindFloat(const char* name, int32 index) const
{
    float value;
    FindFloat(name, index, &value);
    return value;
}

double BMessage::FindDouble(const char* name, int32 index) const
{
    double value;
    FindDouble(name, index, &value);
    return value;
}

// Gives NULL when there is no such string. Otherwise the pointer is borrowed from the message.
const char* BMessage::FindString(const char* name, int32 index) const
{
    const char* string;
    FindString(name, index, &string);
    return string;
}

// #pragma mark - delivery and replies

bool BMessage::WasDelivered() const
{
    return fWasDelivered;
}

// Turns false as soon as a reply has been attempted, whatever the target itself reports.
bool BMessage::IsSourceWaiting() const
{
    return fReplyTarget != nullptr && !fReplySent && fReplyTarget->IsSourceWaiting();
}

bool BMessage::IsSourceRemote() const
{
    return fReplyTarget != nullptr && fReplyTarget->IsSourceRemote();
}

const BMessage* BMessage::Previous() const
{
    return NULL;
}

bool BMessage::WasDropped() const
{
    return false;
}

// The other reply calls end up here. A message that was not delivered or has no target gives
// B_BAD_REPLY, and a second attempt gives B_DUPLICATE_REPLY.
status_t BMessage::_SendReply(BMessage* reply)
{
    if (reply == NULL)
        return B_BAD_VALUE;
    if (!fWasDelivered || fReplyTarget == nullptr)
        return B_BAD_REPLY;
    if (fReplySent)
        return B_DUPLICATE_REPLY;
    // Set before the delivery and not taken back, so a failed delivery also uses up the one reply.
    // It also keeps the destructor from sending B_NO_REPLY afterwards.
    fReplySent = true;
    // The reply is marked as one only while it is handed over: the caller's message is
    // left as it was.
    bool wasReply = reply->fIsReply;
    reply->fIsReply = true;
    status_t status = fReplyTarget->DeliverReply(*reply);
    reply->fIsReply = wasReply;
    return status;
}

status_t BMessage::SendReply(uint32 command, BHandler* replyTo)
{
    BMessage reply(command);
    return _SendReply(&reply);
}

status_t BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t timeout)
{
    return _SendReply(reply);
}

status_t BMessage::SendReply(uint32 command, BMessage* replyToReply)
{
    BMessage reply(command);
    return SendReply(&reply, replyToReply);
}

status_t BMessage::SendReply(BMessage* reply, BMessage* replyToReply, bigtime_t sendTimeout,
                             bigtime_t replyTimeout)
{
    status_t status = _SendReply(reply);
    if (status == B_OK && replyToReply != NULL) {
        replyToReply->MakeEmpty();
        replyToReply->what = B_NO_REPLY;
    }
    return status;
}

// #pragma mark - specifiers

int32 BMessage::_CountSpecifiers() const
{
    const Field* field = _FindField(kSpecifiersField);
    if (field == nullptr || field->type != B_MESSAGE_TYPE)
        return 0;
    return static_cast<int32>(field->items.size());
}

// Moves the cursor down only when it points past the end. With three specifiers and the cursor at
// 2, removing one puts it at 1; removing all of them gives -1, which means none.
void BMessage::_ClampCurrentSpecifier()
{
    int32 count = _CountSpecifiers();
    if (fCurrentSpecifier >= count)
        fCurrentSpecifier = count - 1;
}

// The specifier is copied in, and the newest one becomes current. This fails with B_BAD_TYPE when
// the message already has a field of this name that does not hold messages.
status_t BMessage::AddSpecifier(const BMessage* specifier)
{
    if (specifier == NULL)
        return B_BAD_VALUE;
    status_t status = AddMessage(kSpecifiersField, specifier);
    if (status != B_OK)
        return status;
    fCurrentSpecifier = _CountSpecifiers() - 1;
    return B_OK;
}

status_t BMessage::AddSpecifier(const char* property)
{
    if (property == NULL)
        return B_BAD_VALUE;
    // The overloads build a small message whose what tells the kind of specifier and then nest it
    // through the version above. If one of its fields cannot be added, this message stays
    // unchanged.
    BMessage specifier(B_DIRECT_SPECIFIER);
    status_t status = specifier.AddString("property", property);
    if (status != B_OK)
        return status;
    return AddSpecifier(&specifier);
}

status_t BMessage::AddSpecifier(const char* property, int32 index)
{
    if (property == NULL)
        return B_BAD_VALUE;
    BMessage specifier(B_INDEX_SPECIFIER);
    status_t status = specifier.AddString("property", property);
    if (status == B_OK)
        status = specifier.AddInt32("index", index);
    if (status != B_OK)
        return status;
    return AddSpecifier(&specifier);
}

status_t BMessage::AddSpecifier(const char* property, int32 index, int32 range)
{
    // A negative range is refused, while index is stored as given.
    if (property == NULL || range < 0)
        return B_BAD_VALUE;
    BMessage specifier(B_RANGE_SPECIFIER);
    status_t status = specifier.AddString("property", property);
    if (status == B_OK)
        status = specifier.AddInt32("index", index);
    if (status == B_OK)
        status = specifier.AddInt32("range", range);
    if (status != B_OK)
        return status;
    return AddSpecifier(&specifier);
}

status_t BMessage::AddSpecifier(const char* property, const char* name)
{
    if (property == NULL || name == NULL)
        return B_BAD_VALUE;
    BMessage specifier(B_NAME_SPECIFIER);
    status_t status = specifier.AddString("property", property);
    if (status == B_OK)
        status = specifier.AddString("name", name);
    if (status != B_OK)
        return status;
    return AddSpecifier(&specifier);
}

// Can move the cursor either way among the stored specifiers, but cannot clear it to -1.
status_t BMessage::SetCurrentSpecifier(int32 index)
{
    if (index < 0 || index >= _CountSpecifiers())
        return B_BAD_INDEX;
    fCurrentSpecifier = index;
    return B_OK;
}

status_t BMessage::GetCurrentSpecifier(int32* index, BMessage* specifier, int32* what,
                                       const char** property) const
{
    // Written before the check, so a caller can read the index, -1 included, even when the call
    // fails.
    if (index != NULL)
        *index = fCurrentSpecifier;
    if (fCurrentSpecifier < 0 || fCurrentSpecifier >= _CountSpecifiers())
        return B_BAD_SCRIPT_SYNTAX;
    if (specifier == NULL) {
        // The specifier's what is the fourth word of its flattened header.
        const uint8* flat = reinterpret_cast<const uint8*>(
            _FindField(kSpecifiersField)->items[fCurrentSpecifier].data());
        // The word is stored with its lowest byte first, so the bytes 1, 0, 0, 0 give 1. Reading
        // them directly avoids unflattening the whole specifier, and relies on _CheckItem having
        // let in only valid flattened messages. The top byte is widened to unsigned so that its
        // shift does not run into the sign bit.
        if (what != NULL)
            *what = static_cast<int32>(flat[12] | (flat[13] << 8) | (flat[14] << 16) |
                                       (static_cast<uint32>(flat[15]) << 24));
        return B_OK;
    }
    if (FindMessage(kSpecifiersField, fCurrentSpecifier, specifier) != B_OK)
        return B_BAD_SCRIPT_SYNTAX;
    if (what != NULL)
        *what = static_cast<int32>(specifier->what);
    // The text belongs to the caller's specifier, so it holds only while that object is unchanged.
    // A specifier without a property is not an error and gives NULL.
    if (property != NULL && specifier->FindString("property", property) != B_OK)
        *property = NULL;
    return B_OK;
}

bool BMessage::HasSpecifiers() const
{
    return _CountSpecifiers() > 0;
}

// Moves the cursor without removing the specifier, so SetCurrentSpecifier can go back to it. With
// two specifiers the cursor goes from 1 to 0 and then to -1, after which further calls return
// B_BAD_VALUE.
status_t BMessage::PopSpecifier()
{
    // Only the handler resolving a delivered request moves down its stack.
    if (!fWasDelivered || fCurrentSpecifier < 0)
        return B_BAD_VALUE;
    fCurrentSpecifier--;
    return B_OK;
}

// #pragma mark - flattening

ssize_t BMessage::FlattenedSize() const
{
    // Returns the running total, so the cost does not depend on how much the message holds.
    return static_cast<ssize_t>(fFlattenedSize);
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
    // A larger buffer than needed is accepted.
    if (buffer == NULL || size < 0 || static_cast<size_t>(size) < fFlattenedSize)
        return B_BAD_VALUE;
    return BPrivate::MessageFlattener::Flatten(*this, reinterpret_cast<uint8*>(buffer),
                                               static_cast<size_t>(size));
}

// No length is passed in, so the size is taken from the buffer's own header. The caller must
// supply a readable header and the whole message it announces.
status_t BMessage::Unflatten(const char* flatBuffer)
{
    if (flatBuffer == NULL) {
        BPrivate::UnflattenMessage(this, NULL, 0);
        return B_BAD_VALUE;
    }
    size_t totalSize;
    status_t status = BPrivate::GetFlattenedMessageSize(flatBuffer, kMessageHeaderSize, &totalSize);
    if (status != B_OK) {
        // The earlier status is the one returned; the result of this call is not used.
        BPrivate::UnflattenMessage(this, NULL, 0);
        return status;
    }
    return BPrivate::UnflattenMessage(this, flatBuffer, totalSize);
}

// #pragma mark - BPrivate::MessagePrivate

namespace BPrivate {

// Keeps a plain pointer without owning it, so the message must outlive this object.
MessagePrivate::MessagePrivate(BMessage* message) : fMessage(message) {}

// A new target makes the message answerable again, even if it was answered before. The previous
// target is let go without being sent anything. SendReply also needs SetWasDelivered(true).
void MessagePrivate::SetReplyTarget(std::shared_ptr<ReplyTarget> target)
{
    fMessage->fReplyTarget = std::move(target);
    fMessage->fReplySent = false;
}

// The caller gets a share in the target, which keeps it alive even if the message is destroyed
// first.
std::shared_ptr<ReplyTarget> MessagePrivate::GetReplyTarget() const
{
    return fMessage->fReplyTarget;
}

// Opens up both replying and PopSpecifier, which refuse to work on a message that was not
// delivered.
void MessagePrivate::SetWasDelivered(bool delivered)
{
    fMessage->fWasDelivered = delivered;
}

bool MessagePrivate::ReplySent() const
{
    return fMessage->fReplySent;
}

} // namespace BPrivate
