// Views: the hierarchy, geometry, drawing state and calls, focus, and the standard
// scripting of views. Drawing goes through the window's painter, which knows the
// picture; a view only hands it coordinates in its own space and its state.
#include <View.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <AppDefs.h>
#include <ArchiveFields.h>
#include <Bitmap.h>
#include <FrameScripting.h>
#include <Message.h>
#include <ScriptingReply.h>
#include <ViewPrivate.h>
#include <Window.h>
#include <WindowPrivate.h>

#include "backend/FontEngine.h"
#include "backend/Painter.h"

namespace {

const uint32 kResizeMask = 0x0000ffff;

// Where the UTF-8 character that starts at start ends: its continuation bytes are its own.
int32 CharacterEnd(const char* string, int32 start, int32 length)
{
    int32 end = start + 1;
    while (end < length && ((unsigned char)string[end] & 0xc0) == 0x80)
        end++;
    return end;
}

struct SavedState
{
    rgb_color high;
    rgb_color low;
    drawing_mode mode;
    source_alpha sourceAlpha;
    alpha_function alphaFunction;
    float penSize;
    cap_mode lineCap;
    join_mode lineJoin;
    float miterLimit;
    BPoint pen;
    BFont font;
};

BRect _Floored(BRect rect)
{
    return BRect(floorf(rect.left), floorf(rect.top), floorf(rect.right), floorf(rect.bottom));
}

} // namespace

struct BView::State
{
    rgb_color view = {255, 255, 255, 255};
    SavedState current = {
        {0, 0, 0, 255}, {255, 255, 255, 255}, B_OP_COPY, B_PIXEL_ALPHA, B_ALPHA_OVERLAY, 1.0f,
        B_BUTT_CAP,     B_MITER_JOIN,         10.0f,     BPoint(0, 0),  BFont()};
    std::vector<SavedState> stack;
    // One of the parts its parent made for itself (see ViewPrivate).
    bool isPart = false;
};

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fOwner(NULL), fParent(NULL), fFirstChild(NULL), fNextSibling(NULL),
      fPreviousSibling(NULL), fFrame(_Floored(frame)), fScrollOffset(0, 0),
      fFlags(flags & ~kResizeMask), fResizingMode(resizingMode & kResizeMask), fHideLevel(0),
      fEventMask(0), fState(new State)
{
    fState->current.font = *be_plain_font;
}

BView::~BView()
{
    if (fParent != NULL)
        fParent->RemoveChild(this);
    else if (fOwner != NULL)
        _Detach();
    while (fFirstChild != NULL) {
        BView* child = fFirstChild;
        RemoveChild(child);
        delete child;
    }
    delete fState;
}

// #pragma mark - Hooks

void BView::AttachedToWindow() {}

void BView::AllAttached() {}

void BView::DetachedFromWindow() {}

void BView::AllDetached() {}

void BView::MessageReceived(BMessage* message)
{
    if (_HandleScripting(message))
        return;
    BHandler::MessageReceived(message);
}

void BView::Draw(BRect updateRect) {}

void BView::DrawAfterChildren(BRect updateRect) {}

void BView::MouseDown(BPoint where) {}

void BView::MouseUp(BPoint where) {}

void BView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) {}

void BView::KeyDown(const char* bytes, int32 numBytes) {}

void BView::KeyUp(const char* bytes, int32 numBytes) {}

void BView::Pulse() {}

void BView::FrameMoved(BPoint newPosition) {}

void BView::FrameResized(float newWidth, float newHeight) {}

void BView::WindowActivated(bool active) {}

void BView::TargetedByScrollView(BScrollView* scrollView) {}

// #pragma mark - Hierarchy

void BView::AddChild(BView* child, BView* before)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::AddChild()");
    if (child == NULL || child == this || child->fParent != NULL || child->fOwner != NULL) {
        fprintf(stderr, "BView::AddChild(): the child is NULL or already has a parent\n");
        return;
    }
    if (before != NULL && before->fParent != this) {
        fprintf(stderr, "BView::AddChild(): 'before' is not a child of this view\n");
        return;
    }

    if (before == NULL) {
        BView* last = fFirstChild;
        while (last != NULL && last->fNextSibling != NULL)
            last = last->fNextSibling;
        child->fPreviousSibling = last;
        if (last != NULL)
            last->fNextSibling = child;
        else
            fFirstChild = child;
    } else {
        child->fNextSibling = before;
        child->fPreviousSibling = before->fPreviousSibling;
        if (before->fPreviousSibling != NULL)
            before->fPreviousSibling->fNextSibling = child;
        else
            fFirstChild = child;
        before->fPreviousSibling = child;
    }
    child->fParent = this;
    child->SetNextHandler(this);

    if (fOwner != NULL) {
        child->_Attach(fOwner);
        child->_CallAllAttached();
        Invalidate(child->Frame());
    }
}

