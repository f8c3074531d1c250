// Menus taken away while they are open: another thread, holding the lock a change to the menu
// needs, removes or deletes the item whose submenu is open, or deletes the whole pop-up menu.
// The levels concerned close at once (run under AddressSanitizer, nothing reads what was
// deleted), nothing is invoked, and the tracking carries on in the level above.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

#include <ControlLook.h>
#include <InterfaceDefs.h>

#include "MenuTesting.h"

namespace {

const BPoint kWhere(200, 100);
const char* const kDeeperName = "Deeper";
const uint32 kDeepCommand = 'tdep';

// Runs what another thread does and waits for it; a change that hangs (a lock it cannot get)
// ends the test program rather than the suite's patience.
void RunOnAnotherThread(const std::function<void()>& work)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        fprintf(stderr, "the other thread's change to the open menu never returned\n");
        std::_Exit(3);
    }
    thread.join();
}

class MenuLifetimeTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        fMore = fMenu->SubmenuAt(kMoreIndex);
        fDeeper = new BMenu(kDeeperName);
        BMenuItem* deep = new BMenuItem("Deep", new BMessage(kDeepCommand));
        deep->SetTarget(fRecorder);
        fDeeper->AddItem(deep);
        fMore->AddItem(fDeeper);
        fDeeperIndex = fMore->IndexOf(fDeeper);
    }

    // Opens the menu, then "More" under the pointer, and "Deeper" from it when asked.
    void OpenLevels(bool deeper)
    {
        fRoot = OpenAt(kWhere);
        ASSERT_NE(nullptr, fRoot);
        ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fRoot, ItemPoint(fMenu, kMoreIndex), 0));
        fMoreWindow = WindowOf(fMore);
        ASSERT_NE(nullptr, fMoreWindow);
        if (!deeper)
            return;
        ASSERT_EQ(B_OK,
                  WindowTesting::MouseMoved(fMoreWindow, ItemInWindow(fMore, fDeeperIndex), 0));
        ASSERT_NE(nullptr, WindowOf(fDeeper));
    }

    // The keyboard still drives the level left innermost: Down then Enter chooses its first
    // item that can be chosen.
    void ExpectKeyboardChooses(uint32 command)
    {
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fRoot));
        fRecorder->Clear();
        PressKeys(fRoot, {B_DOWN_ARROW, B_ENTER});
        EXPECT_TRUE(fRecorder->WaitFor(command));
        EXPECT_FALSE(IsOpen());
    }

    BMenu* fMore = NULL;
    BMenu* fDeeper = NULL;
    int32 fDeeperIndex = -1;
    BWindow* fRoot = NULL;
    BWindow* fMoreWindow = NULL;
};

struct Removal
{
    const char* name;
    // Done with the pop-up menu's window locked; the submenu "More" must be out of the menu
    // (and deleted, except when it is handed back) afterwards.
    std::function<void(BPopUpMenu* menu, BMenu* more)> remove;
};

const Removal kRemovals[] = {
    {"RemoveItem(index), then delete",
     [](BPopUpMenu* menu, BMenu*) { delete menu->RemoveItem(kMoreIndex); }},
    {"RemoveItem(item), then delete",
     [](BPopUpMenu* menu, BMenu* more) {
         BMenuItem* item = more->Superitem();
         ASSERT_TRUE(menu->RemoveItem(item));
         delete item;
     }},
    {"delete the superitem", [](BPopUpMenu*, BMenu* more) { delete more->Superitem(); }},
    {"RemoveItems over it, deleting",
     [](BPopUpMenu* menu, BMenu*) { ASSERT_TRUE(menu->RemoveItems(kSeparatorIndex, 2, true)); }},
    {"RemoveItem(submenu), then delete it",
     [](BPopUpMenu* menu, BMenu* more) {
         ASSERT_TRUE(menu->RemoveItem(more));
         delete more;
     }},
    {"delete the submenu", [](BPopUpMenu*, BMenu* more) { delete more; }},
};

TEST_F(MenuLifetimeTest, SubmenuTakenAwayWhileOpenClosesAndTheMenuAboveCarriesOn)
{
    for (bool deeper : {false, true}) {
        for (const Removal& removal : kRemovals) {
            SCOPED_TRACE(std::string(removal.name) + (deeper ? ", two levels open" : ""));
            TearDown();
            SetUp();
            OpenLevels(deeper);
            ASSERT_FALSE(HasFatalFailure());
            BPoint whereSubmenuWas = ItemPoint(fMenu, kMoreIndex) + BPoint(150, 0);
            RunOnAnotherThread([&]() {
                ASSERT_TRUE(fRoot->Lock());
                removal.remove(fMenu, fMore);
                fRoot->Unlock();
            });
            EXPECT_EQ(-1, fMenu->IndexOf(fMore));
            // Gone from the screen before the change returned, the deeper level with it.
            EXPECT_EQ(nullptr, WindowTesting::FindWindow(kSubmenuName, 0));
            EXPECT_EQ(nullptr, WindowTesting::FindWindow(kDeeperName, 0));
            ASSERT_TRUE(IsOpen());
            // The pointer where the submenu was finds nothing there.
            ASSERT_EQ(B_OK, WindowTesting::MouseMoved(fRoot, whereSubmenuWas, 0));
            ExpectKeyboardChooses(kOpenCommand);
            EXPECT_EQ(std::vector<uint32>{kOpenCommand}, fRecorder->Received());
        }
    }
}

