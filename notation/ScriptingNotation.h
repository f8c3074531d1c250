// The text notation of scripting values and commands, shared by the programs that read
// or print them: the command-line scripting client, and the stand-in dock's settings file,
// request log and options.
//
//   int32   whole decimal, optionally negative: no '+', no spaces, nothing after it
//   colour  rgb(R,G,B,A), each part 0 to 255 in up to three digits, or #rrggbbaa
//   verbs   get, set, count, create, delete, execute, quit
#ifndef _SCRIPTING_NOTATION_H
#define _SCRIPTING_NOTATION_H

#include <GraphicsDefs.h>
#include <String.h>
#include <SupportDefs.h>

namespace BPrivate {

// The value of a hexadecimal digit, -1 for any other character (the resource compiler
// reads its escapes with it too).
int HexDigitValue(char c);

// Reads the whole text as a number in [minimum, maximum]; false for anything else.
bool ParseWholeNumber(const char* text, int64 minimum, int64 maximum, int64* value);
bool ParseWholeInt32(const char* text, int32* value);

// Reads the whole text as a colour; false for anything else, a near miss too.
bool ParseColorNotation(const char* text, rgb_color* color);
// The colour as rgb(R,G,B,A).
BString FormatColorNotation(rgb_color color);

// The verb of a scripting command, NULL for a command that has none; and the command of a
// verb, 0 for a word that is none.
const char* ScriptingVerb(uint32 command);
uint32 ScriptingCommand(const char* verb);

} // namespace BPrivate

#endif // _SCRIPTING_NOTATION_H
