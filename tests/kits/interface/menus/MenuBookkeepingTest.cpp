// The bookkeeping of items and menus, without opening anything: adding and removing in each
// form, finding, marking in and out of radio mode, enabling, targets, and what Invoke() sends.
#include <functional>
#include <string>

#include <Application.h>

#include "MenuTesting.h"

namespace {

// An item that says when it is deleted.
class WatchedItem : public BMenuItem
{
public:
    // The flag is not touched here, so the caller sets it to false first and keeps it alive longer
    // than the item.
    WatchedItem(const char* label, bool* deleted)
        : BMenuItem(label, new BMessage('tw00')), fDeleted(deleted)
    {
    }
    // Writes through the caller's pointer, which is how a test learns of a deletion it did not do
    // itself, such as a menu deleting its items.
    ~WatchedItem() override { *fDeleted = true; }

private:
    bool* fDeleted;
};

// The same for a menu, so that a test can tell whether a submenu went with the menu that held it.
class WatchedMenu : public BMenu
{
public:
    WatchedMenu(const char* name, bool* deleted) : BMenu(name), fDeleted(deleted) {}
    ~WatchedMenu() override { *fDeleted = true; }

private:
    bool* fDeleted;
};

// Writes the items in order as one string that a case can compare whole. A separator counts as
// "-", so three items and a separator give "A,B,C,-"; a submenu shows the label of the item that
// holds it; an empty menu gives "".
std::string Labels(const BMenu* menu)
{
    std::string labels;
    for (int32 i = 0; i < menu->CountItems(); i++) {
        if (i > 0)
            labels += ",";
        labels +=
            dynamic_cast<BSeparatorItem*>(menu->ItemAt(i)) != NULL ? "-" : menu->ItemAt(i)->Label();
    }
    return labels;
}

// The reverse of Labels() for plain items: builds a menu from a comma-separated list, and the
// caller deletes it. For "A,B,C" start goes 0, 2, 4 and then 6, which is past the size of 5 and
// ends the loop. The menu's own name is "m", which becomes the label of the item that holds it
// when it is added as a submenu.
BMenu* MenuOf(const char* labels)
{
    BMenu* menu = new BMenu("m");
    std::string all(labels);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(',', start);
        // The last label has no comma after it. Left at npos, end + 1 would wrap to 0 and the loop
        // would start over without end.
        if (end == std::string::npos)
            end = all.size();
        menu->AddItem(new BMenuItem(all.substr(start, end - start).c_str(), NULL));
        start = end + 1;
    }
    return menu;
}

// One edit, run on a fresh menu of A, B and C, with what it should return and what the menu should
// hold afterwards. A refused edit must leave "A,B,C".
struct EditCase
{
    const char* what;
    std::function<bool(BMenu*)> edit;
    bool result;
    const char* labels;
};

