/*
 * Turns presses, drags, wheel turns and calls from code into one scroll value and moves a target
 * view to match. User input runs through SetValue(), which stores the value and hands it to
 * ValueChanged(). The frames of arrows, trough and thumb are computed from the current state at
 * each use, so drawing and hit testing agree. MouseDown() sets fPressedPart, which moves and
 * repeated steps act on until MouseUp() clears it. While an arrow or the trough is held, a
 * ScrollRepeater thread posts messages, so that the stepping itself stays on the window's thread.
 */
#include <ScrollBar.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <ArchiveFields.h>
#include <ControlLook.h>
#include <Message.h>
#include <Messenger.h>
#include <Window.h>

namespace {

// The thumb never gets shorter than this, so that it can still be grabbed.
const float kMinThumbLength = 14.0f;
const float kDefaultSmallStep = 1.0f;
const float kDefaultBigStep = 10.0f;
// Small steps per notch of the mouse wheel.
const float kWheelSteps = 3.0f;
// Holding an arrow or the trough repeats its step after this delay, at this interval.
const std::chrono::milliseconds kRepeatDelay(300);
const std::chrono::milliseconds kRepeatInterval(50);
const uint32 kRepeatStep = '_SBR';

uint32 ResizingModeFor(orientation direction)
{
    // A vertical bar keeps to the right edge and stretches with the height; a horizontal one keeps
    // to the bottom and stretches with the width.
    return direction == B_VERTICAL ? B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT
                                   : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM;
}

} // namespace

namespace BPrivate {

// A thread that posts a step to its bar now and then until it is stopped. The bar does
// the stepping on its window's thread; the thread only keeps time.
class ScrollRepeater
{
public:
    explicit ScrollRepeater(BMessenger bar) : fBar(bar), fThread([this] { _Run(); }) {}

    // Sets the flag under the lock, so that the thread cannot miss it between its test and its
    // wait, then joins. After this no more steps are posted, though ones already sent may still
    // arrive.
    ~ScrollRepeater()
    {
        {
            std::lock_guard<std::mutex> guard(fLock);
            fStopping = true;
        }
        fWake.notify_all();
        fThread.join();
    }

private:
    void _Run()
    {
        std::unique_lock<std::mutex> guard(fLock);
        std::chrono::milliseconds wait = kRepeatDelay;
        // wait_for() gives false when the time runs out, which means a step is due, and true once
        // fStopping is set, which ends the loop.
        while (!fWake.wait_for(guard, wait, [this] { return fStopping; })) {
            // The lock is let go while sending so that the destructor can set fStopping meanwhile;
            // the next wait sees the flag at once.
            guard.unlock();
            fBar.SendMessage(kRepeatStep);
            guard.lock();
            wait = kRepeatInterval;
        }
    }

    BMessenger fBar;
    std::mutex fLock;
    std::condition_variable fWake;
    bool fStopping = false;
    // Declared last because members are built in this order: the thread uses the lock, the
    // condition and the flag as soon as it starts.
    std::thread fThread;
};

} // namespace BPrivate

// A maximum below the minimum is raised to it, which leaves a bar that cannot scroll. fTargetName
// has to be NULL before SetTarget() runs, since that frees it.
BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name, ResizingModeFor(direction), B_WILL_DRAW | B_FRAME_EVENTS), fTarget(NULL),
      fTargetName(NULL), fMin(min), fMax(std::max(min, max)), fValue(min), fProportion(0),
      fSmallStep(kDefaultSmallStep), fBigStep(kDefaultBigStep), fOrientation(direction),
      fPressedPart(kNowhere), fDragOffset(0), fPointer(0, 0), fRepeater(NULL)
{
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    SetTarget(target);
}

