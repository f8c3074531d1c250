// The gallery's one window: every control of the kit, each printing a line on standard
// output when it posts its message, and a pop-up menu that a button or a right click opens.
#ifndef GALLERY_WINDOW_H
#define GALLERY_WINDOW_H

#include <Window.h>

class BCheckBox;
class BListView;
class BPopUpMenu;
class BTabView;

class GalleryWindow : public BWindow
{
public:
    // quitApplication: closing the window ends the application.
    explicit GalleryWindow(bool quitApplication = true);
    // Frees the list's rows, which the list leaves to their owner.
    virtual ~GalleryWindow();

    virtual void MessageReceived(BMessage* message);
    virtual bool QuitRequested();

    // For benchmarks and tests: called on the window's thread after each control message.
    typedef void (*MessageObserver)(uint32 what, void* cookie);
    void SetMessageObserver(MessageObserver observer, void* cookie);
    // Whether control messages are printed (they are by default).
    void SetPrinting(bool printing) { fPrinting = printing; }

    BCheckBox* FirstCheckBox() const { return fFirstCheckBox; }
    BListView* List() const { return fList; }
    BTabView* Tabs() const { return fTabs; }
    BPopUpMenu* Menu() const { return fMenu; }

    // Opens the pop-up menu with its left top at the point of the screen, and returns at once;
    // the chosen item prints its line. Where the menu button opens it, in window coordinates.
    void OpenMenu(BPoint screenPoint);
    BPoint MenuButtonPoint() const;

private:
    void _BuildControls();
    void _BuildBoxes();
    void _BuildListAndTabs();
    void _BuildMenu();
    void _Report(BMessage* message);

    BCheckBox* fFirstCheckBox;
    BListView* fList;
    BTabView* fTabs;
    BPopUpMenu* fMenu;
    MessageObserver fObserver;
    void* fObserverCookie;
    bool fQuitApplication;
    bool fPrinting;
};

#endif // GALLERY_WINDOW_H
