// BMessage (Message.h), held to the platform's signatures: construction, adding, finding,
// replacing and removing data, information, delivery and replies, flattening and scripting
// specifiers.
#include <Message.h>

#include <Entry.h>

#include "SignatureChecks.h"

// Programs read and write what directly, so the check is on the declared type of a data member; an
// accessor function or a signed type would fail it.
static_assert(std::is_same_v<decltype(BMessage::what), uint32>);
// A class derived from BMessage can be deleted through a BMessage pointer.
static_assert(std::has_virtual_destructor_v<BMessage>);
static_assert(B_FIELD_NAME_LENGTH == 255 && B_PROPERTY_NAME_LENGTH == 255);
// An enum still compiles when its order changes, so each specifier code is pinned to its number: 0
// to 7 without a gap, and the end marker at 128.
static_assert(B_NO_SPECIFIER == 0 && B_DIRECT_SPECIFIER == 1 && B_INDEX_SPECIFIER == 2);
static_assert(B_REVERSE_INDEX_SPECIFIER == 3 && B_RANGE_SPECIFIER == 4);
static_assert(B_REVERSE_RANGE_SPECIFIER == 5 && B_NAME_SPECIFIER == 6 && B_ID_SPECIFIER == 7);
static_assert(B_SPECIFIERS_END == 128);

// Construction and copying.
HOLDS_CONSTRUCTOR(BMessage);
// This is the form behind BMessage message('ping') in MessengerIncludes.cpp, where the character
// constant converts to uint32.
HOLDS_CONSTRUCTOR(BMessage, uint32);
HOLDS_CONSTRUCTOR(BMessage, const BMessage&);
HOLDS_METHOD(BMessage, BMessage&, operator=, (const BMessage&));

// Adding data.
HOLDS_METHOD(BMessage, status_t, AddData,
             (const char*, type_code, const void*, ssize_t, bool, int32));
// The bool and the int32 at the end are left to their defaults.
HOLDS_CALL(BMessage, AddData("name", B_RAW_TYPE, "", ssize_t(1)));
HOLDS_METHOD(BMessage, status_t, AddBool, (const char*, bool));
HOLDS_METHOD(BMessage, status_t, AddInt8, (const char*, int8));
HOLDS_METHOD(BMessage, status_t, AddInt16, (const char*, int16));
HOLDS_METHOD(BMessage, status_t, AddInt32, (const char*, int32));
HOLDS_METHOD(BMessage, status_t, AddInt64, (const char*, int64));
HOLDS_METHOD(BMessage, status_t, AddFloat, (const char*, float));
HOLDS_METHOD(BMessage, status_t, AddDouble, (const char*, double));
// With both forms present, a string literal goes to the const char* one and no temporary BString
// is built for it.
HOLDS_METHOD(BMessage, status_t, AddString, (const char*, const char*));
HOLDS_METHOD(BMessage, status_t, AddString, (const char*, const BString&));
HOLDS_METHOD(BMessage, status_t, AddPoint, (const char*, BPoint));
HOLDS_METHOD(BMessage, status_t, AddRect, (const char*, BRect));
// entry_ref goes in and comes out by pointer, unlike the BMessenger of AddMessenger, which goes in
// by value.
HOLDS_METHOD(BMessage, status_t, AddRef, (const char*, const entry_ref*));
HOLDS_METHOD(BMessage, status_t, AddMessage, (const char*, const BMessage*));
HOLDS_METHOD(BMessage, status_t, AddMessenger, (const char*, BMessenger));
HOLDS_METHOD(BMessage, status_t, AddPointer, (const char*, const void*));
// The pointer is not to const, so a const object cannot be passed here.
HOLDS_METHOD(BMessage, status_t, AddFlat, (const char*, BFlattenable*, int32));
// The null pointer never reaches AddFlat, because a requires expression is checked but not run.
// The cast gives the argument the exact parameter type.
HOLDS_CALL(BMessage, AddFlat("name", static_cast<BFlattenable*>(NULL)));

// Finding data: a form with an index and one without, which means index 0.
HOLDS_METHOD(BMessage, status_t, FindData, (const char*, type_code, const void**, ssize_t*) const);
// The index comes after the type code here, and directly after the name in the typed forms below.
HOLDS_METHOD(BMessage, status_t, FindData,
             (const char*, type_code, int32, const void**, ssize_t*) const);
