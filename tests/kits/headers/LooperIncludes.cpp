/*
 * Looper.h must bring BList and BArchivable: 1 item plus 1 gives 2.
 */
#include <Looper.h>

#include "HeaderIncludes.h"

int32 LooperBringsListAndArchivable()
{
    BList list;
    list.AddItem(&list);
    BArchivable* archivable = NULL;
    return list.CountItems() + (archivable == NULL ? 1 : 0);
}
