/*
 * Paints a tab list row, background first so that the fill cannot cover the name; a changed name
 * shows only at the next draw.
 */
#include "PListItem.h"

#include <GraphicsDefs.h>
#include <View.h>

static const rgb_color kSelectedBackground = {220, 250, 220, 255};
static const rgb_color kBackground = {255, 255, 255, 255};
static const rgb_color kText = {0, 0, 0, 255};

PListItem::PListItem(BString name) : BListItem(0, true), fName(name) {}

PListItem::~PListItem() {}

void PListItem::DrawItem(BView* owner, BRect frame, bool complete)
{
    if (owner == NULL)
        return;

    // Always the whole frame, whatever complete says.
    owner->SetHighColor(IsSelected() ? kSelectedBackground : kBackground);
    owner->FillRect(frame, B_SOLID_HIGH);

    owner->SetHighColor(kText);
    // The pen sets the text's baseline: a frame bottom of 20 puts it at 17.
    owner->MovePenTo(frame.left + 2, frame.bottom - 3);
    owner->DrawString(fName.String());
}

void PListItem::SetName(const char* name)
{
    // NULL is stored as an empty name.
    fName.SetTo(name != NULL ? name : "");
}

BString PListItem::Name() const
{
    return fName;
}
