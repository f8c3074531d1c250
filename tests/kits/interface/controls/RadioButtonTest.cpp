// Radio buttons that share a parent form one group; another parent is another group.
#include "ControlTestSupport.h"

#include <CheckBox.h>
#include <RadioButton.h>

using namespace ControlTest;

namespace {

class RadioGroupTest : public WindowFixture
{
protected:
    // Four radio buttons, codes 0..3, on a parent at the given left edge.
    BView* AddGroup(float left, BRadioButton* radios[4], uint32 firstCode)
    {
        BView* parent =
            new BView(BRect(left, 0, left + 150, 200), "group", B_FOLLOW_NONE, B_WILL_DRAW);
        fWindow->AddChild(parent);
        const char* labels[4] = {"Top", "Bottom", "Left", "Right"};
        for (int32 i = 0; i < 4; i++) {
            radios[i] = new BRadioButton(BRect(10, 10 + 25 * i, 100, 0), "", labels[i],
                                         Code(firstCode + i));
            parent->AddChild(radios[i]);
        }
        return parent;
    }

    std::vector<int32> Values(BRadioButton* radios[4])
    {
        std::vector<int32> values;
        EXPECT_TRUE(fWindow->Lock());
        for (int32 i = 0; i < 4; i++)
            values.push_back(radios[i]->Value());
        fWindow->Unlock();
        return values;
    }

    // Every pixel of the view, row by row.
    std::vector<uint32> PixelsOf(BView* view)
    {
        BRect bounds = BoundsOf(view);
        std::vector<uint32> pixels;
        for (float y = bounds.top; y <= bounds.bottom; y++) {
            for (float x = bounds.left; x <= bounds.right; x++) {
                rgb_color color = Pixel(view, BPoint(x, y));
                pixels.push_back(uint32(color.red) << 16 | uint32(color.green) << 8 | color.blue);
            }
        }
        return pixels;
    }

    BPoint Box(BRadioButton* radio)
    {
        BRect bounds = BoundsOf(radio);
        return BPoint(6, std::floor((bounds.top + bounds.bottom) / 2));
    }
};

} // namespace

TEST_F(RadioGroupTest, ChoosingOneTurnsItsSiblingsOff)
{
    BRadioButton* radios[4];
    AddGroup(0, radios, 0);
    Show();

    Click(radios[2], Box(radios[2]));
    EXPECT_EQ(Values(radios), (std::vector<int32>{0, 0, 1, 0}));
    Click(radios[0], Box(radios[0]));
    EXPECT_EQ(Values(radios), (std::vector<int32>{1, 0, 0, 0}));

    std::vector<Posted> posted = fWindow->Messages();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].what, kFirstCode + 2);
    EXPECT_EQ(posted[1].what, kFirstCode + 0);
}

TEST_F(RadioGroupTest, SettingFromCodeSwitchesTheGroupSilently)
{
    BRadioButton* radios[4];
    AddGroup(0, radios, 0);
    radios[1]->SetValue(B_CONTROL_ON); // before Show: the constructing thread holds the lock
    Show();
    EXPECT_EQ(Values(radios), (std::vector<int32>{0, 1, 0, 0}));

    ASSERT_TRUE(fWindow->Lock());
    radios[3]->SetValue(B_CONTROL_ON);
    fWindow->Unlock();
    Idle();
    EXPECT_EQ(Values(radios), (std::vector<int32>{0, 0, 0, 1}));
    EXPECT_TRUE(fWindow->Messages().empty());
}

TEST_F(RadioGroupTest, TwoParentsAreTwoGroups)
{
    BRadioButton* left[4];
    BRadioButton* right[4];
    AddGroup(0, left, 0);
    AddGroup(200, right, 10);
    Show();

    Click(left[1], Box(left[1]));
    Click(right[3], Box(right[3]));
    EXPECT_EQ(Values(left), (std::vector<int32>{0, 1, 0, 0}));
    EXPECT_EQ(Values(right), (std::vector<int32>{0, 0, 0, 1}));
    EXPECT_EQ(fWindow->Messages().size(), 2u);
}

