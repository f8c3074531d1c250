// A text control posts when the user has changed the text and then presses Enter or moves
// the focus away, once per change; its field edits UTF-8 text a character at a time.
#include "ControlTestSupport.h"

#include <ControlLook.h>
#include <TextControl.h>

#include <string>
#include <vector>

using namespace ControlTest;

namespace {

class TextControlTest : public WindowFixture
{
protected:
    void SetUp()
    {
        WindowFixture::SetUp();
        fName = new BTextControl(BRect(120, 75, 300, 250), "", "Tab Name", "", Code(0));
        fName->SetDivider(50);
        fWindow->AddChild(fName);
        fOther = new BTextControl(BRect(120, 120, 300, 0), "", "Other", "", Code(1));
        fWindow->AddChild(fOther);
    }

    std::string TextOf(BTextControl* control)
    {
        EXPECT_TRUE(fWindow->Lock());
        std::string text = control->Text();
        fWindow->Unlock();
        return text;
    }

    void Selection(int32* start, int32* finish)
    {
        ASSERT_TRUE(fWindow->Lock());
        fName->TextView()->GetSelection(start, finish);
        fWindow->Unlock();
    }

    // A point on the field's text at byte offset.
    BPoint AtOffset(int32 offset)
    {
        EXPECT_TRUE(fWindow->Lock());
        BTextView* field = fName->TextView();
        BPoint point = field->PointAt(offset);
        point.y += 3;
        fWindow->Unlock();
        return point;
    }

    BTextControl* fName;
    BTextControl* fOther;
};

} // namespace

TEST_F(TextControlTest, TakesOneLineOfHeightAndStartsTheFieldAtTheDivider)
{
    Show();
    ASSERT_TRUE(fWindow->Lock());
    BRect frame = fName->Frame();
    BRect field = fName->TextView()->Frame();
    fWindow->Unlock();
    EXPECT_EQ(frame.left, 120);
    EXPECT_EQ(frame.top, 75);
    EXPECT_EQ(frame.right, 300);
    EXPECT_LT(frame.Height(), 30);
    EXPECT_GE(field.left, 50);
    EXPECT_LT(field.left, 56);
}

TEST_F(TextControlTest, PostsOnEnterOnlyAfterAChange)
{
    Show();
    Focus(fName);
    Key("\n");
    EXPECT_EQ(fWindow->Count(kFirstCode), 0);
    Type("Mail");
    EXPECT_EQ(fWindow->Count(kFirstCode), 0);
    Key("\n");
    EXPECT_EQ(fWindow->Count(kFirstCode), 1);
    Key("\n");
    EXPECT_EQ(fWindow->Count(kFirstCode), 1);
    EXPECT_EQ(TextOf(fName), "Mail");
}

TEST_F(TextControlTest, PostsWhenTheFocusLeavesAfterAChange)
{
    Show();
    Focus(fName);
    Key("\t");
    EXPECT_EQ(CurrentFocus(), fOther->TextView());
    EXPECT_EQ(fWindow->Count(kFirstCode), 0);

    Focus(fName);
    Type("x");
    Key("\t");
    EXPECT_EQ(fWindow->Count(kFirstCode), 1);

    // A click in another field takes the focus too.
    Focus(fName);
    Type("y");
    BRect other = BoundsOf(fOther);
    Click(fOther, BPoint(other.right - 10, std::floor(other.Height() / 2)));
    EXPECT_EQ(CurrentFocus(), fOther->TextView());
    EXPECT_EQ(fWindow->Count(kFirstCode), 2);
    EXPECT_EQ(fWindow->Count(kFirstCode + 1), 0);
}

TEST_F(TextControlTest, SetTextPostsNothingAndForgetsPendingChanges)
{
    Show();
    Focus(fName);
    Type("abc");
    ASSERT_TRUE(fWindow->Lock());
    fName->SetText("from code");
    fWindow->Unlock();
    Key("\n");
    EXPECT_TRUE(fWindow->Messages().empty());
    EXPECT_EQ(TextOf(fName), "from code");
}

