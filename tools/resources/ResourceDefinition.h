// Resource definition files (.rdef): the text from which the build makes an executable's
// resources. One resource a line, or a block for pictures:
//
//   # A comment runs to the end of the line.
//   resource 'MIMS' 1 "BEOS:APP_SIG" string "application/x-vnd.Example"
//   resource 'APPF' 1 "BEOS:APP_FLAGS" uint32 0
//   resource 'APPV' 1 "BEOS:APP_VERSION" version 1 0 0 5 0 "short text" "long text"
//   resource 'RAWT' 7 "blob" bytes 00ff 10 20
//   resource 'MICN' 101 "BEOS:M:STD_ICON" icon 16 16 {
//       color . 255
//       color k 0
//       row "....kkkk........"
//       ...               (exactly as many rows as the height, each as wide as the width)
//   }
//
// A type is four characters in single quotes or a number; an id is an int32; a name is a
// quoted text of at most 255 bytes. Values:
//   string "text"     the text and its NUL
//   int32 N, uint32 N, int64 N, bool true|false   little-endian numbers
//   bytes HEX...      the bytes of the hex digit pairs, in any number of words
//   version MAJOR MIDDLE MINOR VARIETY INTERNAL "short" "long"
//                     two version_info records of 340 bytes each (five uint32, a 64-byte and
//                     a 256-byte text): the application's version as given, then the
//                     system version, all zero (680 bytes)
//   icon W H { ... }  W * H palette indices, one per character of the rows, each
//                     character mapped by a "color" line to an index 0-255
// Quoted texts know the escapes \\ \" \n \t and \xHH.
#ifndef _RESOURCE_DEFINITION_H
#define _RESOURCE_DEFINITION_H

#include <string>
#include <vector>

#include <ResourceFormat.h>

namespace BPrivate {

// Parses a whole definition. On error returns B_BAD_VALUE with *error set to
// "LINE: what is wrong".
status_t ParseResourceDefinition(const std::string& text, std::vector<ResourceItem>* items,
                                 std::string* error);

} // namespace BPrivate

#endif // _RESOURCE_DEFINITION_H