BScrollBar::BScrollBar(BMessage* archive)
    : BView(archive), fTarget(NULL), fTargetName(NULL), fMin(0), fMax(0), fValue(0),
      fProportion(BPrivate::ArchivedFloat(archive, "_prop")), fSmallStep(kDefaultSmallStep),
      fBigStep(kDefaultBigStep),
      fOrientation(orientation(BPrivate::ArchivedInt32(archive, "_orient", B_VERTICAL))),
      fPressedPart(kNowhere), fDragOffset(0), fPointer(0, 0), fRepeater(NULL)
{
    if (archive == NULL)
        return;
    archive->FindFloat("_range", 0, &fMin);
    archive->FindFloat("_range", 1, &fMax);
    // The limits must be in order before the clamp below, which is undefined for a low bound above
    // the high one.
    fMax = std::max(fMin, fMax);
    fValue = std::clamp(BPrivate::ArchivedFloat(archive, "_val", fMin), fMin, fMax);
    archive->FindFloat("_steps", 0, &fSmallStep);
    archive->FindFloat("_steps", 1, &fBigStep);
}

status_t BScrollBar::Archive(BMessage* archive, bool deep) const
{
    status_t status = BView::Archive(archive, deep);
    if (status != B_OK)
        return status;
    // The order of the paired adds matters, as the archive constructor reads minimum and small
    // step at index 0, maximum and big step at index 1. The target is not stored; a restored bar
    // has none until SetTarget() is called.
    return BPrivate::FirstError({
        archive->AddFloat("_range", fMin),
        archive->AddFloat("_range", fMax),
        archive->AddFloat("_val", fValue),
        archive->AddFloat("_prop", fProportion),
        archive->AddFloat("_steps", fSmallStep),
        archive->AddFloat("_steps", fBigStep),
        archive->AddInt32("_orient", fOrientation),
    });
}

BArchivable* BScrollBar::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BScrollBar"))
        return NULL;
    return new BScrollBar(archive);
}

BScrollBar::~BScrollBar()
{
    _StopRepeating();
    free(fTargetName);
}

void BScrollBar::SetValue(float value)
{
    // NaN compares unequal to everything, so it would pass the test for a change below and reach
    // the target.
    if (std::isnan(value))
        return;
    // With a range of 0 to 100, 42.6 becomes 43 and 250 becomes 100.
    value = roundf(std::clamp(value, fMin, fMax));
    if (value == fValue)
        return;
    // Stored before ValueChanged(), so that a call back into SetValue() with the same value ends
    // at the comparison above.
    fValue = value;
    if (Window() != NULL)
        Invalidate();
    ValueChanged(value);
}

float BScrollBar::Value() const
{
    return fValue;
}

// Scrolls along the bar's own axis and passes the target's present position for the other, so that
// two bars can share one view.
void BScrollBar::ValueChanged(float newValue)
{
    if (fTarget == NULL)
        return;
    BRect bounds = fTarget->Bounds();
    if (fOrientation == B_VERTICAL)
        fTarget->ScrollTo(bounds.left, newValue);
    else
        fTarget->ScrollTo(newValue, bounds.top);
}

void BScrollBar::SetProportion(float proportion)
{
    if (std::isnan(proportion))
        return;
    // Zero is allowed and means that no proportion is known; _ThumbFrame() then uses one half.
    proportion = std::clamp(proportion, 0.0f, 1.0f);
    if (proportion == fProportion)
        return;
    fProportion = proportion;
    if (Window() != NULL)
        Invalidate();
}

float BScrollBar::Proportion() const
{
    return fProportion;
}

void BScrollBar::SetRange(float min, float max)
{
    if (std::isnan(min) || std::isnan(max))
        return;
    if (max < min)
        max = min;
    if (min == fMin && max == fMax)
        return;
    fMin = min;
    fMax = max;
    if (Window() != NULL)
        Invalidate();
    // Keep the value inside the new range, scrolling the target along.
    float clamped = std::clamp(fValue, fMin, fMax);
    // The target is told only if the new range moved the value: 80 in a range cut to 0 to 50
    // becomes 50, while 30 stays without a call.
    if (clamped != fValue) {
        fValue = clamped;
        ValueChanged(clamped);
    }
}

