// The classic look, in one place: grey panels, bevels lit from the top left, blue keyboard
// focus marks and greyed-out disabled states. A control's Draw works out its rectangles and
// hands every pixel to these calls, so changing the look means changing ControlLook.cpp only.
//
// Everything is drawn with filled rectangles and strings in the view's coordinates, pixel
// for pixel (no anti-aliased edges), as the platform's own controls are. A call may change
// the view's high and low colours; it leaves everything else as it found it.
#ifndef _CONTROL_LOOK_H
#define _CONTROL_LOOK_H

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Rect.h>
#include <Slider.h>

class BView;

namespace BPrivate {

class ControlLook
{
public:
    // The state flags that every call takes.
    enum
    {
        kDisabled = 0x01,   // greyed out, never focused
        kFocused = 0x02,    // carries the keyboard focus mark
        kPressed = 0x04,    // held down by the pointer
        kDefault = 0x08,    // the window's default button
        kMarked = 0x10,     // on: a ticked check box, a chosen radio button
        kHighlighted = 0x20 // under the pointer or the keyboard's choice in a menu
    };

    static ControlLook& Default();

    // ----- Colours and labels -------------------------------------------------------------

    rgb_color PanelColor() const;
    rgb_color FocusColor() const;
    // Black, or the lighter grey of a disabled label.
    rgb_color LabelColor(uint32 flags) const;
    // The white of a field that takes input, or its grey when disabled.
    rgb_color FieldColor(uint32 flags) const;

    // The height of one line of the view's font (ascent + descent + leading, rounded up)
    // and its ascent, rounded up: where the baseline falls below the top of a line.
    float LineHeight(BView* view) const;
    float Ascent(BView* view) const;

    // Draws label with its baseline at where, clipped to the width maxWidth when it is
    // positive; kFocused underlines it in the focus colour.
    void DrawLabel(BView* view, const char* label, BPoint where, uint32 flags,
                   float maxWidth = -1) const;
    // A 1-pixel line of the focus colour under a label.
    void DrawFocusUnderline(BView* view, float left, float right, float y) const;

    // ----- Frames ------------------------------------------------------------------------

    // 1-pixel bevels: raised (light top-left, dark bottom-right) or sunken (the reverse).
    // frame is inset by the width drawn.
    void DrawRaisedBevel(BView* view, BRect& frame, rgb_color light, rgb_color dark) const;
    void DrawSunkenBevel(BView* view, BRect& frame, rgb_color dark, rgb_color light) const;
    void StrokeFrame(BView* view, BRect frame, rgb_color color) const;

    // ----- Basic controls ----------------------------------------------------------------

    // A push button over the whole frame, label centred; kDefault adds the heavy outline
    // of the default button, kPressed pushes it in.
    void DrawButton(BView* view, BRect frame, const char* label, uint32 flags) const;
    // The margins a button adds around its label, and the default button's outline.
    float ButtonHorizontalMargin() const { return 12; }
    float ButtonVerticalMargin() const { return 6; }
    float DefaultButtonInset() const { return 3; }

    // The square of a check box; kMarked draws the cross.
    void DrawCheckBox(BView* view, BRect box, uint32 flags) const;
    // The disc of a radio button; kMarked draws the dot.
    void DrawRadioButton(BView* view, BRect box, uint32 flags) const;
    // The side of the box of a check box or radio button.
    float MarkBoxSize() const { return 12; }
    // The gap between that box and the label.
    float MarkLabelGap() const { return 6; }
    // The height a check box or radio button needs for its box and a line of its font.
    float MarkControlHeight(BView* view) const;
    // Where the box and the label's baseline go in bounds: at its bottom left, centred on
    // the line of text.
    void MarkControlLayout(BView* view, BRect bounds, BRect* box, BPoint* baseline) const;
    // The size a check box or radio button needs for its box and its label.
    void GetMarkControlPreferredSize(BView* view, const char* label, float* width,
                                     float* height) const;
    // Grows (never shrinks) a check box or radio button to the height its font needs, so a
    // frame bottom of 0 leaves the height to the font. The width stays as given, as on the
    // platform, whose layouts depend on it: a label too long for it loses its end.
    void FitMarkControlHeight(BView* view) const;
    // A whole check box (radio false) or radio button: its box, then its label.
    void DrawMarkControl(BView* view, const char* label, uint32 flags, bool radio) const;

    // A slider's groove; the part up to fillEnd (x) is drawn in fillColor when useFill.
    void DrawSliderBar(BView* view, BRect bar, rgb_color barColor, bool useFill,
                       rgb_color fillColor, float fillEnd, uint32 flags) const;
    // count marks spread evenly from left to right, each from top to bottom.
    void DrawSliderHashMarks(BView* view, float left, float right, float top, float bottom,
                             int32 count, uint32 flags) const;
    // The groove across a block thumb runs across the bar of the given orientation.
    void DrawSliderThumb(BView* view, BRect thumb, thumb_style style, uint32 flags,
                         orientation posture = B_HORIZONTAL) const;
    rgb_color SliderBarColor() const;
    float SliderBarThickness() const { return 6; }
    float SliderHashMarkLength() const { return 5; }
    float SliderBlockThumbWidth() const { return 15; }
    float SliderTriangleThumbWidth() const { return 11; }

