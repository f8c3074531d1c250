/*
 * Wraps a target view in a border with optional scroll bars and keeps them fitted together. Both
 * constructors end in _AddBars, which creates the bars and calls _LayoutChildren; that method
 * places target and bars from Bounds(), fBorder and the bar pointers that are set. Scrolling is
 * left to the bars, which are given the target, while this view just hands them wheel messages. A
 * target has to be the first child, because the archive constructor finds it by that position.
 */
#include <ScrollView.h>

#include <ArchiveFields.h>
#include <ControlLook.h>
#include <Message.h>
#include <ViewPrivate.h>

namespace {

// A new bar's range, before the target sets its own.
const float kDefaultRangeMax = 1000.0f;

} // namespace

// Thickness in pixels on each side. _ComputeFrame adds it around the target and _LayoutChildren
// takes it off again, so both must use this value.
float BScrollView::_BorderSize(border_style border)
{
    switch (border) {
    case B_FANCY_BORDER:
        return 2;
    case B_PLAIN_BORDER:
        return 1;
    default:
        return 0;
    }
}

// Uses its arguments alone, since it runs before BView and the fields are constructed. A target at
// (10, 10, 110, 60) with a fancy border and no bars gives (8, 8, 112, 62); _LayoutChildren then
// moves the target to (2, 2), the same spot on the parent as before.
BRect BScrollView::_ComputeFrame(BView* target, bool horizontal, bool vertical, border_style border)
{
    BRect frame = target != NULL ? target->Frame() : BRect(0, 0, 0, 0);
    if (vertical)
        frame.right += B_V_SCROLL_BAR_WIDTH;
    if (horizontal)
        frame.bottom += B_H_SCROLL_BAR_HEIGHT;
    float size = _BorderSize(border);
    frame.InsetBy(-size, -size);
    return frame;
}

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(_ComputeFrame(target, horizontal, vertical, border), name, resizingMode,
            flags | (border != B_NO_BORDER ? B_WILL_DRAW : 0)),
      fTarget(target), fHorizontalBar(NULL), fVerticalBar(NULL), fBorder(border),
      fHighlighted(false)
{
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    if (fTarget != NULL)
        AddChild(fTarget);
    _AddBars(horizontal, vertical);
}

// BView's constructor runs first and restores archived children, so ChildAt(0) can already find
// the target here. The highlight is not archived and starts off.
BScrollView::BScrollView(BMessage* archive)
    : BView(archive), fTarget(ChildAt(0)), fHorizontalBar(NULL), fVerticalBar(NULL),
      fBorder(border_style(BPrivate::ArchivedInt32(archive, "_style", B_FANCY_BORDER))),
      fHighlighted(false)
{
    _AddBars(BPrivate::ArchivedBool(archive, "_hbar"), BPrivate::ArchivedBool(archive, "_vbar"));
}

status_t BScrollView::Archive(BMessage* archive, bool deep) const
{
    status_t status = BView::Archive(archive, deep);
    if (status != B_OK)
        return status;
    // A bar is recorded just by the presence of its field; _AddBars builds it anew from that.
    return BPrivate::FirstError({
        archive->AddInt32("_style", fBorder),
        fHorizontalBar != NULL ? archive->AddBool("_hbar", true) : B_OK,
        fVerticalBar != NULL ? archive->AddBool("_vbar", true) : B_OK,
    });
}

BArchivable* BScrollView::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BScrollView"))
        return NULL;
    return new BScrollView(archive);
}

void BScrollView::_AddBars(bool horizontal, bool vertical)
{
    BRect placeholder(0, 0, B_V_SCROLL_BAR_WIDTH, B_H_SCROLL_BAR_HEIGHT);
    if (vertical) {
        fVerticalBar =
            new BScrollBar(placeholder, "_VSB_", fTarget, 0, kDefaultRangeMax, B_VERTICAL);
        BPrivate::ViewPrivate::MarkAsPart(fVerticalBar);
        AddChild(fVerticalBar);
    }
    if (horizontal) {
        fHorizontalBar =
            new BScrollBar(placeholder, "_HSB_", fTarget, 0, kDefaultRangeMax, B_HORIZONTAL);
        BPrivate::ViewPrivate::MarkAsPart(fHorizontalBar);
        AddChild(fHorizontalBar);
    }
    _LayoutChildren();
    // Comes after the bars are created and placed, so a target that calls ScrollBar() from here
    // gets them.
    if (fTarget != NULL)
        fTarget->TargetedByScrollView(this);
}