TEST(MenuBookkeepingTest, AddingAndRemovingItemsInEachForm)
{
    const EditCase cases[] = {
        {"append", [](BMenu* m) { return m->AddItem(new BMenuItem("D", NULL)); }, true, "A,B,C,D"},
        {"insert first", [](BMenu* m) { return m->AddItem(new BMenuItem("D", NULL), 0); }, true,
         "D,A,B,C"},
        {"insert at the end", [](BMenu* m) { return m->AddItem(new BMenuItem("D", NULL), 3); },
         true, "A,B,C,D"},
        {"insert past the end",
         [](BMenu* m) {
             // With three items the places to insert at are 0 to 3, so 4 is refused. A refused
             // item still belongs to the caller, hence the delete when it was not added.
             BMenuItem* item = new BMenuItem("D", NULL);
             bool added = m->AddItem(item, 4);
             if (!added)
                 delete item;
             return added;
         },
         false, "A,B,C"},
        {"a negative index",
         [](BMenu* m) {
             BMenuItem* item = new BMenuItem("D", NULL);
             bool added = m->AddItem(item, -1);
             if (!added)
                 delete item;
             return added;
         },
         false, "A,B,C"},
        {"NULL", [](BMenu* m) { return m->AddItem((BMenuItem*)NULL); }, false, "A,B,C"},
        {"an item already in the menu", [](BMenu* m) { return m->AddItem(m->ItemAt(0)); }, false,
         "A,B,C"},
        {"a frame outside a matrix",
         [](BMenu* m) {
             // MenuOf() does not make a matrix menu, and only a matrix takes an item with a frame.
             BMenuItem* item = new BMenuItem("D", NULL);
             bool added = m->AddItem(item, BRect(0, 0, 10, 10));
             if (!added)
                 delete item;
             return added;
         },
         false, "A,B,C"},
        {"a separator", [](BMenu* m) { return m->AddSeparatorItem(); }, true, "A,B,C,-"},
        {"a submenu", [](BMenu* m) { return m->AddItem(new BMenu("Sub"), 1); }, true, "A,Sub,B,C"},
        {"remove by item",
         [](BMenu* m) {
             // Once removed, the item belongs to the caller. Its Menu() is read before the delete,
             // and both answers go into the one result.
             BMenuItem* item = m->ItemAt(1);
             bool removed = m->RemoveItem(item);
             bool outside = item->Menu() == NULL;
             delete item;
             return removed && outside;
         },
         true, "A,C"},
        {"remove by index",
         [](BMenu* m) {
             // The NULL test comes first so that a failed removal gives false instead of a crash
             // in strcmp().
             BMenuItem* item = m->RemoveItem(2);
             bool right = item != NULL && strcmp(item->Label(), "C") == 0;
             delete item;
             return right;
         },
         true, "A,B"},
        {"remove past the end", [](BMenu* m) { return m->RemoveItem(3) != NULL; }, false, "A,B,C"},
        {"remove an item of another menu",
         [](BMenu* m) {
             // This item lives on the stack and is in no menu, so RemoveItem() has to turn it down
             // without taking it over or deleting it.
             BMenuItem other("X", NULL);
             return m->RemoveItem(&other);
         },
         false, "A,B,C"},
        {"remove a range", [](BMenu* m) { return m->RemoveItems(0, 2, true); }, true, "C"},
        {"remove a range past the end", [](BMenu* m) { return m->RemoveItems(2, 2, true); }, false,
         "A,B,C"},
    };
    for (const EditCase& c : cases) {
        // A new menu for each case, so that no edit builds on the one before.
        BMenu* menu = MenuOf("A,B,C");
        EXPECT_EQ(c.result, c.edit(menu)) << c.what;
        EXPECT_EQ(c.labels, Labels(menu)) << c.what;
        // The links back must agree with the order after each edit, refused ones included: after
        // "insert first", D answers 0 and A has moved from 0 to 1.
        for (int32 i = 0; i < menu->CountItems(); i++) {
            EXPECT_EQ(menu, menu->ItemAt(i)->Menu()) << c.what;
            EXPECT_EQ(i, menu->IndexOf(menu->ItemAt(i))) << c.what;
        }
        delete menu;
    }
}

TEST(MenuBookkeepingTest, AMenuDeletesItsItemsAndSubmenusButHandsBackWhatIsRemoved)
{
    bool itemDeleted = false;
    bool submenuDeleted = false;
    bool removedDeleted = false;
    BMenu* menu = new BMenu("m");
    menu->AddItem(new WatchedItem("kept", &itemDeleted));
    BMenu* submenu = new WatchedMenu("sub", &submenuDeleted);
    menu->AddItem(submenu);
    WatchedItem* removed = new WatchedItem("removed", &removedDeleted);
    menu->AddItem(removed);
    // From here on the item is the test's to delete; the two left in the menu go with it in the
    // next line.
    ASSERT_TRUE(menu->RemoveItem(removed));
    delete menu;
    EXPECT_TRUE(itemDeleted);
    EXPECT_TRUE(submenuDeleted);
    EXPECT_FALSE(removedDeleted);
    delete removed;

    // By its submenu: the item that held it goes, the submenu comes back whole.
    bool heldDeleted = false;
    menu = new BMenu("m");
    submenu = new WatchedMenu("sub", &heldDeleted);
    submenu->AddItem(new BMenuItem("inside", NULL));
    menu->AddItem(submenu);
    // Adding a submenu makes an item to hold it. That item is gone after the removal below, so
    // holder must not be used from then on.
    BMenuItem* holder = menu->ItemAt(0);
    EXPECT_EQ(holder, submenu->Superitem());
    ASSERT_TRUE(menu->RemoveItem(submenu));
    EXPECT_EQ(0, menu->CountItems());
    EXPECT_FALSE(heldDeleted);
    EXPECT_EQ(nullptr, submenu->Superitem());
    // The submenu keeps its own item through the removal and now belongs to the test.
    EXPECT_EQ(1, submenu->CountItems());
    delete submenu;
    EXPECT_TRUE(heldDeleted);
    delete menu;

    // An item deleted while in a menu leaves it.
    menu = MenuOf("A,B,C");
    // The item has to take itself out of the menu as it is destroyed; otherwise the menu would
    // keep a dangling pointer and delete it a second time.
    delete menu->ItemAt(1);
    EXPECT_EQ("A,C", Labels(menu));
    delete menu;
}

