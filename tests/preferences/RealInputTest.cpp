// The same behaviours reached the way a user reaches them: clicks and key presses on the
// shown window on the offscreen display, so that the controls, the messages they post and the
// window's handlers are tested together.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <ControlLook.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <RadioButton.h>
#include <Slider.h>
#include <TabView.h>
#include <TextControl.h>
#include <WindowTesting.h>

#include "PrefsTestSupport.h"

using BPrivate::WindowTesting;
using ::testing::ElementsAre;

namespace {

// Starts from a shown window with two tabs and an empty request log. The helpers take the window's
// lock just long enough to read positions or values and release it before sending input, which the
// window's own thread must be free to handle. Most tests then follow one pattern: act, and compare
// the exact list of requests the action caused.
class RealInputTest : public PrefsTest
{
protected:
    void SetUp() override
    {
        StartDock(DockState(2));
        BuildWindow();
        ShowWindow();
        // Lets the first layout and drawing finish, so that later clicks meet views in their final
        // places.
        ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    }

    // Clicks the middle of a view, or the point of it given in its own coordinates.
    void Click(BView* view)
    {
        // A failed assertion in a helper ends the helper and not the test; the test's later
        // expectations then fail as well.
        ASSERT_EQ(WindowTesting::Click(fWindow, WindowPointOfCenter(view)), B_OK);
    }

    void ClickAt(BView* view, BPoint where)
    {
        // The conversion walks up the parent views and needs the lock. Keeping it during the click
        // would stop the window from handling that click.
        fWindow->Lock();
        BPoint point = WindowPoint(view, where);
        fWindow->Unlock();
        ASSERT_EQ(WindowTesting::Click(fWindow, point), B_OK);
    }

    // Reads under the lock, as the window's thread may be changing the control. IsEnabled() does
    // the same.
    int32 ValueOf(BControl* control)
    {
        fWindow->Lock();
        int32 value = control->Value();
        fWindow->Unlock();
        return value;
    }

    bool IsEnabled(BControl* control)
    {
        fWindow->Lock();
        bool enabled = control->IsEnabled();
        fWindow->Unlock();
        return enabled;
    }

