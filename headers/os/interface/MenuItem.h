// A menu's entries: an item with a label, the message it sends when chosen and the keyboard
// shortcut shown at its right, or an item that opens a submenu; and the separator between
// groups of items.
//
// Invoke() sends a copy of the item's message with "when" (int64, system_time()), "source"
// (pointer, the item) and "index" (int32, the item's place in its menu). An item without a
// target of its own sends to the window that opened its menu, or to be_app when no window did.
#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H

#include <Archivable.h>
#include <Invoker.h>
#include <Rect.h>
#include <String.h>

class BMenu;
class BMessage;

namespace BPrivate {
class MenuPrivate;
class MenuTracker;
} // namespace BPrivate

class BMenuItem : public BArchivable, public BInvoker
{
public:
    // The item owns message. A shortcut is a character typed with the Command key and the
    // given modifiers; the item shows it at its right.
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    // An item that opens submenu, labelled with the submenu's name. The item owns the submenu.
    BMenuItem(BMenu* submenu, BMessage* message = NULL);
    // Not archived, as the menus that hold items are not. Archive() returns B_NOT_ALLOWED.
    BMenuItem(BMessage* archive) = delete;
    static BArchivable* Instantiate(BMessage* archive) = delete;
    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    // Deletes the submenu. An item that is still in a menu leaves it first.
    virtual ~BMenuItem();

    virtual void SetLabel(const char* label);
    const char* Label() const;
    // An item that opens a submenu is enabled as its submenu is; an item of a disabled menu
    // is disabled whatever its own state.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;
    // In a menu in radio mode, marking one item unmarks the others.
    virtual void SetMarked(bool marked);
    bool IsMarked() const;
    // While its menu is open, typing the trigger (in either case) chooses the item as Enter
    // would. An item without one set gets one from its label, a letter no other item of the
    // menu has, the first of a word where it can. Trigger() is the one set, 0 for none.
    virtual void SetTrigger(char trigger);
    char Trigger() const;
    virtual void SetShortcut(char shortcut, uint32 modifiers);
    char Shortcut(uint32* modifiers = NULL) const;

    BMenu* Submenu() const;
    // The menu the item is in, NULL when it is in none.
    BMenu* Menu() const;
    // Where the item lies in its menu, in the menu's coordinates; invalid before the menu
    // has been laid out.
    BRect Frame() const;

    // Nothing happens for a disabled item (B_ERROR). In radio mode the item becomes the
    // marked one.
    virtual status_t Invoke(BMessage* message = NULL);

protected:
    // The size of what DrawContent() draws: the label in the menu's font.
    virtual void GetContentSize(float* width, float* height);
    // Writes into newLabel (room for the label and three more bytes) the label cut short with
    // an ellipsis so that it is no wider than maxWidth.
    virtual void TruncateLabel(float maxWidth, char* newLabel);
    // Draws the label at ContentLocation().
    virtual void DrawContent();
    // Draws the whole item into its menu: the background (highlighted or not), the mark, the
    // content, the shortcut and the submenu arrow.
    virtual void Draw();
    // The pointer or the keyboard moved onto the item (or away): redraws it.
    virtual void Highlight(bool highlighted);
    bool IsSelected() const;
    // The left top of the content in the menu's coordinates.
    BPoint ContentLocation() const;

private:
    friend class BMenu;
    friend class BPrivate::MenuPrivate;
    friend class BPrivate::MenuTracker;

    BMenuItem(const BMenuItem&) = delete;
    BMenuItem& operator=(const BMenuItem&) = delete;

    void _Init(const char* label, BMessage* message);
    // The ControlLook state of the item: disabled, highlighted.
    uint32 _LookFlags() const;
    // The shortcut as the item shows it ("Ctrl+Q"), empty without one.
    BString _ShortcutLabel() const;
    void _SetMenu(BMenu* menu);
    void _SetFrame(BRect frame) { fFrame = frame; }
    void _SetSelected(bool selected);
    bool _IsSelectable() const;
    // Underlines the trigger in the label drawn at where (label as drawn, maybe cut short).
    void _DrawTrigger(const char* label, BPoint where);

    BString fLabel;
    BMenu* fSubmenu;
    BMenu* fMenu;
    BRect fFrame;
    uint32 fModifiers;
    char fShortcut;
    char fTrigger;
    // The trigger the menu gave the item (the one set or one of its own, 0 for none) and its
    // place in the label (-1 when it is not in it); the menu works them out.
    char fMenuTrigger;
    int32 fTriggerOffset;
    bool fEnabled;
    bool fMarked;
    bool fSelected;
};

// A line between groups of items; it is never enabled and never chosen.
class BSeparatorItem : public BMenuItem
{
public:
    BSeparatorItem();
    BSeparatorItem(BMessage* archive) = delete;
    static BArchivable* Instantiate(BMessage* archive) = delete;
    virtual ~BSeparatorItem();

    virtual void SetEnabled(bool enabled);

protected:
    virtual void GetContentSize(float* width, float* height);
    virtual void Draw();
};

#endif // _MENU_ITEM_H
