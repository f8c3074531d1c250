#include <Alert.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include <Button.h>
#include <Invoker.h>
#include <Looper.h>
#include <Messenger.h>

#include "ContainerTesting.h"

namespace {

const char* const kTitle = "Question";

class WatchedAlert : public BAlert
{
public:
    WatchedAlert(std::atomic<bool>* deleted, const char* button0, const char* button1,
                 const char* button2)
        : BAlert(kTitle, "Do you really want to delete this tab?", button0, button1, button2,
                 B_WIDTH_AS_USUAL, B_INFO_ALERT),
          fDeleted(deleted)
    {
    }
    ~WatchedAlert() override { *fDeleted = true; }

private:
    std::atomic<bool>* fDeleted;
};

// Answers the alert from another thread, as a user would, once it is on screen. An alert
// that the answer leaves up is asked to quit, so that Go() returns and the test fails
// rather than hangs.
void Answer(std::function<void(BWindow*)> answer)
{
    BWindow* alert = WindowTesting::FindWindow(kTitle);
    ASSERT_NE(nullptr, alert) << "the alert never showed";
    BMessenger messenger(alert);
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(alert));
    answer(alert);
    for (int i = 0; i < 500 && messenger.IsValid(); i++)
        snooze(10000);
    if (messenger.IsValid()) {
        ADD_FAILURE() << "the answer left the alert up";
        messenger.SendMessage(B_QUIT_REQUESTED);
    }
}

// The answering input goes in through a messenger, in the display's field layout, and
// nothing waits on the alert afterwards: it deletes itself as soon as it has its answer,
// while WindowTesting's calls go on using the window they were given.
void Post(BWindow* window, BMessage* message)
{
    message->AddInt64("when", system_time());
    BMessenger(window).SendMessage(message);
}

void PostKey(BWindow* window, const char* bytes)
{
    BMessage down(B_KEY_DOWN);
    down.AddString("bytes", bytes);
    down.AddInt32("raw_char", (unsigned char)bytes[0]);
    down.AddInt32("modifiers", 0);
    down.AddInt32("key", 0);
    Post(window, &down);
}

void ClickButton(BWindow* window, int32 index)
{
    BAlert* alert = dynamic_cast<BAlert*>(window);
    ASSERT_NE(nullptr, alert);
    ASSERT_TRUE(alert->Lock());
    BButton* button = alert->ButtonAt(index);
    BRect frame = button->Bounds();
    BPoint center = button->ConvertToScreen(BPoint(frame.Width() / 2, frame.Height() / 2));
    BRect windowFrame = alert->Frame();
    alert->Unlock();
    BPoint where(center.x - windowFrame.left, center.y - windowFrame.top);
    // The pointer goes there and presses while the alert surely lives; the release answers.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(alert, where, 0));
    ASSERT_EQ(B_OK, WindowTesting::MouseDown(alert, where));
    BMessage up(B_MOUSE_UP);
    up.AddPoint("where", where);
    up.AddInt32("buttons", 0);
    up.AddInt32("modifiers", 0);
    Post(alert, &up);
}

struct GoCase
{
    const char* how;
    const char* buttons[3];
    std::function<void(BWindow*)> answer;
    int32 expected;
};

