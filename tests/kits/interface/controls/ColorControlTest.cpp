// The colour control: the packing of its value, ramps the user clicks and drags in, and
// the three component fields.
#include "ControlTestSupport.h"

#include <Autolock.h>
#include <ColorControl.h>
#include <TextControl.h>

#include <string>

using namespace ControlTest;

namespace {

// The alpha matters only as input: the control doesn't keep it and reports 255.
rgb_color Rgb(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    rgb_color color;
    color.red = red;
    color.green = green;
    color.blue = blue;
    color.alpha = alpha;
    return color;
}

// Puts one colour control in a box in a window that isn't shown yet. Each test calls Show itself,
// so it can set a colour or disable the control first; once the window is shown, views are touched
// only with it locked.
class ColorControlTest : public WindowFixture
{
protected:
    void SetUp()
    {
        // Has to come first, as it creates fWindow.
        WindowFixture::SetUp();
        // As the dock page has it: inside a box of 270 x 57, at (2, 2).
        fBox = new BView(BRect(120, 10, 390, 67), "box", B_FOLLOW_NONE, B_WILL_DRAW);
        fWindow->AddChild(fBox);
        // Code(0) carries kFirstCode, the code the tests count to see how often the control
        // posted.
        fControl = new BColorControl(BPoint(2, 2), B_CELLS_32x8, 1.0, "", Code(0));
        fBox->AddChild(fControl);
    }

    // Copies the value out under the lock, because after Show the window's own thread may be
    // changing it.
    int32 ValueOf()
    {
        EXPECT_TRUE(fWindow->Lock());
        int32 value = fControl->Value();
        fWindow->Unlock();
        return value;
    }

    std::string FieldText(const char* name)
    {
        EXPECT_TRUE(fWindow->Lock());
        BTextControl* field = dynamic_cast<BTextControl*>(fControl->FindView(name));
        // A field that isn't found yields "(missing)", so the comparison in the test fails with a
        // readable text instead of a crash. The text is copied before the lock is released.
        std::string text = field != NULL ? field->Text() : "(missing)";
        fWindow->Unlock();
        return text;
    }

    // Returns NULL if no text control has this name. The lock covers only the search, so a caller
    // that goes on to use the field needs its own; window locks nest, which lets InRamp and others
    // call this while holding one.
    BTextControl* Field(const char* name)
    {
        BAutolock lock(fWindow);
        return dynamic_cast<BTextControl*>(fControl->FindView(name));
    }

    // The rows of the four ramps split the ramp area in four; the ramps start 3 pixels in,
    // and end 3 pixels and a gap of 6 before the fields.
    BPoint InRamp(int32 ramp, float fraction)
    {
        // Ramp 0 is the grey one, 1 red and 2 green, counted from the top. With the fields
        // starting at 210, rampsRight is 200, so fraction 0 gives x 4, 0.5 gives 101 and 1 gives
        // 199. A control 48 pixels high has rows of 12, which puts ramp 2 at y 30.
        EXPECT_TRUE(fWindow->Lock());
        BRect bounds = fControl->Bounds();
        float rampsRight = Field("_red")->Frame().left - 10;
        fWindow->Unlock();
        float height = (bounds.Height() + 1) / 4;
        return BPoint(std::floor(4 + fraction * (rampsRight - 5)),
                      std::floor(height * ramp + height / 2));
    }

    BView* fBox;
    BColorControl* fControl;
};

} // namespace

