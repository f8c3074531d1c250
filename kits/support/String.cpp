/*
 * Implements an editable byte string on top of the std::string fData. The many public overloads
 * are thin: they turn their arguments into a pointer, length and offset and pass them to a few
 * file-local helpers for searching, inserting and replacing, so a change of rule belongs in the
 * helper. Lengths and offsets count bytes, not characters; CountChars() is the one that looks at
 * UTF-8. Direct writing goes through LockBuffer(), which must be followed by UnlockBuffer() to
 * settle the final length.
 */
#include <String.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Copies up to maxLength bytes or up to the terminator, whichever comes first: "hello" with 3
// gives "hel". strnlen() never looks past maxLength, so the source needs no terminator within that
// range.
std::string Bounded(const char* string, int32 maxLength)
{
    if (string == NULL || maxLength <= 0)
        return std::string();
    size_t length = strnlen(string, static_cast<size_t>(maxLength));
    return std::string(string, length);
}

// Reduces the result to -1, 0 or 1, because the comparison functions of the library promise only
// its sign.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

BString::BString() = default;

BString::BString(const char* string) : fData(string != NULL ? string : "") {}

BString::BString(const char* string, int32 maxLength) : fData(Bounded(string, maxLength)) {}

BString::BString(const BString& string) = default;

BString::BString(BString&& string) noexcept : fData(std::move(string.fData))
{
    // A moved-from std::string is valid but its content is unspecified; clearing makes the source
    // reliably empty.
    string.fData.clear();
}

BString::~BString() = default;

int32 BString::CountChars() const
{
    // Counts the bytes that begin a character: "é" is stored as 0xC3 0xA9, and only the first of
    // them counts, giving 1. The bytes are not checked for being valid UTF-8.
    int32 count = 0;
    for (unsigned char c : fData) {
        // Continuation bytes of a UTF-8 sequence do not start a character.
        if ((c & 0xc0) != 0x80)
            count++;
    }
    return count;
}

BString& BString::operator=(const BString& string) = default;

BString& BString::operator=(BString&& string) noexcept
{
    // Without this test, moving a string onto itself would end in clear() and lose the content.
    if (this != &string) {
        fData = std::move(string.fData);
        string.fData.clear();
    }
    return *this;
}

BString& BString::operator=(const char* string)
{
    return SetTo(string);
}

BString& BString::operator=(char c)
{
    fData.assign(1, c);
    return *this;
}

BString& BString::SetTo(const char* string)
{
    fData = string != NULL ? string : "";
    return *this;
}

BString& BString::SetTo(const char* string, int32 maxLength)
{
    fData = Bounded(string, maxLength);
    return *this;
}

BString& BString::SetTo(const BString& string)
{
    fData = string.fData;
    return *this;
}

BString& BString::SetTo(const BString& string, int32 maxLength)
{
    // A negative maxLength is raised to 0 and gives an empty string; cast directly to size_t, it
    // would become a huge length and copy everything.
    fData = string.fData.substr(0, static_cast<size_t>(std::max<int32>(maxLength, 0)));
    return *this;
}

BString& BString::SetTo(char c, int32 count)
{
    fData.assign(static_cast<size_t>(std::max<int32>(count, 0)), c);
    return *this;
}

BString& BString::Adopt(BString& from)
{
    // Takes over the content and leaves from empty. Adopting itself changes nothing.
    if (&from != this) {
        fData = std::move(from.fData);
        from.fData.clear();
    }
    return *this;
}

BString& BString::Adopt(BString& from, int32 maxLength)
{
    // Everything is taken from the source before the cut, so the bytes beyond maxLength are
    // dropped, not left behind: adopting "Hello" with 2 gives "He" and an empty source.
    Adopt(from);
    return Truncate(maxLength);
}

BString& BString::operator+=(const BString& string)
{
    fData += string.fData;
    return *this;
}

