// BString: a string of bytes (UTF-8 text by convention) that owns its buffer.
// String() never returns NULL; an empty string gives "".
#ifndef _B_STRING_H
#define _B_STRING_H

#include <string.h>

#include <string>

#include <SupportDefs.h>

class BString
{
public:
    BString();
    BString(const char* string);
    BString(const char* string, int32 maxLength);
    BString(const BString& string);
    BString(BString&& string) noexcept;
    ~BString();

    const char* String() const { return fData.c_str(); }
    int32 Length() const { return static_cast<int32>(fData.size()); }
    int32 CountChars() const;

    BString& operator=(const BString& string);
    BString& operator=(BString&& string) noexcept;
    BString& operator=(const char* string);
    BString& operator=(char c);

    BString& SetTo(const char* string);
    BString& SetTo(const char* string, int32 maxLength);
    BString& SetTo(const BString& string);
    BString& SetTo(const BString& string, int32 maxLength);
    BString& SetTo(char c, int32 count);
    BString& Adopt(BString& from);
    BString& Adopt(BString& from, int32 maxLength);

    BString& operator+=(const BString& string);
    BString& operator+=(const char* string);
    BString& operator+=(char c);
    BString& Append(const BString& string);
    BString& Append(const char* string);
    BString& Append(const BString& string, int32 maxLength);
    BString& Append(const char* string, int32 maxLength);
    BString& Append(char c, int32 count);
    BString& Prepend(const BString& string);
    BString& Prepend(const char* string);

    BString& operator<<(const char* string);
    BString& operator<<(const BString& string);
    BString& operator<<(char c);
    BString& operator<<(int32 value);
    BString& operator<<(uint32 value);
    BString& operator<<(int64 value);
    BString& operator<<(uint64 value);
    BString& operator<<(float value);

    bool operator<(const BString& string) const { return Compare(string) < 0; }
    bool operator<=(const BString& string) const { return Compare(string) <= 0; }
    bool operator==(const BString& string) const { return fData == string.fData; }
    bool operator>=(const BString& string) const { return Compare(string) >= 0; }
    bool operator>(const BString& string) const { return Compare(string) > 0; }
    bool operator!=(const BString& string) const { return fData != string.fData; }
    bool operator<(const char* string) const { return Compare(string) < 0; }
    bool operator<=(const char* string) const { return Compare(string) <= 0; }
    bool operator==(const char* string) const { return Compare(string) == 0; }
    bool operator>=(const char* string) const { return Compare(string) >= 0; }
    bool operator>(const char* string) const { return Compare(string) > 0; }
    bool operator!=(const char* string) const { return Compare(string) != 0; }

    int Compare(const BString& string) const;
    int Compare(const char* string) const;
    int Compare(const BString& string, int32 length) const;
    int Compare(const char* string, int32 length) const;
    int ICompare(const BString& string) const;
    int ICompare(const char* string) const;
    int ICompare(const BString& string, int32 length) const;
    int ICompare(const char* string, int32 length) const;

    char operator[](int32 index) const { return fData[index]; }
    char& operator[](int32 index) { return fData[index]; }
    // 0 outside the string; SetByteAt changes nothing there.
    char ByteAt(int32 index) const;
    BString& SetByteAt(int32 index, char to);

    // Searching. The result is the offset of the match, B_ERROR when there is none (an offset
    // outside the string included) and B_BAD_VALUE for a NULL string; an empty string matches
    // where the search starts. FindFirst looks from fromOffset on; FindLast looks for the last
    // match that ends at or before beforeOffset (the end of the string without one). The I
    // forms ignore the case of ASCII letters.
    int32 FindFirst(const BString& string) const;
    int32 FindFirst(const char* string) const;
    int32 FindFirst(const BString& string, int32 fromOffset) const;
    int32 FindFirst(const char* string, int32 fromOffset) const;
    int32 FindFirst(char c) const;
    int32 FindFirst(char c, int32 fromOffset) const;
    int32 FindLast(const BString& string) const;
    int32 FindLast(const char* string) const;
    int32 FindLast(const BString& string, int32 beforeOffset) const;
    int32 FindLast(const char* string, int32 beforeOffset) const;
    int32 FindLast(char c) const;
    int32 FindLast(char c, int32 beforeOffset) const;
    int32 IFindFirst(const BString& string) const;
    int32 IFindFirst(const char* string) const;
    int32 IFindFirst(const BString& string, int32 fromOffset) const;
    int32 IFindFirst(const char* string, int32 fromOffset) const;
    int32 IFindLast(const BString& string) const;
    int32 IFindLast(const char* string) const;
    int32 IFindLast(const BString& string, int32 beforeOffset) const;
    int32 IFindLast(const char* string, int32 beforeOffset) const;

