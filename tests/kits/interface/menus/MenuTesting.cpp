/*
 * Builds the sample and numbered menus, opens them, and reads back what they sent and drew. Items
 * target a recorder whose thread files messages in a mutex-guarded log, while the test's thread
 * sleeps on a condition variable until the wanted code arrives. The opener window takes the other
 * route: a press in its left view runs Go() on the window's own thread, and the results are kept
 * under a separate lock. The fixture ties these together, turning item frames into window
 * coordinates so that pixels can be sampled from a scrolled menu.
 */
#include "MenuTesting.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include <ControlLook.h>
#include <InterfaceDefs.h>

namespace {

// Hands the item back so that callers can chain SetMarked(), SetEnabled() or SetTarget(); the menu
// owns it from here on.
BMenuItem* AddItem(BMenu* menu, const char* label, uint32 command, char shortcut = 0)
{
    BMenuItem* item = new BMenuItem(label, new BMessage(command), shortcut);
    menu->AddItem(item);
    return item;
}

class OpenerView : public BView
{
public:
    explicit OpenerView(BRect frame) : BView(frame, "opener", B_FOLLOW_NONE, B_WILL_DRAW)
    {
        SetViewColor(255, 255, 255);
    }

    void MouseDown(BPoint where) override
    {
        OpenerWindow* window = static_cast<OpenerWindow*>(Window());
        const OpenerWindow::Options& options = window->GoOptions();
        BPoint screenPoint = ConvertToScreen(where) + options.offset;
        BRect clickToOpen = options.clickToOpen ? ConvertToScreen(Bounds()) : BRect();
        BMenuItem* choice = window->Menu()->Go(screenPoint, options.deliversMessage,
                                               options.openAnyway, clickToOpen, options.async);
        // An asynchronous Go() returns before anything is chosen, so only a synchronous result is
        // noted.
        if (!options.async)
            window->NoteChoice(choice);
    }

    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragged) override
    {
        static_cast<OpenerWindow*>(Window())->NoteOpenerMoved();
    }
};

class OtherView : public BView
{
public:
    explicit OtherView(BRect frame) : BView(frame, "other", B_FOLLOW_NONE, B_WILL_DRAW)
    {
        SetViewColor(0, 0, 255);
    }

    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragged) override
    {
        // Counts entries, not moves: further movement inside the view and leaving it add nothing.
        if (transit == B_ENTERED_VIEW)
            static_cast<OpenerWindow*>(Window())->NoteOtherEntered();
    }
};

} // namespace

const char* const kSampleName = "sample menu";
const char* const kSubmenuName = "More";

BPopUpMenu* BuildSampleMenu(BHandler* target)
{
    BPopUpMenu* menu = new BPopUpMenu(kSampleName, false, false);
    AddItem(menu, "Open", kOpenCommand, 'O');
    AddItem(menu, "Show clock", kClockCommand)->SetMarked(true);
    AddItem(menu, "Print", kPrintCommand)->SetEnabled(false);
    menu->AddSeparatorItem();
    BMenu* more = new BMenu(kSubmenuName);
    AddItem(more, "First", kFirstCommand);
    AddItem(more, "Second", kSecondCommand);
    AddItem(more, "Off", kOffCommand)->SetEnabled(false);
    menu->AddItem(more);
    AddItem(menu, "Quit", kQuitCommand);
    menu->SetTargetForItems(target);
    // SetTargetForItems() reaches a menu's own items but not those of its submenus, hence the
    // second call.
    more->SetTargetForItems(target);
    return menu;
}

void AddNumberedItems(BMenu* menu, int32 count, BHandler* target)
{
    for (int32 i = 0; i < count; i++) {
        std::string label = "Item " + std::to_string(i);
        AddItem(menu, label.c_str(), kNumberedCommand)->SetTarget(target);
    }
}

// #pragma mark - MessageLog

bool MessageLog::Record(BMessage* message)
{
    // A four-character code keeps its first character in the top byte: 'topn' is 0x746f706e, and
    // shifted right by 24 it gives 0x74, 't'. Other codes return false, so the caller passes them
    // to its base class.
    if ((message->what >> 24) != 't')
        return false;
    std::lock_guard<std::mutex> guard(fLogLock);
    // Stored by value, because the looper deletes the message once it has been handled.
    fMessages.push_back(*message);
    fArrived.notify_all();
    return true;
}