BString& BString::operator+=(const char* string)
{
    // Appending NULL is allowed and leaves the string as it was.
    if (string != NULL)
        fData += string;
    return *this;
}

BString& BString::operator+=(char c)
{
    fData += c;
    return *this;
}

BString& BString::Append(const BString& string)
{
    return *this += string;
}

BString& BString::Append(const char* string)
{
    return *this += string;
}

BString& BString::Append(const BString& string, int32 maxLength)
{
    fData += string.fData.substr(0, static_cast<size_t>(std::max<int32>(maxLength, 0)));
    return *this;
}

BString& BString::Append(const char* string, int32 maxLength)
{
    fData += Bounded(string, maxLength);
    return *this;
}

BString& BString::Append(char c, int32 count)
{
    // A negative count adds nothing.
    fData.append(static_cast<size_t>(std::max<int32>(count, 0)), c);
    return *this;
}

BString& BString::Prepend(const BString& string)
{
    fData.insert(0, string.fData);
    return *this;
}

BString& BString::Prepend(const char* string)
{
    if (string != NULL)
        fData.insert(0, string);
    return *this;
}

BString& BString::operator<<(const char* string)
{
    return *this += string;
}

BString& BString::operator<<(const BString& string)
{
    return *this += string;
}

BString& BString::operator<<(char c)
{
    return *this += c;
}

BString& BString::operator<<(int32 value)
{
    fData += std::to_string(value);
    return *this;
}

BString& BString::operator<<(uint32 value)
{
    fData += std::to_string(value);
    return *this;
}

BString& BString::operator<<(int64 value)
{
    fData += std::to_string(value);
    return *this;
}

BString& BString::operator<<(uint64 value)
{
    fData += std::to_string(value);
    return *this;
}

BString& BString::operator<<(float value)
{
    // The platform formats floats with two decimals.
    char buffer[64];
    // The largest float has 39 digits before the point, so with sign, point, two decimals and
    // terminator it needs 44 bytes and fits. 3.14159 is appended as 3.14.
    snprintf(buffer, sizeof(buffer), "%.2f", value);
    fData += buffer;
    return *this;
}

int BString::Compare(const BString& string) const
{
    // Compares the full stored lengths, including any zero bytes; the overloads that go through a
    // C string stop at the first zero byte.
    return Sign(fData.compare(string.fData));
}

int BString::Compare(const char* string) const
{
    return Sign(strcmp(String(), string != NULL ? string : ""));
}

int BString::Compare(const BString& string, int32 length) const
{
    return Compare(string.String(), length);
}

int BString::Compare(const char* string, int32 length) const
{
    // With no bytes to compare, the two count as equal. The test also keeps a negative length from
    // turning into a huge size_t.
    if (length <= 0)
        return 0;
    return Sign(strncmp(String(), string != NULL ? string : "", static_cast<size_t>(length)));
}

int BString::ICompare(const BString& string) const
{
    return ICompare(string.String());
}

int BString::ICompare(const char* string) const
{
    // Only single bytes are folded, by the rules of the current locale, and NULL compares like an
    // empty string.
    return Sign(strcasecmp(String(), string != NULL ? string : ""));
}

int BString::ICompare(const BString& string, int32 length) const
{
    return ICompare(string.String(), length);
}

int BString::ICompare(const char* string, int32 length) const
{
    if (length <= 0)
        return 0;
    return Sign(strncasecmp(String(), string != NULL ? string : "", static_cast<size_t>(length)));
}

char BString::ByteAt(int32 index) const
{
    // An index outside the string gives 0, which can't be told apart from a zero byte stored
    // inside it.
    if (index < 0 || index >= Length())
        return 0;
    return fData[static_cast<size_t>(index)];
}

BString& BString::SetByteAt(int32 index, char to)
{
    // Writes only inside the current length; another index is ignored and doesn't extend the
    // string.
    if (index >= 0 && index < Length())
        fData[static_cast<size_t>(index)] = to;
    return *this;
}

