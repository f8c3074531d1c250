// What a text field looks like while it is edited with the keyboard: the text, its selection
// and the caret stay inside the text rectangle however far the field has scrolled, so that
// the margins keep the field's colour and the well around the field is untouched.
#include "ControlTestSupport.h"

#include <Autolock.h>
#include <Clipboard.h>
#include <ControlLook.h>
#include <TextControl.h>
#include <TextView.h>
#include <TypeConstants.h>

#include <string>
#include <vector>

using namespace ControlTest;

namespace {

const uint32 kCtrl = B_COMMAND_KEY | B_CONTROL_KEY | B_LEFT_CONTROL_KEY;

bool SameColor(rgb_color a, rgb_color b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

std::string Describe(rgb_color color)
{
    return std::to_string(color.red) + "," + std::to_string(color.green) + "," +
           std::to_string(color.blue);
}

void SetClipboardText(const std::string& text)
{
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Clear();
    be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text.data(), text.size());
    ASSERT_EQ(be_clipboard->Commit(), B_OK);
    be_clipboard->Unlock();
}

class TextFieldDrawingTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // As narrow as the "Tab Name" field of the preferences window.
        fName = new BTextControl(BRect(10, 10, 200, 0), "", "Tab Name", "", Code(0));
        fName->SetDivider(70);
        fWindow->AddChild(fName);
    }

    // The pixels of the well around the field, in the control's coordinates.
    std::vector<BPoint> WellPoints()
    {
        BAutolock lock(fWindow);
        float inset = BPrivate::ControlLook::Default().TextFieldInset();
        BRect field = fName->TextView()->Frame();
        BRect well = field.InsetByCopy(-inset, -inset);
        std::vector<BPoint> points;
        for (float y = well.top; y <= well.bottom; y++) {
            for (float x = well.left; x <= well.right; x++) {
                if (!field.Contains(BPoint(x, y)))
                    points.push_back(BPoint(x, y));
            }
        }
        return points;
    }

    std::vector<rgb_color> WellColors(const std::vector<BPoint>& points)
    {
        std::vector<rgb_color> colors;
        for (BPoint point : points)
            colors.push_back(Pixel(fName, point));
        return colors;
    }

    // Pixels of the field outside its text rectangle that are not the field's colour.
    std::vector<std::string> StainedMargin()
    {
        BTextView* field = fName->TextView();
        BRect bounds;
        BRect text;
        rgb_color background;
        {
            BAutolock lock(fWindow);
            bounds = field->Bounds();
            text = field->TextRect();
            background = field->ViewColor();
        }
        std::vector<std::string> stained;
        for (float y = bounds.top; y <= bounds.bottom; y++) {
            for (float x = bounds.left; x <= bounds.right; x++) {
                if (text.Contains(BPoint(x, y)))
                    continue;
                rgb_color color = Pixel(field, BPoint(x, y));
                if (!SameColor(color, background)) {
                    stained.push_back("(" + std::to_string((int)x) + "," + std::to_string((int)y) +
                                      ") is " + Describe(color));
                }
            }
        }
        return stained;
    }

    // Whether a column of the text rectangle is dark from the top of the line to its bottom,
    // as only the caret is.
    bool CaretShows()
    {
        BTextView* field = fName->TextView();
        BRect text;
        float lineHeight;
        {
            BAutolock lock(fWindow);
            text = field->TextRect();
            field->PointAt(0, &lineHeight);
        }
        for (float x = text.left; x <= text.right; x++) {
            bool dark = true;
            for (float y = text.top; y < text.top + lineHeight && dark; y++)
                dark = IsDark(Pixel(field, BPoint(x, y)));
            if (dark)
                return true;
        }
        return false;
    }

    bool HasSelection()
    {
        BAutolock lock(fWindow);
        int32 start;
        int32 finish;
        fName->TextView()->GetSelection(&start, &finish);
        return start != finish;
    }

    float ScrolledBy()
    {
        BAutolock lock(fWindow);
        BTextView* field = fName->TextView();
        return field->TextRect().left - field->PointAt(0).x;
    }

    BTextControl* fName;
};

} // namespace

TEST_F(TextFieldDrawingTest, MarginsKeepTheFieldColourHoweverTheTextScrolls)
{
    Show();
    Focus(fName);
    std::vector<BPoint> wellPoints = WellPoints();
    std::vector<rgb_color> wellBefore = WellColors(wellPoints);

    // Wide letters, so that a glyph cut by the field's edge has ink to spill.
    const std::string text = "WMW Mail Windows WWMM and more of the same WMWMW";
    SetClipboardText("pasted WMWMWMWMW with more WMWMWMWMW after it WMWM");
    struct Step
    {
        const char* state;
        const char* key; // typed as text when typing is set
        uint32 modifiers;
        int presses;
        bool typing;
        bool scrolled;
    };
    const Step steps[] = {
        {"typed past the end", text.c_str(), 0, 1, true, true},
        {"caret moved left", "\x1c", 0, 3, false, true},
        {"selection grown leftwards", "\x1c", B_SHIFT_KEY, 6, false, true},
        {"Home", "\x01", 0, 1, false, false},
        {"selection grown rightwards from the start", "\x1d", B_SHIFT_KEY, 5, false, false},
        {"End", "\x04", 0, 1, false, true},
        {"scrolled back a little", "\x1c", 0, 30, false, true},
        {"all selected", "a", kCtrl, 1, false, true},
        {"a long paste", "v", kCtrl, 1, false, true},
        {"Shift+Home", "\x01", B_SHIFT_KEY, 1, false, false},
        {"typed over the selection", "Wide", 0, 1, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        for (int i = 0; i < step.presses; i++) {
            if (step.typing)
                Type(step.key);
            else
                Key(step.key, step.modifiers);
        }
        if (step.scrolled)
            EXPECT_GT(ScrolledBy(), 0) << "the field should be scrolled here";
        else
            EXPECT_EQ(ScrolledBy(), 0) << "the field should be at the start here";
        if (!HasSelection()) {
            EXPECT_TRUE(CaretShows());
        }
        std::vector<std::string> stained = StainedMargin();
        EXPECT_TRUE(stained.empty())
            << stained.size() << " pixels, first " << (stained.empty() ? "" : stained.front());
        std::vector<rgb_color> well = WellColors(wellPoints);
        for (size_t i = 0; i < well.size(); i++) {
            ASSERT_TRUE(SameColor(well[i], wellBefore[i]))
                << "well pixel (" << wellPoints[i].x << "," << wellPoints[i].y << ") is "
                << Describe(well[i]) << ", was " << Describe(wellBefore[i]);
        }
    }
}