bool MessageLog::WaitFor(uint32 what, BMessage* message, bigtime_t timeout)
{
    std::unique_lock<std::mutex> guard(fLogLock);
    // Runs with the lock held and scans from the oldest message, so one that came before the call
    // counts too. Nothing is removed: a second wait for the same code succeeds at once unless
    // Clear() comes between.
    auto found = [&]() {
        for (const BMessage& received : fMessages) {
            if (received.what == what) {
                if (message != NULL)
                    *message = received;
                return true;
            }
        }
        return false;
    };
    return fArrived.wait_for(guard, std::chrono::microseconds(timeout), found);
}

std::vector<uint32> MessageLog::Received()
{
    std::lock_guard<std::mutex> guard(fLogLock);
    std::vector<uint32> codes;
    for (const BMessage& message : fMessages)
        codes.push_back(message.what);
    return codes;
}

void MessageLog::Clear()
{
    std::lock_guard<std::mutex> guard(fLogLock);
    fMessages.clear();
}

MessageRecorder::MessageRecorder() : BLooper("menu test recorder")
{
    // Starts the looper's thread; from then on the object must end through Quit(), not delete.
    Run();
}

void MessageRecorder::MessageReceived(BMessage* message)
{
    if (!Record(message))
        BLooper::MessageReceived(message);
}

// #pragma mark - OpenerWindow

OpenerWindow::OpenerWindow(BPopUpMenu* menu, const Options& options, BPoint leftTop)
    : BWindow(BRect(leftTop.x, leftTop.y, leftTop.x + 199, leftTop.y + 79), "opener",
              B_TITLED_WINDOW, B_NOT_RESIZABLE),
      fMenu(menu), fOptions(options)
{
    // BRect edges are inclusive, so the views cover x 0 to 99 and 120 to 199 of a window 200 wide.
    // The gap between them belongs to neither.
    AddChild(new OpenerView(BRect(0, 0, 99, 79)));
    AddChild(new OtherView(BRect(120, 0, 199, 79)));
}

void OpenerWindow::MessageReceived(BMessage* message)
{
    if (!Record(message))
        BWindow::MessageReceived(message);
}

int32 OpenerWindow::OtherEntered()
{
    // The window's thread writes these values and the test's thread reads them; a lock of their
    // own spares the test from locking the window, which stays locked while it handles a press.
    std::lock_guard<std::mutex> guard(fLock);
    return fOtherEntered;
}

int32 OpenerWindow::OpenerMoves()
{
    std::lock_guard<std::mutex> guard(fLock);
    return fOpenerMoves;
}

BMenuItem* OpenerWindow::LastChoice()
{
    std::lock_guard<std::mutex> guard(fLock);
    return fLastChoice;
}

void OpenerWindow::NoteOtherEntered()
{
    std::lock_guard<std::mutex> guard(fLock);
    fOtherEntered++;
}

void OpenerWindow::NoteOpenerMoved()
{
    std::lock_guard<std::mutex> guard(fLock);
    fOpenerMoves++;
}

void OpenerWindow::NoteChoice(BMenuItem* item)
{
    std::lock_guard<std::mutex> guard(fLock);
    // NULL when nothing was chosen, which is also the value before the first Go().
    fLastChoice = item;
}

// #pragma mark - MenuTest

void MenuTest::SetUp()
{
    fRecorder = new MessageRecorder;
    fMenu = BuildSampleMenu(fRecorder);
}

void MenuTest::TearDown()
{
    // Deleting an open menu closes it first.
    delete fMenu;
    fMenu = NULL;
    EXPECT_EQ(nullptr, WindowTesting::InputGrabWindow()) << "a closed menu still holds the input";
    // The recorder goes after the menu whose items target it. Quit() needs the looper locked, and
    // deletes it.
    if (fRecorder->Lock())
        fRecorder->Quit();
}

BWindow* MenuTest::OpenAt(BPoint where, bool openAnyway)
{
    // Asynchronous, so Go() has no item to return yet and NULL is expected.
    EXPECT_EQ(nullptr, fMenu->Go(where, true, openAnyway, true));
    return WindowOf(fMenu);
}

BWindow* MenuTest::WindowOf(BMenu* menu)
{
    BWindow* window = MenuPrivate::WindowOf(menu);
    // Falls back to a search by the menu's name; if that fails too the result is NULL, which
    // callers must check.
    if (window == NULL)
        window = WindowTesting::FindWindow(menu->Name());
    if (window != NULL) {
        EXPECT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    }
    return window;
}

BPoint MenuTest::ItemPoint(BMenu* menu, int32 index)
{
    BRect frame = menu->ItemAt(index)->Frame();
    // Rounded down to a whole pixel: edges 0 and 19 give 9, not 9.5.
    return BPoint(floorf((frame.left + frame.right) / 2), floorf((frame.top + frame.bottom) / 2));
}

