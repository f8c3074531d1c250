// A menu that opens at a point of the screen when asked, and is not attached to anything: a
// program's context menu, a dock's menu of applications.
//
// Go() opens the menu with its left top at where (moved or flipped to stay on the screen)
// and tracks the pointer and the keyboard until the user chooses an item or closes the menu.
// The menu holds the pointer and the keyboard while it is open: a click outside it closes it
// without choosing, and the windows of the program take no input meanwhile.
//
// Opened while a mouse button is held (from a MouseDown()), the menu follows the press: a
// release over an item after the pointer has moved chooses it; a release without a move
// (a click) leaves the menu open when openAnyway is true, when the release falls inside
// clickToOpen (screen coordinates) or inside the menu, and closes it otherwise. Opened
// without a button held, the menu stays open until a click chooses an item or falls outside.
//
// Synchronous, Go() returns the chosen item (NULL when none was) once the menu has closed, and
// invokes it first when deliversMessage is true; a window that calls it keeps drawing while
// it waits. Asynchronous, Go() returns NULL at once and the chosen item is invoked when it is
// chosen; with SetAsyncAutoDestruct(true) the menu deletes itself once it has closed.
#ifndef _POP_UP_MENU_H
#define _POP_UP_MENU_H

#include <Menu.h>

#include <memory>

class BPopUpMenu : public BMenu
{
public:
    BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
               menu_layout layout = B_ITEMS_IN_COLUMN);
    // Not archived, as BMenu is not.
    BPopUpMenu(BMessage* archive) = delete;
    static BArchivable* Instantiate(BMessage* archive) = delete;
    // Closes the menu first if it is open.
    virtual ~BPopUpMenu();

    BMenuItem* Go(BPoint where, bool deliversMessage = false, bool openAnyway = false,
                  bool async = false);
    BMenuItem* Go(BPoint where, bool deliversMessage, bool openAnyway, BRect clickToOpen,
                  bool async = false);

    void SetAsyncAutoDestruct(bool autoDestruct);
    bool AsyncAutoDestruct() const;

protected:
    // The point Go() was given.
    virtual BPoint ScreenLocation();

private:
    friend class BPrivate::MenuTracker;

    BMenuItem* _Go(BPoint where, bool deliversMessage, bool openAnyway, BRect clickToOpen,
                   bool async);

    BPoint fWhere;
    bool fAutoDestruct;
    // The open menu's tracking, shared with the menu's window; NULL while closed.
    std::shared_ptr<BPrivate::MenuTracker> fTracker;
};

#endif // _POP_UP_MENU_H