// #pragma mark - Searching

namespace {

bool SameByte(char a, char b, bool ignoreCase)
{
    if (!ignoreCase)
        return a == b;
    // tolower() is defined only for EOF and values that fit an unsigned char, so a negative char
    // must be converted first.
    return tolower(static_cast<unsigned char>(a)) == tolower(static_cast<unsigned char>(b));
}

// The caller must ensure that at + length does not exceed the size of text; there is no check
// here.
bool MatchesAt(const std::string& text, size_t at, const char* pattern, size_t length,
               bool ignoreCase)
{
    for (size_t i = 0; i < length; i++) {
        if (!SameByte(text[at + i], pattern[i], ignoreCase))
            return false;
    }
    return true;
}

// The first match starting at or after from, or npos.
size_t FindAfter(const std::string& text, const char* pattern, size_t length, size_t from,
                 bool ignoreCase)
{
    // Comparing with the space that remains avoids an overflow in from + length. An empty pattern
    // passes and matches at from itself, even when from is the end of the text.
    if (from > text.size() || length > text.size() - from)
        return std::string::npos;
    for (size_t at = from; at + length <= text.size(); at++) {
        if (MatchesAt(text, at, pattern, length, ignoreCase))
            return at;
    }
    return std::string::npos;
}

// The last match that ends at or before end, or npos.
size_t FindBefore(const std::string& text, const char* pattern, size_t length, size_t end,
                  bool ignoreCase)
{
    end = std::min(end, text.size());
    if (length > end)
        return std::string::npos;
    // Tests at and then lowers it, so the unsigned counter can reach 0 without wrapping inside the
    // loop. With end 5 and length 2 the places tried are 3, 2, 1 and 0.
    for (size_t at = end - length + 1; at-- > 0;) {
        if (MatchesAt(text, at, pattern, length, ignoreCase))
            return at;
    }
    return std::string::npos;
}

int32 Position(size_t position)
{
    // Converts the helper's npos into the error code that callers of the Find methods receive.
    return position == std::string::npos ? B_ERROR : static_cast<int32>(position);
}

int32 SearchForward(const std::string& text, const char* pattern, size_t length, int32 fromOffset,
                    bool ignoreCase)
{
    // A NULL pattern is reported as B_BAD_VALUE, while a negative offset gives the same B_ERROR as
    // a search without a match.
    if (pattern == NULL)
        return B_BAD_VALUE;
    if (fromOffset < 0)
        return B_ERROR;
    return Position(FindAfter(text, pattern, length, static_cast<size_t>(fromOffset), ignoreCase));
}

int32 SearchBackward(const std::string& text, const char* pattern, size_t length,
                     int32 beforeOffset, bool ignoreCase)
{
    if (pattern == NULL)
        return B_BAD_VALUE;
    if (beforeOffset < 0)
        return B_ERROR;
    // The whole match must lie before the offset: in "abcabc", searching "abc" back from 5 gives
    // 0, because the match at 3 ends at 6.
    return Position(
        FindBefore(text, pattern, length, static_cast<size_t>(beforeOffset), ignoreCase));
}

// Accepts NULL because the length is worked out before the search and replace helpers get to test
// the pointer.
size_t LengthOf(const char* string)
{
    return string != NULL ? strlen(string) : 0;
}

} // namespace

int32 BString::FindFirst(const BString& string) const
{
    return FindFirst(string, 0);
}

int32 BString::FindFirst(const char* string) const
{
    return FindFirst(string, 0);
}

int32 BString::FindFirst(const BString& string, int32 fromOffset) const
{
    // The stored size is passed, not strlen(), so a pattern with zero bytes inside is matched in
    // full.
    return SearchForward(fData, string.String(), string.fData.size(), fromOffset, false);
}

int32 BString::FindFirst(const char* string, int32 fromOffset) const
{
    return SearchForward(fData, string, LengthOf(string), fromOffset, false);
}

