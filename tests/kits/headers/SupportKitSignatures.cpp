// The Support Kit's types, status codes, type codes, time and BString, held to the platform's
// signatures and values. Each group includes only its own header.
#include <Errors.h>
#include <OS.h>
#include <String.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

#include <climits>
#include <cstdint>

#include "SignatureChecks.h"

// The basic types keep the platform's widths on a 64-bit host, where long is 8 bytes: int32 is
// int, so an overload set on int32 and int cannot collide.
static_assert(sizeof(int8) == 1 && sizeof(uint8) == 1 && sizeof(uchar) == 1);
static_assert(sizeof(int16) == 2 && sizeof(uint16) == 2);
static_assert(sizeof(int32) == 4 && sizeof(uint32) == 4);
static_assert(sizeof(int64) == 8 && sizeof(uint64) == 8);
// Whether plain char is signed depends on the host, so int8 has to be a type that is signed
// everywhere.
static_assert(std::is_signed_v<int8> && std::is_signed_v<int32> && std::is_unsigned_v<uint32>);
// Equal width is not enough here: overloads and member pointers go by the exact type.
static_assert(std::is_same_v<int32, int> && std::is_same_v<uint32, unsigned int>);
// These are aliases, not types of their own, so a function cannot be overloaded on status_t and
// int32, or on bigtime_t and int64.
static_assert(std::is_same_v<status_t, int32> && std::is_same_v<bigtime_t, int64>);
static_assert(std::is_same_v<type_code, uint32> && std::is_same_v<perform_code, uint32>);
// All the ids are the same int32, so the compiler does not notice a thread_id passed where a
// team_id belongs.
static_assert(std::is_same_v<thread_id, int32> && std::is_same_v<team_id, int32>);
static_assert(std::is_same_v<port_id, int32> && std::is_same_v<sem_id, int32>);
static_assert(std::is_same_v<area_id, int32>);

