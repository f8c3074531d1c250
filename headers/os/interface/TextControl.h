// A label and a one-line text field. The control posts its message when the user has
// changed the text and then presses Enter or moves the focus away, once per change; its
// modification message, when it has one, at every change the user makes. SetText posts
// nothing.
#ifndef _TEXT_CONTROL_H
#define _TEXT_CONTROL_H

#include <Control.h>
#include <TextView.h>

namespace BPrivate {
class TextControlField;
}

class BTextControl : public BControl
{
public:
    // With a label the field starts at half the width (see SetDivider), without one it
    // takes all of it. The height becomes that of one line of text when attached. The
    // control takes keyboard navigation to its field.
    BTextControl(BRect frame, const char* name, const char* label, const char* initialText,
                 BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    // Besides the control's fields: the text ("_text"), the divider ("_divide"), the
    // alignments ("_a_label", "_a_text"), the modification message ("_mod_msg") and, when
    // the field takes keyboard navigation, "_fnav". The field itself is made anew.
    BTextControl(BMessage* archive);
    virtual ~BTextControl();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MakeFocus(bool focus = true);
    virtual void FrameResized(float width, float height);
    virtual void GetPreferredSize(float* width, float* height);

    virtual void SetText(const char* text);
    const char* Text() const;

    // x, in the control's coordinates, where the text field begins.
    virtual void SetDivider(float x);
    float Divider() const;

    virtual void SetAlignment(alignment label, alignment text);
    void GetAlignment(alignment* label, alignment* text) const;

    // The control owns the message; NULL removes it.
    virtual void SetModificationMessage(BMessage* message);
    BMessage* ModificationMessage() const;

    // The field inside; it belongs to the control.
    BTextView* TextView() const;

    // A disabled control's field takes no input and leaves keyboard navigation.
    virtual void SetEnabled(bool enabled);

private:
    friend class BPrivate::TextControlField;

    // Told by the field: the user changed the text; the user is done (Enter, focus gone).
    void _UserChangedText();
    void _UserFinishedEditing();
    void _AddField(const char* text);
    void _UpdateFieldState();
    void _LayoutTextView();
    void _UpdateTextViewLook();
    float _FieldHeight();

    BTextView* fTextView;
    BMessage* fModificationMessage;
    float fDivider;
    alignment fLabelAlignment;
    bool fChanged;
    bool fFieldNavigable;
};

#endif // _TEXT_CONTROL_H
