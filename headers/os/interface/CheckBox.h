// A box that the user ticks and clears; each change by the user posts the message.
#ifndef _CHECK_BOX_H
#define _CHECK_BOX_H

#include <Control.h>

class BCheckBox : public BControl
{
public:
    // A frame bottom above the top (0, say) leaves the height to the control: the frame
    // grows to the height the label needs when it is attached.
    BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    // The control's fields are all there is to archive.
    BCheckBox(BMessage* archive);
    virtual ~BCheckBox();

    static BArchivable* Instantiate(BMessage* archive);

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void GetPreferredSize(float* width, float* height);

protected:
    virtual void ActivateByUser();
};

#endif // _CHECK_BOX_H
