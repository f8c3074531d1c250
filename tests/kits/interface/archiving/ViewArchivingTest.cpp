// Views made again from their archives: each class's own state comes back, and the copy,
// attached to a window of its own, draws exactly what the original draws.
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <ListItem.h>
#include <ListView.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Slider.h>
#include <TabView.h>
#include <TextControl.h>
#include <TextView.h>

#include <functional>
#include <ostream>
#include <string>
#include <typeinfo>

#include "../containers/ContainerTesting.h"

namespace {

// Both windows use this frame, 400 by 250 pixels. The tab view case, reaching to (309, 209), fits
// inside; a larger view would have parts that cannot be compared.
const BRect kWindowFrame(100, 100, 499, 349);

// Deletes a list's rows: a list never frees them, and rows made from an archive are the
// caller's too.
void DeleteRows(BListView* list)
{
    if (list == NULL)
        return;
    // Goes from the last row to the first, so removing one does not move the rows still to come.
    for (int32 i = list->CountItems() - 1; i >= 0; i--)
        delete list->RemoveItem(i);
}

// Finds the list whether view is the list itself or a scroll view around it. Gives NULL for any
// other view and for NULL, which DeleteRows() accepts; a list nested deeper is not found.
BListView* ListIn(BView* view)
{
    BListView* list = dynamic_cast<BListView*>(view);
    if (list == NULL) {
        BScrollView* scroll = dynamic_cast<BScrollView*>(view);
        list = scroll != NULL ? dynamic_cast<BListView*>(scroll->Target()) : NULL;
    }
    return list;
}

rgb_color Color(uint8 red, uint8 green, uint8 blue)
{
    return make_color(red, green, blue);
}

// Keeps the two windows in which an original and its copy are compared. Views given to
// ExpectSamePixels() belong to those windows and go with them in TearDown(); a test that does not
// call it deletes its own views.
class ViewArchivingTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs after a failed assertion too. The windows are still NULL in tests that compare no
        // pixels.
        for (RecordingWindow* window : {fOriginalWindow, fCopyWindow}) {
            if (window != NULL && window->Lock()) {
                // Has to come before Quit(), which deletes the views: after that the rows could no
                // longer be reached through the list.
                DeleteRows(ListIn(window->Background()->ChildAt(0)));
                window->Quit();
            }
        }
    }

    // Archives view as deep asks and makes it again; the copy is of the same class.
    BView* RoundTrip(BView* view, bool deep = true)
    {
        // The caller gets a view without a parent and must attach or delete it. A failed check
        // does not stop here, so the result can be NULL.
        BMessage archive;
        EXPECT_EQ(B_OK, view->Archive(&archive, deep));
        BView* copy = dynamic_cast<BView*>(instantiate_object(&archive));
        EXPECT_NE(nullptr, copy);
        if (copy != NULL) {
            // The cast above would accept any view, so the exact classes are compared. The
            // std::string makes this compare the names' text and not two pointers.
            EXPECT_EQ(std::string(typeid(*view).name()), typeid(*copy).name());
        }
        return copy;
    }

    // Shows original and copy, each alone in a window of the same size at the same place,
    // and compares every pixel of the area they cover.
    void ExpectSamePixels(BView* original, BView* copy)
    {
        // Both windows go into the members first, so that TearDown() closes them even if an
        // assertion below leaves early.
        fOriginalWindow = new RecordingWindow(kWindowFrame);
        fCopyWindow = new RecordingWindow(kWindowFrame);
        fOriginalWindow->Background()->AddChild(original);
        fCopyWindow->Background()->AddChild(copy);
        fOriginalWindow->Show();
        fCopyWindow->Show();
        // Shown windows draw in their own threads, so pixels are read only once both windows have
        // nothing left to do.
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fOriginalWindow));
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fCopyWindow));

        BRect frame;
        BRect copyFrame;
        // The window's thread is running by now, so its views are read under its lock.
        ASSERT_TRUE(fOriginalWindow->Lock());
        frame = original->Frame();
        fOriginalWindow->Unlock();
        ASSERT_TRUE(fCopyWindow->Lock());
        copyFrame = copy->Frame();
        fCopyWindow->Unlock();
        EXPECT_EQ(frame, copyFrame);

        int32 differing = 0;
        BPoint first;
        // Both edges belong to the frame: a button at (10, 10, 109, 39) gives 100 by 30, or 3000
        // pixels. The original's frame is used for both windows, so a copy that has moved shows as
        // differing pixels too.
        for (float y = frame.top; y <= frame.bottom; y++) {
            for (float x = frame.left; x <= frame.right; x++) {
                rgb_color a = {};
                rgb_color b = {};
                ASSERT_EQ(B_OK, WindowTesting::ReadPixel(fOriginalWindow, BPoint(x, y), &a));
                ASSERT_EQ(B_OK, WindowTesting::ReadPixel(fCopyWindow, BPoint(x, y), &b));
                // The count goes up only for a differing pixel, as && stops before it otherwise.
                // With differences at (12, 10) and (13, 10), the first finds 0 and is remembered,
                // the second finds 1, and differing ends as 2.
                if (!SameColor(a, b) && differing++ == 0)
                    first = BPoint(x, y);
            }
        }
        EXPECT_EQ(0, differing) << "first at (" << first.x << ", " << first.y << ")";
    }

    RecordingWindow* fOriginalWindow = NULL;
    RecordingWindow* fCopyWindow = NULL;
};