    void ShowTabsPage()
    {
        fWindow->Lock();
        // Tab frames are in the tab view's own coordinates, which is what ClickAt() expects.
        BRect tab = fWindow->fTabView->TabFrame(1);
        fWindow->Unlock();
        ClickAt(fWindow->fTabView, BPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
        fWindow->Lock();
        int32 selection = fWindow->fTabView->Selection();
        fWindow->Unlock();
        // Fails here if the page did not change, before clicks meant for the second page land on
        // the first.
        ASSERT_EQ(selection, 1);
    }

    // Needs the tabs page in front, because the click goes to whatever the window shows at that
    // point.
    void ClickRow(int32 row)
    {
        fWindow->Lock();
        BRect frame = fWindow->fTabList->ItemFrame(row);
        fWindow->Unlock();
        ClickAt(fWindow->fTabList,
                BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
    }

    // Builds the expected line from the control's present value, so call it after the click. The
    // tab part brings its own leading space: " tab[0]" with full alpha gives "PSET FrameColor
    // tab[0] Window=Dock data=rgb:1,2,3,255" for the colour 1, 2, 3. Without full alpha, the
    // control's own alpha is expected.
    std::string ColorWrite(const char* property, BColorControl* control, const char* tab,
                           bool fullAlpha)
    {
        fWindow->Lock();
        rgb_color color = control->ValueAsColor();
        fWindow->Unlock();
        return std::string("PSET ") + property + tab +
               " Window=Dock data=rgb:" + std::to_string(color.red) + "," +
               std::to_string(color.green) + "," + std::to_string(color.blue) + "," +
               std::to_string(fullAlpha ? 255 : color.alpha);
    }
};

TEST_F(RealInputTest, ClickingDockPageControlsWritesTheDock)
{
    // The dock's state starts with this property on, so one click turns it off.
    Click(fWindow->fAlwaysOnTopCheck);
    EXPECT_EQ(ValueOf(fWindow->fAlwaysOnTopCheck), 0);
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PSET AlwaysOnTop Window=Dock data=bool:false"));

    Click(fWindow->fAutoHideCheck);
    // The delay has a meaning only with automatic hiding, so the slider follows this check box
    // both ways.
    EXPECT_FALSE(IsEnabled(fWindow->fDelaySlider));
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PSET AutoHide Window=Dock data=bool:false"));
    Click(fWindow->fAutoHideCheck);
    EXPECT_TRUE(IsEnabled(fWindow->fDelaySlider));
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PSET AutoHide Window=Dock data=bool:true"));

    Click(fWindow->fTopRadio);
    EXPECT_EQ(ValueOf(fWindow->fTopRadio), 1);
    // The state starts at "left", so this also shows that choosing one radio button clears the
    // other, without a request of its own.
    EXPECT_EQ(ValueOf(fWindow->fLeftRadio), 0);
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PSET DockLocation Window=Dock data=string:\"top\""));
}

TEST_F(RealInputTest, DraggingTheDelaySliderWritesOnceWhenLetGo)
{
    // Both ends are worked out before the mouse goes down, under one lock, at 20% and 80% of the
    // bar.
    fWindow->Lock();
    BRect bar = fWindow->fDelaySlider->BarFrame();
    BPoint start = WindowPoint(fWindow->fDelaySlider,
                               BPoint(bar.left + bar.Width() * 0.2f, (bar.top + bar.bottom) / 2));
    BPoint end = WindowPoint(fWindow->fDelaySlider,
                             BPoint(bar.left + bar.Width() * 0.8f, (bar.top + bar.bottom) / 2));
    fWindow->Unlock();

    ASSERT_EQ(WindowTesting::MouseDown(fWindow, start), B_OK);
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, end, B_PRIMARY_MOUSE_BUTTON), B_OK);
    // Nothing is written while the thumb is dragged.
    EXPECT_TRUE(fDock.TakeRequests().empty());
    ASSERT_EQ(WindowTesting::MouseUp(fWindow, end), B_OK);

    int32 value = ValueOf(fWindow->fDelaySlider);
    // One step of the slider stands for 200000, so the initial delay of 1000000 corresponds to 5.
    // A value above 15 shows that the thumb followed the drag.
    EXPECT_GT(value, 15);
    // The expected number is derived from the slider: 20 would be written as 4000000. Exactly one
    // line is allowed, so a write during the drag would fail too.
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PSET HideEffectDelay Window=Dock data=int32:" +
                                                  std::to_string(value * 200000)));
}

TEST_F(RealInputTest, ClickingTheColourControlWritesTheBackColour)
{
    int32 before = ValueOf(fWindow->fBackColorControl);
    fWindow->Lock();
    BRect bounds = fWindow->fBackColorControl->Bounds();
    fWindow->Unlock();
    ClickAt(fWindow->fBackColorControl,
            BPoint(bounds.left + bounds.Width() * 0.3f, bounds.top + bounds.Height() * 0.375f));

    // Guards the next check, which takes its colour from the control and would also accept a write
    // of the unchanged colour.
    EXPECT_NE(ValueOf(fWindow->fBackColorControl), before);
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre(ColorWrite("BackColor", fWindow->fBackColorControl, "", false)));
}

