#include <Box.h>

#include "ContainerTesting.h"

namespace {

TEST(BoxDefaults, FancyBorderAndNoLabel)
{
    BBox box(BRect(0, 0, 99, 49));
    EXPECT_EQ(B_FANCY_BORDER, box.Border());
    EXPECT_EQ(nullptr, box.Label());
    EXPECT_EQ(nullptr, box.LabelView());
    EXPECT_EQ(B_FOLLOW_LEFT | B_FOLLOW_TOP, box.ResizingMode());
    EXPECT_NE(0u, box.Flags() & B_WILL_DRAW);
    box.SetLabel("Label");
    EXPECT_STREQ("Label", box.Label());
    box.SetLabel((const char*)NULL);
    EXPECT_EQ(nullptr, box.Label());
}

TEST(BoxDefaults, ALabelViewTakesTheLabelsPlace)
{
    BBox box(BRect(0, 0, 99, 49), "box");
    BView* label = new BView(BRect(0, 0, 39, 15), "label", B_FOLLOW_NONE, 0);
    EXPECT_EQ(B_OK, box.SetLabel(label));
    EXPECT_EQ(label, box.LabelView());
    EXPECT_EQ(&box, label->Parent());
    EXPECT_EQ(nullptr, box.Label());
    EXPECT_EQ(10, label->Frame().left);
    // A view that already has a parent is refused.
    BBox other(BRect(0, 0, 9, 9), "other");
    EXPECT_EQ(B_BAD_VALUE, other.SetLabel(label));
    // A text label replaces the view, which the box frees.
    box.SetLabel("Text");
    EXPECT_EQ(nullptr, box.LabelView());
    EXPECT_EQ(0, box.CountChildren());
    EXPECT_STREQ("Text", box.Label());
}

class BoxTest : public WindowTest
{
public:
    BBox* Add(BRect frame, border_style border, const char* label = NULL)
    {
        BBox* box = new BBox(frame, "box", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                             B_WILL_DRAW | B_FRAME_EVENTS, border);
        if (label != NULL)
            box->SetLabel(label);
        fWindow->Background()->AddChild(box);
        return box;
    }
};

TEST_F(BoxTest, BorderStylesDrawTheirLines)
{
    Add(BRect(10, 10, 59, 59), B_FANCY_BORDER);
    Add(BRect(70, 10, 119, 59), B_PLAIN_BORDER);
    Add(BRect(130, 10, 179, 59), B_NO_BORDER);
    ShowAndWait();
    rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    rgb_color dark = tint_color(panel, B_DARKEN_2_TINT);

    // Fancy: a groove, dark outside light at the top left, light outside dark at the
    // bottom right.
    EXPECT_TRUE(SameColor(dark, Pixel(BPoint(30, 10))));
    EXPECT_TRUE(ColorIs(Pixel(BPoint(30, 11)), 255, 255, 255));
    EXPECT_TRUE(SameColor(dark, Pixel(BPoint(30, 58))));
    EXPECT_TRUE(ColorIs(Pixel(BPoint(30, 59)), 255, 255, 255));
    EXPECT_TRUE(SameColor(dark, Pixel(BPoint(10, 30))));
    EXPECT_TRUE(ColorIs(Pixel(BPoint(59, 30)), 255, 255, 255));
    EXPECT_TRUE(SameColor(panel, Pixel(BPoint(30, 30))));

    // Plain: one raised line, light at the top left and dark at the bottom right.
    EXPECT_TRUE(ColorIs(Pixel(BPoint(90, 10)), 255, 255, 255));
    EXPECT_TRUE(ColorIs(Pixel(BPoint(70, 30)), 255, 255, 255));
    EXPECT_TRUE(SameColor(dark, Pixel(BPoint(90, 59))));
    EXPECT_TRUE(SameColor(dark, Pixel(BPoint(119, 30))));
    EXPECT_TRUE(SameColor(panel, Pixel(BPoint(90, 11))));

    // None: the panel grey only.
    for (BPoint point : {BPoint(150, 10), BPoint(130, 30), BPoint(179, 30), BPoint(150, 59)})
        EXPECT_TRUE(SameColor(panel, Pixel(point)));
}

TEST_F(BoxTest, TheLabelInterruptsTheTopLine)
{
    Add(BRect(10, 10, 189, 79), B_FANCY_BORDER, "Settings");
    ShowAndWait();
    rgb_color dark = tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_2_TINT);
    // The top line runs lower than the frame's top, through the label's middle; the label
    // covers it from x = 10 on.
    int lineY = -1;
    for (int y = 10; y < 30 && lineY < 0; y++) {
        if (SameColor(dark, Pixel(BPoint(15, y))))
            lineY = y;
    }
    ASSERT_GT(lineY, 10) << "no top line left of the label";
    int darkPixels = 0;
    for (int x = 22; x < 60; x++)
        darkPixels += SameColor(dark, Pixel(BPoint(x, lineY))) ? 1 : 0;
    EXPECT_LT(darkPixels, 5) << "the line shows through the label";
    // Some of the label's pixels are black text.
    int textPixels = 0;
    for (int y = 10; y < lineY + 10; y++) {
        for (int x = 20; x < 60; x++) {
            rgb_color color = Pixel(BPoint(x, y));
            textPixels += color.red < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 10);
}

} // namespace