void BScrollBar::GetRange(float* min, float* max) const
{
    if (min != NULL)
        *min = fMin;
    if (max != NULL)
        *max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float bigStep)
{
    if (std::isnan(smallStep) || std::isnan(bigStep))
        return;
    // A negative step would reverse the arrows, so it becomes 0, which does not move the value at
    // all.
    fSmallStep = std::max(0.0f, smallStep);
    fBigStep = std::max(0.0f, bigStep);
}

void BScrollBar::GetSteps(float* smallStep, float* bigStep) const
{
    if (smallStep != NULL)
        *smallStep = fSmallStep;
    if (bigStep != NULL)
        *bigStep = fBigStep;
}

// Forgets a target name given earlier, so that AttachedToWindow() does not look it up later. The
// view is not owned and is not scrolled here.
void BScrollBar::SetTarget(BView* target)
{
    fTarget = target;
    free(fTargetName);
    fTargetName = NULL;
}

void BScrollBar::SetTarget(const char* targetName)
{
    free(fTargetName);
    fTargetName = targetName != NULL ? strdup(targetName) : NULL;
    fTarget = NULL;
    // Without a window there is nothing to search, so the name is kept and AttachedToWindow()
    // tries again.
    if (fTargetName != NULL && Window() != NULL)
        fTarget = Window()->FindView(fTargetName);
}

BView* BScrollBar::Target() const
{
    return fTarget;
}

orientation BScrollBar::Orientation() const
{
    return fOrientation;
}

void BScrollBar::AttachedToWindow()
{
    BView::AttachedToWindow();
    if (fTarget == NULL && fTargetName != NULL)
        fTarget = Window()->FindView(fTargetName);
}

bool BScrollBar::_IsScrollable() const
{
    return fMax > fMin;
}

float BScrollBar::_Length() const
{
    BRect bounds = Bounds();
    // Edges are inclusive, so bounds from 0 to 199 are 200 long.
    return fOrientation == B_VERTICAL ? bounds.Height() + 1 : bounds.Width() + 1;
}

// An arrow is as long as the bar is thick, but at most half the bar's length so that the two never
// overlap. A vertical bar 15 wide and 200 long has arrows at 0 to 14 and 185 to 199; at a length
// of 20 they shrink to 10 each.
BRect BScrollBar::_ArrowFrame(bool increment) const
{
    BRect bounds = Bounds();
    if (fOrientation == B_VERTICAL) {
        float size = std::min(bounds.Width() + 1, floorf(_Length() / 2));
        return increment ? BRect(bounds.left, bounds.bottom - size + 1, bounds.right, bounds.bottom)
                         : BRect(bounds.left, bounds.top, bounds.right, bounds.top + size - 1);
    }
    float size = std::min(bounds.Height() + 1, floorf(_Length() / 2));
    return increment ? BRect(bounds.right - size + 1, bounds.top, bounds.right, bounds.bottom)
                     : BRect(bounds.left, bounds.top, bounds.left + size - 1, bounds.bottom);
}

// What the arrows leave over: 15 to 184 in a bar 15 wide and 200 long. When they take up the whole
// bar the edges cross and the length comes out as 0.
BRect BScrollBar::_TroughFrame() const
{
    BRect trough = Bounds();
    BRect before = _ArrowFrame(false);
    BRect after = _ArrowFrame(true);
    if (fOrientation == B_VERTICAL) {
        trough.top = before.bottom + 1;
        trough.bottom = after.top - 1;
    } else {
        trough.left = before.right + 1;
        trough.right = after.left - 1;
    }
    return trough;
}