bool BView::RemoveChild(BView* child)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::RemoveChild()");
    if (child == NULL || child->fParent != this)
        return false;
    if (fOwner != NULL) {
        Invalidate(child->Frame());
        child->_Detach();
        child->_CallAllDetached();
    }
    if (child->fPreviousSibling != NULL)
        child->fPreviousSibling->fNextSibling = child->fNextSibling;
    else
        fFirstChild = child->fNextSibling;
    if (child->fNextSibling != NULL)
        child->fNextSibling->fPreviousSibling = child->fPreviousSibling;
    child->fParent = NULL;
    child->fNextSibling = NULL;
    child->fPreviousSibling = NULL;
    child->SetNextHandler(NULL);
    return true;
}

bool BView::RemoveSelf()
{
    if (fParent == NULL)
        return false;
    return fParent->RemoveChild(this);
}

int32 BView::CountChildren() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::CountChildren()");
    int32 count = 0;
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling)
        count++;
    return count;
}

BView* BView::ChildAt(int32 index) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::ChildAt()");
    if (index < 0)
        return NULL;
    BView* child = fFirstChild;
    while (child != NULL && index-- > 0)
        child = child->fNextSibling;
    return child;
}

BView* BView::NextSibling() const
{
    return fNextSibling;
}

BView* BView::PreviousSibling() const
{
    return fPreviousSibling;
}

BView* BView::Parent() const
{
    // The window's top view is no one's child as far as the application can tell.
    if (fParent != NULL && fParent->fParent == NULL && fOwner != NULL &&
        fParent == fOwner->fTopView)
        return NULL;
    return fParent;
}

BWindow* BView::Window() const
{
    return fOwner;
}

BView* BView::FindView(const char* name) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::FindView()");
    if (name == NULL)
        return NULL;
    if (Name() != NULL && strcmp(Name(), name) == 0)
        return const_cast<BView*>(this);
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling) {
        BView* found = child->FindView(name);
        if (found != NULL)
            return found;
    }
    return NULL;
}

void BView::_Attach(BWindow* window)
{
    fOwner = window;
    window->AddHandler(this);
    // The handler chain of a view leads through its parents to the window.
    SetNextHandler(fParent != NULL ? (BHandler*)fParent : (BHandler*)window);
    AttachedToWindow();
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling) {
        if (child->fOwner == NULL)
            child->_Attach(window);
    }
}

void BView::_CallAllAttached()
{
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling)
        child->_CallAllAttached();
    AllAttached();
}

void BView::_Detach()
{
    if (fOwner == NULL)
        return;
    DetachedFromWindow();
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling)
        child->_Detach();
    BWindow* window = fOwner;
    window->_ViewDetached(this);
    window->RemoveHandler(this);
    fOwner = NULL;
}

void BView::_CallAllDetached()
{
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling)
        child->_CallAllDetached();
    AllDetached();
}

// #pragma mark - Geometry

BRect BView::Bounds() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::Bounds()");
    return BRect(fScrollOffset.x, fScrollOffset.y, fScrollOffset.x + fFrame.Width(),
                 fScrollOffset.y + fFrame.Height());
}

BRect BView::Frame() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::Frame()");
    return fFrame;
}

BPoint BView::LeftTop() const
{
    return fScrollOffset;
}

void BView::ConvertToParent(BPoint* point) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::ConvertToParent()");
    if (point == NULL)
        return;
    point->x += fFrame.left - fScrollOffset.x;
    point->y += fFrame.top - fScrollOffset.y;
}

BPoint BView::ConvertToParent(BPoint point) const
{
    ConvertToParent(&point);
    return point;
}

void BView::ConvertFromParent(BPoint* point) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::ConvertFromParent()");
    if (point == NULL)
        return;
    point->x -= fFrame.left - fScrollOffset.x;
    point->y -= fFrame.top - fScrollOffset.y;
}

BPoint BView::ConvertFromParent(BPoint point) const
{
    ConvertFromParent(&point);
    return point;
}

void BView::ConvertToParent(BRect* rect) const
{
    if (rect == NULL)
        return;
    rect->OffsetBy(fFrame.left - fScrollOffset.x, fFrame.top - fScrollOffset.y);
}

BRect BView::ConvertToParent(BRect rect) const
{
    ConvertToParent(&rect);
    return rect;
}

void BView::ConvertFromParent(BRect* rect) const
{
    if (rect == NULL)
        return;
    rect->OffsetBy(fScrollOffset.x - fFrame.left, fScrollOffset.y - fFrame.top);
}

BRect BView::ConvertFromParent(BRect rect) const
{
    ConvertFromParent(&rect);
    return rect;
}

BPoint BView::_WindowOrigin() const
{
    BPoint origin(0, 0);
    for (const BView* view = this; view != NULL; view = view->fParent)
        view->ConvertToParent(&origin);
    return origin;
}

