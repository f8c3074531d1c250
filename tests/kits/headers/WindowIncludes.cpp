/*
 * Uses BList without including its header, relying on the includes here.
 */
#include <Window.h>

#include "HeaderIncludes.h"

int32 WindowBringsList()
{
    BList windows;
    return windows.CountItems();
}
