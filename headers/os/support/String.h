// BString: a string of bytes (UTF-8 text by convention) that owns its buffer.
// String() never returns NULL; an empty string gives "".
#ifndef _B_STRING_H
#define _B_STRING_H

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
    BString& Insert(const char* string, int32 position);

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

    char operator[](int32 index) const { return fData[index]; }
    char& operator[](int32 index) { return fData[index]; }
    char ByteAt(int32 index) const;

    int32 FindFirst(const char* string) const;
    int32 FindFirst(const char* string, int32 fromOffset) const;
    int32 FindFirst(char c) const;
    int32 FindLast(const char* string) const;
    int32 FindLast(char c) const;
    int32 IFindFirst(const char* string) const;

    BString& Truncate(int32 newLength, bool lazy = true);
    BString& Remove(int32 from, int32 length);
    BString& ReplaceAll(const char* replaceThis, const char* withThis);
    BString& ToLower();
    BString& ToUpper();
    BString& Capitalize();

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
