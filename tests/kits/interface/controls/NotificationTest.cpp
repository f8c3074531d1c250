// The notification rule, control by control: a change made from code posts nothing; a
// change made by the user posts the control's message to its target (the window), once.
#include "ControlTestSupport.h"

#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <ListView.h>
#include <RadioButton.h>
#include <Slider.h>
#include <TextControl.h>

#include <functional>

using namespace ControlTest;

namespace {

// Runs a table of control scenarios and counts the messages that reach the window. For each row
// the main test renews the window, builds the control with the row's make function and lets its
// act function work on it through the fixture's helpers. It then compares the number of messages,
// the code and source of each one, and the value the control ends with. Controls belong to the
// window's thread once attached, so the helpers that change or read them take the window's lock.
// The other tests build their own scenes for the message's contents, the Enter key and an explicit
// target.
class NotificationTest : public WindowFixture
{
public:
    // The table below drives the fixture from outside its members.
    using WindowFixture::Click;
    using WindowFixture::Drag;
    using WindowFixture::Focus;
    using WindowFixture::fWindow;
    using WindowFixture::Key;
    using WindowFixture::MoveWithoutButtons;
    using WindowFixture::Press;
    using WindowFixture::Release;
    using WindowFixture::Type;

    // Attaches the control first and shows the window after, so a scenario starts on a visible
    // window. The window owns the control from AddChild on; callers use the pointer but must not
    // delete it.
    BControl* Make(const std::function<BControl*()>& make)
    {
        BControl* control = make();
        fWindow->AddChild(control);
        Show();
        return control;
    }

    // Waits for the window to go idle after the change, so a message posted by mistake has arrived
    // before anyone counts.
    void SetFromCode(BControl* control, int32 value)
    {
        ASSERT_TRUE(fWindow->Lock());
        control->SetValue(value);
        fWindow->Unlock();
        Idle();
    }

    // SetEnabled has run in the calling thread by the time the lock is released, so a click sent
    // next already meets a disabled control.
    void Disable(BControl* control)
    {
        ASSERT_TRUE(fWindow->Lock());
        control->SetEnabled(false);
        fWindow->Unlock();
    }

    int32 ValueOf(BControl* control)
    {
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so fits
        // only functions that return void.
        EXPECT_TRUE(fWindow->Lock());
        int32 value = control->Value();
        fWindow->Unlock();
        return value;
    }

    // The middle of the mark box of a check box or radio button.
    BPoint MarkBox(BControl* control)
    {
        BRect bounds = BoundsOf(control);
        return BPoint(7, std::floor((bounds.top + bounds.bottom) / 2));
    }

    // Rounds down to whole pixels: bounds of 0 to 100 by 0 to 20 give (50, 10).
    BPoint Middle(BControl* control)
    {
        BRect bounds = BoundsOf(control);
        return BPoint(std::floor((bounds.left + bounds.right) / 2),
                      std::floor((bounds.top + bounds.bottom) / 2));
    }

    BPoint OnBar(BControl* control, float fraction)
    {
        EXPECT_TRUE(fWindow->Lock());
        BRect bar = static_cast<BSlider*>(control)->BarFrame();
        fWindow->Unlock();
        // Keeps one pixel inside either end of the bar. With a bar from 8 to 192 the width is 184,
        // so a fraction of 0.5 gives 8 + 1 + 91 = 100.
        return BPoint(std::floor(bar.left + 1 + fraction * (bar.Width() - 2)),
                      std::floor((bar.top + bar.bottom) / 2));
    }

    // The right end of the red ramp, the second of the four ramps on the left.
    BPoint RedRampEnd(BControl* control)
    {
        EXPECT_TRUE(fWindow->Lock());
        BRect bounds = control->Bounds();
        float rampsRight = control->FindView("_red")->Frame().left - 10;
        fWindow->Unlock();
        // The four ramps share the height equally, so the middle of the second is at three
        // eighths. A height of 63 means 64 rows: the second ramp takes rows 16 to 31, and 64 * 3 /
        // 8 is 24.
        return BPoint(rampsRight - 1, std::floor((bounds.Height() + 1) * 3 / 8));
    }