BRect BScrollBar::_ThumbFrame() const
{
    BRect trough = _TroughFrame();
    float troughLength = fOrientation == B_VERTICAL ? trough.Height() + 1 : trough.Width() + 1;
    // Guards the division by the range and the clamp below, whose lower bound must not exceed the
    // trough's length. Callers take the invalid rectangle as no thumb.
    if (!_IsScrollable() || troughLength < kMinThumbLength)
        return BRect();
    float proportion = fProportion > 0 ? fProportion : 0.5f;
    float length = std::clamp(roundf(troughLength * proportion), kMinThumbLength, troughLength);
    // The value's share of the free travel. A trough of 170 from 15 with proportion 0.2 gives a
    // thumb of 34; value 50 in 0 to 100 puts it at 136 * 50 / 100 = 68, so it spans 83 to 116.
    float start = roundf((troughLength - length) * (fValue - fMin) / (fMax - fMin));
    BRect thumb = trough;
    if (fOrientation == B_VERTICAL) {
        thumb.top = trough.top + start;
        thumb.bottom = thumb.top + length - 1;
    } else {
        thumb.left = trough.left + start;
        thumb.right = thumb.left + length - 1;
    }
    return thumb;
}

BScrollBar::Part BScrollBar::_PartAt(BPoint where) const
{
    if (_ArrowFrame(false).Contains(where))
        return kDecrementArrow;
    if (_ArrowFrame(true).Contains(where))
        return kIncrementArrow;
    BRect thumb = _ThumbFrame();
    // Without a thumb the trough does not react, as there is no before or after.
    if (!thumb.IsValid() || !_TroughFrame().Contains(where))
        return kNowhere;
    if (thumb.Contains(where))
        return kThumb;
    return _Along(where) < (fOrientation == B_VERTICAL ? thumb.top : thumb.left) ? kTroughBefore
                                                                                 : kTroughAfter;
}

float BScrollBar::_Along(BPoint where) const
{
    return fOrientation == B_VERTICAL ? where.y : where.x;
}

// The reverse of the placing in _ThumbFrame(). Travel needs no + 1, as it cancels out between the
// two heights: 169 - 33 = 136, and a thumb start of 83 gives (83 - 15) * 100 / 136 = 50. Positions
// beyond the trough give values out of range, which SetValue() clamps.
float BScrollBar::_ValueForThumbStart(float position) const
{
    BRect trough = _TroughFrame();
    BRect thumb = _ThumbFrame();
    float troughStart = fOrientation == B_VERTICAL ? trough.top : trough.left;
    float travel = fOrientation == B_VERTICAL ? trough.Height() - thumb.Height()
                                              : trough.Width() - thumb.Width();
    // The thumb fills the trough, so there is nowhere to drag it.
    if (travel <= 0)
        return fMin;
    return fMin + (position - troughStart) * (fMax - fMin) / travel;
}

void BScrollBar::Draw(BRect updateRect)
{
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    uint32 flags = _IsScrollable() ? 0 : BPrivate::ControlLook::kDisabled;
    look.DrawScrollBarTrough(this, _TroughFrame(), fOrientation);
    look.DrawScrollBarArrow(
        this, _ArrowFrame(false), fOrientation, false,
        flags | (fPressedPart == kDecrementArrow ? BPrivate::ControlLook::kPressed : 0));
    look.DrawScrollBarArrow(
        this, _ArrowFrame(true), fOrientation, true,
        flags | (fPressedPart == kIncrementArrow ? BPrivate::ControlLook::kPressed : 0));
    BRect thumb = _ThumbFrame();
    if (thumb.IsValid())
        look.DrawScrollBarThumb(this, thumb, fOrientation);
}