BPoint MenuTest::ItemInWindow(BMenu* menu, int32 index)
{
    BWindow* window = MenuPrivate::WindowOf(menu);
    BPoint where = ItemPoint(menu, index);
    if (window != NULL && window->Lock()) {
        where = menu->ConvertToScreen(where) - window->Frame().LeftTop();
        window->Unlock();
    }
    return where;
}

BRect MenuTest::FrameInWindow(BMenu* menu, int32 index)
{
    BRect frame = menu->ItemAt(index)->Frame();
    // The two points differ only by the scroll shift, so the frame moves and keeps its size.
    frame.OffsetBy(ItemInWindow(menu, index) - ItemPoint(menu, index));
    return frame;
}

void MenuTest::UseNumberedMenu(int32 count)
{
    // Pointers to the old menu or its items are invalid after this; the recorder stays and serves
    // the new items.
    delete fMenu;
    fMenu = new BPopUpMenu("numbered menu", false, false);
    AddNumberedItems(fMenu, count, fRecorder);
}

rgb_color MenuTest::Pixel(BWindow* window, BPoint where)
{
    // A failed read records a test failure and yields black.
    rgb_color color = {};
    EXPECT_EQ(B_OK, WindowTesting::ReadPixel(window, where, &color));
    return color;
}

uint8 MenuTest::Darkest(BWindow* window, BRect area)
{
    uint8 darkest = 255;
    // Both edges are included, and each pixel is a separate read, so small areas are best. An
    // inverted rectangle gives 255.
    for (float y = area.top; y <= area.bottom; y++) {
        for (float x = area.left; x <= area.right; x++) {
            rgb_color color = Pixel(window, BPoint(x, y));
            darkest = std::min({darkest, color.red, color.green, color.blue});
        }
    }
    return darkest;
}

::testing::AssertionResult MenuTest::ShowsHighlighted(BWindow* window, BMenu* menu, int32 index)
{
    BRect frame = FrameInWindow(menu, index);
    if (!window->Bounds().Contains(frame))
        return ::testing::AssertionFailure() << "item " << index << " is not all in the window";
    // The item's left top corner lies clear of the label, so it shows the bare background.
    rgb_color selection = ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
    ::testing::AssertionResult background =
        ColorIs(Pixel(window, frame.LeftTop()), selection.red, selection.green, selection.blue);
    if (!background)
        return background << " behind item " << index;
    float left = frame.left + BPrivate::ControlLook::Default().MenuLabelLeft();
    uint8 darkest = Darkest(window, BRect(left, frame.top, left + 20, frame.bottom));
    // Some channel below 60 counts as label ink, which tells only while the selection colour
    // itself has no channel that dark.
    if (darkest >= 60)
        return ::testing::AssertionFailure() << "no label drawn on item " << index;
    return ::testing::AssertionSuccess();
}

void MenuTest::PressKeys(BWindow* window, const std::vector<char>& keys)
{
    for (char key : keys) {
        const char bytes[] = {key, 0};
        // A failure here leaves only this method; the calling test goes on.
        ASSERT_EQ(B_OK, WindowTesting::KeyPress(window, bytes));
    }
}

void MenuTest::CloseMenu()
{
    BWindow* window = MenuPrivate::WindowOf(fMenu);
    // The window is looked up afresh after each Escape, since it may have closed. The limit of
    // three ends the loop even if the menu stays open.
    for (int32 level = 0; window != NULL && level < 3; level++) {
        const char escape[] = {B_ESCAPE, 0};
        WindowTesting::KeyPress(window, escape);
        window = MenuPrivate::WindowOf(fMenu);
    }
}

// Must stay in the namespace of BRect, where googletest finds it by argument-dependent lookup.
void PrintTo(const BRect& rect, std::ostream* stream)
{
    *stream << "BRect(" << rect.left << ", " << rect.top << ", " << rect.right << ", "
            << rect.bottom << ")";
}

void PrintTo(const BPoint& point, std::ostream* stream)
{
    *stream << "BPoint(" << point.x << ", " << point.y << ")";
}

::testing::AssertionResult ColorIs(rgb_color actual, uint8 red, uint8 green, uint8 blue)
{
    // Alpha is not compared.
    if (actual.red == red && actual.green == green && actual.blue == blue)
        return ::testing::AssertionSuccess();
    // The casts make the stream print numbers; a uint8 would come out as a character.
    return ::testing::AssertionFailure()
           << "the pixel is (" << int(actual.red) << ", " << int(actual.green) << ", "
           << int(actual.blue) << "), not (" << int(red) << ", " << int(green) << ", " << int(blue)
           << ")";
}
