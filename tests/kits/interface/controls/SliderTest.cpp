// A slider posts its message when the user lets the thumb go (or presses a key), and its
// modification message while the thumb is dragged, when it has one.
#include "ControlTestSupport.h"

#include <Slider.h>

#include <algorithm>
#include <utility>
#include <vector>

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

    // A vertical slider with a block thumb, narrower than it needs: attached, it widens.
    BSlider* AddVerticalSlider(const char* label, const char* minimum = NULL,
                               const char* maximum = NULL, float left = 20)
    {
        BSlider* slider = new BSlider(BRect(left, 10, left + 5, 240), "vertical", label, Code(0), 0,
                                      100, B_VERTICAL, B_BLOCK_THUMB);
        slider->SetLimitLabels(minimum, maximum);
        fWindow->AddChild(slider);
        return slider;
    }

    // Whether the pixel is ink (a mark, a letter) rather than the panel behind it.
    bool Inked(BSlider* slider, float x, float y)
    {
        rgb_color color = Pixel(slider, BPoint(x, y));
        return std::min({color.red, color.green, color.blue}) < 160;
    }

    // The first and last inked columns of the rows from top to bottom, or {-1, -1}.
    std::pair<float, float> InkedColumns(BSlider* slider, float top, float bottom)
    {
        BRect bounds = BoundsOf(slider);
        std::pair<float, float> columns(-1, -1);
        for (float y = top; y <= bottom; y++) {
            for (float x = bounds.left; x <= bounds.right; x++) {
                if (!Inked(slider, x, y))
                    continue;
                if (columns.first < 0 || x < columns.first)
                    columns.first = x;
                columns.second = std::max(columns.second, x);
            }
        }
        return columns;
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

TEST_F(SliderTest, KeysStepByTheIncrementOrAPageAndJumpToTheEnds)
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
        {"\x0b", 1, 10, 1},  // Page Up, a tenth of the range
        {"\x0b", 20, 30, 1}, // Page Up by an increment larger than a tenth
        {"\x0c", 1, 20, 1},  // Page Down
        {"\x0c", 1, 10, 1},  // Page Down
        {"\x0c", 1, 0, 1},   // Page Down
        {"\x0c", 1, 0, 0},   // Page Down at the minimum
        {"\x04", 1, 100, 1}, // End
        {"\x0b", 1, 100, 0}, // Page Up at the maximum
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

// New limits pin the value again; that is not the user's doing, so nothing is posted.
TEST_F(SliderTest, NewLimitsPinTheValueAgain)
{
    struct Case
    {
        int32 value;
        int32 minimum;
        int32 maximum;
        int32 pinned;
    } cases[] = {
        {20, 0, 10, 10}, {20, 30, 40, 30}, {20, 20, 20, 20}, {5, 5, 6, 5},
        {6, 0, 5, 5},    {-1, -5, -1, -1}, {0, 1, 25, 1},    {12, 0, 25, 12},
    };
    BSlider* slider = AddSlider();
    Show();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testing::Message()
                     << testCase.value << " in " << testCase.minimum << ".." << testCase.maximum);
        ASSERT_TRUE(fWindow->Lock());
        slider->SetLimits(INT32_MIN, INT32_MAX);
        slider->SetValue(testCase.value);
        slider->SetLimits(testCase.minimum, testCase.maximum);
        int32 minimum;
        int32 maximum;
        slider->GetLimits(&minimum, &maximum);
        EXPECT_EQ(minimum, testCase.minimum);
        EXPECT_EQ(maximum, testCase.maximum);
        EXPECT_EQ(slider->Value(), testCase.pinned);
        fWindow->Unlock();
    }
    Idle();
    EXPECT_TRUE(fWindow->Messages().empty());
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

