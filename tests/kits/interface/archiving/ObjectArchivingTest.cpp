// Archivable kit objects that are not views: rows, tabs, bitmaps and windows.
#include <Bitmap.h>
#include <Button.h>
#include <ListItem.h>
#include <TabView.h>
#include <Window.h>

#include <cstring>

#include "../containers/ContainerTesting.h"

namespace {

// Makes the copy through instantiate_object(), so the class comes from the archive itself, and the
// cast then checks that it is a Type. The caller owns the result. It is NULL after a failed check,
// so each caller asserts before using it.
template <typename Type>
Type* RoundTrip(const BArchivable& object, bool deep = true)
{
    BMessage archive;
    EXPECT_EQ(B_OK, object.Archive(&archive, deep));
    BArchivable* copy = instantiate_object(&archive);
    Type* typed = dynamic_cast<Type*>(copy);
    EXPECT_NE(nullptr, typed);
    // A copy of some other class is unreachable once this returns, so it is freed here; deleting
    // NULL does nothing.
    if (typed == NULL)
        delete copy;
    return typed;
}

} // namespace

TEST(ObjectArchivingTest, StringItemsKeepTheirTextAndState)
{
    struct Case
    {
        const char* text;
        bool selected;
        bool enabled;
        uint32 level;
        bool expanded;
    } cases[] = {
        {"plain", false, true, 0, true},
        {"selected", true, true, 0, true},
        {"disabled and nested", false, false, 3, false},
        {"", true, false, 1, true},
    };
    // The cases mix the flags and levels, so a field that is lost or swapped with another shows in
    // at least one row.
    for (const Case& c : cases) {
        BStringItem item(c.text, c.level, c.expanded);
        if (c.selected)
            item.Select();
        item.SetEnabled(c.enabled);
        BStringItem* copy = RoundTrip<BStringItem>(item);
        ASSERT_NE(nullptr, copy) << c.text;
        EXPECT_STREQ(c.text, copy->Text());
        EXPECT_EQ(c.selected, copy->IsSelected()) << c.text;
        EXPECT_EQ(c.enabled, copy->IsEnabled()) << c.text;
        EXPECT_EQ(c.level, copy->OutlineLevel()) << c.text;
        EXPECT_EQ(c.expanded, copy->IsExpanded()) << c.text;
        delete copy;
    }
    // A row without text stays without text.
    BStringItem empty(static_cast<const char*>(NULL));
    BStringItem* copy = RoundTrip<BStringItem>(empty);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(nullptr, copy->Text());
    delete copy;
}

TEST(ObjectArchivingTest, TabsKeepTheirPageWhenArchivedDeep)
{
    // The button is named "Page" and labelled "Press". The tab gets no label of its own, so the
    // "Page" expected below is the name of its view.
    BTab tab(new BButton(BRect(0, 0, 99, 19), "Page", "Press", NULL));
    tab.SetEnabled(false);
    BTab* copy = RoundTrip<BTab>(tab);
    ASSERT_NE(nullptr, copy);
    EXPECT_FALSE(copy->IsEnabled());
    ASSERT_NE(nullptr, dynamic_cast<BButton*>(copy->View()));
    EXPECT_STREQ("Page", copy->Label());
    delete copy;

    // A shallow archive leaves the page out, but being disabled is the tab's own state and still
    // has to come back.
    BTab* shallow = RoundTrip<BTab>(tab, false);
    ASSERT_NE(nullptr, shallow);
    EXPECT_EQ(nullptr, shallow->View());
    EXPECT_TRUE(shallow->IsEnabled() == false);
    delete shallow;
}

TEST(ObjectArchivingTest, BitmapsKeepTheirPixels)
{
    for (color_space space : {B_RGBA32, B_RGB32, B_CMAP8}) {
        // Bounds include both edges, so this is 7 by 5 pixels: 28 bytes of pixels a row in the
        // 32-bit spaces, 7 in B_CMAP8 before any padding.
        BBitmap bitmap(BRect(0, 0, 6, 4), space);
        ASSERT_EQ(B_OK, bitmap.InitCheck());
        uint8* bits = static_cast<uint8*>(bitmap.Bits());
        // The cast wraps at 256: byte 37 is 262, stored as 6. No value repeats within 256 bytes,
        // so shifted or swapped rows are noticed.
        for (int32 i = 0; i < bitmap.BitsLength(); i++)
            bits[i] = uint8(i * 7 + 3);
        BBitmap* copy = RoundTrip<BBitmap>(bitmap);
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(B_OK, copy->InitCheck());
        EXPECT_EQ(bitmap.Bounds(), copy->Bounds());
        EXPECT_EQ(space, copy->ColorSpace());
        EXPECT_EQ(bitmap.BytesPerRow(), copy->BytesPerRow());
        // Must hold before memcmp(), which would otherwise read past the end of a shorter copy.
        ASSERT_EQ(bitmap.BitsLength(), copy->BitsLength());
        EXPECT_EQ(0, memcmp(bitmap.Bits(), copy->Bits(), bitmap.BitsLength()));
        delete copy;
    }
}

