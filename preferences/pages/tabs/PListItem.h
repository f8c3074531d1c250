// One row of the tab list: the name of one dock tab. The row keeps nothing else of the tab;
// the window asks the dock for the rest when the row is selected.
#ifndef P_LIST_ITEM_H
#define P_LIST_ITEM_H

#include <ListItem.h>
#include <String.h>

class BView;

class PListItem : public BListItem
{
public:
    PListItem(BString name);
    virtual ~PListItem();

    // Fills the whole row (pale green when selected, white otherwise) and draws the name in
    // black with the list's font.
    virtual void DrawItem(BView* owner, BRect frame, bool complete = false);

    // Does not redraw the row: the caller invalidates it.
    virtual void SetName(const char* name);
    virtual BString Name() const;

private:
    BString fName;
};

#endif // P_LIST_ITEM_H
