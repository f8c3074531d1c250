// A menu: a view that lays out and draws a list of items, shown in a window of its own while
// it is open. Items are laid out in a column (the usual menu), in a row, or in a matrix at
// the frames they were added with.
//
// Ownership: the menu owns its items and deletes them (and their submenus) with itself. The
// RemoveItem() forms hand the item back to the caller, except RemoveItem(BMenu*), which
// deletes the item that held the submenu and hands back the submenu.
#ifndef _MENU_H
#define _MENU_H

#include <Messenger.h>
#include <View.h>

#include <atomic>
#include <vector>

class BMenuItem;

namespace BPrivate {
class MenuPrivate;
class MenuTracker;
class MenuWindow;
} // namespace BPrivate

enum menu_layout
{
    B_ITEMS_IN_ROW = 0,
    B_ITEMS_IN_COLUMN,
    B_ITEMS_IN_MATRIX
};

class BMenu : public BView
{
public:
    BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    // A matrix menu of that size; its items are added with the frames they take.
    BMenu(const char* name, float width, float height);
    // Not archived here: a menu is made in code and lives in its window while it is open, so
    // its items, marks and tracking state have no archived form. Archive() returns
    // B_NOT_ALLOWED.
    BMenu(BMessage* archive) = delete;
    static BArchivable* Instantiate(BMessage* archive) = delete;
    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    virtual ~BMenu();

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void GetPreferredSize(float* width, float* height);
    virtual void ResizeToPreferred();
    // The items take the size the new font needs.
    virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);

    // False when the index is out of range, the item is NULL or already in a menu, or the
    // form does not suit the layout (a frame outside a matrix, an index inside one).
    bool AddItem(BMenuItem* item);
    bool AddItem(BMenuItem* item, int32 index);
    bool AddItem(BMenuItem* item, BRect frame);
    // Adds an item that opens submenu.
    bool AddItem(BMenu* submenu);
    bool AddItem(BMenu* submenu, int32 index);
    bool AddItem(BMenu* submenu, BRect frame);
    bool AddSeparatorItem();
    bool RemoveItem(BMenuItem* item);
    BMenuItem* RemoveItem(int32 index);
    bool RemoveItems(int32 index, int32 count, bool deleteItems = false);
    bool RemoveItem(BMenu* submenu);

    BMenuItem* ItemAt(int32 index) const;
    BMenu* SubmenuAt(int32 index) const;
    int32 CountItems() const;
    int32 IndexOf(BMenuItem* item) const;
    int32 IndexOf(BMenu* submenu) const;
    // The first item with that command or label, in this menu or below it in its submenus.
    BMenuItem* FindItem(uint32 command) const;
    BMenuItem* FindItem(const char* label) const;
    // The first marked item of this menu, NULL when none is.
    BMenuItem* FindMarked();

    // Sets the target of every item of this menu (not of its submenus).
    virtual status_t SetTargetForItems(BHandler* target);
    virtual status_t SetTargetForItems(BMessenger messenger);

    // A disabled menu shows its items disabled and its superitem does not open it.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;
    // In radio mode one item at most is marked, and choosing an item marks it. Leaving radio
    // mode also stops the label from following the marked item.
    virtual void SetRadioMode(bool radioMode);
    bool IsRadioMode() const;
    // With triggers enabled (the default) the items' triggers choose them from the keyboard,
    // and are underlined while the keyboard drives the open menu.
    virtual void SetTriggersEnabled(bool enabled);
    bool AreTriggersEnabled() const;
    // The superitem's label follows the marked item; this puts the menu in radio mode.
    void SetLabelFromMarked(bool labelFromMarked);
    bool IsLabelFromMarked();
    // Labels wider than this are cut short with an ellipsis; 0 lets every label show whole.
    virtual void SetMaxContentWidth(float width);
    float MaxContentWidth() const;

    BMenu* Supermenu() const;
    BMenuItem* Superitem() const;
    menu_layout Layout() const;

protected:
    BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
          bool resizeToFit);

    // Where the menu's left top goes on the screen when it opens: beside its superitem.
    virtual BPoint ScreenLocation();
    // The items changed size: the menu is laid out again before it is next drawn or shown.
    void InvalidateLayout();