HOLDS_METHOD(BMessage, status_t, FindBool, (const char*, bool*) const);
HOLDS_METHOD(BMessage, status_t, FindBool, (const char*, int32, bool*) const);
HOLDS_METHOD(BMessage, status_t, FindInt8, (const char*, int8*) const);
HOLDS_METHOD(BMessage, status_t, FindInt8, (const char*, int32, int8*) const);
HOLDS_METHOD(BMessage, status_t, FindInt16, (const char*, int16*) const);
HOLDS_METHOD(BMessage, status_t, FindInt16, (const char*, int32, int16*) const);
HOLDS_METHOD(BMessage, status_t, FindInt32, (const char*, int32*) const);
HOLDS_METHOD(BMessage, status_t, FindInt32, (const char*, int32, int32*) const);
HOLDS_METHOD(BMessage, status_t, FindInt64, (const char*, int64*) const);
HOLDS_METHOD(BMessage, status_t, FindInt64, (const char*, int32, int64*) const);
HOLDS_METHOD(BMessage, status_t, FindFloat, (const char*, float*) const);
HOLDS_METHOD(BMessage, status_t, FindFloat, (const char*, int32, float*) const);
HOLDS_METHOD(BMessage, status_t, FindDouble, (const char*, double*) const);
HOLDS_METHOD(BMessage, status_t, FindDouble, (const char*, int32, double*) const);
// The first pair hands back a pointer to characters, the second pair fills a BString that the
// caller owns.
HOLDS_METHOD(BMessage, status_t, FindString, (const char*, const char**) const);
HOLDS_METHOD(BMessage, status_t, FindString, (const char*, int32, const char**) const);
HOLDS_METHOD(BMessage, status_t, FindString, (const char*, BString*) const);
HOLDS_METHOD(BMessage, status_t, FindString, (const char*, int32, BString*) const);
HOLDS_METHOD(BMessage, status_t, FindPoint, (const char*, BPoint*) const);
HOLDS_METHOD(BMessage, status_t, FindPoint, (const char*, int32, BPoint*) const);
HOLDS_METHOD(BMessage, status_t, FindRect, (const char*, BRect*) const);
HOLDS_METHOD(BMessage, status_t, FindRect, (const char*, int32, BRect*) const);
HOLDS_METHOD(BMessage, status_t, FindRef, (const char*, entry_ref*) const);
HOLDS_METHOD(BMessage, status_t, FindRef, (const char*, int32, entry_ref*) const);
HOLDS_METHOD(BMessage, status_t, FindMessage, (const char*, BMessage*) const);
HOLDS_METHOD(BMessage, status_t, FindMessage, (const char*, int32, BMessage*) const);
HOLDS_METHOD(BMessage, status_t, FindMessenger, (const char*, BMessenger*) const);
HOLDS_METHOD(BMessage, status_t, FindMessenger, (const char*, int32, BMessenger*) const);
HOLDS_METHOD(BMessage, status_t, FindPointer, (const char*, void**) const);
HOLDS_METHOD(BMessage, status_t, FindPointer, (const char*, int32, void**) const);
HOLDS_METHOD(BMessage, status_t, FindFlat, (const char*, BFlattenable*) const);
HOLDS_METHOD(BMessage, status_t, FindFlat, (const char*, int32, BFlattenable*) const);

// The older forms that return the value, and the Has forms.
HOLDS_METHOD(BMessage, const char*, FindString, (const char*, int32) const);
// C++ cannot overload on the return type alone, so these forms differ from the status_t ones by
// taking no output pointer. In FindInt32("name", 0) the literal 0 is an exact int32 but would have
// to be converted to a null pointer, so the value form is chosen.
HOLDS_METHOD(BMessage, int8, FindInt8, (const char*, int32) const);
HOLDS_METHOD(BMessage, int16, FindInt16, (const char*, int32) const);
HOLDS_METHOD(BMessage, int32, FindInt32, (const char*, int32) const);
HOLDS_METHOD(BMessage, int64, FindInt64, (const char*, int32) const);
HOLDS_METHOD(BMessage, bool, FindBool, (const char*, int32) const);
HOLDS_METHOD(BMessage, float, FindFloat, (const char*, int32) const);
HOLDS_METHOD(BMessage, double, FindDouble, (const char*, int32) const);
HOLDS_METHOD(BMessage, BRect, FindRect, (const char*, int32) const);
HOLDS_METHOD(BMessage, BPoint, FindPoint, (const char*, int32) const);
// With the name alone, only the value forms can match, since the status_t forms need somewhere to
// write. Indexing the result of FindString and calling Width() on that of FindRect would not
// compile on a status_t.
HOLDS_CALL(BMessage, FindInt32("name") + 1);
HOLDS_CALL(BMessage, FindString("name")[0]);
HOLDS_CALL(BMessage, FindRect("name").Width());
HOLDS_METHOD(BMessage, bool, HasData, (const char*, type_code, int32) const);
// The index may be left out, the type code may not be: it is passed here even when any type will
// do.
HOLDS_CALL(BMessage, HasData("name", B_ANY_TYPE));
HOLDS_METHOD(BMessage, bool, HasInt32, (const char*, int32) const);
HOLDS_METHOD(BMessage, bool, HasString, (const char*, int32) const);
HOLDS_METHOD(BMessage, bool, HasBool, (const char*, int32) const);
HOLDS_METHOD(BMessage, bool, HasRef, (const char*, int32) const);
HOLDS_CALL(BMessage, HasInt32("name"));

