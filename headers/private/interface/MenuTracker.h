// The life of an open pop-up menu: its windows (one per open level, the pop-up menu and the
// submenus opened from it), the pointer and the keyboard it holds, and what the user's input
// does to it until an item is chosen or the menu is closed.
//
// Threads: Open() and Wait() run on the thread that called BPopUpMenu::Go(); everything else
// runs on the pop-up menu's window thread, which gets all the input (the display sends it
// there while the menu holds the pointer and the keyboard). The submenus' threads only draw.
// Other threads may change an open menu's items with the window that shows it locked (a
// submenu not open with the window of the menu it hangs from): the tracking holds every open
// level's window while it handles an input, so it reads no item nor layout that another
// thread is changing. A thread that locks more than one of these windows locks them from the
// pop-up menu's down, as the tracking does.
#ifndef _MENU_TRACKER_H
#define _MENU_TRACKER_H

#include <Messenger.h>
#include <Point.h>
#include <Rect.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class BMenu;
class BMenuItem;
class BMessage;
class BMessageRunner;
class BPopUpMenu;
class BWindow;

namespace BPrivate {

class MenuWindow;

enum
{
    // Asks the open menu to close without a choice.
    kMsgMenuCancel = '_MCN',
    // Scrolls the menu whose arrow the pointer rests on a step further.
    kMsgMenuScrollTick = '_MST',
    // A submenu was taken out of its window (MenuWindow::TakeAway): its level closes.
    kMsgMenuLevelTaken = '_MLT',
    // Asks a menu's window to show its menu enabled or disabled anew (BMenu::SetEnabled()
    // from a thread that holds another level's window).
    kMsgMenuRedraw = '_MRD'
};

class MenuTracker : public std::enable_shared_from_this<MenuTracker>
{
public:
    struct Options
    {
        BRect clickToOpen;
        bool deliversMessage = false;
        bool openAnyway = false;
        bool async = false;
        bool autoDestruct = false;
    };

    MenuTracker(BPopUpMenu* menu, const Options& options);
    ~MenuTracker();

    // Shows the menu at its screen location and takes the pointer and the keyboard. opener is
    // the window whose thread opens the menu (NULL for another thread): the pointer's state
    // is read from it and it lets go of the pointer. B_ERROR when the menu cannot take the
    // input (another program holds it); the menu is then closed again.
    status_t Open(BWindow* opener);
    // Waits until the menu has closed, redrawing caller (a window blocked here) meanwhile;
    // returns the chosen item or NULL.
    BMenuItem* Wait(BWindow* caller);
    // From any thread, holding the pop-up menu's window locked or not (not a submenu's
    // window alone: the pop-up menu's is locked first): closes the menu without a choice
    // before it returns. menuDeleted: the pop-up menu is being deleted, even one that
    // deletes itself as it closes.
    void Cancel(bool menuDeleted = false);
    bool IsOpen();

    // On the pop-up menu's window thread: the user's input and the requests to close.
    bool HandleMessage(BMessage* message);

    // Where a menu of that size goes on the screen, given where it would like its left top:
    // moved to stay on it, no taller than it, and for a pop-up menu that does not fit below the
    // point, flipped above it. For a submenu, avoid is its superitem's menu: one that does not fit
    // at its right goes to its left; one taller than the screen scrolls, its first item lined up
    // with leftTop below its top scroll arrow.
    static BRect PlaceOnScreen(BRect screen, BPoint leftTop, float width, float height,
                               const BRect* avoid);

private:
    struct Level
    {
        BMenu* menu;
        MenuWindow* window;
        BRect frame; // on the screen
        // Locked by the tracking for the input it handles (see _HoldLevels).
        bool held;
    };

    enum PointerState
    {
        kOpeningPress, // the button that opened the menu is still down
        kPressInside,  // a button went down over the open menu
        kOpen          // no button is down; the menu stays open until a click
    };

    // A submenu taller than the screen: from its superitem (or higher, to show half a screen
    // of items) down to the screen's bottom.
    static BRect _PlaceScrollingSubmenu(BRect screen, BPoint leftTop, float width,
                                        const BRect* avoid);

    // Lock and unlock the windows of the submenus open around the handling of an input; a
    // level closed meanwhile lets go of its lock as its window quits.
    void _HoldLevels();
    void _ReleaseLevels();
    // Closes the levels whose menus were taken away (MenuWindow::TakeAway), and those open
    // from them; the tracking carries on in the level above.
    void _CloseTakenLevels();
    bool _HandleMessage(BMessage* message);

    MenuWindow* _OpenLevel(BMenu* menu, BRect frame);
    void _OpenSubmenu(int32 parent, BMenuItem* item, bool highlightFirst);
    void _CloseLevelsAfter(int32 level);
    // show scrolls the item into view, as the keyboard's choice is.
    void _Highlight(int32 level, int32 index, bool show = false);
    // The deepest open level whose frame holds the screen point, -1 for none.
    int32 _LevelAt(BPoint screenPoint) const;
    // The item of that level under the screen point that can be chosen, -1 for none.
    int32 _ItemAt(int32 level, BPoint screenPoint) const;
    // The scroll arrow of that level under the screen point (as BMenu::_ScrollArrowAt).
    int32 _ArrowAt(int32 level, BPoint screenPoint) const;

    void _MouseMoved(BPoint screenPoint, uint32 buttons);
    void _MouseDown(BPoint screenPoint);
    void _MouseUp(BPoint screenPoint);
    // A key typed in the innermost menu: a move, a choice, a level closed, or an item's
    // trigger.
    void _KeyDown(char key, uint32 modifiers);
    // What Enter does to an item of level: opens its submenu, or chooses it.
    void _Enter(int32 level, BMenuItem* item);
    // The keyboard (shown) or the mouse drives the menu: the open levels underline their
    // triggers only for the keyboard.
    void _ShowTriggers(bool shown);
    void _Wheel(float delta);
    // The pointer rests on the arrow (-1 the top one, 1 the bottom one, 0 none) of level:
    // that level scrolls at once and then on, step by step, until it leaves the arrow.
    void _RestOnArrow(int32 level, int32 arrow);
    void _ScrollTick();
    // Scrolls level by delta pixels; a submenu opened from it closes, and the item now under
    // the pointer is highlighted. False when the level did not move.
    bool _ScrollLevel(int32 level, float delta);
    // The pointer is over index (or over no item, -1) of level: the highlight follows, and
    // a submenu opens or closes.
    void _PointAt(int32 level, int32 index);
    // Chooses the item under the point if there is one that can be chosen; true if it did.
    bool _ChooseAt(BPoint screenPoint);
    // Closes every level; item (or NULL) is the choice.
    void _Finish(BMenuItem* item, bool menuDeleted = false);

    BPopUpMenu* fMenu;
    Options fOptions;
    std::vector<Level> fLevels;
    BMessenger fRootMessenger;
    PointerState fPointer;
    BPoint fPressOrigin;
    bool fMovedSincePress;
    // Where the pointer was at the last pointer input (the wheel's input has no place).
    BPoint fLastPointer;
    bool fPointerSeen;
    // The arrow the pointer rests on (see _RestOnArrow) and how long it has rested there.
    int32 fArrowLevel;
    int32 fArrow;
    int32 fArrowTicks;
    std::unique_ptr<BMessageRunner> fScrollRunner;
    bool fKeyboardDriven;

    std::mutex fLock;
    std::condition_variable fClosedCondition;
    bool fClosed;
    BMenuItem* fChoice;
};

} // namespace BPrivate

#endif // _MENU_TRACKER_H
