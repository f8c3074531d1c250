// Drawing into a window's picture with the platform's pixel convention: integral
// coordinates are pixel centres, a rectangle includes its right and bottom edges, and
// rectilinear shapes are drawn without antialiasing so that they cover exact pixels.
// The rest of the kit sees neither Cairo nor the surface: only these two classes.
//
// Threads: a canvas and its painter belong to their window and are used only with the window
// locked, so they take no lock of their own; windows draw at the same time. What they share,
// the fonts, is locked inside the font engine.
#ifndef _BE_PAINTER_H
#define _BE_PAINTER_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Rect.h>

class BBitmap;

namespace BPrivate {

// A picture's pixels as a display sends them: height rows of width 32-bit words, row y at
// bits + y * bytesPerRow. A word is 0x00RRGGBB in an opaque picture, and 0xAARRGGBB with the
// colour premultiplied by its alpha in a translucent one.
struct CanvasPixels
{
    const uint8* bits;
    int32 bytesPerRow;
    int32 width;
    int32 height;
};

// A window's picture: 32-bit pixels, opaque, or with alpha for a translucent window.
class Canvas
{
public:
    Canvas();
    ~Canvas();

    // Makes a picture of that size (content is lost when the size or the kind changes).
    status_t SetSize(int32 width, int32 height);
    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }
    bool IsValid() const { return fSurface != NULL; }
    // Whether the next SetSize() makes a picture with alpha; the picture made so far keeps its
    // kind until then. In such a picture B_OP_COPY keeps the alpha of what it draws.
    void SetTranslucent(bool translucent) { fWantsTranslucent = translucent; }
    bool IsTranslucent() const { return fTranslucent; }
    // Whether the picture is of the kind and size asked for.
    bool Fits(int32 width, int32 height) const;

    // The colour of a pixel; its alpha is 255 in an opaque picture.
    status_t ReadPixel(int32 x, int32 y, rgb_color* color) const;
    status_t WritePNG(const char* path) const;
    // Fills the whole picture with one colour, and copies another picture into it with its
    // left top at (x, y): how a picture of several windows is put together.
    status_t Fill(rgb_color color);
    status_t CopyFrom(const Canvas& source, int32 x, int32 y);
    // The pixels, with all drawing so far in them; B_NO_INIT before the first SetSize().
    // They stay valid until the next SetSize() or drawing.
    status_t GetPixels(CanvasPixels* pixels) const;

private:
    friend class Painter;

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void* fSurface; // the image surface, known only to the backend's sources
    int32 fWidth;
    int32 fHeight;
    bool fTranslucent;
    bool fWantsTranslucent;
};

// What a view's drawing calls use of the view's state.
struct PaintState
{
    rgb_color high;
    rgb_color low;
    drawing_mode mode;
    source_alpha sourceAlpha;
    alpha_function alphaFunction;
    float penSize;
    cap_mode lineCap;
    join_mode lineJoin;
    float miterLimit;
    int32 fontFace; // kPlainFontFace...
    float fontSize;
};

class Painter
{
public:
    explicit Painter(Canvas* canvas);
    ~Painter();

    // Where the view's (0, 0) lies in the picture, and the area (picture coordinates,
    // edges included) that drawing may touch. An invalid clip draws nothing.
    void SetView(BPoint origin, BRect clip);
    BRect Clip() const { return fClip; }

    void FillRect(BRect rect, const PaintState& state, const pattern& pattern);
    void StrokeRect(BRect rect, const PaintState& state, const pattern& pattern);
    void StrokeLine(BPoint start, BPoint end, const PaintState& state, const pattern& pattern);
    void FillPolygon(const BPoint* points, int32 count, const PaintState& state,
                     const pattern& pattern);
    void StrokePolygon(const BPoint* points, int32 count, bool closed, const PaintState& state,
                       const pattern& pattern);
    void FillEllipse(BRect rect, const PaintState& state, const pattern& pattern);
    void StrokeEllipse(BRect rect, const PaintState& state, const pattern& pattern);
    void FillArc(BRect rect, float startAngle, float arcAngle, const PaintState& state,
                 const pattern& pattern);
    void StrokeArc(BRect rect, float startAngle, float arcAngle, const PaintState& state,
                   const pattern& pattern);
    void FillRoundRect(BRect rect, float xRadius, float yRadius, const PaintState& state,
                       const pattern& pattern);
    void StrokeRoundRect(BRect rect, float xRadius, float yRadius, const PaintState& state,
                         const pattern& pattern);
    // Draws the text with its baseline at the point; returns the advance.
    float DrawString(const char* string, int32 length, BPoint baseline, const PaintState& state);
    void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination,
                    const PaintState& state);

private:
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool _Begin(const PaintState& state, const pattern& pattern, bool antialias);
    void _End();
    void _FillPixels(double left, double top, double right, double bottom);
    void _EllipsePath(double centerX, double centerY, double radiusX, double radiusY);
    void _RoundRectPath(double left, double top, double right, double bottom, double xRadius,
                        double yRadius);

    Canvas* fCanvas;
    void* fContext;
    BPoint fOrigin;
    BRect fClip;
};

} // namespace BPrivate

#endif // _BE_PAINTER_H