// Each class with the state that its archive carries set away from the defaults, and what
// must be the same on the copy.
struct ViewCase
{
    // Also becomes the test's name, with other characters than letters and digits replaced, so two
    // cases must not end up with the same one.
    const char* name;
    // Called when the test runs, not when the table is set up, so no view exists before its test.
    // Each call gives a new view without a parent.
    std::function<BView*()> make;
    // Runs before either view is in a window. The pixels are compared afterwards, so a check that
    // changes the copy must set it back.
    std::function<void(BView* original, BView* copy)> expectSameState;
};

// Found by GoogleTest through the argument's namespace, so a failing case is reported by its name
// and not as the bytes of the struct.
void PrintTo(const ViewCase& testCase, std::ostream* stream)
{
    *stream << testCase.name;
}

// Lets a case write its check for its own class while the table holds one function type for all.
// The check is captured by value because the returned function outlives this call.
template <typename Type>
std::function<void(BView*, BView*)> As(std::function<void(Type*, Type*)> check)
{
    return [check](BView* original, BView* copy) {
        Type* typedCopy = dynamic_cast<Type*>(copy);
        // A failed assertion leaves only this lambda: the state check is skipped and the test goes
        // on to compare pixels.
        ASSERT_NE(nullptr, typedCopy);
        check(dynamic_cast<Type*>(original), typedCopy);
    };
}

// Compares what the controls share, against the original and not fixed values, so flags changed by
// the setters count too. Two NULL labels are equal to EXPECT_STREQ. The frame is left to
// ExpectSamePixels().
void ExpectSameControl(BControl* original, BControl* copy)
{
    EXPECT_STREQ(original->Label(), copy->Label());
    EXPECT_EQ(original->Value(), copy->Value());
    EXPECT_EQ(original->IsEnabled(), copy->IsEnabled());
    EXPECT_EQ(original->Command(), copy->Command());
    EXPECT_EQ(original->Flags(), copy->Flags());
}

