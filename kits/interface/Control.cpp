/*
 * Provides what controls share: a value, a label, an enabled state, and the path from user input
 * to a posted message. A mouse press runs through PressStarted(), PressMoved() and PressEnded(),
 * which subclasses override; by default a release inside the view, like Space or Enter, leads to
 * ActivateByUser() and on to Invoke(). fTracking says a press is under way and fPressed that the
 * pointer is over the control, and LookFlags() turns these into drawing flags. Changing the value
 * from code or a script redraws without posting.
 */
#include <Control.h>

#include <ArchiveFields.h>
#include <ControlLook.h>
#include <OS.h>
#include <Window.h>
#include <WindowPrivate.h>

#include <cmath>
#include <cstring>

using BPrivate::ControlLook;

namespace {

const char* const kValueProperty = "Value";
const char* const kLabelProperty = "Label";
const char* const kEnabledProperty = "Enabled";

bool IsControlProperty(const char* property)
{
    return property != NULL &&
           (strcmp(property, kValueProperty) == 0 || strcmp(property, kLabelProperty) == 0 ||
            strcmp(property, kEnabledProperty) == 0);
}

} // namespace

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), BInvoker(message, NULL),
      fLabel(label != NULL ? label : ""), fValue(B_CONTROL_OFF), fHasLabel(label != NULL),
      fEnabled(true), fTracking(false), fPressed(false), fFocusChanging(false),
      fNavigableWhenEnabled((flags & B_NAVIGABLE) != 0), fLastTracked(0, 0)
{
}

BControl::BControl(BMessage* archive)
    : BView(archive), BInvoker(BPrivate::ArchivedMessage(archive, "_msg"), NULL),
      fLabel(BPrivate::ArchivedString(archive, "_label", "")),
      fValue(BPrivate::ArchivedInt32(archive, "_val", B_CONTROL_OFF)),
      fHasLabel(BPrivate::ArchivedString(archive, "_label") != NULL), fEnabled(true),
      fTracking(false), fPressed(false), fFocusChanging(false),
      fNavigableWhenEnabled((Flags() & B_NAVIGABLE) != 0), fLastTracked(0, 0)
{
    // fEnabled starts as true so that this call sees a change and takes the control out of
    // keyboard navigation.
    if (BPrivate::ArchivedBool(archive, "_disable"))
        SetEnabled(false);
}

BControl::~BControl() {}

// The base class goes first because it writes "_flags", which is replaced below for a disabled
// control. Restoring such an archive can then tell that the control was navigable.
status_t BControl::Archive(BMessage* archive, bool deep) const
{
    status_t status = BView::Archive(archive, deep);
    if (status != B_OK)
        return status;
    // A disabled control left keyboard navigation for the time being only.
    if (!fEnabled && fNavigableWhenEnabled)
        status = archive->ReplaceInt32("_flags", int32(Flags() | B_NAVIGABLE));
    if (status == B_OK && fHasLabel)
        status = archive->AddString("_label", fLabel.c_str());
    if (status == B_OK)
        status = archive->AddInt32("_val", fValue);
    if (status == B_OK && !fEnabled)
        status = archive->AddBool("_disable", true);
    if (status == B_OK)
        status = BPrivate::AddMessageIfAny(archive, "_msg", Message());
    return status;
}

BArchivable* BControl::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BControl"))
        return NULL;
    return new BControl(archive);
}

void BControl::AttachedToWindow()
{
    // A control blends into whatever it sits on.
    BView* parent = Parent();
    rgb_color color = parent != NULL ? parent->ViewColor() : ControlLook::Default().PanelColor();
    SetViewColor(color);
    SetLowColor(color);
    // A target chosen before attaching is kept; the window is just the fallback.
    if (!Messenger().IsValid())
        SetTarget(Window());
    BView::AttachedToWindow();
}

void BControl::DetachedFromWindow()
{
    // A press cut short by removal is dropped without PressEnded(), so it cannot turn into a
    // click.
    fTracking = false;
    fPressed = false;
    BView::DetachedFromWindow();
}

void BControl::MessageReceived(BMessage* message)
{
    // A property that isn't handled here makes _ReplyToScripting() fail, and the message goes on
    // to BView.
    if ((message->what == B_GET_PROPERTY || message->what == B_SET_PROPERTY) &&
        _ReplyToScripting(message) == B_OK)
        return;
    BView::MessageReceived(message);
}