BScrollView::~BScrollView() {}

void BScrollView::_LayoutChildren()
{
    float size = _BorderSize(fBorder);
    BRect bounds = Bounds();
    BRect inner = bounds.InsetByCopy(size, size);
    float targetRight = inner.right - (fVerticalBar != NULL ? B_V_SCROLL_BAR_WIDTH : 0);
    float targetBottom = inner.bottom - (fHorizontalBar != NULL ? B_H_SCROLL_BAR_HEIGHT : 0);
    if (fTarget != NULL) {
        fTarget->MoveTo(inner.left, inner.top);
        fTarget->ResizeTo(targetRight - inner.left, targetBottom - inner.top);
    }
    if (fVerticalBar != NULL) {
        // A BRect's width is one less than its pixels, hence the 1 in both lines: with targetRight
        // 106 and inner.right 120 the bar covers 107 to 120. Both bars end level with the target,
        // which leaves the corner between them free.
        fVerticalBar->MoveTo(targetRight + 1, inner.top);
        fVerticalBar->ResizeTo(inner.right - targetRight - 1, targetBottom - inner.top);
    }
    if (fHorizontalBar != NULL) {
        fHorizontalBar->MoveTo(inner.left, targetBottom + 1);
        fHorizontalBar->ResizeTo(targetRight - inner.left, inner.bottom - targetBottom - 1);
    }
}

BScrollBar* BScrollView::ScrollBar(orientation direction) const
{
    return direction == B_VERTICAL ? fVerticalBar : fHorizontalBar;
}

void BScrollView::SetBorder(border_style border)
{
    if (border == fBorder)
        return;
    // The outer frame stays where it is; the children move in or out with the border.
    fBorder = border;
    if (border != B_NO_BORDER)
        SetFlags(Flags() | B_WILL_DRAW);
    // Reads the new fBorder. From plain to fancy, the target moves in by one pixel and loses two
    // in width and height.
    _LayoutChildren();
    if (Window() != NULL)
        Invalidate();
}

border_style BScrollView::Border() const
{
    return fBorder;
}

status_t BScrollView::SetBorderHighlighted(bool highlighted)
{
    if (fBorder != B_FANCY_BORDER)
        return B_ERROR;
    if (highlighted == fHighlighted)
        return B_OK;
    fHighlighted = highlighted;
    if (Window() != NULL)
        Invalidate();
    return B_OK;
}

bool BScrollView::IsBorderHighlighted() const
{
    return fHighlighted;
}

void BScrollView::SetTarget(BView* target)
{
    if (target == fTarget)
        return;
    if (fTarget != NULL) {
        // The old target is detached but not deleted, so it belongs to the caller again.
        fTarget->TargetedByScrollView(NULL);
        RemoveChild(fTarget);
    }
    fTarget = target;
    if (fTarget != NULL) {
        // Inserted before the bars to remain child 0.
        AddChild(fTarget, ChildAt(0));
        _LayoutChildren();
    }
    if (fVerticalBar != NULL)
        fVerticalBar->SetTarget(fTarget);
    if (fHorizontalBar != NULL)
        fHorizontalBar->SetTarget(fTarget);
    if (fTarget != NULL)
        fTarget->TargetedByScrollView(this);
}

BView* BScrollView::Target() const
{
    return fTarget;
}

void BScrollView::AttachedToWindow()
{
    BView::AttachedToWindow();
}

void BScrollView::MessageReceived(BMessage* message)
{
    // The wheel over the border scrolls as it does over the target.
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        BScrollBar* bar = fVerticalBar != NULL ? fVerticalBar : fHorizontalBar;
        if (bar != NULL)
            bar->MessageReceived(message);
        return;
    }
    BView::MessageReceived(message);
}

void BScrollView::Draw(BRect updateRect)
{
    BPrivate::ControlLook::Default().DrawScrollViewFrame(this, Bounds(), fBorder, fHighlighted);
}
