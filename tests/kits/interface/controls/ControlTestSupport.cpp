/*
 * Runs a window for a test, sends it input and records what its controls post. WindowFixture
 * converts points from a view to the window and passes them to WindowTesting, while
 * RecordingWindow collects the resulting messages in fMessages. The test thread and the window's
 * thread share that list, so fLock guards it. Until Show the test thread holds the window's lock;
 * afterwards it must lock the window to touch a view.
 */
#include "ControlTestSupport.h"

#include <Autolock.h>

#include <cstdlib>
#include <unistd.h>

using BPrivate::WindowTesting;

namespace ControlTest {

RecordingWindow::RecordingWindow(BRect frame)
    : BWindow(frame, "controls test", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
}

void RecordingWindow::MessageReceived(BMessage* message)
{
    // Codes outside the tests' range get the normal handling; those inside are recorded and go no
    // further.
    if (message->what < kFirstCode || message->what > kLastCode) {
        BWindow::MessageReceived(message);
        return;
    }
    Posted posted{message->what, NULL, -1, -1};
    void* source = NULL;
    if (message->FindPointer("source", &source) == B_OK)
        posted.source = source;
    message->FindInt32("be:value", &posted.value);
    message->FindInt64("when", &posted.when);
    std::lock_guard<std::mutex> lock(fLock);
    fMessages.push_back(posted);
}

std::vector<Posted> RecordingWindow::Messages()
{
    std::lock_guard<std::mutex> lock(fLock);
    // Returns a copy, so a test can walk it while the window records more.
    return fMessages;
}

void RecordingWindow::ClearMessages()
{
    std::lock_guard<std::mutex> lock(fLock);
    fMessages.clear();
}

int32 RecordingWindow::Count(uint32 what)
{
    std::lock_guard<std::mutex> lock(fLock);
    int32 count = 0;
    for (const Posted& posted : fMessages)
        count += posted.what == what ? 1 : 0;
    return count;
}

void DisplayEnvironment::SetUp()
{
    setenv("BE_DISPLAY", "offscreen", 1);
    // A writable array, because mkdtemp replaces the X's in place.
    char directory[] = "/tmp/controls-test-roster-XXXXXX";
    if (mkdtemp(directory) != NULL)
        setenv("BE_ROSTER_DIR", directory, 1);
}

// Registered during static initialization, so its SetUp runs before the first test opens a window.
// The test framework owns and deletes the object.
static ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

void WindowFixture::SetUp()
{
    fWindow = new RecordingWindow();
}

void WindowFixture::TearDown()
{
    if (fWindow == NULL)
        return;
    if (!fShown) {
        // Never shown: still locked by this thread.
        fWindow->Quit();
        return;
    }
    // Quit needs the lock and deletes the window, so there is no delete here.
    if (fWindow->Lock())
        fWindow->Quit();
}

void WindowFixture::Show()
{
    fWindow->Show();
    // From here on InWindow and BoundsOf take the lock themselves.
    fShown = true;
    Idle();
}

void WindowFixture::Idle()
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
}

BPoint WindowFixture::InWindow(BView* view, BPoint where)
{
    bool locked = fShown ? fWindow->Lock() : false;
    // Adds up the offsets of all parents: (4, 6) in a control at (2, 2) in a box at (120, 10)
    // becomes (126, 18).
    for (BView* current = view; current != NULL; current = current->Parent())
        where = current->ConvertToParent(where);
    if (locked)
        fWindow->Unlock();
    return where;
}

BRect WindowFixture::BoundsOf(BView* view)
{
    bool locked = fShown ? fWindow->Lock() : false;
    BRect bounds = view->Bounds();
    if (locked)
        fWindow->Unlock();
    return bounds;
}

uint32 WindowFixture::FlagsOf(BView* view)
{
    BAutolock lock(fWindow);
    return view->Flags();
}

void WindowFixture::Focus(BView* view)
{
    ASSERT_TRUE(fWindow->Lock());
    view->MakeFocus(true);
    fWindow->Unlock();
    Idle();
}

BView* WindowFixture::CurrentFocus()
{
    // NULL can mean either no focus or a window that couldn't be locked.
    if (!fWindow->Lock())
        return NULL;
    BView* focus = fWindow->CurrentFocus();
    fWindow->Unlock();
    return focus;
}

void WindowFixture::Click(BView* view, BPoint where, int32 clicks)
{
    ASSERT_EQ(WindowTesting::Click(fWindow, InWindow(view, where), clicks), B_OK);
    Idle();
}

void WindowFixture::Press(BView* view, BPoint where)
{
    // Unlike Release, Press and Drag don't wait for the window to become idle, so call Idle before
    // checking anything halfway through a drag.
    ASSERT_EQ(WindowTesting::MouseDown(fWindow, InWindow(view, where)), B_OK);
}

void WindowFixture::Drag(BView* view, BPoint where)
{
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, InWindow(view, where), B_PRIMARY_MOUSE_BUTTON),
              B_OK);
}

void WindowFixture::Release(BView* view, BPoint where)
{
    ASSERT_EQ(WindowTesting::MouseUp(fWindow, InWindow(view, where)), B_OK);
    Idle();
}

void WindowFixture::MoveWithoutButtons(BView* view, BPoint where)
{
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, InWindow(view, where), 0), B_OK);
    Idle();
}

void WindowFixture::Key(const char* bytes, uint32 modifiers)
{
    ASSERT_EQ(WindowTesting::KeyPress(fWindow, bytes, modifiers), B_OK);
    Idle();
}

void WindowFixture::Type(const char* text)
{
    ASSERT_EQ(WindowTesting::TypeText(fWindow, text), B_OK);
    Idle();
}

rgb_color WindowFixture::Pixel(BView* view, BPoint where)
{
    rgb_color color = {0, 0, 0, 0};
    // EXPECT, since ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(WindowTesting::ReadPixel(fWindow, InWindow(view, where), &color), B_OK);
    return color;
}

} // namespace ControlTest
