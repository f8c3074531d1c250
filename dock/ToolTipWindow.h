// The dock's tooltip: a small window that shows a tab's whole name beside the bar, never
// takes the focus and is left alone by the window manager. The dock's window drives it with
// messages (ShowMessage, kMsgHideTip), so that it can be reached from any thread.
#ifndef TOOL_TIP_WINDOW_H
#define TOOL_TIP_WINDOW_H

#include <String.h>
#include <Window.h>

class ToolTipView;

class ToolTipWindow : public BWindow
{
public:
    static const char* const kTitle;
    static constexpr uint32 kMsgShowTip = 'dtSH';
    static constexpr uint32 kMsgHideTip = 'dtHI';
    // Between the bar and the tip.
    static constexpr float kDistance = 4;

    // Starts its thread, hidden.
    ToolTipWindow();

    // Shows text beside anchor (a tab's frame on the screen), on the side away from the
    // dock's edge ("top", "bottom", "left" or "right"), kept on the screen.
    static BMessage ShowMessage(const char* text, BRect anchor, const char* edge);
    // The frame a tip of that size takes there.
    static BRect FrameFor(float width, float height, BRect anchor, const char* edge, BRect screen);

    void MessageReceived(BMessage* message) override;

private:
    void _Show(const char* text, BRect anchor, const char* edge);

    ToolTipView* fView;
};

#endif // TOOL_TIP_WINDOW_H
