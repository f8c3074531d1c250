/*
 * Fills one window with samples of the Interface Kit's controls and prints a line to standard
 * output when one of them is used. The constructor adds a background view first and then lets the
 * build methods hang the controls on it. Controls, list, menu items and the alert send their
 * messages to the window, where MessageReceived() prints them through _Report(), does what the
 * message asks for, and finally tells an optional observer which message it was. The pop-up menu
 * is built once, opened by a button or a right click, and belongs to the window until its
 * destructor.
 */
#include "GalleryWindow.h"

#include <cstdio>
#include <vector>

#include <Alert.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <Invoker.h>
#include <ListView.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <RadioButton.h>
#include <ScrollView.h>
#include <Slider.h>
#include <TabView.h>
#include <TextControl.h>

namespace {

// The observer is told only the message code, so check boxes on the tab pages have a code of their
// own to be told apart from those beside them. Menu items have three codes because
// MessageReceived() treats them differently: report only, switch the mark, or close.
enum
{
    kCheckBoxChanged = 'gchk',
    kRadioChosen = 'grad',
    kButtonPressed = 'gbtn',
    kShowAlert = 'galt',
    kAlertAnswered = 'gans',
    kSliderMoved = 'gsld',
    kColorChosen = 'gcol',
    kTextChanged = 'gtxt',
    kListSelection = 'glse',
    kListInvoked = 'glin',
    kTabCheckBoxChanged = 'gtck',
    kShowMenu = 'gmnu',
    kMenuItemChosen = 'gmit',
    kMenuSwitchChosen = 'gmsw',
    kMenuCloseChosen = 'gmcl'
};

// Where the menu button sits: below the colour control, above the tabs.
const BRect kMenuButtonFrame(300, 226, 440, 250);

const float kWindowWidth = 600;
const float kWindowHeight = 450;

const char* const kPlanets[] = {"Mercury", "Venus",  "Earth",    "Mars",  "Jupiter",
                                "Saturn",  "Uranus", "Neptune",  "Pluto", "Ceres",
                                "Eris",    "Haumea", "Makemake", "Sedna"};

BRect CenteredFrame()
{
    // A BRect's right and bottom edges are inclusive, so the window covers 601 by 451 pixels, from
    // (100, 80) to (700, 530).
    return BRect(100, 80, 100 + kWindowWidth, 80 + kWindowHeight);
}

// The frame is in the parent's coordinates, and the label doubles as the view's name. SetValue()
// sends no message, so setting up the initial state prints nothing.
BCheckBox* AddCheckBox(BView* parent, BRect frame, const char* label, bool on, bool enabled,
                       uint32 what = kCheckBoxChanged)
{
    BCheckBox* box = new BCheckBox(frame, label, label, new BMessage(what));
    box->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
    box->SetEnabled(enabled);
    parent->AddChild(box);
    return box;
}

BBox* AddBox(BView* parent, BRect frame, const char* label, border_style border)
{
    BBox* box = new BBox(frame, label, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                         B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, border);
    box->SetLabel(label);
    parent->AddChild(box);
    return box;
}

// The window's background: a right click on it opens the pop-up menu where it was made.
class GalleryBackground : public BView
{
public:
    explicit GalleryBackground(BRect frame) : BView(frame, "background", B_FOLLOW_ALL, B_WILL_DRAW)
    {
        SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    }

    void MouseDown(BPoint where) override
    {
        // Stays 0 when the message carries no "buttons" field, and the click is then ignored like
        // one with another button.
        int32 buttons = 0;
        Window()->CurrentMessage()->FindInt32("buttons", &buttons);
        if ((buttons & B_SECONDARY_MOUSE_BUTTON) == 0)
            return;
        // The click arrives in the view's coordinates while OpenMenu() takes screen coordinates.
        if (GalleryWindow* window = dynamic_cast<GalleryWindow*>(Window()))
            window->OpenMenu(ConvertToScreen(where));
    }
};

} // namespace