TEST(MenuBookkeepingTest, ItemsAndSubmenusKnowWhereTheyAre)
{
    BMenu* menu = new BMenu("top");
    BMenu* submenu = new BMenu("Applications");
    BMenuItem* inner = new BMenuItem("Terminal", new BMessage('term'));
    submenu->AddItem(inner);
    menu->AddItem(new BMenuItem("Preferences", new BMessage('pref'), ',', B_SHIFT_KEY));
    menu->AddItem(submenu);

    // The menu made this item when the submenu was added, with the submenu's name as its label.
    BMenuItem* holder = menu->ItemAt(1);
    EXPECT_STREQ("Applications", holder->Label());
    EXPECT_EQ(submenu, holder->Submenu());
    EXPECT_EQ(submenu, menu->SubmenuAt(1));
    EXPECT_EQ(nullptr, menu->SubmenuAt(0));
    EXPECT_EQ(1, menu->IndexOf(submenu));
    EXPECT_EQ(menu, submenu->Supermenu());
    EXPECT_EQ(holder, submenu->Superitem());
    EXPECT_EQ(nullptr, menu->Supermenu());
    EXPECT_EQ(submenu, inner->Menu());

    uint32 modifiers = 0;
    EXPECT_EQ(',', menu->ItemAt(0)->Shortcut(&modifiers));
    // Just the modifier given to the constructor comes back, with no B_COMMAND_KEY added.
    EXPECT_EQ((uint32)B_SHIFT_KEY, modifiers);

    // Found by label and by command, in the menu and below it.
    EXPECT_EQ(menu->ItemAt(0), menu->FindItem("Preferences"));
    EXPECT_EQ(inner, menu->FindItem("Terminal"));
    EXPECT_EQ(holder, menu->FindItem("Applications"));
    EXPECT_EQ(inner, menu->FindItem('term'));
    EXPECT_EQ(menu->ItemAt(0), menu->FindItem('pref'));
    EXPECT_EQ(nullptr, menu->FindItem("Nothing"));
    EXPECT_EQ(nullptr, menu->FindItem('none'));
    // The search goes down into submenus but not up: "Preferences" is in the menu above.
    EXPECT_EQ(nullptr, submenu->FindItem("Preferences"));
    delete menu;
}

// The items to mark, in that order, and the state expected of A, B and C afterwards. The second
// list needs three entries with at least one true, since the test looks for the first true one to
// check FindMarked().
struct MarkCase
{
    const char* what;
    bool radioMode;
    std::vector<int32> marks;
    std::vector<bool> marked;
};