TEST_F(ColorControlTest, PacksRedGreenBlueIntoTheValue)
{
    // Red is in the top byte, then green, then blue, and the lowest byte is 0: 10, 20, 30 makes
    // 0x0A141E00, which is 169090560. From red 128 up the sign bit is set, hence the casts to
    // int32.
    struct Case
    {
        rgb_color color;
        int32 value;
    };
    const Case cases[] = {
        {Rgb(10, 20, 30, 40), 169090560},
        {Rgb(0, 0, 0, 255), 0},
        {Rgb(255, 255, 255, 0), (int32)0xFFFFFF00},
        {Rgb(255, 0, 0, 255), (int32)0xFF000000},
        {Rgb(0, 0, 128, 7), 0x00008000},
    };
    for (const Case& testCase : cases) {
        // No lock is taken here: the window was never shown and still belongs to this thread.
        fControl->SetValue(testCase.color);
        EXPECT_EQ(fControl->Value(), testCase.value);
        rgb_color back = fControl->ValueAsColor();
        EXPECT_EQ(back.red, testCase.color.red);
        EXPECT_EQ(back.green, testCase.color.green);
        EXPECT_EQ(back.blue, testCase.color.blue);
        // Holds whatever alpha went in, such as 40, 0 or 7 in the table.
        EXPECT_EQ(back.alpha, 255);
    }
    fControl->SetValue((int32)0x0A141E00);
    EXPECT_EQ(fControl->ValueAsColor().blue, 30);
}

TEST_F(ColorControlTest, FitsTheDockPageBox)
{
    Show();
    ASSERT_TRUE(fWindow->Lock());
    BRect frame = fControl->Frame();
    fWindow->Unlock();
    EXPECT_EQ(frame.left, 2);
    EXPECT_EQ(frame.top, 2);
    // Inside the box's 2-pixel fancy border: at most 266 x 53 pixels.
    EXPECT_LE(frame.Width() + 1, 266);
    // Height() is the distance between the first and the last pixel row, so the number of pixels
    // is one more.
    EXPECT_LE(frame.Height() + 1, 53);
    EXPECT_GE(frame.Height() + 1, 40);
    for (const char* name : {"_red", "_green", "_blue"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fWindow->Lock());
        BView* field = fControl->FindView(name);
        ASSERT_NE(field, nullptr);
        BRect fieldFrame = field->Frame();
        fWindow->Unlock();
        // A field's frame is in the control's own coordinates, which start at 0, so it is compared
        // with the control's width and height and not with its right and bottom.
        EXPECT_GE(fieldFrame.top, 0);
        EXPECT_LE(fieldFrame.bottom, frame.Height());
        EXPECT_LE(fieldFrame.right, frame.Width());
    }
}

TEST_F(ColorControlTest, ClickInTheRedRampSetsRedAndPostsOnce)
{
    fControl->SetValue(Rgb(0, 100, 200, 255));
    Show();
    // The far end of the ramp means 255. Green 100 (0x64) and blue 200 (0xC8) must survive, and
    // press and release together post only one message.
    Click(fControl, InRamp(1, 1.0f));
    EXPECT_EQ(ValueOf(), (int32)0xFF64C800);
    EXPECT_EQ(fWindow->Count(kFirstCode), 1);
    EXPECT_EQ(FieldText("_red"), "255");

    // The grey ramp on top is inert.
    fWindow->ClearMessages();
    Click(fControl, InRamp(0, 0.5f));
    EXPECT_EQ(ValueOf(), (int32)0xFF64C800);
    EXPECT_TRUE(fWindow->Messages().empty());
}

TEST_F(ColorControlTest, DraggingInAGreenRampPostsAtEveryChange)
{
    Show();
    // Green is already 0, so pressing at the start changes nothing and posts nothing. The two
    // posts counted below come from the two drags.
    Press(fControl, InRamp(2, 0));
    Drag(fControl, InRamp(2, 0.5f));
    Drag(fControl, InRamp(3, 1.0f)); // still the green ramp that is tracked
    Release(fControl, InRamp(3, 1.0f));
    // Blue stays 0 although the pointer ended in ramp 3.
    EXPECT_EQ(ValueOf(), (int32)0x00FF0000);
    EXPECT_EQ(fWindow->Count(kFirstCode), 2);
}

