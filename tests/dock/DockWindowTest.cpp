// The dock's window on the offscreen display: what it draws for each setting, what it asks
// of the desktop, and how it follows the screen; hidden, it answers all the same.
#include "DockWindowFixture.h"

#include <cmath>

#include <fstream>
#include <mutex>
#include <vector>

#include <DisplayTesting.h>
#include <Screen.h>
#include <WindowTesting.h>

#include "DockModel.h"
#include "DockRequests.h"
#include "DockView.h"
#include "DockWindow.h"
#include "ProcStatLoad.h"

using BPrivate::DisplayTesting;
using BPrivate::WindowTesting;

namespace {

// Between the first two tabs of a horizontal bar: the background.
BPoint BetweenTabs()
{
    return BPoint(DockLayout::kInset + DockLayout::kTabLength + DockLayout::kGap / 2,
                  DockLayout::kBarThickness / 2);
}

// Inside a tab's body, clear of its bevel and its label.
BPoint InBody(const DockLayout& layout, int32 index)
{
    BRect body = layout.BodyFrame(index);
    return BPoint(body.left + 3, std::floor((body.top + body.bottom) / 2));
}

// In a tab's handle, on its own colour (beside the grooves) and on its first dark groove.
BPoint InHandle(const DockLayout& layout, int32 index)
{
    BRect handle = layout.HandleFrame(index);
    return BPoint(handle.left + 1, std::floor((handle.top + handle.bottom) / 2));
}

BPoint OnGroove(const DockLayout& layout, int32 index)
{
    return InHandle(layout, index) + BPoint(1, 0);
}

// What white of that alpha laid over a colour gives.
rgb_color Lit(rgb_color color, uint8 alpha)
{
    auto channel = [alpha](uint8 value) {
        return (uint8)std::lround(value + (255 - value) * alpha / 255.0);
    };
    return make_color(channel(color.red), channel(color.green), channel(color.blue));
}

class DockWindowTest : public DockWindowFixture
{
protected:
    // The tabs a person sees along the bar: runs of pixels other than the background on a
    // line through every tab, clear of the labels, the outer frame and the mark.
    int32 CountVisibleTabs(bool vertical)
    {
        BRect bounds = fWindow->Bounds();
        rgb_color background = Pixel(BPoint(2, 2));
        float across = DockLayout::kInset + 2;
        float end = (vertical ? bounds.bottom : bounds.right) - 2;
        int32 runs = 0;
        bool inRun = false;
        for (float along = 2; along <= end; along++) {
            BPoint where = vertical ? BPoint(across, along) : BPoint(along, across);
            bool tab = Pixel(where) != background;
            if (tab && !inRun)
                runs++;
            inRun = tab;
        }
        return runs;
    }
};

TEST_F(DockWindowTest, DrawsABarWithItsTabsInTheirColours)
{
    Open(true);
    EXPECT_FALSE(fWindow->IsHidden());
    DockModel defaults;
    DockLayout layout("bottom", 3, BScreen().Frame());
    EXPECT_EQ(Frame(), layout.WindowFrame());
    EXPECT_EQ(Pixel(BetweenTabs()), defaults.BackColor());
    for (int32 i = 0; i < 3; i++) {
        EXPECT_EQ(Pixel(InBody(layout, i)), defaults.TabFrameColor(i)) << i;
        EXPECT_EQ(Pixel(InHandle(layout, i)), defaults.TabFrameColor(i)) << i;
        EXPECT_EQ(Pixel(OnGroove(layout, i)),
                  tint_color(defaults.TabFrameColor(i), B_DARKEN_2_TINT))
            << i;
    }
}

TEST_F(DockWindowTest, RedrawsOnEveryChange)
{
    Open(true);
    DockLayout layout("bottom", 3, BScreen().Frame());
    const rgb_color red = {200, 0, 0, 255};
    const rgb_color green = {0, 150, 0, 255};
    ASSERT_EQ(Send(SetDock("BackColor", red)), B_OK);
    EXPECT_EQ(Pixel(BetweenTabs()), red);
    ASSERT_EQ(Send(SetTab("FrameColor", 1, green)), B_OK);
    EXPECT_EQ(Pixel(InBody(layout, 1)), green);
    // One colour for all tabs: the first tab's.
    ASSERT_EQ(Send(SetSameColor(true)), B_OK);
    EXPECT_EQ(Pixel(InBody(layout, 1)), DockModel().TabFrameColor(0));

    BRect screen = BScreen().Frame();
    ASSERT_EQ(Send(SetDock("DockLocation", BString("left"))), B_OK);
    EXPECT_EQ(Frame(), DockLayout("left", 3, screen).WindowFrame());
    ASSERT_EQ(Send(CreateTab()), B_OK);
    EXPECT_EQ(Frame(), DockLayout("left", 4, screen).WindowFrame());
    ASSERT_EQ(Send(DeleteTab(0)), B_OK);
    ASSERT_EQ(Send(DeleteTab(0)), B_OK);
    EXPECT_EQ(Frame(), DockLayout("left", 2, screen).WindowFrame());
}

TEST_F(DockWindowTest, RunsHiddenWithoutShow)
{
    Open(false);
    EXPECT_TRUE(fWindow->IsHidden());
    EXPECT_EQ(Send(SetDock("AutoHide", true)), B_OK);
    EXPECT_EQ(Send(GetDock("AutoHide")), B_OK);
    EXPECT_EQ(WindowTesting::FindWindow("Dock", 100000), nullptr);
    // Unseen, it asks nothing of the desktop.
    EXPECT_EQ(AppliedRole().role, BPrivate::kOrdinaryRole);
}

TEST_F(DockWindowTest, ManyTabsShrinkThenOverflowOnTheScreenAtEveryEdge)
{
    Open(true);
    BRect screen = BScreen().Frame();
    int32 tabs = 3;
    for (int32 count : {17, 60}) {
        for (; tabs < count; tabs++)
            ASSERT_EQ(Send(CreateTab()), B_OK);
        for (const char* edge : {"bottom", "top", "left", "right"}) {
            ASSERT_EQ(Send(SetDock("DockLocation", BString(edge))), B_OK);
            DockLayout layout(edge, count, screen);
            BRect frame = Frame();
            EXPECT_EQ(frame, layout.WindowFrame()) << edge << " " << count;
            EXPECT_TRUE(screen.Contains(frame)) << edge << " " << count;
            // 17 tabs fit on every edge once they shrink; 60 never do.
            EXPECT_EQ(layout.Overflows(), count == 60) << edge;
            EXPECT_EQ(CountVisibleTabs(layout.IsVertical()), layout.CountShownTabs())
                << edge << " " << count;
            if (!layout.Overflows()) {
                EXPECT_EQ(layout.CountShownTabs(), count) << edge;
                continue;
            }
            // The mark is drawn at the bar's end, in the colour that labels the background.
            BRect mark = layout.OverflowFrame();
            BPoint middle((mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2);
            EXPECT_EQ(Pixel(middle), make_color(0, 0, 0)) << edge;
        }
    }
}

// Two bevels lit from the top left, in tints of the background, round the whole bar.
TEST_F(DockWindowTest, DrawsABevelledOuterFrameWhenAskedTo)
{
    Open(true);
    rgb_color background = DockModel().BackColor();
    BRect bounds = fWindow->Bounds();
    EXPECT_EQ(Pixel(BPoint(0, 0)), tint_color(background, B_LIGHTEN_2_TINT));
    EXPECT_EQ(Pixel(BPoint(1, 1)), tint_color(background, B_LIGHTEN_1_TINT));
    EXPECT_EQ(Pixel(bounds.RightBottom()), tint_color(background, B_DARKEN_3_TINT));
    EXPECT_EQ(Pixel(bounds.RightBottom() - BPoint(1, 1)), tint_color(background, B_DARKEN_1_TINT));
    EXPECT_EQ(Pixel(BPoint(2, 2)), background);

    ASSERT_EQ(Send(SetDock("DrawOuterFrame", false)), B_OK);
    EXPECT_EQ(Pixel(BPoint(0, 0)), background);
    EXPECT_EQ(Pixel(bounds.RightBottom()), background);
}

// The handle under the pointer is lit: by a translucent white over its grooves for a tab that
// asks for it, by a solid colour under them for the others.
TEST_F(DockWindowTest, LightsTheHandleUnderThePointer)
{
    Open(true);
    DockLayout layout = Layout();
    rgb_color first = DockModel().TabFrameColor(0);
    rgb_color dark = tint_color(first, B_DARKEN_2_TINT);
    MovePointer(InBody(layout, 0));
    EXPECT_TRUE(NearlyEqual(Pixel(InHandle(layout, 0)), Lit(first, DockView::kHighlightAlpha)));
    EXPECT_TRUE(NearlyEqual(Pixel(OnGroove(layout, 0)), Lit(dark, DockView::kHighlightAlpha)));
    // The other tabs keep theirs unlit.
    EXPECT_EQ(Pixel(InHandle(layout, 1)), DockModel().TabFrameColor(1));

    ASSERT_EQ(Send(SetTab("DoAlphaBlendedActiveHandles", 0, false)), B_OK);
    EXPECT_EQ(Pixel(InHandle(layout, 0)), DockView::SolidHighlight(first));
    EXPECT_EQ(Pixel(OnGroove(layout, 0)), dark);

    // The pointer on the next tab moves the light there.
    MovePointer(InBody(layout, 1));
    EXPECT_EQ(Pixel(InHandle(layout, 0)), first);
    EXPECT_TRUE(NearlyEqual(Pixel(InHandle(layout, 1)),
                            Lit(DockModel().TabFrameColor(1), DockView::kHighlightAlpha)));
    MovePointer(BPoint(-20, -20));
    EXPECT_EQ(Pixel(InHandle(layout, 1)), DockModel().TabFrameColor(1));
}

TEST_F(DockWindowTest, IsAPanelThatKeepsItsEdgeAndStaysAboveWhenAsked)
{
    Open(true);
    DockLayout layout("bottom", 3, BScreen().Frame());
    BPrivate::DesktopRole role = AppliedRole();
    EXPECT_EQ(role.role, BPrivate::kPanelRole);
    EXPECT_EQ(role.strut, layout.Strut());
    EXPECT_EQ(role.strut.bottom, DockLayout::kBarThickness);
    EXPECT_TRUE(role.above);
    EXPECT_FALSE(role.shaped);

    ASSERT_EQ(Send(SetDock("AlwaysOnTop", false)), B_OK);
    EXPECT_FALSE(AppliedRole().above);
    ASSERT_EQ(Send(SetDock("DockLocation", BString("left"))), B_OK);
    EXPECT_EQ(AppliedRole().strut, DockLayout("left", 3, BScreen().Frame()).Strut());
    // A bar that hides keeps no edge, and stays above so that its strip can be touched.
    ASSERT_EQ(Send(SetDock("AutoHide", true)), B_OK);
    EXPECT_TRUE(AppliedRole().strut.IsEmpty());
    EXPECT_TRUE(AppliedRole().above);
}

TEST_F(DockWindowTest, TakesTheShapeOfItsTabs)
{
    Open(true);
    ASSERT_EQ(Send(SetDock("UseWindowShapping", true)), B_OK);
    DockLayout layout = Layout();
    BPrivate::DesktopRole role = AppliedRole();
    ASSERT_TRUE(role.shaped);
    ASSERT_EQ(role.shape.size(), 3u);
    for (int32 i = 0; i < 3; i++)
        EXPECT_EQ(role.shape[i], layout.TabFrame(i)) << i;

    // With more tabs than fit, the overflow mark is part of the shape too.
    for (int32 i = 0; i < 30; i++)
        ASSERT_EQ(Send(CreateTab()), B_OK);
    layout = Layout();
    ASSERT_TRUE(layout.Overflows());
    role = AppliedRole();
    ASSERT_EQ((int32)role.shape.size(), layout.CountShownTabs() + 1);
    EXPECT_EQ(role.shape.back(), layout.OverflowFrame());

    // Without a tab the bar keeps its rectangle, rather than becoming nothing at all.
    for (int32 i = 0; i < 33; i++)
        ASSERT_EQ(Send(DeleteTab(0)), B_OK);
    EXPECT_FALSE(AppliedRole().shaped);
    ASSERT_EQ(Send(CreateTab()), B_OK);
    EXPECT_TRUE(AppliedRole().shaped);

    ASSERT_EQ(Send(SetDock("UseWindowShapping", false)), B_OK);
    EXPECT_FALSE(AppliedRole().shaped);
}

// Where a compositing manager blends windows, the background keeps the alpha of its colour
// and the tabs stay opaque; without one, the colour is drawn opaque.
TEST_F(DockWindowTest, ShowsTheBackgroundsAlphaWhereACompositingManagerRuns)
{
    Open(true);
    const rgb_color glass = {255, 0, 0, 128};
    ASSERT_EQ(Send(SetDock("BackColor", glass)), B_OK);
    EXPECT_EQ(Pixel(BetweenTabs()), make_color(255, 0, 0, 255));
    EXPECT_FALSE(AppliedRole().translucent);

    ASSERT_EQ(DisplayTesting::SetCompositingManager(true), B_OK);
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_TRUE(AppliedRole().translucent);
    EXPECT_EQ(Pixel(BetweenTabs()), glass);
    EXPECT_EQ(Pixel(InBody(Layout(), 0)), DockModel().TabFrameColor(0));

    // An opaque colour needs no blending.
    ASSERT_EQ(Send(SetDock("BackColor", make_color(0, 0, 255, 255))), B_OK);
    EXPECT_FALSE(AppliedRole().translucent);
    ASSERT_EQ(Send(SetDock("BackColor", glass)), B_OK);
    ASSERT_EQ(DisplayTesting::SetCompositingManager(false), B_OK);
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_FALSE(AppliedRole().translucent);
    EXPECT_EQ(Pixel(BetweenTabs()), make_color(255, 0, 0, 255));
}

TEST_F(DockWindowTest, FollowsTheScreensSize)
{
    Open(true);
    ASSERT_EQ(Send(SetDock("DockLocation", BString("right"))), B_OK);
    ASSERT_EQ(DisplayTesting::SetScreenSize(800, 600), B_OK);
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    DockLayout smaller("right", 3, BRect(0, 0, 799, 599));
    EXPECT_EQ(Frame(), smaller.WindowFrame());
    EXPECT_EQ(AppliedRole().strut, smaller.Strut());

    // Too small for every tab: the bar shrinks them to stay on the screen.
    for (int32 i = 0; i < 20; i++)
        ASSERT_EQ(Send(CreateTab()), B_OK);
    ASSERT_EQ(DisplayTesting::SetScreenSize(640, 400), B_OK);
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    EXPECT_TRUE(BRect(0, 0, 639, 399).Contains(Frame()));
    EXPECT_EQ(Frame(), DockLayout("right", 23, BRect(0, 0, 639, 399)).WindowFrame());
}

// A /proc/stat of four processors, each with the ticks given (user, nice, system, idle,
// iowait, irq, softirq, steal).
void WriteProcStat(const std::string& path, const std::vector<std::vector<uint64>>& processors)
{
    std::ofstream file(path + ".new");
    file << "cpu  0 0 0 0 0 0 0 0 0 0\n";
    for (size_t index = 0; index < processors.size(); index++) {
        file << "cpu" << index;
        for (uint64 ticks : processors[index])
            file << " " << ticks;
        file << " 0 0\n";
    }
    file << "intr 12345 0 0\nctxt 999\nprocs_running 2\n";
    file.close();
    rename((path + ".new").c_str(), path.c_str());
}

// Reads a fixture, and counts how often it was asked to.
class CountingLoad : public CpuLoadSource
{
public:
    explicit CountingLoad(const std::string& path) : fReader(path.c_str()) {}

    status_t Sample(std::vector<float>* loads) override
    {
        std::lock_guard<std::mutex> guard(fLock);
        fSamples++;
        return fReader.Sample(loads);
    }

    int32 Samples()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fSamples;
    }

private:
    std::mutex fLock;
    ProcStatLoad fReader;
    int32 fSamples = 0;
};

// The height of the bar in a column of the bars' frame: its pixels of the bars' colour, from
// the bottom up.
int32 BarHeight(const std::function<rgb_color(BPoint)>& pixel, BRect bars, float x,
                rgb_color barColor)
{
    int32 height = 0;
    for (float y = bars.bottom; y >= bars.top && pixel(BPoint(x, y)) == barColor; y--)
        height++;
    return height;
}

TEST_F(DockWindowTest, DrawsEachProcessorsLoadOfTheLastSecond)
{
    std::string stat = fFolder.File("stat");
    // Since the start: every processor busy half the time.
    WriteProcStat(stat, {{50, 0, 0, 50, 0, 0, 0, 0},
                         {50, 0, 0, 50, 0, 0, 0, 0},
                         {50, 0, 0, 50, 0, 0, 0, 0},
                         {50, 0, 0, 50, 0, 0, 0, 0}});
    CountingLoad load(stat);
    Open(true, &load);
    // A tab without a name, so that the bars show whole.
    ASSERT_EQ(Send(SetTab("Name", 0, BString(""))), B_OK);
    // Read only while some tab shows the load.
    snooze(DockWindow::kCpuSampleInterval + 200000);
    EXPECT_EQ(load.Samples(), 0);

    ASSERT_EQ(Send(SetTab("DrawCpuUsageBars", 0, true)), B_OK);
    EXPECT_EQ(load.Samples(), 1);
    // Over the next second: the first processor busy all the time, the second idle, the
    // third half the time (user and system), the fourth a quarter (iowait counts as idle).
    WriteProcStat(stat, {{150, 0, 0, 50, 0, 0, 0, 0},
                         {50, 0, 0, 150, 0, 0, 0, 0},
                         {75, 0, 25, 100, 0, 0, 0, 0},
                         {50, 10, 0, 100, 25, 10, 5, 0}});
    ASSERT_TRUE(WaitUntil([&] { return load.Samples() >= 2; }, 3000000));
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);