GalleryWindow::GalleryWindow(bool quitApplication)
    : BWindow(CenteredFrame(), "Kit Gallery", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fFirstCheckBox(NULL), fList(NULL), fTabs(NULL), fMenu(NULL), fObserver(NULL),
      fObserverCookie(NULL), fQuitApplication(quitApplication), fPrinting(true)
{
    // This has to be the window's first child: the build methods that follow fetch it with
    // ChildAt(0).
    AddChild(new GalleryBackground(Bounds()));
    _BuildControls();
    _BuildBoxes();
    _BuildListAndTabs();
    _BuildMenu();
}

// Frees what the view tree does not own. The window's views, the list among them, go with
// BWindow's destructor, but a BListView does not delete its items and the pop-up menu was never
// added to the window.
GalleryWindow::~GalleryWindow()
{
    // The pointers are gathered before MakeEmpty(), which only forgets them. The rows are deleted
    // once the list no longer refers to them.
    std::vector<BListItem*> rows;
    for (int32 i = 0; i < fList->CountItems(); i++)
        rows.push_back(fList->ItemAt(i));
    fList->MakeEmpty();
    for (BListItem* row : rows)
        delete row;
    delete fMenu;
}

// Frames inside a box are relative to that box, while the boxes themselves are placed in the
// background's coordinates. The controls set no target, so their messages go to the window they
// are attached to.
void GalleryWindow::_BuildControls()
{
    BView* background = ChildAt(0);

    BBox* checks = AddBox(background, BRect(10, 8, 190, 122), "Check boxes", B_FANCY_BORDER);
    fFirstCheckBox = AddCheckBox(checks, BRect(10, 22, 170, 40), "Auto-Hide", false, true);
    AddCheckBox(checks, BRect(10, 44, 170, 62), "Always on top", true, true);
    AddCheckBox(checks, BRect(10, 66, 170, 84), "Disabled", false, false);
    AddCheckBox(checks, BRect(10, 88, 170, 106), "Disabled and on", true, false);

    BBox* radios = AddBox(background, BRect(200, 8, 350, 122), "Radio buttons", B_FANCY_BORDER);
    const char* const edges[] = {"Top", "Bottom", "Left", "Right"};
    for (int i = 0; i < 4; i++) {
        // Rows are 22 pixels apart, like the check boxes to the left: for i = 2 the button runs
        // from 22 + 44 = 66 to 40 + 44 = 84. Radio buttons with the same parent exclude one
        // another, so the box is what makes these four a group.
        BRadioButton* radio = new BRadioButton(BRect(10, 22 + i * 22, 140, 40 + i * 22), edges[i],
                                               edges[i], new BMessage(kRadioChosen));
        // Index 1 is "Bottom", the same edge that _BuildMenu() marks in its submenu.
        radio->SetValue(i == 1 ? B_CONTROL_ON : B_CONTROL_OFF);
        radios->AddChild(radio);
    }

    BBox* buttons = AddBox(background, BRect(360, 8, 590, 122), "Buttons", B_FANCY_BORDER);
    buttons->AddChild(
        new BButton(BRect(12, 26, 110, 50), "button", "Button", new BMessage(kButtonPressed)));
    BButton* defaultButton =
        new BButton(BRect(120, 26, 218, 50), "default", "Default", new BMessage(kButtonPressed));
    buttons->AddChild(defaultButton);
    // The button already hangs in the window here, through its box and the background, so
    // MakeDefault() can make it the window's default button.
    defaultButton->MakeDefault(true);
    BButton* disabled =
        new BButton(BRect(12, 70, 110, 94), "disabled", "Disabled", new BMessage(kButtonPressed));
    disabled->SetEnabled(false);
    buttons->AddChild(disabled);
    // The bytes E2 80 A6 are the ellipsis in UTF-8.
    buttons->AddChild(new BButton(BRect(120, 70, 218, 94), "alert",
                                  "Alert"
                                  "\xe2\x80\xa6",
                                  new BMessage(kShowAlert)));

    background->AddChild(new BButton(kMenuButtonFrame, "menu",
                                     "Pop-up menu"
                                     "\xe2\x80\xa6",
                                     new BMessage(kShowMenu)));

    BSlider* slider = new BSlider(BRect(10, 130, 290, 129), "slider", "Delay (seconds)",
                                  new BMessage(kSliderMoved), 0, 10, B_TRIANGLE_THUMB);
    slider->SetHashMarks(B_HASH_MARKS_BOTTOM);
    // Values 0 to 10 are eleven steps counting both ends, so there is one mark per whole second.
    slider->SetHashMarkCount(11);
    slider->SetLimitLabels("0", "10");
    slider->SetValue(3);
    background->AddChild(slider);

    BTextControl* text = new BTextControl(BRect(300, 134, 590, 152), "name", "Tab Name",
                                          "Kit gallery", new BMessage(kTextChanged));
    // The label gets the left 70 pixels of the control, and the text field the rest.
    text->SetDivider(70);
    background->AddChild(text);

    BColorControl* color =
        new BColorControl(BPoint(300, 166), B_CELLS_32x8, 6, "color", new BMessage(kColorChosen));
    color->SetValue(make_color(51, 102, 152));
    background->AddChild(color);
}

void GalleryWindow::_BuildBoxes()
{
    BView* background = ChildAt(0);
    AddBox(background, BRect(10, 200, 95, 250), "Plain", B_PLAIN_BORDER);
    AddBox(background, BRect(105, 200, 190, 250), "Fancy", B_FANCY_BORDER);
    AddBox(background, BRect(200, 200, 285, 250), "No border", B_NO_BORDER);
}

void GalleryWindow::_BuildListAndTabs()
{
    BView* background = ChildAt(0);

    // The scroll view takes its place from the list's frame and extends around it for the border
    // and the vertical bar, so the list's frame leaves room for both. Adding the scroll view to
    // the background brings the list along as its child.
    fList = new BListView(BRect(12, 264, 128, 437), "list");
    for (const char* planet : kPlanets)
        fList->AddItem(new BStringItem(planet));
    BScrollView* scroll = new BScrollView("scroll", fList, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false,
                                          true, B_FANCY_BORDER);
    fList->SetSelectionMessage(new BMessage(kListSelection));
    fList->SetInvocationMessage(new BMessage(kListInvoked));
    background->AddChild(scroll);

    fTabs = new BTabView(BRect(160, 262, 590, 440), "tabs", B_WIDTH_FROM_WIDEST,
                         B_FOLLOW_LEFT | B_FOLLOW_TOP);
    background->AddChild(fTabs);
    // The pages take their size from the container the tabs show them in, so the tab view has to
    // exist first.
    BRect page = fTabs->ContainerView()->Bounds();

    // AddTab() is given no tab object, so the view's name becomes the tab's label. Without a
    // border and without SetLabel() the box itself shows neither.
    BBox* general = new BBox(page, "General", B_FOLLOW_ALL, B_WILL_DRAW, B_NO_BORDER);
    AddCheckBox(general, BRect(14, 14, 250, 32), "Show clock", true, true, kTabCheckBoxChanged);
    AddCheckBox(general, BRect(14, 38, 250, 56), "Show CPU usage bars", false, true,
                kTabCheckBoxChanged);
    // A box inside a page puts its check box several views deep: background, tab view, container,
    // page, box.
    BBox* framed = AddBox(general, BRect(14, 66, 410, 132), "A box on a page", B_FANCY_BORDER);
    AddCheckBox(framed, BRect(10, 24, 380, 42), "Use alpha blended handles", false, true,
                kTabCheckBoxChanged);
    fTabs->AddTab(general);

    BBox* colors = new BBox(page, "Colours", B_FOLLOW_ALL, B_WILL_DRAW, B_NO_BORDER);
    BColorControl* frameColor =
        new BColorControl(BPoint(14, 14), B_CELLS_32x8, 8, "frame", new BMessage(kColorChosen));
    frameColor->SetValue(make_color(203, 51, 0));
    colors->AddChild(frameColor);
    fTabs->AddTab(colors);

    BBox* empty = new BBox(page, "Empty", B_FOLLOW_ALL, B_WILL_DRAW, B_NO_BORDER);
    fTabs->AddTab(empty);
    fTabs->Select(0);
}

// Builds the menu once for the window's whole life. "Show clock" changes its mark when
// MessageReceived() handles its message; the edges in the submenu exclude one another by radio
// mode, with no code here.
void GalleryWindow::_BuildMenu()
{
    // Not a radio menu: its own items are marked and unmarked one by one.
    fMenu = new BPopUpMenu("Gallery menu", false, false);
    fMenu->AddItem(new BMenuItem("Open", new BMessage(kMenuItemChosen), 'O'));
    BMenuItem* clock = new BMenuItem("Show clock", new BMessage(kMenuSwitchChosen));
    clock->SetMarked(true);
    fMenu->AddItem(clock);
    BMenuItem* print = new BMenuItem("Print"
                                     "\xe2\x80\xa6",
                                     new BMessage(kMenuItemChosen), 'P');
    print->SetEnabled(false);
    fMenu->AddItem(print);
    fMenu->AddSeparatorItem();

    BMenu* edges = new BMenu("Dock edge");
    edges->SetRadioMode(true);
    const char* const names[] = {"Top", "Bottom", "Left", "Right"};
    for (const char* name : names)
        edges->AddItem(new BMenuItem(name, new BMessage(kMenuItemChosen)));
    // Marks "Bottom", so that the radio menu starts with a choice.
    edges->ItemAt(1)->SetMarked(true);
    fMenu->AddItem(edges);
    fMenu->AddSeparatorItem();
    fMenu->AddItem(new BMenuItem("Close the gallery", new BMessage(kMenuCloseChosen), 'W'));
    // SetTargetForItems() reaches only the items a menu holds at that moment, and not those of its
    // submenus. It therefore comes after the last AddItem() and is repeated for the submenu.
    fMenu->SetTargetForItems(this);
    edges->SetTargetForItems(this);
}

BPoint GalleryWindow::MenuButtonPoint() const
{
    // One pixel below the button's lower left corner, (300, 251). The background starts at the
    // window's origin, so this is also a point in the window's coordinates.
    return kMenuButtonFrame.LeftBottom() + BPoint(0, 1);
}

void GalleryWindow::OpenMenu(BPoint screenPoint)
{
    // The three flags let the chosen item send its own message, keep the menu open after the click
    // that opened it, and make Go() return at once. The window's thread thus goes on handling
    // messages while the menu is up, and the choice arrives later as a message of its own.
    fMenu->Go(screenPoint, true, true, true);
}

// The cookie is handed back unchanged with each call. Both fields are read on the window's thread
// in MessageReceived(), and a NULL observer turns the calls off.
void GalleryWindow::SetMessageObserver(MessageObserver observer, void* cookie)
{
    fObserver = observer;
    fObserverCookie = cookie;
}

void GalleryWindow::_Report(BMessage* message)
{
    if (!fPrinting)
        return;
    // "source" is whatever object sent the message, stored as a bare pointer, so it has to be read
    // as the type that was put in. For list and menu messages it is no BControl; those cases leave
    // this variable alone. A new message from something other than a BControl needs its own case,
    // or the default branch would use the pointer as the wrong type.
    BControl* control = NULL;
    message->FindPointer("source", reinterpret_cast<void**>(&control));
    switch (message->what) {
    case kListSelection:
    case kListInvoked: {
        // Prints the index of the first selected row, counted from 0, or -1 when nothing is
        // selected: choosing "Venus" prints "list selection: 1".
        printf("list %s: %d\n", message->what == kListSelection ? "selection" : "invoked",
               int(fList->CurrentSelection(0)));
        break;
    }
    case kTextChanged: {
        BTextControl* text = dynamic_cast<BTextControl*>(control);
        printf("text \"%s\"\n", text != NULL ? text->Text() : "");
        break;
    }
    case kAlertAnswered: {
        // The alert numbers its buttons from 0, so "Cancel" is 0, "Maybe" 1 and "OK" 2; -1 is
        // printed if the reply has no number.
        int32 which = -1;
        message->FindInt32("which", &which);
        printf("alert answered %d\n", int(which));
        break;
    }
    case kMenuItemChosen:
    case kMenuSwitchChosen:
    case kMenuCloseChosen: {
        BMenuItem* item = NULL;
        message->FindPointer("source", reinterpret_cast<void**>(&item));
        printf("menu item \"%s\"\n", item != NULL ? item->Label() : "");
        break;
    }
    default:
        // Serves the remaining controls, the buttons that open the alert and the menu included.
        // Turning on the first check box prints: check box "Auto-Hide" 1. A type not tested for is
        // called a color control.
        if (control != NULL) {
            printf("%s \"%s\" %d\n",
                   dynamic_cast<BCheckBox*>(control) != NULL      ? "check box"
                   : dynamic_cast<BRadioButton*>(control) != NULL ? "radio button"
                   : dynamic_cast<BButton*>(control) != NULL      ? "button"
                   : dynamic_cast<BSlider*>(control) != NULL      ? "slider"
                                                                  : "color control",
                   control->Label() != NULL ? control->Label() : "", int(control->Value()));
        }
        break;
    }
    // Standard output is buffered in blocks when it is a pipe or a file; flushing lets a reader
    // see each line as it happens.
    fflush(stdout);
}

// Cases that end in break go on to the observer below, after the message has been handled. The
// default case returns instead, so the observer hears of the gallery's own messages and not of the
// system's.
void GalleryWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kShowMenu:
        _Report(message);
        // Adding the window's corner turns the point into screen coordinates: with the window at
        // (100, 80), (300, 251) becomes (400, 331).
        OpenMenu(Frame().LeftTop() + MenuButtonPoint());
        break;
    case kMenuItemChosen:
        _Report(message);
        break;
    case kMenuSwitchChosen: {
        _Report(message);
        BMenuItem* item = NULL;
        // The item is still there to be switched, since the menu lives as long as the window.
        if (message->FindPointer("source", reinterpret_cast<void**>(&item)) == B_OK)
            item->SetMarked(!item->IsMarked());
        break;
    }
    case kMenuCloseChosen:
        _Report(message);
        // Posted rather than calling Quit(), which would delete the window at once: the observer
        // call below still needs its fields. The request comes back through QuitRequested().
        PostMessage(B_QUIT_REQUESTED);
        break;
    case kShowAlert: {
        _Report(message);
        BAlert* alert =
            new BAlert("Gallery alert",
                       "This is a BAlert. It blocks nothing here: the gallery asked for its answer "
                       "to be posted back.",
                       "Cancel", "Maybe", "OK", B_WIDTH_AS_USUAL, B_IDEA_ALERT);
        // With an invoker Go() does not wait, so the window keeps working while the alert is open;
        // the answer comes back as kAlertAnswered.
        alert->Go(new BInvoker(new BMessage(kAlertAnswered), this));
        break;
    }
    case kCheckBoxChanged:
    case kTabCheckBoxChanged:
    case kRadioChosen:
    case kButtonPressed:
    case kSliderMoved:
    case kColorChosen:
    case kTextChanged:
    case kListSelection:
    case kListInvoked:
    case kAlertAnswered:
        _Report(message);
        break;
    default:
        BWindow::MessageReceived(message);
        return;
    }
    if (fObserver != NULL)
        fObserver(message->what, fObserverCookie);
}

// The window always agrees to close. If it was created to end the program, it also posts a quit
// request to the application, which handles it on its own thread; be_app is NULL when there is no
// application object.
bool GalleryWindow::QuitRequested()
{
    if (fQuitApplication && be_app != NULL)
        be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}
