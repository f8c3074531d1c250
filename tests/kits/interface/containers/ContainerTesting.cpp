/*
 * Gives the container tests their display, a window that records messages and the pixel checks.
 * The environment is registered during static initialisation, so googletest knows it before it
 * runs a test. Each WindowTest then opens a RecordingWindow in SetUp, shows it with ShowAndWait
 * and quits it in TearDown. Messages arrive on the window's thread and are read from the test's
 * thread, so fLock guards the list the two share.
 */
#include "ContainerTesting.h"

#include "OffscreenApplication.h"

namespace {

// googletest takes ownership of the environment, so nothing here deletes it.
const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new OffscreenApplication("application/x-vnd.test-containers", "be-containers"));

} // namespace

RecordingWindow::RecordingWindow(BRect frame)
    : BWindow(frame, "containers test", B_TITLED_WINDOW, B_NOT_RESIZABLE)
{
    fBackground = new BView(Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
    fBackground->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    AddChild(fBackground);
}

void RecordingWindow::MessageReceived(BMessage* message)
{
    // The tests' own codes all start with 't'.
    if ((message->what >> 24) == 't') {
        // A code such as 'tSEL' has its first letter in the top byte, which the shift leaves. A
        // recorded message stops here and does not reach BWindow.
        std::lock_guard<std::mutex> guard(fLock);
        fReceived.push_back(*message);
        return;
    }
    BWindow::MessageReceived(message);
}

std::vector<uint32> RecordingWindow::Received()
{
    std::lock_guard<std::mutex> guard(fLock);
    std::vector<uint32> codes;
    for (const BMessage& message : fReceived)
        codes.push_back(message.what);
    return codes;
}

int32 RecordingWindow::CountReceived(uint32 what)
{
    std::lock_guard<std::mutex> guard(fLock);
    int32 count = 0;
    for (const BMessage& message : fReceived)
        count += message.what == what ? 1 : 0;
    return count;
}

BMessage RecordingWindow::LastReceived(uint32 what)
{
    std::lock_guard<std::mutex> guard(fLock);
    // Searched from the back, so the newest message with that code wins; when there is none, the
    // result is an empty message.
    for (auto i = fReceived.rbegin(); i != fReceived.rend(); i++) {
        if (i->what == what)
            return *i;
    }
    return BMessage();
}

void RecordingWindow::ClearReceived()
{
    std::lock_guard<std::mutex> guard(fLock);
    fReceived.clear();
}

void WindowTest::SetUp()
{
    fWindow = new RecordingWindow();
}

void WindowTest::TearDown()
{
    // Quit() must be called with the window locked and deletes it, so no Unlock() follows and the
    // pointer is cleared.
    if (fWindow != NULL && fWindow->Lock())
        fWindow->Quit();
    fWindow = NULL;
}

void WindowTest::ShowAndWait()
{
    fWindow->Show();
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
}

rgb_color WindowTest::Pixel(BPoint where)
{
    rgb_color color = {0, 0, 0, 0};
    EXPECT_EQ(B_OK, WindowTesting::ReadPixel(fWindow, where, &color));
    return color;
}

BPoint WindowTest::InWindow(BView* view, BPoint point)
{
    // Called from the test thread: the conversion walks the view tree, so lock.
    if (!fWindow->Lock())
        return point;
    BPoint result = view->ConvertToScreen(point);
    BRect frame = fWindow->Frame();
    fWindow->Unlock();
    // With the window's frame at (100, 100), the screen point (130, 145) becomes (30, 45).
    return BPoint(result.x - frame.left, result.y - frame.top);
}

::testing::AssertionResult ColorIs(rgb_color actual, uint8 red, uint8 green, uint8 blue)
{
    if (actual.red == red && actual.green == green && actual.blue == blue)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour is (" << int(actual.red) << ", " << int(actual.green) << ", "
           << int(actual.blue) << "), expected (" << int(red) << ", " << int(green) << ", "
           << int(blue) << ")";
}