// Performs one step for the held part and tells whether the value moved. It stays put at an end of
// the range, with a step of 0, or when paging has reached the pointer.
bool BScrollBar::_StepPressedPart()
{
    BRect thumb = _ThumbFrame();
    float along = _Along(fPointer);
    float thumbStart = fOrientation == B_VERTICAL ? thumb.top : thumb.left;
    float thumbEnd = fOrientation == B_VERTICAL ? thumb.bottom : thumb.right;
    float before = fValue;
    switch (fPressedPart) {
    case kDecrementArrow:
        SetValue(fValue - fSmallStep);
        break;
    case kIncrementArrow:
        SetValue(fValue + fSmallStep);
        break;
    case kTroughBefore:
        // Paging stops once the thumb has come to the pointer.
        if (along < thumbStart)
            SetValue(fValue - fBigStep);
        break;
    case kTroughAfter:
        if (along > thumbEnd)
            SetValue(fValue + fBigStep);
        break;
    default:
        break;
    }
    return fValue != before;
}

// Waits for the thread to finish. Calling it with no repeater is harmless, as deleting NULL does
// nothing.
void BScrollBar::_StopRepeating()
{
    delete fRepeater;
    fRepeater = NULL;
}

void BScrollBar::MouseDown(BPoint where)
{
    if (!_IsScrollable())
        return;
    fPointer = where;
    fPressedPart = _PartAt(where);
    switch (fPressedPart) {
    case kDecrementArrow:
    case kIncrementArrow:
    case kTroughBefore:
    case kTroughAfter:
        // The first step comes at once and the repeater adds the later ones. An older repeater is
        // stopped before its pointer is overwritten, or its thread would run on.
        _StepPressedPart();
        _StopRepeating();
        if (Window() != NULL)
            fRepeater = new BPrivate::ScrollRepeater(BMessenger(this));
        break;
    case kThumb: {
        BRect thumb = _ThumbFrame();
        // Remembers where on the thumb it was taken, so that it does not jump. Taken at 90 with
        // its start at 83, the offset is 7; a move to 104 then asks for a start of 97.
        fDragOffset = _Along(where) - (fOrientation == B_VERTICAL ? thumb.top : thumb.left);
        break;
    }
    case kNowhere:
        return;
    }
    // Keeps moves and the release coming to the bar when the pointer leaves it during the press.
    SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
    Invalidate();
}

void BScrollBar::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
    if (fPressedPart == kNowhere)
        return;
    // A release that never reached us ends the press as well.
    int32 buttons = B_PRIMARY_MOUSE_BUTTON;
    BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
    if (current != NULL && current->FindInt32("buttons", &buttons) == B_OK && buttons == 0) {
        MouseUp(where);
        return;
    }
    // For a held trough this is the point at which paging stops; the next repeated step reads it.
    fPointer = where;
    if (fPressedPart == kThumb)
        SetValue(_ValueForThumbStart(_Along(where) - fDragOffset));
}

void BScrollBar::MouseUp(BPoint where)
{
    _StopRepeating();
    if (fPressedPart == kNowhere)
        return;
    fPressedPart = kNowhere;
    Invalidate();
}

void BScrollBar::MessageReceived(BMessage* message)
{
    // The step is taken inside the condition. A trough press that no longer moves the value ends
    // its repeater, while a held arrow keeps its own, so it steps on if the range grows during the
    // press.
    if (message->what == kRepeatStep) {
        // Steps left over from a press that has ended are dropped.
        if (fRepeater != NULL && !_StepPressedPart() && fPressedPart != kDecrementArrow &&
            fPressedPart != kIncrementArrow) {
            _StopRepeating();
        }
        return;
    }
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        float delta = 0;
        const char* field = fOrientation == B_VERTICAL ? "be:wheel_delta_y" : "be:wheel_delta_x";
        // One notch with a small step of 1 moves the value by 3; a negative delta moves it back.
        if (message->FindFloat(field, &delta) == B_OK && _IsScrollable())
            SetValue(fValue + delta * fSmallStep * kWheelSteps);
        return;
    }
    BView::MessageReceived(message);
}

void BScrollBar::FrameResized(float width, float height)
{
    BView::FrameResized(width, height);
    // Both the far arrow and the thumb depend on the length, so the whole bar is drawn again.
    Invalidate();
}