TEST(AlertTest, GoReturnsTheChosenButtonAndDeletesTheAlert)
{
    const char enter[] = {B_ENTER, 0};
    const char escape[] = {B_ESCAPE, 0};
    auto click = [](int32 index) { return [index](BWindow* alert) { ClickButton(alert, index); }; };
    auto key = [](const char* bytes) { return [bytes](BWindow* alert) { PostKey(alert, bytes); }; };
    // Tab moves the keyboard onto the buttons from the left, then the key presses one.
    auto tabThen = [](int32 tabs, const char* bytes) {
        return [tabs, bytes](BWindow* alert) {
            for (int32 i = 0; i < tabs; i++)
                PostKey(alert, "\t");
            PostKey(alert, bytes);
        };
    };
    const GoCase cases[] = {
        {"click the first of three", {"Cancel", "Maybe", "OK"}, click(0), 0},
        {"click the middle", {"Cancel", "Maybe", "OK"}, click(1), 1},
        {"click the last", {"Cancel", "Maybe", "OK"}, click(2), 2},
        {"click Yes", {"Yes", "No", NULL}, click(0), 0},
        {"Enter picks the rightmost", {"Cancel", "Maybe", "OK"}, key(enter), 2},
        {"Enter with one button", {"OK", NULL, NULL}, key(enter), 0},
        {"Tab to the first, Enter", {"Cancel", "Maybe", "OK"}, tabThen(1, enter), 0},
        {"Tab to the middle, Enter", {"Cancel", "Maybe", "OK"}, tabThen(2, enter), 1},
        {"Tab to the middle, Space", {"Cancel", "Maybe", "OK"}, tabThen(2, " "), 1},
        {"Tab round to the last, Enter", {"Cancel", "Maybe", "OK"}, tabThen(3, enter), 2},
        {"Escape picks Cancel", {"Cancel", "Maybe", "OK"}, key(escape), 0},
        {"Escape picks No", {"Yes", "No", NULL}, key(escape), 1},
        {"Escape closes a lone button", {"OK", NULL, NULL}, key(escape), 0},
        {"Escape picks \"Cancel...\"", {"Retry", "Cancel...", "OK"}, key(escape), 1},
        {"Escape picks \"Cancel \"", {"Cancel ", "OK", NULL}, key(escape), 0},
        {"Escape picks \"No. . .\"", {"Yes", "No. . .", NULL}, key(escape), 1},
        {"asked to quit",
         {"Yes", "No", NULL},
         [](BWindow* alert) { alert->PostMessage(B_QUIT_REQUESTED); },
         -1},
    };
    for (const GoCase& c : cases) {
        std::atomic<bool> deleted(false);
        BAlert* alert = new WatchedAlert(&deleted, c.buttons[0], c.buttons[1], c.buttons[2]);
        std::thread user(Answer, c.answer);
        int32 result = alert->Go();
        user.join();
        EXPECT_EQ(c.expected, result) << c.how;
        EXPECT_TRUE(deleted) << c.how << ": the alert outlived Go()";
    }
}

// An alert answered and gone before Show() has even returned to Go(), as when the user is
// quick and the caller's thread is slow: Go() must not touch the alert after showing it.
class GoneOnShowAlert : public WatchedAlert
{
public:
    using WatchedAlert::WatchedAlert;

    void Show() override
    {
        std::atomic<bool>* deleted = fGone;
        BAlert::Show();
        PostMessage(B_QUIT_REQUESTED);
        while (!*deleted)
            snooze(1000);
    }

    std::atomic<bool>* fGone = NULL;
};

TEST(AlertTest, AnAlertAnsweredBeforeShowReturnsIsNotTouchedAgain)
{
    for (bool synchronous : {true, false}) {
        std::atomic<bool> deleted(false);
        GoneOnShowAlert* alert = new GoneOnShowAlert(&deleted, "Yes", "No", NULL);
        alert->fGone = &deleted;
        if (synchronous)
            EXPECT_EQ(-1, alert->Go());
        else
            EXPECT_EQ(B_OK, alert->Go(NULL));
        EXPECT_TRUE(deleted);
    }
}

// A key pressed before the alert is on screen (typed ahead, or queued by a busy display)
// answers it as soon as it shows, and Go() must not touch the alert once it has gone. The
// alerts are asked from several threads at once, so that some are answered and gone before
// the thread that showed them runs on.
TEST(AlertTest, AnAnswerWaitingWhenTheAlertShowsIsTaken)
{
    const char enter[] = {B_ENTER, 0};
    const char escape[] = {B_ESCAPE, 0};
    std::atomic<int32> wrong(0);
    std::atomic<int32> undeleted(0);
    auto ask = [&](int32 rounds) {
        for (int32 round = 0; round < rounds; round++) {
            std::atomic<bool> deleted(false);
            BAlert* alert = new WatchedAlert(&deleted, "Cancel", "Maybe", "OK");
            bool useEnter = round % 2 == 0;
            PostKey(alert, useEnter ? enter : escape);
            if (alert->Go() != (useEnter ? 2 : 0))
                wrong++;
            if (!deleted)
                undeleted++;
        }
    };
    std::vector<std::thread> askers;
    for (int32 i = 0; i < 4; i++)
        askers.emplace_back(ask, 25);
    for (std::thread& asker : askers)
        asker.join();
    EXPECT_EQ(0, wrong) << "answers lost or changed";
    EXPECT_EQ(0, undeleted);
}