TEST_F(MenuLifetimeTest, DeeperLevelTakenAwayLeavesTheSubmenuAboveOpen)
{
    OpenLevels(true);
    ASSERT_FALSE(HasFatalFailure());
    // A change to "More" is made with the window that shows it locked.
    RunOnAnotherThread([&]() {
        ASSERT_TRUE(fMoreWindow->Lock());
        delete fMore->RemoveItem(fDeeperIndex);
        fMoreWindow->Unlock();
    });
    EXPECT_EQ(nullptr, WindowTesting::FindWindow(kDeeperName, 0));
    ASSERT_EQ(fMoreWindow, MenuPrivate::WindowOf(fMore));
    ExpectKeyboardChooses(kFirstCommand);
}

// Whether a menu is enabled is read across the open levels: a submenu draws its items
// disabled when a menu above it is, and a superitem shows its submenu's state. Two threads
// switch both, each with the window of the menu it changes locked, while the levels redraw;
// under ThreadSanitizer the levels' reads of each other are seen to be sound. Each level then
// shows the last state, though its window was not the one locked.
TEST_F(MenuLifetimeTest, EnabledStateSwitchedAcrossOpenLevelsShowsInEach)
{
    OpenLevels(false);
    ASSERT_FALSE(HasFatalFailure());
    BMenuItem* superitem = fMore->Superitem();
    const int32 kRounds = 200;
    std::thread above([&]() {
        for (int32 round = 0; round < kRounds; round++) {
            if (fRoot->Lock()) {
                superitem->SetEnabled(round % 2 == 1);
                fMenu->SetEnabled(round % 3 != 0);
                fMenu->ItemAt(kOpenIndex)->SetLabel(round % 2 == 0 ? "Open" : "Open again");
                fRoot->Unlock();
            }
            snooze(100);
        }
    });
    std::thread below([&]() {
        for (int32 round = 0; round < kRounds; round++) {
            if (fMoreWindow->Lock()) {
                fMore->ItemAt(0)->SetLabel(round % 2 == 0 ? "First" : "First again");
                fMoreWindow->Unlock();
            }
            snooze(100);
        }
    });
    above.join();
    below.join();
    ASSERT_EQ(fMoreWindow, MenuPrivate::WindowOf(fMore));

    rgb_color disabled = tint_color(ui_color(B_MENU_BACKGROUND_COLOR), B_DISABLED_LABEL_TINT);
    auto labelDarkness = [&](BWindow* window, BMenu* menu, int32 index) {
        EXPECT_EQ(B_OK, WindowTesting::WaitForIdle(fRoot));
        EXPECT_EQ(B_OK, WindowTesting::WaitForIdle(window));
        BRect frame = FrameInWindow(menu, index);
        float left = frame.left + BPrivate::ControlLook::Default().MenuLabelLeft();
        return Darkest(window, BRect(left, frame.top, left + 20, frame.bottom));
    };
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        // Through the superitem, with the pop-up menu's window locked: the submenu's own
        // window redraws its items.
        ASSERT_TRUE(fRoot->Lock());
        fMenu->SetEnabled(true);
        superitem->SetEnabled(enabled);
        fRoot->Unlock();
        uint8 item = labelDarkness(fMoreWindow, fMore, 0);
        uint8 super = labelDarkness(fRoot, fMenu, kMoreIndex);
        if (enabled) {
            EXPECT_LT(item, 60);
            EXPECT_LT(super, 60);
        } else {
            EXPECT_GE(item, disabled.red - 10);
            EXPECT_GE(super, disabled.red - 10);
        }
    }
}

// The pop-up menu deleted while it tracks, by a thread that holds its window locked (as for
// any view of a window) or one that does not, with a submenu open or not: the menu closes
// before the deletion returns, lets go of the pointer and invokes nothing.
TEST_F(MenuLifetimeTest, PopUpMenuDeletedWhileOpenClosesFirst)
{
    for (bool locked : {false, true}) {
        for (bool submenuOpen : {false, true}) {
            SCOPED_TRACE(std::string(locked ? "locked" : "unlocked") +
                         (submenuOpen ? ", submenu open" : ""));
            TearDown();
            SetUp();
            if (submenuOpen) {
                OpenLevels(false);
            } else {
                fRoot = OpenAt(kWhere);
                ASSERT_NE(nullptr, fRoot);
                PressKeys(fRoot, {B_DOWN_ARROW});
            }
            ASSERT_FALSE(HasFatalFailure());
            RunOnAnotherThread([&]() {
                if (locked) {
                    ASSERT_TRUE(fRoot->Lock());
                }
                delete fMenu;
                fMenu = NULL;
                if (locked)
                    fRoot->Unlock();
            });
            EXPECT_EQ(nullptr, WindowTesting::InputGrabWindow());
            EXPECT_EQ(nullptr, WindowTesting::FindWindow(kSampleName, 0));
            EXPECT_EQ(nullptr, WindowTesting::FindWindow(kSubmenuName, 0));
            // Nothing was chosen on the way.
            snooze(50000);
            EXPECT_TRUE(fRecorder->Received().empty());
            fMenu = BuildSampleMenu(fRecorder);
        }
    }
}

} // namespace
