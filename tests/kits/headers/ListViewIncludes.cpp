/*
 * ListView.h must bring BList and BStringItem; one row added counts 1.
 */
#include <ListView.h>

#include "HeaderIncludes.h"

int32 ListViewBringsList()
{
    BList rows;
    BStringItem row("row");
    rows.AddItem(&row);
    return rows.CountItems();
}
