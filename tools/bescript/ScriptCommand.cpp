/*
 * Turns a bescript command line into a scripting message, and message fields into text. Parse
 * reads the words from left to right into the members of ScriptCommand, stopping at the first
 * mistake with an explanation in the caller's string, and Request() then assembles the message
 * from those members. AddScriptValue and FormatScriptValue are the two directions of one value
 * notation, so a colour, rect or point can be typed the way it is printed. Request() is meaningful
 * only after a successful Parse that did not ask for help.
 */
#include "ScriptCommand.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>

#include "ScriptingNotation.h"

namespace {

// An hour is longer than any reply worth waiting for, and keeps the microseconds in range.
const double kMaxTimeoutSeconds = 3600;

// Looks at the beginning only. A text that passes here but is no valid colour is refused, not
// stored as a string, so a mistyped colour cannot slip through as text; a string that really
// starts with '#' has to be quoted.
bool LooksLikeColor(const char* text)
{
    return text[0] == '#' || strncmp(text, "rgb(", 4) == 0;
}

bool StartsWith(const char* text, const char* prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// Reads NAME(N,N,...) with count finite numbers and nothing after the parenthesis; text
// starts with "NAME(".
bool ParseNumberList(const char* text, int count, float* numbers)
{
    // Skipping past the parenthesis without a NULL check relies on the precondition above; both
    // callers test the prefix first.
    const char* position = strchr(text, '(') + 1;
    for (int i = 0; i < count; i++) {
        char* end = NULL;
        numbers[i] = strtof(position, &end);
        // Commas follow all numbers but the last, which needs the closing parenthesis. With
        // "rect(1,2,3)" the third number should be followed by a comma, finds ')' and fails.
        char expected = i + 1 < count ? ',' : ')';
        // An unmoved end means that no number was there, as between the commas of "point(1,,2)".
        // The finite test is needed because strtof accepts "nan" and "inf" and returns infinity on
        // overflow.
        if (end == position || !std::isfinite(numbers[i]) || *end != expected)
            return false;
        position = end + 1;
    }
    return *position == '\0';
}

// What a value that looks like a colour, a rect or a point but is none should have been.
const char* MalformedValueHint(const char* text)
{
    if (StartsWith(text, "rect("))
        return "a rect is rect(LEFT,TOP,RIGHT,BOTTOM), four numbers";
    if (StartsWith(text, "point("))
        return "a point is point(X,Y), two numbers";
    // What remains are texts starting with '#' or "rgb(", the other notation that AddScriptValue
    // refuses when malformed.
    return "a colour is rgb(R,G,B,A) with parts 0 to 255, or #rrggbbaa";
}

// Numbers of a rect or point as %g writes them: whole pixels without a fraction.
BString FormatNumberList(const char* name, const float* numbers, int count)
{
    BString text(name);
    text << "(";
    char buffer[32];
    for (int i = 0; i < count; i++) {
        snprintf(buffer, sizeof(buffer), "%s%g", i > 0 ? "," : "", numbers[i]);
        text << buffer;
    }
    text << ")";
    return text;
}

// Interprets the words between two "of"s: one word is a property by itself, and a second word
// selects by index or by name. On an error the explanation is set and the specifier should not be
// used.
status_t ParseSpecifier(const std::vector<const char*>& words, ScriptSpecifier* specifier,
                        BString* error)
{
    // Happens when "of" comes first or last, or twice in a row, since there are then no words on
    // one side of it.
    if (words.empty()) {
        error->SetTo("a specifier is missing around \"of\"");
        return B_BAD_VALUE;
    }
    if (words.size() > 2) {
        error->SetTo("the specifier \"");
        *error << words[0] << " " << words[1] << " " << words[2]
               << "\" has too many words: a specifier is a property and at most one index "
                  "or name (quote a name with spaces)";
        return B_BAD_VALUE;
    }
    specifier->property = words[0];
    // The form keeps its initial value here; Request() adds any form other than index and name as
    // a direct specifier.
    if (words.size() == 1)
        return B_OK;
    const char* selector = words[1];
    size_t length = strlen(selector);
    // Quotes are tested before numbers so that "7" in quotes can name a window called 7. The
    // length test keeps a lone quote character from serving as both the opening and the closing
    // one.
    if (length >= 2 && selector[0] == '"' && selector[length - 1] == '"') {
        specifier->form = B_NAME_SPECIFIER;
        specifier->name.SetTo(selector + 1, static_cast<int32>(length - 2));
    } else if (BPrivate::ParseWholeInt32(selector, &specifier->index)) {
        specifier->form = B_INDEX_SPECIFIER;
    } else {
        specifier->form = B_NAME_SPECIFIER;
        specifier->name = selector;
    }
    return B_OK;
}

} // namespace

// Adds the text to the message with a type guessed from its spelling, trying the narrow notations
// first and plain text last. The order is the rule: a malformed colour, rect or point is an error
// and does not fall through to a string.
status_t AddScriptValue(BMessage* message, const char* name, const char* text)
{
    if (message == NULL || name == NULL || text == NULL)
        return B_BAD_VALUE;
    int32 number;
    rgb_color color;
    size_t length = strlen(text);
    if (strcmp(text, "true") == 0 || strcmp(text, "false") == 0)
        return message->AddBool(name, text[0] == 't');
    // A number outside the int32 range is not taken here and ends up as a string at the bottom.
    if (BPrivate::ParseWholeInt32(text, &number))
        return message->AddInt32(name, number);
    if (LooksLikeColor(text)) {
        if (!BPrivate::ParseColorNotation(text, &color))
            return B_BAD_VALUE;
        return message->AddData(name, B_RGB_COLOR_TYPE, &color, sizeof(color));
    }
    float numbers[4];
    if (StartsWith(text, "rect(")) {
        if (!ParseNumberList(text, 4, numbers))
            return B_BAD_VALUE;
        return message->AddRect(name, BRect(numbers[0], numbers[1], numbers[2], numbers[3]));
    }
    if (StartsWith(text, "point(")) {
        if (!ParseNumberList(text, 2, numbers))
            return B_BAD_VALUE;
        return message->AddPoint(name, BPoint(numbers[0], numbers[1]));
    }
    // Quoting is the way to send text that would otherwise be typed: "true" with its quotes
    // arrives as the string true, and a pair of quotes alone as the empty string.
    if (length >= 2 && text[0] == '"' && text[length - 1] == '"')
        return message->AddString(name, BString(text + 1, static_cast<int32>(length - 2)));
    return message->AddString(name, text);
}

// Writes the first item of the named field as text. A missing field gives B_NAME_NOT_FOUND and a
// type without a notation B_BAD_TYPE, so callers can tell the two apart.
status_t FormatScriptValue(const BMessage& message, const char* name, BString* text)
{
    type_code type;
    if (message.GetInfo(name, &type) != B_OK)
        return B_NAME_NOT_FOUND;
    const void* data = NULL;
    ssize_t size = 0;
    if (message.FindData(name, type, &data, &size) != B_OK)
        return B_NAME_NOT_FOUND;
    // The integer cases below append with <<, so whatever the caller's string held has to go
    // first.
    text->SetTo("");
    char buffer[64];
    switch (type) {
    case B_BOOL_TYPE:
        *text = *static_cast<const uint8*>(data) != 0 ? "true" : "false";
        return B_OK;
    // Widened to int32 so that the stream operator writes a number and not a character.
    case B_INT8_TYPE:
        *text << static_cast<int32>(*static_cast<const int8*>(data));
        return B_OK;
    case B_INT16_TYPE:
        *text << static_cast<int32>(*static_cast<const int16*>(data));
        return B_OK;
    case B_INT32_TYPE:
        *text << *static_cast<const int32*>(data);
        return B_OK;
    case B_INT64_TYPE:
        *text << *static_cast<const int64*>(data);
        return B_OK;
    case B_FLOAT_TYPE:
        // %g keeps six significant digits, so 0.5 stays 0.5 while 1234567 becomes 1.23457e+06.
        snprintf(buffer, sizeof(buffer), "%g", *static_cast<const float*>(data));
        *text = buffer;
        return B_OK;
    case B_DOUBLE_TYPE:
        snprintf(buffer, sizeof(buffer), "%g", *static_cast<const double*>(data));
        *text = buffer;
        return B_OK;
    case B_STRING_TYPE:
        *text = static_cast<const char*>(data);
        return B_OK;
    case B_RGB_COLOR_TYPE: {
        // The field comes from another program's message, so its size is checked before the bytes
        // are read as a four-byte rgb_color.
        if (size != 4)
            return B_BAD_TYPE;
        *text = BPrivate::FormatColorNotation(*static_cast<const rgb_color*>(data));
        return B_OK;
    }
    case B_RECT_TYPE: {
        BRect rect;
        message.FindRect(name, &rect);
        const float numbers[4] = {rect.left, rect.top, rect.right, rect.bottom};
        *text = FormatNumberList("rect", numbers, 4);
        return B_OK;
    }
    case B_POINT_TYPE: {
        BPoint point;
        message.FindPoint(name, &point);
        const float numbers[2] = {point.x, point.y};
        *text = FormatNumberList("point", numbers, 2);
        return B_OK;
    }
    default:
        return B_BAD_TYPE;
    }
}

// Expects a freshly constructed object: flags are only switched on and specifiers are appended, so
// a second call would add to the first. After an error the members may be partly filled in. The
// explanation names the first problem met from left to right.
status_t ScriptCommand::Parse(int argc, const char* const* argv, BString* error)
{
    int i = 1;
    // Options end at the first word without a leading "--", which becomes the application. Testing
    // the first character first also keeps an empty word from being read past its end.
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; i++) {
        const char* option = argv[i];
        if (strcmp(option, "--help") == 0) {
            help = true;
        } else if (strcmp(option, "--value") == 0) {
            valueOnly = true;
        } else if (strcmp(option, "--timeout") == 0) {
            // Steps on to the option's argument, whatever it looks like: in "--timeout x/y get A"
            // the application is taken as the number and refused below.
            if (++i >= argc) {
                error->SetTo("--timeout needs a number of seconds");
                return B_BAD_VALUE;
            }
            char* end = NULL;
            double seconds = strtod(argv[i], &end);
            if (end == argv[i] || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 ||
                seconds > kMaxTimeoutSeconds) {
                error->SetTo("--timeout takes seconds above 0 and up to 3600, not \"");
                *error << argv[i] << "\"";
                return B_BAD_VALUE;
            }
            timeout = static_cast<bigtime_t>(seconds * 1000000);
        } else {
            error->SetTo("unknown option \"");
            *error << option << "\"";
            return B_BAD_VALUE;
        }
    }
    // Help is honoured once the options have been read, so an unknown option after --help is still
    // an error. The application and verb stay unset in this case.
    if (help)
        return B_OK;
    if (i >= argc) {
        error->SetTo("no application given");
        return B_BAD_VALUE;
    }
    application = argv[i++];
    if (application.Length() == 0) {
        error->SetTo("the application is empty");
        return B_BAD_VALUE;
    }
    if (i >= argc) {
        error->SetTo("no verb given (get, set, count, create, delete, execute or quit)");
        return B_BAD_VALUE;
    }
    verb = argv[i++];
    command = BPrivate::ScriptingCommand(verb.String());
    if (command == 0) {
        error->SetTo("unknown verb \"");
        *error << verb << "\" (get, set, count, create, delete, execute or quit)";
        return B_BAD_VALUE;
    }