void BView::ConvertToScreen(BPoint* point) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::ConvertToScreen()");
    if (point == NULL)
        return;
    *point += _WindowOrigin();
    if (fOwner != NULL)
        *point += fOwner->Frame().LeftTop();
}

BPoint BView::ConvertToScreen(BPoint point) const
{
    ConvertToScreen(&point);
    return point;
}

void BView::ConvertFromScreen(BPoint* point) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::ConvertFromScreen()");
    if (point == NULL)
        return;
    *point -= _WindowOrigin();
    if (fOwner != NULL)
        *point -= fOwner->Frame().LeftTop();
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
    ConvertFromScreen(&point);
    return point;
}

void BView::ConvertToScreen(BRect* rect) const
{
    if (rect == NULL)
        return;
    BPoint offset = ConvertToScreen(BPoint(0, 0));
    rect->OffsetBy(offset);
}

BRect BView::ConvertToScreen(BRect rect) const
{
    ConvertToScreen(&rect);
    return rect;
}

void BView::ConvertFromScreen(BRect* rect) const
{
    if (rect == NULL)
        return;
    BPoint offset = ConvertFromScreen(BPoint(0, 0));
    rect->OffsetBy(offset);
}

BRect BView::ConvertFromScreen(BRect rect) const
{
    ConvertFromScreen(&rect);
    return rect;
}

BRect BView::_VisibleInWindow() const
{
    // The bounds are in the view's scrolled coordinates; the origin takes them to the window.
    BRect visible = Bounds().OffsetByCopy(_WindowOrigin());
    if (fParent != NULL)
        visible = visible & fParent->_VisibleInWindow();
    return visible;
}

void BView::MoveBy(float dx, float dy)
{
    MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void BView::MoveTo(BPoint where)
{
    MoveTo(where.x, where.y);
}

void BView::MoveTo(float x, float y)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::MoveTo()");
    x = floorf(x);
    y = floorf(y);
    if (x == fFrame.left && y == fFrame.top)
        return;
    BRect oldFrame = fFrame;
    fFrame.OffsetTo(x, y);
    _FrameChanged(oldFrame);
}

void BView::ResizeBy(float dx, float dy)
{
    ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

void BView::ResizeTo(float width, float height)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::ResizeTo()");
    width = floorf(width);
    height = floorf(height);
    if (width == fFrame.Width() && height == fFrame.Height())
        return;
    BRect oldFrame = fFrame;
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    _FrameChanged(oldFrame);
}

void BView::_FrameChanged(BRect oldFrame)
{
    if (fOwner != NULL) {
        fOwner->_ResetPainter();
        if (fParent != NULL) {
            fParent->Invalidate(oldFrame);
            fParent->Invalidate(fFrame);
        } else {
            Invalidate();
        }
    }
    float dx = fFrame.Width() - oldFrame.Width();
    float dy = fFrame.Height() - oldFrame.Height();
    if (dx != 0 || dy != 0) {
        for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling)
            child->_ParentResizedBy(dx, dy);
    }
    if (fOwner == NULL || (fFlags & B_FRAME_EVENTS) == 0)
        return;
    if (oldFrame.LeftTop() != fFrame.LeftTop())
        FrameMoved(fFrame.LeftTop());
    if (dx != 0 || dy != 0)
        FrameResized(fFrame.Width(), fFrame.Height());
}

void BView::_ParentResizedBy(float dx, float dy)
{
    uint32 mode = fResizingMode;
    if (mode == B_FOLLOW_NONE)
        mode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
    // Each edge follows the parent's edge that its rule names; a centred edge moves by half.
    auto shift = [](uint32 rule, uint32 farRule, float delta) -> float {
        if (rule == farRule)
            return delta;
        if (rule == _RULE_CENTER_)
            return delta / 2;
        return 0;
    };
    BRect frame = fFrame;
    frame.left += shift((mode >> 8) & 0xf, _RULE_RIGHT_, dx);
    frame.right += shift(mode & 0xf, _RULE_RIGHT_, dx);
    frame.top += shift((mode >> 12) & 0xf, _RULE_BOTTOM_, dy);
    frame.bottom += shift((mode >> 4) & 0xf, _RULE_BOTTOM_, dy);
    if (frame == fFrame)
        return;
    BRect oldFrame = fFrame;
    fFrame = frame;
    _FrameChanged(oldFrame);
}

void BView::ScrollBy(float dx, float dy)
{
    ScrollTo(BPoint(fScrollOffset.x + dx, fScrollOffset.y + dy));
}

void BView::ScrollTo(float x, float y)
{
    ScrollTo(BPoint(x, y));
}

void BView::ScrollTo(BPoint where)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::ScrollTo()");
    where.x = floorf(where.x);
    where.y = floorf(where.y);
    if (where == fScrollOffset)
        return;
    fScrollOffset = where;
    if (fOwner != NULL) {
        fOwner->_ResetPainter();
        Invalidate();
    }
}