// Status codes (Errors.h): negative 32-bit numbers from the general base 0x80000000, which
// must not be the host's 64-bit LONG_MIN.
static_assert(B_GENERAL_ERROR_BASE == INT32_MIN);
// The offsets are added to a negative number and move it towards zero: -2147483648 + 4096 is
// -2147479552, the value of B_BAD_SEM_ID below.
static_assert(B_OS_ERROR_BASE == INT32_MIN + 0x1000 && B_APP_ERROR_BASE == INT32_MIN + 0x2000);
static_assert(B_INTERFACE_ERROR_BASE == INT32_MIN + 0x3000);
static_assert(B_MEDIA_ERROR_BASE == INT32_MIN + 0x4000);
// This base lies halfway between its neighbours, which leaves the media codes 0x800 values instead
// of 0x1000.
static_assert(B_TRANSLATION_ERROR_BASE == INT32_MIN + 0x4800);
static_assert(B_MIDI_ERROR_BASE == INT32_MIN + 0x5000);
static_assert(B_STORAGE_ERROR_BASE == INT32_MIN + 0x6000);
static_assert(B_POSIX_ERROR_BASE == INT32_MIN + 0x7000);
static_assert(B_MAIL_ERROR_BASE == INT32_MIN + 0x8000);
static_assert(B_PRINT_ERROR_BASE == INT32_MIN + 0x9000);
static_assert(B_DEVICE_ERROR_BASE == INT32_MIN + 0xA000);
// INT32_MIN + 65535 is -2147418113, so every base above stays below zero and below this end.
static_assert(B_ERRORS_END == INT32_MIN + 0xFFFF);
// B_ERROR is -1 and lies far above B_ERRORS_END, so a range check from the general base to the end
// misses it, while a comparison with B_OK finds it.
static_assert(B_OK == 0 && B_NO_ERROR == 0 && B_ERROR == -1);
// The lowest int is written as a subtraction because 2147483648 does not fit an int: the literal
// would become a wider type before the minus sign applied. From here the general codes rise by
// one, up to B_BAD_DATA at base + 16.
static_assert(B_NO_MEMORY == -2147483647 - 1 && B_IO_ERROR == -2147483647);
static_assert(B_PERMISSION_DENIED == -2147483646 && B_BAD_INDEX == -2147483645);
static_assert(B_BAD_TYPE == -2147483644 && B_BAD_VALUE == -2147483643);
static_assert(B_MISMATCHED_VALUES == -2147483642 && B_NAME_NOT_FOUND == -2147483641);
static_assert(B_NAME_IN_USE == -2147483640 && B_TIMED_OUT == -2147483639);
static_assert(B_INTERRUPTED == -2147483638 && B_WOULD_BLOCK == -2147483637);
static_assert(B_CANCELED == -2147483636 && B_NO_INIT == -2147483635);
static_assert(B_BUSY == -2147483634 && B_NOT_ALLOWED == -2147483633);
static_assert(B_BAD_DATA == -2147483632);
// Within the OS codes each kind of object starts 0x100 after the one before: semaphores at base +
// 0, threads and teams at + 0x100, ports at + 0x200, images at + 0x300.
static_assert(B_BAD_SEM_ID == -2147479552 && B_NO_MORE_SEMS == -2147479551);
static_assert(B_BAD_THREAD_ID == -2147479296 && B_NO_MORE_THREADS == -2147479295);
static_assert(B_BAD_THREAD_STATE == -2147479294 && B_BAD_TEAM_ID == -2147479293);
static_assert(B_NO_MORE_TEAMS == -2147479292);
static_assert(B_BAD_PORT_ID == -2147479040 && B_NO_MORE_PORTS == -2147479039);
static_assert(B_BAD_IMAGE_ID == -2147478784 && B_BAD_ADDRESS == -2147478783);
// The application codes start at their base, -2147483648 + 0x2000, and rise by one up to
// B_BAD_SCRIPT_SYNTAX at base + 8.
static_assert(B_BAD_REPLY == -2147475456 && B_DUPLICATE_REPLY == -2147475455);
static_assert(B_MESSAGE_TO_SELF == -2147475454 && B_BAD_HANDLER == -2147475453);
static_assert(B_ALREADY_RUNNING == -2147475452 && B_LAUNCH_FAILED == -2147475451);
static_assert(B_AMBIGUOUS_APP_LAUNCH == -2147475450 && B_UNKNOWN_MIME_TYPE == -2147475449);
static_assert(B_BAD_SCRIPT_SYNTAX == -2147475448);
// Continues the run at base + 9, which is -2147475447.
static_assert(B_LAUNCH_FAILED_NO_RESOLVE_LINK == B_APP_ERROR_BASE + 9);
static_assert(B_BAD_MIME_SNIFFER_RULE == B_APP_ERROR_BASE + 15);
static_assert(B_NOT_A_MESSAGE == B_APP_ERROR_BASE + 16);
// The storage codes start at their base, -2147483648 + 0x6000, and B_NAME_TOO_LONG ends this run
// at base + 4.
static_assert(B_FILE_ERROR == -2147459072 && B_FILE_NOT_FOUND == -2147459071);
static_assert(B_FILE_EXISTS == -2147459070 && B_ENTRY_NOT_FOUND == -2147459069);
static_assert(B_NAME_TOO_LONG == -2147459068);