    // The specifiers run up to "to" or the end, separated by "of".
    std::vector<const char*> words;
    // Tells "get" from "get A of". Both reach the end with no words pending, but the second has a
    // specifier missing after its "of", while the first has none at all and gets the verb's own
    // message further down.
    bool any = false;
    for (; i < argc && strcmp(argv[i], "to") != 0; i++) {
        any = true;
        if (strcmp(argv[i], "of") != 0) {
            words.push_back(argv[i]);
            continue;
        }
        // An "of" closes the specifier collected so far. "Name of tab 2 of Window Dock" stores
        // Name, then tab 2, and the code after the loop adds Window Dock, which has no "of" behind
        // it.
        ScriptSpecifier specifier;
        if (ParseSpecifier(words, &specifier, error) != B_OK)
            return B_BAD_VALUE;
        specifiers.push_back(specifier);
        words.clear();
    }
    if (any) {
        ScriptSpecifier specifier;
        if (ParseSpecifier(words, &specifier, error) != B_OK)
            return B_BAD_VALUE;
        specifiers.push_back(specifier);
    }

    // The loop stops short of the end only at the word "to", so argv[i] is that word here and the
    // value comes next.
    if (i < argc) {
        // "to VALUE"
        if (command != B_SET_PROPERTY) {
            error->SetTo("only set takes \"to VALUE\"");
            return B_BAD_VALUE;
        }
        if (i + 1 >= argc) {
            error->SetTo("\"to\" needs a value");
            return B_BAD_VALUE;
        }
        if (i + 2 < argc) {
            error->SetTo("\"to\" takes one value; quote a value with spaces");
            return B_BAD_VALUE;
        }
        // Stored under "data", the field in which a set request carries its new value; Request()
        // copies this message as it is.
        if (AddScriptValue(&value, "data", argv[i + 1]) != B_OK) {
            error->SetTo("\"");
            *error << argv[i + 1] << "\" is not a value (" << MalformedValueHint(argv[i + 1])
                   << ")";
            return B_BAD_VALUE;
        }
        hasValue = true;
    } else if (command == B_SET_PROPERTY) {
        error->SetTo("set needs \"to VALUE\"");
        return B_BAD_VALUE;
    }
    if (command == B_QUIT_REQUESTED && !specifiers.empty()) {
        error->SetTo("quit takes no specifier");
        return B_BAD_VALUE;
    }
    // Comes after the check for "to", so "set to 5" gets past the value and is then refused here
    // for having no specifier.
    if (command != B_QUIT_REQUESTED && specifiers.empty()) {
        error->SetTo(verb);
        *error << " needs a specifier, such as \"AutoHide of Window Dock\"";
        return B_BAD_VALUE;
    }
    return B_OK;
}