TEST_F(TextControlTest, ModificationMessageAtEveryChange)
{
    fName->SetModificationMessage(new BMessage(kModifiedCode));
    Show();
    Focus(fName);
    Type("ab");
    Key("\x1c"); // left arrow: moves, changes nothing
    Key("\x08"); // backspace
    EXPECT_EQ(fWindow->Count(kModifiedCode), 3);
    EXPECT_EQ(fWindow->Count(kFirstCode), 0);
    EXPECT_EQ(TextOf(fName), "b");
}

TEST_F(TextControlTest, EditsUtf8ACharacterAtATime)
{
    Show();
    Focus(fName);
    struct Step
    {
        const char* key;
        uint32 modifiers;
        const char* text;
        int32 selectionStart;
        int32 selectionEnd;
    };
    // "aé€b": a (1 byte), é (2 bytes), € (3 bytes), b (1 byte).
    const Step steps[] = {
        {"a", 0, "a", 1, 1},
        {"\xC3\xA9", 0, "a\xC3\xA9", 3, 3},
        {"\xE2\x82\xAC", 0, "a\xC3\xA9\xE2\x82\xAC", 6, 6},
        {"b", 0,
         "a\xC3\xA9\xE2\x82\xAC"
         "b",
         7, 7},
        {"\x1c", 0,
         "a\xC3\xA9\xE2\x82\xAC"
         "b",
         6, 6}, // left over b
        {"\x08", 0,
         "a\xC3\xA9"
         "b",
         3, 3}, // backspace takes €
        {"\x1c", B_SHIFT_KEY,
         "a\xC3\xA9"
         "b",
         1, 3},                            // shift+left selects é
        {"x", 0, "axb", 2, 2},             // typing replaces it
        {"\x01", 0, "axb", 0, 0},          // Home
        {"\x7f", 0, "xb", 0, 0},           // Delete
        {"\x04", B_SHIFT_KEY, "xb", 0, 2}, // shift+End
        {"\xE2\x82\xAC", 0, "\xE2\x82\xAC", 3, 3},
        {"\x1d", 0, "\xE2\x82\xAC", 3, 3}, // right at the end
        {"\x1c", 0, "\xE2\x82\xAC", 0, 0},
        {"a", B_COMMAND_KEY | B_CONTROL_KEY, "\xE2\x82\xAC", 0, 3}, // Ctrl+A selects all
        {"a", 0, "a", 1, 1},
        {"\xE2\x82\xAC", 0, "a\xE2\x82\xAC", 4, 4},
        {"\x1c", 0, "a\xE2\x82\xAC", 1, 1}, // left from the end over €
        {"\x1d", 0, "a\xE2\x82\xAC", 4, 4},
        {"\x1c", B_SHIFT_KEY, "a\xE2\x82\xAC", 1, 4},
        {"\x1d", 0, "a\xE2\x82\xAC", 4, 4}, // right ends the selection at its end
        {"\x08", 0, "a", 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        Key(step.key, step.modifiers);
        EXPECT_EQ(TextOf(fName), step.text);
        int32 start;
        int32 finish;
        Selection(&start, &finish);
        EXPECT_EQ(start, step.selectionStart);
        EXPECT_EQ(finish, step.selectionEnd);
    }
}

TEST_F(TextControlTest, MouseSelectsByDragAndWordsByDoubleClick)
{
    fName->SetText("hello world");
    Show();
    BTextView* field = fName->TextView();
    // A double click selects the word it is on, from the start of the text to its end.
    const struct
    {
        int32 offset;
        int32 start;
        int32 finish;
    } words[] = {{2, 0, 5}, {0, 0, 5}, {4, 0, 5}, {8, 6, 11}, {6, 6, 11}, {11, 6, 11}};
    int32 start;
    int32 finish;
    for (const auto& word : words) {
        SCOPED_TRACE(word.offset);
        Click(field, AtOffset(word.offset), 2);
        Selection(&start, &finish);
        EXPECT_EQ(start, word.start);
        EXPECT_EQ(finish, word.finish);
    }

    Press(field, AtOffset(1));
    Drag(field, AtOffset(3));
    Drag(field, AtOffset(4));
    Release(field, AtOffset(4));
    Selection(&start, &finish);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(finish, 4);
    EXPECT_EQ(CurrentFocus(), field);
}

// A drag selection held past the field's edge scrolls on by itself, a character at a time,
// up to the end of the text (or back to its start), though the pointer no longer moves; it
// stops when the pointer comes back over the text and when the button is let go.
TEST_F(TextControlTest, ADragHeldPastTheEdgeScrollsOn)
{
    fName->SetText("alpha beta gamma delta epsilon zeta eta theta");
    Show();
    Focus(fName);
    Key("\x01"); // Home
    BTextView* field = fName->TextView();
    BRect bounds = BoundsOf(field);
    float y = AtOffset(0).y;
    int32 length = (int32)TextOf(fName).size();
    auto waitForSelection = [&](int32 wantedStart, int32 wantedFinish) {
        int32 start = -1;
        int32 finish = -1;
        // Generous: the ticks take about a second to cross the whole text.
        for (int i = 0; i < 400; i++) {
            Selection(&start, &finish);
            if (start == wantedStart && finish == wantedFinish)
                return true;
            snooze(50000);
        }
        ADD_FAILURE() << "the selection is " << start << " to " << finish << ", not " << wantedStart
                      << " to " << wantedFinish;
        return false;
    };

    Press(field, AtOffset(2));
    Drag(field, AtOffset(5));
    Drag(field, BPoint(bounds.right + 2, y));
    ASSERT_TRUE(waitForSelection(2, length)) << "held past the right edge";
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_LE(field->PointAt(length).x, field->TextRect().right + 1) << "the end is in view";
    fWindow->Unlock();

    Drag(field, BPoint(bounds.left, y));
    ASSERT_TRUE(waitForSelection(0, 2)) << "held past the left edge";

    // Back over the text the selection follows the pointer alone; let go, it stays.
    Drag(field, AtOffset(4));
    Release(field, AtOffset(4));
    snooze(300000);
    Idle();
    int32 start;
    int32 finish;
    Selection(&start, &finish);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(finish, 4);
}

// Text inserted by code at the caret goes before it: the caret, and the end that Shift and
// the arrows move the selection from, come after the new text.
TEST_F(TextControlTest, TextInsertedAtTheCaretGoesBeforeIt)
{
    fName->SetText("abcdef");
    Show();
    Focus(fName);
    ASSERT_TRUE(fWindow->Lock());
    BTextView* field = fName->TextView();
    field->Select(3, 3);
    field->Insert(3, "xy", 2);
    fWindow->Unlock();
    int32 start;
    int32 finish;
    Selection(&start, &finish);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(finish, 5);
    Type("z");
    EXPECT_EQ(TextOf(fName), "abcxyzdef");

    ASSERT_TRUE(fWindow->Lock());
    field->Insert(6, "12", 2);
    fWindow->Unlock();
    Key("\x1c", B_SHIFT_KEY);
    Selection(&start, &finish);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(finish, 8);
    Type("Q");
    EXPECT_EQ(TextOf(fName), "abcxyz1Qdef");
}

TEST_F(TextControlTest, DisabledControlTakesNoInputAndLeavesNavigation)
{
    fName->SetEnabled(false);
    Show();
    Click(fName->TextView(), AtOffset(0));
    EXPECT_NE(CurrentFocus(), fName->TextView());
    Focus(fOther);
    Key("\t");
    EXPECT_NE(CurrentFocus(), fName->TextView());
    EXPECT_EQ(FlagsOf(fName->TextView()) & B_NAVIGABLE, 0u);
    EXPECT_EQ(FlagsOf(fName) & B_NAVIGABLE, 0u);
}

TEST_F(TextControlTest, LongTextScrollsToKeepTheCaretInTheField)
{
    Show();
    Focus(fName);
    Type("a rather long name for a tab, longer than the field");
    ASSERT_TRUE(fWindow->Lock());
    BTextView* field = fName->TextView();
    BPoint caret = field->PointAt(field->TextLength());
    BRect text = field->TextRect();
    fWindow->Unlock();
    EXPECT_LE(caret.x, text.right + 1);
    EXPECT_GE(caret.x, text.left);
    Key("\x01"); // Home scrolls back
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(field->PointAt(0).x, text.left);
    fWindow->Unlock();
}

// The text view's editing calls, by code, on a view that is not in a window.
TEST(TextViewTest, InsertDeleteAndSelectKeepCharactersWhole)
{
    BTextView view(BRect(0, 0, 99, 15), "text", BRect(0, 0, 99, 15), B_FOLLOW_NONE, B_WILL_DRAW);
    view.SetText("h\xC3\xA9llo");
    EXPECT_EQ(view.TextLength(), 6);
    int32 start;
    int32 finish;
    view.GetSelection(&start, &finish);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(finish, 6);

    view.Select(2, 4); // 2 falls inside "é": moved back to its start
    view.GetSelection(&start, &finish);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(finish, 4);
    view.Delete();
    EXPECT_STREQ(view.Text(), "hlo");

    view.Insert(1, "EL", 2);
    EXPECT_STREQ(view.Text(), "hELlo");
    view.Delete(0, 1);
    EXPECT_STREQ(view.Text(), "ELlo");
    view.Select(100, -5);
    view.GetSelection(&start, &finish);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(finish, 4);
    view.Insert(NULL);
    view.SetText(NULL);
    EXPECT_EQ(view.TextLength(), 0);
    EXPECT_STREQ(view.Text(), "");
}

// Inserting moves the selection along with the characters it holds: text put before it or
// at the caret pushes it on, text put after it leaves it where it is.
TEST(TextViewTest, InsertMovesTheSelectionAlongWithItsText)
{
    const struct
    {
        int32 start;
        int32 finish;
        int32 at; // -1: at the selection, by Insert(text)
        const char* text;
        int32 newStart;
        int32 newFinish;
    } cases[] = {
        {3, 3, 3, "abcxydef", 5, 5},  {3, 3, -1, "abcxydef", 5, 5}, {3, 3, 0, "xyabcdef", 5, 5},
        {3, 3, 4, "abcdxyef", 3, 3},  {3, 3, 6, "abcdefxy", 3, 3},  {0, 0, 0, "xyabcdef", 2, 2},
        {1, 3, -1, "axybcdef", 3, 5}, {2, 4, 0, "xyabcdef", 4, 6},  {2, 4, 5, "abcdexyf", 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BTextView view(BRect(0, 0, 99, 15), "text", BRect(0, 0, 99, 15), B_FOLLOW_NONE,
                       B_WILL_DRAW);
        view.SetText("abcdef");
        view.Select(c.start, c.finish);
        if (c.at < 0)
            view.Insert("xy");
        else
            view.Insert(c.at, "xy", 2);
        EXPECT_STREQ(view.Text(), c.text);
        int32 start;
        int32 finish;
        view.GetSelection(&start, &finish);
        EXPECT_EQ(start, c.newStart);
        EXPECT_EQ(finish, c.newFinish);
    }
}

TEST_F(TextControlTest, TabbingIntoAFieldSelectsItsText)
{
    fOther->SetText("old");
    Show();
    Focus(fName);
    Key("\t");
    ASSERT_EQ(CurrentFocus(), fOther->TextView());
    Type("new");
    EXPECT_EQ(TextOf(fOther), "new");
}

// A field scrolled sideways draws each character where the field says it is: every "W" in
// full view shows ink, and the gaps between them stay clear, at the end of a long text, back
// at its start, and part way along.
TEST_F(TextControlTest, ScrolledTextIsDrawnWhereItsCharactersAre)
{
    Show();
    Focus(fName);
    std::string text;
    for (int i = 0; i < 20; i++)
        text += "W  ";
    Type(text.c_str());
    BTextView* field = fName->TextView();
    struct Case
    {
        const char* where;
        const char* key;
        int presses;
    } cases[] = {
        {"at the end", NULL, 0}, {"back at the start", "\x01", 1}, {"part way", "\x1d", 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        for (int i = 0; i < c.presses; i++)
            Key(c.key);
        ASSERT_TRUE(fWindow->Lock());
        BRect textRect = field->TextRect();
        int32 caret;
        field->GetSelection(&caret, NULL);
        float caretX = field->PointAt(caret).x;
        std::vector<float> edges;
        for (int32 offset = 0; offset <= field->TextLength(); offset++)
            edges.push_back(field->PointAt(offset).x);
        fWindow->Unlock();
        ASSERT_GT(edges.back() - edges.front(), textRect.Width()) << "the text is not too long";

        int32 checked = 0;
        for (size_t i = 0; i + 1 < edges.size(); i++) {
            float left = edges[i];
            float right = edges[i + 1] - 1;
            if (left < textRect.left || right > textRect.right)
                continue;
            bool isW = text[i] == 'W';
            int32 ink = 0;
            // A glyph's edge may bleed a pixel into its neighbours; the caret is ink too.
            for (float x = isW ? left : left + 1; x <= (isW ? right : right - 1); x++) {
                if (!isW && fabsf(x - caretX) <= 1)
                    continue;
                for (float y = textRect.top; y <= textRect.bottom; y++)
                    ink += IsDark(Pixel(field, BPoint(x, y))) ? 1 : 0;
            }
            if (isW)
                EXPECT_GT(ink, 0) << "no ink on the W at offset " << i;
            else
                EXPECT_EQ(ink, 0) << "ink in the gap at offset " << i;
            checked++;
        }
        EXPECT_GT(checked, 10);
    }
}

// Tabbing through fields selects the text of each in turn; only the field with the focus
// shows its selection, so that one field at most looks selected.
TEST_F(TextControlTest, OnlyTheFocusedFieldShowsItsSelection)
{
    BTextControl* third = new BTextControl(BRect(120, 165, 300, 0), "", "Third", "216", Code(2));
    fWindow->AddChild(third);
    fName->SetText("216");
    fOther->SetText("216");
    Show();
    BTextControl* fields[] = {fName, fOther, third};
    const rgb_color selection = BPrivate::ControlLook::Default().SelectionColor(0);
    auto selectedPixels = [&](BTextControl* control) {
        BView* field = control->TextView();
        BRect bounds = BoundsOf(field);
        int32 count = 0;
        for (float y = bounds.top; y <= bounds.bottom; y++) {
            for (float x = bounds.left; x <= bounds.right; x++) {
                rgb_color pixel = Pixel(field, BPoint(x, y));
                count += pixel.red == selection.red && pixel.green == selection.green &&
                                 pixel.blue == selection.blue
                             ? 1
                             : 0;
            }
        }
        return count;
    };
    Focus(fName);
    for (int32 focused : {1, 2, 0}) {
        Key("\t");
        ASSERT_EQ(CurrentFocus(), fields[focused]->TextView());
        for (int32 i = 0; i < 3; i++) {
            int32 selected = selectedPixels(fields[i]);
            if (i == focused)
                EXPECT_GT(selected, 10) << "field " << i << " has the focus";
            else
                EXPECT_EQ(selected, 0) << "field " << i << " with field " << focused << " focused";
        }
    }
}
