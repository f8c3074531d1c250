// Windows draw on their own threads at the same time, sharing only the fonts: what each
// draws then is what it draws alone, and the thread checker (the suite's ThreadSanitizer
// run) finds nothing to say about it. A lock that guards shared state is never taken again
// by the thread that holds it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Bitmap.h>
#include <Font.h>
#include <PlainMutex.h>
#include <PngFile.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

#include "TemporaryFolder.h"

using BPrivate::WindowTesting;

namespace {

const bool kOffscreen = setenv("BE_DISPLAY", "offscreen", 1) == 0;

const int32 kWindowCount = 3;
const int32 kFrames = 6;
const BRect kBounds(0, 0, 159, 99);

// Holds each window's draw until every window is inside its own, so that they draw at the
// same moment rather than one after another; gives up after a generous wait, and counts
// the rounds in which they all met.
class Meeting
{
public:
    explicit Meeting(int32 parties) : fParties(parties) {}

    void Arrive()
    {
        std::unique_lock<std::mutex> guard(fLock);
        int32 round = fRound;
        if (++fArrived == fParties) {
            fArrived = 0;
            fRound++;
            fMet++;
            fCondition.notify_all();
            return;
        }
        if (!fCondition.wait_for(guard, std::chrono::seconds(10),
                                 [&]() { return fRound != round; })) {
            // Let the others go on alone rather than wait in vain as well.
            fArrived = 0;
            fRound++;
            fCondition.notify_all();
        }
    }

    int32 Met()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fMet;
    }

private:
    std::mutex fLock;
    std::condition_variable fCondition;
    const int32 fParties;
    int32 fArrived = 0;
    int32 fRound = 0;
    int32 fMet = 0;
};

BBitmap* MakeBitmap()
{
    BBitmap* bitmap = new BBitmap(BRect(0, 0, 15, 15), B_RGBA32);
    uint8* bits = (uint8*)bitmap->Bits();
    for (int32 y = 0; y < 16; y++) {
        uint32* row = (uint32*)(bits + y * bitmap->BytesPerRow());
        for (int32 x = 0; x < 16; x++)
            row[x] = 0xff000000 | (uint32)(x * 16) << 16 | (uint32)(y * 16) << 8 | 0x40;
    }
    return bitmap;
}

// Every kind of drawing call, and text in each face at sizes that the other windows do not
// use, so that the windows load fonts and fill the shared font cache at the same time.
void DrawScene(BView* view, int32 variant, const BBitmap* bitmap)
{
    view->SetHighColor(20, 40 * variant, 200);
    view->SetLowColor(250, 250, 220);
    view->FillRect(BRect(0, 0, 159, 19), B_MIXED_COLORS);
    view->SetHighColor(200, 30, 30);
    view->StrokeLine(BPoint(0, 99), BPoint(159, 20));
    view->FillEllipse(BRect(10, 25, 40, 45));
    view->StrokeArc(BRect(45, 25, 75, 55), 30, 200);
    view->SetPenSize(2);
    view->StrokeRoundRect(BRect(80, 25, 120, 50), 6, 4);
    view->SetPenSize(1);
    const BPoint triangle[] = {BPoint(125, 50), BPoint(155, 50), BPoint(140, 25)};
    view->FillPolygon(triangle, 3);
    view->StrokePolygon(triangle, 1);
    view->DrawBitmap(bitmap, BPoint(140, 80));

    const BFont* faces[] = {be_plain_font, be_bold_font, be_fixed_font};
    for (int32 i = 0; i < 3; i++) {
        BFont font(faces[i]);
        font.SetSize(9 + variant * 3 + i);
        view->SetFont(&font);
        view->SetHighColor(0, 0, 0);
        // A snowman and a check mark too, which another font gives: the first lookup of each
        // happens in several windows at once.
        std::string text =
            "Window " + std::to_string(variant) + " \xc3\xa9t\xc3\xa9 \xe2\x98\x83\xe2\x9c\x93 ";
        view->DrawString(text.c_str(), BPoint(4, 66 + 12 * i));
        view->DrawString("\xff bad", BPoint(4 + view->StringWidth(text.c_str()), 66 + 12 * i));
    }
}

class SceneView : public BView
{
public:
    SceneView(int32 variant, Meeting* meeting)
        : BView(kBounds, "scene", B_FOLLOW_NONE, B_WILL_DRAW), fVariant(variant), fMeeting(meeting),
          fBitmap(MakeBitmap())
    {
    }

    ~SceneView() override { delete fBitmap; }

    void Draw(BRect updateRect) override
    {
        if (fMeeting != NULL && fFrames < kFrames)
            fMeeting->Arrive();
        DrawScene(this, fVariant, fBitmap);
        // Each frame asks for the next, as an animation does, until the last one.
        if (++fFrames < kFrames && fMeeting != NULL)
            Invalidate();
    }

