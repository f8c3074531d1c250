// The value of one dock property, and the text notation the dock uses for values in its
// settings file, its request log and its command line.
//
// Notation: bool "true" / "false"; int32 in decimal; a string in double quotes with the
// escapes \" \\ \n \t \r and \xHH; a colour as rgb(R,G,B,A) with each part 0 to 255 (the
// parser also takes #rrggbbaa).
#ifndef PROPERTY_VALUE_H
#define PROPERTY_VALUE_H

#include <variant>

#include <GraphicsDefs.h>
#include <String.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

// rgb_color is laid out as a colour travels on the wire: red, green, blue, alpha.
static_assert(sizeof(rgb_color) == 4, "a colour travels as exactly 4 bytes");

// One of the four types that dock properties have.
typedef std::variant<bool, int32, BString, rgb_color> PropertyValue;

// B_BOOL_TYPE, B_INT32_TYPE, B_STRING_TYPE or B_RGB_COLOR_TYPE.
type_code TypeOfValue(const PropertyValue& value);

// The value in the notation above.
BString FormatValue(const PropertyValue& value);

// Reads a whole text as a value of the given type. B_BAD_VALUE when the text is not
// exactly one value of that type, B_BAD_TYPE for a type that properties do not have.
status_t ParseValue(const char* text, type_code type, PropertyValue* value);

// The string quoted and escaped so that ParseValue reads it back unchanged.
BString QuoteString(const char* string);

// The verb that names a scripting command in the notation ("get", "set", "count"...), or
// NULL for a command that has none.
const char* CommandVerb(uint32 command);

#endif // PROPERTY_VALUE_H