TEST_F(RealInputTest, TheTabsPageWorksByClicksAndKeys)
{
    ShowTabsPage();
    // Changing the page is a matter of the window alone and must not reach the dock.
    EXPECT_TRUE(fDock.TakeRequests().empty());

    ::testing::internal::CaptureStdout();
    ClickRow(1);
    std::string output = ::testing::internal::GetCapturedStdout();
    // Selecting the row prints this line, and capturing it keeps it out of the test's own output.
    EXPECT_EQ(output, "0\n");
    // Selecting a row reads that tab's four properties afresh, in this order. The name is not
    // asked for, as the list already holds it.
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PGET DrawCpuUsageBars tab[1] Window=Dock",
                            "PGET DoAlphaBlendedActiveHandles tab[1] Window=Dock",
                            "PGET AutoHide tab[1] Window=Dock",
                            "PGET FrameColor tab[1] Window=Dock"));
    EXPECT_TRUE(IsEnabled(fWindow->fDeleteButton));

    // DockState() gives tab 1 no CPU bars, so the click turns them on. The index in the request
    // shows that the selected row is addressed.
    Click(fWindow->fCpuBarsCheck);
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PSET DrawCpuUsageBars tab[1] Window=Dock data=bool:true"));

    // The caret goes to the end of the text, then the name is typed on and entered.
    fWindow->Lock();
    BRect field = fWindow->fTabNameControl->Bounds();
    fWindow->Unlock();
    ClickAt(fWindow->fTabNameControl, BPoint(field.right - 3, (field.top + field.bottom) / 2));
    ASSERT_EQ(WindowTesting::TypeText(fWindow, "!"), B_OK);
    // Typing alone writes nothing; the entered line sends one request with the whole name. The row
    // in the list must change with it.
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "\n"), B_OK);
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PSET Name tab[1] Window=Dock data=string:\"Tab 1!\""));
    fWindow->Lock();
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 0", "Tab 1!"));
    fWindow->Unlock();

    // Ticking the box reads the first tab's colour but changes no tab yet; the writes come with
    // the next choice of colour.
    Click(fWindow->fSameColorCheck);
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PGET FrameColor tab[0] Window=Dock"));
    fWindow->Lock();
    BRect colors = fWindow->fFrameColorControl->Bounds();
    fWindow->Unlock();
    ClickAt(fWindow->fFrameColorControl,
            BPoint(colors.left + colors.Width() * 0.2f, colors.top + colors.Height() * 0.625f));
    // One click now writes the same colour to both tabs, in list order, with an alpha of 255
    // although the state's frame colours have 77.
    EXPECT_THAT(
        fDock.TakeRequests(),
        ElementsAre(ColorWrite("FrameColor", fWindow->fFrameColorControl, " tab[0]", true),
                    ColorWrite("FrameColor", fWindow->fFrameColorControl, " tab[1]", true)));

    Click(fWindow->fCreateButton);
    // The new tab takes the next index, 2, and its name is read back from the dock, so the list
    // shows what the dock chose.
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PCRT tab Window=Dock", "PGET Name tab[2] Window=Dock"));
    fWindow->Lock();
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 0", "Tab 1!", "New Tab 2"));
    fWindow->Unlock();
}

TEST_F(RealInputTest, RowsAreDrawnWhiteOrPaleGreenWithTheirNameInBlack)
{
    ShowTabsPage();
    ClickRow(1);
    // The selection is repainted by the window's thread; pixels read before it is idle could still
    // show the old row.
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);

    fWindow->Lock();
    BRect rows[2] = {fWindow->fTabList->ItemFrame(0), fWindow->fTabList->ItemFrame(1)};
    BPoint corners[2], texts[2];
    for (int32 i = 0; i < 2; i++) {
        // The right end of a row is clear of the short name, so this pixel shows the plain
        // background. The other point lies near the start of the text.
        corners[i] = WindowPoint(fWindow->fTabList, BPoint(rows[i].right - 2, rows[i].top + 1));
        texts[i] = WindowPoint(fWindow->fTabList, BPoint(rows[i].left + 2, rows[i].bottom - 3));
    }
    fWindow->Unlock();

    // Row 1 was clicked, so the second colour is that of a selected row.
    const rgb_color backgrounds[2] = {Color(255, 255, 255), Color(220, 250, 220)};
    for (int32 i = 0; i < 2; i++) {
        rgb_color pixel;
        ASSERT_EQ(WindowTesting::ReadPixel(fWindow, corners[i], &pixel), B_OK);
        EXPECT_EQ(pixel.red, backgrounds[i].red) << "row " << i;
        EXPECT_EQ(pixel.green, backgrounds[i].green) << "row " << i;
        EXPECT_EQ(pixel.blue, backgrounds[i].blue) << "row " << i;

        // Somewhere along the text's first pixels above the baseline the name is dark.
        bool dark = false;
        // Searches 30 by 7 pixels and stops at the first dark one, so the check does not depend on
        // the exact shape or place of the letters.
        for (float x = 0; x < 30 && !dark; x++) {
            for (float y = 1; y < 8 && !dark; y++) {
                ASSERT_EQ(WindowTesting::ReadPixel(fWindow, BPoint(texts[i].x + x, texts[i].y - y),
                                                   &pixel),
                          B_OK);
                dark = pixel.red < 100 && pixel.green < 100 && pixel.blue < 100;
            }
        }
        EXPECT_TRUE(dark) << "row " << i;
    }
}

