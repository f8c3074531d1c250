// What the controls draw: the check mark present or absent, a disabled label lighter than
// an enabled one; and one picture of every control, for people to look at.
#include "ControlTestSupport.h"

#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <RadioButton.h>
#include <Slider.h>
#include <TextControl.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace ControlTest;

namespace {

// Reads back the pixels of drawn controls and judges them by brightness or exact colour. The two
// helpers scan fixed areas in a control's own coordinates, one counting dark pixels in the mark
// box, the other finding the darkest channel over the label. The tests set up their controls
// first, show the window, and then compare the readings with thresholds that leave room for the
// shape of marks and letters, or with exact values on plain surfaces. The last test draws many
// controls in different states into a PNG and checks only that a file of some size was written.
class PixelTest : public WindowFixture
{
protected:
    // Dark pixels inside the inner square of a check box or radio button's mark box.
    int32 DarkPixelsInBox(BControl* control)
    {
        BRect bounds = BoundsOf(control);
        float middle = std::floor((bounds.top + bounds.bottom) / 2);
        int32 dark = 0;
        // A square of 7 by 7 pixels around x = 7, 49 in all. With bounds from 0 to 17 the middle
        // is 8 and rows 5 to 11 are read. The box's outline must stay out of this area, or an
        // empty box would not count 0.
        for (float y = middle - 3; y <= middle + 3; y++) {
            for (float x = 4; x <= 10; x++)
                dark += IsDark(Pixel(control, BPoint(x, y))) ? 1 : 0;
        }
        return dark;
    }

    // The darkest channel value found over the label's area.
    int32 DarkestInLabel(BControl* control)
    {
        BRect bounds = BoundsOf(control);
        // Starts at the brightest value, so any pixel can only lower it.
        int32 darkest = 255;
        for (float y = bounds.top; y <= bounds.bottom; y++) {
            // Starts at 20 to stay clear of the mark box, whose dark outline would otherwise pass
            // for text.
            for (float x = 20; x <= 70; x++) {
                rgb_color color = Pixel(control, BPoint(x, y));
                darkest =
                    std::min({darkest, (int32)color.red, (int32)color.green, (int32)color.blue});
            }
        }
        return darkest;
    }
};

} // namespace

TEST_F(PixelTest, CheckMarkShowsOnlyWhenOn)
{
    BCheckBox* off = new BCheckBox(BRect(10, 10, 150, 0), "", "Off", Code(0));
    BCheckBox* on = new BCheckBox(BRect(10, 40, 150, 0), "", "On", Code(1));
    // Set while the box has no window yet, so no lock is needed.
    on->SetValue(B_CONTROL_ON);
    fWindow->AddChild(off);
    fWindow->AddChild(on);
    Show();
    EXPECT_EQ(DarkPixelsInBox(off), 0);
    // Well below the 49 pixels scanned: the mark is a thin shape, and its exact outline is not
    // fixed here.
    EXPECT_GE(DarkPixelsInBox(on), 8);

    // A box's inside is white while it can be used.
    BRect bounds = BoundsOf(off);
    rgb_color inside = Pixel(off, BPoint(5, std::floor((bounds.top + bounds.bottom) / 2)));
    EXPECT_EQ(inside.red, 255);
    EXPECT_EQ(inside.green, 255);
    EXPECT_EQ(inside.blue, 255);

    // Clicked off again, the mark goes.
    Click(on, BPoint(7, std::floor((bounds.top + bounds.bottom) / 2)));
    EXPECT_EQ(DarkPixelsInBox(on), 0);
}

TEST_F(PixelTest, RadioDotShowsOnlyWhenOn)
{
    BRadioButton* off = new BRadioButton(BRect(10, 10, 150, 0), "", "Off", Code(0));
    BRadioButton* on = new BRadioButton(BRect(10, 40, 150, 0), "", "On", Code(1));
    on->SetValue(B_CONTROL_ON);
    // A parent of its own puts the first button in a different group, so neither button's state
    // can affect the other.
    BView* other = new BView(BRect(0, 0, 200, 100), "", B_FOLLOW_NONE, B_WILL_DRAW);
    fWindow->AddChild(other);
    other->AddChild(off);
    fWindow->AddChild(on);
    Show();
    EXPECT_EQ(DarkPixelsInBox(off), 0);
    // Half of what the check mark has to reach, as the dot is smaller.
    EXPECT_GE(DarkPixelsInBox(on), 4);
}

TEST_F(PixelTest, DisabledLabelIsLighter)
{
    // Both boxes carry the same text, so a difference in darkness comes from the state alone.
    BCheckBox* enabled = new BCheckBox(BRect(10, 10, 150, 0), "", "Label", Code(0));
    BCheckBox* disabled = new BCheckBox(BRect(10, 40, 150, 0), "", "Label", Code(1));
    disabled->SetEnabled(false);
    fWindow->AddChild(enabled);
    fWindow->AddChild(disabled);
    Show();
    int32 enabledDarkest = DarkestInLabel(enabled);
    int32 disabledDarkest = DarkestInLabel(disabled);
    // The two limits leave a gap: a shade of 80 would be too light for the enabled label and too
    // dark for the disabled one.
    EXPECT_LT(enabledDarkest, 60);
    EXPECT_GT(disabledDarkest, 100);
    // Not simply missing: the disabled label is still drawn darker than the panel.
    EXPECT_LT(disabledDarkest, 200);
}