int32 BString::FindFirst(char c) const
{
    return FindFirst(c, 0);
}

int32 BString::FindFirst(char c, int32 fromOffset) const
{
    // The address of c is not a terminated string; the explicit length 1 is what keeps the search
    // within it.
    return SearchForward(fData, &c, 1, fromOffset, false);
}

int32 BString::FindLast(const BString& string) const
{
    // Starting from the full length lets a match at the very end count.
    return FindLast(string, Length());
}

int32 BString::FindLast(const char* string) const
{
    return FindLast(string, Length());
}

int32 BString::FindLast(const BString& string, int32 beforeOffset) const
{
    return SearchBackward(fData, string.String(), string.fData.size(), beforeOffset, false);
}

int32 BString::FindLast(const char* string, int32 beforeOffset) const
{
    return SearchBackward(fData, string, LengthOf(string), beforeOffset, false);
}

int32 BString::FindLast(char c) const
{
    return FindLast(c, Length());
}

int32 BString::FindLast(char c, int32 beforeOffset) const
{
    return SearchBackward(fData, &c, 1, beforeOffset, false);
}

int32 BString::IFindFirst(const BString& string) const
{
    return IFindFirst(string, 0);
}

int32 BString::IFindFirst(const char* string) const
{
    return IFindFirst(string, 0);
}

int32 BString::IFindFirst(const BString& string, int32 fromOffset) const
{
    // The last argument is the only difference from FindFirst(): bytes are compared through
    // tolower().
    return SearchForward(fData, string.String(), string.fData.size(), fromOffset, true);
}

int32 BString::IFindFirst(const char* string, int32 fromOffset) const
{
    return SearchForward(fData, string, LengthOf(string), fromOffset, true);
}

int32 BString::IFindLast(const BString& string) const
{
    return IFindLast(string, Length());
}

int32 BString::IFindLast(const char* string) const
{
    return IFindLast(string, Length());
}

int32 BString::IFindLast(const BString& string, int32 beforeOffset) const
{
    return SearchBackward(fData, string.String(), string.fData.size(), beforeOffset, true);
}

int32 BString::IFindLast(const char* string, int32 beforeOffset) const
{
    return SearchBackward(fData, string, LengthOf(string), beforeOffset, true);
}

// #pragma mark - Inserting

namespace {

// The bytes of string from fromOffset on, at most maxLength of them (all with a negative
// maxLength), copied first so that a string may be inserted into itself.
std::string Slice(const char* string, int32 fromOffset, int32 maxLength)
{
    // A negative source offset selects nothing; it does not count from the end.
    if (string == NULL || fromOffset < 0)
        return std::string();
    size_t available = strlen(string);
    // An offset past the terminator is pulled back to it, which leaves a length of 0 instead of an
    // underflow.
    size_t from = std::min(available, static_cast<size_t>(fromOffset));
    size_t length = available - from;
    if (maxLength >= 0)
        length = std::min(length, static_cast<size_t>(maxLength));
    return std::string(string + from, length);
}

void InsertAt(std::string& text, std::string inserted, int32 position)
{
    // A position past the end inserts nothing, while one equal to the size appends.
    if (position > static_cast<int32>(text.size()))
        return;
    // Inserting "hello" at -2 puts "llo" at the start. The position is widened to int64 before the
    // sign change because the negative of the smallest int32 does not fit in an int32.
    if (position < 0) {
        // A place before the start cuts that much off the front of what goes in.
        inserted.erase(0, std::min(inserted.size(), static_cast<size_t>(-(int64)position)));
        position = 0;
    }
    text.insert(static_cast<size_t>(position), inserted);
}

} // namespace

BString& BString::Insert(const char* string, int32 position)
{
    InsertAt(fData, Slice(string, 0, -1), position);
    return *this;
}

BString& BString::Insert(const char* string, int32 length, int32 position)
{
    // The two numbers are length and position here; the source offset appears only in the overload
    // with three numbers.
    return Insert(string, 0, length, position);
}

