/*
 * Shows one line of text in a small borderless window placed next to a given rectangle. Another
 * thread packs text, rectangle and edge into a message; the window's own thread unpacks it, has
 * the view store and measure the text, works out a frame from that size, and only then moves,
 * resizes and shows itself. The window stays alive between tips and is merely hidden, so the next
 * tip reuses the same view.
 */
#include "ToolTipWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DesktopIntegration.h>
#include <Message.h>
#include <Screen.h>
#include <View.h>

const char* const ToolTipWindow::kTitle = "Dock tooltip";

namespace {

// The platform's tooltips: black text on pale yellow in a thin dark frame.
const rgb_color kTipColor = {255, 255, 208, 255};
const rgb_color kTipFrameColor = {96, 96, 96, 255};
const rgb_color kTipTextColor = {0, 0, 0, 255};
const float kPadding = 4;

} // namespace

class ToolTipView : public BView
{
public:
    explicit ToolTipView(BRect frame) : BView(frame, "tip", B_FOLLOW_ALL, B_WILL_DRAW) {}

    void SetText(const char* text)
    {
        // BString keeps its own copy, so the text may go away with the message it came in.
        fText = text;
        Invalidate();
    }

    // The size the text needs, frame and padding included.
    void GetPreferredSize(float* width, float* height) override
    {
        // Measures the stored text, so SetText() has to come first. The results are counts of
        // pixels, which FrameFor() expects, not the right minus left of a BRect.
        font_height metrics;
        GetFontHeight(&metrics);
        *width = std::ceil(StringWidth(fText.String())) + 2 * kPadding + 2;
        *height = std::ceil(metrics.ascent + metrics.descent) + 2 * kPadding;
    }

    void Draw(BRect updateRect) override
    {
        // The whole tip is painted whatever updateRect says; the fill comes first, since it would
        // cover the frame and the text.
        BRect bounds = Bounds();
        SetHighColor(kTipColor);
        FillRect(bounds);
        SetHighColor(kTipFrameColor);
        StrokeRect(bounds);
        font_height metrics;
        GetFontHeight(&metrics);
        SetHighColor(kTipTextColor);
        // Text edges are blended towards the low colour, so it has to match the fill.
        SetLowColor(kTipColor);
        DrawString(fText.String(), BPoint(kPadding + 1, kPadding + std::ceil(metrics.ascent)));
    }

private:
    BString fText;
};

ToolTipWindow::ToolTipWindow()
    : BWindow(BRect(0, 0, 9, 9), kTitle, B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
              B_AVOID_FOCUS | B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE |
                  B_NOT_MINIMIZABLE),
      fView(NULL)
{
    fView = new ToolTipView(Bounds());
    AddChild(fView);
    BPrivate::DesktopIntegration::SetRole(this, BPrivate::kToolTipRole);
    // The first Show() starts the thread; the Hide() before it keeps the tip unseen.
    Hide();
    Show();
}

BMessage ToolTipWindow::ShowMessage(const char* text, BRect anchor, const char* edge)
{
    BMessage message(kMsgShowTip);
    message.AddString("text", text);
    message.AddRect("anchor", anchor);
    message.AddString("edge", edge);
    return message;
}

// Edges are inclusive pixels, hence the + 1 and - 1. For an 80 by 20 tip, edge "top" and an anchor
// from (100, 0) to (199, 27), left is floor(219 / 2) = 109 and top is 27 + 1 + 4 = 32, which gives
// (109, 32) to (188, 51). "bottom", NULL and unknown edges share the last branch, above the
// anchor.
BRect ToolTipWindow::FrameFor(float width, float height, BRect anchor, const char* edge,
                              BRect screen)
{
    float left;
    float top;
    if (edge != NULL && strcmp(edge, "left") == 0) {
        left = anchor.right + 1 + kDistance;
        top = std::floor((anchor.top + anchor.bottom - height) / 2);
    } else if (edge != NULL && strcmp(edge, "right") == 0) {
        left = anchor.left - kDistance - width;
        top = std::floor((anchor.top + anchor.bottom - height) / 2);
    } else if (edge != NULL && strcmp(edge, "top") == 0) {
        left = std::floor((anchor.left + anchor.right - width) / 2);
        top = anchor.bottom + 1 + kDistance;
    } else {
        left = std::floor((anchor.left + anchor.right - width) / 2);
        top = anchor.top - kDistance - height;
    }
    // Kept on the screen, its left end first when it is wider than the screen.
    left = std::max(screen.left, std::min(left, screen.right + 1 - width));
    top = std::max(screen.top, std::min(top, screen.bottom + 1 - height));
    return BRect(left, top, left + width - 1, top + height - 1);
}

void ToolTipWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgShowTip: {
        const char* text = NULL;
        const char* edge = NULL;
        BRect anchor;
        // A message that lacks one of the three fields is dropped, and the tip stays as it was.
        if (message->FindString("text", &text) == B_OK &&
            message->FindRect("anchor", &anchor) == B_OK &&
            message->FindString("edge", &edge) == B_OK) {
            _Show(text, anchor, edge);
        }
        break;
    }
    case kMsgHideTip:
        // Hide() calls nest: a second one would need a second Show() before the tip appeared
        // again.
        if (!IsHidden())
            Hide();
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void ToolTipWindow::_Show(const char* text, BRect anchor, const char* edge)
{
    if (text == NULL || text[0] == '\0') {
        if (!IsHidden())
            Hide();
        return;
    }
    fView->SetText(text);
    float width = 0;
    float height = 0;
    fView->GetPreferredSize(&width, &height);
    BRect frame = FrameFor(width, height, anchor, edge, BScreen(this).Frame());
    // Placed and sized while still hidden if no tip was up, so that it does not flash at the
    // previous tip's place.
    MoveTo(frame.LeftTop());
    // Width() is right minus left, one less than the pixel count, which is just what ResizeTo()
    // takes.
    ResizeTo(frame.Width(), frame.Height());
    if (IsHidden())
        Show();
}