void BControl::MakeFocus(bool focus)
{
    // Losing the focus is still let through for a disabled control, or it could not give it up.
    if (focus && !fEnabled)
        return;
    // The window may already have moved the focus on when the old focus view is told, so
    // redraw whatever IsFocus() says now.
    fFocusChanging = true;
    // The flag is up just for the length of this call, so code run from within it can tell a focus
    // change from other redraws.
    BView::MakeFocus(focus);
    fFocusChanging = false;
    if (Window() != NULL)
        Invalidate();
}

void BControl::KeyDown(const char* bytes, int32 numBytes)
{
    if (fEnabled && numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
        ActivateByUser();
        return;
    }
    BView::KeyDown(bytes, numBytes);
}

void BControl::MouseDown(BPoint where)
{
    // Input to a disabled control stops here, for every kind of control.
    if (!fEnabled)
        return;
    // Asks for pointer events outside the view too, until the button is released, so that a drag
    // can be followed beyond the edge.
    SetMouseEventMask(B_POINTER_EVENTS, 0);
    // The state is set before the hook runs, so PressStarted() finds IsTracking() and IsPressed()
    // already true.
    SetTracking(true);
    fLastTracked = where;
    _SetPressed(true);
    PressStarted(where);
}

void BControl::MouseMoved(BPoint where, uint32 transit, const BMessage* dragged)
{
    if (!fTracking) {
        BView::MouseMoved(where, transit, dragged);
        return;
    }
    if (!_ButtonsHeld()) {
        // The button went up where this view could not hear it (outside the window): the
        // press ends where it was last seen, and it does not count as a click.
        SetTracking(false);
        _SetPressed(false);
        PressEnded(fLastTracked, false);
        return;
    }
    // Reached only while a button is held, which makes this the last position known to belong to
    // the press.
    fLastTracked = where;
    // The control springs up when the pointer leaves and goes down again when it returns, with the
    // press still running.
    _SetPressed(Bounds().Contains(where));
    PressMoved(where);
}

void BControl::MouseUp(BPoint where)
{
    if (!fTracking) {
        BView::MouseUp(where);
        return;
    }
    // Tracking ends before the hook, so whatever an activation sets off finds no press in
    // progress.
    SetTracking(false);
    _SetPressed(false);
    PressEnded(where, Bounds().Contains(where));
}

void BControl::SetLabel(const char* label)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BControl::SetLabel()");
    // Remembers a missing label apart from an empty one, as the string is "" for both. Label()
    // returns NULL for the missing one.
    fHasLabel = label != NULL;
    fLabel = label != NULL ? label : "";
    if (Window() != NULL)
        Invalidate();
}

const char* BControl::Label() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BControl::Label()");
    return fHasLabel ? fLabel.c_str() : NULL;
}

void BControl::SetValue(int32 value)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BControl::SetValue()");
    if (value == fValue)
        return;
    fValue = value;
    if (Window() != NULL)
        Invalidate();
}

int32 BControl::Value() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BControl::Value()");
    return fValue;
}

void BControl::SetEnabled(bool enabled)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BControl::SetEnabled()");
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    if (!enabled) {
        // Saved before the next line clears the flag, so that enabling restores navigation only to
        // a control that had it.
        fNavigableWhenEnabled = (Flags() & B_NAVIGABLE) != 0;
        SetFlags(Flags() & ~B_NAVIGABLE);
        // The keyboard moves on to the next control rather than staying on one that ignores it.
        if (IsFocus())
            BPrivate::WindowPrivate::PassFocusOn(this);
        // A press in progress is given up: its mouse release goes to BView and activates nothing.
        fTracking = false;
        fPressed = false;
    } else if (fNavigableWhenEnabled) {
        SetFlags(Flags() | B_NAVIGABLE);
    }
    if (Window() != NULL)
        Invalidate();
}

bool BControl::IsEnabled() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BControl::IsEnabled()");
    return fEnabled;
}

void BControl::GetPreferredSize(float* width, float* height)
{
    ControlLook& look = ControlLook::Default();
    if (width != NULL)
        *width = Label() != NULL ? std::ceil(StringWidth(Label())) + 4 : Bounds().Width();
    if (height != NULL)
        *height = look.LineHeight(this) + 2;
}