TEST_F(ColorControlTest, TypingAComponentAndEnterChangesTheColour)
{
    Show();
    Focus(Field("_green"));
    // Selects the field's text so that typing replaces it; otherwise the digits would join the 0
    // already there.
    Key("a", B_COMMAND_KEY | B_CONTROL_KEY);
    Type("300"); // pinned to 255
    // Typing alone doesn't post; the value changes and is posted on Enter.
    EXPECT_EQ(fWindow->Count(kFirstCode), 0);
    Key("\n");
    EXPECT_EQ(ValueOf(), (int32)0x00FF0000);
    EXPECT_EQ(fWindow->Count(kFirstCode), 1);
    EXPECT_EQ(FieldText("_green"), "255");
}

TEST_F(ColorControlTest, SetValueUpdatesTheFieldsWithoutPosting)
{
    Show();
    ASSERT_TRUE(fWindow->Lock());
    fControl->SetValue(Rgb(1, 22, 133, 255));
    fWindow->Unlock();
    // Gives a message posted by mistake time to arrive, so that the empty list below means
    // something.
    Idle();
    EXPECT_EQ(FieldText("_red"), "1");
    EXPECT_EQ(FieldText("_green"), "22");
    EXPECT_EQ(FieldText("_blue"), "133");
    EXPECT_TRUE(fWindow->Messages().empty());
}

TEST_F(ColorControlTest, DisablingAlsoDisablesTheFields)
{
    fControl->SetEnabled(false);
    Show();
    // On an enabled control this click would set red to about half; here the value stays 0.
    Click(fControl, InRamp(1, 0.5f));
    EXPECT_EQ(ValueOf(), 0);
    ASSERT_TRUE(fWindow->Lock());
    for (const char* name : {"_red", "_green", "_blue"})
        EXPECT_FALSE(Field(name)->IsEnabled()) << name;
    fWindow->Unlock();
}

// The grey ramp has no component of its own: pressing in it, dragging along it and on into
// the colour ramps below, and letting go leaves every component as it was and posts nothing.
TEST_F(ColorControlTest, TheGreyRampChangesNothingAndPostsNothing)
{
    // Presses and drags are fractions of the ramp's width, and the rows run in both directions.
    struct Case
    {
        rgb_color color;
        float pressAt;
        float dragTo;
    } cases[] = {
        {Rgb(0, 0, 0, 255), 0.5f, 1.0f},       {Rgb(0, 100, 200, 255), 0.0f, 1.0f},
        {Rgb(255, 255, 255, 255), 1.0f, 0.0f}, {Rgb(18, 52, 86, 255), 0.25f, 0.75f},
        {Rgb(128, 0, 255, 255), 0.75f, 0.1f},
    };
    Show();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << testCase.pressAt << " to " << testCase.dragTo);
        ASSERT_TRUE(fWindow->Lock());
        fControl->SetValue(testCase.color);
        // Read back from the control, so the comparison doesn't depend on how the value is packed.
        int32 before = fControl->Value();
        fWindow->Unlock();
        // Waits before clearing, so that nothing left over from setting up this row is counted
        // against the drag.
        Idle();
        fWindow->ClearMessages();

        // The drag first runs along the grey ramp, then down through ramps 1 to 3 at the same x. A
        // control that began tracking a ramp the pointer merely enters would change a component
        // here.
        Press(fControl, InRamp(0, testCase.pressAt));
        Drag(fControl, InRamp(0, testCase.dragTo));
        for (int32 ramp = 1; ramp <= 3; ramp++)
            Drag(fControl, InRamp(ramp, testCase.dragTo));
        Release(fControl, InRamp(3, testCase.dragTo));

        EXPECT_EQ(ValueOf(), before);
        EXPECT_EQ(FieldText("_red"), std::to_string(testCase.color.red));
        EXPECT_EQ(FieldText("_green"), std::to_string(testCase.color.green));
        EXPECT_EQ(FieldText("_blue"), std::to_string(testCase.color.blue));
        EXPECT_TRUE(fWindow->Messages().empty());
    }
}
