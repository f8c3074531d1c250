// A colour picker. On a true-colour screen it shows a grey ramp (inert) above ramps for
// red, green and blue that the user clicks or drags in, with three fields, "Red:",
// "Green:" and "Blue:", to type the components into. The value packs red in bits 24-31,
// green in 16-23 and blue in 8-15; bits 0-7 are 0. Every change by the user posts the
// message; SetValue posts nothing.
#ifndef _COLOR_CONTROL_H
#define _COLOR_CONTROL_H

#include <Control.h>

class BTextControl;

enum color_control_layout
{
    B_CELLS_4x64 = 4,
    B_CELLS_8x32 = 8,
    B_CELLS_16x16 = 16,
    B_CELLS_32x8 = 32,
    B_CELLS_64x4 = 64
};

class BColorControl : public BControl
{
public:
    // The frame follows from the layout (columns by rows of cells) and the cell size. Cells
    // are never drawn smaller than a few pixels, so that the ramps stay usable; the
    // component fields sit to the right of the ramps. bufferedDrawing changes nothing here.
    BColorControl(BPoint leftTop, color_control_layout layout, float cellSize, const char* name,
                  BMessage* message = NULL, bool bufferedDrawing = false);
    // Besides the control's fields (the value among them): the layout ("_layout") and the
    // cell size ("_csize"). The three fields are made anew.
    BColorControl(BMessage* archive);
    virtual ~BColorControl();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void MessageReceived(BMessage* message);
    virtual void GetPreferredSize(float* width, float* height);

    virtual void SetValue(int32 colorValue);
    // The alpha byte is not carried.
    void SetValue(rgb_color color)
    {
        SetValue((int32)(((uint32)color.red << 24) | ((uint32)color.green << 16) |
                         ((uint32)color.blue << 8)));
    }
    // The value as a colour, alpha 255.
    rgb_color ValueAsColor();

    virtual void SetCellSize(float size);
    float CellSize() const;
    virtual void SetLayout(color_control_layout layout);
    color_control_layout Layout() const;

    // Also enables or disables the three fields.
    virtual void SetEnabled(bool enabled);

protected:
    virtual void PressStarted(BPoint where);
    virtual void PressMoved(BPoint where);
    virtual void PressEnded(BPoint where, bool inside);
    virtual void ActivateByUser();

private:
    enum
    {
        kGreyRamp = 0,
        kRedRamp,
        kGreenRamp,
        kBlueRamp,
        kRampCount
    };

    void _AddFields();
    void _Layout();
    BRect _RampsFrame() const;
    BRect _RampFrame(int32 ramp) const;
    int32 _RampAt(BPoint where) const;
    void _SetComponentFromPoint(int32 ramp, BPoint where);
    void _SetValueByUser(int32 value);
    void _UpdateFields();
    void _FieldsChanged();
    float _EffectiveCellSize() const;

    color_control_layout fLayout;
    float fCellSize;
    int32 fTrackedRamp;
    BTextControl* fFields[3];
    float fFieldsWidth;
    float fFieldHeight;
};

#endif // _COLOR_CONTROL_H
