/*
 * Holds the state of one list row, such as its size, selection and outline level, and builds the
 * text row on top of it. Update() measures the font and sets the height; height changes after
 * construction pass through _SetHeight(), which reports them to the owning list so that its
 * running total stays right. BListView sets and clears fOwner as the item comes and goes.
 * BStringItem's drawing relies on the baseline that its Update() left behind.
 */
#include <ListItem.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <ArchiveFields.h>
#include <ControlLook.h>
#include <Font.h>
#include <ListView.h>
#include <View.h>

namespace {

// Room above and below the text of one row.
const float kRowPadding = 2.0f;
// Where a row's text starts, from the row's left edge.
const float kTextInset = 4.0f;

// Rounds the text height up before padding: ascent 9.5, descent 2.5 and leading 0.3 make 12.3, so
// the row is 13 + 4 = 17 high.
float RowHeightForFont(const BFont* font)
{
    font_height height;
    font->GetHeight(&height);
    return ceilf(height.ascent + height.descent + height.leading) + 2 * kRowPadding;
}

} // namespace

BListItem::BListItem(uint32 outlineLevel, bool expanded)
    : fOwner(NULL), fWidth(0), fHeight(0), fLevel(outlineLevel), fSelected(false), fEnabled(true),
      fExpanded(expanded)
{
}

// The size is not archived: it is 0 until Update() measures the item again.
BListItem::BListItem(BMessage* archive)
    : BArchivable(archive), fOwner(NULL), fWidth(0), fHeight(0),
      fLevel(uint32(BPrivate::ArchivedInt32(archive, "_li_outline_level"))),
      fSelected(BPrivate::ArchivedBool(archive, "_sel")),
      fEnabled(!BPrivate::ArchivedBool(archive, "_disable")),
      fExpanded(BPrivate::ArchivedBool(archive, "_li_expanded", true))
{
}

BListItem::~BListItem() {}

status_t BListItem::Archive(BMessage* archive, bool deep) const
{
    status_t status = BArchivable::Archive(archive, deep);
    if (status != B_OK)
        return status;
    // Only values that differ from the defaults are stored. The enabled state is stored inverted,
    // so a missing "_disable" stands for an enabled item.
    return BPrivate::FirstError({
        fSelected ? archive->AddBool("_sel", true) : B_OK,
        fEnabled ? B_OK : archive->AddBool("_disable", true),
        fLevel != 0 ? archive->AddInt32("_li_outline_level", int32(fLevel)) : B_OK,
        fExpanded ? B_OK : archive->AddBool("_li_expanded", false),
    });
}

// Either argument may be NULL, which leaves the part it supplies unchanged.
void BListItem::Update(BView* owner, const BFont* font)
{
    if (owner != NULL)
        fWidth = owner->Bounds().Width();
    if (font != NULL)
        _SetHeight(RowHeightForFont(font));
}

bool BListItem::IsSelected() const
{
    return fSelected;
}

void BListItem::Select()
{
    fSelected = true;
}

void BListItem::Deselect()
{
    fSelected = false;
}

void BListItem::SetEnabled(bool enabled)
{
    fEnabled = enabled;
}

bool BListItem::IsEnabled() const
{
    return fEnabled;
}

void BListItem::SetHeight(float height)
{
    _SetHeight(height);
}

void BListItem::_SetHeight(float height)
{
    float previous = fHeight;
    fHeight = height;
    // The list needs both heights to replace the item's old share of its total.
    if (fOwner != NULL)
        fOwner->_ItemHeightChanged(previous, height);
}

void BListItem::SetWidth(float width)
{
    fWidth = width;
}

float BListItem::Height() const
{
    return fHeight;
}

float BListItem::Width() const
{
    return fWidth;
}

bool BListItem::IsExpanded() const
{
    return fExpanded;
}

void BListItem::SetExpanded(bool expanded)
{
    fExpanded = expanded;
}

uint32 BListItem::OutlineLevel() const
{
    return fLevel;
}

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), fText(NULL), fBaselineOffset(0)
{
    SetText(text);
}

BStringItem::BStringItem(BMessage* archive) : BListItem(archive), fText(NULL), fBaselineOffset(0)
{
    SetText(BPrivate::ArchivedString(archive, "_label"));
}

status_t BStringItem::Archive(BMessage* archive, bool deep) const
{
    status_t status = BListItem::Archive(archive, deep);
    if (status == B_OK && fText != NULL)
        status = archive->AddString("_label", fText);
    return status;
}

BArchivable* BStringItem::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BStringItem"))
        return NULL;
    return new BStringItem(archive);
}

BStringItem::~BStringItem()
{
    // strdup() in SetText() allocated the text, so free() and not delete releases it.
    free(fText);
}

void BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
    if (owner == NULL)
        return;
    // BListView::Draw() paints the background itself and passes false.
    if (complete)
        BPrivate::ControlLook::Default().DrawListRowBackground(owner, frame, IsSelected());
    rgb_color textColor = {0, 0, 0, 255};
    if (!IsEnabled())
        textColor = tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DISABLED_LABEL_TINT);
    owner->SetHighColor(textColor);
    // Until Update() has measured a font, the baseline is taken from the row: 17 pixel rows have a
    // Height() of 16 and put it at 13.
    float baseline = fBaselineOffset > 0 ? fBaselineOffset : frame.Height() - kRowPadding - 1;
    // Each outline level indents by 10: level 2 starts at 4 + 20 = 24 from the left edge.
    owner->MovePenTo(frame.left + kTextInset + OutlineLevel() * 10.0f, frame.top + baseline);
    if (fText != NULL)
        owner->DrawString(fText);
}

void BStringItem::Update(BView* owner, const BFont* font)
{
    BListItem::Update(owner, font);
    if (font == NULL)
        return;
    font_height height;
    font->GetHeight(&height);
    // The ascent is rounded up to land on a whole pixel: 9.5 gives 2 + 10 = 12.
    fBaselineOffset = kRowPadding + ceilf(height.ascent);
}

void BStringItem::SetText(const char* text)
{
    free(fText);
    fText = text != NULL ? strdup(text) : NULL;
}

const char* BStringItem::Text() const
{
    return fText;
}
