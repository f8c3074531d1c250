// A rectangular area of a window that draws itself and receives input. Views form a tree:
// each view's frame is in its parent's coordinates, its bounds in its own.
#ifndef _VIEW_H
#define _VIEW_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BBitmap;
class BMessage;
class BRegion;
class BScrollView;
class BWindow;

namespace BPrivate {
class Painter;
class ViewPrivate;
struct PaintState;
} // namespace BPrivate

// Mouse buttons.
enum
{
    B_PRIMARY_MOUSE_BUTTON = 0x01,
    B_SECONDARY_MOUSE_BUTTON = 0x02,
    B_TERTIARY_MOUSE_BUTTON = 0x04
};

// How the mouse moved relative to the view, for MouseMoved().
enum
{
    B_ENTERED_VIEW = 0,
    B_INSIDE_VIEW,
    B_EXITED_VIEW,
    B_OUTSIDE_VIEW
};

// Event masks for SetMouseEventMask() and SetEventMask().
enum
{
    B_POINTER_EVENTS = 0x00000001,
    B_KEYBOARD_EVENTS = 0x00000002
};

enum
{
    B_LOCK_WINDOW_FOCUS = 0x00000001,
    B_SUSPEND_VIEW_FOCUS = 0x00000002,
    B_NO_POINTER_HISTORY = 0x00000004,
    B_FULL_POINTER_HISTORY = 0x00000008
};

// View flags: they share a uint32 with the resizing mode, in its upper bits.
const uint32 B_FULL_UPDATE_ON_RESIZE = 0x80000000UL;
const uint32 _B_RESERVED1_ = 0x40000000UL;
const uint32 B_WILL_DRAW = 0x20000000UL;
const uint32 B_PULSE_NEEDED = 0x10000000UL;
const uint32 B_NAVIGABLE_JUMP = 0x08000000UL;
const uint32 B_FRAME_EVENTS = 0x04000000UL;
const uint32 B_NAVIGABLE = 0x02000000UL;
const uint32 B_SUBPIXEL_PRECISE = 0x01000000UL;
const uint32 B_DRAW_ON_CHILDREN = 0x00800000UL;
const uint32 B_INPUT_METHOD_AWARE = 0x00400000UL;

// Resizing modes: (top rule << 12) | (left rule << 8) | (bottom rule << 4) | right rule.
#define _RULE_TOP_ 1
#define _RULE_LEFT_ 2
#define _RULE_BOTTOM_ 3
#define _RULE_RIGHT_ 4
#define _RULE_CENTER_ 5
#define _rule_(top, left, bottom, right) (((top) << 12) | ((left) << 8) | ((bottom) << 4) | (right))

const uint32 B_FOLLOW_NONE = 0;
const uint32 B_FOLLOW_ALL_SIDES = _rule_(_RULE_TOP_, _RULE_LEFT_, _RULE_BOTTOM_, _RULE_RIGHT_);
const uint32 B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES;

const uint32 B_FOLLOW_LEFT = _rule_(0, _RULE_LEFT_, 0, _RULE_LEFT_);
const uint32 B_FOLLOW_RIGHT = _rule_(0, _RULE_RIGHT_, 0, _RULE_RIGHT_);
const uint32 B_FOLLOW_LEFT_RIGHT = _rule_(0, _RULE_LEFT_, 0, _RULE_RIGHT_);
const uint32 B_FOLLOW_H_CENTER = _rule_(0, _RULE_CENTER_, 0, _RULE_CENTER_);

const uint32 B_FOLLOW_TOP = _rule_(_RULE_TOP_, 0, _RULE_TOP_, 0);
const uint32 B_FOLLOW_BOTTOM = _rule_(_RULE_BOTTOM_, 0, _RULE_BOTTOM_, 0);
const uint32 B_FOLLOW_TOP_BOTTOM = _rule_(_RULE_TOP_, 0, _RULE_BOTTOM_, 0);
const uint32 B_FOLLOW_V_CENTER = _rule_(_RULE_CENTER_, 0, _RULE_CENTER_, 0);

class BView : public BHandler
{
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    // The frame, resizing mode, flags, colours, font, pen size, drawing mode and how often
    // the view was hidden come back from the archive, and the children archived with it.
    BView(BMessage* archive);
    // Deletes the children. A view must be removed from its parent before it is deleted.
    virtual ~BView();

