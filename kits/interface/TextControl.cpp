/*
 * Puts a label and an editable line of text into one control, with the editing done by a child
 * text view. The child compares its text before and after each key, cut or paste and reports real
 * changes to the control, which then sends the modification message. Enter or a loss of focus ends
 * the editing, and the control's own message goes out if the text changed since the last report.
 * The flag fChanged links the two reports. The control paints the label and the well around the
 * child, so layout and drawing must use the same divider and inset.
 */
#include <TextControl.h>

#include <ArchiveFields.h>
#include <ControlLook.h>
#include <ViewPrivate.h>
#include <Window.h>
#include <WindowPrivate.h>

#include <algorithm>
#include <cmath>
#include <string>

using BPrivate::ControlLook;

namespace BPrivate {

// The field of a text control: a text view that tells the control when the user has
// changed the text and when the user is done with it.
class TextControlField : public BTextView
{
public:
    // The text rectangle is in the view's own coordinates, hence its origin at 0, 0. Both
    // rectangles are provisional until the control lays the field out.
    TextControlField(BTextControl* control, BRect frame, uint32 flags)
        : BTextView(frame, "_input_", BRect(0, 0, frame.Width(), frame.Height()),
                    B_FOLLOW_LEFT | B_FOLLOW_TOP, flags),
          fControl(control), fHadFocus(false)
    {
    }

    virtual void KeyDown(const char* bytes, int32 numBytes)
    {
        if (!fControl->IsEnabled())
            return;
        // Enter is never inserted, as the field holds a single line. It reports the edit and
        // selects the text, so that the next key replaces it.
        if (numBytes == 1 && bytes[0] == B_ENTER) {
            fControl->_UserFinishedEditing();
            SelectAll();
            return;
        }
        // A copy is needed, because the text view's own buffer changes during the edit. Comparing
        // afterwards means that arrow keys, or Backspace in an empty field, report nothing.
        std::string before(Text());
        BTextView::KeyDown(bytes, numBytes);
        _NoteEdit(before);
    }

    // Cutting and pasting are the user's edits as much as typing is.
    virtual void Cut(BClipboard* clipboard)
    {
        std::string before(Text());
        BTextView::Cut(clipboard);
        _NoteEdit(before);
    }

    virtual void Paste(BClipboard* clipboard)
    {
        std::string before(Text());
        BTextView::Paste(clipboard);
        _NoteEdit(before);
    }

    virtual void MouseDown(BPoint where)
    {
        if (fControl->IsEnabled())
            BTextView::MouseDown(where);
    }

    // Turns focus changes into the end of an edit. A disabled field refuses to gain the focus but
    // can still lose it.
    virtual void MakeFocus(bool focus)
    {
        if (focus && !fControl->IsEnabled())
            return;
        BTextView::MakeFocus(focus);
        // The window may have given the focus to another view before telling this one, so
        // what counts is whether this field had it.
        bool hasFocus = IsFocus();
        if (hasFocus && !fHadFocus && _ByKeyboard()) {
            // Tabbing into a field selects its text, so that typing replaces it.
            SelectAll();
        }
        // Comparing with the remembered state reports a loss once, however often MakeFocus(false)
        // is called.
        if (fHadFocus && !hasFocus)
            fControl->_UserFinishedEditing();
        fHadFocus = hasFocus;
        // The focus ring belongs to the well, which the control draws, so the control has to be
        // redrawn too.
        if (fControl->Window() != NULL)
            fControl->Invalidate();
    }

private:
    void _NoteEdit(const std::string& before)
    {
        if (before != Text())
            fControl->_UserChangedText();
    }

    // Looks at the message the window is handling right now. A focus gained by a mouse click is
    // not a key press, so the selection is then left alone.
    bool _ByKeyboard() const
    {
        BWindow* window = Window();
        BMessage* message = window != NULL ? window->CurrentMessage() : NULL;
        return message != NULL && message->what == B_KEY_DOWN;
    }

    BTextControl* fControl;
    bool fHadFocus;
};

} // namespace BPrivate

// B_NAVIGABLE is taken from the control and remembered for the field; otherwise keyboard
// navigation would stop twice. With a label the divider starts in the middle, so a width of 201
// gives 100; without one the field begins at the left edge.
BTextControl::BTextControl(BRect frame, const char* name, const char* label,
                           const char* initialText, BMessage* message, uint32 resizingMode,
                           uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags & ~B_NAVIGABLE), fTextView(NULL),
      fModificationMessage(NULL), fDivider(label != NULL ? std::floor(frame.Width() / 2) : 0),
      fLabelAlignment(B_ALIGN_LEFT), fChanged(false), fFieldNavigable((flags & B_NAVIGABLE) != 0)
{
    _AddField(initialText);
}