// Each case spoils one field of a good archive. The object is still made, and the refusal shows
// only in InitCheck(). Ten pixels of 4 bytes need 40 bytes a row and 400 in all, so 10 bytes of
// data or a row of 4 bytes cannot fit.
TEST(ObjectArchivingTest, ABitmapArchiveThatDoesNotFitTogetherIsRefused)
{
    BBitmap bitmap(BRect(0, 0, 9, 9), B_RGBA32);
    BMessage archive;
    ASSERT_EQ(B_OK, bitmap.Archive(&archive));

    struct Case
    {
        const char* name;
        std::function<void(BMessage&)> spoil;
    } cases[] = {
        {"pixels missing", [](BMessage& m) { m.RemoveName("_data"); }},
        {"too few pixels",
         [](BMessage& m) {
             char few[10] = {};
             m.RemoveName("_data");
             m.AddData("_data", B_RAW_TYPE, few, sizeof(few));
         }},
        {"rows too short for the pixels", [](BMessage& m) { m.ReplaceInt32("_rowbytes", 4); }},
        {"no colour space", [](BMessage& m) { m.RemoveName("_cspace"); }},
        {"an invalid frame", [](BMessage& m) { m.ReplaceRect("_frame", BRect()); }},
        {"an enormous frame", [](BMessage& m) { m.ReplaceRect("_frame", BRect(0, 0, 1e9, 1e9)); }},
    };
    for (const Case& testCase : cases) {
        // Works on a fresh copy of the good archive, so the damage done by one case does not reach
        // the next.
        BMessage spoiled(archive);
        testCase.spoil(spoiled);
        BBitmap* copy = dynamic_cast<BBitmap*>(instantiate_object(&spoiled));
        ASSERT_NE(nullptr, copy) << testCase.name;
        EXPECT_EQ(B_BAD_VALUE, copy->InitCheck()) << testCase.name;
        delete copy;
    }
}

TEST(ObjectArchivingTest, WindowsComeBackHiddenWithTheirViews)
{
    BWindow* window = new BWindow(BRect(40, 50, 339, 249), "Archived", B_FLOATING_WINDOW_LOOK,
                                  B_FLOATING_APP_WINDOW_FEEL, B_NOT_ZOOMABLE | B_NOT_RESIZABLE);
    // The frame spans 299 by 199, inside these limits, so setting them gives no reason to resize
    // the window.
    window->SetSizeLimits(100, 500, 80, 400);
    window->SetPulseRate(250000);
    BButton* button = new BButton(BRect(10, 10, 109, 39), "go", "Go", new BMessage('tGO_'));
    window->AddChild(button);
    button->MakeDefault(true);
    BMessage archive;
    ASSERT_EQ(B_OK, window->Archive(&archive));
    // The original is gone before the copy is made, so nothing in the copy can lean on it. Quit()
    // also deletes the window, so there is no delete.
    window->Quit();

    BWindow* copy = dynamic_cast<BWindow*>(instantiate_object(&archive));
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->IsLocked());
    EXPECT_TRUE(copy->IsHidden());
    EXPECT_STREQ("Archived", copy->Title());
    EXPECT_STREQ("Archived", copy->Name());
    EXPECT_EQ(BRect(40, 50, 339, 249), copy->Frame());
    EXPECT_EQ(B_FLOATING_WINDOW_LOOK, copy->Look());
    EXPECT_EQ(B_FLOATING_APP_WINDOW_FEEL, copy->Feel());
    EXPECT_EQ(uint32(B_NOT_ZOOMABLE | B_NOT_RESIZABLE), copy->Flags());
    float minWidth, maxWidth, minHeight, maxHeight;
    copy->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
    EXPECT_EQ(100, minWidth);
    EXPECT_EQ(500, maxWidth);
    EXPECT_EQ(80, minHeight);
    EXPECT_EQ(400, maxHeight);
    EXPECT_EQ(250000, copy->PulseRate());
    ASSERT_EQ(1, copy->CountChildren());
    BButton* copiedButton = dynamic_cast<BButton*>(copy->FindView("go"));
    ASSERT_NE(nullptr, copiedButton);
    // The default button must be the copy's own child, found by name, as the original button went
    // with its window.
    EXPECT_EQ(copiedButton, copy->DefaultButton());
    copy->Quit();
}