// Replacing and removing.
HOLDS_METHOD(BMessage, status_t, ReplaceData, (const char*, type_code, const void*, ssize_t));
// As in FindData, the index follows the type code; in the typed forms it follows the name.
HOLDS_METHOD(BMessage, status_t, ReplaceData,
             (const char*, type_code, int32, const void*, ssize_t));
HOLDS_METHOD(BMessage, status_t, ReplaceBool, (const char*, bool));
HOLDS_METHOD(BMessage, status_t, ReplaceBool, (const char*, int32, bool));
HOLDS_METHOD(BMessage, status_t, ReplaceInt8, (const char*, int8));
HOLDS_METHOD(BMessage, status_t, ReplaceInt16, (const char*, int16));
HOLDS_METHOD(BMessage, status_t, ReplaceInt32, (const char*, int32));
// Two int32 stand side by side, the index first and the new value second, so a call with the two
// swapped would still compile.
HOLDS_METHOD(BMessage, status_t, ReplaceInt32, (const char*, int32, int32));
HOLDS_METHOD(BMessage, status_t, ReplaceInt64, (const char*, int64));
HOLDS_METHOD(BMessage, status_t, ReplaceFloat, (const char*, float));
HOLDS_METHOD(BMessage, status_t, ReplaceDouble, (const char*, double));
HOLDS_METHOD(BMessage, status_t, ReplaceString, (const char*, const char*));
HOLDS_METHOD(BMessage, status_t, ReplaceString, (const char*, int32, const char*));
HOLDS_METHOD(BMessage, status_t, ReplaceString, (const char*, const BString&));
HOLDS_METHOD(BMessage, status_t, ReplacePoint, (const char*, BPoint));
HOLDS_METHOD(BMessage, status_t, ReplaceRect, (const char*, BRect));
HOLDS_METHOD(BMessage, status_t, ReplaceRef, (const char*, const entry_ref*));
HOLDS_METHOD(BMessage, status_t, ReplaceRef, (const char*, int32, const entry_ref*));
HOLDS_METHOD(BMessage, status_t, ReplaceMessage, (const char*, const BMessage*));
HOLDS_METHOD(BMessage, status_t, ReplaceMessenger, (const char*, BMessenger));
HOLDS_METHOD(BMessage, status_t, ReplacePointer, (const char*, const void*));
HOLDS_METHOD(BMessage, status_t, RemoveData, (const char*, int32));
// Without an index, RemoveData takes out one item, the first; RemoveName removes the whole field.
HOLDS_CALL(BMessage, RemoveData("name"));
HOLDS_METHOD(BMessage, status_t, RemoveName, (const char*));
// A message's MakeEmpty answers a status, while the one in BListView returns void.
HOLDS_METHOD(BMessage, status_t, MakeEmpty, ());
HOLDS_METHOD(BMessage, bool, IsEmpty, () const);
HOLDS_METHOD(BMessage, status_t, Rename, (const char*, const char*));

// Information. The name comes back as char**, not const char**.
HOLDS_METHOD(BMessage, status_t, GetInfo, (type_code, int32, char**, type_code*, int32*) const);
// The item count at the end may be left out.
HOLDS_CALL(BMessage,
           GetInfo(B_ANY_TYPE, 0, static_cast<char**>(NULL), static_cast<type_code*>(NULL)));
