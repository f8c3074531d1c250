// One choice of a group: the radio buttons that share a parent view. Turning one on, by
// the user or from code, turns its siblings off; only the user's choice posts a message.
// With the focus, the arrow keys move it to the group's next (right, down) or previous
// (left, up) enabled button in the order the group reads on the screen, round the group, and
// choose that one, as the platform's later releases and other toolkits do.
#ifndef _RADIO_BUTTON_H
#define _RADIO_BUTTON_H

#include <Control.h>

#include <vector>

class BRadioButton : public BControl
{
public:
    // As for a check box, a frame bottom above the top leaves the height to the label.
    BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    // The control's fields are all there is to archive.
    BRadioButton(BMessage* archive);
    virtual ~BRadioButton();

    static BArchivable* Instantiate(BMessage* archive);

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void GetPreferredSize(float* width, float* height);
    virtual void SetValue(int32 value);
    virtual void KeyDown(const char* bytes, int32 numBytes);

protected:
    // A radio button that is on stays on and posts nothing when clicked again.
    virtual void ActivateByUser();

private:
    // The radio buttons of the group, this one included, in the parent's order.
    std::vector<BRadioButton*> _Group() const;
    void _TurnOffSiblings();
};

#endif // _RADIO_BUTTON_H
