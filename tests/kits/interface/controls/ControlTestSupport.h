// A window on the offscreen display that records every message its controls post, and
// helpers to reach a view's pixels in window coordinates.
#ifndef CONTROL_TEST_SUPPORT_H
#define CONTROL_TEST_SUPPORT_H

#include <Control.h>
#include <Message.h>
#include <Window.h>
#include <WindowTesting.h>

#include <gtest/gtest.h>

#include <cmath>

#include <mutex>
#include <string>
#include <vector>

namespace ControlTest {

// Codes the tests give their controls; only these are recorded.
enum : uint32
{
    kFirstCode = 'ts00',
    kModifiedCode = 'tsMd',
    kLastCode = 'ts~~'
};

struct Posted
{
    uint32 what;
    const void* source;
    int32 value; // "be:value", or -1 when absent
    int64 when;  // "when", or -1 when absent
};

class RecordingWindow : public BWindow
{
public:
    RecordingWindow(BRect frame = BRect(50, 50, 449, 299));

    virtual void MessageReceived(BMessage* message);

    std::vector<Posted> Messages();
    void ClearMessages();
    int32 Count(uint32 what);

private:
    std::mutex fLock;
    std::vector<Posted> fMessages;
};

// Sets up the offscreen display and a private roster for the whole test program.
class DisplayEnvironment : public ::testing::Environment
{
public:
    virtual void SetUp();
};

// Runs a window for one test: views are added in the test body with the window locked
// (before Show) and the window quits at the end.
class WindowFixture : public ::testing::Test
{
protected:
    virtual void SetUp();
    virtual void TearDown();

    // Shows the window and waits until it has drawn.
    void Show();
    void Idle();

    // Input in the coordinates of view (converted to the window's).
    void Click(BView* view, BPoint where, int32 clicks = 1);
    void Press(BView* view, BPoint where);
    void Drag(BView* view, BPoint where);
    void Release(BView* view, BPoint where);
    // A move that reports no button held: the release happened outside the window.
    void MoveWithoutButtons(BView* view, BPoint where);
    void Key(const char* bytes, uint32 modifiers = 0);
    void Type(const char* text);
    rgb_color Pixel(BView* view, BPoint where);

    BPoint InWindow(BView* view, BPoint where);
    // The view's bounds, read with the window locked.
    BRect BoundsOf(BView* view);
    // The view's flags, read with the window locked.
    uint32 FlagsOf(BView* view);
    void Focus(BView* view);
    BView* CurrentFocus();

    static BMessage* Code(uint32 index) { return new BMessage(kFirstCode + index); }

    RecordingWindow* fWindow = NULL;
    bool fShown = false;
};

inline bool IsDark(rgb_color color)
{
    return color.red < 80 && color.green < 80 && color.blue < 80;
}

} // namespace ControlTest

#endif // CONTROL_TEST_SUPPORT_H
