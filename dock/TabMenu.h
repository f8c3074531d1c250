// The menu a tab opens: the desktop's applications, a submenu per main category, then
// "Preferences…" and "Quit". The items send their messages to the window that opens the
// menu; what they ask for is done there (DockWindow), since the menu only chooses.
//
// The overflow mark's menu holds one submenu per tab that the bar cannot show, named after
// the tab, each the same menu a shown tab opens.
#ifndef TAB_MENU_H
#define TAB_MENU_H

#include <string>
#include <vector>

#include <Messenger.h>
#include <SupportDefs.h>

class ApplicationCatalog;
class BMenu;
class BPopUpMenu;

class TabMenu
{
public:
    enum
    {
        // "path": the desktop entry file of the application to start.
        kMsgStartApplication = 'dkSA',
        kMsgOpenPreferences = 'dkOP',
        kMsgQuitDock = 'dkQD',
        // The menu closed, with or without a choice; "where" (BPoint) is the pointer on the
        // screen then. While the menu held the pointer the bar heard nothing of it.
        kMsgMenuClosed = 'dkMC'
    };

    static const char* const kName;
    static const char* const kOverflowName;
    static const char* const kPreferencesLabel;
    static const char* const kQuitLabel;
    // No label is drawn wider than this: a name of any length keeps the menu on the screen.
    static constexpr float kMaxLabelWidth = 360;
    // The overflow menu lists no more hidden tabs than a screen can show.
    static constexpr int32 kMaxOverflowTabs = 40;

    // A new menu, which the caller owns; it tells closed when it closes.
    static BPopUpMenu* Build(const ApplicationCatalog& catalog, const BMessenger& closed);
    // The tabs' names are those the bar does not show, in the bar's order.
    static BPopUpMenu* BuildOverflow(const ApplicationCatalog& catalog,
                                     const std::vector<std::string>& hiddenTabs,
                                     const BMessenger& closed);

private:
    static void _AddItems(BMenu* menu, const ApplicationCatalog& catalog);
};

#endif // TAB_MENU_H