TEST_F(PixelTest, ControlsSitOnThePanelGrey)
{
    BCheckBox* check = new BCheckBox(BRect(10, 10, 150, 0), "", "Label", Code(0));
    fWindow->AddChild(check);
    Show();
    BRect bounds = BoundsOf(check);
    // A corner far from both mark and text, where only the control's background shows.
    rgb_color panel = Pixel(check, BPoint(bounds.right - 1, bounds.top));
    EXPECT_EQ(panel.red, 216);
    EXPECT_EQ(panel.green, 216);
    EXPECT_EQ(panel.blue, 216);
}

// Writes every control in one window to a PNG (CONTROLS_PNG, or a file in the temporary
// folder) so that a person can look at the look.
TEST_F(PixelTest, WritesAPictureOfEveryControl)
{
    BView* panel = new BView(fWindow->Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
    // The same grey that the controls draw behind themselves, so they show no edges in the
    // picture.
    panel->SetViewColor(216, 216, 216);
    fWindow->AddChild(panel);

    BCheckBox* check = new BCheckBox(BRect(10, 10, 75, 0), "", "Auto-Hide", Code(0));
    check->SetValue(B_CONTROL_ON);
    panel->AddChild(check);
    BSlider* slider = new BSlider(BRect(10, 35, 110, 0), "delay time slider", "Delay (seconds)",
                                  Code(1), 0, 25, B_TRIANGLE_THUMB);
    slider->SetHashMarks(B_HASH_MARKS_BOTTOM);
    // Six marks divide the range of 25 into five parts, one mark every 5; the value 8 puts the
    // thumb between the second and third.
    slider->SetHashMarkCount(6);
    slider->SetLimitLabels("0", "5");
    slider->SetValue(8);
    panel->AddChild(slider);
    BColorControl* color = new BColorControl(BPoint(122, 12), B_CELLS_32x8, 1.0, "", Code(2));
    // Red 0x33, green 0x66 and blue 0xCC, with the lowest byte unused.
    color->SetValue((int32)0x3366CC00);
    panel->AddChild(color);
    const char* places[4] = {"Top", "Bottom", "Left", "Right"};
    // Rows at 100, 125, 150 and 175 with codes 3 to 6. All four share the panel and so form one
    // group, in which only "Bottom" is on.
    for (int32 i = 0; i < 4; i++) {
        BRadioButton* radio =
            new BRadioButton(BRect(10, 100 + 25 * i, 100, 0), "", places[i], Code(3 + i));
        radio->SetValue(i == 1 ? B_CONTROL_ON : B_CONTROL_OFF);
        panel->AddChild(radio);
    }
    BCheckBox* disabled = new BCheckBox(BRect(130, 100, 300, 0), "", "Disabled, ticked", Code(7));
    disabled->SetValue(B_CONTROL_ON);
    disabled->SetEnabled(false);
    panel->AddChild(disabled);
    BTextControl* text = new BTextControl(BRect(130, 125, 330, 0), "", "Tab Name", "Mail", Code(8));
    text->SetDivider(50);
    panel->AddChild(text);
    BTextControl* off = new BTextControl(BRect(130, 150, 330, 0), "", "Disabled", "grey", Code(9));
    off->SetDivider(50);
    off->SetEnabled(false);
    panel->AddChild(off);
    BButton* create = new BButton(BRect(130, 180, 180, 200), "", "Create", Code(10));
    BButton* remove = new BButton(BRect(180, 180, 230, 200), "", "Delete", Code(11));
    remove->SetEnabled(false);
    BButton* ok = new BButton(BRect(250, 180, 330, 200), "", "OK", Code(12));
    panel->AddChild(create);
    panel->AddChild(remove);
    panel->AddChild(ok);
    ok->MakeDefault(true);
    BSlider* block = new BSlider(BRect(130, 215, 330, 0), "", "Block thumb", Code(13), 0, 10);
    block->SetHashMarks(B_HASH_MARKS_BOTH);
    // Eleven marks over 0 to 10 give one mark for each value.
    block->SetHashMarkCount(11);
    block->SetValue(3);
    panel->AddChild(block);
    Show();
    // Comes after Show so that the picture includes a control with the focus.
    Focus(text);

    const char* path = getenv("CONTROLS_PNG");
    std::string file = path != NULL ? path : "/tmp/controls-a-gallery.png";
    ASSERT_EQ(BPrivate::WindowTesting::WritePNG(fWindow, file.c_str()), B_OK);
    struct stat info;
    // The size below is meaningful only if stat succeeded, hence ASSERT.
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // Guards only against an empty or cut-off file; judging the look is left to the viewer.
    EXPECT_GT(info.st_size, 1000);
}