    // Fields "_frame", "_resize_mode", "_flags", "_view_color", "_high_color",
    // "_low_color", "_fname" (family and style), "_fflt" (size, shear, rotation), "_fbits"
    // (spacing, face, flags), "_psize", "_dmod", "_hidden" (the Hide() level) and, when
    // deep, "_views", a message for each child (children that cannot be made from an archive
    // are skipped; the parts that a kit view makes for itself are left out).
    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    // Hooks, called on the window's thread with the window locked.
    virtual void AttachedToWindow();
    virtual void AllAttached();
    virtual void DetachedFromWindow();
    virtual void AllDetached();
    virtual void MessageReceived(BMessage* message);
    virtual void Draw(BRect updateRect);
    virtual void DrawAfterChildren(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void KeyUp(const char* bytes, int32 numBytes);
    virtual void Pulse();
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void WindowActivated(bool active);
    virtual void TargetedByScrollView(BScrollView* scrollView);

    // The hierarchy. A child is appended after its existing siblings unless placed before
    // one of them; it belongs to this view from then on.
    void AddChild(BView* child, BView* before = NULL);
    bool RemoveChild(BView* child);
    bool RemoveSelf();
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* NextSibling() const;
    BView* PreviousSibling() const;
    BView* Parent() const;
    BWindow* Window() const;
    // The first view with that name below this one, depth first; NULL if none.
    BView* FindView(const char* name) const;

    // Geometry.
    BRect Bounds() const;
    BRect Frame() const;
    void ConvertToScreen(BPoint* point) const;
    BPoint ConvertToScreen(BPoint point) const;
    void ConvertFromScreen(BPoint* point) const;
    BPoint ConvertFromScreen(BPoint point) const;
    void ConvertToScreen(BRect* rect) const;
    BRect ConvertToScreen(BRect rect) const;
    void ConvertFromScreen(BRect* rect) const;
    BRect ConvertFromScreen(BRect rect) const;
    void ConvertToParent(BPoint* point) const;
    BPoint ConvertToParent(BPoint point) const;
    void ConvertFromParent(BPoint* point) const;
    BPoint ConvertFromParent(BPoint point) const;
    void ConvertToParent(BRect* rect) const;
    BRect ConvertToParent(BRect rect) const;
    void ConvertFromParent(BRect* rect) const;
    BRect ConvertFromParent(BRect rect) const;
    BPoint LeftTop() const;

    void MoveBy(float dx, float dy);
    void MoveTo(BPoint where);
    void MoveTo(float x, float y);
    void ResizeBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ScrollBy(float dx, float dy);
    void ScrollTo(float x, float y);
    virtual void ScrollTo(BPoint where);
    virtual void GetPreferredSize(float* width, float* height);
    virtual void ResizeToPreferred();

    virtual void Show();
    virtual void Hide();
    // True when this view or one of its ancestors (or its window) is hidden.
    bool IsHidden() const;
    bool IsHidden(const BView* lookingFrom) const;

    virtual void SetFlags(uint32 flags);
    uint32 Flags() const;
    virtual void SetResizingMode(uint32 mode);
    uint32 ResizingMode() const;

    // Focus and input.
    virtual void MakeFocus(bool focus = true);
    bool IsFocus() const;
    void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
    status_t SetMouseEventMask(uint32 mask, uint32 options = 0);
    status_t SetEventMask(uint32 mask, uint32 options = 0);
    uint32 EventMask();

    // Drawing. Drawing goes to the window's picture, clipped to the view's visible area
    // (and, inside Draw(), to the area being updated).
    void Invalidate(BRect invalidRect);
    void Invalidate(const BRegion* invalidRegion);
    void Invalidate();
    void Flush() const;
    void Sync() const;

    virtual void SetViewColor(rgb_color color);
    void SetViewColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
    rgb_color ViewColor() const;
    virtual void SetHighColor(rgb_color color);
    void SetHighColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
    rgb_color HighColor() const;
    virtual void SetLowColor(rgb_color color);
    void SetLowColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
    rgb_color LowColor() const;

    virtual void SetDrawingMode(drawing_mode mode);
    drawing_mode DrawingMode() const;
    void SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc);
    void GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const;
    virtual void SetPenSize(float size);
    float PenSize() const;
    void SetLineMode(cap_mode lineCap, join_mode lineJoin, float miterLimit = 10.0f);
    cap_mode LineCapMode() const;
    join_mode LineJoinMode() const;
    void PushState();
    void PopState();

    void MovePenTo(BPoint point);
    void MovePenTo(float x, float y);
    void MovePenBy(float x, float y);
    BPoint PenLocation() const;