    // Starts the next case in a fresh window.
    void Renew()
    {
        TearDown();
        // The new window has not been shown yet, so the flag must go back to false before Make
        // calls Show.
        fShown = false;
        fWindow = new RecordingWindow();
    }
};

// One row of the table: how to build a control, what to do to it, and what must be true
// afterwards.
struct Case
{
    const char* name;
    std::function<BControl*()> make;
    // Acts on the control; the test then counts the messages.
    std::function<void(NotificationTest&, BControl*)> act;
    // How many messages are expected, not which code; the code is the same for all rows.
    int32 posted;
    int32 value; // expected value afterwards
};

// The frame's bottom of 0 lies above its top. The box takes its height from the font when
// attached, which is why MarkBox asks for the bounds instead of assuming them.
BControl* MakeCheckBox()
{
    return new BCheckBox(BRect(10, 10, 150, 0), "", "Check", new BMessage(kFirstCode));
}

BControl* MakeRadio()
{
    return new BRadioButton(BRect(10, 10, 150, 0), "", "Radio", new BMessage(kFirstCode));
}

BControl* MakeButton()
{
    return new BButton(BRect(10, 10, 110, 30), "", "Push", new BMessage(kFirstCode));
}

// With a range of 0 to 100, a fraction along the bar reads directly as a value: 0.5 is 50.
BControl* MakeSlider()
{
    BSlider* slider = new BSlider(BRect(10, 10, 210, 0), "", "Slide", new BMessage(kFirstCode), 0,
                                  100, B_TRIANGLE_THUMB);
    slider->SetLimitLabels("0", "100");
    return slider;
}

BControl* MakeColorControl()
{
    return new BColorControl(BPoint(10, 10), B_CELLS_32x8, 1.0, "", new BMessage(kFirstCode));
}

BControl* MakeTextControl()
{
    return new BTextControl(BRect(10, 10, 200, 0), "", "Text", "", new BMessage(kFirstCode));
}

// Buttons end at 0 even when they post, since they do not stay pressed. Colours are packed with
// red in the top byte, so the far end of the red ramp turns the initial 0 into 0xFF000000.
const Case kCases[] = {
    {"check box set from code", MakeCheckBox,
     [](NotificationTest& t, BControl* c) { t.SetFromCode(c, B_CONTROL_ON); }, 0, 1},
    {"check box clicked", MakeCheckBox,
     [](NotificationTest& t, BControl* c) { t.Click(c, t.MarkBox(c)); }, 1, 1},
    {"check box clicked twice", MakeCheckBox,
     [](NotificationTest& t, BControl* c) {
         // Off to on, then on to off: both changes post, and the value is back at 0.
         t.Click(c, t.MarkBox(c));
         t.Click(c, t.MarkBox(c));
     },
     2, 0},
    {"check box space while focused", MakeCheckBox,
     [](NotificationTest& t, BControl* c) {
         t.Focus(c);
         t.Key(" ");
     },
     1, 1},
    {"check box pressed and let go outside", MakeCheckBox,
     [](NotificationTest& t, BControl* c) {
         t.Press(c, t.MarkBox(c));
         // Negative coordinates are outside the control whatever its size. The place of the
         // release decides, so the press alone must not switch the box.
         t.Drag(c, BPoint(-40, -40));
         t.Release(c, BPoint(-40, -40));
     },
     0, 0},
    {"check box pressed, release missed", MakeCheckBox,
     [](NotificationTest& t, BControl* c) {
         t.Press(c, t.MarkBox(c));
         // A move with no button down tells the control that the release went elsewhere, and it
         // has to drop the press here.
         t.MoveWithoutButtons(c, t.MarkBox(c));
         t.Release(c, t.MarkBox(c)); // a stray release later changes nothing
     },
     0, 0},
    {"disabled check box clicked", MakeCheckBox,
     [](NotificationTest& t, BControl* c) {
         t.Disable(c);
         t.Click(c, t.MarkBox(c));
     },
     0, 0},
    {"radio button set from code", MakeRadio,
     [](NotificationTest& t, BControl* c) { t.SetFromCode(c, B_CONTROL_ON); }, 0, 1},
    {"radio button clicked", MakeRadio,
     [](NotificationTest& t, BControl* c) { t.Click(c, t.MarkBox(c)); }, 1, 1},
    {"radio button that is on clicked again", MakeRadio,
     [](NotificationTest& t, BControl* c) {
         // The first click turns it on and posts; the second finds it on already and adds nothing,
         // so the count stays at 1.
         t.Click(c, t.MarkBox(c));
         t.Click(c, t.MarkBox(c));
     },
     1, 1},
    {"button clicked", MakeButton,
     [](NotificationTest& t, BControl* c) { t.Click(c, t.Middle(c)); }, 1, 0},
    {"button let go outside", MakeButton,
     [](NotificationTest& t, BControl* c) {
         t.Press(c, t.Middle(c));
         t.Drag(c, BPoint(-30, 200));
         t.Release(c, BPoint(-30, 200));
     },
     0, 0},
    {"button Enter while focused", MakeButton,
     [](NotificationTest& t, BControl* c) {
         // Keys go to the focus view. This window has no default button, so the message can come
         // only from the focused button itself.
         t.Focus(c);
         t.Key("\n");
     },
     1, 0},
    {"disabled button clicked", MakeButton,
     [](NotificationTest& t, BControl* c) {
         t.Disable(c);
         t.Click(c, t.Middle(c));
     },
     0, 0},
    {"slider set from code", MakeSlider,
     [](NotificationTest& t, BControl* c) { t.SetFromCode(c, 40); }, 0, 40},
    {"slider key press", MakeSlider,
     [](NotificationTest& t, BControl* c) {
         t.Focus(c);
         // One key press moves the slider by one step, from 0 to 1.
         t.Key("\x1d"); // right arrow
     },
     1, 1},
    {"slider dragged and let go", MakeSlider,
     [](NotificationTest& t, BControl* c) {
         // The thumb passes through several values on the way to 50, yet only the release may
         // post.
         t.Press(c, t.OnBar(c, 0.1f));
         t.Drag(c, t.OnBar(c, 0.3f));
         t.Drag(c, t.OnBar(c, 0.5f));
         t.Release(c, t.OnBar(c, 0.5f));
     },
     1, 50},
    {"color control set from code", MakeColorControl,
     [](NotificationTest& t, BControl* c) { t.SetFromCode(c, 0x10203000); }, 0, 0x10203000},
    {"color control ramp clicked", MakeColorControl,
     [](NotificationTest& t, BControl* c) { t.Click(c, t.RedRampEnd(c)); }, 1, (int32)0xFF000000},
    {"disabled color control clicked", MakeColorControl,
     [](NotificationTest& t, BControl* c) {
         t.Disable(c);
         t.Click(c, t.RedRampEnd(c));
     },
     0, 0},
    {"text control set from code", MakeTextControl,
     [](NotificationTest& t, BControl* c) {
         // A failing ASSERT leaves only this lambda; the checks in the test's loop still run.
         ASSERT_TRUE(t.fWindow->Lock());
         static_cast<BTextControl*>(c)->SetText("quiet");
         t.fWindow->Unlock();
     },
     0, 0},
    {"text control typed and Enter", MakeTextControl,
     [](NotificationTest& t, BControl* c) {
         t.Focus(c);
         t.Type("abc");
         // The single message belongs to Enter; the three letters typed before it post none.
         t.Key("\n");
     },
     1, 0},
};

} // namespace

