// Which kit classes have archive constructors, checked when the test builds: code written
// for the platform resolves its overloads the same way here. A class whose archive
// constructor is deleted cannot be made from a BMessage*, and its Archive() refuses.
#include <Alert.h>
#include <Application.h>
#include <Bitmap.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <ListItem.h>
#include <ListView.h>
#include <Menu.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Slider.h>
#include <TabView.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include <cstddef>
#include <type_traits>

#include "../containers/ContainerTesting.h"

namespace {

template <typename Type>
constexpr bool kArchivable =
    std::is_base_of_v<BArchivable, Type>&& std::is_constructible_v<Type, BMessage*>;

template <typename Type>
constexpr bool kRefusesArchives =
    std::is_base_of_v<BArchivable, Type> && !std::is_constructible_v<Type, BMessage*>;

static_assert(kArchivable<BHandler> && kArchivable<BLooper> && kArchivable<BWindow>);
static_assert(kArchivable<BView> && kArchivable<BControl> && kArchivable<BButton> &&
              kArchivable<BCheckBox> && kArchivable<BRadioButton> && kArchivable<BSlider> &&
              kArchivable<BColorControl> && kArchivable<BTextControl>);
static_assert(kArchivable<BBox> && kArchivable<BTextView> && kArchivable<BScrollBar> &&
              kArchivable<BScrollView> && kArchivable<BListView> && kArchivable<BTabView>);
// BListItem is abstract: its archive constructor is for the rows derived from it.
struct Row : public BListItem
{
    using BListItem::BListItem;
    void DrawItem(BView*, BRect, bool) override {}
};

static_assert(kArchivable<BTab> && kArchivable<Row> && kArchivable<BStringItem> &&
              kArchivable<BBitmap>);
static_assert(kRefusesArchives<BApplication> && kRefusesArchives<BAlert>);
static_assert(kRefusesArchives<BMenu> && kRefusesArchives<BPopUpMenu> &&
              kRefusesArchives<BMenuItem> && kRefusesArchives<BSeparatorItem>);

// BTab(BView*) and BTab(BMessage*) make a literal NULL ambiguous, as on the platform; the
// default argument is the form that builds on both.
static_assert(!std::is_constructible_v<BTab, std::nullptr_t>);
static_assert(std::is_default_constructible_v<BTab>);
static_assert(!std::is_constructible_v<BLooper, std::nullptr_t>);
static_assert(!std::is_constructible_v<BBitmap, std::nullptr_t>);

} // namespace

TEST(ArchiveConstructorsTest, ClassesThatAreNotArchivedRefuseToArchive)
{
    BMessage archive;
    EXPECT_EQ(B_NOT_ALLOWED, be_app->Archive(&archive));
    BAlert* alert = new BAlert("title", "text", "OK");
    EXPECT_EQ(B_NOT_ALLOWED, alert->Archive(&archive));
    alert->Quit();
    BPopUpMenu menu("menu");
    EXPECT_EQ(B_NOT_ALLOWED, menu.Archive(&archive));
    BMenuItem item("item", NULL);
    EXPECT_EQ(B_NOT_ALLOWED, item.Archive(&archive));
    EXPECT_TRUE(archive.IsEmpty());
}