void BView::GetPreferredSize(float* width, float* height)
{
    if (width != NULL)
        *width = fFrame.Width();
    if (height != NULL)
        *height = fFrame.Height();
}

void BView::ResizeToPreferred()
{
    float width;
    float height;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

void BView::Show()
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::Show()");
    if (fHideLevel <= 0)
        return;
    fHideLevel--;
    if (fHideLevel == 0 && fOwner != NULL) {
        fOwner->_ResetPainter();
        if (fParent != NULL)
            fParent->Invalidate(fFrame);
    }
}

void BView::Hide()
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::Hide()");
    if (fHideLevel == 0 && fOwner != NULL) {
        if (fParent != NULL)
            fParent->Invalidate(fFrame);
        fOwner->_ResetPainter();
    }
    fHideLevel++;
}

bool BView::IsHidden(const BView* lookingFrom) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::IsHidden()");
    if (fHideLevel > 0)
        return true;
    if (lookingFrom == this)
        return false;
    if (fParent != NULL)
        return fParent->IsHidden(lookingFrom);
    if (fOwner != NULL && lookingFrom == NULL)
        return fOwner->IsHidden();
    return false;
}

bool BView::IsHidden() const
{
    return IsHidden(NULL);
}

void BView::SetFlags(uint32 flags)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::SetFlags()");
    fFlags = flags & ~kResizeMask;
}

uint32 BView::Flags() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::Flags()");
    return fFlags;
}

void BView::SetResizingMode(uint32 mode)
{
    fResizingMode = mode & kResizeMask;
}

uint32 BView::ResizingMode() const
{
    return fResizingMode;
}

// #pragma mark - Focus and input

void BView::MakeFocus(bool focus)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::MakeFocus()");
    if (fOwner == NULL)
        return;
    if (focus) {
        if (fOwner->fFocus == this)
            return;
        BView* previous = fOwner->fFocus;
        fOwner->_SetFocus(this);
        // The old focus view hears of it through its own hook, which controls override.
        if (previous != NULL)
            previous->MakeFocus(false);
    } else if (fOwner->fFocus == this) {
        fOwner->_SetFocus(NULL);
    }
}

bool BView::IsFocus() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::IsFocus()");
    return fOwner != NULL && fOwner->fFocus == this;
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::GetMouse()");
    BPoint where(0, 0);
    uint32 held = 0;
    if (fOwner != NULL)
        fOwner->_GetMouse(&where, &held);
    if (location != NULL)
        *location = where - _WindowOrigin();
    if (buttons != NULL)
        *buttons = held;
}

status_t BView::SetMouseEventMask(uint32 mask, uint32 options)
{
    // Input follows the view under the mouse with an implicit grab from a press to the
    // release, which is what the mask asks for during tracking.
    fEventMask = mask;
    return B_OK;
}

status_t BView::SetEventMask(uint32 mask, uint32 options)
{
    fEventMask = mask;
    return B_OK;
}

uint32 BView::EventMask()
{
    return fEventMask;
}

// #pragma mark - Drawing state

void BView::Invalidate(BRect invalidRect)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::Invalidate()");
    if (fOwner == NULL || !invalidRect.IsValid())
        return;
    BRect area = invalidRect.OffsetByCopy(_WindowOrigin());
    area = BRect(floorf(area.left), floorf(area.top), ceilf(area.right), ceilf(area.bottom));
    area = area & _VisibleInWindow();
    if (area.IsValid())
        fOwner->_InvalidateInWindow(area);
}

void BView::Invalidate(const BRegion* invalidRegion)
{
    if (invalidRegion != NULL)
        Invalidate();
}

void BView::Invalidate()
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::Invalidate()");
    Invalidate(Bounds());
}

void BView::Flush() const {}

void BView::Sync() const {}

void BView::SetViewColor(rgb_color color)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::SetViewColor()");
    fState->view = color;
}

void BView::SetViewColor(uchar red, uchar green, uchar blue, uchar alpha)
{
    SetViewColor(make_color(red, green, blue, alpha));
}

rgb_color BView::ViewColor() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::ViewColor()");
    return fState->view;
}

void BView::SetHighColor(rgb_color color)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::SetHighColor()");
    fState->current.high = color;
}

void BView::SetHighColor(uchar red, uchar green, uchar blue, uchar alpha)
{
    SetHighColor(make_color(red, green, blue, alpha));
}

rgb_color BView::HighColor() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::HighColor()");
    return fState->current.high;
}

void BView::SetLowColor(rgb_color color)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::SetLowColor()");
    fState->current.low = color;
}

void BView::SetLowColor(uchar red, uchar green, uchar blue, uchar alpha)
{
    SetLowColor(make_color(red, green, blue, alpha));
}

rgb_color BView::LowColor() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::LowColor()");
    return fState->current.low;
}

void BView::SetDrawingMode(drawing_mode mode)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::SetDrawingMode()");
    fState->current.mode = mode;
}

drawing_mode BView::DrawingMode() const
{
    return fState->current.mode;
}