BString& BString::Insert(const char* string, int32 fromOffset, int32 length, int32 position)
{
    // Slice() reads a negative length as "everything", so this test is what makes a zero or
    // negative length insert nothing.
    if (length > 0)
        InsertAt(fData, Slice(string, fromOffset, length), position);
    return *this;
}

BString& BString::Insert(const BString& string, int32 position)
{
    // Goes through the C string, so only the bytes before the first zero byte are inserted.
    // Passing this same string works, since Slice() copies before the text changes.
    return Insert(string.String(), position);
}

BString& BString::Insert(const BString& string, int32 length, int32 position)
{
    return Insert(string.String(), length, position);
}

BString& BString::Insert(const BString& string, int32 fromOffset, int32 length, int32 position)
{
    return Insert(string.String(), fromOffset, length, position);
}

BString& BString::Insert(char c, int32 count, int32 position)
{
    if (count > 0)
        InsertAt(fData, std::string(static_cast<size_t>(count), c), position);
    return *this;
}

BString& BString::Prepend(const BString& string, int32 length)
{
    // A length of zero or less adds nothing, in contrast to Prepend() without a length, which adds
    // the whole string.
    return Insert(string, length, 0);
}

BString& BString::Prepend(const char* string, int32 length)
{
    return Insert(string, length, 0);
}

BString& BString::Prepend(char c, int32 count)
{
    return Insert(c, count, 0);
}

// #pragma mark - Removing

BString& BString::Truncate(int32 newLength, bool /*lazy*/)
{
    if (newLength < 0)
        newLength = 0;
    // Only shortens; a newLength beyond the current length changes nothing.
    if (newLength < Length())
        fData.resize(static_cast<size_t>(newLength));
    return *this;
}

BString& BString::Remove(int32 from, int32 length)
{
    // A negative start moves to 0 without shortening the length: Remove(-2, 3) turns "hello" into
    // "lo". ClampRange() treats from the same way, so MoveInto() removes exactly the bytes it
    // copied.
    if (from < 0)
        from = 0;
    // The length may run past the end, as erase() stops there.
    if (length > 0 && from < Length())
        fData.erase(static_cast<size_t>(from), static_cast<size_t>(length));
    return *this;
}

BString& BString::RemoveFirst(const BString& string)
{
    return ReplaceFirst(string.String(), "");
}

BString& BString::RemoveFirst(const char* string)
{
    return ReplaceFirst(string, "");
}

BString& BString::RemoveLast(const BString& string)
{
    return ReplaceLast(string.String(), "");
}

BString& BString::RemoveLast(const char* string)
{
    return ReplaceLast(string, "");
}

BString& BString::RemoveAll(const BString& string)
{
    return ReplaceAll(string.String(), "");
}

BString& BString::RemoveAll(const char* string)
{
    return ReplaceAll(string, "");
}

BString& BString::RemoveSet(const char* setOfCharsToRemove)
{
    // The string literal picks the overload that takes a string, which can replace a byte with
    // nothing; the char overload keeps the length.
    return ReplaceSet(setOfCharsToRemove, "");
}

// #pragma mark - Moving and copying out

namespace {

// The part of text that [from, from + length) covers, as offset and size.
void ClampRange(const std::string& text, int32 from, int32 length, size_t* start, size_t* size)
{
    *start = std::min(text.size(), static_cast<size_t>(std::max<int32>(from, 0)));
    *size = length > 0 ? std::min(text.size() - *start, static_cast<size_t>(length)) : 0;
}

} // namespace

BString& BString::MoveInto(BString& into, int32 from, int32 length)
{
    // Moving into itself does nothing, not even the removal.
    if (&into != this) {
        // The copy must come first, since Remove() destroys the range it reads.
        CopyInto(into, from, length);
        Remove(from, length);
    }
    return into;
}