TEST_F(RealInputTest, DeleteAsksFirstAndRemovesOnYes)
{
    ShowTabsPage();
    ClickRow(0);
    fDock.TakeRequests();

    // Button 1 is "No" and button 0 is "Yes". With "No" first, the second round also shows that
    // the row is still selected and can be deleted after a refusal.
    for (int32 button : {1, 0}) {
        // Found before the release is posted: while the alert is open, the window stays locked and
        // this call would wait.
        BPoint where = WindowPointOfCenter(fWindow->fDeleteButton);
        ASSERT_EQ(WindowTesting::MouseMoved(fWindow, where, 0), B_OK);
        ASSERT_EQ(WindowTesting::MouseDown(fWindow, where), B_OK);
        // The release blocks the window in the alert until the answer comes.
        ASSERT_EQ(PostMouseUp(fWindow, where), B_OK);
        EXPECT_TRUE(AnswerAlert("Question", button));
        // The answer only lets the window go on; waiting here lets the deletion finish before the
        // log and the list are read.
        ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
        if (button == 1) {
            EXPECT_TRUE(fDock.TakeRequests().empty());
        }
    }
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PDEL tab[0] Window=Dock"));
    fWindow->Lock();
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 1"));
    EXPECT_EQ(fWindow->fTabCount, 1);
    fWindow->Unlock();
}

// Tabbing through the background colour's fields selects the number in each in turn; only
// the field with the focus shows its selection, never the three at once.
TEST_F(RealInputTest, OnlyTheFocusedColourFieldLooksSelected)
{
    BView* fields[3];
    const char* names[3] = {"_red", "_green", "_blue"};
    fWindow->Lock();
    // The focus belongs to the text view inside each control, so that inner view is kept for the
    // comparison with CurrentFocus().
    for (int32 i = 0; i < 3; i++) {
        BTextControl* control =
            dynamic_cast<BTextControl*>(fWindow->fBackColorControl->FindView(names[i]));
        fields[i] = control != NULL ? control->TextView() : NULL;
    }
    fWindow->Unlock();
    for (int32 i = 0; i < 3; i++)
        ASSERT_NE(fields[i], nullptr) << names[i];
    const rgb_color selection = BPrivate::ControlLook::Default().SelectionColor(0);
    // Counts the 2 x 2 blocks of the selection's colour: a highlight is a filled area, while a
    // smoothed glyph can have a lone pixel of that grey.
    auto selectedPixels = [&](BView* field) {
        fWindow->Lock();
        BRect bounds = field->Bounds();
        BPoint origin = WindowPoint(field, bounds.LeftTop());
        fWindow->Unlock();
        // A rectangle's edges are both part of it, so a width of 20 covers 21 pixels.
        int32 width = (int32)bounds.Width() + 1;
        int32 height = (int32)bounds.Height() + 1;
        std::vector<bool> selected(width * height);
        for (int32 y = 0; y < height; y++) {
            for (int32 x = 0; x < width; x++) {
                rgb_color pixel;
                EXPECT_EQ(WindowTesting::ReadPixel(fWindow, origin + BPoint(x, y), &pixel), B_OK);
                selected[y * width + x] = pixel.red == selection.red &&
                                          pixel.green == selection.green &&
                                          pixel.blue == selection.blue;
            }
        }
        int32 count = 0;
        // Stops one short of each edge so that the block's right and lower neighbours exist.
        // Blocks may overlap: a filled area of 6 by 4 pixels gives 5 times 3, or 15, which is
        // above the 10 asked for below.
        for (int32 y = 0; y + 1 < height; y++) {
            for (int32 x = 0; x + 1 < width; x++) {
                count += selected[y * width + x] && selected[y * width + x + 1] &&
                                 selected[(y + 1) * width + x] && selected[(y + 1) * width + x + 1]
                             ? 1
                             : 0;
            }
        }
        return count;
    };
    // The first field is merely the starting point; the checks begin once Tab has moved the focus
    // on.
    Click(fields[0]);
    for (int32 focused : {1, 2}) {
        ASSERT_EQ(WindowTesting::KeyPress(fWindow, "\t"), B_OK);
        fWindow->Lock();
        BView* focus = fWindow->CurrentFocus();
        fWindow->Unlock();
        ASSERT_EQ(focus, fields[focused]);
        // Each round looks at the three fields again, so a highlight left behind in the field just
        // left is found.
        for (int32 i = 0; i < 3; i++) {
            if (i == focused)
                EXPECT_GT(selectedPixels(fields[i]), 10) << "the focused field " << i;
            else
                EXPECT_EQ(selectedPixels(fields[i]), 0) << "field " << i;
        }
    }
}