// Type codes (TypeConstants.h): four characters, the first one most significant.
static_assert(B_ANY_TYPE == 0x414E5954 && B_BOOL_TYPE == 0x424F4F4C);
static_assert(B_CHAR_TYPE == 0x43484152);
static_assert(B_INT8_TYPE == 0x42595445 && B_UINT8_TYPE == 0x55425954);
static_assert(B_INT16_TYPE == 0x53485254 && B_UINT16_TYPE == 0x55534854);
static_assert(B_INT32_TYPE == 0x4C4F4E47 && B_UINT32_TYPE == 0x554C4E47);
// The 32-bit and 64-bit codes differ in a single byte, 0x4F against 0x4C for the signed pair, so
// they are easily mixed up.
static_assert(B_INT64_TYPE == 0x4C4C4E47 && B_UINT64_TYPE == 0x554C4C47);
static_assert(B_FLOAT_TYPE == 0x464C4F54 && B_DOUBLE_TYPE == 0x44424C45);
static_assert(B_STRING_TYPE == 0x43535452 && B_POINT_TYPE == 0x42504E54);
static_assert(B_RECT_TYPE == 0x52454354 && B_RGB_COLOR_TYPE == 0x52474243);
static_assert(B_MESSAGE_TYPE == 0x4D534747 && B_MESSENGER_TYPE == 0x4D534E47);
static_assert(B_POINTER_TYPE == 0x504E5452 && B_RAW_TYPE == 0x52415754);
static_assert(B_REF_TYPE == 0x52524546 && B_MIME_TYPE == 0x4D494D45);
static_assert(B_PATTERN_TYPE == 0x5041544E && B_OBJECT_TYPE == 0x4F505452);
static_assert(B_OFF_T_TYPE == 0x4F464654 && B_SIZE_T_TYPE == 0x53495A54);
static_assert(B_SSIZE_T_TYPE == 0x53535A54 && B_TIME_TYPE == 0x54494D45);
static_assert(B_MONOCHROME_1_BIT_TYPE == 0x4D4E4F42 && B_GRAYSCALE_8_BIT_TYPE == 0x47525942);
static_assert(B_COLOR_8_BIT_TYPE == 0x434C5242 && B_RGB_32_BIT_TYPE == 0x52474242);
static_assert(B_ASCII_TYPE == 0x54455854 && B_PROPERTY_INFO_TYPE == 0x53435444);
static_assert(B_LARGE_ICON_TYPE == 0x49434F4E && B_MINI_ICON_TYPE == 0x4D49434E);
// B_MIME_STRING_TYPE and B_MIME_TYPE are two separate codes that differ only in the last byte,
// 0x53 against 0x45.
static_assert(B_MIME_STRING_TYPE == 0x4D494D53 && B_APP_FLAGS_TYPE == 0x41505046);
static_assert(B_VERSION_INFO_TYPE == 0x41505056);

// Time and threads (OS.h): microseconds in a 64-bit bigtime_t, the platform's priorities.
static_assert(B_INFINITE_TIMEOUT == INT64_MAX);
// The type needs its own check: on hosts where INT64_MAX is a long, the comparison of values
// passes whatever type the constant has.
static_assert(std::is_same_v<decltype(B_INFINITE_TIMEOUT), long long>);
// A higher number means a more urgent thread, so the order of these values matters as well as the
// values.
static_assert(B_LOW_PRIORITY == 5 && B_NORMAL_PRIORITY == 10 && B_DISPLAY_PRIORITY == 15);
static_assert(B_URGENT_DISPLAY_PRIORITY == 20 && B_REAL_TIME_DISPLAY_PRIORITY == 100);
static_assert(B_URGENT_PRIORITY == 110 && B_REAL_TIME_PRIORITY == 120);
HOLDS_FUNCTION(bigtime_t, system_time, ());
HOLDS_FUNCTION(status_t, snooze, (bigtime_t));