    void StrokeLine(BPoint toPoint, ::pattern p = B_SOLID_HIGH);
    void StrokeLine(BPoint start, BPoint end, ::pattern p = B_SOLID_HIGH);
    void StrokeRect(BRect rect, ::pattern p = B_SOLID_HIGH);
    void FillRect(BRect rect, ::pattern p = B_SOLID_HIGH);
    void StrokeRoundRect(BRect rect, float xRadius, float yRadius, ::pattern p = B_SOLID_HIGH);
    void FillRoundRect(BRect rect, float xRadius, float yRadius, ::pattern p = B_SOLID_HIGH);
    void StrokeEllipse(BPoint center, float xRadius, float yRadius, ::pattern p = B_SOLID_HIGH);
    void StrokeEllipse(BRect rect, ::pattern p = B_SOLID_HIGH);
    void FillEllipse(BPoint center, float xRadius, float yRadius, ::pattern p = B_SOLID_HIGH);
    void FillEllipse(BRect rect, ::pattern p = B_SOLID_HIGH);
    // Angles in degrees, counter-clockwise from three o'clock.
    void StrokeArc(BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle,
                   ::pattern p = B_SOLID_HIGH);
    void StrokeArc(BRect rect, float startAngle, float arcAngle, ::pattern p = B_SOLID_HIGH);
    void FillArc(BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle,
                 ::pattern p = B_SOLID_HIGH);
    void FillArc(BRect rect, float startAngle, float arcAngle, ::pattern p = B_SOLID_HIGH);
    void StrokeTriangle(BPoint point1, BPoint point2, BPoint point3, BRect bounds,
                        ::pattern p = B_SOLID_HIGH);
    void StrokeTriangle(BPoint point1, BPoint point2, BPoint point3, ::pattern p = B_SOLID_HIGH);
    void FillTriangle(BPoint point1, BPoint point2, BPoint point3, ::pattern p = B_SOLID_HIGH);
    void FillTriangle(BPoint point1, BPoint point2, BPoint point3, BRect bounds,
                      ::pattern p = B_SOLID_HIGH);
    void StrokePolygon(const BPoint* pointArray, int32 numPoints, bool closed = true,
                       ::pattern p = B_SOLID_HIGH);
    void StrokePolygon(const BPoint* pointArray, int32 numPoints, BRect bounds, bool closed = true,
                       ::pattern p = B_SOLID_HIGH);
    void FillPolygon(const BPoint* pointArray, int32 numPoints, ::pattern p = B_SOLID_HIGH);
    void FillPolygon(const BPoint* pointArray, int32 numPoints, BRect bounds,
                     ::pattern p = B_SOLID_HIGH);

    // Text: the baseline is at the pen, which moves past the text.
    void DrawString(const char* string, escapement_delta* delta = NULL);
    void DrawString(const char* string, BPoint location, escapement_delta* delta = NULL);
    void DrawString(const char* string, int32 length, escapement_delta* delta = NULL);
    void DrawString(const char* string, int32 length, BPoint location,
                    escapement_delta* delta = NULL);
    void DrawChar(char aChar);
    void DrawChar(char aChar, BPoint location);

    // Bitmaps are drawn with their left-top pixel at the point, or scaled into the rect.
    void DrawBitmap(const BBitmap* bitmap);
    void DrawBitmap(const BBitmap* bitmap, BPoint where);
    void DrawBitmap(const BBitmap* bitmap, BRect destination);
    void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);
    void DrawBitmapAsync(const BBitmap* bitmap, BPoint where);

    virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const;
    void SetFontSize(float size);
    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;
    void GetFontHeight(font_height* height) const;

    // Scripting: "Frame" (in the parent's coordinates), "Hidden" and "View".
    virtual BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                       int32 what, const char* property);
    virtual status_t GetSupportedSuites(BMessage* data);

private:
    friend class BWindow;
    friend class BPrivate::ViewPrivate;

    struct State;

    void _Attach(BWindow* window);
    void _Detach();
    void _CallAllAttached();
    void _CallAllDetached();
    void _ParentResizedBy(float dx, float dy);
    void _FrameChanged(BRect oldFrame);
    BPoint _WindowOrigin() const;
    BRect _VisibleInWindow() const;
    void _Draw(BRect updateInWindow);
    BPrivate::Painter* _Painter();
    void _GetPaintState(BPrivate::PaintState* state) const;
    bool _HandleScripting(BMessage* message);
    BView* _ChildForSpecifier(BMessage* specifier, int32 what) const;
    // A "View" specifier among the children: true when it names a view, with *child the
    // view (its specifier popped), or NULL once the sender was told there is none.
    bool _ResolveChildSpecifier(BMessage* message, BMessage* specifier, int32 what,
                                BView** child) const;

    BWindow* fOwner;
    BView* fParent;
    BView* fFirstChild;
    BView* fNextSibling;
    BView* fPreviousSibling;
    BRect fFrame;
    BPoint fScrollOffset;
    uint32 fFlags;
    uint32 fResizingMode;
    int32 fHideLevel;
    uint32 fEventMask;
    State* fState;
};

#endif // _VIEW_H
