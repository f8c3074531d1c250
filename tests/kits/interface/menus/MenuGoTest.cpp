// What Go() returns and sends: synchronous and asynchronous, with and without delivering the
// chosen item's message, a menu that deletes itself, and the cases where nothing opens.
#include <atomic>
#include <functional>
#include <thread>

#include "MenuTesting.h"

namespace {

const BPoint kWhere(300, 200);

// A pop-up menu that says when it is deleted.
class WatchedPopUpMenu : public BPopUpMenu
{
public:
    explicit WatchedPopUpMenu(std::atomic<bool>* deleted)
        : BPopUpMenu("watched", false, false), fDeleted(deleted)
    {
    }
    // The flag belongs to the test and must outlive the menu: it is read after the menu is gone.
    // Being atomic, it can be set by whichever thread runs the destructor.
    ~WatchedPopUpMenu() override { *fDeleted = true; }

private:
    std::atomic<bool>* fDeleted;
};

// Waits, on a thread of its own, for the menu's window to show, then acts as a person would.
std::thread Answer(BMenu* menu, std::function<void(BWindow*)> answer)
{
    // A synchronous Go() holds the calling thread until the menu closes, so the click has to come
    // from another one. The lambda keeps its own copy of the answer; the menu is only pointed to
    // and must live until the caller joins the thread.
    return std::thread([menu, answer]() {
        BWindow* window = WindowTesting::FindWindow(menu->Name());
        // A failed assertion returns from this lambda only, so the answer never runs with a null
        // window.
        ASSERT_NE(nullptr, window) << "the menu never showed";
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
        answer(window);
    });
}

class MenuGoTest : public MenuTest
{
};

struct SyncCase
{
    const char* what;
    bool deliversMessage;
    // True clicks the Quit item, false clicks outside the menu's window.
    bool chooses;
};

TEST_F(MenuGoTest, ASynchronousGoReturnsTheChosenItemOnceTheMenuHasClosed)
{
    const SyncCase cases[] = {
        {"chosen, the message delivered", true, true},
        {"chosen, no message", false, true},
        {"closed by a click outside", true, false},
    };
    for (const SyncCase& c : cases) {
        fRecorder->Clear();
        BMenu* menu = fMenu;
        // Capturing the case by reference is sound because the thread is joined within the same
        // round of the loop.
        std::thread user = Answer(fMenu, [&c, menu](BWindow* window) {
            // The items have their frames once the menu has opened.
            BPoint where = c.chooses ? ItemPoint(menu, kQuitIndex) : BPoint(-10, -10);
            WindowTesting::Click(window, where);
        });
        // Without a fourth argument the call is synchronous: it returns only after the other
        // thread's click.
        BMenuItem* chosen = fMenu->Go(kWhere, c.deliversMessage, true);
        user.join();
        EXPECT_EQ(c.chooses ? fMenu->ItemAt(kQuitIndex) : nullptr, chosen) << c.what;
        EXPECT_FALSE(IsOpen()) << c.what;
        EXPECT_EQ(nullptr, WindowTesting::InputGrabWindow()) << c.what;
        // Delivered before Go() returned, if at all.
        bool delivered = c.deliversMessage && c.chooses;
        // Showing that no message comes takes the whole wait, so that wait is the shorter one. The
        // third case delivers but chooses nothing: true && false gives false, hence 100000.
        EXPECT_EQ(delivered, fRecorder->WaitFor(kQuitCommand, NULL, delivered ? 2000000 : 100000))
            << c.what;
    }
}

TEST_F(MenuGoTest, AnAsynchronousGoReturnsAtOnceAndDeliversTheChoiceLater)
{
    // Nothing is chosen yet, so the result is null. The second argument is false, yet the choice
    // is still expected to send its message below.
    EXPECT_EQ(nullptr, fMenu->Go(kWhere, false, true, true));
    BWindow* window = WindowOf(fMenu);
    ASSERT_NE(nullptr, window);
    // Open once at a time.
    EXPECT_EQ(nullptr, fMenu->Go(kWhere, true, true, true));
    // The refused second call leaves the first window in place.
    EXPECT_EQ(window, MenuPrivate::WindowOf(fMenu));
    EXPECT_TRUE(fRecorder->Received().empty());
    ASSERT_EQ(B_OK, WindowTesting::Click(window, ItemPoint(fMenu, kClockIndex)));
    EXPECT_TRUE(fRecorder->WaitFor(kClockCommand));
    EXPECT_FALSE(IsOpen());
}

TEST_F(MenuGoTest, AnAsynchronousMenuDeletesItselfOnceClosedWhenAskedTo)
{
    for (bool autoDestruct : {true, false}) {
        std::atomic<bool> deleted(false);
        // On the heap, since the menu may delete itself.
        BPopUpMenu* menu = new WatchedPopUpMenu(&deleted);
        menu->AddItem(new BMenuItem("Only", new BMessage('tonl')));
        menu->SetTargetForItems(fRecorder);
        menu->SetAsyncAutoDestruct(autoDestruct);
        EXPECT_EQ(autoDestruct, menu->AsyncAutoDestruct());
        menu->Go(kWhere, true, true, true);
        BWindow* window = WindowOf(menu);
        ASSERT_NE(nullptr, window);
        ASSERT_EQ(B_OK, WindowTesting::Click(window, ItemPoint(menu, 0)));
        EXPECT_TRUE(fRecorder->WaitFor('tonl'));
        // When the menu deletes itself the pointer dangles from here on, so only the flag is read.
        EXPECT_EQ(autoDestruct, deleted.load());
        if (!autoDestruct)
            delete menu;
        // Otherwise the first round's message could satisfy the second round's wait.
        fRecorder->Clear();
    }
}

TEST_F(MenuGoTest, DeletingAnOpenMenuClosesIt)
{
    std::atomic<bool> deleted(false);
    BPopUpMenu* menu = new WatchedPopUpMenu(&deleted);
    menu->AddItem(new BMenuItem("Only", new BMessage('tonl')));
    BMenu* submenu = new BMenu("inner");
    submenu->AddItem(new BMenuItem("Deep", new BMessage('tdep')));
    // The menu now owns the submenu, so the single delete below takes both.
    menu->AddItem(submenu);
    menu->Go(kWhere, true, true, true);
    BWindow* window = WindowOf(menu);
    ASSERT_NE(nullptr, window);
    // Moving over item 1 with no button down opens the submenu, so two levels are open at the
    // deletion.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(menu, 1), 0));
    ASSERT_NE(nullptr, WindowOf(submenu));
    delete menu;
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, WindowTesting::InputGrabWindow());
    // A zero timeout allows no grace: both windows must be gone by the time delete returns.
    EXPECT_EQ(nullptr, WindowTesting::FindWindow("watched", 0));
    EXPECT_EQ(nullptr, WindowTesting::FindWindow("inner", 0));
}