// Only a label that is "Cancel" or "No", give or take blanks and dots at its end, makes
// Escape an answer.
TEST(AlertTest, EscapeWithoutACancelButtonDoesNothing)
{
    const char* const cases[][2] = {
        {"Delete", "Keep"}, {"Cancel all", "Keep"}, {"Not now", "Yes"}, {". Cancel", "OK"}};
    for (const auto& labels : cases) {
        SCOPED_TRACE(labels[0]);
        std::atomic<bool> deleted(false);
        BAlert* alert = new WatchedAlert(&deleted, labels[0], labels[1], NULL);
        const char escape[] = {B_ESCAPE, 0};
        std::thread user(Answer, [&](BWindow* window) {
            // Escape leaves this alert up, so waiting for it to be handled is safe.
            ASSERT_EQ(B_OK, WindowTesting::KeyPress(window, escape));
            ASSERT_FALSE(deleted) << "Escape answered";
            ClickButton(window, 1);
        });
        EXPECT_EQ(1, alert->Go());
        user.join();
    }
}

TEST(AlertTest, ShortcutsAnswerTheirKey)
{
    std::atomic<bool> deleted(false);
    BAlert* alert = new WatchedAlert(&deleted, "Delete", "Keep", "Undecided");
    alert->SetShortcut(0, 'd');
    EXPECT_EQ('d', alert->Shortcut(0));
    EXPECT_EQ(0, alert->Shortcut(1));
    EXPECT_EQ(nullptr, alert->ButtonAt(3));
    EXPECT_STREQ("Keep", alert->ButtonAt(1)->Label());
    EXPECT_TRUE(alert->ButtonAt(2)->IsDefault());
    std::thread user(Answer, [](BWindow* window) { PostKey(window, "d"); });
    EXPECT_EQ(0, alert->Go());
    user.join();
}

TEST(AlertTest, ButtonsSitLeftToRightInTheAlert)
{
    std::atomic<bool> deleted(false);
    BAlert* alert = new WatchedAlert(&deleted, "One", "Two", "Three");
    BRect frames[3];
    for (int i = 0; i < 3; i++)
        frames[i] = alert->ButtonAt(i)->Frame();
    EXPECT_LT(frames[0].right, frames[1].left);
    EXPECT_LT(frames[1].right, frames[2].left);
    EXPECT_GE(frames[0].Width(), 75) << "B_WIDTH_AS_USUAL";
    EXPECT_LE(frames[2].right, alert->Bounds().right);
    EXPECT_LE(frames[2].bottom, alert->Bounds().bottom);
    alert->Quit();
    EXPECT_TRUE(deleted);
}

struct ButtonRow
{
    BRect frames[3];
    float alertWidth;
};

ButtonRow LayOutButtons(button_spacing spacing, const char* button0, const char* button1,
                        const char* button2)
{
    // Long labels, so that the buttons and not the alert's least width decide its width.
    BAlert* alert = new BAlert(kTitle, "Text", button0, button1, button2, B_WIDTH_FROM_WIDEST,
                               spacing, B_INFO_ALERT);
    ButtonRow row;
    for (int32 i = 0; i < 3; i++)
        row.frames[i] = alert->ButtonAt(i) != NULL ? alert->ButtonAt(i)->Frame() : BRect();
    row.alertWidth = alert->Bounds().Width();
    alert->Quit();
    return row;
}

float Gap(const ButtonRow& row, int32 left)
{
    return row.frames[left + 1].left - row.frames[left].right;
}

// Offset spacing sets the leftmost button apart: the gap after it is the usual spacing and
// the offset, by which the alert is wider; the other buttons keep their places.
TEST(AlertTest, OffsetSpacingWidensOnlyTheGapAfterTheFirstButton)
{
    const char* const labels[][3] = {
        {"Cancel the whole thing", "Not yet", "Go on with it"},
        {"Cancel the whole thing", "Go on with it", NULL},
    };
    for (const auto& label : labels) {
        SCOPED_TRACE(label[2] != NULL ? "three buttons" : "two buttons");
        ButtonRow even = LayOutButtons(B_EVEN_SPACING, label[0], label[1], label[2]);
        ButtonRow offset = LayOutButtons(B_OFFSET_SPACING, label[0], label[1], label[2]);
        float added = offset.alertWidth - even.alertWidth;
        EXPECT_GT(added, 0) << "the alert makes room for the offset";
        EXPECT_EQ(Gap(even, 0) + added, Gap(offset, 0));
        EXPECT_EQ(offset.frames[0].left, even.frames[0].left);
        int32 count = label[2] != NULL ? 3 : 2;
        for (int32 i = 1; i < count; i++) {
            EXPECT_EQ(even.frames[i].right - even.alertWidth,
                      offset.frames[i].right - offset.alertWidth)
                << "button " << i << " from the right";
        }
        if (count == 3) {
            EXPECT_EQ(Gap(even, 0), Gap(even, 1)) << "even spacing";
            EXPECT_EQ(Gap(even, 1), Gap(offset, 1));
        }
    }
}