void BControl::ResizeToPreferred()
{
    float width;
    float height;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

// Posts the given message, or the control's own if none is given, and fails when there is neither.
// Callers must store a new value beforehand, since "be:value" is read here.
status_t BControl::Invoke(BMessage* message)
{
    if (message == NULL)
        message = Message();
    if (message == NULL)
        return B_BAD_VALUE;
    // The extra fields go into a copy; added to the stored message, they would pile up with each
    // call.
    BMessage copy(*message);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    copy.AddInt32("be:value", fValue);
    return BInvoker::Invoke(&copy);
}

BHandler* BControl::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                     int32 what, const char* property)
{
    // Other properties, and these three with any other kind of specifier, are left to BView.
    if (what == B_DIRECT_SPECIFIER && IsControlProperty(property))
        return this;
    return BView::ResolveSpecifier(message, index, specifier, what, property);
}

status_t BControl::GetSupportedSuites(BMessage* data)
{
    if (data == NULL)
        return B_BAD_VALUE;
    data->AddString("suites", "suite/vnd.Be-control");
    return BView::GetSupportedSuites(data);
}

bool BControl::IsFocusChanging() const
{
    return fFocusChanging;
}

bool BControl::IsTracking() const
{
    return fTracking;
}

void BControl::SetTracking(bool state)
{
    fTracking = state;
}

// Skips both the redraw and any subclass override of SetValue(), so showing the new value is up to
// the caller.
void BControl::SetValueNoUpdate(int32 value)
{
    fValue = value;
}

void BControl::PressStarted(BPoint where) {}

void BControl::PressMoved(BPoint where) {}

void BControl::PressEnded(BPoint where, bool inside)
{
    // Letting go outside the view cancels the click.
    if (inside)
        ActivateByUser();
}

void BControl::ActivateByUser()
{
    Invoke();
}

bool BControl::IsPressed() const
{
    return fTracking && fPressed;
}

uint32 BControl::LookFlags() const
{
    // Disabled overrides the rest, so such a control is not drawn as focused or pressed.
    if (!fEnabled)
        return ControlLook::kDisabled;
    uint32 flags = 0;
    if (IsFocus())
        flags |= ControlLook::kFocused;
    if (IsPressed())
        flags |= ControlLook::kPressed;
    return flags;
}

// Answers "Value", "Label" and "Enabled" asked for with a direct specifier; setting "Value"
// from a script is setting it from code, so the control's message is not posted.
status_t BControl::_ReplyToScripting(BMessage* message)
{
    int32 index;
    BMessage specifier;
    int32 form;
    const char* property;
    // Failing here, before a reply is sent, leaves the message for the base class to answer.
    if (message->GetCurrentSpecifier(&index, &specifier, &form, &property) != B_OK ||
        form != B_DIRECT_SPECIFIER || !IsControlProperty(property))
        return B_BAD_VALUE;

    bool get = message->what == B_GET_PROPERTY;
    BMessage reply(B_REPLY);
    status_t error = B_OK;
    // When setting, "data" of the wrong type or none at all leaves the control as it was, and the
    // lookup's error goes into the reply.
    if (strcmp(property, kValueProperty) == 0) {
        int32 value;
        if (get)
            reply.AddInt32("result", Value());
        else if ((error = message->FindInt32("data", &value)) == B_OK)
            SetValue(value);
    } else if (strcmp(property, kLabelProperty) == 0) {
        const char* label;
        if (get)
            reply.AddString("result", Label() != NULL ? Label() : "");
        else if ((error = message->FindString("data", &label)) == B_OK)
            SetLabel(label);
    } else {
        bool enabled;
        if (get)
            reply.AddBool("result", IsEnabled());
        else if ((error = message->FindBool("data", &enabled)) == B_OK)
            SetEnabled(enabled);
    }
    reply.AddInt32("error", error);
    message->SendReply(&reply);
    // Success means the message was answered, even if the reply carries an error; returning that
    // error would have BView handle it a second time.
    return B_OK;
}

// Whether the input message being handled still reports a mouse button down; a message
// without "buttons" counts as held.
bool BControl::_ButtonsHeld() const
{
    BWindow* window = Window();
    BMessage* message = window != NULL ? window->CurrentMessage() : NULL;
    int32 buttons = 1;
    // The lookup is limited to mouse moves, so while any other message is being handled the button
    // counts as held.
    if (message != NULL && message->what == B_MOUSE_MOVED)
        message->FindInt32("buttons", &buttons);
    return buttons != 0;
}

void BControl::_SetPressed(bool pressed)
{
    // Mouse moves call this repeatedly, and without the check each of them would redraw the
    // control.
    if (pressed == fPressed)
        return;
    fPressed = pressed;
    if (Window() != NULL)
        Invalidate();
}