void BString::MoveInto(char* into, int32 from, int32 length)
{
    if (into == NULL)
        return;
    CopyInto(into, from, length);
    Remove(from, length);
}

BString& BString::CopyInto(BString& into, int32 from, int32 length) const
{
    if (&into != this) {
        size_t start, size;
        ClampRange(fData, from, length, &start, &size);
        // Replaces the former content of into. From "hello", from 3 and length 10 give "lo"; a
        // start past the end leaves into empty.
        into.fData.assign(fData, start, size);
    }
    return into;
}

void BString::CopyInto(char* into, int32 from, int32 length) const
{
    if (into == NULL)
        return;
    size_t start, size;
    ClampRange(fData, from, length, &start, &size);
    // Writes no terminator. The buffer needs room for the copied bytes, at most length, and a
    // caller that wants a C string must add the zero itself.
    memcpy(into, fData.data() + start, size);
}

// #pragma mark - Replacing

namespace {

// Replaces up to maxCount matches of replaceThis from fromOffset on, going forwards.
void ReplaceForward(std::string& text, const char* replaceThis, size_t oldLength,
                    const char* withThis, int32 maxCount, int32 fromOffset, bool ignoreCase)
{
    // An empty pattern would match at every place, so it is turned away here along with NULL and a
    // count below 1.
    if (replaceThis == NULL || oldLength == 0 || maxCount <= 0)
        return;
    // Copied, as either may point into the text being changed.
    std::string pattern(replaceThis, oldLength);
    std::string replacement(withThis != NULL ? withThis : "");
    size_t at = FindAfter(text, pattern.data(), oldLength,
                          static_cast<size_t>(std::max<int32>(fromOffset, 0)), ignoreCase);
    for (int32 count = 0; at != std::string::npos && count < maxCount; count++) {
        text.replace(at, oldLength, replacement);
        // Continues behind the inserted text, so a replacement that contains the pattern isn't
        // replaced again: "aa" with "a" replaced by "aa" becomes "aaaa" and the loop ends.
        at = FindAfter(text, pattern.data(), oldLength, at + replacement.size(), ignoreCase);
    }
}

void ReplaceLastMatch(std::string& text, const char* replaceThis, size_t oldLength,
                      const char* withThis, bool ignoreCase)
{
    if (replaceThis == NULL || oldLength == 0)
        return;
    // Copied for the same reason as in ReplaceForward(): the arguments may point into text.
    std::string pattern(replaceThis, oldLength);
    std::string replacement(withThis != NULL ? withThis : "");
    size_t at = FindBefore(text, pattern.data(), oldLength, text.size(), ignoreCase);
    if (at != std::string::npos)
        text.replace(at, oldLength, replacement);
}

// Serves as no limit: a match takes at least one byte, and lengths are int32.
const int32 kEveryMatch = INT32_MAX;

} // namespace

BString& BString::ReplaceFirst(char replaceThis, char withThis)
{
    return Replace(replaceThis, withThis, 1);
}

BString& BString::ReplaceLast(char replaceThis, char withThis)
{
    // The helper expects the replacement as a C string, so the single byte gets a terminator. The
    // pattern needs none because its length is passed.
    char with[2] = {withThis, '\0'};
    ReplaceLastMatch(fData, &replaceThis, 1, with, false);
    return *this;
}

BString& BString::ReplaceAll(char replaceThis, char withThis, int32 fromOffset)
{
    return Replace(replaceThis, withThis, kEveryMatch, fromOffset);
}

BString& BString::Replace(char replaceThis, char withThis, int32 maxReplaceCount, int32 fromOffset)
{
    char with[2] = {withThis, '\0'};
    ReplaceForward(fData, &replaceThis, 1, with, maxReplaceCount, fromOffset, false);
    return *this;
}

BString& BString::ReplaceFirst(const char* replaceThis, const char* withThis)
{
    return Replace(replaceThis, withThis, 1);
}

