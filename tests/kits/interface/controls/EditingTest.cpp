// The editing commands of text fields as a user gives them: Ctrl or Alt (the Command key)
// with A, X, C and V select all, cut, copy and paste through be_clipboard; a selection made
// with the mouse becomes the primary selection, which a middle click pastes.
#include "ControlTestSupport.h"

#include <Clipboard.h>
#include <ClipboardBacking.h>
#include <TextControl.h>
#include <TextView.h>
#include <TypeConstants.h>

#include <string>

using namespace ControlTest;
using BPrivate::WindowTesting;

namespace {

// The modifiers that the X display reports for the left Ctrl and the left Alt keys.
const uint32 kCtrl = B_COMMAND_KEY | B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
const uint32 kAlt = B_COMMAND_KEY | B_LEFT_COMMAND_KEY;

std::string ClipboardText(BClipboard* clipboard)
{
    std::string text = "(none)";
    if (!clipboard->Lock())
        return text;
    const void* data = NULL;
    ssize_t size = 0;
    if (clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
        text.assign((const char*)data, size);
    clipboard->Unlock();
    return text;
}

// What another program leaves on the clipboard.
void SetClipboardText(BClipboard* clipboard, const std::string& text)
{
    ASSERT_TRUE(clipboard->Lock());
    clipboard->Clear();
    clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text.data(), text.size());
    ASSERT_EQ(clipboard->Commit(), B_OK);
    clipboard->Unlock();
}

class EditingTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        fName = new BTextControl(BRect(10, 10, 300, 0), "", "Tab Name", "Tab 3", Code(0));
        fName->SetDivider(60);
        fWindow->AddChild(fName);
        fOther = new BTextControl(BRect(10, 50, 300, 0), "", "Other", "zzz", Code(1));
        fOther->SetDivider(60);
        fWindow->AddChild(fOther);
        SetClipboardText(be_clipboard, "before");
    }

    std::string TextOf(BTextControl* control)
    {
        EXPECT_TRUE(fWindow->Lock());
        std::string text = control->Text();
        fWindow->Unlock();
        return text;
    }

    // A point on a field's text at byte offset, in the field's coordinates.
    BPoint AtOffset(BTextControl* control, int32 offset)
    {
        EXPECT_TRUE(fWindow->Lock());
        BPoint point = control->TextView()->PointAt(offset);
        point.y += 3;
        fWindow->Unlock();
        return point;
    }

    // A click in a field, after its text.
    void ClickInto(BTextControl* control) { Click(control->TextView(), AtOffset(control, 1)); }

    BTextControl* fName;
    BTextControl* fOther;
};

TEST_F(EditingTest, SelectAllThenTypingReplacesTheWholeText)
{
    // A click puts the caret inside "Tab 3"; Ctrl+A used to move it to the start instead,
    // which made "MailTab 3".
    for (uint32 command : {kCtrl, kAlt}) {
        SCOPED_TRACE(command == kCtrl ? "Ctrl" : "Alt");
        ASSERT_TRUE(fWindow->Lock());
        fName->SetText("Tab 3");
        fWindow->Unlock();
        fWindow->ClearMessages();
        if (!fShown)
            Show();
        ClickInto(fName);
        Key("a", command);
        Type("Mail");
        Key("\n");
        EXPECT_EQ(TextOf(fName), "Mail");
        EXPECT_EQ(fWindow->Count(kFirstCode), 1);
    }
}

TEST_F(EditingTest, CopyAndPasteMoveTextBetweenFields)
{
    Show();
    ClickInto(fName);
    Key("a", kCtrl);
    Key("c", kCtrl);
    EXPECT_EQ(ClipboardText(be_clipboard), "Tab 3");
    EXPECT_EQ(TextOf(fName), "Tab 3");

    ClickInto(fOther);
    Key("a", kAlt);
    Key("v", kAlt);
    EXPECT_EQ(TextOf(fOther), "Tab 3");
    // A paste is the user's change: Enter posts it.
    Key("\n");
    EXPECT_EQ(fWindow->Count(kFirstCode + 1), 1);
    EXPECT_EQ(fWindow->Count(kFirstCode), 0);
}

TEST_F(EditingTest, CutTakesTheSelectionAway)
{
    Show();
    // A double click selects the word "3".
    Click(fName->TextView(), AtOffset(fName, 4), 2);
    Key("x", kCtrl);
    EXPECT_EQ(TextOf(fName), "Tab ");
    EXPECT_EQ(ClipboardText(be_clipboard), "3");
    Key("v", kCtrl);
    Key("v", kCtrl);
    EXPECT_EQ(TextOf(fName), "Tab 33");
}