// The default button is taller than the others by its ring; the buttons still sit on one
// row, centred on it, and their labels show on one line.
TEST(AlertTest, TheButtonsLabelsShareOneLine)
{
    std::atomic<bool> deleted(false);
    BAlert* alert = new WatchedAlert(&deleted, "Yes", "No", NULL);
    BRect frames[2] = {alert->ButtonAt(0)->Frame(), alert->ButtonAt(1)->Frame()};
    EXPECT_GT(frames[1].Height(), frames[0].Height()) << "the default button's ring";
    EXPECT_EQ(frames[0].top + frames[0].bottom, frames[1].top + frames[1].bottom);
    float labelWidths[2] = {alert->ButtonAt(0)->StringWidth("Yes"),
                            alert->ButtonAt(1)->StringWidth("No")};
    ASSERT_EQ(B_OK, alert->Go(NULL));
    BWindow* shown = WindowTesting::FindWindow(kTitle);
    ASSERT_EQ(alert, shown);
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(alert));

    // The rows of each label's ink: pixels well darker than the face across the label's width,
    // inside the face (the default button's ring is 3 pixels wider on each side). Smoothed
    // glyphs have few pure black pixels, and which rows hold them depends on the letters.
    int32 firstInk[2] = {-1, -1};
    int32 lastInk[2] = {-1, -1};
    for (int32 i = 0; i < 2; i++) {
        float inset = i == 1 ? 6 : 3;
        float middle = floorf((frames[i].left + frames[i].right) / 2);
        for (float y = frames[i].top + inset; y <= frames[i].bottom - inset; y++) {
            for (float x = middle - labelWidths[i] / 2; x <= middle + labelWidths[i] / 2; x++) {
                rgb_color pixel;
                ASSERT_EQ(B_OK, WindowTesting::ReadPixel(alert, BPoint(x, y), &pixel));
                if (pixel.red < 128 && pixel.green < 128 && pixel.blue < 128) {
                    if (firstInk[i] < 0)
                        firstInk[i] = (int32)y;
                    lastInk[i] = (int32)y;
                }
            }
        }
        EXPECT_GE(firstInk[i], 0) << "no label on button " << i;
    }
    // "Yes" and "No" stand on their baseline, and neither reaches below it.
    EXPECT_EQ(lastInk[0], lastInk[1]) << "the labels' baselines";
    ClickButton(alert, 1);
    for (int i = 0; i < 200 && !deleted; i++)
        snooze(10000);
    EXPECT_TRUE(deleted);
}

// Asks its question from its own thread, as a window's handler does, and keeps the answer.
class AskingWindow : public BWindow
{
public:
    AskingWindow() : BWindow(BRect(50, 50, 449, 299), "asking", B_TITLED_WINDOW, 0) {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != 'tASK') {
            BWindow::MessageReceived(message);
            return;
        }
        std::atomic<bool> deleted(false);
        BAlert* alert = new WatchedAlert(&deleted, "Yes", "No", NULL);
        answer = alert->Go();
        alertDeleted = deleted.load();
    }

    std::atomic<int32> answer{-2};
    std::atomic<bool> alertDeleted{false};
};

TEST(AlertTest, GoFromAWindowsThreadBlocksThatThreadOnly)
{
    AskingWindow* window = new AskingWindow();
    window->Show();
    // Drawn first, so that it has nothing to draw beside the alert.
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    ASSERT_EQ(B_OK, window->PostMessage('tASK'));
    Answer([](BWindow* shown) {
        // The alert sits over the window that asked.
        BRect alertFrame = shown->Frame();
        EXPECT_GT(alertFrame.left, 50);
        EXPECT_LT(alertFrame.right, 450);
        ClickButton(shown, 0);
    });
    for (int i = 0; i < 300 && window->answer == -2; i++)
        snooze(10000);
    EXPECT_EQ(0, window->answer);
    EXPECT_TRUE(window->alertDeleted);
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window)) << "the window runs on";
    if (window->Lock())
        window->Quit();
}

// Counts what reaches it of the mouse and the keyboard.
class CountingView : public BView
{
public:
    CountingView(BRect frame) : BView(frame, "counting", B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE)
    {
    }

    void MouseDown(BPoint where) override { presses++; }
    void KeyDown(const char* bytes, int32 numBytes) override { keys++; }
    void MessageReceived(BMessage* message) override
    {
        if (message->what == B_MOUSE_WHEEL_CHANGED)
            wheels++;
        BView::MessageReceived(message);
    }