// In each entry the first function makes the original and the second checks the copy. Values
// differ from the defaults where possible, since a field missing from the archive would otherwise
// go unnoticed.
const ViewCase kViewCases[] = {
    {"BView",
     [] {
         BView* view = new BView(BRect(10, 10, 209, 109), "plain", B_FOLLOW_ALL,
                                 B_WILL_DRAW | B_FRAME_EVENTS);
         view->SetViewColor(200, 30, 30);
         view->SetHighColor(1, 2, 3);
         view->SetLowColor(4, 5, 6);
         // Bold, larger and slanted: the copy's font is equal only if face, size and shear all
         // come back.
         BFont font(be_bold_font);
         font.SetSize(15);
         font.SetShear(100);
         view->SetFont(&font);
         view->SetPenSize(3);
         view->SetDrawingMode(B_OP_ALPHA);
         BView* child = new BView(BRect(20, 20, 59, 59), "child", B_FOLLOW_NONE, B_WILL_DRAW);
         child->SetViewColor(30, 200, 30);
         view->AddChild(child);
         BView* hidden = new BView(BRect(80, 20, 99, 39), "hidden", B_FOLLOW_NONE, B_WILL_DRAW);
         hidden->SetViewColor(0, 0, 250);
         // Hide() calls are counted, so the archive has to carry the number 2 and not just the
         // fact that the view is hidden.
         hidden->Hide();
         hidden->Hide();
         view->AddChild(hidden);
         return view;
     },
     [](BView* original, BView* copy) {
         EXPECT_EQ(original->Frame(), copy->Frame());
         EXPECT_STREQ("plain", copy->Name());
         EXPECT_EQ(original->ResizingMode(), copy->ResizingMode());
         EXPECT_EQ(original->Flags(), copy->Flags());
         EXPECT_TRUE(SameColor(original->ViewColor(), copy->ViewColor()));
         EXPECT_TRUE(SameColor(original->HighColor(), copy->HighColor()));
         EXPECT_TRUE(SameColor(original->LowColor(), copy->LowColor()));
         BFont originalFont, copyFont;
         original->GetFont(&originalFont);
         copy->GetFont(&copyFont);
         EXPECT_TRUE(originalFont == copyFont);
         EXPECT_EQ(3, copy->PenSize());
         EXPECT_EQ(B_OP_ALPHA, copy->DrawingMode());
         ASSERT_EQ(2, copy->CountChildren());
         EXPECT_STREQ("child", copy->ChildAt(0)->Name());
         BView* hidden = copy->FindView("hidden");
         ASSERT_NE(nullptr, hidden);
         EXPECT_TRUE(hidden->IsHidden());
         // Hidden twice: one Show() is not enough.
         hidden->Show();
         EXPECT_TRUE(hidden->IsHidden());
         hidden->Show();
         EXPECT_FALSE(hidden->IsHidden());
         // Back to two hides, as on the original. Left shown, the copy would draw a blue square
         // that the original does not have.
         hidden->Hide();
         hidden->Hide();
     }},
    {"BButton",
     [] {
         BButton* button = new BButton(BRect(10, 10, 109, 39), "ok", "Proceed",
                                       new BMessage('tOK_'), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
         // No window knows this button yet, so the button itself has to carry being the default
         // into its archive.
         button->MakeDefault(true);
         return button;
     },
     As<BButton>([](BButton* original, BButton* copy) {
         ExpectSameControl(original, copy);
         EXPECT_EQ(uint32('tOK_'), copy->Command());
         EXPECT_TRUE(copy->IsDefault());
         EXPECT_EQ(original->ResizingMode(), copy->ResizingMode());
     })},
    {"BCheckBox, on and disabled",
     [] {
         BCheckBox* box =
             new BCheckBox(BRect(10, 10, 159, 29), "clock", "Show clock", new BMessage('tCLK'));
         box->SetValue(B_CONTROL_ON);
         box->SetEnabled(false);
         return box;
     },
     As<BCheckBox>([](BCheckBox* original, BCheckBox* copy) {
         ExpectSameControl(original, copy);
         EXPECT_EQ(B_CONTROL_ON, copy->Value());
         EXPECT_FALSE(copy->IsEnabled());
         // Enabled again, it takes keyboard navigation as it did before it was disabled.
         copy->SetEnabled(true);
         EXPECT_NE(0u, copy->Flags() & B_NAVIGABLE);
         // Disabled again to match the original, or the two would be drawn differently.
         copy->SetEnabled(false);
     })},
    {"BRadioButton",
     [] {
         BRadioButton* radio =
             new BRadioButton(BRect(10, 10, 159, 29), "left", "Left edge", new BMessage('tLFT'));
         radio->SetValue(B_CONTROL_ON);
         return radio;
     },
     As<BRadioButton>([](BRadioButton* original, BRadioButton* copy) {
         ExpectSameControl(original, copy);
         EXPECT_EQ(B_CONTROL_ON, copy->Value());
     })},
    {"BBox with a text label",
     [] {
         BBox* box = new BBox(BRect(10, 10, 209, 109), "group", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                              B_WILL_DRAW, B_PLAIN_BORDER);
         box->SetLabel("Options");
         box->AddChild(new BCheckBox(BRect(10, 20, 150, 39), "inner", "Inner", NULL));
         return box;
     },
     As<BBox>([](BBox* original, BBox* copy) {
         EXPECT_STREQ("Options", copy->Label());
         EXPECT_EQ(B_PLAIN_BORDER, copy->Border());
         EXPECT_EQ(nullptr, copy->LabelView());
         // A text label is no child, so only the check box counts. With a label view, as in the
         // next case, the label is a child as well and the count is 2.
         ASSERT_EQ(1, copy->CountChildren());
         EXPECT_NE(nullptr, dynamic_cast<BCheckBox*>(copy->ChildAt(0)));
     })},
    {"BBox with a label view",
     [] {
         BBox* box = new BBox(BRect(10, 10, 209, 109), "group");
         box->AddChild(new BButton(BRect(10, 30, 100, 50), "inner", "Inner", NULL));
         box->SetLabel(new BCheckBox(BRect(0, 0, 120, 19), "switch", "Enabled", NULL));
         return box;
     },
     As<BBox>([](BBox* original, BBox* copy) {
         EXPECT_EQ(nullptr, copy->Label());
         // The button was added before the label, so the copy must know which of its two children
         // is the label and not just take the first.
         BCheckBox* label = dynamic_cast<BCheckBox*>(copy->LabelView());
         ASSERT_NE(nullptr, label);
         EXPECT_STREQ("Enabled", label->Label());
         EXPECT_EQ(2, copy->CountChildren());
     })},
    {"BSlider",
     [] {
         BSlider* slider = new BSlider(BRect(10, 10, 259, 59), "size", "Size", new BMessage('tSLD'),
                                       10, 90, B_TRIANGLE_THUMB);
         // Between 10 and 90 the value 70 lies at (70 - 10) / (90 - 10), three quarters of the
         // way. If the limits were lost the thumb would be drawn elsewhere.
         slider->SetValue(70);
         slider->SetLimitLabels("Small", "Large");
         slider->SetHashMarks(B_HASH_MARKS_BOTH);
         slider->SetHashMarkCount(5);
         slider->SetKeyIncrementValue(5);
         slider->SetSnoozeAmount(40000);
         slider->SetModificationMessage(new BMessage('tMOD'));
         rgb_color fill = Color(200, 0, 0);
         slider->UseFillColor(true, &fill);
         slider->SetBarColor(Color(90, 90, 160));
         slider->SetBarThickness(9);
         return slider;
     },
     As<BSlider>([](BSlider* original, BSlider* copy) {
         ExpectSameControl(original, copy);
         int32 minimum, maximum;
         copy->GetLimits(&minimum, &maximum);
         EXPECT_EQ(10, minimum);
         EXPECT_EQ(90, maximum);
         EXPECT_EQ(70, copy->Value());
         EXPECT_STREQ("Small", copy->MinLimitLabel());
         EXPECT_STREQ("Large", copy->MaxLimitLabel());
         EXPECT_EQ(B_HASH_MARKS_BOTH, copy->HashMarks());
         EXPECT_EQ(5, copy->HashMarkCount());
         EXPECT_EQ(5, copy->KeyIncrementValue());
         EXPECT_EQ(40000, copy->SnoozeAmount());
         EXPECT_EQ(B_TRIANGLE_THUMB, copy->Style());
         ASSERT_NE(nullptr, copy->ModificationMessage());
         // Separate from the message 'tSLD', which ExpectSameControl() checks through Command();
         // the two must not be mixed up.
         EXPECT_EQ(uint32('tMOD'), copy->ModificationMessage()->what);
         rgb_color fill;
         EXPECT_TRUE(copy->FillColor(&fill));
         EXPECT_TRUE(SameColor(Color(200, 0, 0), fill));
         EXPECT_TRUE(SameColor(Color(90, 90, 160), copy->BarColor()));
         EXPECT_EQ(9, copy->BarThickness());
     })},
    {"BSlider, vertical",
     [] {
         BSlider* slider =
             new BSlider(BRect(10, 10, 69, 209), "level", "Level", NULL, 0, 10, B_VERTICAL);
         // Fill colour, limit labels and message stay unset here, so this case checks that what
         // the original lacks does not appear on the copy.
         slider->SetValue(3);
         return slider;
     },
     As<BSlider>([](BSlider* original, BSlider* copy) {
         EXPECT_EQ(B_VERTICAL, copy->Orientation());
         EXPECT_EQ(3, copy->Value());
         rgb_color fill;
         // The result tells whether a fill colour is in use; the colour itself is not looked at
         // here.
         EXPECT_FALSE(copy->FillColor(&fill));
         EXPECT_EQ(nullptr, copy->MinLimitLabel());
     })},
    {"BColorControl",
     [] {
         BColorControl* control =
             new BColorControl(BPoint(10, 10), B_CELLS_32x8, 6, "color", new BMessage('tCOL'));
         // The three parts differ, so exchanged ones would be noticed: 120 is the green part and
         // must be the text of the green field below.
         control->SetValue(Color(10, 120, 240));
         return control;
     },
     As<BColorControl>([](BColorControl* original, BColorControl* copy) {
         ExpectSameControl(original, copy);
         EXPECT_TRUE(SameColor(Color(10, 120, 240), copy->ValueAsColor()));
         EXPECT_EQ(B_CELLS_32x8, copy->Layout());
         EXPECT_EQ(6, copy->CellSize());
         // Its three fields, made anew: none came twice.
         ASSERT_EQ(3, copy->CountChildren());
         BTextControl* green = dynamic_cast<BTextControl*>(copy->FindView("_green"));
         ASSERT_NE(nullptr, green);
         EXPECT_STREQ("120", green->Text());
     })},
    {"BTextControl",
     [] {
         BTextControl* control = new BTextControl(BRect(10, 10, 249, 29), "name",
                                                  "Name:", "Vantrel", new BMessage('tTXT'));
         control->SetDivider(70);
         control->SetAlignment(B_ALIGN_RIGHT, B_ALIGN_CENTER);
         control->SetModificationMessage(new BMessage('tMOD'));
         return control;
     },
     As<BTextControl>([](BTextControl* original, BTextControl* copy) {
         ExpectSameControl(original, copy);
         EXPECT_STREQ("Vantrel", copy->Text());
         EXPECT_EQ(70, copy->Divider());
         alignment label, text;
         copy->GetAlignment(&label, &text);
         EXPECT_EQ(B_ALIGN_RIGHT, label);
         EXPECT_EQ(B_ALIGN_CENTER, text);
         ASSERT_NE(nullptr, copy->ModificationMessage());
         EXPECT_EQ(uint32('tMOD'), copy->ModificationMessage()->what);
         // One field, which takes the keyboard navigation, not the control.
         EXPECT_EQ(1, copy->CountChildren());
         // The only child is the field that the control itself uses, so no second one was added
         // from the archive.
         EXPECT_EQ(copy->TextView(), copy->ChildAt(0));
         EXPECT_NE(0u, copy->TextView()->Flags() & B_NAVIGABLE);
         EXPECT_EQ(0u, copy->Flags() & B_NAVIGABLE);
     })},
    {"BTextControl, disabled",
     [] {
         BTextControl* control =
             new BTextControl(BRect(10, 10, 249, 29), "off", "Off:", "grey", NULL);
         control->SetEnabled(false);
         return control;
     },
     As<BTextControl>([](BTextControl* original, BTextControl* copy) {
         EXPECT_FALSE(copy->IsEnabled());
         // Disabling a text control reaches its field, which is then neither editable nor
         // navigable. Enabling it must give both back to the field, while the control itself stays
         // out of keyboard navigation.
         EXPECT_FALSE(copy->TextView()->IsEditable());
         EXPECT_EQ(0u, copy->TextView()->Flags() & B_NAVIGABLE);
         copy->SetEnabled(true);
         EXPECT_TRUE(copy->TextView()->IsEditable());
         EXPECT_NE(0u, copy->TextView()->Flags() & B_NAVIGABLE);
         EXPECT_EQ(0u, copy->Flags() & B_NAVIGABLE);
         // The original is still disabled, and the pixels are compared next.
         copy->SetEnabled(false);
     })},
    {"BTextView",
     [] {
         BTextView* view = new BTextView(BRect(10, 10, 209, 29), "text", BRect(2, 2, 197, 17),
                                         B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
         view->SetText("archived text");
         // Offsets count from 0 and the end is not included: 3 to 8 selects the five letters
         // "hived" of "archived".
         view->Select(3, 8);
         view->SetAlignment(B_ALIGN_RIGHT);
         view->MakeEditable(false);
         return view;
     },
     As<BTextView>([](BTextView* original, BTextView* copy) {
         EXPECT_STREQ("archived text", copy->Text());
         int32 start, finish;
         copy->GetSelection(&start, &finish);
         EXPECT_EQ(3, start);
         EXPECT_EQ(8, finish);
         EXPECT_EQ(B_ALIGN_RIGHT, copy->Alignment());
         EXPECT_FALSE(copy->IsEditable());
         EXPECT_EQ(BRect(2, 2, 197, 17), copy->TextRect());
     })},
    {"BScrollBar",
     [] {
         BScrollBar* bar =
             new BScrollBar(BRect(10, 10, 209, 23), "bar", NULL, 0, 500, B_HORIZONTAL);
         bar->SetValue(120);
         // A quarter is exact in binary, so the copy can be compared with EXPECT_EQ and no
         // tolerance.
         bar->SetProportion(0.25f);
         bar->SetSteps(4, 40);
         return bar;
     },
     As<BScrollBar>([](BScrollBar* original, BScrollBar* copy) {
         float minimum, maximum, small, big;
         copy->GetRange(&minimum, &maximum);
         EXPECT_EQ(0, minimum);
         EXPECT_EQ(500, maximum);
         EXPECT_EQ(120, copy->Value());
         EXPECT_EQ(0.25f, copy->Proportion());
         copy->GetSteps(&small, &big);
         EXPECT_EQ(4, small);
         EXPECT_EQ(40, big);
         EXPECT_EQ(B_HORIZONTAL, copy->Orientation());
         // The bar was made without a target, so the copy must not have one either.
         EXPECT_EQ(nullptr, copy->Target());
     })},
    {"BListView",
     [] {
         BListView* list =
             new BListView(BRect(10, 10, 159, 159), "rows", B_MULTIPLE_SELECTION_LIST);
         for (const char* text : {"Left", "Top", "Right", "Bottom", "Hidden"})
             list->AddItem(new BStringItem(text));
         list->ItemAt(4)->SetEnabled(false);
         list->Select(1);
         // The second argument extends the selection; without it row 1 would be deselected. Rows 1
         // and 3 are then selected, and asking for a third selected row gives -1.
         list->Select(3, true);
         list->SetSelectionMessage(new BMessage('tSEL'));
         list->SetInvocationMessage(new BMessage('tINV'));
         return list;
     },
     As<BListView>([](BListView* original, BListView* copy) {
         EXPECT_EQ(B_MULTIPLE_SELECTION_LIST, copy->ListType());
         ASSERT_EQ(5, copy->CountItems());
         for (int32 i = 0; i < 5; i++) {
             BStringItem* item = dynamic_cast<BStringItem*>(copy->ItemAt(i));
             ASSERT_NE(nullptr, item);
             EXPECT_STREQ(static_cast<BStringItem*>(original->ItemAt(i))->Text(), item->Text());
             // The copy needs rows of its own. TearDown() deletes the rows of both lists, so a
             // shared row would be deleted twice.
             EXPECT_NE(original->ItemAt(i), item);
         }
         EXPECT_FALSE(copy->ItemAt(4)->IsEnabled());
         EXPECT_EQ(1, copy->CurrentSelection(0));
         EXPECT_EQ(3, copy->CurrentSelection(1));
         EXPECT_EQ(-1, copy->CurrentSelection(2));
         EXPECT_EQ(uint32('tSEL'), copy->SelectionCommand());
         EXPECT_EQ(uint32('tINV'), copy->InvocationCommand());
     })},
    {"BScrollView around a list",
     [] {
         BListView* list = new BListView(BRect(10, 10, 149, 99), "rows");
         for (int32 i = 0; i < 30; i++)
             list->AddItem(new BStringItem(("Tab " + std::to_string(i)).c_str()));
         // No horizontal bar but a vertical one, so the copy is checked for a bar that must exist
         // and one that must not. The list becomes the target, through which ListIn() finds the
         // rows to delete.
         return new BScrollView("scroll", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true,
                                B_FANCY_BORDER);
     },
     As<BScrollView>([](BScrollView* original, BScrollView* copy) {
         BListView* list = dynamic_cast<BListView*>(copy->Target());
         ASSERT_NE(nullptr, list);
         EXPECT_EQ(30, list->CountItems());
         // The target, then the one bar, made anew and scrolling the new target.
         EXPECT_EQ(2, copy->CountChildren());
         EXPECT_EQ(list, copy->ChildAt(0));
         BScrollBar* bar = copy->ScrollBar(B_VERTICAL);
         ASSERT_NE(nullptr, bar);
         EXPECT_EQ(list, bar->Target());
         EXPECT_EQ(nullptr, copy->ScrollBar(B_HORIZONTAL));
         EXPECT_EQ(B_FANCY_BORDER, copy->Border());
     })},
    {"BTabView",
     [] {
         BTabView* tabs = new BTabView(BRect(10, 10, 309, 209), "tabs", B_WIDTH_FROM_LABEL);
         // The pages take the size of the container in which the tab view shows them.
         BRect page = tabs->ContainerView()->Bounds();
         BView* first = new BView(page, "First", B_FOLLOW_ALL, B_WILL_DRAW);
         first->SetViewColor(250, 0, 0);
         BBox* second = new BBox(page, "Second page");
         second->AddChild(new BCheckBox(BRect(10, 10, 150, 29), "check", "Check", NULL));
         BView* third = new BView(page, "Third", B_FOLLOW_ALL, B_WILL_DRAW);
         tabs->AddTab(first);
         tabs->AddTab(second);
         tabs->AddTab(third);
         tabs->TabAt(2)->SetEnabled(false);
         tabs->SetTabHeight(30);
         // Not the first tab, so a copy that merely starts at tab 0 fails the check.
         tabs->Select(1);
         return tabs;
     },
     As<BTabView>([](BTabView* original, BTabView* copy) {
         ASSERT_EQ(3, copy->CountTabs());
         EXPECT_STREQ("First", copy->TabAt(0)->Label());
         EXPECT_STREQ("Second page", copy->TabAt(1)->Label());
         EXPECT_EQ(1, copy->Selection());
         EXPECT_FALSE(copy->TabAt(2)->IsEnabled());
         EXPECT_EQ(30, copy->TabHeight());
         EXPECT_EQ(B_WIDTH_FROM_LABEL, copy->TabWidth());
         // The pages in one container, only the selected one shown.
         EXPECT_EQ(1, copy->CountChildren());
         EXPECT_EQ(3, copy->ContainerView()->CountChildren());
         EXPECT_TRUE(copy->ViewForTab(0)->IsHidden());
         EXPECT_FALSE(copy->ViewForTab(1)->IsHidden());
         EXPECT_EQ(1, copy->ViewForTab(1)->CountChildren());
         // Selecting another tab must show its page, which proves that the tabs and pages still
         // belong together. Tab 1 is selected again below because the original shows that page.
         copy->Select(0);
         EXPECT_FALSE(copy->ViewForTab(0)->IsHidden());
         copy->Select(1);
     })},
};

// Adds the parameter in a class of its own, so the TEST_F tests on the base run once and not for
// every entry of the table.
class EachViewClass : public ViewArchivingTest, public ::testing::WithParamInterface<ViewCase>
{
};

} // namespace

// The order matters: the state is checked while both views are without a window, then
// ExpectSamePixels() hands them to the windows that TearDown() closes. Neither view is deleted
// here.
TEST_P(EachViewClass, ComesBackWithItsStateAndDrawsTheSame)
{
    const ViewCase& testCase = GetParam();
    BView* original = testCase.make();
    BView* copy = RoundTrip(original);
    ASSERT_NE(nullptr, copy);
    testCase.expectSameState(original, copy);
    ExpectSamePixels(original, copy);
}

INSTANTIATE_TEST_SUITE_P(ViewArchivingTest, EachViewClass, ::testing::ValuesIn(kViewCases),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores here:
                             // "BCheckBox, on and disabled" becomes "BCheckBox__on_and_disabled".
                             // The cast is needed because isalnum() is undefined for negative char
                             // values.
                             for (const char* c = info.param.name; *c != '\0'; c++)
                                 name += isalnum((unsigned char)*c) ? *c : '_';
                             return name;
                         });