// A key press as the display posts it, without waiting for the window to handle it.
void PostKeyDown(BWindow* window, const char* bytes, uint32 modifiers)
{
    BMessage key(B_KEY_DOWN);
    key.AddInt64("when", system_time());
    key.AddInt32("modifiers", (int32)modifiers);
    key.AddInt32("raw_char", (unsigned char)bytes[0]);
    key.AddString("bytes", bytes);
    key.AddInt8("byte", (int8)bytes[0]);
    ASSERT_EQ(window->PostMessage(&key), B_OK);
}

TEST_F(EditingTest, AShortcutKeepsItsPlaceAmongTheKeys)
{
    Show();
    SetClipboardText(be_clipboard, " copy");
    ClickInto(fName);
    Key("\x04"); // End
    // Ctrl+V then Enter, both queued before the window gets to them (a busy window, or
    // xdotool): Enter commits the pasted text, so a second Enter has nothing new to post.
    ASSERT_TRUE(fWindow->Lock());
    PostKeyDown(fWindow, "v", kCtrl);
    PostKeyDown(fWindow, "\n", 0);
    fWindow->Unlock();
    Idle();
    EXPECT_EQ(TextOf(fName), "Tab 3 copy");
    EXPECT_EQ(fWindow->Count(kFirstCode), 1);
    Key("\n");
    EXPECT_EQ(fWindow->Count(kFirstCode), 1) << "the paste came after the Enter it preceded";
}

TEST_F(EditingTest, PastedTextBecomesOneLine)
{
    const struct
    {
        const char* clipboard;
        const char* pasted;
    } cases[] = {
        {"Mail\n", "Mail"}, // as copied from a terminal
        {"Mail\r\n\n", "Mail"},
        {"a\tb\nc", "a b c"},
        {"first\r\nsecond\rthird", "first second third"}, // a CRLF is one line break
        {"\xc3\xa9t\xc3\xa9\n", "\xc3\xa9t\xc3\xa9"},
        {"\n", ""},
    };
    Show();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.clipboard);
        SetClipboardText(be_clipboard, testCase.clipboard);
        ClickInto(fOther);
        Key("a", kCtrl);
        Key("v", kCtrl);
        EXPECT_EQ(TextOf(fOther), testCase.pasted);
    }
}

TEST_F(EditingTest, AFieldThatCannotBeEditedIsCopiedButNotChanged)
{
    BTextView* label = new BTextView(BRect(10, 100, 200, 120), "label", BRect(0, 0, 190, 20),
                                     B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
    label->SetText("read only");
    label->MakeEditable(false);
    fWindow->AddChild(label);
    Show();
    Focus(label);
    Key("a", kCtrl);
    Key("x", kCtrl);
    EXPECT_EQ(ClipboardText(be_clipboard), "read only");
    SetClipboardText(be_clipboard, "pasted");
    Key("v", kCtrl);
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_STREQ(label->Text(), "read only");
    EXPECT_FALSE(label->AcceptsPaste(be_clipboard));
    fWindow->Unlock();
}

TEST_F(EditingTest, MouseSelectionIsThePrimarySelectionThatAMiddleClickPastes)
{
    ASSERT_TRUE(fWindow->Lock());
    fName->SetText("hello world");
    fWindow->Unlock();
    Show();
    BClipboard* primary = BPrivate::PrimarySelection();
    BTextView* field = fName->TextView();
    Press(field, AtOffset(fName, 6));
    Drag(field, AtOffset(fName, 11));
    Release(field, AtOffset(fName, 11));
    EXPECT_EQ(ClipboardText(primary), "world");
    // The clipboard itself is only for cut and copy.
    EXPECT_EQ(ClipboardText(be_clipboard), "before");

    // A middle click in the other field inserts it where the click is: after "z".
    BPoint where = InWindow(fOther->TextView(), AtOffset(fOther, 1));
    ASSERT_EQ(WindowTesting::MouseDown(fWindow, where, B_TERTIARY_MOUSE_BUTTON), B_OK);
    ASSERT_EQ(WindowTesting::MouseUp(fWindow, where), B_OK);
    Idle();
    EXPECT_EQ(TextOf(fOther), "zworldzz");
    EXPECT_EQ(TextOf(fName), "hello world");
}

} // namespace