    std::atomic<int32> presses{0};
    std::atomic<int32> keys{0};
    std::atomic<int32> wheels{0};
};

// A window whose button asks the question, as the Tabs page's Delete does, beside a button
// whose clicks it counts and a view that counts the rest of the input.
class BlockedWindow : public AskingWindow
{
public:
    BlockedWindow()
    {
        fCount = new BButton(BRect(10, 10, 90, 30), "count", "Count", new BMessage('tCNT'));
        AddChild(fCount);
        fView = new CountingView(BRect(10, 50, 109, 149));
        AddChild(fView);
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == 'tCNT')
            counted++;
        else
            AskingWindow::MessageReceived(message);
    }

    BPoint CountButton() { return BPoint(50, 20); }
    BPoint InView() { return BPoint(50, 100); }

    BButton* fCount;
    CountingView* fView;
    std::atomic<int32> counted{0};
};

// While the alert is up, what the user does to the window behind it, or to the application's
// other windows, reaches none of them, then or later; the alert itself takes its answer.
TEST(AlertTest, AnAlertKeepsInputFromTheApplicationsOtherWindows)
{
    BlockedWindow* window = new BlockedWindow();
    BlockedWindow* other = new BlockedWindow();
    other->MoveBy(420, 0);
    window->Show();
    other->Show();
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(other));
    ASSERT_TRUE(window->Lock());
    window->fView->MakeFocus(true);
    window->Unlock();

    ASSERT_EQ(B_OK, window->PostMessage('tASK'));
    BWindow* alert = WindowTesting::FindWindow(kTitle);
    ASSERT_NE(nullptr, alert) << "the alert never showed";
    for (BlockedWindow* behind : {window, other}) {
        // Each call returns at once: the input never reaches a window to be waited for.
        EXPECT_EQ(B_OK, WindowTesting::Click(behind, behind->CountButton()));
        EXPECT_EQ(B_OK, WindowTesting::Click(behind, behind->CountButton()));
        EXPECT_EQ(B_OK, WindowTesting::Click(behind, behind->InView()));
        EXPECT_EQ(B_OK, WindowTesting::Wheel(behind, 0, 1));
        EXPECT_EQ(B_OK, WindowTesting::KeyPress(behind, "x"));
    }
    ClickButton(alert, 1);
    for (int i = 0; i < 300 && window->answer == -2; i++)
        snooze(10000);
    EXPECT_EQ(1, window->answer);
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));

    for (BlockedWindow* behind : {window, other}) {
        SCOPED_TRACE(behind == window ? "the window that asked" : "another window");
        EXPECT_EQ(0, behind->counted);
        EXPECT_EQ(0, behind->fView->presses);
        EXPECT_EQ(0, behind->fView->wheels);
        EXPECT_EQ(0, behind->fView->keys);
    }
    // With the alert gone, the windows take input again.
    EXPECT_EQ(B_OK, WindowTesting::Click(window, window->CountButton()));
    EXPECT_EQ(B_OK, WindowTesting::KeyPress(window, "x"));
    EXPECT_EQ(1, window->counted);
    EXPECT_EQ(1, window->fView->keys);
    for (BWindow* done : std::initializer_list<BWindow*>{window, other}) {
        if (done->Lock())
            done->Quit();
    }
}

// Keeps the answers posted to it. A plain looper, so that no second window draws while
// the alert does.
class AnswerLooper : public BLooper
{
public:
    AnswerLooper() : BLooper("answers") {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != 'tANS') {
            BLooper::MessageReceived(message);
            return;
        }
        int32 which = -1;
        message->FindInt32("which", &which);
        lastWhich = which;
        answers++;
    }

    std::atomic<int32> answers{0};
    std::atomic<int32> lastWhich{-1};
};

TEST(AlertTest, AsynchronousGoPostsTheAnswerToTheInvoker)
{
    AnswerLooper* looper = new AnswerLooper();
    looper->Run();
    std::atomic<bool> deleted(false);
    BAlert* alert = new WatchedAlert(&deleted, "Cancel", "OK", NULL);
    EXPECT_EQ(B_OK, alert->Go(new BInvoker(new BMessage('tANS'), looper)));
    Answer([](BWindow* shown) { ClickButton(shown, 1); });
    for (int i = 0; i < 200 && (looper->answers == 0 || !deleted); i++)
        snooze(10000);
    EXPECT_EQ(1, looper->answers);
    EXPECT_EQ(1, looper->lastWhich);
    EXPECT_TRUE(deleted);
    if (looper->Lock())
        looper->Quit();
}

} // namespace
