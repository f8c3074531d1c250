// What the container tests share: an offscreen display, a private roster, and a window that
// records the messages its views post to it.
#ifndef CONTAINER_TESTING_H
#define CONTAINER_TESTING_H

#include <mutex>
#include <vector>

#include <Message.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

#include <gtest/gtest.h>

using BPrivate::WindowTesting;

// A shown window whose MessageReceived keeps a copy of every message that reaches it.
class RecordingWindow : public BWindow
{
public:
    explicit RecordingWindow(BRect frame = BRect(100, 100, 399, 299));

    virtual void MessageReceived(BMessage* message);

    // The "what" codes received so far, and how many of them were code.
    std::vector<uint32> Received();
    int32 CountReceived(uint32 what);
    BMessage LastReceived(uint32 what);
    void ClearReceived();

    BView* Background() const { return fBackground; }

private:
    std::mutex fLock;
    std::vector<BMessage> fReceived;
    BView* fBackground;
};

// Builds the window's views with the window locked, shows it and waits until it is drawn;
// quits it at the end of the test.
class WindowTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // Shows the window and waits until it has drawn.
    void ShowAndWait();
    // Runs action on the test's thread with the window locked, then waits until the window
    // has handled what that posted.
    template <typename Action>
    void Locked(Action action)
    {
        ASSERT_TRUE(fWindow->Lock());
        action();
        fWindow->Unlock();
        ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(fWindow));
    }
    rgb_color Pixel(BPoint where);
    // A point of view, in window coordinates.
    BPoint InWindow(BView* view, BPoint point);

    RecordingWindow* fWindow = NULL;
};

inline bool SameColor(rgb_color a, rgb_color b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

::testing::AssertionResult ColorIs(rgb_color actual, uint8 red, uint8 green, uint8 blue);

#endif // CONTAINER_TESTING_H
