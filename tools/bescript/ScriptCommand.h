// The command line of the scripting client, in the classic syntax
//
//     bescript [OPTION]... APP VERB [SPECIFIER [of SPECIFIER]...] [to VALUE]
//
// and the request it stands for. A specifier is a property name alone (direct), a name and
// an integer (index: "tab 2"), or a name and a text (name: "Window Dock", "Window 'My Dock'";
// a text in double quotes is a name even when it looks like a number). Specifiers are
// written innermost first, as they are added to the message: the last one is resolved
// first. VALUE is "true" or "false" (bool), an integer (int32), rgb(R,G,B,A) or #rrggbbaa
// (a colour), rect(LEFT,TOP,RIGHT,BOTTOM) (a BRect, as a view's or window's "Frame"),
// point(X,Y) (a BPoint), a text in double quotes, or any other text (string).
#ifndef SCRIPT_COMMAND_H
#define SCRIPT_COMMAND_H

#include <vector>

#include <Message.h>
#include <String.h>

struct ScriptSpecifier
{
    BString property;
    int32 form = B_DIRECT_SPECIFIER;
    int32 index = 0;
    BString name;
};

struct ScriptCommand
{
    // Options
    bool help = false;
    bool valueOnly = false;
    bigtime_t timeout = 5000000;

    // The request
    BString application;
    BString verb;
    uint32 command = 0;
    std::vector<ScriptSpecifier> specifiers;
    bool hasValue = false;
    BMessage value; // the value as the only field "data"

    // B_BAD_VALUE with a sentence saying what is wrong in *error.
    status_t Parse(int argc, const char* const* argv, BString* error);

    // The request message: the command, the specifiers in order, and "data" for a set.
    BMessage Request() const;

    // Whether the verb asks for a value (get, count), so that a reply without one fails.
    bool AsksForAValue() const;

    // The usage's first line, which a bad command line is answered with.
    static const char* const kUsageLine;
    static void PrintUsage(FILE* stream);
};

// Reads a VALUE into the field name of message.
status_t AddScriptValue(BMessage* message, const char* name, const char* text);

// The first item of a field in the notation VALUE is written in, on one line: "true",
// "5000000", rgb(10,20,30,255), rect(0,0,400,250), a string as it is. B_BAD_TYPE for a field
// of a type that has no such notation, B_NAME_NOT_FOUND for a missing field.
status_t FormatScriptValue(const BMessage& message, const char* name, BString* text);

#endif // SCRIPT_COMMAND_H
