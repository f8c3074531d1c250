// The dock and the pointer, on the offscreen display: the bar hides once the pointer has left
// it for the delay and comes back when the pointer touches its strip, a tab that hides itself
// opens under the pointer, and a tooltip shows a tab's whole name once the pointer rests.
#include "DockWindowFixture.h"

#include <cmath>

#include <mutex>
#include <vector>

#include <Looper.h>
#include <Screen.h>
#include <WindowTesting.h>

#include "AutoHider.h"
#include "DockModel.h"
#include "DockRequests.h"
#include "DockWindow.h"
#include "ToolTipWindow.h"

using BPrivate::WindowTesting;

namespace {

const bigtime_t kDelay = 300000;
// The whole slide, after the delay.
const bigtime_t kSlide = AutoHider::kSlideSteps * AutoHider::kSlideStepInterval;

BPoint Middle(BRect frame)
{
    return BPoint(std::floor((frame.left + frame.right) / 2),
                  std::floor((frame.top + frame.bottom) / 2));
}

class DockPointerTest : public DockWindowFixture
{
protected:
    DockLayout Shown() { return DockLayout("bottom", 3, BScreen().Frame()); }

    // Waits until the window stands at frame; the time that took, or -1.
    bigtime_t TimeUntilFrame(BRect frame, bigtime_t timeout = 5000000)
    {
        bigtime_t start = system_time();
        if (!WaitUntil([&] { return Frame() == frame; }, timeout))
            return -1;
        return system_time() - start;
    }

    // The tooltip's window once it was made, locked, or null.
    BWindow* LockToolTip()
    {
        if (!fWindow->Lock())
            return nullptr;
        BMessenger tip = fWindow->ToolTip();
        fWindow->Unlock();
        BLooper* looper = nullptr;
        tip.Target(&looper);
        BWindow* window = dynamic_cast<BWindow*>(looper);
        if (window == nullptr || !window->Lock())
            return nullptr;
        return window;
    }

    bool ToolTipShows()
    {
        BWindow* tip = LockToolTip();
        if (tip == nullptr)
            return false;
        bool shows = !tip->IsHidden();
        tip->Unlock();
        return shows;
    }
};

TEST_F(DockPointerTest, HidesOnceThePointerHasLeftForTheDelayAndComesBackAtATouch)
{
    Open(true);
    BRect shown = Shown().WindowFrame();
    BRect hidden = Shown().HiddenFrame();
    ASSERT_EQ(Send(SetDock("HideEffectDelay", (int32)kDelay)), B_OK);
    MovePointer(Middle(fWindow->Bounds()));
    ASSERT_EQ(Send(SetDock("AutoHide", true)), B_OK);
    // While the pointer is over the bar, nothing happens.
    snooze(kDelay + kSlide + 200000);
    EXPECT_EQ(Frame(), shown);

    bigtime_t left = system_time();
    MovePointer(BPoint(-50, -50));
    EXPECT_EQ(Frame(), shown);
    ASSERT_GE(TimeUntilFrame(hidden), 0);
    // Never before the delay and the slide.
    EXPECT_GE(system_time() - left, kDelay + kSlide);
    EXPECT_TRUE((Frame() & BScreen().Frame()).IsValid());

    // The strip left on the screen is the bar's top two rows: touching it brings it back.
    MovePointer(BPoint(50, 1));
    EXPECT_EQ(Frame(), shown);

    // Out and back in before the delay is over: the bar stays.
    MovePointer(BPoint(-50, -50));
    MovePointer(Middle(fWindow->Bounds()));
    snooze(kDelay + kSlide + 200000);
    EXPECT_EQ(Frame(), shown);

    // Hiding turned off while hidden: the bar comes back at once.
    MovePointer(BPoint(-50, -50));
    ASSERT_GE(TimeUntilFrame(hidden), 0);
    ASSERT_EQ(Send(SetDock("AutoHide", false)), B_OK);
    EXPECT_EQ(Frame(), shown);
}

TEST_F(DockPointerTest, HidesAsSoonAsItIsToldWhileThePointerIsElsewhere)
{
    Open(true);
    ASSERT_EQ(Send(SetDock("HideEffectDelay", (int32)0)), B_OK);
    ASSERT_EQ(Send(SetDock("AutoHide", true)), B_OK);
    EXPECT_GE(TimeUntilFrame(Shown().HiddenFrame()), 0);
    // Hidden at the left edge as well, when it moves there.
    ASSERT_EQ(Send(SetDock("DockLocation", BString("left"))), B_OK);
    EXPECT_EQ(Frame(), DockLayout("left", 3, BScreen().Frame()).HiddenFrame());
    // The shape is given up while hidden, so that the strip is there to touch.
    ASSERT_EQ(Send(SetDock("UseWindowShapping", true)), B_OK);
    EXPECT_FALSE(AppliedRole().shaped);
}

// Keeps what the hider's timers send, for the test to hand back.
class Collector : public BLooper
{
public:
    Collector() : BLooper("collector") {}

