/*
 * Checks command line parsing and the value notation inside the test process, with no application
 * to talk to. Command lines go through ScriptCommand::Parse, and the message that Request() builds
 * is flattened to text and compared with a table. Other tables pair bad lines with a word their
 * explanation must contain, and value texts with the type they are stored as. The last test goes
 * the opposite way, from message fields back to text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>

#include "ScriptCommand.h"

namespace {

// Puts a program name in front because ScriptCommand::Parse starts reading at index 1, as with
// main's argv. The tables can then list just the words a user would type.
status_t Parse(std::vector<const char*> arguments, ScriptCommand* command, BString* error)
{
    arguments.insert(arguments.begin(), "bescript");
    return command->Parse(static_cast<int>(arguments.size()), arguments.data(), error);
}

// The specifier stack of a request, written as "property/form/index-or-name" innermost first.
std::string Specifiers(const BMessage& request)
{
    std::string text;
    BMessage specifier;
    // The loop ends when FindMessage finds no further item. "Name of tab 2 of Window Dock" gives
    // "Name/1 tab/2/2 Window/6/Dock", where 1, 2 and 6 are the direct, index and name forms.
    for (int32 i = 0; request.FindMessage("specifiers", i, &specifier) == B_OK; i++) {
        // FindString hands out a pointer into the specifier message, so the text is copied below
        // before the next round overwrites that message.
        const char* property = "";
        specifier.FindString("property", &property);
        text += i > 0 ? " " : "";
        text += std::string(property) + "/" + std::to_string(specifier.what);
        if (specifier.what == B_INDEX_SPECIFIER)
            text += "/" + std::to_string(specifier.FindInt32("index"));
        if (specifier.what == B_NAME_SPECIFIER)
            text += std::string("/") + specifier.FindString("name");
    }
    return text;
}

struct GoodCase
{
    std::vector<const char*> arguments;
    uint32 command;
    std::string specifiers;
    std::string data; // the "data" in the value notation, empty for none
};

TEST(ScriptCommandTest, TurnsCommandLinesIntoRequests)
{
    // Some rows mark borders between forms: a quoted "7" is a window's name and not its index, -1
    // is accepted as an index, and both colour spellings come back as the same rgb(...) text.
    const GoodCase cases[] = {
        {{"application/x-vnd.Be-TSKB", "get", "AutoHide", "of", "Window", "Dock"},
         B_GET_PROPERTY,
         "AutoHide/1 Window/6/Dock",
         ""},
        {{"application/x-vnd.Be-TSKB", "set", "Name", "of", "tab", "2", "of", "Window", "Dock",
          "to", "Mail"},
         B_SET_PROPERTY,
         "Name/1 tab/2/2 Window/6/Dock",
         "Mail"},
        {{"x/y", "count", "tabs", "of", "Window", "My Dock"},
         B_COUNT_PROPERTIES,
         "tabs/1 Window/6/My Dock",
         ""},
        {{"x/y", "create", "tab", "of", "Window", "\"7\""},
         B_CREATE_PROPERTY,
         "tab/1 Window/6/7",
         ""},
        {{"x/y", "delete", "tab", "-1", "of", "Window", "Dock"},
         B_DELETE_PROPERTY,
         "tab/2/-1 Window/6/Dock",
         ""},
        {{"x/y", "get", "Window", "Dock"}, B_GET_PROPERTY, "Window/6/Dock", ""},
        {{"vantrel-dock", "quit"}, B_QUIT_REQUESTED, "", ""},
        {{"x/y", "execute", "Refresh"}, B_EXECUTE_PROPERTY, "Refresh/1", ""},
        {{"x/y", "set", "AutoHide", "to", "true"}, B_SET_PROPERTY, "AutoHide/1", "true"},
        {{"x/y", "set", "HideEffectDelay", "to", "5000000"},
         B_SET_PROPERTY,
         "HideEffectDelay/1",
         "5000000"},
        {{"x/y", "set", "BackColor", "to", "rgb(10,20,30,255)"},
         B_SET_PROPERTY,
         "BackColor/1",
         "rgb(10,20,30,255)"},
        {{"x/y", "set", "BackColor", "to", "#0a141eff"},
         B_SET_PROPERTY,
         "BackColor/1",
         "rgb(10,20,30,255)"},
        {{"x/y", "set", "Name", "to", "\"true\""}, B_SET_PROPERTY, "Name/1", "true"},
        {{"x/y", "set", "Name", "to", "\"\""}, B_SET_PROPERTY, "Name/1", ""},
    };
    for (const GoodCase& test : cases) {
        ScriptCommand command;
        BString error;
        ASSERT_EQ(Parse(test.arguments, &command, &error), B_OK)
            << test.arguments[1] << ": " << error.String();
        BMessage request = command.Request();
        EXPECT_EQ(request.what, test.command) << test.arguments[1];
        EXPECT_EQ(Specifiers(request), test.specifiers) << test.arguments[1];
        BString data;
        // An empty expected text is ambiguous: it stands both for no value and for a value that is
        // the empty string. Comparing success with hasValue tells the two apart.
        EXPECT_EQ(FormatScriptValue(request, "data", &data) == B_OK, command.hasValue);
        EXPECT_EQ(std::string(data.String()), test.data) << test.arguments[1];
    }
}

TEST(ScriptCommandTest, ValuesKeepTheirTypes)
{
    // The type follows from the spelling alone. Quotes turn 12 into a string, and 2147483648 is
    // one more than an int32 can hold, so it is kept as a string too.
    const std::pair<const char*, type_code> cases[] = {
        {"false", B_BOOL_TYPE},
        {"-12", B_INT32_TYPE},
        {"#00000000", B_RGB_COLOR_TYPE},
        {"\"12\"", B_STRING_TYPE},
        {"top", B_STRING_TYPE},
        {"2147483648", B_STRING_TYPE},
        {"rect(0,0,10.5,-2)", B_RECT_TYPE},
        {"point(1,2)", B_POINT_TYPE},
    };
    for (const auto& [text, type] : cases) {
        BMessage message;
        ASSERT_EQ(AddScriptValue(&message, "data", text), B_OK) << text;
        // Starts at 0 so that a failed GetInfo shows up as a type mismatch.
        type_code found = 0;
        message.GetInfo("data", &found);
        EXPECT_EQ(found, type) << text;
    }
}

TEST(ScriptCommandTest, ReadsOptions)
{
    ScriptCommand command;
    BString error;
    ASSERT_EQ(Parse({"--value", "--timeout", "0.25", "x/y", "get", "A"}, &command, &error), B_OK);
    EXPECT_TRUE(command.valueOnly);
    // The option is in seconds and the field in microseconds: 0.25 * 1000000 = 250000.
    EXPECT_EQ(command.timeout, 250000);
    // A second object is needed because Parse only switches valueOnly on and never back, so
    // reusing the first would hide the default.
    ScriptCommand defaults;
    ASSERT_EQ(Parse({"x/y", "get", "A"}, &defaults, &error), B_OK);
    EXPECT_FALSE(defaults.valueOnly);
    // Pins the default to a sensible range, above 0 and at most 10 seconds, so that it can be
    // tuned without touching this test.
    EXPECT_GT(defaults.timeout, 0);
    EXPECT_LE(defaults.timeout, 10000000);
}

struct BadCase
{
    std::vector<const char*> arguments;
    const char* complaint; // a word the explanation must contain
};

TEST(ScriptCommandTest, BadCommandLinesSayWhatIsWrong)
{
    // Several rows guard one particular check. "--timeout x/y" takes the application as its number
    // and must refuse it, "nan" is something strtof accepts, and "rect(1,2,3,4)x" is complete but
    // has text after it. The two "missing" rows put "of" at the end and at the start.
    const BadCase cases[] = {
        {{}, "application"},
        {{"x/y"}, "verb"},
        {{"x/y", "fetch", "A"}, "fetch"},
        {{"x/y", "get"}, "specifier"},
        {{"x/y", "get", "A", "of"}, "missing"},
        {{"x/y", "get", "of", "A"}, "missing"},
        {{"x/y", "get", "A", "B", "C"}, "too many"},
        {{"x/y", "set", "A"}, "to VALUE"},
        {{"x/y", "set", "A", "to"}, "needs a value"},
        {{"x/y", "set", "A", "to", "b", "c"}, "one value"},
        {{"x/y", "set", "A", "to", "rgb(1,2,3)"}, "colour"},
        {{"x/y", "set", "A", "to", "rgb(1,2,3,300)"}, "colour"},
        {{"x/y", "set", "A", "to", "#12345"}, "colour"},
        {{"x/y", "set", "A", "to", "rect(1,2,3)"}, "four numbers"},
        {{"x/y", "set", "A", "to", "rect(1,2,3,4"}, "four numbers"},
        {{"x/y", "set", "A", "to", "rect(1,2,3,4)x"}, "four numbers"},
        {{"x/y", "set", "A", "to", "rect(1,2,3,nan)"}, "four numbers"},
        {{"x/y", "set", "A", "to", "point(1,,2)"}, "two numbers"},
        {{"x/y", "get", "A", "to", "1"}, "only set"},
        {{"x/y", "quit", "A"}, "quit"},
        {{"--timeout", "x/y", "get", "A"}, "--timeout"},
        {{"--timeout", "0", "x/y", "get", "A"}, "--timeout"},
        {{"--timeout", "-1", "x/y", "get", "A"}, "--timeout"},
        {{"--timeout"}, "--timeout"},
        {{"--verbose", "x/y", "get", "A"}, "--verbose"},
        {{"", "get", "A"}, "empty"},
    };
    for (const BadCase& test : cases) {
        ScriptCommand command;
        BString error;
        std::string line;
        for (const char* argument : test.arguments)
            line += std::string(argument) + " ";
        EXPECT_EQ(Parse(test.arguments, &command, &error), B_BAD_VALUE) << line;
        // FindFirst returns an offset, or B_ERROR when the word is absent, so a match at offset 0
        // counts as found.
        EXPECT_NE(error.FindFirst(test.complaint), B_ERROR) << line << "-> " << error.String();
    }
}

TEST(ScriptCommandTest, PrintsResponsesInTheValueNotation)
{
    BMessage reply;
    reply.AddBool("flag", true);
    reply.AddInt32("delay", 5000000);
    reply.AddString("where", "top");
    rgb_color color = {10, 20, 30, 255};
    reply.AddData("color", B_RGB_COLOR_TYPE, &color, sizeof(color));
    // A pointer has no spelling in the notation. It is here for the check below that an
    // unprintable type and an absent field give different errors.
    reply.AddPointer("pointer", &color);
    // The mix of whole and fractional sides shows that only 400.5 is printed with a fraction.
    reply.AddRect("frame", BRect(0, 10, 400.5, 250));
    reply.AddPoint("where-point", BPoint(-3, 4));
    const std::pair<const char*, const char*> cases[] = {
        {"flag", "true"},
        {"delay", "5000000"},
        {"where", "top"},
        {"color", "rgb(10,20,30,255)"},
        {"frame", "rect(0,10,400.5,250)"},
        {"where-point", "point(-3,4)"},
    };
    for (const auto& [name, expected] : cases) {
        BString text;
        ASSERT_EQ(FormatScriptValue(reply, name, &text), B_OK) << name;
        EXPECT_STREQ(text.String(), expected);
    }
    BString text;
    EXPECT_EQ(FormatScriptValue(reply, "pointer", &text), B_BAD_TYPE);
    EXPECT_EQ(FormatScriptValue(reply, "missing", &text), B_NAME_NOT_FOUND);
}

} // namespace