TEST(MenuBookkeepingTest, RadioModeKeepsOneItemMarked)
{
    const MarkCase cases[] = {
        {"radio: the last marked wins", true, {0, 2}, {false, false, true}},
        {"radio: marked again", true, {1, 1}, {false, true, false}},
        {"not radio: each keeps its mark", false, {0, 2}, {true, false, true}},
    };
    for (const MarkCase& c : cases) {
        BMenu* menu = MenuOf("A,B,C");
        menu->SetRadioMode(c.radioMode);
        for (int32 index : c.marks)
            menu->ItemAt(index)->SetMarked(true);
        for (int32 i = 0; i < 3; i++)
            EXPECT_EQ(c.marked[i], menu->ItemAt(i)->IsMarked()) << c.what << ", item " << i;
        // FindMarked() gives the first marked item in menu order, not the latest: with marks on 0
        // and 2 outside radio mode, first is 0.
        int32 first = -1;
        for (int32 i = 0; i < 3 && first < 0; i++)
            first = c.marked[i] ? i : -1;
        EXPECT_EQ(menu->ItemAt(first), menu->FindMarked()) << c.what;
        delete menu;
    }

    // An item that comes into a radio menu marked takes the mark from the others.
    BMenu* menu = MenuOf("A,B");
    menu->SetRadioMode(true);
    menu->ItemAt(0)->SetMarked(true);
    BMenuItem* newcomer = new BMenuItem("C", NULL);
    // Marked while it is in no menu yet, so it is AddItem() that has to clear the mark on A.
    newcomer->SetMarked(true);
    menu->AddItem(newcomer);
    EXPECT_FALSE(menu->ItemAt(0)->IsMarked());
    EXPECT_EQ(newcomer, menu->FindMarked());
    delete menu;
}

TEST(MenuBookkeepingTest, TheSuperitemsLabelFollowsTheMarkedItem)
{
    BMenu* menu = new BMenu("top");
    BMenu* edges = MenuOf("Top,Bottom,Left");
    menu->AddItem(edges);
    BMenuItem* holder = menu->ItemAt(0);
    // This turns radio mode on as well, as the next line checks.
    edges->SetLabelFromMarked(true);
    EXPECT_TRUE(edges->IsRadioMode());
    // Nothing is marked yet, so the label is still the name MenuOf() gave the submenu.
    EXPECT_STREQ("m", holder->Label());
    edges->ItemAt(1)->SetMarked(true);
    EXPECT_STREQ("Bottom", holder->Label());
    edges->ItemAt(2)->SetMarked(true);
    EXPECT_STREQ("Left", holder->Label());
    EXPECT_FALSE(edges->ItemAt(1)->IsMarked());
    // Leaving radio mode stops the label from following.
    edges->SetRadioMode(false);
    EXPECT_FALSE(edges->IsLabelFromMarked());
    edges->ItemAt(0)->SetMarked(true);
    EXPECT_STREQ("Left", holder->Label());
    delete menu;

    BPopUpMenu defaults("pop-up");
    EXPECT_TRUE(defaults.IsRadioMode());
    EXPECT_TRUE(defaults.IsLabelFromMarked());
    BPopUpMenu plain("pop-up", false, false);
    EXPECT_FALSE(plain.IsRadioMode());
    EXPECT_FALSE(plain.IsLabelFromMarked());
    EXPECT_EQ(B_ITEMS_IN_COLUMN, plain.Layout());
}

TEST(MenuBookkeepingTest, DisablingAMenuDisablesItsItemsAndItsSubmenus)
{
    BMenu* menu = MenuOf("A,B");
    BMenu* submenu = MenuOf("C");
    menu->AddItem(submenu);
    BMenuItem* holder = menu->ItemAt(2);
    // B's own state is switched off here and checked again at the end, after the whole menu has
    // been disabled and enabled.
    menu->ItemAt(1)->SetEnabled(false);

    EXPECT_TRUE(menu->ItemAt(0)->IsEnabled());
    EXPECT_FALSE(menu->ItemAt(1)->IsEnabled());
    EXPECT_TRUE(holder->IsEnabled());

    // The item that opens a submenu is enabled as the submenu is, and the other way round.
    holder->SetEnabled(false);
    EXPECT_FALSE(submenu->IsEnabled());
    EXPECT_FALSE(holder->IsEnabled());
    submenu->SetEnabled(true);
    EXPECT_TRUE(holder->IsEnabled());

    menu->SetEnabled(false);
    EXPECT_FALSE(menu->ItemAt(0)->IsEnabled());
    EXPECT_FALSE(holder->IsEnabled());
    EXPECT_FALSE(submenu->IsEnabled());
    // C is two levels down and was not disabled itself; it answers for the menus above it.
    EXPECT_FALSE(submenu->ItemAt(0)->IsEnabled());
    menu->SetEnabled(true);
    EXPECT_TRUE(submenu->ItemAt(0)->IsEnabled());
    // Its own state is kept through the menu's.
    EXPECT_FALSE(menu->ItemAt(1)->IsEnabled());

    // A separator is never enabled.
    menu->AddSeparatorItem();
    BMenuItem* separator = menu->ItemAt(3);
    separator->SetEnabled(true);
    EXPECT_FALSE(separator->IsEnabled());
    delete menu;
}