void BView::SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::SetBlendingMode()");
    fState->current.sourceAlpha = srcAlpha;
    fState->current.alphaFunction = alphaFunc;
}

void BView::GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const
{
    if (srcAlpha != NULL)
        *srcAlpha = fState->current.sourceAlpha;
    if (alphaFunc != NULL)
        *alphaFunc = fState->current.alphaFunction;
}

void BView::SetPenSize(float size)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::SetPenSize()");
    if (size >= 0)
        fState->current.penSize = size;
}

float BView::PenSize() const
{
    return fState->current.penSize;
}

void BView::SetLineMode(cap_mode lineCap, join_mode lineJoin, float miterLimit)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::SetLineMode()");
    fState->current.lineCap = lineCap;
    fState->current.lineJoin = lineJoin;
    fState->current.miterLimit = miterLimit;
}

cap_mode BView::LineCapMode() const
{
    return fState->current.lineCap;
}

join_mode BView::LineJoinMode() const
{
    return fState->current.lineJoin;
}

void BView::PushState()
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::PushState()");
    fState->stack.push_back(fState->current);
}

void BView::PopState()
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::PopState()");
    if (fState->stack.empty())
        return;
    fState->current = fState->stack.back();
    fState->stack.pop_back();
}

void BView::MovePenTo(BPoint point)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::MovePenTo()");
    fState->current.pen = point;
}

void BView::MovePenTo(float x, float y)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::MovePenTo()");
    fState->current.pen = BPoint(x, y);
}

void BView::MovePenBy(float x, float y)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::MovePenBy()");
    fState->current.pen += BPoint(x, y);
}

BPoint BView::PenLocation() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::PenLocation()");
    return fState->current.pen;
}

void BView::SetFont(const BFont* font, uint32 mask)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::SetFont()");
    if (font == NULL)
        return;
    BFont& current = fState->current.font;
    if (mask == B_FONT_ALL) {
        current = *font;
        return;
    }
    if ((mask & B_FONT_FAMILY_AND_STYLE) != 0)
        current.SetFamilyAndStyle(font->FamilyAndStyle());
    if ((mask & B_FONT_SIZE) != 0)
        current.SetSize(font->Size());
    if ((mask & B_FONT_SHEAR) != 0)
        current.SetShear(font->Shear());
    if ((mask & B_FONT_ROTATION) != 0)
        current.SetRotation(font->Rotation());
    if ((mask & B_FONT_SPACING) != 0)
        current.SetSpacing(font->Spacing());
    if ((mask & B_FONT_ENCODING) != 0)
        current.SetEncoding(font->Encoding());
    if ((mask & B_FONT_FACE) != 0)
        current.SetFace(font->Face());
    if ((mask & B_FONT_FLAGS) != 0)
        current.SetFlags(font->Flags());
}

void BView::GetFont(BFont* font) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::GetFont()");
    if (font != NULL)
        *font = fState->current.font;
}

void BView::SetFontSize(float size)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::SetFontSize()");
    fState->current.font.SetSize(size);
}

float BView::StringWidth(const char* string) const
{
    return fState->current.font.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::StringWidth()");
    return fState->current.font.StringWidth(string, length);
}

void BView::GetFontHeight(font_height* height) const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BView::GetFontHeight()");
    fState->current.font.GetHeight(height);
}

// #pragma mark - Drawing calls

BPrivate::Painter* BView::_Painter()
{
    BPrivate::WindowPrivate::CheckLocked(this, "A BView drawing call");
    if (fOwner == NULL)
        return NULL;
    return fOwner->_PainterFor(this);
}

void BView::_GetPaintState(BPrivate::PaintState* state) const
{
    const SavedState& current = fState->current;
    state->high = current.high;
    state->low = current.low;
    state->mode = current.mode;
    state->sourceAlpha = current.sourceAlpha;
    state->alphaFunction = current.alphaFunction;
    state->penSize = current.penSize;
    state->lineCap = current.lineCap;
    state->lineJoin = current.lineJoin;
    state->miterLimit = current.miterLimit;
    state->fontFace = current.font._FaceIndex();
    state->fontSize = current.font.Size();
}

#define BEGIN_PAINT()                                                                              \
    BPrivate::Painter* painter = _Painter();                                                       \
    if (painter == NULL)                                                                           \
        return;                                                                                    \
    BPrivate::PaintState state;                                                                    \
    _GetPaintState(&state)

void BView::StrokeLine(BPoint toPoint, ::pattern p)
{
    StrokeLine(PenLocation(), toPoint, p);
}

void BView::StrokeLine(BPoint start, BPoint end, ::pattern p)
{
    fState->current.pen = end;
    BEGIN_PAINT();
    painter->StrokeLine(start, end, state, p);
}

void BView::StrokeRect(BRect rect, ::pattern p)
{
    BEGIN_PAINT();
    painter->StrokeRect(rect, state, p);
}