BString& BString::ReplaceLast(const char* replaceThis, const char* withThis)
{
    ReplaceLastMatch(fData, replaceThis, LengthOf(replaceThis), withThis, false);
    return *this;
}

BString& BString::ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset)
{
    // Matches that start before fromOffset are left alone.
    return Replace(replaceThis, withThis, kEveryMatch, fromOffset);
}

BString& BString::Replace(const char* replaceThis, const char* withThis, int32 maxReplaceCount,
                          int32 fromOffset)
{
    // A NULL replaceThis has length 0 and changes nothing; a NULL withThis acts as an empty string
    // and deletes the matches.
    ReplaceForward(fData, replaceThis, LengthOf(replaceThis), withThis, maxReplaceCount, fromOffset,
                   false);
    return *this;
}

BString& BString::IReplaceFirst(char replaceThis, char withThis)
{
    return IReplace(replaceThis, withThis, 1);
}

BString& BString::IReplaceLast(char replaceThis, char withThis)
{
    char with[2] = {withThis, '\0'};
    ReplaceLastMatch(fData, &replaceThis, 1, with, true);
    return *this;
}

BString& BString::IReplaceAll(char replaceThis, char withThis, int32 fromOffset)
{
    return IReplace(replaceThis, withThis, kEveryMatch, fromOffset);
}

BString& BString::IReplace(char replaceThis, char withThis, int32 maxReplaceCount, int32 fromOffset)
{
    char with[2] = {withThis, '\0'};
    // Ignoring case affects only the search; the replacement goes in exactly as given.
    ReplaceForward(fData, &replaceThis, 1, with, maxReplaceCount, fromOffset, true);
    return *this;
}

BString& BString::IReplaceFirst(const char* replaceThis, const char* withThis)
{
    return IReplace(replaceThis, withThis, 1);
}

BString& BString::IReplaceLast(const char* replaceThis, const char* withThis)
{
    ReplaceLastMatch(fData, replaceThis, LengthOf(replaceThis), withThis, true);
    return *this;
}

BString& BString::IReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset)
{
    return IReplace(replaceThis, withThis, kEveryMatch, fromOffset);
}

BString& BString::IReplace(const char* replaceThis, const char* withThis, int32 maxReplaceCount,
                           int32 fromOffset)
{
    ReplaceForward(fData, replaceThis, LengthOf(replaceThis), withThis, maxReplaceCount, fromOffset,
                   true);
    return *this;
}

BString& BString::ReplaceSet(const char* setOfChars, char with)
{
    if (setOfChars == NULL)
        return *this;
    for (char& c : fData) {
        // strchr() also finds the terminator of the set, so without the first test a zero byte in
        // the string would count as a member of every set.
        if (c != '\0' && strchr(setOfChars, c) != NULL)
            c = with;
    }
    return *this;
}

BString& BString::ReplaceSet(const char* setOfChars, const char* with)
{
    if (setOfChars == NULL)
        return *this;
    std::string replacement(with != NULL ? with : "");
    // Building a separate result keeps inserted text from being tested against the set, and leaves
    // fData intact while setOfChars, which may point into it, is still being read. Each byte is
    // replaced on its own: "a--b" with "-" replaced by "+" gives "a++b".
    std::string result;
    result.reserve(fData.size());
    for (char c : fData) {
        if (c != '\0' && strchr(setOfChars, c) != NULL)
            result += replacement;
        else
            result += c;
    }
    fData.swap(result);
    return *this;
}

// #pragma mark - Case

BString& BString::ToLower()
{
    // Works byte by byte in the current locale; in the C locale the bytes of multi-byte UTF-8
    // characters stay as they are.
    for (char& c : fData)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return *this;
}

BString& BString::ToUpper()
{
    for (char& c : fData)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return *this;
}

