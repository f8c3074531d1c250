// A bar with a thumb that the user drags, or moves with the arrow keys, between two limits.
// The slider posts its message when the user has finished a change (the thumb let go, or a
// key pressed), and its modification message, when it has one, at every step of a drag.
#ifndef _SLIDER_H
#define _SLIDER_H

#include <Control.h>
#include <InterfaceDefs.h>

#include <string>

enum hash_mark_location
{
    B_HASH_MARKS_NONE = 0,
    B_HASH_MARKS_TOP = 1,
    B_HASH_MARKS_LEFT = 1,
    B_HASH_MARKS_BOTTOM = 2,
    B_HASH_MARKS_RIGHT = 2,
    B_HASH_MARKS_BOTH = 3
};

enum thumb_style
{
    B_BLOCK_THUMB,
    B_TRIANGLE_THUMB
};

class BSlider : public BControl
{
public:
    // A horizontal slider. A frame bottom above the top leaves the height to the slider:
    // it grows, when attached, to the height of its label, bar, hash marks and limit labels.
    BSlider(BRect frame, const char* name, const char* label, BMessage* message, int32 minValue,
            int32 maxValue, thumb_style thumbType = B_BLOCK_THUMB,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
    BSlider(BRect frame, const char* name, const char* label, BMessage* message, int32 minValue,
            int32 maxValue, orientation posture, thumb_style thumbType = B_BLOCK_THUMB,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
    // Besides the control's fields: "_min", "_max", "_orient", "_sstyle",
    // "_incrementvalue", "_sdelay", "_hashcount", "_hashloc", "_bthickness", "_bcolor",
    // "_fcolor" (when the fill colour is used), "_mod_msg", and "_minlbl" and "_maxlbl".
    BSlider(BMessage* archive);
    virtual ~BSlider();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void GetPreferredSize(float* width, float* height);

    // Pinned to the limits.
    virtual void SetValue(int32 value);
    virtual int32 ValueForPoint(BPoint point) const;
    // The value as a fraction of the range, 0 at the minimum and 1 at the maximum.
    virtual void SetPosition(float position);
    float Position() const;
    void GetLimits(int32* minimum, int32* maximum);
    virtual void SetLimits(int32 minimum, int32 maximum);

    // The slider owns the message; NULL removes it.
    virtual void SetModificationMessage(BMessage* message);
    BMessage* ModificationMessage() const;

    virtual void SetSnoozeAmount(int32 microseconds);
    int32 SnoozeAmount() const;
    virtual void SetKeyIncrementValue(int32 increment);
    int32 KeyIncrementValue() const;

    virtual void SetHashMarkCount(int32 count);
    int32 HashMarkCount() const;
    virtual void SetHashMarks(hash_mark_location where);
    hash_mark_location HashMarks() const;

    virtual void SetStyle(thumb_style style);
    thumb_style Style() const;
    virtual void SetBarColor(rgb_color color);
    rgb_color BarColor() const;
    virtual void UseFillColor(bool useFill, const rgb_color* color = NULL);
    bool FillColor(rgb_color* color) const;
    virtual void SetOrientation(orientation posture);
    orientation Orientation() const;
    virtual void SetBarThickness(float thickness);
    float BarThickness() const;

    // Texts under the two ends of the bar, drawn only when both are set. Copied.
    virtual void SetLimitLabels(const char* minLabel, const char* maxLabel);
    const char* MinLimitLabel() const;
    const char* MaxLimitLabel() const;

    // A status text drawn at the right of the label line; NULL (the default) for none.
    // The slider neither copies nor frees it.
    virtual char* UpdateText() const;

    virtual void DrawSlider();
    virtual void DrawBar();
    virtual void DrawHashMarks();
    virtual void DrawThumb();
    virtual void DrawFocusMark();
    virtual void DrawText();

    virtual BRect BarFrame() const;
    virtual BRect HashMarksFrame() const;
    virtual BRect ThumbFrame() const;

protected:
    virtual void PressStarted(BPoint where);
    virtual void PressMoved(BPoint where);
    virtual void PressEnded(BPoint where, bool inside);
    // Space and Enter change nothing on a slider.
    virtual void ActivateByUser();

private:
    void _Init(int32 minimum, int32 maximum, orientation posture, thumb_style style);
    void _SetValueByUser(int32 value);
    int32 _ValueAtFraction(float fraction) const;
    float _TextLineHeight() const;
    float _PositionForValue(int32 value) const;
    float _TrackStart() const;
    float _TrackEnd() const;

    int32 fMinValue;
    int32 fMaxValue;
    int32 fKeyIncrement;
    int32 fSnoozeAmount;
    int32 fHashMarkCount;
    int32 fValueAtPress;
    hash_mark_location fHashMarks;
    thumb_style fStyle;
    orientation fOrientation;
    float fBarThickness;
    rgb_color fBarColor;
    rgb_color fFillColor;
    bool fUseFillColor;
    BMessage* fModificationMessage;
    std::string fMinLimitLabel;
    std::string fMaxLimitLabel;
    bool fHasLimitLabels;
};

#endif // _SLIDER_H
