/*
 * Draws a border around its children, with an optional label set into the top line. The label is
 * either text, kept as a heap copy, or a child view; both setters go through _ClearLabel() first,
 * so one kind replaces the other. Draw() lowers the top line to the label's middle, and for text
 * also wipes a gap in it and writes the string.
 */
#include <Box.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <ArchiveFields.h>
#include <ControlLook.h>
#include <Font.h>

namespace {

// Where the label starts, from the box's left edge.
const float kLabelInset = 10.0f;
// Space left free on each side of the label in the top border line.
const float kLabelGap = 3.0f;

} // namespace

// B_FRAME_EVENTS is forced on because FrameResized() is not called without it, and the border has
// to be redrawn after a resize.
BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    : BView(frame, name, resizingMode, flags | B_WILL_DRAW | B_FRAME_EVENTS), fLabel(NULL),
      fLabelView(NULL), fBorder(border)
{
    SetFont(be_bold_font);
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

BBox::BBox(BMessage* archive)
    : BView(archive), fLabel(NULL), fLabelView(NULL),
      fBorder(border_style(BPrivate::ArchivedInt32(archive, "_style", B_FANCY_BORDER)))
{
    // Text takes precedence over a label view. For a view the archive holds just a marker: the
    // BView constructor has already restored the children, and the label is the first of them.
    const char* label = BPrivate::ArchivedString(archive, "_label");
    if (label != NULL)
        fLabel = strdup(label);
    else if (BPrivate::ArchivedBool(archive, "_lblview"))
        fLabelView = ChildAt(0);
}

BBox::~BBox()
{
    free(fLabel);
}

status_t BBox::Archive(BMessage* archive, bool deep) const
{
    status_t status = BView::Archive(archive, deep);
    if (status == B_OK)
        status = archive->AddInt32("_style", fBorder);
    if (status == B_OK && fLabel != NULL)
        status = archive->AddString("_label", fLabel);
    // Children are stored in a deep archive only, so in a shallow one the marker would point at a
    // view that isn't there.
    if (status == B_OK && fLabelView != NULL && deep)
        status = archive->AddBool("_lblview", true);
    return status;
}

BArchivable* BBox::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BBox"))
        return NULL;
    return new BBox(archive);
}

void BBox::SetBorder(border_style border)
{
    if (border == fBorder)
        return;
    fBorder = border;
    if (Window() != NULL)
        Invalidate();
}

border_style BBox::Border() const
{
    return fBorder;
}

void BBox::_ClearLabel()
{
    free(fLabel);
    fLabel = NULL;
    if (fLabelView != NULL) {
        // The view must leave the child list before it is deleted.
        RemoveChild(fLabelView);
        delete fLabelView;
        fLabelView = NULL;
    }
}

void BBox::SetLabel(const char* label)
{
    _ClearLabel();
    if (label != NULL)
        fLabel = strdup(label);
    if (Window() != NULL)
        Invalidate();
}

status_t BBox::SetLabel(BView* viewLabel)
{
    // Refused before the old label is cleared, so a failed call changes nothing.
    if (viewLabel != NULL && viewLabel->Parent() != NULL)
        return B_BAD_VALUE;
    _ClearLabel();
    fLabelView = viewLabel;
    if (fLabelView != NULL) {
        fLabelView->MoveTo(kLabelInset, 0);
        // The label goes in front of the other children, where the archive constructor looks for
        // it. In an empty box ChildAt(0) is NULL and the view is simply appended.
        AddChild(fLabelView, ChildAt(0));
    }
    if (Window() != NULL)
        Invalidate();
    return B_OK;
}

const char* BBox::Label() const
{
    return fLabel;
}

BView* BBox::LabelView() const
{
    return fLabelView;
}

void BBox::AttachedToWindow()
{
    BView::AttachedToWindow();
    if (Parent() != NULL) {
        SetViewColor(Parent()->ViewColor());
        SetLowColor(Parent()->ViewColor());
    }
}

void BBox::FrameResized(float width, float height)
{
    BView::FrameResized(width, height);
    // The right and bottom border lines move with the frame.
    if (Window() != NULL)
        Invalidate();
}

// Gives how far the top line moves down. An ascent of 9.3 rounds up to 10, and 10 / 2 + 1 gives 6;
// a label view 15 high gives 7.
float BBox::_TopBorderOffset() const
{
    // The top line runs through the middle of the label's capitals.
    if (fLabelView != NULL)
        return floorf(fLabelView->Bounds().Height() / 2);
    if (fLabel == NULL)
        return 0;
    font_height height;
    GetFontHeight(&height);
    return floorf(ceilf(height.ascent) / 2 + 1);
}

void BBox::Draw(BRect updateRect)
{
    BRect border = Bounds();
    border.top += _TopBorderOffset();
    BPrivate::ControlLook::Default().DrawBoxBorder(this, border, fBorder);
    // A label view draws itself, so there is nothing more to do here.
    if (fLabel == NULL)
        return;
    font_height height;
    GetFontHeight(&height);
    float width = StringWidth(fLabel);
    // Text 40 wide gives a gap from 7 to 53. It is filled after the border is drawn, which is what
    // breaks the line behind the label.
    BRect gap(kLabelInset - kLabelGap, 0, kLabelInset + width + kLabelGap,
              ceilf(height.ascent + height.descent));
    SetHighColor(ViewColor());
    FillRect(gap);
    SetHighColor(0, 0, 0);
    MovePenTo(kLabelInset, ceilf(height.ascent));
    DrawString(fLabel);
}