// The arrow keys move the dock's location along its radio buttons, writing each choice.
TEST_F(RealInputTest, ArrowKeysChooseTheNextLocation)
{
    // Focus is set directly, so that no click writes a location before the first key.
    fWindow->Lock();
    fWindow->fLeftRadio->MakeFocus(true);
    fWindow->Unlock();
    // A key is sent as a string, so the arrow's single byte needs a terminating zero.
    const char down[] = {B_DOWN_ARROW, 0};
    const char up[] = {B_UP_ARROW, 0};
    struct Step
    {
        const char* key;
        BRadioButton* chosen;
        const char* location;
    } steps[] = {{down, fWindow->fRightRadio, "right"},
                 {down, fWindow->fTopRadio, "top"},
                 {up, fWindow->fRightRadio, "right"}};
    // Each step starts where the last one ended: left, right, top, and back to right.
    for (const Step& step : steps) {
        ASSERT_EQ(WindowTesting::KeyPress(fWindow, step.key), B_OK);
        EXPECT_EQ(ValueOf(step.chosen), 1) << step.location;
        EXPECT_THAT(fDock.TakeRequests(),
                    ElementsAre(std::string("PSET DockLocation Window=Dock data=string:\"") +
                                step.location + "\""));
    }
}

// Deleting with the keyboard alone: once the tab is gone "Delete" is disabled, and the focus
// it had moves on to the next view, where the keyboard goes on working.
TEST_F(RealInputTest, TheFocusMovesOnFromDeleteOnceItIsDisabled)
{
    ShowTabsPage();
    ClickRow(0);
    BView* focus = NULL;
    // Bounded at 20 keys, so a button that cannot be reached fails the assertion below and does
    // not loop for ever. A row was clicked first because "Delete" needs a selection.
    for (int i = 0; i < 20 && focus != fWindow->fDeleteButton; i++) {
        ASSERT_EQ(WindowTesting::KeyPress(fWindow, "\t"), B_OK);
        fWindow->Lock();
        focus = fWindow->CurrentFocus();
        fWindow->Unlock();
    }
    ASSERT_EQ(focus, fWindow->fDeleteButton);
    // Drops the reads made by selecting the row, leaving the deletion as the one request expected.
    fDock.TakeRequests();

    // Space presses it; the window then waits in the confirmation, so nothing waits for it.
    BMessage space(B_KEY_DOWN);
    space.AddString("bytes", " ");
    space.AddInt8("byte", ' ');
    space.AddInt32("key", 0x5e);
    space.AddInt32("raw_char", ' ');
    space.AddInt32("modifiers", 0);
    space.AddInt64("when", system_time());
    ASSERT_EQ(fWindow->PostMessage(&space), B_OK);
    EXPECT_TRUE(AnswerAlert("Question", 0));
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_THAT(fDock.TakeRequests(), ElementsAre("PDEL tab[0] Window=Dock"));

    // Focus, button and flags are read under one lock, so they describe the same moment and the
    // focused view cannot go away in between.
    fWindow->Lock();
    focus = fWindow->CurrentFocus();
    bool deleteEnabled = fWindow->fDeleteButton->IsEnabled();
    bool navigable = focus != NULL && (focus->Flags() & B_NAVIGABLE) != 0;
    fWindow->Unlock();
    EXPECT_FALSE(deleteEnabled);
    EXPECT_NE(focus, nullptr);
    EXPECT_NE(focus, fWindow->fDeleteButton);
    EXPECT_TRUE(navigable);
}

