#include "PropertyValue.h"

#include <AppDefs.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool ParseWholeInt64(const char* text, long long minimum, long long maximum, long long* result)
{
    if (*text == '\0' || *text == ' ' || *text == '+')
        return false;
    errno = 0;
    char* end = NULL;
    long long value = strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < minimum || value > maximum)
        return false;
    *result = value;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

status_t ParseString(const char* text, BString* result)
{
    size_t length = strlen(text);
    if (length < 2 || text[0] != '"' || text[length - 1] != '"')
        return B_BAD_VALUE;
    BString string;
    for (size_t i = 1; i < length - 1; i++) {
        char c = text[i];
        if (c == '"')
            return B_BAD_VALUE;
        if (c != '\\') {
            string += c;
            continue;
        }
        if (++i >= length - 1)
            return B_BAD_VALUE;
        switch (text[i]) {
        case '"':
        case '\\':
            string += text[i];
            break;
        case 'n':
            string += '\n';
            break;
        case 't':
            string += '\t';
            break;
        case 'r':
            string += '\r';
            break;
        case 'x': {
            if (i + 2 >= length - 1)
                return B_BAD_VALUE;
            int high = HexDigit(text[i + 1]);
            int low = HexDigit(text[i + 2]);
            // A zero byte would end the string early on the wire.
            if (high < 0 || low < 0 || (high == 0 && low == 0))
                return B_BAD_VALUE;
            string += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return B_BAD_VALUE;
        }
    }
    *result = string;
    return B_OK;
}

status_t ParseColor(const char* text, rgb_color* result)
{
    if (text[0] == '#') {
        if (strlen(text) != 9)
            return B_BAD_VALUE;
        uint8 parts[4];
        for (int i = 0; i < 4; i++) {
            int high = HexDigit(text[1 + 2 * i]);
            int low = HexDigit(text[2 + 2 * i]);
            if (high < 0 || low < 0)
                return B_BAD_VALUE;
            parts[i] = static_cast<uint8>(high * 16 + low);
        }
        *result = rgb_color{parts[0], parts[1], parts[2], parts[3]};
        return B_OK;
    }
    if (strncmp(text, "rgb(", 4) != 0)
        return B_BAD_VALUE;
    const char* cursor = text + 4;
    uint8 parts[4];
    for (int i = 0; i < 4; i++) {
        char digits[4];
        int count = 0;
        while (*cursor >= '0' && *cursor <= '9') {
            if (count == 3)
                return B_BAD_VALUE;
            digits[count++] = *cursor++;
        }
        digits[count] = '\0';
        int value = atoi(digits);
        if (count == 0 || value > 255)
            return B_BAD_VALUE;
        parts[i] = static_cast<uint8>(value);
        char separator = i < 3 ? ',' : ')';
        if (*cursor++ != separator)
            return B_BAD_VALUE;
    }
    if (*cursor != '\0')
        return B_BAD_VALUE;
    *result = rgb_color{parts[0], parts[1], parts[2], parts[3]};
    return B_OK;
}

} // namespace

type_code TypeOfValue(const PropertyValue& value)
{
    switch (value.index()) {
    case 0:
        return B_BOOL_TYPE;
    case 1:
        return B_INT32_TYPE;
    case 2:
        return B_STRING_TYPE;
    default:
        return B_RGB_COLOR_TYPE;
    }
}

BString QuoteString(const char* string)
{
    BString quoted("\"");
    for (const char* c = string; *c != '\0'; c++) {
        switch (*c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        case '\r':
            quoted += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) {
                char escape[5];
                snprintf(escape, sizeof(escape), "\\x%02x", static_cast<unsigned char>(*c));
                quoted += escape;
            } else {
                quoted += *c;
            }
        }
    }
    quoted += '"';
    return quoted;
}

BString FormatValue(const PropertyValue& value)
{
    BString text;
    if (const bool* flag = std::get_if<bool>(&value)) {
        text = *flag ? "true" : "false";
    } else if (const int32* number = std::get_if<int32>(&value)) {
        text << *number;
    } else if (const BString* string = std::get_if<BString>(&value)) {
        text = QuoteString(string->String());
    } else {
        const rgb_color& color = std::get<rgb_color>(value);
        char buffer[32];
        snprintf(buffer, sizeof(buffer), "rgb(%u,%u,%u,%u)", color.red, color.green, color.blue,
                 color.alpha);
        text = buffer;
    }
    return text;
}

status_t ParseValue(const char* text, type_code type, PropertyValue* value)
{
    if (text == NULL || value == NULL)
        return B_BAD_VALUE;
    switch (type) {
    case B_BOOL_TYPE:
        if (strcmp(text, "true") == 0)
            *value = true;
        else if (strcmp(text, "false") == 0)
            *value = false;
        else
            return B_BAD_VALUE;
        return B_OK;
    case B_INT32_TYPE: {
        long long number;
        if (!ParseWholeInt64(text, INT32_MIN, INT32_MAX, &number))
            return B_BAD_VALUE;
        *value = static_cast<int32>(number);
        return B_OK;
    }
    case B_STRING_TYPE: {
        BString string;
        status_t status = ParseString(text, &string);
        if (status == B_OK)
            *value = string;
        return status;
    }
    case B_RGB_COLOR_TYPE: {
        rgb_color color;
        status_t status = ParseColor(text, &color);
        if (status == B_OK)
            *value = color;
        return status;
    }
    default:
        return B_BAD_TYPE;
    }
}

const char* CommandVerb(uint32 command)
{
    switch (command) {
    case B_GET_PROPERTY:
        return "get";
    case B_SET_PROPERTY:
        return "set";
    case B_COUNT_PROPERTIES:
        return "count";
    case B_CREATE_PROPERTY:
        return "create";
    case B_DELETE_PROPERTY:
        return "delete";
    case B_EXECUTE_PROPERTY:
        return "execute";
    case B_QUIT_REQUESTED:
        return "quit";
    default:
        return NULL;
    }
}
