// The kit's archivable classes. This file lives with the Interface Kit, which knows the
// classes of both kits.
#include <KitInstantiation.h>

#include <cstring>

#include <Bitmap.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <Handler.h>
#include <ListItem.h>
#include <ListView.h>
#include <Looper.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Slider.h>
#include <TabView.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>

namespace {

// Pairs a class name with the function that makes an object of that class from an archive.
struct KitClass
{
    const char* name;
    instantiation_func instantiate;
};

// A name here has to match the one its Instantiate() checks in the archive, as "BListView" does in
// BListView::Instantiate(). A class without an entry is not found by the lookup below.
const KitClass kKitClasses[] = {
    {"BBitmap", BBitmap::Instantiate},
    {"BBox", BBox::Instantiate},
    {"BButton", BButton::Instantiate},
    {"BCheckBox", BCheckBox::Instantiate},
    {"BColorControl", BColorControl::Instantiate},
    {"BControl", BControl::Instantiate},
    {"BHandler", BHandler::Instantiate},
    {"BListView", BListView::Instantiate},
    {"BLooper", BLooper::Instantiate},
    {"BRadioButton", BRadioButton::Instantiate},
    {"BScrollBar", BScrollBar::Instantiate},
    {"BScrollView", BScrollView::Instantiate},
    {"BSlider", BSlider::Instantiate},
    {"BStringItem", BStringItem::Instantiate},
    {"BTab", BTab::Instantiate},
    {"BTabView", BTabView::Instantiate},
    {"BTextControl", BTextControl::Instantiate},
    {"BTextView", BTextView::Instantiate},
    {"BView", BView::Instantiate},
    {"BWindow", BWindow::Instantiate},
};

} // namespace

namespace BPrivate {

// Tries the entries in turn and compares whole names, upper and lower case included. The name must
// not be NULL, since strcmp() would read through it.
instantiation_func KitInstantiationFunction(const char* className)
{
    for (const KitClass& kitClass : kKitClasses) {
        if (strcmp(kitClass.name, className) == 0)
            return kitClass.instantiate;
    }
    // NULL stands for a name that has no entry.
    return NULL;
}

} // namespace BPrivate
