/*
 * Translates scripting numbers, colours and command words between text and values. The parsers
 * read strictly: they store a result only once the whole text has passed, so after a false return
 * the caller's variable is unchanged. Text made by FormatColorNotation is accepted by
 * ParseColorNotation and gives the same four bytes. Verbs and commands are looked up in one shared
 * table.
 */
#include "ScriptingNotation.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <AppDefs.h>

namespace BPrivate {

namespace {

struct Verb
{
    const char* name;
    uint32 command;
};

// Each verb and each command occurs once, so a lookup in one direction can be undone by the other.
const Verb kVerbs[] = {
    {"get", B_GET_PROPERTY},       {"set", B_SET_PROPERTY},       {"count", B_COUNT_PROPERTIES},
    {"create", B_CREATE_PROPERTY}, {"delete", B_DELETE_PROPERTY}, {"execute", B_EXECUTE_PROPERTY},
    {"quit", B_QUIT_REQUESTED},
};

// Up to three digits and the separator after them; false when either is missing.
bool ReadColorPart(const char** cursor, char separator, uint8* part)
{
    int value = 0;
    int digits = 0;
    for (; **cursor >= '0' && **cursor <= '9'; (*cursor)++) {
        // Leading zeros count as digits: "007" gives 7, but "0255" fails at its fourth digit.
        if (++digits > 3)
            return false;
        value = value * 10 + (**cursor - '0');
    }
    if (digits == 0 || value > 255 || **cursor != separator)
        return false;
    (*cursor)++;
    *part = static_cast<uint8>(value);
    return true;
}

} // namespace

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseWholeNumber(const char* text, int64 minimum, int64 maximum, int64* value)
{
    // strtoll() would skip leading white space and take a '+'.
    if (text == NULL || *text == '\0' || isspace(static_cast<unsigned char>(*text)) || *text == '+')
        return false;
    // strtoll() reports overflow through errno but never clears it, so an older error would reject
    // a good number.
    errno = 0;
    char* end = NULL;
    long long number = strtoll(text, &end, 10);
    // A lone "-" converts nothing and leaves end at the start, so it fails here as trailing text
    // does.
    if (errno != 0 || *end != '\0' || number < minimum || number > maximum)
        return false;
    *value = number;
    return true;
}

bool ParseWholeInt32(const char* text, int32* value)
{
    int64 number;
    if (!ParseWholeNumber(text, INT32_MIN, INT32_MAX, &number))
        return false;
    *value = static_cast<int32>(number);
    return true;
}

bool ParseColorNotation(const char* text, rgb_color* color)
{
    if (text == NULL)
        return false;
    uint8 parts[4];
    if (text[0] == '#') {
        // Checked before any indexing, since the loop reads up to text[8].
        if (strlen(text) != 9)
            return false;
        for (int i = 0; i < 4; i++) {
            int high = HexDigitValue(text[1 + 2 * i]);
            int low = HexDigitValue(text[2 + 2 * i]);
            if (high < 0 || low < 0)
                return false;
            // For "80" the digits 8 and 0 give 8 * 16 + 0 = 128.
            parts[i] = static_cast<uint8>(high * 16 + low);
        }
    } else {
        if (strncmp(text, "rgb(", 4) != 0)
            return false;
        const char* cursor = text + 4;
        for (int i = 0; i < 4; i++) {
            // The fourth part must end in ')', so three parts or five fail here.
            if (!ReadColorPart(&cursor, i < 3 ? ',' : ')', &parts[i]))
                return false;
        }
        if (*cursor != '\0')
            return false;
    }
    *color = make_color(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

BString FormatColorNotation(rgb_color color)
{
    // The longest result, "rgb(255,255,255,255)", takes 20 characters and the terminator.
    char buffer[32];
    snprintf(buffer, sizeof(buffer), "rgb(%u,%u,%u,%u)", color.red, color.green, color.blue,
             color.alpha);
    return BString(buffer);
}

const char* ScriptingVerb(uint32 command)
{
    for (const Verb& verb : kVerbs) {
        if (verb.command == command)
            return verb.name;
    }
    return NULL;
}

uint32 ScriptingCommand(const char* verb)
{
    for (const Verb& known : kVerbs) {
        // A NULL verb matches no entry and falls through to 0.
        if (verb != NULL && strcmp(verb, known.name) == 0)
            return known.command;
    }
    return 0;
}

} // namespace BPrivate
