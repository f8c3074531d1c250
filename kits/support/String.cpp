#include <String.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

std::string Bounded(const char* string, int32 maxLength)
{
    if (string == NULL || maxLength <= 0)
        return std::string();
    size_t length = strnlen(string, static_cast<size_t>(maxLength));
    return std::string(string, length);
}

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
    string.fData.clear();
}

BString::~BString() = default;

int32 BString::CountChars() const
{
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
    if (&from != this) {
        fData = std::move(from.fData);
        from.fData.clear();
    }
    return *this;
}

BString& BString::Adopt(BString& from, int32 maxLength)
{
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

BString& BString::Insert(const char* string, int32 position)
{
    if (string != NULL && position >= 0 && position <= Length())
        fData.insert(static_cast<size_t>(position), string);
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
    snprintf(buffer, sizeof(buffer), "%.2f", value);
    fData += buffer;
    return *this;
}

int BString::Compare(const BString& string) const
{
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
    return Sign(strcasecmp(String(), string != NULL ? string : ""));
}

char BString::ByteAt(int32 index) const
{
    if (index < 0 || index >= Length())
        return 0;
    return fData[static_cast<size_t>(index)];
}

namespace {

int32 Position(size_t position)
{
    return position == std::string::npos ? B_ERROR : static_cast<int32>(position);
}

} // namespace

int32 BString::FindFirst(const char* string) const
{
    return FindFirst(string, 0);
}

int32 BString::FindFirst(const char* string, int32 fromOffset) const
{
    if (string == NULL || fromOffset < 0)
        return B_BAD_VALUE;
    return Position(fData.find(string, static_cast<size_t>(fromOffset)));
}

int32 BString::FindFirst(char c) const
{
    return Position(fData.find(c));
}

int32 BString::FindLast(const char* string) const
{
    if (string == NULL)
        return B_BAD_VALUE;
    return Position(fData.rfind(string));
}

int32 BString::FindLast(char c) const
{
    return Position(fData.rfind(c));
}

int32 BString::IFindFirst(const char* string) const
{
    if (string == NULL)
        return B_BAD_VALUE;
    BString lowerSelf(*this);
    BString lowerOther(string);
    return lowerSelf.ToLower().FindFirst(lowerOther.ToLower().String());
}

BString& BString::Truncate(int32 newLength, bool /*lazy*/)
{
    if (newLength < 0)
        newLength = 0;
    if (newLength < Length())
        fData.resize(static_cast<size_t>(newLength));
    return *this;
}

BString& BString::Remove(int32 from, int32 length)
{
    if (from >= 0 && length > 0 && from < Length())
        fData.erase(static_cast<size_t>(from), static_cast<size_t>(length));
    return *this;
}

BString& BString::ReplaceAll(const char* replaceThis, const char* withThis)
{
    if (replaceThis == NULL || *replaceThis == '\0' || withThis == NULL)
        return *this;
    size_t oldLength = strlen(replaceThis);
    size_t newLength = strlen(withThis);
    for (size_t at = fData.find(replaceThis); at != std::string::npos;
         at = fData.find(replaceThis, at + newLength)) {
        fData.replace(at, oldLength, withThis);
    }
    return *this;
}

BString& BString::ToLower()
{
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
    ToLower();
    if (!fData.empty())
        fData[0] = static_cast<char>(toupper(static_cast<unsigned char>(fData[0])));
    return *this;
}

bool operator<(const char* a, const BString& b)
{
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
    return a->Compare(*b);
}

int ICompare(const BString* a, const BString* b)
{
    return a->ICompare(*b);
}