TEST_F(ViewArchivingTest, AShallowArchiveLeavesOwnedObjectsOut)
{
    BView* view = new BView(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, B_WILL_DRAW);
    view->AddChild(new BView(BRect(0, 0, 9, 9), "child", B_FOLLOW_NONE, B_WILL_DRAW));
    BView* copy = RoundTrip(view, false);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(0, copy->CountChildren());
    // Neither view was given to a window, so the test deletes both itself; the child goes with its
    // parent.
    delete copy;
    delete view;

    BListView* list = new BListView(BRect(0, 0, 99, 99), "rows");
    BStringItem row("row");
    list->AddItem(&row);
    BListView* listCopy = dynamic_cast<BListView*>(RoundTrip(list, false));
    ASSERT_NE(nullptr, listCopy);
    EXPECT_EQ(0, listCopy->CountItems());
    delete listCopy;
    // Takes out the row, which lives on the stack and must not be freed, before the list is
    // deleted.
    list->MakeEmpty();
    delete list;

    BTextControl* control = new BTextControl(BRect(0, 0, 99, 19), "text", "Label", "text", NULL);
    BTextControl* controlCopy = dynamic_cast<BTextControl*>(RoundTrip(control, false));
    ASSERT_NE(nullptr, controlCopy);
    // The field is the control's own: it is there with or without a deep archive.
    EXPECT_STREQ("text", controlCopy->Text());
    EXPECT_EQ(1, controlCopy->CountChildren());
    delete controlCopy;
    delete control;
}