// A window and control of its own for each row keep messages, focus and values from leaking into
// the next. The control stays valid during the checks because its window lives until the next
// Renew.
TEST_F(NotificationTest, EachControlPostsOnlyForTheUser)
{
    for (const Case& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        Renew();
        BControl* control = Make(testCase.make);
        testCase.act(*this, control);
        // Posted messages arrive through the window's thread, so counting before it is idle could
        // miss some.
        Idle();
        std::vector<Posted> posted = fWindow->Messages();
        EXPECT_EQ((int32)posted.size(), testCase.posted);
        for (const Posted& message : posted) {
            EXPECT_EQ(message.what, (uint32)kFirstCode);
            EXPECT_EQ(message.source, (const void*)control);
        }
        EXPECT_EQ(ValueOf(control), testCase.value);
    }
}

TEST_F(NotificationTest, InvokedCopyCarriesWhenSourceAndValue)
{
    BControl* control = Make(MakeCheckBox);
    Click(control, MarkBox(control));
    std::vector<Posted> posted = fWindow->Messages();
    // Stops the test here if the count is wrong, since the lines below index the first message.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].value, B_CONTROL_ON);
    EXPECT_EQ(posted[0].source, (const void*)control);
    // The exact moment is unknown, so the time stamp is held between 0 and the present.
    EXPECT_GT(posted[0].when, 0);
    EXPECT_LE(posted[0].when, system_time());
}

