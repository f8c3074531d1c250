/*
 * Builds the dock's pop-up menus from the application catalog: one for a shown tab, and one that
 * repeats the same items in a submenu per hidden tab, up to a limit. Both builders create a menu
 * that knows whom to tell when it closes, then fill it through _AddItems(), which gives the items
 * their messages but sets no target. The closing notice goes out from the menu itself, so whoever
 * opened it need not wait for it.
 */
#include "TabMenu.h"

#include <MenuItem.h>
#include <MenuPrivate.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <String.h>

#include "ApplicationCatalog.h"

namespace {

class ClosingPopUpMenu : public BPopUpMenu
{
public:
    ClosingPopUpMenu(const char* name, const BMessenger& closed)
        : BPopUpMenu(name, false, false), fClosed(closed)
    {
    }

    // Taken out of its window as it closes, on the window's thread: the window knows where
    // the pointer last was, since it held the pointer.
    void DetachedFromWindow() override
    {
        BMessage closed(TabMenu::kMsgMenuClosed);
        BPoint where;
        if (BPrivate::MenuPrivate::LastPointer(this, &where))
            closed.AddPoint("where", where);
        // The notice goes out even when no last pointer position is known; "where" is then
        // missing, and the receiver has to allow for that.
        fClosed.SendMessage(&closed);
        BPopUpMenu::DetachedFromWindow();
    }

private:
    BMessenger fClosed;
};

} // namespace

const char* const TabMenu::kName = "Applications";
const char* const TabMenu::kOverflowName = "More tabs";
const char* const TabMenu::kPreferencesLabel = "Preferences\xe2\x80\xa6";
const char* const TabMenu::kQuitLabel = "Quit";

BPopUpMenu* TabMenu::Build(const ApplicationCatalog& catalog, const BMessenger& closed)
{
    BPopUpMenu* menu = new ClosingPopUpMenu(kName, closed);
    _AddItems(menu, catalog);
    return menu;
}

BPopUpMenu* TabMenu::BuildOverflow(const ApplicationCatalog& catalog,
                                   const std::vector<std::string>& hiddenTabs,
                                   const BMessenger& closed)
{
    BPopUpMenu* menu = new ClosingPopUpMenu(kOverflowName, closed);
    menu->SetMaxContentWidth(kMaxLabelWidth);
    int32 listed = 0;
    for (const std::string& name : hiddenTabs) {
        // The count is compared before it is raised, so the loop stops at the name after the last
        // one allowed.
        if (listed++ == kMaxOverflowTabs)
            break;
        // A submenu's item takes its label from the submenu's name; an empty name would
        // leave nothing to point at.
        BMenu* tabMenu = new BMenu(name.empty() ? " " : name.c_str());
        _AddItems(tabMenu, catalog);
        menu->AddItem(tabMenu);
    }
    if ((int32)hiddenTabs.size() > kMaxOverflowTabs) {
        BString more;
        // Minus binds tighter than <<, so the difference is taken first: 43 hidden tabs give 40
        // submenus and "3 more…".
        more << (int32)hiddenTabs.size() - kMaxOverflowTabs << " more\xe2\x80\xa6";
        BMenuItem* item = new BMenuItem(more.String(), NULL);
        // The line only informs: it has no message and cannot be chosen.
        item->SetEnabled(false);
        menu->AddItem(item);
    }
    return menu;
}

void TabMenu::_AddItems(BMenu* menu, const ApplicationCatalog& catalog)
{
    menu->SetMaxContentWidth(kMaxLabelWidth);
    for (const ApplicationCatalog::Group& group : catalog.Groups()) {
        BMenu* submenu = new BMenu(group.label.c_str());
        submenu->SetMaxContentWidth(kMaxLabelWidth);
        for (const DesktopEntry& entry : group.entries) {
            BMessage* message = new BMessage(kMsgStartApplication);
            message->AddString("path", entry.Path().c_str());
            submenu->AddItem(new BMenuItem(entry.Name().c_str(), message));
        }
        menu->AddItem(submenu);
    }
    // With an empty catalog the menu would otherwise begin with a separator.
    if (catalog.CountApplications() > 0)
        menu->AddSeparatorItem();
    menu->AddItem(new BMenuItem(kPreferencesLabel, new BMessage(kMsgOpenPreferences)));
    menu->AddItem(new BMenuItem(kQuitLabel, new BMessage(kMsgQuitDock)));
}
