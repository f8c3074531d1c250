// Keyboard navigation passes over disabled controls, and comes back to them once enabled.
#include "ControlTestSupport.h"

#include <Button.h>
#include <CheckBox.h>
#include <TextControl.h>

using namespace ControlTest;

namespace {

class NavigationTest : public WindowFixture
{
protected:
    void SetUp()
    {
        WindowFixture::SetUp();
        fFirst = new BCheckBox(BRect(10, 10, 150, 0), "", "First", Code(0));
        fSecond = new BCheckBox(BRect(10, 35, 150, 0), "", "Second", Code(1));
        fText = new BTextControl(BRect(10, 60, 200, 0), "", "Text", "", Code(2));
        fButton = new BButton(BRect(10, 90, 90, 110), "", "Button", Code(3));
        fWindow->AddChild(fFirst);
        fWindow->AddChild(fSecond);
        fWindow->AddChild(fText);
        fWindow->AddChild(fButton);
    }

    void SetEnabled(BControl* control, bool enabled)
    {
        ASSERT_TRUE(fWindow->Lock());
        control->SetEnabled(enabled);
        fWindow->Unlock();
    }

    BCheckBox* fFirst;
    BCheckBox* fSecond;
    BTextControl* fText;
    BButton* fButton;
};

} // namespace

TEST_F(NavigationTest, TabSkipsDisabledControls)
{
    fSecond->SetEnabled(false);
    Show();
    Focus(fFirst);
    Key("\t");
    EXPECT_EQ(CurrentFocus(), fText->TextView());
    Key("\t");
    EXPECT_EQ(CurrentFocus(), fButton);

    SetEnabled(fSecond, true);
    SetEnabled(fText, false);
    Focus(fFirst);
    Key("\t");
    EXPECT_EQ(CurrentFocus(), fSecond);
    Key("\t");
    EXPECT_EQ(CurrentFocus(), fButton);
}

TEST_F(NavigationTest, DisablingTheFocusedControlTakesTheFocusAway)
{
    Show();
    Focus(fSecond);
    SetEnabled(fSecond, false);
    EXPECT_NE(CurrentFocus(), fSecond);
    Key(" ");
    EXPECT_TRUE(fWindow->Messages().empty());
}

TEST_F(NavigationTest, DisabledControlsRefuseTheFocus)
{
    fButton->SetEnabled(false);
    Show();
    Focus(fButton);
    EXPECT_NE(CurrentFocus(), fButton);
    EXPECT_EQ(fButton->Flags() & B_NAVIGABLE, 0u);
}
