/*
 * ListItem.h must bring BRect and BArchivable: height 3 plus 1 gives 4.
 */
#include <ListItem.h>

#include "HeaderIncludes.h"

float ListItemBringsRect()
{
    BStringItem item("item");
    BArchivable* archivable = &item;
    return BRect(0, 0, 3, 3).Height() + (archivable != NULL ? 1 : 0);
}