BTextControl::BTextControl(BMessage* archive)
    : BControl(archive), fTextView(NULL),
      fModificationMessage(BPrivate::ArchivedMessage(archive, "_mod_msg")),
      fDivider(BPrivate::ArchivedFloat(archive, "_divide")),
      fLabelAlignment(alignment(BPrivate::ArchivedInt32(archive, "_a_label", B_ALIGN_LEFT))),
      fChanged(false), fFieldNavigable(BPrivate::ArchivedBool(archive, "_fnav"))
{
    _AddField(BPrivate::ArchivedString(archive, "_text", ""));
    // The alignment is kept in the text view, so it can be restored only after _AddField() has
    // created it.
    fTextView->SetAlignment(alignment(BPrivate::ArchivedInt32(archive, "_a_text", B_ALIGN_LEFT)));
    // An archived control may be disabled, and the new field doesn't know that yet.
    _UpdateFieldState();
}

BTextControl::~BTextControl()
{
    delete fModificationMessage;
}

status_t BTextControl::Archive(BMessage* archive, bool deep) const
{
    status_t status = BControl::Archive(archive, deep);
    if (status != B_OK)
        return status;
    return BPrivate::FirstError({
        archive->AddString("_text", Text()),
        archive->AddFloat("_divide", fDivider),
        archive->AddInt32("_a_label", fLabelAlignment),
        archive->AddInt32("_a_text", fTextView->Alignment()),
        BPrivate::AddMessageIfAny(archive, "_mod_msg", fModificationMessage),
        fFieldNavigable ? archive->AddBool("_fnav", true) : B_OK,
    });
}

BArchivable* BTextControl::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BTextControl"))
        return NULL;
    return new BTextControl(archive);
}

void BTextControl::_AddField(const char* text)
{
    // The field, not the control, is what keyboard navigation stops at.
    fTextView = new BPrivate::TextControlField(this, BRect(0, 0, 10, 10),
                                               B_WILL_DRAW | (fFieldNavigable ? B_NAVIGABLE : 0));
    BPrivate::ViewPrivate::MarkAsPart(fTextView);
    AddChild(fTextView);
    // This goes straight to the text view and doesn't pass through the field's key or clipboard
    // handling, so the initial text sends no modification message.
    fTextView->SetText(text);
    _LayoutTextView();
}

void BTextControl::AttachedToWindow()
{
    BControl::AttachedToWindow();
    // Fits the height to one line of text in the current font. A BRect height is one less than its
    // pixel count: a line of 16 with an inset of 2 takes 20 pixels and gives a height of 19.
    ResizeTo(Bounds().Width(), _FieldHeight() - 1);
    _LayoutTextView();
    _UpdateTextViewLook();
}

void BTextControl::Draw(BRect updateRect)
{
    ControlLook& look = ControlLook::Default();
    // Only the disabled state is taken from the control. Focus is asked of the field below, since
    // the control passes it on and never holds it.
    uint32 flags = LookFlags() & ControlLook::kDisabled;
    const char* label = Label();
    if (label != NULL) {
        // A label wider than its room runs under the field's well, which is drawn after it.
        float room = fDivider - 2;
        float width = StringWidth(label);
        float x = 0;
        // With a divider of 100 the room is 98, so a label 60 wide starts at 38 when right-aligned
        // and at 19 when centred. The lower limit of 0 keeps the start of a long label visible.
        if (fLabelAlignment == B_ALIGN_RIGHT)
            x = std::max(0.0f, room - width);
        else if (fLabelAlignment == B_ALIGN_CENTER)
            x = std::max(0.0f, std::floor((room - width) / 2));
        // Derived from the field's position, so that label and text share a baseline even when the
        // control is taller than its field.
        float baseline = fTextView->Frame().top + fTextView->TextRect().top + look.Ascent(this);
        SetLowColor(ViewColor());
        look.DrawLabel(this, label, BPoint(x, baseline), flags);
    }
    // The negative inset grows the text view's frame outwards to the well that _LayoutTextView()
    // left room for.
    BRect field = fTextView->Frame().InsetByCopy(-look.TextFieldInset(), -look.TextFieldInset());
    if (fTextView->IsFocus())
        flags |= ControlLook::kFocused;
    look.DrawTextField(this, field, flags);
}

void BTextControl::MouseDown(BPoint where)
{
    // A click on the label or the frame puts the caret in the field.
    if (IsEnabled() && !fTextView->IsFocus())
        fTextView->MakeFocus(true);
}

void BTextControl::MakeFocus(bool focus)
{
    fTextView->MakeFocus(focus);
}

void BTextControl::FrameResized(float width, float height)
{
    // The text view follows the left and top edges only, so its new width has to be set by hand.
    _LayoutTextView();
    BControl::FrameResized(width, height);
}