// BString (String.h): a value type with a non-virtual destructor.
static_assert(!std::has_virtual_destructor_v<BString>);
HOLDS_CONSTRUCTOR(BString);
HOLDS_CONSTRUCTOR(BString, const char*);
HOLDS_CONSTRUCTOR(BString, const BString&);
// The int32 limits how many bytes are taken from the text.
HOLDS_CONSTRUCTOR(BString, const char*, int32);
HOLDS_METHOD(BString, const char*, String, () const);
HOLDS_METHOD(BString, int32, Length, () const);
HOLDS_METHOD(BString, int32, CountChars, () const);
HOLDS_METHOD(BString, BString&, operator=, (const BString&));
HOLDS_METHOD(BString, BString&, operator=, (const char*));
// Without this form, assigning a single character would not compile, since a char converts neither
// to const char* nor, through the constructors above, to a BString.
HOLDS_METHOD(BString, BString&, operator=, (char));
HOLDS_METHOD(BString, BString&, SetTo, (const char*));
HOLDS_METHOD(BString, BString&, SetTo, (const char*, int32));
HOLDS_METHOD(BString, BString&, SetTo, (const BString&));
HOLDS_METHOD(BString, BString&, SetTo, (const BString&, int32));
// For a char the int32 is a repeat count, not a length limit: SetTo('x', 3) gives "xxx".
HOLDS_METHOD(BString, BString&, SetTo, (char, int32));
// The source is a non-const reference because Adopt takes its contents over instead of copying
// them.
HOLDS_METHOD(BString, BString&, Adopt, (BString&));
HOLDS_METHOD(BString, BString&, Adopt, (BString&, int32));
HOLDS_METHOD(BString, BString&, operator+=, (const BString&));
HOLDS_METHOD(BString, BString&, operator+=, (const char*));
HOLDS_METHOD(BString, BString&, operator+=, (char));
HOLDS_METHOD(BString, BString&, Append, (const BString&));
HOLDS_METHOD(BString, BString&, Append, (const char*));
HOLDS_METHOD(BString, BString&, Append, (const BString&, int32));
HOLDS_METHOD(BString, BString&, Append, (const char*, int32));
HOLDS_METHOD(BString, BString&, Append, (char, int32));
HOLDS_METHOD(BString, BString&, Prepend, (const BString&));
HOLDS_METHOD(BString, BString&, Prepend, (const char*));
HOLDS_METHOD(BString, BString&, Prepend, (const BString&, int32));
HOLDS_METHOD(BString, BString&, Prepend, (const char*, int32));
HOLDS_METHOD(BString, BString&, Prepend, (char, int32));
HOLDS_METHOD(BString, BString&, Insert, (const char*, int32));
// The position comes last in each form of Insert, so the middle int32 is a length here and a
// repeat count in the char form. Insert("abc", 2, 0) puts "ab" at the front.
HOLDS_METHOD(BString, BString&, Insert, (const char*, int32, int32));
HOLDS_METHOD(BString, BString&, Insert, (const BString&, int32));
HOLDS_METHOD(BString, BString&, Insert, (char, int32, int32));
HOLDS_METHOD(BString, BString&, operator<<, (const char*));
HOLDS_METHOD(BString, BString&, operator<<, (const BString&));
HOLDS_METHOD(BString, BString&, operator<<, (char));
// int32 is int here, so the int and int32 overloads are one function (and so are unsigned
// int and uint32); both spellings must name it.
HOLDS_METHOD(BString, BString&, operator<<, (int));
HOLDS_METHOD(BString, BString&, operator<<, (unsigned int));
HOLDS_METHOD(BString, BString&, operator<<, (int32));
HOLDS_METHOD(BString, BString&, operator<<, (uint32));
HOLDS_METHOD(BString, BString&, operator<<, (int64));
HOLDS_METHOD(BString, BString&, operator<<, (uint64));
HOLDS_METHOD(BString, BString&, operator<<, (float));
HOLDS_METHOD(BString, bool, operator<, (const BString&) const);
HOLDS_METHOD(BString, bool, operator<=, (const BString&) const);
HOLDS_METHOD(BString, bool, operator==, (const BString&) const);
HOLDS_METHOD(BString, bool, operator>=, (const BString&) const);
HOLDS_METHOD(BString, bool, operator>, (const BString&) const);
HOLDS_METHOD(BString, bool, operator!=, (const BString&) const);
// The const char* set lets a string be compared with a literal without building a temporary
// BString.
HOLDS_METHOD(BString, bool, operator<, (const char*) const);
HOLDS_METHOD(BString, bool, operator<=, (const char*) const);
HOLDS_METHOD(BString, bool, operator==, (const char*) const);
HOLDS_METHOD(BString, bool, operator>=, (const char*) const);
HOLDS_METHOD(BString, bool, operator>, (const char*) const);
HOLDS_METHOD(BString, bool, operator!=, (const char*) const);
// A member operator needs the BString on its left side, so comparisons that start with a const
// char* need these free functions.
HOLDS_FUNCTION(bool, operator<, (const char*, const BString&));
HOLDS_FUNCTION(bool, operator<=, (const char*, const BString&));
HOLDS_FUNCTION(bool, operator==, (const char*, const BString&));
HOLDS_FUNCTION(bool, operator>, (const char*, const BString&));
HOLDS_FUNCTION(bool, operator>=, (const char*, const BString&));
HOLDS_FUNCTION(bool, operator!=, (const char*, const BString&));
HOLDS_METHOD(BString, int, Compare, (const BString&) const);
HOLDS_METHOD(BString, int, Compare, (const char*) const);
// The int32 limits how many bytes are compared.
HOLDS_METHOD(BString, int, Compare, (const BString&, int32) const);
HOLDS_METHOD(BString, int, Compare, (const char*, int32) const);
HOLDS_METHOD(BString, int, ICompare, (const BString&) const);
HOLDS_METHOD(BString, int, ICompare, (const char*) const);
HOLDS_METHOD(BString, int, ICompare, (const BString&, int32) const);
HOLDS_METHOD(BString, int, ICompare, (const char*, int32) const);
HOLDS_FUNCTION(int, Compare, (const BString&, const BString&));
HOLDS_FUNCTION(int, ICompare, (const BString&, const BString&));
HOLDS_FUNCTION(int, Compare, (const BString*, const BString*));
HOLDS_FUNCTION(int, ICompare, (const BString*, const BString*));
// On a const string the operator returns a copy of the byte, which can only be read; the non-const
// form returns a reference, through which the string can be changed.
HOLDS_METHOD(BString, char, operator[], (int32) const);
HOLDS_METHOD(BString, char&, operator[], (int32));
HOLDS_METHOD(BString, char, ByteAt, (int32) const);
HOLDS_METHOD(BString, int32, FindFirst, (const BString&) const);
HOLDS_METHOD(BString, int32, FindFirst, (const char*) const);
HOLDS_METHOD(BString, int32, FindFirst, (char) const);
HOLDS_METHOD(BString, int32, FindLast, (const BString&) const);
HOLDS_METHOD(BString, int32, FindLast, (const char*) const);
HOLDS_METHOD(BString, int32, FindLast, (char) const);
HOLDS_METHOD(BString, int32, IFindFirst, (const char*) const);
HOLDS_METHOD(BString, int32, IFindLast, (const char*) const);
HOLDS_METHOD(BString, BString&, Truncate, (int32, bool));
// The bool may be left out.
HOLDS_CALL(BString, Truncate(3));
// The first int32 is where to start and the second how many bytes to take out; swapped, the call
// would still compile.
HOLDS_METHOD(BString, BString&, Remove, (int32, int32));
HOLDS_METHOD(BString, BString&, RemoveFirst, (const char*));
HOLDS_METHOD(BString, BString&, RemoveAll, (const char*));
HOLDS_METHOD(BString, BString&, ReplaceFirst, (const char*, const char*));
HOLDS_METHOD(BString, BString&, ReplaceAll, (const char*, const char*, int32));
// Without the offset at the end, the whole string is searched.
HOLDS_CALL(BString, ReplaceAll("a", "b"));
HOLDS_METHOD(BString, BString&, ToLower, ());
HOLDS_METHOD(BString, BString&, ToUpper, ());
HOLDS_METHOD(BString, BString&, Capitalize, ());
// Gives direct write access to the characters, so UnlockBuffer has to follow before another method
// of the string is used.
HOLDS_METHOD(BString, char*, LockBuffer, (int32));
HOLDS_METHOD(BString, BString&, UnlockBuffer, (int32));
// Called without a length, UnlockBuffer works it out from the terminating zero, which the writer
// must then have left in the buffer.
HOLDS_CALL(BString, UnlockBuffer());