BString& BString::Capitalize()
{
    // Everything after the first byte ends up lower case: "hELLO wORLD" becomes "Hello world".
    ToLower();
    if (!fData.empty())
        fData[0] = static_cast<char>(toupper(static_cast<unsigned char>(fData[0])));
    return *this;
}

BString& BString::CapitalizeEachWord()
{
    // A word is a run of letters, so anything else, including a digit, starts a new one: "x2y"
    // becomes "X2Y".
    bool inWord = false;
    for (char& c : fData) {
        unsigned char byte = static_cast<unsigned char>(c);
        bool letter = isalpha(byte) != 0;
        if (letter)
            c = static_cast<char>(inWord ? tolower(byte) : toupper(byte));
        inWord = letter;
    }
    return *this;
}

// #pragma mark - Escaping

BString& BString::CharacterEscape(const char* original, const char* setOfCharsToEscape,
                                  char escapeWith)
{
    // The previous content is replaced, and a NULL original leaves an empty string to work on.
    SetTo(original);
    return CharacterEscape(setOfCharsToEscape, escapeWith);
}

BString& BString::CharacterEscape(const char* setOfCharsToEscape, char escapeWith)
{
    if (setOfCharsToEscape == NULL)
        return *this;
    std::string result;
    result.reserve(fData.size());
    for (char c : fData) {
        // The escape character is itself escaped only if the set contains it; include it when
        // CharacterDeescape() must restore the text exactly.
        if (c != '\0' && strchr(setOfCharsToEscape, c) != NULL)
            result += escapeWith;
        result += c;
    }
    fData.swap(result);
    return *this;
}

BString& BString::CharacterDeescape(const char* original, char escapeChar)
{
    SetTo(original);
    return CharacterDeescape(escapeChar);
}

BString& BString::CharacterDeescape(char escapeChar)
{
    std::string result;
    result.reserve(fData.size());
    for (size_t i = 0; i < fData.size(); i++) {
        // Skips the escape character and copies the next byte unseen, so a doubled one comes out
        // as a single one. One at the very end has nothing to protect and is kept.
        if (fData[i] == escapeChar && i + 1 < fData.size())
            i++;
        result += fData[i];
    }
    fData.swap(result);
    return *this;
}

// #pragma mark - Direct access

char* BString::LockBuffer(int32 maxLength)
{
    // Grows the string to maxLength with zero bytes, so the caller may write that many; a smaller
    // value doesn't shorten it. The pointer holds only until the string is next changed.
    if (maxLength > Length())
        fData.resize(static_cast<size_t>(maxLength), '\0');
    return fData.data();
}

BString& BString::UnlockBuffer(int32 length)
{
    // A negative length means up to the first zero byte, which drops the padding of LockBuffer():
    // after locking 10 bytes on an empty string and writing "abc", the length becomes 3. A length
    // above the locked size is cut to it.
    size_t size =
        length >= 0 ? std::min(fData.size(), static_cast<size_t>(length)) : strlen(fData.c_str());
    fData.resize(size);
    return *this;
}

bool operator<(const char* a, const BString& b)
{
    // With the operands swapped the relation must be mirrored, so a < b is asked as b > a; the
    // operators below follow the same pattern, and equality needs no change.
    return b > a;
}

bool operator<=(const char* a, const BString& b)
{
    return b >= a;
}

bool operator==(const char* a, const BString& b)
{
    return b == a;
}

bool operator>(const char* a, const BString& b)
{
    return b < a;
}

bool operator>=(const char* a, const BString& b)
{
    return b <= a;
}

bool operator!=(const char* a, const BString& b)
{
    return b != a;
}

int Compare(const BString& a, const BString& b)
{
    return a.Compare(b);
}

int ICompare(const BString& a, const BString& b)
{
    return a.ICompare(b);
}

int Compare(const BString* a, const BString* b)
{
    // Both pointers are dereferenced unchecked and must not be NULL.
    return a->Compare(*b);
}

int ICompare(const BString* a, const BString* b)
{
    return a->ICompare(*b);
}