    // Inserting: a position past the end inserts nothing; a negative position inserts at 0
    // and drops that many leading characters of what is inserted (Insert("INSERTED", -1) on
    // an empty string gives "NSERTED"). length bounds the bytes taken from string, fromOffset
    // is where they start in it.
    BString& Insert(const char* string, int32 position);
    BString& Insert(const char* string, int32 length, int32 position);
    BString& Insert(const char* string, int32 fromOffset, int32 length, int32 position);
    BString& Insert(const BString& string, int32 position);
    BString& Insert(const BString& string, int32 length, int32 position);
    BString& Insert(const BString& string, int32 fromOffset, int32 length, int32 position);
    BString& Insert(char c, int32 count, int32 position);
    BString& Prepend(const BString& string, int32 length);
    BString& Prepend(const char* string, int32 length);
    BString& Prepend(char c, int32 count);

    // Removing. Remove clamps a negative from to 0 and keeps length, so that
    // BString("a String").Remove(-3, 5) gives "ing". RemoveSet removes every byte of the set.
    BString& Truncate(int32 newLength, bool lazy = true);
    BString& Remove(int32 from, int32 length);
    BString& RemoveFirst(const BString& string);
    BString& RemoveFirst(const char* string);
    BString& RemoveLast(const BString& string);
    BString& RemoveLast(const char* string);
    BString& RemoveAll(const BString& string);
    BString& RemoveAll(const char* string);
    BString& RemoveSet(const char* setOfCharsToRemove);

    // Moving and copying a part out: length bytes from from, as many as there are.
    // MoveInto also removes them from this string. Both return into. The char* forms do not NUL-terminate
    // the buffer, which must hold length bytes.
    BString& MoveInto(BString& into, int32 from, int32 length);
    void MoveInto(char* into, int32 from, int32 length);
    BString& CopyInto(BString& into, int32 from, int32 length) const;
    void CopyInto(char* into, int32 from, int32 length) const;

    // Replacing, from fromOffset on (a negative one counts as 0), each match once: what
    // was put in is not searched again. A NULL or empty replaceThis replaces nothing; a NULL
    // withThis is the empty text. Replace stops after maxReplaceCount matches. The I forms
    // ignore the case of ASCII letters. ReplaceSet replaces every byte of the set.
    BString& ReplaceFirst(char replaceThis, char withThis);
    BString& ReplaceLast(char replaceThis, char withThis);
    BString& ReplaceAll(char replaceThis, char withThis, int32 fromOffset = 0);
    BString& Replace(char replaceThis, char withThis, int32 maxReplaceCount, int32 fromOffset = 0);
    BString& ReplaceFirst(const char* replaceThis, const char* withThis);
    BString& ReplaceLast(const char* replaceThis, const char* withThis);
    BString& ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset = 0);
    BString& Replace(const char* replaceThis, const char* withThis, int32 maxReplaceCount,
                     int32 fromOffset = 0);
    BString& IReplaceFirst(char replaceThis, char withThis);
    BString& IReplaceLast(char replaceThis, char withThis);
    BString& IReplaceAll(char replaceThis, char withThis, int32 fromOffset = 0);
    BString& IReplace(char replaceThis, char withThis, int32 maxReplaceCount, int32 fromOffset = 0);
    BString& IReplaceFirst(const char* replaceThis, const char* withThis);
    BString& IReplaceLast(const char* replaceThis, const char* withThis);
    BString& IReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset = 0);
    BString& IReplace(const char* replaceThis, const char* withThis, int32 maxReplaceCount,
                      int32 fromOffset = 0);
    BString& ReplaceSet(const char* setOfChars, char with);
    BString& ReplaceSet(const char* setOfChars, const char* with);

    // Case. Capitalize lowers all but the first byte; CapitalizeEachWord raises the first
    // letter of each run of letters and lowers the rest.
    BString& ToLower();
    BString& ToUpper();
    BString& Capitalize();
    BString& CapitalizeEachWord();

    // Escaping: every byte of the set gets escapeWith in front of it; CharacterDeescape takes
    // each escapeChar away and keeps the byte after it as it is (a last lone escapeChar
    // stays). The forms with original set the string to it first.
    BString& CharacterEscape(const char* original, const char* setOfCharsToEscape, char escapeWith);
    BString& CharacterEscape(const char* setOfCharsToEscape, char escapeWith);
    BString& CharacterDeescape(const char* original, char escapeChar);
    BString& CharacterDeescape(char escapeChar);

    // Direct access to the bytes: LockBuffer gives room for maxLength bytes (never less than
    // the string has) and the NUL after them; UnlockBuffer ends it, taking the length given or,
    // with -1, the length up to the first NUL. Nothing else may be called in between.
    char* LockBuffer(int32 maxLength);
    BString& UnlockBuffer(int32 length = -1);

    // The host representation, for code below the kits.
    const std::string& StdString() const { return fData; }

private:
    std::string fData;
};

bool operator<(const char* a, const BString& b);
bool operator<=(const char* a, const BString& b);
bool operator==(const char* a, const BString& b);
bool operator>(const char* a, const BString& b);
bool operator>=(const char* a, const BString& b);
bool operator!=(const char* a, const BString& b);

int Compare(const BString& a, const BString& b);
int ICompare(const BString& a, const BString& b);
int Compare(const BString* a, const BString* b);
int ICompare(const BString* a, const BString* b);

#endif // _B_STRING_H
