/*
 * String.h must bring strcpy, strlen and strcmp: 3 plus 1 gives 4.
 */
#include <String.h>

#include "HeaderIncludes.h"

size_t StringBringsStringFunctions()
{
    char buffer[8];
    strcpy(buffer, "abc");
    return strlen(buffer) + (strcmp(buffer, BString("abc").String()) == 0 ? 1 : 0);
}