    // The sunken white well of a text field; kFocused rings it in the focus colour.
    void DrawTextField(BView* view, BRect frame, uint32 flags) const;
    // The room the well's frame takes on each side of the text.
    float TextFieldInset() const { return 2; }
    void DrawTextCaret(BView* view, float x, float top, float bottom, uint32 flags) const;
    rgb_color SelectionColor(uint32 flags) const;

    // A colour ramp from start (left) to end (right) in a sunken frame; disabled ramps are
    // washed out towards the panel grey.
    void DrawColorRamp(BView* view, BRect frame, rgb_color start, rgb_color end,
                       uint32 flags) const;
    // The round marker of a ramp's current value, centred at center.
    void DrawRampMarker(BView* view, BPoint center, uint32 flags) const;

    // ----- Boxes, lists, scroll bars and tabs --------------------------------------------
    // (in ControlLookContainers.cpp)

    // A box's border over frame: B_FANCY_BORDER is a groove, B_PLAIN_BORDER a raised line.
    void DrawBoxBorder(BView* view, BRect frame, border_style border) const;
    // A list row's background: the view's low colour, or the selection grey.
    void DrawListRowBackground(BView* view, BRect frame, bool selected) const;
    rgb_color ListSelectionColor() const;
    // A scroll view's border; highlighted rings a fancy border in the focus colour.
    void DrawScrollViewFrame(BView* view, BRect frame, border_style border, bool highlighted) const;
    void DrawScrollBarTrough(BView* view, BRect frame, orientation direction) const;
    void DrawScrollBarThumb(BView* view, BRect frame, orientation direction) const;
    // An arrow button at one end of a scroll bar; increment points down or right. Takes
    // kDisabled and kPressed.
    void DrawScrollBarArrow(BView* view, BRect frame, orientation direction, bool increment,
                            uint32 flags) const;
    // A tab whose sides slant in by slant pixels towards its top; the front tab is lighter.
    void DrawTab(BView* view, BRect frame, float slant, bool front, uint32 flags) const;
    // The light edge along the bottom of the tabs, open under the front tab.
    void DrawTabBaseLine(BView* view, BRect line, BRect frontTab) const;
    // The raised edges of a tab view's page area, drawn over the page's outermost pixels.
    void DrawTabPageFrame(BView* view, BRect frame) const;
    // The icon of an alert_type (info, idea, warning, stop) in frame; nothing for the others.
    void DrawAlertIcon(BView* view, BRect frame, int32 type) const;

    // ----- Menus -------------------------------------------------------------------------
    // (in ControlLookMenus.cpp)
    //
    // In a window whose picture has alpha (DesktopIntegration::SetTranslucent: an open
    // translucent menu under a compositing manager), while a compositing manager runs, the
    // menu grey and the selection colour cover what lies beneath with
    // MenuTranslucentOpacity(); the bevel, the labels, the marks and the grooves stay solid.

    // A menu's background over frame: the menu grey inside a raised bevel MenuBorder() wide.
    void DrawMenuBackground(BView* view, BRect frame) const;
    // That bevel alone, drawn again over items that a scrolled menu shows only in part.
    void DrawMenuBorder(BView* view, BRect frame) const;
    float MenuBorder() const { return 1; }
    // The strip at the top (up) or bottom of a menu too tall for the screen, over frame: the
    // menu grey with an arrow pointing the way its items go on; kDisabled greys the arrow
    // out once the menu has scrolled to that end.
    void DrawMenuScrollArrow(BView* view, BRect frame, bool up, uint32 flags) const;
    float MenuScrollArrowHeight() const { return 12; }
    // An item's background: the menu grey, or the selection colour when kHighlighted (which
    // a disabled item never is).
    void DrawMenuItemBackground(BView* view, BRect frame, uint32 flags) const;
    // An item's label or shortcut with its baseline at where: black, or grey when disabled.
    void DrawMenuItemText(BView* view, const char* text, BPoint where, uint32 flags) const;
    rgb_color MenuItemTextColor(uint32 flags) const;
    // The line under the letter of an item's trigger, frame one pixel high below the baseline.
    void DrawMenuTrigger(BView* view, BRect frame, uint32 flags) const;
    // The tick of a marked item, centred in frame (the margin at the left of the label).
    void DrawMenuMark(BView* view, BRect frame, uint32 flags) const;
    // The arrow of an item that opens a submenu, centred in frame.
    void DrawMenuSubmenuArrow(BView* view, BRect frame, uint32 flags) const;
    // The groove of a separator across the middle of frame.
    void DrawMenuSeparator(BView* view, BRect frame) const;
    // The height of an item: a line of the view's font with room above and below.
    float MenuItemHeight(BView* view) const;
    // The room between an item's top and its label's line.
    float MenuItemTopPadding() const { return 2; }
    float MenuSeparatorHeight() const { return 8; }
    // Across an item: the margin that holds the mark, the label, the margin after it, and
    // the room for a shortcut (after a gap) or a submenu arrow.
    float MenuLabelLeft() const { return 14; }
    float MenuLabelRight() const { return 10; }
    float MenuShortcutGap() const { return 14; }
    float MenuSubmenuArrowWidth() const { return 14; }
    uint8 MenuTranslucentOpacity() const { return 217; }

private:
    // Fills the pixels of the disc inscribed in box, row by row.
    void _FillDisc(BView* view, BRect box, rgb_color color) const;
};

} // namespace BPrivate

#endif // _CONTROL_LOOK_H
