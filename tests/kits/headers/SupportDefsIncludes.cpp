/*
 * SupportDefs.h must bring min_c and max_c: 3 * 10 + 8 is 38, swapped it would be 83.
 */
#include <SupportDefs.h>

#include "HeaderIncludes.h"

int32 SupportDefsBringsMinAndMax()
{
    int32 small = 3;
    int32 large = 8;
    return min_c(small, large) * 10 + max_c(small, large);
}