// Enter presses the default button from a check box, but a focused button is pressed
// itself and a focused list invokes its selection, as a person who moved the focus there
// means it to.
TEST_F(NotificationTest, EnterPressesTheDefaultButtonUnlessTheFocusTakesIt)
{
    BCheckBox* check = new BCheckBox(BRect(10, 10, 150, 0), "", "Check", Code(1));
    BButton* other = new BButton(BRect(100, 40, 180, 60), "", "Other", Code(2));
    BListView* list = new BListView(BRect(10, 80, 150, 140), "list");
    BStringItem* row = new BStringItem("row");
    list->AddItem(row);
    // Enter on a list invokes its selection, so a row has to be selected beforehand.
    list->Select(0);
    list->SetInvocationMessage(Code(3));
    BButton* button = new BButton(BRect(10, 40, 90, 60), "", "OK", Code(0));
    fWindow->AddChild(check);
    fWindow->AddChild(other);
    fWindow->AddChild(list);
    fWindow->AddChild(button);
    button->MakeDefault(true);
    EXPECT_TRUE(button->IsDefault());
    EXPECT_EQ(fWindow->DefaultButton(), button);
    Show();
    const struct
    {
        const char* focus;
        BView* view;
        // Offset from kFirstCode of the button or list that should answer: 2 stands for the
        // message of "Other".
        uint32 pressed;
    } cases[] = {
        {"a check box", check, 0},
        {"another button", other, 2},
        {"a list", list, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        // Each round counts from zero, so exactly one message is expected every time.
        fWindow->ClearMessages();
        Focus(c.view);
        Key("\n");
        std::vector<Posted> posted = fWindow->Messages();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].what, kFirstCode + c.pressed);
    }
    // Enter went to the default button and must not have toggled the focused check box as well.
    EXPECT_EQ(ValueOf(check), B_CONTROL_OFF);

    ASSERT_TRUE(fWindow->Lock());
    // The row is the test's, not the list's.
    list->MakeEmpty();
    // Deleted only after the list has let go of it, and under the same lock, so the window cannot
    // draw a row that is gone.
    delete row;
    button->MakeDefault(false);
    EXPECT_EQ(fWindow->DefaultButton(), nullptr);
    fWindow->Unlock();
}

TEST_F(NotificationTest, ExplicitTargetWinsOverTheWindow)
{
    // A target set before the control is attached is kept; the window gets nothing.
    RecordingWindow* other = new RecordingWindow(BRect(500, 50, 600, 150));
    other->Show();
    // Built without Make, which would attach the control before the target could be set.
    BControl* control = MakeCheckBox();
    control->SetTarget(other);
    fWindow->AddChild(control);
    Show();
    Click(control, MarkBox(control));
    // The message goes to the other window's thread, so that is the one to wait for.
    ASSERT_EQ(BPrivate::WindowTesting::WaitForIdle(other), B_OK);
    EXPECT_EQ(fWindow->Messages().size(), 0u);
    EXPECT_EQ(other->Messages().size(), 1u);
    // Quit needs the lock and destroys the window along with it, so no Unlock follows.
    if (other->Lock())
        other->Quit();
}
