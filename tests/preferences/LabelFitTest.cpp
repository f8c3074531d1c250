// Every label of both pages, and of the kit's gallery, is drawn whole inside the frame its
// control was built with: the kit keeps the widths it is given and measures text in a font of
// the metrics those frames were laid out for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <RadioButton.h>
#include <Slider.h>
#include <TabView.h>
#include <TextControl.h>
#include <WindowTesting.h>

#include "GalleryWindow.h"
#include "PrefsTestSupport.h"

using BPrivate::WindowTesting;

namespace {

// A view's pixels in its window's picture, row by row.
std::vector<uint32> Pixels(BView* view)
{
    EXPECT_TRUE(view->Window()->Lock());
    BRect bounds = view->Bounds();
    BRect frame(WindowPoint(view, bounds.LeftTop()), WindowPoint(view, bounds.RightBottom()));
    frame = frame & view->Window()->Bounds();
    view->Window()->Unlock();
    std::vector<uint32> pixels;
    for (float y = frame.top; y <= frame.bottom; y++) {
        for (float x = frame.left; x <= frame.right; x++) {
            rgb_color color = {};
            EXPECT_EQ(WindowTesting::ReadPixel(view->Window(), BPoint(x, y), &color), B_OK);
            pixels.push_back(uint32(color.red) << 16 | uint32(color.green) << 8 | color.blue);
        }
    }
    return pixels;
}

const char* LabelOf(BView* view)
{
    if (BControl* control = dynamic_cast<BControl*>(view))
        return control->Label();
    if (BBox* box = dynamic_cast<BBox*>(view))
        return box->Label();
    return NULL;
}

void SetLabelOf(BView* view, const char* label)
{
    if (BControl* control = dynamic_cast<BControl*>(view))
        control->SetLabel(label);
    else if (BBox* box = dynamic_cast<BBox*>(view))
        box->SetLabel(label);
}

// A label is drawn whole when dropping its last character changes the picture: a label
// that was cut short, or ran under something drawn over it, looks the same without it.
bool LabelIsDrawnWhole(BView* view)
{
    BWindow* window = view->Window();
    EXPECT_TRUE(window->Lock());
    std::string label = LabelOf(view);
    window->Unlock();
    size_t end = label.size() - 1;
    while (end > 0 && (label[end] & 0xC0) == 0x80)
        end--;
    std::string shorter = label.substr(0, end);

    EXPECT_EQ(WindowTesting::WaitForIdle(window), B_OK);
    std::vector<uint32> whole = Pixels(view);
    EXPECT_TRUE(window->Lock());
    SetLabelOf(view, shorter.c_str());
    window->Unlock();
    EXPECT_EQ(WindowTesting::WaitForIdle(window), B_OK);
    std::vector<uint32> cut = Pixels(view);
    EXPECT_TRUE(window->Lock());
    SetLabelOf(view, label.c_str());
    window->Unlock();
    EXPECT_EQ(WindowTesting::WaitForIdle(window), B_OK);
    return whole != cut;
}

// Every shown view under parent that draws a label of its own.
void CollectLabelled(BView* parent, std::vector<BView*>* views)
{
    for (int32 i = 0; i < parent->CountChildren(); i++) {
        BView* child = parent->ChildAt(i);
        if (child->IsHidden())
            continue;
        const char* label = LabelOf(child);
        if (label != NULL && label[0] != '\0')
            views->push_back(child);
        CollectLabelled(child, views);
    }
}

std::vector<BView*> LabelledViews(BWindow* window)
{
    std::vector<BView*> views;
    EXPECT_TRUE(window->Lock());
    for (int32 i = 0; i < window->CountChildren(); i++)
        CollectLabelled(window->ChildAt(i), &views);
    window->Unlock();
    return views;
}

void ExpectEveryLabelDrawnWhole(BWindow* window, const char* where)
{
    std::vector<BView*> views = LabelledViews(window);
    EXPECT_FALSE(views.empty()) << where;
    for (BView* view : views)
        EXPECT_TRUE(LabelIsDrawnWhole(view)) << where << ": \"" << LabelOf(view) << "\"";
}

// A control of a page, its label and the frame it is built with; a bottom of 0 leaves the
// height to the control.
struct Placed
{
    BControl* control;
    const char* label;
    BRect frame;
};

class LabelFitTest : public PrefsTest
{
protected:
    std::vector<Placed> Controls()
    {
        TestWindow* w = fWindow;
        return {
            {w->fAutoHideCheck, "Auto-Hide", BRect(10, 10, 75, 0)},
            {w->fDelaySlider, "Delay (seconds)", BRect(10, 35, 110, 0)},
            {w->fTopRadio, "Top", BRect(10, 100, 100, 0)},
            {w->fBottomRadio, "Bottom", BRect(10, 125, 100, 0)},
            {w->fLeftRadio, "Left", BRect(10, 150, 100, 0)},
            {w->fRightRadio, "Right", BRect(10, 175, 100, 0)},
            {w->fAlwaysOnTopCheck, "Always on top", BRect(130, 100, 250, 0)},
            {w->fHideDeskbarCheck, "Hide Standard Deskbar", BRect(130, 125, 300, 0)},
            {w->fOuterFrameCheck, "Draw outer Frame", BRect(130, 150, 250, 0)},
            {w->fToolTipsCheck, "Show Tooltips", BRect(130, 175, 350, 0)},
            {w->fTabNameControl, "Tab Name", BRect(120, 75, 300, 0)},
            {w->fCpuBarsCheck, "CPU Usage Bars", BRect(120, 100, 300, 0)},
            {w->fAlphaHandlesCheck, "Use Alpha blended ActiveHandles", BRect(120, 125, 300, 0)},
            {w->fSameColorCheck, "All Tabs same color", BRect(120, 200, 300, 0)},
            {w->fCreateButton, "Create", BRect(10, 10, 60, 0)},
            {w->fDeleteButton, "Delete", BRect(60, 10, 110, 0)},
        };
    }
};

TEST_F(LabelFitTest, PagesKeepTheirFramesAndShowEveryLabelWhole)
{
    StartDock(DockState(3));
    BuildWindow();
    font_height height;
    be_plain_font->GetHeight(&height);
    for (const Placed& placed : Controls()) {
        BRect frame = placed.control->Frame();
        EXPECT_STREQ(placed.control->Label(), placed.label);
        EXPECT_EQ(frame.left, placed.frame.left) << placed.label;
        EXPECT_EQ(frame.top, placed.frame.top) << placed.label;
        EXPECT_EQ(frame.right, placed.frame.right) << placed.label;
        // Tall enough for a line of text.
        EXPECT_GE(frame.Height() + 1, height.ascent + height.descent) << placed.label;
    }

    ShowWindow();
    ExpectEveryLabelDrawnWhole(fWindow, "Dock page");
    ASSERT_TRUE(fWindow->Lock());
    fWindow->fTabView->Select(1);
    fWindow->Unlock();
    ExpectEveryLabelDrawnWhole(fWindow, "Tabs page");
}

TEST(GalleryLabelFitTest, EveryLabelIsDrawnWhole)
{
    GalleryWindow* window = new GalleryWindow(false);
    window->SetPrinting(false);
    window->Show();
    ExpectEveryLabelDrawnWhole(window, "gallery");
    ASSERT_TRUE(window->Lock());
    window->Quit();
}

} // namespace