void BView::FillRect(BRect rect, ::pattern p)
{
    BEGIN_PAINT();
    painter->FillRect(rect, state, p);
}

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, ::pattern p)
{
    BEGIN_PAINT();
    painter->StrokeRoundRect(rect, xRadius, yRadius, state, p);
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, ::pattern p)
{
    BEGIN_PAINT();
    painter->FillRoundRect(rect, xRadius, yRadius, state, p);
}

void BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, ::pattern p)
{
    StrokeEllipse(
        BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius), p);
}

void BView::StrokeEllipse(BRect rect, ::pattern p)
{
    BEGIN_PAINT();
    painter->StrokeEllipse(rect, state, p);
}

void BView::FillEllipse(BPoint center, float xRadius, float yRadius, ::pattern p)
{
    FillEllipse(
        BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius), p);
}

void BView::FillEllipse(BRect rect, ::pattern p)
{
    BEGIN_PAINT();
    painter->FillEllipse(rect, state, p);
}

void BView::StrokeArc(BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle,
                      ::pattern p)
{
    StrokeArc(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius),
              startAngle, arcAngle, p);
}

void BView::StrokeArc(BRect rect, float startAngle, float arcAngle, ::pattern p)
{
    BEGIN_PAINT();
    painter->StrokeArc(rect, startAngle, arcAngle, state, p);
}

void BView::FillArc(BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle,
                    ::pattern p)
{
    FillArc(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius),
            startAngle, arcAngle, p);
}

void BView::FillArc(BRect rect, float startAngle, float arcAngle, ::pattern p)
{
    BEGIN_PAINT();
    painter->FillArc(rect, startAngle, arcAngle, state, p);
}

void BView::StrokeTriangle(BPoint point1, BPoint point2, BPoint point3, BRect bounds, ::pattern p)
{
    StrokeTriangle(point1, point2, point3, p);
}

void BView::StrokeTriangle(BPoint point1, BPoint point2, BPoint point3, ::pattern p)
{
    BPoint points[3] = {point1, point2, point3};
    StrokePolygon(points, 3, true, p);
}

void BView::FillTriangle(BPoint point1, BPoint point2, BPoint point3, ::pattern p)
{
    BPoint points[3] = {point1, point2, point3};
    FillPolygon(points, 3, p);
}

void BView::FillTriangle(BPoint point1, BPoint point2, BPoint point3, BRect bounds, ::pattern p)
{
    FillTriangle(point1, point2, point3, p);
}

void BView::StrokePolygon(const BPoint* pointArray, int32 numPoints, bool closed, ::pattern p)
{
    BEGIN_PAINT();
    painter->StrokePolygon(pointArray, numPoints, closed, state, p);
}

void BView::StrokePolygon(const BPoint* pointArray, int32 numPoints, BRect bounds, bool closed,
                          ::pattern p)
{
    StrokePolygon(pointArray, numPoints, closed, p);
}

void BView::FillPolygon(const BPoint* pointArray, int32 numPoints, ::pattern p)
{
    BEGIN_PAINT();
    painter->FillPolygon(pointArray, numPoints, state, p);
}

void BView::FillPolygon(const BPoint* pointArray, int32 numPoints, BRect bounds, ::pattern p)
{
    FillPolygon(pointArray, numPoints, p);
}

void BView::DrawString(const char* string, escapement_delta* delta)
{
    if (string == NULL)
        return;
    DrawString(string, (int32)strlen(string), delta);
}

void BView::DrawString(const char* string, BPoint location, escapement_delta* delta)
{
    MovePenTo(location);
    DrawString(string, delta);
}

void BView::DrawString(const char* string, int32 length, escapement_delta* delta)
{
    if (string == NULL || length <= 0)
        return;
    int32 actual = (int32)strnlen(string, length);
    BPrivate::Painter* painter = _Painter();
    BPrivate::PaintState state;
    if (painter != NULL)
        _GetPaintState(&state);
    // The pen moves past the text whether or not anything can be drawn now.
    if (delta == NULL) {
        BPoint start = fState->current.pen;
        fState->current.pen.x += StringWidth(string, actual);
        if (painter != NULL)
            painter->DrawString(string, actual, start, state);
        return;
    }
    // Justified text: each character is set on its own, its escapement widened by the delta
    // for a space or for any other character.
    for (int32 start = 0; start < actual;) {
        int32 end = CharacterEnd(string, start, actual);
        BPoint at = fState->current.pen;
        fState->current.pen.x += StringWidth(string + start, end - start) +
                                 (string[start] == ' ' ? delta->space : delta->nonspace);
        if (painter != NULL)
            painter->DrawString(string + start, end - start, at, state);
        start = end;
    }
}

void BView::DrawString(const char* string, int32 length, BPoint location, escapement_delta* delta)
{
    MovePenTo(location);
    DrawString(string, length, delta);
}

