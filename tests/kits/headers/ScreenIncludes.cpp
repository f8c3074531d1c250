/*
 * Screen.h must bring system_time(), whose result the test expects above zero.
 */
#include <Screen.h>

#include "HeaderIncludes.h"

bigtime_t ScreenBringsOS()
{
    return system_time();
}
