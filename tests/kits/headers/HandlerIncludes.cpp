/*
 * Handler.h must declare find_instantiation_func, and the lookup must find BHandler.
 */
#include <Handler.h>

#include "HeaderIncludes.h"

bool HandlerBringsArchivable()
{
    return find_instantiation_func("BHandler") != NULL;
}
