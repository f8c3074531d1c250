// A menu whose items another thread changes while it is open, as a program refreshing a list
// does: items added, removed and relabelled, each change with the window that shows the menu
// locked, while the pointer, the wheel and the keyboard work the menu. The menu keeps working
// and ends showing the last change; run under ThreadSanitizer, nothing of its tracking reads
// the items unguarded.
#include <atomic>
#include <string>
#include <thread>

#include "MenuTesting.h"

namespace {

const BPoint kWhere(200, 100);
const int32 kCategoryCount = 30;
const int32 kRounds = 300;

class MenuChangesTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        delete fMenu;
        fMenu = new BPopUpMenu("changing menu", false, false);
        fMenu->AddItem(new BMenuItem("Top", new BMessage(kOpenCommand)));
        fCategory = new BMenu("Category");
        AddNumberedItems(fCategory, kCategoryCount, fRecorder);
        fMenu->AddItem(fCategory);
        fMenu->AddItem(new BMenuItem("Bottom", new BMessage(kQuitCommand)));
        fMenu->SetTargetForItems(fRecorder);
    }

    // What the pointer, the wheel and the keyboard do over the open category: each event is
    // handled before the next is sent.
    void WorkTheMenu(BWindow* root, BWindow* category, int32 round)
    {
        BPoint where;
        if (category->Lock()) {
            int32 index = round % std::max<int32>(1, fCategory->CountItems());
            if (BMenuItem* item = fCategory->ItemAt(index)) {
                BRect frame = item->Frame();
                where = fCategory->ConvertToScreen(
                            BPoint(frame.left + 5, (frame.top + frame.bottom) / 2)) -
                        category->Frame().LeftTop();
            }
            category->Unlock();
        }
        ASSERT_EQ(B_OK, WindowTesting::MouseMoved(category, where, 0));
        ASSERT_EQ(B_OK, WindowTesting::Wheel(category, 0, round % 2 == 0 ? 1 : -1));
        const char key[] = {round % 3 == 0 ? (char)B_UP_ARROW : (char)B_DOWN_ARROW, 0};
        ASSERT_EQ(B_OK, WindowTesting::KeyPress(root, key));
    }

    BMenu* fCategory = NULL;
};

TEST_F(MenuChangesTest, ItemsChangedWhileTheMenuIsTrackedAreReadUnderItsLock)
{
    BWindow* root = OpenAt(kWhere);
    ASSERT_NE(nullptr, root);
    PressKeys(root, {B_DOWN_ARROW, B_DOWN_ARROW, B_RIGHT_ARROW});
    BWindow* category = WindowOf(fCategory);
    ASSERT_NE(nullptr, category);

    // Another thread refreshes the category and the menu around it, a window at a time.
    std::atomic<bool> stop(false);
    std::atomic<int32> changes(0);
    std::thread refresher([&]() {
        for (int32 round = 0; !stop && round < kRounds * 4; round++) {
            if (category->Lock()) {
                delete fCategory->RemoveItem((int32)0);
                std::string label = "Fresh " + std::to_string(round);
                BMenuItem* fresh = new BMenuItem(label.c_str(), new BMessage(kNumberedCommand));
                fresh->SetTarget(fRecorder);
                fCategory->AddItem(fresh, round % fCategory->CountItems());
                if (round % 5 == 0) {
                    BMenuItem* extra = new BMenuItem("Extra", new BMessage(kNumberedCommand));
                    extra->SetTarget(fRecorder);
                    fCategory->AddItem(extra);
                }
                if (round % 5 == 2)
                    delete fCategory->RemoveItem(fCategory->CountItems() - 1);
                fCategory->ItemAt(round % fCategory->CountItems())->SetLabel(label.c_str());
                category->Unlock();
            }
            if (root->Lock()) {
                fMenu->ItemAt(0)->SetLabel(round % 2 == 0 ? "Top" : "Top, renamed");
                root->Unlock();
            }
            changes++;
            snooze(200);
        }
    });
    for (int32 round = 0; round < kRounds && !HasFatalFailure(); round++)
        WorkTheMenu(root, category, round);
    stop = true;
    refresher.join();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(changes.load(), 0);

    // Still open, still working: the keyboard chooses the category's last item as it is now.
    ASSERT_EQ(category, MenuPrivate::WindowOf(fCategory));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(category));
    fRecorder->Clear();
    PressKeys(root, {B_END, B_ENTER});
    BMessage sent;
    ASSERT_TRUE(fRecorder->WaitFor(kNumberedCommand, &sent));
    int32 index = -1;
    EXPECT_EQ(B_OK, sent.FindInt32("index", &index));
    EXPECT_EQ(fCategory->CountItems() - 1, index);
    EXPECT_FALSE(IsOpen());
}

} // namespace
