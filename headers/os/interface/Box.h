// A container view that groups other views under a border and an optional label.
#ifndef _BOX_H
#define _BOX_H

#include <InterfaceDefs.h>
#include <View.h>

class BBox : public BView
{
public:
    // B_PLAIN_BORDER is a single raised line, B_FANCY_BORDER a 3-D groove, B_NO_BORDER
    // draws nothing but the label.
    BBox(BRect frame, const char* name = NULL, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
         uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
         border_style border = B_FANCY_BORDER);
    // Besides the view's fields: the border ("_style") and the label, text ("_label") or,
    // with "_lblview", the first of the archived children.
    BBox(BMessage* archive);
    virtual ~BBox();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    virtual void SetBorder(border_style border);
    border_style Border() const;

    // The label is drawn in the bold font along the top edge, interrupting the border.
    // NULL removes it (and a label view set before).
    void SetLabel(const char* label);
    // The view takes the label's place at the top left; the box adopts it as a child.
    status_t SetLabel(BView* viewLabel);
    const char* Label() const;
    BView* LabelView() const;

    virtual void Draw(BRect updateRect);
    virtual void AttachedToWindow();
    virtual void FrameResized(float width, float height);

private:
    void _ClearLabel();
    float _TopBorderOffset() const;

    char* fLabel;
    BView* fLabelView;
    border_style fBorder;
};

#endif // _BOX_H
