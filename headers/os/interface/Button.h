// A push button: posts its message when the user clicks it (the button let go inside it),
// or presses space or Enter while it has the focus.
#ifndef _BUTTON_H
#define _BUTTON_H

#include <Control.h>

class BButton : public BControl
{
public:
    // The height becomes the button's preferred height when it is attached; the width
    // stays as given.
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    // Besides the control's fields, "_default" for the default button.
    BButton(BMessage* archive);
    virtual ~BButton();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void GetPreferredSize(float* width, float* height);

    // The default button is drawn with a heavy outline; its window sends Enter to it.
    virtual void MakeDefault(bool flag);
    bool IsDefault() const;

private:
    bool fDefault;
};

#endif // _BUTTON_H
