// The base of every control: a view that holds a value, a label and an enabled state and
// that tells its target, through the message it owns, when the user changes it.
#ifndef _CONTROL_H
#define _CONTROL_H

#include <Invoker.h>
#include <Message.h>
#include <View.h>

#include <string>

enum
{
    B_CONTROL_OFF = 0,
    B_CONTROL_ON = 1
};

class BControl : public BView, public BInvoker
{
public:
    // The control owns message (NULL is allowed) and copies label. It starts enabled at
    // value 0; its target becomes its window when it is attached, unless one was set.
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
             uint32 resizingMode, uint32 flags);
    // Besides the view's fields: the message ("_msg"), the label ("_label"), the value
    // ("_val") and, for a disabled control, "_disable". The target is not archived: it
    // becomes the window again when the control is attached.
    BControl(BMessage* archive);
    virtual ~BControl();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    virtual void AttachedToWindow();
    virtual void DetachedFromWindow();
    virtual void MessageReceived(BMessage* message);
    virtual void MakeFocus(bool focus = true);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragged);

    virtual void SetLabel(const char* label);
    const char* Label() const;

    // Setting the value from code never posts anything; it redraws only on a change.
    virtual void SetValue(int32 value);
    int32 Value() const;

    // A disabled control takes no input and leaves keyboard navigation (B_NAVIGABLE is
    // cleared, and given back when it is enabled again); a control that has the focus when
    // it is disabled passes it on to the next view of the navigation order.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;

    virtual void GetPreferredSize(float* width, float* height);
    virtual void ResizeToPreferred();

    // Sends a copy of message (or of the control's own message when NULL) to the target,
    // with "when" (int64, system_time()), "source" (pointer, the control) and "be:value".
    virtual status_t Invoke(BMessage* message = NULL);

    virtual BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                       int32 what, const char* property);
    virtual status_t GetSupportedSuites(BMessage* data);

protected:
    bool IsFocusChanging() const;
    bool IsTracking() const;
    void SetTracking(bool state);
    void SetValueNoUpdate(int32 value);

    // The shared press tracking. A press on an enabled control starts tracking; the pointer
    // is followed until the button goes up. Controls that follow the pointer (sliders, colour
    // ramps) override the three Press hooks; push-like controls only override
    // ActivateByUser, which runs when the press ends inside the control or when space or
    // Enter is pressed while the control has the focus. A release that the window never
    // saw (the button let go outside it) ends the press with inside false.
    virtual void PressStarted(BPoint where);
    virtual void PressMoved(BPoint where);
    virtual void PressEnded(BPoint where, bool inside);
    virtual void ActivateByUser();

    // True while a press that started here is held and the pointer is inside the control:
    // the moment to draw the control pushed in.
    bool IsPressed() const;

    // The ControlLook flags of the control's state: disabled, or focused and pressed.
    uint32 LookFlags() const;

private:
    status_t _ReplyToScripting(BMessage* message);
    bool _ButtonsHeld() const;
    void _SetPressed(bool pressed);

    std::string fLabel;
    int32 fValue;
    bool fHasLabel;
    bool fEnabled;
    bool fTracking;
    bool fPressed;
    bool fFocusChanging;
    bool fNavigableWhenEnabled;
    BPoint fLastTracked;
};

#endif // _CONTROL_H