// A vertical slider's marks stand on the sides asked for, the first at the bottom end of the
// track (the minimum), the last at the top end, evenly spaced between.
TEST_F(SliderTest, AVerticalSlidersHashMarksSpanItsTrackOnTheSidesAsked)
{
    BSlider* slider = AddVerticalSlider(NULL);
    Show();
    struct Case
    {
        hash_mark_location location;
        int32 count;
    } cases[] = {
        {B_HASH_MARKS_BOTH, 5}, {B_HASH_MARKS_LEFT, 4}, {B_HASH_MARKS_RIGHT, 11},
        {B_HASH_MARKS_BOTH, 2}, {B_HASH_MARKS_BOTH, 1}, {B_HASH_MARKS_NONE, 5},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testing::Message()
                     << "location " << testCase.location << ", " << testCase.count << " marks");
        BRect bar;
        float minimumAt;
        float maximumAt;
        ASSERT_TRUE(fWindow->Lock());
        slider->SetHashMarks(testCase.location);
        slider->SetHashMarkCount(testCase.count);
        slider->SetValue(0);
        minimumAt = std::floor((slider->ThumbFrame().top + slider->ThumbFrame().bottom) / 2);
        slider->SetValue(100);
        maximumAt = std::floor((slider->ThumbFrame().top + slider->ThumbFrame().bottom) / 2);
        bar = slider->BarFrame();
        fWindow->Unlock();
        Idle();

        // The outer ends of the marks, beyond the reach of the thumb.
        float length = 5;
        struct Side
        {
            float x;
            bool marked;
        } sides[] = {{bar.left - 1 - length, (testCase.location & B_HASH_MARKS_LEFT) != 0},
                     {bar.right + 1 + length, (testCase.location & B_HASH_MARKS_RIGHT) != 0}};
        for (const Side& side : sides) {
            std::vector<float> marks;
            for (float y = bar.top; y <= bar.bottom; y++) {
                if (Inked(slider, side.x, y))
                    marks.push_back(y);
            }
            if (!side.marked) {
                EXPECT_TRUE(marks.empty()) << marks.size() << " marks at x " << side.x;
                continue;
            }
            ASSERT_EQ((int32)marks.size(), testCase.count) << "at x " << side.x;
            if (testCase.count == 1) {
                EXPECT_NEAR(marks[0], (minimumAt + maximumAt) / 2, 1);
                continue;
            }
            EXPECT_EQ(marks.front(), maximumAt);
            EXPECT_EQ(marks.back(), minimumAt);
            float gap = (minimumAt - maximumAt) / (testCase.count - 1);
            for (size_t i = 1; i < marks.size(); i++)
                EXPECT_NEAR(marks[i] - marks[i - 1], gap, 1) << "between marks " << i;
        }
    }
}

// A vertical slider widens to show its label whole at the top left, the maximum's label
// centred above the bar and the minimum's centred below it, whichever is the widest.
TEST_F(SliderTest, AVerticalSliderShowsItsLabelsWhole)
{
    struct Case
    {
        const char* label;
        const char* minimum;
        const char* maximum;
        BSlider* slider;
    } cases[] = {
        {"Volume", "1", "Maximum", NULL},
        {"Speaker volume", "1", "Max", NULL},
        {"Level", "Quietest", "0", NULL},
    };
    float left = 20;
    for (Case& testCase : cases) {
        testCase.slider =
            AddVerticalSlider(testCase.label, testCase.minimum, testCase.maximum, left);
        testCase.slider->SetValue(50);
        left += 120;
    }
    Show();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        BSlider* slider = testCase.slider;
        ASSERT_TRUE(fWindow->Lock());
        BRect bounds = slider->Bounds();
        BRect bar = slider->BarFrame();
        float labelWidth = slider->StringWidth(testCase.label);
        float maximumWidth = slider->StringWidth(testCase.maximum);
        float minimumWidth = slider->StringWidth(testCase.minimum);
        fWindow->Unlock();
        float barCenter = (bar.left + bar.right) / 2;

        // The rows above the bar hold two lines of text, the label's and the maximum's.
        std::vector<std::pair<float, float>> lines;
        bool inLine = false;
        for (float y = bounds.top; y < bar.top; y++) {
            bool inked = InkedColumns(slider, y, y).first >= 0;
            if (inked && !inLine)
                lines.push_back(std::make_pair(y, y));
            if (inked)
                lines.back().second = y;
            inLine = inked;
        }
        ASSERT_EQ(lines.size(), 2u);
        std::pair<float, float> label = InkedColumns(slider, lines[0].first, lines[0].second);
        EXPECT_LE(label.first, bounds.left + 1);
        EXPECT_NEAR(label.second - label.first + 1, labelWidth, 2);
        std::pair<float, float> maximum = InkedColumns(slider, lines[1].first, lines[1].second);
        EXPECT_NEAR(maximum.second - maximum.first + 1, maximumWidth, 2);
        EXPECT_NEAR((maximum.first + maximum.second) / 2, barCenter, 2);

        std::pair<float, float> minimum = InkedColumns(slider, bar.bottom + 1, bounds.bottom);
        EXPECT_NEAR(minimum.second - minimum.first + 1, minimumWidth, 2);
        EXPECT_NEAR((minimum.first + minimum.second) / 2, barCenter, 2);
    }
}