    int32 Frames() const { return fFrames; }

private:
    const int32 fVariant;
    Meeting* fMeeting;
    BBitmap* fBitmap;
    int32 fFrames = 0;
};

struct Picture
{
    std::vector<uint32> pixels;
    int32 width = 0;
    int32 height = 0;
};

Picture ReadPicture(BWindow* window, const std::string& path)
{
    Picture picture;
    EXPECT_EQ(WindowTesting::WritePNG(window, path.c_str()), B_OK);
    EXPECT_EQ(BPrivate::ReadPNG(path.c_str(), &picture.pixels, &picture.width, &picture.height),
              B_OK);
    return picture;
}

BWindow* MakeWindow(int32 variant, Meeting* meeting, SceneView** view)
{
    BRect frame = kBounds.OffsetByCopy(20 + 170 * variant, 40);
    BWindow* window =
        new BWindow(frame, ("scene " + std::to_string(variant)).c_str(), B_TITLED_WINDOW, 0);
    *view = new SceneView(variant, meeting);
    window->AddChild(*view);
    return window;
}

void Close(BWindow* window)
{
    if (window->Lock())
        window->Quit();
}

int32 FramesOf(BWindow* window, SceneView* view)
{
    if (!window->Lock())
        return -1;
    int32 frames = view->Frames();
    window->Unlock();
    return frames;
}

TEST(DrawingThreads, WindowsDrawingAtOnceDrawWhatEachDrawsAlone)
{
    TemporaryFolder folder("drawing-threads");
    ASSERT_FALSE(folder.Path().empty());

    // Text is measured on this thread too while the windows draw: the cache is shared.
    std::atomic<bool> measuring{true};
    std::thread measurer([&]() {
        BFont font(be_bold_font);
        for (int32 size = 8; measuring.load(); size = size < 40 ? size + 1 : 8) {
            font.SetSize(size);
            font_height height;
            font.GetHeight(&height);
            EXPECT_GT(font.StringWidth("Measured meanwhile \xe2\x9c\x93"), 0);
        }
    });

    Meeting meeting(kWindowCount);
    BWindow* windows[kWindowCount];
    SceneView* views[kWindowCount];
    for (int32 i = 0; i < kWindowCount; i++)
        windows[i] = MakeWindow(i, &meeting, &views[i]);
    for (BWindow* window : windows)
        window->Show();
    for (int32 i = 0; i < kWindowCount; i++) {
        bigtime_t deadline = system_time() + 30000000;
        while (FramesOf(windows[i], views[i]) < kFrames && system_time() < deadline)
            ASSERT_EQ(WindowTesting::WaitForIdle(windows[i], 30000000), B_OK);
        EXPECT_EQ(FramesOf(windows[i], views[i]), kFrames) << i;
    }
    measuring = false;
    measurer.join();
    // Every frame drew with all the windows drawing.
    EXPECT_EQ(meeting.Met(), kFrames);

    for (int32 i = 0; i < kWindowCount; i++) {
        Picture together = ReadPicture(windows[i], folder.Path() + "/together.png");
        Close(windows[i]);

        SceneView* aloneView = NULL;
        BWindow* alone = MakeWindow(i, NULL, &aloneView);
        alone->Show();
        ASSERT_EQ(WindowTesting::WaitForIdle(alone), B_OK);
        Picture reference = ReadPicture(alone, folder.Path() + "/alone.png");
        Close(alone);

        ASSERT_EQ(together.width, kBounds.IntegerWidth() + 1);
        ASSERT_EQ(together.height, kBounds.IntegerHeight() + 1);
        ASSERT_EQ(together.pixels.size(), reference.pixels.size());
        int32 differing = 0;
        for (size_t p = 0; p < together.pixels.size(); p++)
            differing += together.pixels[p] != reference.pixels[p];
        EXPECT_EQ(differing, 0) << "window " << i;
        // The scene is there, text included: not a blank picture in both.
        int32 dark = 0;
        for (uint32 pixel : reference.pixels)
            dark += (pixel & 0xffffff) == 0;
        EXPECT_GT(dark, 50) << "window " << i;
    }
}

#if DEBUG
TEST(DrawingThreads, ALockTakenAgainByItsHolderStopsADebugBuild)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            BPrivate::PlainMutex mutex;
            mutex.lock();
            mutex.lock();
        },
        ::testing::KilledBySignal(SIGABRT), "locks it again");
}
#endif

TEST(DrawingThreads, ALockPassesBetweenThreads)
{
    BPrivate::PlainMutex mutex;
    int32 counter = 0;
    auto count = [&]() {
        for (int32 i = 0; i < 10000; i++) {
            std::lock_guard<BPrivate::PlainMutex> guard(mutex);
            counter++;
        }
    };
    std::thread other(count);
    count();
    other.join();
    EXPECT_EQ(counter, 20000);
    // Locked again after it was let go, by the same thread: that is no re-entry.
    mutex.lock();
    mutex.unlock();
    mutex.lock();
    mutex.unlock();
}

} // namespace
