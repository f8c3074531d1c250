// A slider posts its message when the user lets the thumb go (or presses a key), and its
// modification message while the thumb is dragged, when it has one.
#include "ControlTestSupport.h"

#include <Slider.h>

using namespace ControlTest;

namespace {

class SliderTest : public WindowFixture
{
protected:
    BSlider* AddSlider(int32 minimum = 0, int32 maximum = 25)
    {
        BSlider* slider = new BSlider(BRect(10, 35, 210, 0), "delay time slider", "Delay (seconds)",
                                      Code(0), minimum, maximum, B_TRIANGLE_THUMB);
        slider->SetHashMarks(B_HASH_MARKS_BOTTOM);
        slider->SetHashMarkCount(6);
        slider->SetLimitLabels("0", "5");
        fWindow->AddChild(slider);
        return slider;
    }

    // A point on the bar at fraction (0..1) of its length.
    BPoint OnBar(BSlider* slider, float fraction)
    {
        EXPECT_TRUE(fWindow->Lock());
        BRect bar = slider->BarFrame();
        fWindow->Unlock();
        return BPoint(std::floor(bar.left + 1 + fraction * (bar.Width() - 2)),
                      std::floor((bar.top + bar.bottom) / 2));
    }

    int32 ValueOf(BSlider* slider)
    {
        EXPECT_TRUE(fWindow->Lock());
        int32 value = slider->Value();
        fWindow->Unlock();
        return value;
    }
};

} // namespace

TEST_F(SliderTest, PostsOnlyWhenTheThumbIsLetGo)
{
    BSlider* slider = AddSlider();
    Show();
    Press(slider, OnBar(slider, 0));
    Drag(slider, OnBar(slider, 0.2f));
    Drag(slider, OnBar(slider, 0.6f));
    Idle();
    EXPECT_EQ(fWindow->Messages().size(), 0u);
    EXPECT_EQ(ValueOf(slider), 15);
    Release(slider, OnBar(slider, 1));
    std::vector<Posted> posted = fWindow->Messages();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].what, (uint32)kFirstCode);
    EXPECT_EQ(posted[0].value, 25);
}

TEST_F(SliderTest, ModificationMessageFollowsTheDrag)
{
    BSlider* slider = AddSlider();
    slider->SetModificationMessage(new BMessage(kModifiedCode));
    Show();
    Press(slider, OnBar(slider, 0.2f));
    Drag(slider, OnBar(slider, 0.4f));
    Drag(slider, OnBar(slider, 0.4f)); // no change, no message
    Drag(slider, OnBar(slider, 0.8f));
    Release(slider, OnBar(slider, 0.8f));
    EXPECT_EQ(fWindow->Count(kModifiedCode), 3);
    EXPECT_EQ(fWindow->Count(kFirstCode), 1);
    std::vector<Posted> posted = fWindow->Messages();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().what, (uint32)kFirstCode);
    EXPECT_EQ(posted.back().value, 20);
}

TEST_F(SliderTest, PressWithoutChangePostsNothing)
{
    BSlider* slider = AddSlider();
    slider->SetValue(0);
    Show();
    Press(slider, OnBar(slider, 0));
    Release(slider, OnBar(slider, 0));
    EXPECT_TRUE(fWindow->Messages().empty());
}

TEST_F(SliderTest, KeysStepByTheIncrementAndJumpToTheEnds)
{
    BSlider* slider = AddSlider(0, 100);
    Show();
    Focus(slider);
    struct Step
    {
        const char* key;
        int32 increment;
        int32 value;
        int32 posted;
    };
    const Step steps[] = {
        {"\x1d", 1, 1, 1},   // right
        {"\x1e", 5, 6, 1},   // up, by 5
        {"\x1c", 5, 1, 1},   // left
        {"\x1f", 5, 0, 1},   // down, pinned at the minimum
        {"\x1f", 5, 0, 0},   // down at the minimum: no change, nothing posted
        {"\x04", 1, 100, 1}, // End
        {"\x1d", 1, 100, 0}, // right at the maximum
        {"\x01", 1, 0, 1},   // Home
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << (int)step.key[0]);
        ASSERT_TRUE(fWindow->Lock());
        slider->SetKeyIncrementValue(step.increment);
        fWindow->Unlock();
        fWindow->ClearMessages();
        Key(step.key);
        EXPECT_EQ(ValueOf(slider), step.value);
        EXPECT_EQ((int32)fWindow->Messages().size(), step.posted);
    }
}

TEST_F(SliderTest, DisabledSliderIgnoresPointerAndKeys)
{
    BSlider* slider = AddSlider();
    slider->SetEnabled(false);
    Show();
    Click(slider, OnBar(slider, 0.5f));
    Focus(slider);
    Key("\x1d");
    EXPECT_EQ(ValueOf(slider), 0);
    EXPECT_TRUE(fWindow->Messages().empty());
}

TEST_F(SliderTest, ValueIsPinnedToTheLimits)
{
    BSlider* slider = AddSlider();
    slider->SetValue(40);
    EXPECT_EQ(slider->Value(), 25);
    slider->SetValue(-3);
    EXPECT_EQ(slider->Value(), 0);
    slider->SetPosition(0.4f);
    EXPECT_EQ(slider->Value(), 10);
}

TEST_F(SliderTest, PreferredHeightHoldsLabelBarMarksAndLimitLabels)
{
    BSlider* slider = AddSlider();
    Show();
    ASSERT_TRUE(fWindow->Lock());
    BRect bounds = slider->Bounds();
    BRect bar = slider->BarFrame();
    BRect marks = slider->HashMarksFrame();
    font_height height;
    slider->GetFontHeight(&height);
    fWindow->Unlock();
    // Label above the bar, marks room on both sides, limit labels under it; and it still
    // fits above the radio buttons that the dock page puts at y = 100.
    EXPECT_GT(bar.top, height.ascent);
    EXPECT_GE(marks.top, bounds.top);
    EXPECT_LE(marks.bottom + height.ascent, bounds.bottom + 1);
    EXPECT_LT(35 + bounds.Height(), 100);
}

TEST_F(SliderTest, AMissedReleaseStillEndsTheDrag)
{
    BSlider* slider = AddSlider();
    Show();
    Press(slider, OnBar(slider, 0));
    Drag(slider, OnBar(slider, 0.4f));
    // The button went up outside the window; the next move comes without buttons.
    MoveWithoutButtons(slider, OnBar(slider, 1));
    EXPECT_EQ(fWindow->Count(kFirstCode), 1);
    EXPECT_EQ(ValueOf(slider), 10);
    Drag(slider, OnBar(slider, 0.8f));
    Idle();
    EXPECT_EQ(ValueOf(slider), 10);
}

TEST_F(SliderTest, TheWholeInt32RangeStaysInsideItsLimits)
{
    BSlider* slider = AddSlider(INT32_MIN, INT32_MAX);
    slider->SetKeyIncrementValue(INT32_MAX);
    slider->SetPosition(1);
    EXPECT_EQ(slider->Value(), INT32_MAX);
    slider->SetPosition(0);
    EXPECT_EQ(slider->Value(), INT32_MIN);
    Show();
    Focus(slider);
    Key("\x1c"); // left, already at the minimum
    EXPECT_EQ(ValueOf(slider), INT32_MIN);
    Key("\x04"); // End
    Key("\x1d"); // right, past the maximum
    EXPECT_EQ(ValueOf(slider), INT32_MAX);
    Click(slider, OnBar(slider, 1));
    EXPECT_EQ(ValueOf(slider), INT32_MAX);
}