void BView::DrawChar(char aChar)
{
    char string[2] = {aChar, '\0'};
    DrawString(string, 1);
}

void BView::DrawChar(char aChar, BPoint location)
{
    MovePenTo(location);
    DrawChar(aChar);
}

void BView::DrawBitmap(const BBitmap* bitmap)
{
    DrawBitmap(bitmap, PenLocation());
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
    if (bitmap == NULL)
        return;
    BRect bounds = bitmap->Bounds();
    DrawBitmap(bitmap, bounds, bounds.OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect destination)
{
    if (bitmap == NULL)
        return;
    DrawBitmap(bitmap, bitmap->Bounds(), destination);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
    if (bitmap == NULL)
        return;
    BEGIN_PAINT();
    painter->DrawBitmap(bitmap, source, destination, state);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
    DrawBitmap(bitmap, where);
}

// Draws this view and its children where they meet the update area (window coordinates):
// the view colour, then Draw(), then the children in order, later ones on top.
void BView::_Draw(BRect updateInWindow)
{
    if (fHideLevel > 0)
        return;
    BRect visible = _VisibleInWindow() & updateInWindow;
    if (!visible.IsValid())
        return;
    BPrivate::Painter* painter = _Painter();
    if (painter == NULL)
        return;
    BRect update = visible.OffsetByCopy(BPoint(0, 0) - _WindowOrigin());
    if (fState->view != B_TRANSPARENT_COLOR) {
        BPrivate::PaintState state;
        _GetPaintState(&state);
        state.high = fState->view;
        state.mode = B_OP_COPY;
        painter->FillRect(update, state, B_SOLID_HIGH);
    }
    if ((fFlags & B_WILL_DRAW) != 0)
        Draw(update);
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling)
        child->_Draw(updateInWindow);
    if ((fFlags & (B_WILL_DRAW | B_DRAW_ON_CHILDREN)) == (B_WILL_DRAW | B_DRAW_ON_CHILDREN) &&
        _Painter() != NULL)
        DrawAfterChildren(update);
}

// #pragma mark - Scripting

BView* BView::_ChildForSpecifier(BMessage* specifier, int32 what) const
{
    int32 index;
    const char* name;
    switch (what) {
    case B_INDEX_SPECIFIER:
        if (specifier->FindInt32("index", &index) == B_OK)
            return ChildAt(index);
        return NULL;
    case B_REVERSE_INDEX_SPECIFIER:
        // Counted from the end as the application counts its windows: index 1 is the last
        // child, so that "-1" in a scripting tool names the same view everywhere.
        if (specifier->FindInt32("index", &index) == B_OK)
            return ChildAt(CountChildren() - index);
        return NULL;
    case B_NAME_SPECIFIER:
        if (specifier->FindString("name", &name) != B_OK)
            return NULL;
        for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling) {
            BView* found = child->FindView(name);
            if (found != NULL)
                return found;
        }
        return NULL;
    default:
        return NULL;
    }
}

BHandler* BView::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                                  const char* property)
{
    if (property != NULL && specifier != NULL) {
        if ((strcmp(property, "Frame") == 0 || strcmp(property, "Hidden") == 0) &&
            what == B_DIRECT_SPECIFIER &&
            (message->what == B_GET_PROPERTY || message->what == B_SET_PROPERTY))
            return this;
        if (strcmp(property, "View") == 0) {
            if (message->what == B_COUNT_PROPERTIES && what == B_DIRECT_SPECIFIER)
                return this;
            BView* child;
            if (_ResolveChildSpecifier(message, specifier, what, &child))
                return child;
        }
    }
    return BHandler::ResolveSpecifier(message, index, specifier, what, property);
}

bool BView::_ResolveChildSpecifier(BMessage* message, BMessage* specifier, int32 what,
                                   BView** child) const
{
    if (what != B_INDEX_SPECIFIER && what != B_REVERSE_INDEX_SPECIFIER && what != B_NAME_SPECIFIER)
        return false;
    *child = _ChildForSpecifier(specifier, what);
    if (*child != NULL) {
        message->PopSpecifier();
        return true;
    }
    BMessage reply(B_MESSAGE_NOT_UNDERSTOOD);
    reply.AddInt32("error", what == B_NAME_SPECIFIER ? B_NAME_NOT_FOUND : B_BAD_INDEX);
    reply.AddString("message", "There is no view by that specifier.");
    message->SendReply(&reply);
    return true;
}

status_t BView::GetSupportedSuites(BMessage* data)
{
    if (data == NULL)
        return B_BAD_VALUE;
    data->AddString("suites", "suite/vnd.Be-view");
    return BHandler::GetSupportedSuites(data);
}

