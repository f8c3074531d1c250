// The rows of a BListView.
#ifndef _LIST_ITEM_H
#define _LIST_ITEM_H

#include <Archivable.h>
#include <Rect.h>
#include <SupportDefs.h>

class BFont;
class BListView;
class BView;

class BListItem : public BArchivable
{
public:
    // The outline level and the expanded state only matter in an outline list; a plain
    // BListView ignores them.
    BListItem(uint32 outlineLevel = 0, bool expanded = true);
    // The fields "_sel" (selected), "_disable", "_li_outline_level" and "_li_expanded"
    // (false when collapsed). The size comes from Update() when the row is added to a list.
    BListItem(BMessage* archive);
    virtual ~BListItem();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    // Draws the row into owner (the list view) within frame, in the owner's coordinates.
    // With complete false the list has already painted the row's background.
    virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;

    // Called by the list when the item is added and when the list is attached to its
    // window: the width becomes the owner's, the height fits one line of font.
    virtual void Update(BView* owner, const BFont* font);

    // These change the flag only; the list redraws the row.
    bool IsSelected() const;
    void Select();
    void Deselect();

    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;

    void SetHeight(float height);
    void SetWidth(float width);
    float Height() const;
    float Width() const;

    bool IsExpanded() const;
    void SetExpanded(bool expanded);
    uint32 OutlineLevel() const;

private:
    // The list that holds the item keeps the total of its rows' heights, so it hears of
    // every change of a height, whoever makes it.
    friend class BListView;
    void _SetHeight(float height);

    BListView* fOwner;
    float fWidth;
    float fHeight;
    uint32 fLevel;
    bool fSelected;
    bool fEnabled;
    bool fExpanded;
};

// A row that shows one line of text.
class BStringItem : public BListItem
{
public:
    BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
    // Besides the row's fields, the text in "_label".
    BStringItem(BMessage* archive);
    virtual ~BStringItem();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    virtual void DrawItem(BView* owner, BRect frame, bool complete = false);
    virtual void Update(BView* owner, const BFont* font);

    virtual void SetText(const char* text);
    const char* Text() const;

private:
    char* fText;
    float fBaselineOffset;
};

#endif // _LIST_ITEM_H
