/*
 * Turns property values into text and back, leaving colours, whole numbers and verbs to the
 * BPrivate helpers. FormatValue goes by the type the variant holds, ParseValue by the type the
 * caller names. QuoteString and ParseString must change together, since each escape the first
 * writes has to be one the second accepts. A parser sets the caller's result only once the whole
 * text has proved valid.
 */
#include "PropertyValue.h"

#include <AppDefs.h>

#include <cstdio>
#include <cstring>

#include "ScriptingNotation.h"

namespace {

status_t ParseString(const char* text, BString* result)
{
    size_t length = strlen(text);
    // A lone quote would pass as both the opening and the closing one, hence the minimum length of
    // 2.
    if (length < 2 || text[0] != '"' || text[length - 1] != '"')
        return B_BAD_VALUE;
    BString string;
    for (size_t i = 1; i < length - 1; i++) {
        char c = text[i];
        // An unescaped quote before the last character means the text is more than one string, as
        // in "a"b".
        if (c == '"')
            return B_BAD_VALUE;
        if (c != '\\') {
            string += c;
            continue;
        }
        // The backslash may not take the closing quote as its escape: in "a\" it stands at 2, and
        // 3 is already the closing quote.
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
            // Both digits must come before the closing quote, so "\x4" is refused.
            if (i + 2 >= length - 1)
                return B_BAD_VALUE;
            int high = BPrivate::HexDigitValue(text[i + 1]);
            int low = BPrivate::HexDigitValue(text[i + 2]);
            // A zero byte would end the string early on the wire.
            if (high < 0 || low < 0 || (high == 0 && low == 0))
                return B_BAD_VALUE;
            // \x41 gives 4 * 16 + 1 = 65, an 'A'. The index is left on the second digit, and the
            // loop steps past it.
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

} // namespace

type_code TypeOfValue(const PropertyValue& value)
{
    // The numbers are the positions of the types in PropertyValue's declaration; reordering them
    // there would make this return wrong codes without a compile error.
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
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // escaped as control characters; as it is, UTF-8 text passes through unchanged.
            if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) {
                // Room for the backslash, the x, two digits and the terminating zero: byte 27
                // becomes \x1b, which ParseString reads back as 1 * 16 + 11.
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
        text = BPrivate::FormatColorNotation(std::get<rgb_color>(value));
    }
    return text;
}

status_t ParseValue(const char* text, type_code type, PropertyValue* value)
{
    if (text == NULL || value == NULL)
        return B_BAD_VALUE;
    switch (type) {
    case B_BOOL_TYPE:
        // The match is exact: "True" or a text with a space around it is refused.
        if (strcmp(text, "true") == 0)
            *value = true;
        else if (strcmp(text, "false") == 0)
            *value = false;
        else
            return B_BAD_VALUE;
        return B_OK;
    case B_INT32_TYPE: {
        int32 number;
        if (!BPrivate::ParseWholeInt32(text, &number))
            return B_BAD_VALUE;
        *value = number;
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
        if (!BPrivate::ParseColorNotation(text, &color))
            return B_BAD_VALUE;
        *value = color;
        return B_OK;
    }
    default:
        return B_BAD_TYPE;
    }
}

const char* CommandVerb(uint32 command)
{
    return BPrivate::ScriptingVerb(command);
}