TEST_F(RadioGroupTest, GrowsToTheLabelHeightWhenAttached)
{
    BRadioButton* radios[4];
    AddGroup(0, radios, 0);
    Show();
    BRect bounds = BoundsOf(radios[0]);
    // Built with a frame bottom of 0: the height now fits the font, within the row spacing.
    EXPECT_GE(bounds.Height(), 11);
    EXPECT_LT(bounds.Height(), 25);
    EXPECT_EQ(bounds.Width(), 90);
}

TEST_F(RadioGroupTest, KeepsTheWidthItWasGivenForALongLabel)
{
    // As the dock page builds "Auto-Hide": a narrow frame with a bottom of 0.
    const char* label = "Auto-Hide and more";
    BControl* controls[] = {new BCheckBox(BRect(10, 10, 75, 0), "", label, Code(0)),
                            new BRadioButton(BRect(10, 40, 75, 0), "", label, Code(1))};
    for (BControl* control : controls)
        fWindow->AddChild(control);
    Show();
    for (BControl* control : controls) {
        ASSERT_TRUE(fWindow->Lock());
        BRect frame = control->Frame();
        fWindow->Unlock();
        EXPECT_EQ(frame.left, 10);
        EXPECT_EQ(frame.right, 75);
        EXPECT_GE(frame.Height(), 11);
        EXPECT_LT(frame.Height(), 25);
    }
}

TEST_F(RadioGroupTest, PreferredWidthShowsTheWholeLabelAndNoMore)
{
    BCheckBox probe(BRect(0, 0, 10, 0), "", "Auto-Hide", NULL);
    float width;
    float height;
    probe.GetPreferredSize(&width, &height);
    // At its preferred width a check box shows its label's last letter; a pixel narrower,
    // it draws as the label without that letter would.
    auto add = [this](float top, float right, const char* text) {
        BCheckBox* check = new BCheckBox(BRect(0, top, right, 0), "", text, Code(0));
        fWindow->AddChild(check);
        return check;
    };
    BCheckBox* whole = add(0, width, "Auto-Hide");
    BCheckBox* shorter = add(30, width, "Auto-Hid");
    BCheckBox* narrow = add(60, width - 1, "Auto-Hide");
    BCheckBox* narrowShorter = add(90, width - 1, "Auto-Hid");
    Show();
    EXPECT_TRUE(PixelsOf(whole) != PixelsOf(shorter)) << "the last letter is not drawn";
    EXPECT_TRUE(PixelsOf(narrow) == PixelsOf(narrowShorter))
        << "a pixel narrower, the whole label is still drawn";
}

// With the focus, the arrow keys move round the group in the order it shows on the screen,
// whatever the order the buttons were added in, choosing each button they come to (and
// posting its message), skipping a disabled one and never leaving the group.
TEST_F(RadioGroupTest, ArrowKeysMoveToTheNextButtonOfTheGroupAndChooseIt)
{
    BRadioButton* radios[4];
    BRadioButton* others[4];
    BView* group = AddGroup(0, radios, 0);
    AddGroup(200, others, 10);
    // Added top, left, right, bottom, as the Dock page adds its location buttons.
    for (int32 i : {1, 2, 3})
        group->RemoveChild(radios[i]);
    for (int32 i : {2, 3, 1})
        group->AddChild(radios[i]);
    radios[2]->SetEnabled(false);
    Show();
    Click(radios[0], Box(radios[0]));
    Focus(radios[0]);
    fWindow->ClearMessages();
    const char down[] = {B_DOWN_ARROW, 0};
    const char up[] = {B_UP_ARROW, 0};
    const char right[] = {B_RIGHT_ARROW, 0};
    const char left[] = {B_LEFT_ARROW, 0};
    struct Step
    {
        const char* key;
        int32 chosen;
    } steps[] = {
        {down, 1}, {right, 3}, {down, 0}, {up, 3}, {left, 1}, {left, 0},
    };
    for (const Step& step : steps) {
        Key(step.key);
        std::vector<int32> expected(4, 0);
        expected[step.chosen] = 1;
        EXPECT_EQ(Values(radios), expected) << "after the key to " << step.chosen;
        EXPECT_EQ(CurrentFocus(), radios[step.chosen]);
        std::vector<Posted> posted = fWindow->Messages();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].what, kFirstCode + step.chosen);
        fWindow->ClearMessages();
    }
    EXPECT_EQ(Values(others), (std::vector<int32>{0, 0, 0, 0}));
}
