// A bar that scrolls its target view.
#ifndef _SCROLL_BAR_H
#define _SCROLL_BAR_H

#include <InterfaceDefs.h>
#include <View.h>

namespace BPrivate {
class ScrollRepeater;
}

#define B_V_SCROLL_BAR_WIDTH 14.0f
#define B_H_SCROLL_BAR_HEIGHT 14.0f

// The value is the target's scroll offset along the bar: setting it (from code, the arrows,
// the trough, the thumb or the mouse wheel) calls ValueChanged, which scrolls the target
// there. A range whose maximum is not above its minimum leaves the bar without a thumb.
class BScrollBar : public BView
{
public:
    BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
               orientation direction);
    // Besides the view's fields: the range ("_range", minimum and maximum), the value
    // ("_val"), the proportion ("_prop"), the steps ("_steps", small and big) and the
    // orientation ("_orient"). The target is not archived; a scroll view sets it again.
    BScrollBar(BMessage* archive);
    virtual ~BScrollBar();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    void SetValue(float value);
    float Value() const;
    // The visible part of the target as a fraction of the whole (0 to 1); sizes the thumb.
    void SetProportion(float proportion);
    float Proportion() const;
    void SetRange(float min, float max);
    void GetRange(float* min, float* max) const;
    // Small steps are taken by the arrows and the wheel, big ones by clicks in the trough.
    void SetSteps(float smallStep, float bigStep);
    void GetSteps(float* smallStep, float* bigStep) const;

    void SetTarget(BView* target);
    void SetTarget(const char* targetName);
    BView* Target() const;
    orientation Orientation() const;

    virtual void ValueChanged(float newValue);

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void MessageReceived(BMessage* message);
    virtual void FrameResized(float width, float height);

private:
    friend class BScrollView;

    enum Part
    {
        kNowhere,
        kDecrementArrow,
        kIncrementArrow,
        kTroughBefore,
        kTroughAfter,
        kThumb
    };

    float _Length() const;
    BRect _ArrowFrame(bool increment) const;
    BRect _TroughFrame() const;
    BRect _ThumbFrame() const;
    Part _PartAt(BPoint where) const;
    float _Along(BPoint where) const;
    float _ValueForThumbStart(float position) const;
    bool _IsScrollable() const;
    // One step of the pressed arrow or trough; false once there is nothing left to do.
    bool _StepPressedPart();
    void _StopRepeating();

    BView* fTarget;
    char* fTargetName;
    float fMin;
    float fMax;
    float fValue;
    float fProportion;
    float fSmallStep;
    float fBigStep;
    orientation fOrientation;
    Part fPressedPart;
    float fDragOffset;
    BPoint fPointer;
    // Repeats the step of an arrow or the trough while the button is held.
    BPrivate::ScrollRepeater* fRepeater;
};

#endif // _SCROLL_BAR_H