private:
    friend class BMenuItem;
    friend class BPrivate::MenuPrivate;
    friend class BPrivate::MenuTracker;
    friend class BPrivate::MenuWindow;

    BMenu(const BMenu&) = delete;
    BMenu& operator=(const BMenu&) = delete;

    void _Init(menu_layout layout);
    bool _AddItem(BMenuItem* item, int32 index);
    void _ItemChanged(BMenuItem* item);
    // Shows that the menu was enabled or disabled: redrawn, and the highlight dropped when
    // disabled. On the thread that holds the menu's window (or the menu's lock while closed).
    void _ShowEnabled();
    // Redraws area of menu, which may be open in another window than the caller holds (the
    // supermenu or a submenu of this one): that window is asked to do it.
    static void _RedrawLevel(BMenu* menu, BRect area);
    void _MarkChanged(BMenuItem* item);
    void _LayOut();
    void _LayOutColumn();
    void _LayOutRow();
    void _LayOutMatrix();
    // The room at the right of the labels for shortcuts and submenu arrows.
    float _TrailingWidth() const;
    // The highlighted item (-1 for none); the old one and the new one are redrawn.
    void _SetHighlighted(int32 index);
    int32 _Highlighted() const { return fHighlighted; }
    // The item at a point of the menu that the pointer can choose (-1 for none).
    int32 _SelectableItemAt(BPoint where) const;
    // The next selectable item after from (before it, backward), wrapping round; -1 if none.
    int32 _NextSelectable(int32 from, bool backward) const;
    // The default target of the items without one: the window that opened the menu.
    BMessenger _DefaultTarget() const;

    // Gives each item its trigger: the one set first, then letters of the labels that are
    // left, worked out again once the items or their labels have changed.
    void _UpdateTriggers();
    // The item that can be chosen whose trigger is key in either case; -1 for none, and while
    // triggers are disabled.
    int32 _ItemWithTrigger(char key);
    // The open menu underlines its triggers only while the keyboard drives it, so that a menu
    // used with the mouse looks as it always has.
    void _SetTriggersShown(bool shown);
    bool _AreTriggersShown() const { return fTriggersEnabled && fTriggersShown; }

    // A column menu in a menu's window shorter than its items (the screen limits the window)
    // scrolls them between an arrow at its top and one at its bottom. The offset runs from 0
    // (the first item just below the top arrow) to the range (the last just above the bottom
    // one). The open menu's tracking changes it with the menu's window locked, and reads it
    // without the lock, being the only one that changes it while the menu is open.
    bool _IsScrolling() const { return fScrollRange > 0; }
    // Works out the range from the window's height again after a layout or an opening.
    void _UpdateScrolling();
    // Scrolls by that many pixels (positive: on towards the last item), within the range;
    // false when the menu did not move. Both with the window locked.
    bool _ScrollBy(float delta);
    void _ScrollToShow(int32 index);
    // How far an arrow or a notch of the wheel scrolls: an item's height.
    float _ScrollStep() const;
    // What lies at a point of the menu's window, which the menu fills: the item that can be
    // chosen there (-1 for none, and under the arrows), and the arrow there (-1 the top one,
    // 1 the bottom one, 0 none).
    int32 _SelectableItemAtWindowPoint(BPoint where) const;
    int32 _ScrollArrowAt(BPoint where) const;
    // The first item that can be chosen about a page (the height that shows items) beyond
    // from, or the last one that way; from itself when there is none.
    int32 _PageSelectable(int32 from, bool backward) const;
    void _DrawScrollArrows();
    bool _InMenuWindow() const;

    std::vector<BMenuItem*> fItems;
    // The open levels read each other's state without each other's lock: a submenu drawn
    // reads whether its supermenus are enabled, a superitem whether its submenu is and has
    // items. Those two are atomic; the rest is read under the lock of the menu's window.
    std::atomic<int32> fItemCount;
    BMenuItem* fSuperitem;
    menu_layout fLayout;
    float fMatrixWidth;
    float fMatrixHeight;
    float fMaxContentWidth;
    float fPreferredWidth;
    float fPreferredHeight;
    int32 fHighlighted;
    float fVisibleHeight;
    float fScrollOffset;
    float fScrollRange;
    BMessenger fOpener;
    std::atomic<bool> fEnabled;
    bool fRadioMode;
    bool fLabelFromMarked;
    bool fTriggersEnabled;
    bool fTriggersShown;
    bool fTriggersValid;
    bool fResizeToFit;
    bool fLayoutValid;
    bool fTranslucent;
};

#endif // _MENU_H
