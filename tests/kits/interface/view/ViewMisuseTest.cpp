// A view in a shown window touched by a thread that does not hold the window's lock: in a
// build with the kits' debug checks the program stops there (debugger() aborts), while the
// same call with the lock held, from any thread, goes through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>

#include <Autolock.h>
#include <Button.h>
#include <ListItem.h>
#include <ListView.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

using BPrivate::WindowTesting;
using ::testing::HasSubstr;

namespace {

const bool kOffscreen = setenv("BE_DISPLAY", "offscreen", 1) == 0;

struct Views
{
    BView* plain;
    BButton* button;
    BListView* list;
    BTextView* text;
};

struct Touch
{
    const char* name;
    std::function<void(const Views&)> touch;
    // The call that debugger() names.
    const char* call;
};

const Touch kTouches[] = {
    {"Invalidate", [](const Views& views) { views.plain->Invalidate(); }, "BView::Invalidate()"},
    {"Draw", [](const Views& views) { views.plain->FillRect(BRect(0, 0, 4, 4)); },
     "A BView drawing call"},
    {"SetHighColor", [](const Views& views) { views.plain->SetHighColor(255, 0, 0); },
     "BView::SetHighColor()"},
    {"MoveTo", [](const Views& views) { views.plain->MoveTo(5, 5); }, "BView::MoveTo()"},
    {"ReadBounds", [](const Views& views) { views.plain->Bounds(); }, "BView::Bounds()"},
    {"AddChild",
     [](const Views& views) { views.plain->AddChild(new BView(BRect(0, 0, 1, 1), "c", 0, 0)); },
     "BView::AddChild()"},
    {"FindView", [](const Views& views) { views.plain->FindView("c"); }, "BView::FindView()"},
    {"SetValue", [](const Views& views) { views.button->SetValue(1); }, "BControl::SetValue()"},
    {"AddItem", [](const Views& views) { views.list->AddItem(new BStringItem("row")); },
     "BListView::AddItem()"},
    {"SetText", [](const Views& views) { views.text->SetText("text"); }, "BTextView::SetText()"},
};

// Failures name the row rather than dump its bytes.
void PrintTo(const Touch& row, std::ostream* stream)
{
    *stream << row.name;
}

class ViewMisuseTest : public ::testing::TestWithParam<Touch>
{
protected:
    void SetUp() override
    {
        fWindow = new BWindow(BRect(100, 100, 299, 199), "misuse", B_TITLED_WINDOW, 0);
        fViews.plain = new BView(BRect(0, 0, 49, 49), "plain", B_FOLLOW_NONE, B_WILL_DRAW);
        fViews.button = new BButton(BRect(50, 0, 119, 24), "button", "Button", NULL);
        fViews.list = new BListView(BRect(0, 50, 99, 99), "list");
        fViews.text = new BTextView(BRect(120, 0, 199, 49), "text", BRect(0, 0, 79, 49),
                                    B_FOLLOW_NONE, B_WILL_DRAW);
        for (BView* view :
             {fViews.plain, (BView*)fViews.button, (BView*)fViews.list, (BView*)fViews.text})
            fWindow->AddChild(view);
        // From here on the window's own thread holds the lock when it needs it.
        fWindow->Show();
        ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    }

    void TearDown() override
    {
        if (!fWindow->Lock())
            return;
        // A list leaves its rows to whoever added them.
        while (fViews.list->CountItems() > 0)
            delete fViews.list->RemoveItem((int32)0);
        fWindow->Quit();
    }

    BWindow* fWindow = NULL;
    Views fViews;
};

TEST_P(ViewMisuseTest, StopsADebugBuildUnlessTheWindowIsLocked)
{
#if !DEBUG
    GTEST_SKIP() << "views check their window's lock only with the kits' debug checks (DEBUG)";
#else
    const Touch& touch = GetParam();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(touch.touch(fViews), ::testing::KilledBySignal(SIGABRT),
                HasSubstr(std::string(touch.call) +
                          ": the view's window is not locked by the calling thread"));

    // Whichever thread holds the lock may: the test's own, or another one.
    {
        BAutolock lock(fWindow);
        touch.touch(fViews);
    }
    std::thread other([&] {
        BAutolock lock(fWindow);
        touch.touch(fViews);
    });
    other.join();
    EXPECT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
#endif
}

INSTANTIATE_TEST_SUITE_P(Views, ViewMisuseTest, ::testing::ValuesIn(kTouches),
                         [](const ::testing::TestParamInfo<Touch>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
