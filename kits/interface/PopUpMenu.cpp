/*
 * Opens a menu at a given point and, in the synchronous case, waits for the choice. Both Go()
 * forms end in _Go(), which packs the arguments and fAutoDestruct into options for a new
 * MenuTracker. That tracker stays in fTracker, where the next _Go() and the destructor look to see
 * whether the menu is still open.
 */
#include <PopUpMenu.h>

#include <Looper.h>
#include <MenuTracker.h>
#include <OS.h>
#include <Window.h>

BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked, menu_layout layout)
    : BMenu(name, layout), fAutoDestruct(false)
{
    SetRadioMode(radioMode);
    if (labelFromMarked)
        SetLabelFromMarked(true);
}

BPopUpMenu::~BPopUpMenu()
{
    // The tracking must end before the menu it works on is gone.
    if (fTracker != NULL && fTracker->IsOpen())
        fTracker->Cancel(true);
}

BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool openAnyway, bool async)
{
    return _Go(where, deliversMessage, openAnyway, BRect(), async);
}

BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool openAnyway, BRect clickToOpen,
                          bool async)
{
    return _Go(where, deliversMessage, openAnyway, clickToOpen, async);
}

BMenuItem* BPopUpMenu::_Go(BPoint where, bool deliversMessage, bool openAnyway, BRect clickToOpen,
                           bool async)
{
    // One opening at a time; an empty menu has nothing to offer.
    if ((fTracker != NULL && fTracker->IsOpen()) || CountItems() == 0)
        return NULL;
    fWhere = where;
    BPrivate::MenuTracker::Options options;
    options.clickToOpen = clickToOpen;
    options.deliversMessage = deliversMessage;
    options.openAnyway = openAnyway;
    options.async = async;
    options.autoDestruct = fAutoDestruct;
    // The local pointer has its own share, so the tracker lasts through Wait() even if fTracker
    // lets go of it.
    std::shared_ptr<BPrivate::MenuTracker> tracker =
        std::make_shared<BPrivate::MenuTracker>(this, options);
    fTracker = tracker;

    // NULL when the calling thread runs no window.
    BWindow* caller = dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(NULL)));
    if (tracker->Open(caller) != B_OK || async)
        return NULL;
    return tracker->Wait(caller);
}

void BPopUpMenu::SetAsyncAutoDestruct(bool autoDestruct)
{
    fAutoDestruct = autoDestruct;
}

bool BPopUpMenu::AsyncAutoDestruct() const
{
    return fAutoDestruct;
}

BPoint BPopUpMenu::ScreenLocation()
{
    return fWhere;
}