bool BView::_HandleScripting(BMessage* message)
{
    BMessage specifier;
    const char* property;
    if (!BPrivate::GetDirectScriptingProperty(message, &specifier, &property))
        return false;

    BMessage reply(B_REPLY);
    status_t error = B_OK;
    if (strcmp(property, "View") == 0 && message->what == B_COUNT_PROPERTIES)
        reply.AddInt32("result", CountChildren());
    else if (!BPrivate::AnswerFrameOrHidden(this, IsHidden(this), property, message, &reply,
                                            &error))
        return false;
    BPrivate::SendScriptingReply(message, &reply, error);
    return true;
}

// #pragma mark - Archiving

namespace {

status_t AddFont(BMessage* archive, const BFont& font)
{
    font_family family;
    font_style style;
    font.GetFamilyAndStyle(&family, &style);
    return BPrivate::FirstError({
        archive->AddString("_fname", family),
        archive->AddString("_fname", style),
        archive->AddFloat("_fflt", font.Size()),
        archive->AddFloat("_fflt", font.Shear()),
        archive->AddFloat("_fflt", font.Rotation()),
        archive->AddInt32("_fbits", font.Spacing()),
        archive->AddInt32("_fbits", font.Face()),
        archive->AddInt32("_fbits", font.Flags()),
    });
}

// The archived font over base, field by field: what the archive lacks stays as in base.
BFont ArchivedFont(const BMessage* archive, const BFont& base)
{
    BFont font(base);
    const char* family = NULL;
    const char* style = NULL;
    if (archive->FindString("_fname", 0, &family) == B_OK &&
        archive->FindString("_fname", 1, &style) == B_OK) {
        font.SetFamilyAndStyle(family, style);
    }
    float value = 0;
    if (archive->FindFloat("_fflt", 0, &value) == B_OK)
        font.SetSize(value);
    if (archive->FindFloat("_fflt", 1, &value) == B_OK)
        font.SetShear(value);
    if (archive->FindFloat("_fflt", 2, &value) == B_OK)
        font.SetRotation(value);
    int32 bits = 0;
    if (archive->FindInt32("_fbits", 0, &bits) == B_OK)
        font.SetSpacing(uint8(bits));
    if (archive->FindInt32("_fbits", 1, &bits) == B_OK)
        font.SetFace(uint16(bits));
    if (archive->FindInt32("_fbits", 2, &bits) == B_OK)
        font.SetFlags(uint32(bits));
    return font;
}

} // namespace

BView::BView(BMessage* archive)
    : BView(BPrivate::ArchivedRect(archive, "_frame"), BPrivate::ArchivedString(archive, "_name"),
            uint32(BPrivate::ArchivedInt32(archive, "_resize_mode")),
            uint32(BPrivate::ArchivedInt32(archive, "_flags")))
{
    if (archive == NULL)
        return;
    using namespace BPrivate;
    SetViewColor(ArchivedColor(archive, "_view_color", ViewColor()));
    SetHighColor(ArchivedColor(archive, "_high_color", HighColor()));
    SetLowColor(ArchivedColor(archive, "_low_color", LowColor()));
    BFont font = ArchivedFont(archive, fState->current.font);
    SetFont(&font);
    SetPenSize(ArchivedFloat(archive, "_psize", PenSize()));
    SetDrawingMode(drawing_mode(ArchivedInt32(archive, "_dmod", DrawingMode())));
    // Hide() nests: the archive holds how many times the view was hidden.
    for (int32 level = ArchivedInt32(archive, "_hidden"); level > 0; level--)
        Hide();
    for (int32 i = 0; i < CountArchived(archive, "_views"); i++) {
        BView* child = InstantiateArchived<BView>(archive, "_views", i);
        if (child != NULL)
            AddChild(child);
    }
}

status_t BView::Archive(BMessage* archive, bool deep) const
{
    using namespace BPrivate;
    status_t status = BHandler::Archive(archive, deep);
    if (status != B_OK)
        return status;
    status = FirstError({
        archive->AddRect("_frame", Frame()),
        archive->AddInt32("_resize_mode", int32(ResizingMode())),
        archive->AddInt32("_flags", int32(Flags())),
        AddColor(archive, "_view_color", ViewColor()),
        AddColor(archive, "_high_color", HighColor()),
        AddColor(archive, "_low_color", LowColor()),
        AddFont(archive, fState->current.font),
        archive->AddFloat("_psize", PenSize()),
        archive->AddInt32("_dmod", int32(DrawingMode())),
    });
    if (status == B_OK && fHideLevel > 0)
        status = archive->AddInt32("_hidden", fHideLevel);
    for (BView* child = fFirstChild; deep && status == B_OK && child != NULL;
         child = child->fNextSibling) {
        if (!ViewPrivate::IsPart(child))
            status = AddArchive(archive, "_views", child, deep);
    }
    return status;
}

BArchivable* BView::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BView"))
        return NULL;
    return new BView(archive);
}

namespace BPrivate {

void ViewPrivate::MarkAsPart(BView* view)
{
    view->fState->isPart = true;
}

bool ViewPrivate::IsPart(const BView* view)
{
    return view->fState->isPart;
}

} // namespace BPrivate