TEST_F(MenuGoTest, AMenuTakesInputWhileAModalWindowKeepsItFromTheOthers)
{
    BWindow* modal =
        new BWindow(BRect(600, 400, 699, 449), "modal", B_MODAL_WINDOW, B_NOT_RESIZABLE);
    modal->Show();
    // The modal window must be up before the menu opens, or the click would not be tested against
    // it.
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(modal));
    BWindow* window = OpenAt(kWhere);
    ASSERT_NE(nullptr, window);
    ASSERT_EQ(B_OK, WindowTesting::Click(window, ItemPoint(fMenu, kOpenIndex)));
    EXPECT_TRUE(fRecorder->WaitFor(kOpenCommand));
    EXPECT_FALSE(IsOpen());
    // Quit() needs the window locked and deletes it, so no delete follows.
    if (modal->Lock())
        modal->Quit();
}

TEST_F(MenuGoTest, AnEmptyMenuDoesNotOpen)
{
    BPopUpMenu empty("empty");
    // This call is synchronous, so a menu that opened would block the test here with nobody to
    // close it.
    EXPECT_EQ(nullptr, empty.Go(kWhere, true, true, false));
    EXPECT_EQ(nullptr, MenuPrivate::WindowOf(&empty));
    EXPECT_EQ(nullptr, WindowTesting::InputGrabWindow());
}

TEST_F(MenuGoTest, AWindowThatWaitsInGoTakesItsMessagesOnceTheMenuCloses)
{
    OpenerWindow::Options options;
    options.async = false;
    OpenerWindow* opener = new OpenerWindow(fMenu, options);
    // The message now goes to the very window whose thread is held in Go(), so it can be handled
    // only after Go() returns.
    fMenu->ItemAt(kOpenIndex)->SetTarget(opener);
    opener->Show();
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(opener));
    // The opener's thread stays in Go() until the menu closes: nothing waits for it here.
    BMessage down(B_MOUSE_DOWN);
    down.AddPoint("where", opener->OpenerPoint());
    down.AddInt32("buttons", B_PRIMARY_MOUSE_BUTTON);
    down.AddInt32("modifiers", 0);
    down.AddInt32("clicks", 1);
    down.AddInt64("when", system_time());
    ASSERT_EQ(B_OK, BMessenger(opener).SendMessage(&down));
    BWindow* window = WindowTesting::FindWindow(kSampleName);
    ASSERT_NE(nullptr, window);
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    // Ends the press that opened the menu, so the click that follows is a separate one.
    ASSERT_EQ(B_OK, WindowTesting::MouseUp(window, BPoint(0, 0)));
    ASSERT_EQ(B_OK, WindowTesting::Click(window, ItemPoint(fMenu, kOpenIndex)));
    EXPECT_TRUE(opener->WaitFor(kOpenCommand));
    EXPECT_EQ(fMenu->ItemAt(kOpenIndex), opener->LastChoice());
    EXPECT_EQ(B_OK, WindowTesting::WaitForIdle(opener)) << "the opener is left blocked";
    if (opener->Lock())
        opener->Quit();
}

} // namespace
