// The gallery's one window: every control of the kit, each printing a line on standard
// output when it posts its message.
#ifndef GALLERY_WINDOW_H
#define GALLERY_WINDOW_H

#include <Window.h>

class BCheckBox;
class BListView;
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

private:
    void _BuildControls();
    void _BuildBoxes();
    void _BuildListAndTabs();
    void _Report(BMessage* message);

    BCheckBox* fFirstCheckBox;
    BListView* fList;
    BTabView* fTabs;
    MessageObserver fObserver;
    void* fObserverCookie;
    bool fQuitApplication;
    bool fPrinting;
};

#endif // GALLERY_WINDOW_H