HOLDS_METHOD(BMessage, status_t, GetInfo, (const char*, type_code*, int32*) const);
// Three forms start with a name and a type_code*. If more than one of them could be called with
// just these two arguments, the call would be ambiguous and the check would fail.
HOLDS_CALL(BMessage, GetInfo("name", static_cast<type_code*>(NULL)));
HOLDS_METHOD(BMessage, status_t, GetInfo, (const char*, type_code*, bool*) const);
HOLDS_METHOD(BMessage, status_t, GetInfo, (const char*, type_code*, int32*, bool*) const);
HOLDS_METHOD(BMessage, int32, CountNames, (type_code) const);
// True when CountNames() compiles without an argument. It has to be a template: an invalid call
// inside requires gives false only where it depends on a template parameter, and with BMessage
// written in directly it would be a plain compile error.
template <typename Message>
constexpr bool kCountsNamesOfNoType = requires(Message& message)
{
    message.CountNames();
};
// Stops the build if the type argument ever gains a default, since such a call would then compile
// here but not on the platform.
static_assert(!kCountsNamesOfNoType<BMessage>, "CountNames has no default type");
HOLDS_METHOD(BMessage, bool, IsSystem, () const);
HOLDS_METHOD(BMessage, bool, IsReply, () const);
HOLDS_METHOD(BMessage, void, PrintToStream, () const);

// Delivery and replies.
HOLDS_METHOD(BMessage, bool, WasDelivered, () const);
HOLDS_METHOD(BMessage, bool, IsSourceWaiting, () const);
HOLDS_METHOD(BMessage, bool, IsSourceRemote, () const);
// The earlier message comes back as a pointer to const, so the caller can read it but not change
// it.
HOLDS_METHOD(BMessage, const BMessage*, Previous, () const);
HOLDS_METHOD(BMessage, bool, WasDropped, () const);
HOLDS_METHOD(BMessage, status_t, SendReply, (uint32, BHandler*));
// Two forms begin with a uint32. The call is unambiguous only while the BHandler* has a default
// and the BMessage* of the other form has none.
HOLDS_CALL(BMessage, SendReply(B_REPLY));
HOLDS_METHOD(BMessage, status_t, SendReply, (BMessage*, BHandler*, bigtime_t));
// Of the three forms that begin with a BMessage*, just one may default everything after it, or
// this call would be ambiguous. The cast matters as well: a bare NULL might also be taken for the
// uint32 command.
HOLDS_CALL(BMessage, SendReply(static_cast<BMessage*>(NULL)));
HOLDS_METHOD(BMessage, status_t, SendReply, (BMessage*, BMessenger, bigtime_t));
HOLDS_METHOD(BMessage, status_t, SendReply, (uint32, BMessage*));
// The second BMessage* receives the reply, so this form takes two timeouts, one for sending and
// one for the answer.
HOLDS_METHOD(BMessage, status_t, SendReply, (BMessage*, BMessage*, bigtime_t, bigtime_t));

// Flattening: Flatten into a buffer has no default size.
HOLDS_METHOD(BMessage, ssize_t, FlattenedSize, () const);
HOLDS_METHOD(BMessage, status_t, Flatten, (char*, ssize_t) const);
// A template for the same reason as kCountsNamesOfNoType: the failed call must yield false instead
// of an error. The buffer parameter only supplies a type, and no memory stands behind it.
template <typename Message>
constexpr bool kFlattensWithoutSize = requires(Message& message, char* buffer)
{
    message.Flatten(buffer);
};
// A caller always has to state how much room the buffer has, normally the result of
// FlattenedSize().
static_assert(!kFlattensWithoutSize<BMessage>, "Flatten(char*) has no default size");
// No length is passed, so the buffer must hold one complete flattened message.
HOLDS_METHOD(BMessage, status_t, Unflatten, (const char*));

// Scripting specifiers.
HOLDS_METHOD(BMessage, status_t, AddSpecifier, (const char*));
// The overload decides the kind of specifier: a name alone is direct, one int32 an index, two a
// range, a second string a name. In AddSpecifier("name", 0) the literal 0 is an exact int32, so
// the index form wins over a null string.
HOLDS_METHOD(BMessage, status_t, AddSpecifier, (const char*, int32));
HOLDS_METHOD(BMessage, status_t, AddSpecifier, (const char*, int32, int32));
HOLDS_METHOD(BMessage, status_t, AddSpecifier, (const char*, const char*));
HOLDS_METHOD(BMessage, status_t, AddSpecifier, (const BMessage*));
HOLDS_METHOD(BMessage, status_t, SetCurrentSpecifier, (int32));
HOLDS_METHOD(BMessage, status_t, GetCurrentSpecifier,
             (int32*, BMessage*, int32*, const char**) const);
// Asking for the index alone must compile, with the other three outputs left to their defaults.
HOLDS_CALL(BMessage, GetCurrentSpecifier(static_cast<int32*>(NULL)));
HOLDS_METHOD(BMessage, bool, HasSpecifiers, () const);
HOLDS_METHOD(BMessage, status_t, PopSpecifier, ());