// Starts from a copy of the value message, which brings "data" along for a set and is empty
// otherwise. The member itself is untouched, so calling this again gives an equal request.
BMessage ScriptCommand::Request() const
{
    BMessage request(value);
    request.what = command;
    // The receiver resolves the specifier added last first. Adding them in command line order,
    // innermost first, therefore makes it begin at the window and work inwards to the property.
    for (const ScriptSpecifier& specifier : specifiers) {
        const char* property = specifier.property.String();
        if (specifier.form == B_INDEX_SPECIFIER)
            request.AddSpecifier(property, specifier.index);
        else if (specifier.form == B_NAME_SPECIFIER)
            request.AddSpecifier(property, specifier.name.String());
        else
            request.AddSpecifier(property);
    }
    return request;
}

// Singles out the verbs that ask a question. The others can succeed with a reply that holds no
// value.
bool ScriptCommand::AsksForAValue() const
{
    return command == B_GET_PROPERTY || command == B_COUNT_PROPERTIES;
}

// Kept apart from the full text so that it can also be printed by itself.
const char* const ScriptCommand::kUsageLine =
    "Usage: bescript [OPTION]... APP VERB [SPECIFIER [of SPECIFIER]...] [to VALUE]";

void ScriptCommand::PrintUsage(FILE* stream)
{
    // The text is a printf format with one %s for the usage line, so a literal percent sign added
    // to it must be doubled.
    fprintf(stream,
            "%s\n"
            "Sends one scripting request to a running application and prints the reply.\n"
            "\n"
            "  APP        a signature (application/x-vnd.Be-TSKB) or the name of a running\n"
            "             application's executable (vantrel-dock)\n"
            "  VERB       get, set, count, create, delete, execute or quit\n"
            "  SPECIFIER  PROPERTY (direct), PROPERTY INDEX (\"tab 2\") or PROPERTY NAME\n"
            "             (\"Window Dock\", or with the name in double quotes), innermost first\n"
            "  VALUE      true or false, an integer, rgb(R,G,B,A) or #rrggbbaa for a colour,\n"
            "             rect(LEFT,TOP,RIGHT,BOTTOM) for a frame, point(X,Y), a text in\n"
            "             double quotes, or any other text\n"
            "\n"
            "  --value          print only the reply's value (its \"response\", or the\n"
            "                   \"result\" of a view's or window's own properties) on one\n"
            "                   line; nothing for a reply without one to a set, create,\n"
            "                   delete or execute\n"
            "  --timeout SECS   wait at most SECS seconds for delivery and reply (default 5)\n"
            "  --help           print this and exit\n"
            "\n"
            "Examples:\n"
            "  bescript application/x-vnd.Be-TSKB get AutoHide of Window Dock\n"
            "  bescript application/x-vnd.Be-TSKB set Name of tab 2 of Window Dock to Mail\n"
            "  bescript --value application/x-vnd.Be-TSKB count tabs of Window Dock\n"
            "\n"
            "Exit status: 0 when the reply's \"error\" is 0, 1 when it is not (or is missing),\n"
            "2 for a bad command line, 3 when the application is not running or no reply came.\n",
            kUsageLine);
}
