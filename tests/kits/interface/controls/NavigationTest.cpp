// Keyboard navigation passes over disabled controls, and comes back to them once enabled.
#include "ControlTestSupport.h"

#include <Button.h>
#include <CheckBox.h>
#include <TextControl.h>

#include <vector>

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

// A control disabled while it has the focus passes it on to the next one of the navigation
// order, round to the first, where the keyboard goes on working; with no other, to none.
TEST_F(NavigationTest, DisablingTheFocusedControlPassesTheFocusOn)
{
    Show();
    struct Case
    {
        const char* how;
        BView* focus;
        std::vector<BControl*> disabled; // the last one has the focus when it is disabled
        BView* next;
        uint32 spaceCode; // what Space on the new focus posts, or 0
    } cases[] = {
        {"the second check box", fSecond, {fSecond}, fText->TextView(), 0},
        {"the text control", fText->TextView(), {fText}, fButton, kFirstCode + 3},
        {"the last control, round to the first", fButton, {fButton}, fFirst, kFirstCode + 0},
        {"the only navigable one", fButton, {fFirst, fSecond, fText, fButton}, NULL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Focus(c.focus);
        for (BControl* control : c.disabled)
            SetEnabled(control, false);
        Idle();
        EXPECT_EQ(CurrentFocus(), c.next);
        fWindow->ClearMessages();
        Key(" ");
        std::vector<Posted> posted = fWindow->Messages();
        if (c.spaceCode != 0) {
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].what, c.spaceCode);
        } else {
            EXPECT_TRUE(posted.empty());
        }
        for (BControl* control : std::initializer_list<BControl*>{fFirst, fSecond, fText, fButton})
            SetEnabled(control, true);
    }
}

TEST_F(NavigationTest, DisabledControlsRefuseTheFocus)
{
    fButton->SetEnabled(false);
    Show();
    Focus(fButton);
    EXPECT_NE(CurrentFocus(), fButton);
    EXPECT_EQ(FlagsOf(fButton) & B_NAVIGABLE, 0u);
}