    void MessageReceived(BMessage* message) override
    {
        std::lock_guard<std::mutex> guard(fLock);
        fMessages.push_back(*message);
    }

    // The next message that came, waiting for it a few seconds at most.
    bool Next(BMessage* message)
    {
        bool came = WaitUntil([&] {
            std::lock_guard<std::mutex> guard(fLock);
            return !fMessages.empty();
        });
        if (!came)
            return false;
        std::lock_guard<std::mutex> guard(fLock);
        *message = fMessages.front();
        fMessages.erase(fMessages.begin());
        return true;
    }

private:
    std::mutex fLock;
    std::vector<BMessage> fMessages;
};

// The slide goes a step a message; a message of a timer that was stopped since counts for
// nothing.
TEST(AutoHiderTest, SlidesAStepAtATimeAndForgetsStoppedTimers)
{
    Collector* collector = new Collector;
    collector->Run();
    {
        AutoHider hider(collector);
        hider.SetEnabled(true, 20000, false);
        EXPECT_TRUE(hider.IsWaiting());
        BMessage stale;
        ASSERT_TRUE(collector->Next(&stale));
        EXPECT_EQ(stale.what, AutoHider::kMsgDelayOver);
        // The pointer came and went: the wait starts again, and the old one's end is nothing.
        hider.PointerEntered();
        hider.PointerLeft();
        EXPECT_TRUE(hider.MessageReceived(&stale));
        EXPECT_TRUE(hider.IsWaiting());
        EXPECT_EQ(hider.Progress(), 0);

        BMessage message;
        ASSERT_TRUE(collector->Next(&message));
        EXPECT_TRUE(hider.MessageReceived(&message));
        EXPECT_FALSE(hider.IsWaiting());
        for (int32 step = 1; step <= AutoHider::kSlideSteps; step++) {
            ASSERT_TRUE(collector->Next(&message));
            ASSERT_EQ(message.what, AutoHider::kMsgSlideStep);
            EXPECT_TRUE(hider.MessageReceived(&message));
            EXPECT_FLOAT_EQ(hider.Progress(), (float)step / AutoHider::kSlideSteps);
        }
        EXPECT_TRUE(hider.IsHidden());

        hider.PointerEntered();
        EXPECT_EQ(hider.Progress(), 0);
        // A step of the finished slide, handed back late, moves nothing.
        EXPECT_TRUE(hider.MessageReceived(&message));
        EXPECT_EQ(hider.Progress(), 0);
        BMessage other('othr');
        EXPECT_FALSE(hider.MessageReceived(&other));
    }
    ASSERT_TRUE(collector->Lock());
    collector->Quit();
}

TEST_F(DockPointerTest, ATabThatHidesItselfOpensUnderThePointer)
{
    Open(true);
    ASSERT_EQ(Send(SetTab("AutoHide", 1, true)), B_OK);
    DockLayout collapsed("bottom", {false, true, false}, BScreen().Frame());
    EXPECT_EQ(Frame(), collapsed.WindowFrame());
    // Just past the collapsed tab's handle, the gap before the next tab.
    BRect handle = collapsed.TabFrame(1);
    EXPECT_EQ(Pixel(BPoint(handle.right + 2, Middle(handle).y)), DockModel().BackColor());

    MovePointer(Middle(handle));
    EXPECT_EQ(Frame(), Shown().WindowFrame());
    EXPECT_FALSE(Layout().IsCollapsed(1));
    // Open, it shows its body in its colour.
    BRect body = Shown().BodyFrame(1);
    EXPECT_EQ(Pixel(BPoint(body.left + 3, Middle(body).y)), DockModel().TabFrameColor(1));

    // Elsewhere on the bar, or off it, the tab closes again.
    MovePointer(Middle(Shown().TabFrame(0)));
    EXPECT_EQ(Frame(), collapsed.WindowFrame());
    ASSERT_EQ(Send(SetTab("AutoHide", 1, false)), B_OK);
    EXPECT_EQ(Frame(), Shown().WindowFrame());
}

TEST_F(DockPointerTest, AToolTipShowsTheWholeNameOnceThePointerRests)
{
    Open(true);
    const char* name = "A tab whose name is far too long for its tab";
    ASSERT_EQ(Send(SetTab("Name", 1, BString(name))), B_OK);
    DockLayout layout = Shown();
    bigtime_t start = system_time();
    MovePointer(Middle(layout.BodyFrame(1)));
    ASSERT_TRUE(WaitUntil([&] { return ToolTipShows(); }));
    EXPECT_GE(system_time() - start, DockWindow::kToolTipDelay);

    BWindow* tip = LockToolTip();
    ASSERT_NE(tip, nullptr);
    BRect tipFrame = tip->Frame();
    float nameWidth = tip->ChildAt(0)->StringWidth(name);
    EXPECT_STREQ(tip->Title(), ToolTipWindow::kTitle);
    tip->Unlock();
    // Above the bar, centred on the tab, wide enough for the whole name.
    BRect tab = layout.TabFrame(1).OffsetByCopy(Frame().LeftTop());
    EXPECT_EQ(tipFrame.bottom, Frame().top - ToolTipWindow::kDistance - 1);
    EXPECT_GT(tipFrame.Width(), tab.Width());
    EXPECT_GE(tipFrame.Width(), nameWidth);
    EXPECT_NEAR((tipFrame.left + tipFrame.right) / 2, (tab.left + tab.right) / 2, 1);
    // The name's end is drawn: dark pixels in the last quarter of the tip.
    tip = LockToolTip();
    ASSERT_NE(tip, nullptr);
    int32 dark = 0;
    for (float x = tipFrame.Width() * 3 / 4; x < tipFrame.Width() - 4; x++) {
        for (float y = 3; y < tipFrame.Height() - 3; y++) {
            rgb_color color;
            if (WindowTesting::ReadPixel(tip, BPoint(x, y), &color) == B_OK && color.red < 100)
                dark++;
        }
    }
    tip->Unlock();
    EXPECT_GT(dark, 10);

    // The tab renamed while its tip shows: the tip says the new name.
    ASSERT_EQ(Send(SetTab("Name", 1, BString("Short"))), B_OK);
    ASSERT_TRUE(WaitUntil([&] {
        BWindow* renamed = LockToolTip();
        if (renamed == nullptr)
            return false;
        bool narrow = renamed->Frame().Width() < tab.Width() / 2;
        renamed->Unlock();
        return narrow;
    }));

    // On to the next tab: the tip follows at once.
    MovePointer(Middle(layout.BodyFrame(0)));
    ASSERT_TRUE(WaitUntil([&] {
        BWindow* moved = LockToolTip();
        if (moved == nullptr)
            return false;
        bool there = moved->Frame().right < tab.left;
        moved->Unlock();
        return there;
    }));
    // Off the bar, it goes.
    MovePointer(BPoint(-50, -50));
    EXPECT_TRUE(WaitUntil([&] { return !ToolTipShows(); }));

    // Turned off, no tip comes however long the pointer rests.
    ASSERT_EQ(Send(SetDock("ShowToolTips", false)), B_OK);
    MovePointer(Middle(layout.BodyFrame(1)));
    snooze(3 * DockWindow::kToolTipDelay);
    EXPECT_FALSE(ToolTipShows());
}

} // namespace
