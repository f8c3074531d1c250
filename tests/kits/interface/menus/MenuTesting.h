// What the menu tests share: a looper that records what the items send, a sample menu, a
// window that opens a menu from a press the way a program does, and the open menu's windows.
#ifndef MENU_TESTING_H
#define MENU_TESTING_H

#include <condition_variable>
#include <mutex>
#include <vector>

#include <Looper.h>
#include <Menu.h>
#include <MenuItem.h>
#include <MenuPrivate.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

#include <gtest/gtest.h>

using BPrivate::MenuPrivate;
using BPrivate::WindowTesting;

// The commands of the sample menu's items; the tests' own codes all start with 't'.
enum
{
    kOpenCommand = 'topn',
    kClockCommand = 'tclk',
    kPrintCommand = 'tprt',
    kFirstCommand = 'tfst',
    kSecondCommand = 'tsnd',
    kOffCommand = 'toff',
    kQuitCommand = 'tqut',
    // Every item of a numbered menu; its "index" tells which.
    kNumberedCommand = 'tnum'
};

// The sample menu, item by item:
//   0 "Open" (Ctrl+O)   1 "Show clock" (marked)   2 "Print" (disabled)   3 a separator
//   4 "More", a submenu of: 0 "First", 1 "Second", 2 "Off" (disabled)
//   5 "Quit"
enum
{
    kOpenIndex = 0,
    kClockIndex = 1,
    kPrintIndex = 2,
    kSeparatorIndex = 3,
    kMoreIndex = 4,
    kQuitIndex = 5
};
extern const char* const kSampleName;
extern const char* const kSubmenuName;

// Every item, the submenu's too, targets the handler given.
BPopUpMenu* BuildSampleMenu(BHandler* target);

// Items "Item 0", "Item 1"... that send kNumberedCommand to target. kTallCount of them are
// taller than the offscreen screen (768 high).
const int32 kTallCount = 100;
void AddNumberedItems(BMenu* menu, int32 count, BHandler* target);

// The messages with the tests' codes that reached a handler, for the test to wait for.
class MessageLog
{
public:
    // Keeps a copy when the code is one of the tests'; false for other messages.
    bool Record(BMessage* message);
    // Waits until a message with that code has come (a copy in *message), false after timeout.
    bool WaitFor(uint32 what, BMessage* message = NULL, bigtime_t timeout = 2000000);
    std::vector<uint32> Received();
    void Clear();

private:
    std::mutex fLogLock;
    std::condition_variable fArrived;
    std::vector<BMessage> fMessages;
};

// A looper of its own that keeps the messages with the tests' codes.
class MessageRecorder : public BLooper, public MessageLog
{
public:
    MessageRecorder();

    void MessageReceived(BMessage* message) override;
};

// A window whose left view opens a menu when pressed (with the options of the test, at the
// press or at an offset from it), and whose right view counts the pointer entering it.
class OpenerWindow : public BWindow, public MessageLog
{
public:
    struct Options
    {
        bool async = true;
        bool deliversMessage = true;
        bool openAnyway = false;
        // The menu opens this far from the press, on the screen.
        BPoint offset = BPoint(0, 0);
        // The opener view's own frame, on the screen, as the click-to-open rectangle.
        bool clickToOpen = false;
    };

    OpenerWindow(BPopUpMenu* menu, const Options& options, BPoint leftTop = BPoint(100, 100));

    void MessageReceived(BMessage* message) override;

    // In window coordinates: a point of each view.
    BPoint OpenerPoint() const { return BPoint(40, 40); }
    BPoint OtherPoint() const { return BPoint(160, 40); }
    int32 OtherEntered();
    int32 OpenerMoves();
    // The item the last synchronous Go() returned.
    BMenuItem* LastChoice();

    void NoteOtherEntered();
    void NoteOpenerMoved();
    void NoteChoice(BMenuItem* item);

    BPopUpMenu* Menu() const { return fMenu; }
    const Options& GoOptions() const { return fOptions; }

private:
    std::mutex fLock;
    BPopUpMenu* fMenu;
    Options fOptions;
    int32 fOtherEntered = 0;
    int32 fOpenerMoves = 0;
    BMenuItem* fLastChoice = NULL;
};

// Each test's recorder and menu; the menu is closed and deleted at the end.
class MenuTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // Opens the menu asynchronously from the test's thread, with its left top at where, and
    // waits until its window has drawn; its window.
    BWindow* OpenAt(BPoint where, bool openAnyway = true);
    // The open window of a menu (the sample's, or a submenu), waiting for it to draw.
    BWindow* WindowOf(BMenu* menu);
    // The middle of an item, in its menu's (and window's) coordinates.
    static BPoint ItemPoint(BMenu* menu, int32 index);
    // The middle of an item in the coordinates of its menu's open window, wherever the menu
    // has scrolled it (outside the window when it is scrolled out of sight).
    static BPoint ItemInWindow(BMenu* menu, int32 index);
    static BRect FrameInWindow(BMenu* menu, int32 index);
    // Puts a pop-up menu of count numbered items in the place of the sample menu.
    void UseNumberedMenu(int32 count = kTallCount);
    bool IsOpen() const { return MenuPrivate::WindowOf(fMenu) != NULL; }
    static rgb_color Pixel(BWindow* window, BPoint where);
    // The darkest grey (the smallest of the three channels) in an area of the window.
    static uint8 Darkest(BWindow* window, BRect area);
    // Whether the menu's open window shows the item whole and highlighted (the selection
    // colour behind a dark label), wherever the menu has scrolled it.
    static ::testing::AssertionResult ShowsHighlighted(BWindow* window, BMenu* menu, int32 index);
    // Presses the keys in the menu's window, one by one.
    void PressKeys(BWindow* window, const std::vector<char>& keys);
    // Closes whatever is still open, with Escape.
    void CloseMenu();

    MessageRecorder* fRecorder = NULL;
    BPopUpMenu* fMenu = NULL;
};

// Rectangles as a test's message shows them.
void PrintTo(const BRect& rect, std::ostream* stream);
void PrintTo(const BPoint& point, std::ostream* stream);

::testing::AssertionResult ColorIs(rgb_color actual, uint8 red, uint8 green, uint8 blue);

#endif // MENU_TESTING_H