// The children that a kit view makes for itself stay out of its archive: its archive
// constructor makes them again.
TEST_F(ViewArchivingTest, PartsAreNotArchived)
{
    // Becomes the target, and so a child, of the scroll view below, and is deleted along with it.
    BListView* list = new BListView(BRect(0, 0, 99, 99), "target");
    // Only children that the caller supplied count as archived. The scroll view has its target and
    // two bars, but 1 is expected: the bars are its own parts.
    struct Case
    {
        const char* name;
        BView* view;
        int32 archivedChildren;
    } cases[] = {
        {"text control", new BTextControl(BRect(0, 0, 99, 19), "t", "Label", "text", NULL), 0},
        {"colour control", new BColorControl(BPoint(0, 0), B_CELLS_32x8, 4, "c"), 0},
        {"scroll view", new BScrollView("s", list, B_FOLLOW_NONE, 0, true, true), 1},
        {"tab view", new BTabView(BRect(0, 0, 99, 99), "tabs"), 0},
    };
    for (const Case& testCase : cases) {
        BMessage archive;
        ASSERT_EQ(B_OK, testCase.view->Archive(&archive));
        type_code type;
        // Starts at 0 for the views whose archive has no "_views" field at all.
        int32 count = 0;
        archive.GetInfo("_views", &type, &count);
        EXPECT_EQ(testCase.archivedChildren, count) << testCase.name;
        delete testCase.view;
    }
}