    DockLayout layout = Layout();
    BRect bars = DockView::CpuBarsFrame(layout, 0);
    rgb_color color = DockModel().TabFrameColor(0);
    // White text on this colour: the bars are a darker tint of it.
    rgb_color barColor = tint_color(color, B_DARKEN_3_TINT);
    float column = (bars.Width() + 1) / 4;
    int32 full = (int32)(bars.Height() + 1);
    auto pixel = [this](BPoint where) { return Pixel(where); };
    const float expected[] = {1, 0, 0.5, 0.25};
    for (int32 cpu = 0; cpu < 4; cpu++) {
        float x = bars.left + std::floor((cpu + 0.5f) * column);
        EXPECT_EQ(BarHeight(pixel, bars, x, barColor), std::lround(expected[cpu] * full))
            << "processor " << cpu;
    }
    // Tabs that do not ask show no bars.
    BRect other = DockView::CpuBarsFrame(layout, 1);
    EXPECT_EQ(Pixel(BPoint(other.left + 1, other.bottom)), DockModel().TabFrameColor(1));

    // Nobody shows them any more: no more reading.
    ASSERT_EQ(Send(SetTab("DrawCpuUsageBars", 0, false)), B_OK);
    int32 samples = load.Samples();
    snooze(DockWindow::kCpuSampleInterval + 300000);
    EXPECT_EQ(load.Samples(), samples);
    EXPECT_EQ(Pixel(BPoint(bars.left + 1, bars.bottom)), color);
}

// A name set by a script may hold line breaks, tabs and escapes; the bar shows each as a
// space, as the name would look typed on one line, rather than a font's empty box.
TEST_F(DockWindowTest, DrawsControlCharactersOfANameAsSpaces)
{
    Open(true);
    BRect body = Layout().BodyFrame(0);
    auto label = [&](const char* name) {
        EXPECT_EQ(Send(SetTab("Name", 0, BString(name))), B_OK);
        std::vector<rgb_color> pixels;
        for (float y = body.top; y <= body.bottom; y++) {
            for (float x = body.left; x <= body.right; x++)
                pixels.push_back(Pixel(BPoint(x, y)));
        }
        return pixels;
    };
    const std::vector<rgb_color> spaced = label("a b c d e");
    ASSERT_NE(spaced, label("abcde"));
    EXPECT_EQ(label("a\nb\tc\x1b"
                    "d\x7f"
                    "e"),
              spaced);
    // U+0085, the C1 next-line control.
    EXPECT_EQ(label("a\xc2\x85"
                    "b c d e"),
              spaced);
}

} // namespace