// Never asks for less than the current width. A label 50 wide needs 50 + 6 + 40 = 96, which wins
// over a current width of 80. Either pointer may be NULL.
void BTextControl::GetPreferredSize(float* width, float* height)
{
    if (width != NULL) {
        float label = Label() != NULL ? std::ceil(StringWidth(Label())) + 6 : 0;
        *width = std::max(Bounds().Width(), label + 40);
    }
    if (height != NULL)
        *height = _FieldHeight() - 1;
}

// Text set by the program doesn't count as an edit. Clearing the flag also drops a user's edit
// that was not yet reported, as that text is gone.
void BTextControl::SetText(const char* text)
{
    fTextView->SetText(text);
    fChanged = false;
}

const char* BTextControl::Text() const
{
    return fTextView->Text();
}

void BTextControl::SetDivider(float x)
{
    fDivider = std::floor(x);
    _LayoutTextView();
    if (Window() != NULL)
        Invalidate();
}

float BTextControl::Divider() const
{
    return fDivider;
}

void BTextControl::SetAlignment(alignment label, alignment text)
{
    fLabelAlignment = label;
    fTextView->SetAlignment(text);
    if (Window() != NULL)
        Invalidate();
}

void BTextControl::GetAlignment(alignment* label, alignment* text) const
{
    if (label != NULL)
        *label = fLabelAlignment;
    if (text != NULL)
        *text = fTextView->Alignment();
}

// The control owns the message and deletes the one it replaces. Setting the same message again
// must return early, or it would be deleted while still in use.
void BTextControl::SetModificationMessage(BMessage* message)
{
    if (message == fModificationMessage)
        return;
    delete fModificationMessage;
    fModificationMessage = message;
}

BMessage* BTextControl::ModificationMessage() const
{
    return fModificationMessage;
}

BTextView* BTextControl::TextView() const
{
    return fTextView;
}

void BTextControl::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return;
    // Noted before the state changes, while the field's focus is still as the user left it.
    bool passFocus = !enabled && fTextView->IsFocus();
    BControl::SetEnabled(enabled);
    _UpdateFieldState();
    // Once the field has left the navigation, the keyboard moves on past it.
    if (passFocus)
        BPrivate::WindowPrivate::PassFocusOn(fTextView);
}

// The field takes input and keyboard navigation only while the control is enabled.
void BTextControl::_UpdateFieldState()
{
    uint32 flags = fTextView->Flags();
    if (IsEnabled() && fFieldNavigable)
        fTextView->SetFlags(flags | B_NAVIGABLE);
    else
        fTextView->SetFlags(flags & ~B_NAVIGABLE);
    fTextView->MakeEditable(IsEnabled());
    _UpdateTextViewLook();
}

void BTextControl::_UserChangedText()
{
    fChanged = true;
    if (fModificationMessage != NULL)
        Invoke(fModificationMessage);
}

// Sends the control's message once per run of edits. After Enter, leaving the field sends nothing
// more unless the text was edited again.
void BTextControl::_UserFinishedEditing()
{
    if (!fChanged)
        return;
    // Cleared before Invoke(), so that a focus change during the call finds nothing left to
    // report.
    fChanged = false;
    Invoke();
}

// The field sits right of the divider, inside the sunken well that Draw paints.
void BTextControl::_LayoutTextView()
{
    float inset = ControlLook::Default().TextFieldInset();
    BRect bounds = Bounds();
    float height = _FieldHeight();
    // Centres the well vertically. At a bounds height of 39, which is 40 pixels, a well of 20
    // starts at 10; with an inset of 2 the text view runs from 12 to 27, exactly 16 pixels for the
    // line.
    float top = std::floor(bounds.top + std::max(0.0f, (bounds.Height() + 1 - height) / 2));
    BRect frame(fDivider + inset, top + inset, bounds.right - inset, top + height - 1 - inset);
    // A divider near or beyond the right edge would turn the frame inside out, so its width stops
    // at 0.
    if (frame.right < frame.left)
        frame.right = frame.left;
    fTextView->MoveTo(frame.LeftTop());
    fTextView->ResizeTo(frame.Width(), frame.Height());
    fTextView->SetTextRect(BRect(2, 0, frame.Width() - 2, frame.Height()));
}

void BTextControl::_UpdateTextViewLook()
{
    ControlLook& look = ControlLook::Default();
    uint32 flags = IsEnabled() ? 0 : ControlLook::kDisabled;
    fTextView->SetViewColor(look.FieldColor(flags));
    // The low colour must match the view colour, because text is blended against it.
    fTextView->SetLowColor(look.FieldColor(flags));
    fTextView->SetHighColor(look.LabelColor(flags));
    if (Window() != NULL)
        fTextView->Invalidate();
}

// One line of text in a well of two bevel rings.
float BTextControl::_FieldHeight()
{
    // Counts pixels, so callers that need a BRect height subtract one.
    return ControlLook::Default().LineHeight(this) + 2 * ControlLook::Default().TextFieldInset();
}