// The window behind the delete confirmation takes no clicks: "Create" clicked twice there,
// then "No", leaves the dock and the list as they were, then and once the alert is gone.
TEST_F(RealInputTest, ClicksBehindTheDeleteConfirmationDoNothing)
{
    ShowTabsPage();
    ClickRow(0);
    // Found before the window blocks in the alert, which keeps it locked meanwhile.
    BPoint create = WindowPointOfCenter(fWindow->fCreateButton);
    // Both points are taken together, since neither can be had once the release has been posted.
    BPoint remove = WindowPointOfCenter(fWindow->fDeleteButton);
    fDock.TakeRequests();

    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, remove, 0), B_OK);
    ASSERT_EQ(WindowTesting::MouseDown(fWindow, remove), B_OK);
    ASSERT_EQ(PostMouseUp(fWindow, remove), B_OK);
    // Without this wait the clicks could arrive before the alert is up and reach a window that
    // still takes them.
    ASSERT_NE(WindowTesting::FindWindow("Question", 5000000), nullptr);
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(WindowTesting::Click(fWindow, create), B_OK);
    EXPECT_TRUE(AnswerAlert("Question", 1));
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);

    // Read after the window is idle, so that clicks merely queued behind the alert and acted on
    // later would be found as well.
    EXPECT_TRUE(fDock.TakeRequests().empty());
    fWindow->Lock();
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 0", "Tab 1"));
    EXPECT_EQ(fWindow->fTabCount, 2);
    fWindow->Unlock();
}

// Ctrl (or Alt), the Command key of Linux keyboards, with A, C and V: select all, copy and
// paste in the tab name, as the X display reports the left Ctrl.
TEST_F(RealInputTest, CtrlAThenTypingRenamesATabAndCopyPasteCarriesANameOver)
{
    // The left key's own bit goes with the general Control bit, and the Command bit is what marks
    // the key as a shortcut.
    const uint32 ctrl = B_COMMAND_KEY | B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
    auto clickIntoName = [this]() {
        fWindow->Lock();
        BRect field = fWindow->fTabNameControl->Bounds();
        fWindow->Unlock();
        // Clicks 20 pixels in from the right edge, to give the field the focus before the
        // shortcuts are sent.
        ClickAt(fWindow->fTabNameControl, BPoint(field.right - 20, (field.top + field.bottom) / 2));
    };
    ShowTabsPage();
    ClickRow(1);
    fDock.TakeRequests();
    // The caret lands inside "Tab 1"; Ctrl+A used to move it to the start ("MailTab 1").
    clickIntoName();
    // Selecting the whole text makes the typing replace it: "Tab 1" becomes "Mail" and not a
    // mixture of both.
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "a", ctrl), B_OK);
    ASSERT_EQ(WindowTesting::TypeText(fWindow, "Mail"), B_OK);
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "\n"), B_OK);
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PSET Name tab[1] Window=Dock data=string:\"Mail\""));

    clickIntoName();
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "a", ctrl), B_OK);
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "c", ctrl), B_OK);
    // Choosing the other row puts its name in the field, so the "Mail" entered below must come
    // from the clipboard. The reads this causes are dropped.
    ClickRow(0);
    fDock.TakeRequests();
    clickIntoName();
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "a", ctrl), B_OK);
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "v", ctrl), B_OK);
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, "\n"), B_OK);
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PSET Name tab[0] Window=Dock data=string:\"Mail\""));
    fWindow->Lock();
    // Two tabs may carry the same name, since requests address them by index.
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Mail", "Mail"));
    fWindow->Unlock();
}

} // namespace