TEST(MenuBookkeepingTest, InvokeSendsTheItemsMessageWithWhenSourceAndIndex)
{
    // The recorder is a looper, so it is ended with Quit() at the bottom and not deleted.
    MessageRecorder* recorder = new MessageRecorder;
    BPopUpMenu* menu = BuildSampleMenu(recorder);
    BMenuItem* quit = menu->ItemAt(kQuitIndex);
    // Taken before the call so that, with the time read after delivery, it brackets the "when" of
    // the message.
    bigtime_t before = system_time();
    ASSERT_EQ(B_OK, quit->Invoke());
    BMessage sent;
    // Delivery goes through the recorder's own queue, so the test waits for the message before it
    // reads the fields.
    ASSERT_TRUE(recorder->WaitFor(kQuitCommand, &sent));
    int64 when = 0;
    EXPECT_EQ(B_OK, sent.FindInt64("when", &when));
    EXPECT_GE(when, before);
    EXPECT_LE(when, system_time());
    void* source = NULL;
    EXPECT_EQ(B_OK, sent.FindPointer("source", &source));
    EXPECT_EQ(quit, source);
    int32 index = -1;
    EXPECT_EQ(B_OK, sent.FindInt32("index", &index));
    EXPECT_EQ(kQuitIndex, index);

    // A submenu's item counts in its own menu.
    BMenuItem* second = menu->SubmenuAt(kMoreIndex)->ItemAt(1);
    ASSERT_EQ(B_OK, second->Invoke());
    ASSERT_TRUE(recorder->WaitFor(kSecondCommand, &sent));
    EXPECT_EQ(B_OK, sent.FindInt32("index", &index));
    EXPECT_EQ(1, index);

    // A disabled item sends nothing.
    recorder->Clear();
    EXPECT_EQ(B_ERROR, menu->ItemAt(kPrintIndex)->Invoke());
    EXPECT_EQ(B_ERROR, menu->SubmenuAt(kMoreIndex)->ItemAt(2)->Invoke());
    // An item without a message gives its own error, distinct from the B_ERROR of a disabled one.
    EXPECT_EQ(B_BAD_VALUE, BMenuItem("no message", NULL).Invoke());
    menu->SetEnabled(false);
    EXPECT_EQ(B_ERROR, quit->Invoke());
    // The wait gives a message sent by mistake time to arrive before the list is checked for being
    // empty.
    EXPECT_FALSE(recorder->WaitFor(kPrintCommand, NULL, 100000));
    EXPECT_TRUE(recorder->Received().empty());
    // The menu must be enabled again for the Invoke() in radio mode below to succeed.
    menu->SetEnabled(true);

    // SetTargetForItems() reaches this menu's items, not its submenus'.
    MessageRecorder* other = new MessageRecorder;
    menu->SetTargetForItems(other);
    EXPECT_EQ(other, menu->ItemAt(kOpenIndex)->Target());
    EXPECT_EQ(recorder, menu->SubmenuAt(kMoreIndex)->ItemAt(0)->Target());

    // In radio mode the invoked item becomes the marked one.
    menu->SetRadioMode(true);
    ASSERT_EQ(B_OK, quit->Invoke());
    EXPECT_TRUE(quit->IsMarked());
    // The sample menu starts with this item marked, so the mark has moved and not just been added.
    EXPECT_FALSE(menu->ItemAt(kClockIndex)->IsMarked());
    // The menu goes before the loopers, so that no item is left with a target that is gone.
    delete menu;
    for (BLooper* looper : {(BLooper*)recorder, (BLooper*)other}) {
        // Quit() wants the looper locked and deletes it.
        if (looper->Lock())
            looper->Quit();
    }
}

} // namespace