// A button is a BView by inheritance, yet BView::Instantiate() must refuse its archive: the class
// named there decides, not the base classes. BCheckBox, another control, refuses it as well.
TEST_F(ViewArchivingTest, AnArchiveOfOneClassIsNotTakenForAnother)
{
    BButton button(BRect(0, 0, 99, 19), "button", "Button", NULL);
    BMessage archive;
    ASSERT_EQ(B_OK, button.Archive(&archive));
    EXPECT_EQ(NULL, BView::Instantiate(&archive));
    EXPECT_EQ(NULL, BCheckBox::Instantiate(&archive));
    BArchivable* made = BButton::Instantiate(&archive);
    EXPECT_NE(nullptr, dynamic_cast<BButton*>(made));
    delete made;
}

// The archive is written by hand with three children, of which only the last can be made. It
// stands last so that the test also shows that the two before it do not end the loop.
TEST_F(ViewArchivingTest, ChildrenThatCannotBeMadeAreSkipped)
{
    BMessage archive;
    archive.AddString(B_CLASS_FIELD, "BView");
    archive.AddRect("_frame", BRect(0, 0, 49, 49));
    BMessage unknown;
    // No class has this name, so there is nothing that could make the object.
    unknown.AddString(B_CLASS_FIELD, "NoSuchView");
    archive.AddMessage("_views", &unknown);
    // A window is archivable but is no view.
    BMessage window;
    window.AddString(B_CLASS_FIELD, "BWindow");
    archive.AddMessage("_views", &window);
    BMessage child;
    child.AddString(B_CLASS_FIELD, "BButton");
    // Carries a class and a label but no frame: fields left out must not keep the button from
    // being made.
    child.AddString("_label", "Kept");
    archive.AddMessage("_views", &child);

    BView* view = dynamic_cast<BView*>(instantiate_object(&archive));
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(1, view->CountChildren());
    BButton* button = dynamic_cast<BButton*>(view->ChildAt(0));
    ASSERT_NE(nullptr, button);
    EXPECT_STREQ("Kept", button->Label());
    // The skipped children must not spoil the parent either, which keeps the frame from its
    // archive.
    EXPECT_EQ(BRect(0, 0, 49, 49), view->Frame());
    delete view;
}
