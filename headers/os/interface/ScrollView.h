// A view that frames a target view and gives it scroll bars.
#ifndef _SCROLL_VIEW_H
#define _SCROLL_VIEW_H

#include <InterfaceDefs.h>
#include <ScrollBar.h>
#include <View.h>

// The scroll view's frame is computed from the target's: the target keeps its place, the
// bars are added on its right (B_V_SCROLL_BAR_WIDTH) and bottom (B_H_SCROLL_BAR_HEIGHT), and
// the whole is outset by the border (2 for B_FANCY_BORDER, 1 for B_PLAIN_BORDER, 0 for
// B_NO_BORDER). The target and the bars become the scroll view's children, in that order.
class BScrollView : public BView
{
public:
    BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                uint32 flags = 0, bool horizontal = false, bool vertical = false,
                border_style border = B_FANCY_BORDER);
    // Besides the view's fields: the border ("_style") and which bars there are ("_hbar",
    // "_vbar"). The target is the first of the archived children; the bars are made anew.
    BScrollView(BMessage* archive);
    virtual ~BScrollView();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    BScrollBar* ScrollBar(orientation direction) const;

    virtual void SetBorder(border_style border);
    border_style Border() const;
    // The keyboard-navigation colour on the inner edge of a fancy border, shown while the
    // target has the focus.
    virtual status_t SetBorderHighlighted(bool highlighted);
    bool IsBorderHighlighted() const;

    void SetTarget(BView* target);
    BView* Target() const;

    virtual void Draw(BRect updateRect);
    virtual void AttachedToWindow();
    virtual void MessageReceived(BMessage* message);

private:
    static float _BorderSize(border_style border);
    static BRect _ComputeFrame(BView* target, bool horizontal, bool vertical, border_style border);
    void _AddBars(bool horizontal, bool vertical);
    void _LayoutChildren();

    BView* fTarget;
    BScrollBar* fHorizontalBar;
    BScrollBar* fVerticalBar;
    border_style fBorder;
    bool fHighlighted;
};

#endif // _SCROLL_VIEW_H
