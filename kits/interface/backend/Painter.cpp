/*
 * Draws a view's shapes, text and bitmaps into an in-memory Cairo image. A canvas owns that image
 * and must be given a size before a painter is made on it, as the painter takes its Cairo context
 * from the image the canvas has at that moment. SetView() then sets the origin and clip that later
 * drawing uses. A drawing method turns the platform's inclusive pixel rectangles into Cairo's edge
 * coordinates and draws between _Begin(), which turns mode, colours and pattern into Cairo's
 * operator and source, and _End(), which undoes that. Finished pixels are read back through the
 * canvas.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <cairo.h>

#include <Bitmap.h>
#include <InterfaceDefs.h>

#include "CairoFonts.h"

namespace BPrivate {

namespace {

// Gives the untyped pointer its Cairo type back. No reference is taken, so the surface still
// belongs to the canvas.
cairo_surface_t* _Surface(void* surface)
{
    return static_cast<cairo_surface_t*>(surface);
}

// True when the eight rows all equal value: 0xff is a pattern of high colour throughout, 0x00 one
// of low colour throughout.
bool _IsSolid(const pattern& pattern, uint8 value)
{
    for (int i = 0; i < 8; i++) {
        if (pattern.data[i] != value)
            return false;
    }
    return true;
}

// Packs a colour as Cairo's ARGB32 wants it: alpha in the top byte of a native 32-bit word, and
// the channels already multiplied by alpha. The division rounds down, so no channel can exceed
// alpha: red 200 at alpha 128 becomes 25600 / 255 = 100.
uint32 _Premultiplied(rgb_color color, uint8 alpha)
{
    uint32 red = color.red * alpha / 255;
    uint32 green = color.green * alpha / 255;
    uint32 blue = color.blue * alpha / 255;
    return ((uint32)alpha << 24) | (red << 16) | (green << 8) | blue;
}

double _Radians(float degrees)
{
    return degrees * M_PI / 180.0;
}

} // namespace

// #pragma mark - Canvas

Canvas::Canvas()
    : fSurface(NULL), fWidth(0), fHeight(0), fTranslucent(false), fWantsTranslucent(false)
{
}

Canvas::~Canvas()
{
    if (fSurface != NULL)
        cairo_surface_destroy(_Surface(fSurface));
}

// Makes the image anew unless the present one already fits. The old picture is not carried over,
// and pointers got from GetPixels() end with it. A painter made earlier holds its own reference to
// the old image and goes on drawing there, so painters must be made after this call.
status_t Canvas::SetSize(int32 width, int32 height)
{
    // Cairo's image surfaces reach no further than 32767 pixels a side.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return B_BAD_VALUE;
    if (Fits(width, height))
        return B_OK;
    cairo_surface_t* surface = cairo_image_surface_create(
        fWantsTranslucent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    // Cairo reports failure through an error surface, not NULL, and that surface has to be
    // destroyed too. The canvas's own surface is let go further down, so a failed resize leaves
    // the old picture and size as they were.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return B_NO_MEMORY;
    }
    if (fSurface != NULL)
        cairo_surface_destroy(_Surface(fSurface));
    fSurface = surface;
    fWidth = width;
    fHeight = height;
    fTranslucent = fWantsTranslucent;
    return B_OK;
}

// The format counts as well as the size: once the wish for translucency differs from what the
// surface was made with, SetSize() replaces a surface of the same size.
bool Canvas::Fits(int32 width, int32 height) const
{
    return fSurface != NULL && width == fWidth && height == fHeight &&
           fTranslucent == fWantsTranslucent;
}

// Gives the colour as it was before premultiplication. GetPixels() comes first because it reports
// a canvas without a surface and flushes pending drawing; a position outside the picture gives
// B_BAD_VALUE.
status_t Canvas::ReadPixel(int32 x, int32 y, rgb_color* color) const
{
    if (color == NULL)
        return B_BAD_VALUE;
    CanvasPixels pixels;
    status_t status = GetPixels(&pixels);
    if (status != B_OK)
        return status;
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return B_BAD_VALUE;
    // The row offset is in bytes, since Cairo may pad rows, and must be added before the cast; x
    // then counts whole pixels.
    uint32 pixel = ((const uint32*)(pixels.bits + y * pixels.bytesPerRow))[x];
    // An RGB24 surface leaves the top byte undefined, so an opaque canvas reports 255 without
    // looking at it.
    uint8 alpha = fTranslucent ? pixel >> 24 : 255;
    // Translucent pixels are premultiplied by their alpha.
    auto channel = [alpha](uint32 value) {
        // Divides by alpha, rounding to nearest. A stored 100 at alpha 128 gives (25500 + 64) /
        // 128 = 199, though the colour drawn may have been 200: premultiplying has lost the
        // difference. Alpha 0 holds no colour and would divide by zero.
        return (uint8)(alpha == 0 ? 0 : std::min<uint32>(255, (value * 255 + alpha / 2) / alpha));
    };
    color->red = channel((pixel >> 16) & 0xff);
    color->green = channel((pixel >> 8) & 0xff);
    color->blue = channel(pixel & 0xff);
    color->alpha = alpha;
    return B_OK;
}

// Lends the canvas's own memory, not a copy: the pointer holds until SetSize() replaces the
// surface or the canvas is destroyed. The flush is needed because Cairo may still hold back
// drawing that the memory does not show.
status_t Canvas::GetPixels(CanvasPixels* pixels) const
{
    if (pixels == NULL)
        return B_BAD_VALUE;
    if (fSurface == NULL)
        return B_NO_INIT;
    cairo_surface_t* surface = _Surface(fSurface);
    cairo_surface_flush(surface);
    pixels->bits = cairo_image_surface_get_data(surface);
    pixels->bytesPerRow = cairo_image_surface_get_stride(surface);
    pixels->width = fWidth;
    pixels->height = fHeight;
    return B_OK;
}

status_t Canvas::WritePNG(const char* path) const
{
    if (path == NULL)
        return B_BAD_VALUE;
    if (fSurface == NULL)
        return B_NO_INIT;
    cairo_surface_t* surface = _Surface(fSurface);
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS ? B_OK : B_ERROR;
}

// Replaces the whole picture, whatever a painter's clip is. The colour's alpha is ignored, so a
// translucent canvas becomes opaque too.
status_t Canvas::Fill(rgb_color color)
{
    if (fSurface == NULL)
        return B_NO_INIT;
    cairo_t* context = cairo_create(_Surface(fSurface));
    cairo_set_source_rgb(context, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_paint(context);
    cairo_destroy(context);
    return B_OK;
}

// Puts the source's top left corner at (x, y), replacing what is there, alpha included. Parts that
// fall outside this canvas are dropped.
status_t Canvas::CopyFrom(const Canvas& source, int32 x, int32 y)
{
    if (fSurface == NULL || source.fSurface == NULL)
        return B_NO_INIT;
    cairo_surface_t* from = _Surface(source.fSurface);
    cairo_surface_flush(from);
    cairo_t* context = cairo_create(_Surface(fSurface));
    cairo_set_source_surface(context, from, x, y);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    // The rectangle bounds the copy. Beyond its edges the source counts as transparent, and the
    // SOURCE operator would write that over the rest of the canvas if all of it were painted.
    cairo_rectangle(context, x, y, source.fWidth, source.fHeight);
    cairo_fill(context);
    cairo_destroy(context);
    return B_OK;
}

// #pragma mark - Painter

Painter::Painter(Canvas* canvas) : fCanvas(canvas), fContext(NULL)
{
    // Without a usable canvas the context stays NULL, and _Begin() then turns drawing calls into
    // no-ops. The context keeps the surface alive by itself, but the canvas is still asked about
    // translucency while drawing, so it must outlive the painter.
    if (canvas != NULL && canvas->IsValid())
        fContext = cairo_create(_Surface(canvas->fSurface));
}

Painter::~Painter()
{
    if (fContext != NULL)
        cairo_destroy(static_cast<cairo_t*>(fContext));
}

// The clip is in canvas coordinates and the origin says where the view's (0, 0) lies, so the clip
// is laid down under the identity matrix and the translation follows. It must not be called
// between _Begin() and _End(), whose restore would bring the former view back.
void Painter::SetView(BPoint origin, BRect clip)
{
    fOrigin = origin;
    fClip = clip;
    if (fContext == NULL)
        return;
    cairo_t* context = static_cast<cairo_t*>(fContext);
    // Cairo can only narrow a clip by intersection; without the reset a new view would be confined
    // to the old one's area as well.
    cairo_reset_clip(context);
    cairo_identity_matrix(context);
    if (clip.IsValid()) {
        double left = floor(clip.left);
        double top = floor(clip.top);
        // Right and bottom name the last pixel inside, hence the + 1: a clip from 10 to 19 is 10
        // pixels wide. An invalid clip sets none here, but _Begin() then refuses to draw.
        cairo_rectangle(context, left, top, floor(clip.right) - left + 1,
                        floor(clip.bottom) - top + 1);
        cairo_clip(context);
    }
    cairo_translate(context, origin.x, origin.y);
}

// Prepares the context for one shape. False means nothing was saved and _End() must not be called;
// after true it must be, on each way out. Cairo's save does not cover the current path, so callers
// have to use theirs up with a fill, stroke or clip.
bool Painter::_Begin(const PaintState& state, const pattern& pattern, bool antialias)
{
    if (fContext == NULL || !fClip.IsValid())
        return false;
    cairo_t* context = static_cast<cairo_t*>(fContext);
    cairo_save(context);
    cairo_set_antialias(context, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);

    // The mode is reduced to two colours, two alphas and an operator. Alpha 0 leaves the pixels of
    // that half of the pattern as they are.
    rgb_color high = state.high;
    rgb_color low = state.low;
    uint8 highAlpha = 255;
    uint8 lowAlpha = 255;
    switch (state.mode) {
    case B_OP_ALPHA:
        highAlpha = high.alpha;
        lowAlpha = low.alpha;
        break;
    case B_OP_OVER:
        lowAlpha = 0;
        break;
    case B_OP_ERASE:
        // Erasing paints the low colour where the pattern has high bits and leaves the other
        // pixels alone.
        high = low;
        lowAlpha = 0;
        break;
    case B_OP_INVERT:
        // The difference from white is the inverse: a channel of 200 becomes 255 - 200 = 55, and a
        // second pass brings 200 back.
        high = make_color(255, 255, 255);
        lowAlpha = 0;
        cairo_set_operator(context, CAIRO_OPERATOR_DIFFERENCE);
        break;
    case B_OP_BLEND:
        // 128 of 255 is about half: 100 drawn over 200 gives roughly 150.
        highAlpha = 128;
        lowAlpha = 128;
        break;
    case B_OP_ADD:
        // Sums stop at full intensity: 200 and 100 give 255, with no wrap-around.
        cairo_set_operator(context, CAIRO_OPERATOR_ADD);
        break;
    case B_OP_SUBTRACT:
        cairo_set_operator(context, CAIRO_OPERATOR_DIFFERENCE);
        break;
    case B_OP_MIN:
        cairo_set_operator(context, CAIRO_OPERATOR_DARKEN);
        break;
    case B_OP_MAX:
        cairo_set_operator(context, CAIRO_OPERATOR_LIGHTEN);
        break;
    case B_OP_COPY:
        // A translucent window's picture takes the colour as it is, alpha included, as a
        // copy into a bitmap with alpha would: that is how its background becomes see-through.
        if (fCanvas->IsTranslucent() && (high.alpha < 255 || low.alpha < 255)) {
            // The default operator would mix a see-through colour with what lies beneath and keep
            // the old pixel's alpha in play. SOURCE stores the new alpha itself. Opaque colours
            // come out the same under both, so they need no switch.
            cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
            highAlpha = high.alpha;
            lowAlpha = low.alpha;
        }
        break;
    default:
        break;
    }

    // A pattern of one colour throughout needs no tile, just a plain source.
    if (_IsSolid(pattern, 0xff) || _IsSolid(pattern, 0x00)) {
        bool useHigh = _IsSolid(pattern, 0xff);
        rgb_color color = useHigh ? high : low;
        uint8 alpha = useHigh ? highAlpha : (state.mode == B_OP_OVER ? 255 : lowAlpha);
        cairo_set_source_rgba(context, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                              alpha / 255.0);
        return true;
    }

    // A mixed pattern becomes an 8 by 8 picture that is repeated over the shape.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(tile);
    uint8* data = cairo_image_surface_get_data(tile);
    int stride = cairo_image_surface_get_stride(tile);
    for (int y = 0; y < 8; y++) {
        uint32* row = (uint32*)(data + y * stride);
        for (int x = 0; x < 8; x++) {
            // The highest bit is the leftmost pixel: a row of 0x81 sets columns 0 and 7.
            bool set = (pattern.data[y] & (0x80 >> x)) != 0;
            row[x] = set ? _Premultiplied(high, highAlpha) : _Premultiplied(low, lowAlpha);
        }
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
    // The source is fixed in the coordinates in force now, so the tiles start at the view's
    // origin, not at the shape. Neighbouring shapes in one view therefore join without a break in
    // the pattern.
    cairo_set_source(context, source);
    // The context holds the pattern and the pattern holds the tile, so both local references can
    // go at once.
    cairo_pattern_destroy(source);
    cairo_surface_destroy(tile);
    return true;
}

// Drops everything set since _Begin(): source and operator, but also line width, font, and any
// clip or transformation the method added.
void Painter::_End()
{
    cairo_restore(static_cast<cairo_t*>(fContext));
}

// Fills all pixels the coordinates touch, both ends included: 2.7 to 5.2 covers pixels 2, 3, 4 and
// 5. Reversed coordinates may draw nothing, so callers order them first. To be used between
// _Begin() and _End().
void Painter::_FillPixels(double left, double top, double right, double bottom)
{
    cairo_t* context = static_cast<cairo_t*>(fContext);
    double x0 = floor(left);
    double y0 = floor(top);
    double x1 = floor(right) + 1;
    double y1 = floor(bottom) + 1;
    if (x1 <= x0 || y1 <= y0)
        return;
    cairo_rectangle(context, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(context);
}

void Painter::FillRect(BRect rect, const PaintState& state, const pattern& pattern)
{
    if (!rect.IsValid() || !_Begin(state, pattern, false))
        return;
    _FillPixels(rect.left, rect.top, rect.right, rect.bottom);
    _End();
}

void Painter::StrokeRect(BRect rect, const PaintState& state, const pattern& pattern)
{
    if (!rect.IsValid() || !_Begin(state, pattern, false))
        return;
    // Pens are whole pixels and at least one wide: 0 and 1.4 both give 1.
    float pen = std::max(1.0f, roundf(state.penSize));
    if (pen <= 1) {
        _FillPixels(rect.left, rect.top, rect.right, rect.top);
        _FillPixels(rect.left, rect.bottom, rect.right, rect.bottom);
        _FillPixels(rect.left, rect.top, rect.left, rect.bottom);
        _FillPixels(rect.right, rect.top, rect.right, rect.bottom);
    } else {
        cairo_t* context = static_cast<cairo_t*>(fContext);
        cairo_set_line_width(context, pen);
        cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
        // A wide pen is centred on the edge pixels, hence the half-pixel shift: with pen 3 an edge
        // at 0 runs along 0.5 and covers -1 to 2, that is pixels -1, 0 and 1. The mitre join keeps
        // the corners square.
        cairo_rectangle(context, floor(rect.left) + 0.5, floor(rect.top) + 0.5,
                        floor(rect.right) - floor(rect.left), floor(rect.bottom) - floor(rect.top));
        cairo_stroke(context);
    }
    _End();
}

void Painter::StrokeLine(BPoint start, BPoint end, const PaintState& state, const pattern& pattern)
{
    if (!_Begin(state, pattern, false))
        return;
    float pen = std::max(1.0f, roundf(state.penSize));
    double startX = floor(start.x);
    double startY = floor(start.y);
    double endX = floor(end.x);
    double endY = floor(end.y);
    // Lines along an axis cover whole pixels, pen-size wide, centred on the line.
    double before = floor((pen - 1) / 2);
    // An even pen has no middle pixel, so the extra one goes to the right or below: pen 4 gives 1
    // before and 2 after, pen 3 gives 1 and 1.
    double after = pen - 1 - before;
    if (startY == endY) {
        _FillPixels(std::min(startX, endX), startY - before, std::max(startX, endX),
                    startY + after);
    } else if (startX == endX) {
        _FillPixels(startX - before, std::min(startY, endY), startX + after,
                    std::max(startY, endY));
    } else {
        cairo_t* context = static_cast<cairo_t*>(fContext);
        cairo_set_line_width(context, pen);
        // Slanted lines run between pixel centres. A flat cap would stop at the centre of the end
        // pixels; the square cap goes on for half a pen.
        cairo_set_line_cap(context, CAIRO_LINE_CAP_SQUARE);
        cairo_move_to(context, startX + 0.5, startY + 0.5);
        cairo_line_to(context, endX + 0.5, endY + 0.5);
        cairo_stroke(context);
    }
    _End();
}

void Painter::FillPolygon(const BPoint* points, int32 count, const PaintState& state,
                          const pattern& pattern)
{
    if (points == NULL || count < 1 || !_Begin(state, pattern, false))
        return;
    cairo_t* context = static_cast<cairo_t*>(fContext);
    // Corners lie on pixel centres, so the fill alone would miss parts of the edge pixels. The
    // path is kept after the fill so that the one-pixel outline can follow it.
    cairo_move_to(context, floor(points[0].x) + 0.5, floor(points[0].y) + 0.5);
    for (int32 i = 1; i < count; i++)
        cairo_line_to(context, floor(points[i].x) + 0.5, floor(points[i].y) + 0.5);
    cairo_close_path(context);
    // The outline belongs to the polygon, as its edges pass through the corner pixels.
    cairo_fill_preserve(context);
    cairo_set_line_width(context, 1);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_SQUARE);
    cairo_stroke(context);
    _End();
}

void Painter::StrokePolygon(const BPoint* points, int32 count, bool closed, const PaintState& state,
                            const pattern& pattern)
{
    if (points == NULL || count < 1)
        return;
    // Cairo draws nothing for a path of no length with square caps, while StrokeLine() fills
    // pixels for it.
    if (count == 1) {
        StrokeLine(points[0], points[0], state, pattern);
        return;
    }
    if (!_Begin(state, pattern, false))
        return;
    cairo_t* context = static_cast<cairo_t*>(fContext);
    cairo_set_line_width(context, std::max(1.0f, roundf(state.penSize)));
    cairo_set_line_cap(context, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
    cairo_move_to(context, floor(points[0].x) + 0.5, floor(points[0].y) + 0.5);
    for (int32 i = 1; i < count; i++)
        cairo_line_to(context, floor(points[i].x) + 0.5, floor(points[i].y) + 0.5);
    // Closing gives the last corner a mitre join like the others; an open outline gets a cap at
    // both ends.
    if (closed)
        cairo_close_path(context);
    cairo_stroke(context);
    _End();
}

// Adds an ellipse to the path by stretching a unit circle. The scale is undone before returning,
// because a stroke made under it would have its pen stretched too; the path itself is unaffected
// by the restore.
void Painter::_EllipsePath(double centerX, double centerY, double radiusX, double radiusY)
{
    cairo_t* context = static_cast<cairo_t*>(fContext);
    // A scale of zero cannot be inverted and would put the context into an error state that stops
    // all later drawing. With no path added, the caller's fill or stroke does nothing.
    if (radiusX <= 0 || radiusY <= 0)
        return;
    cairo_save(context);
    cairo_translate(context, centerX, centerY);
    cairo_scale(context, radiusX, radiusY);
    cairo_new_sub_path(context);
    cairo_arc(context, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(context);
}

void Painter::FillEllipse(BRect rect, const PaintState& state, const pattern& pattern)
{
    if (!rect.IsValid() || !_Begin(state, pattern, true))
        return;
    // Filling uses the outer pixel edges: 0 to 9 gives width 10, centre 5 and radius 5.
    double left = floor(rect.left);
    double top = floor(rect.top);
    double width = floor(rect.right) - left + 1;
    double height = floor(rect.bottom) - top + 1;
    _EllipsePath(left + width / 2, top + height / 2, width / 2, height / 2);
    cairo_fill(static_cast<cairo_t*>(fContext));
    _End();
}

void Painter::StrokeEllipse(BRect rect, const PaintState& state, const pattern& pattern)
{
    if (!rect.IsValid() || !_Begin(state, pattern, true))
        return;
    cairo_t* context = static_cast<cairo_t*>(fContext);
    // Stroking uses pixel centres: 0 to 9 runs from 0.5 to 9.5, and a pen of 1 then reaches
    // exactly from 0 to 10. The pen is not rounded here, as antialiasing can show fractions.
    double left = floor(rect.left) + 0.5;
    double top = floor(rect.top) + 0.5;
    double width = floor(rect.right) + 0.5 - left;
    double height = floor(rect.bottom) + 0.5 - top;
    cairo_set_line_width(context, std::max(1.0f, state.penSize));
    _EllipsePath(left + width / 2, top + height / 2, width / 2, height / 2);
    cairo_stroke(context);
    _End();
}

// Fills a wedge, not just the curve. Angles are in degrees; a positive arcAngle goes
// counter-clockwise, so 0 and 90 give the upper right quarter.
void Painter::FillArc(BRect rect, float startAngle, float arcAngle, const PaintState& state,
                      const pattern& pattern)
{
    if (!rect.IsValid() || arcAngle == 0 || !_Begin(state, pattern, true))
        return;
    cairo_t* context = static_cast<cairo_t*>(fContext);
    double left = floor(rect.left);
    double top = floor(rect.top);
    double width = floor(rect.right) - left + 1;
    double height = floor(rect.bottom) - top + 1;
    cairo_save(context);
    cairo_translate(context, left + width / 2, top + height / 2);
    cairo_scale(context, width / 2, height / 2);
    // Starting at the centre makes Cairo join it to the arc's start with a line, and closing the
    // path adds the line back.
    cairo_move_to(context, 0, 0);
    // The platform's angles run counter-clockwise on screen, Cairo's clockwise.
    if (arcAngle > 0)
        cairo_arc_negative(context, 0, 0, 1, -_Radians(startAngle),
                           -_Radians(startAngle + arcAngle));
    else
        cairo_arc(context, 0, 0, 1, -_Radians(startAngle), -_Radians(startAngle + arcAngle));
    cairo_close_path(context);
    cairo_restore(context);
    cairo_fill(context);
    _End();
}

void Painter::StrokeArc(BRect rect, float startAngle, float arcAngle, const PaintState& state,
                        const pattern& pattern)
{
    if (!rect.IsValid() || arcAngle == 0 || !_Begin(state, pattern, true))
        return;
    cairo_t* context = static_cast<cairo_t*>(fContext);
    double left = floor(rect.left) + 0.5;
    double top = floor(rect.top) + 0.5;
    double width = floor(rect.right) + 0.5 - left;
    double height = floor(rect.bottom) + 0.5 - top;
    // A rectangle one pixel wide or high has no extent between its pixel centres and would give a
    // scale of zero. _Begin() has succeeded by now, so _End() is due even here.
    if (width <= 0 || height <= 0) {
        _End();
        return;
    }
    cairo_save(context);
    cairo_translate(context, left + width / 2, top + height / 2);
    cairo_scale(context, width / 2, height / 2);
    // Without a current point the arc begins by itself, so no line leads to it and just the curve
    // is stroked.
    cairo_new_sub_path(context);
    if (arcAngle > 0)
        cairo_arc_negative(context, 0, 0, 1, -_Radians(startAngle),
                           -_Radians(startAngle + arcAngle));
    else
        cairo_arc(context, 0, 0, 1, -_Radians(startAngle), -_Radians(startAngle + arcAngle));
    // Restored before the stroke, so that the pen keeps one width all round an oval.
    cairo_restore(context);
    cairo_set_line_width(context, std::max(1.0f, state.penSize));
    cairo_stroke(context);
    _End();
}

// Adds a closed outline with elliptical corners. The edges are taken as given: callers pass outer
// pixel edges to fill and pixel centres to stroke.
void Painter::_RoundRectPath(double left, double top, double right, double bottom, double xRadius,
                             double yRadius)
{
    cairo_t* context = static_cast<cairo_t*>(fContext);
    // Opposite corners may meet but not overlap: a radius of 8 in a width of 10 becomes 5. If
    // either radius ends at zero or below, the corners are square, which also avoids a zero scale.
    xRadius = std::min(xRadius, (right - left) / 2);
    yRadius = std::min(yRadius, (bottom - top) / 2);
    if (xRadius <= 0 || yRadius <= 0) {
        cairo_rectangle(context, left, top, right - left, bottom - top);
        return;
    }
    // Clockwise from the top right, with the angle at which each quarter turn starts. Cairo joins
    // one arc's end to the next arc's start by a line, and those lines are the straight sides, so
    // the order matters.
    struct Corner
    {
        double x, y, start;
    } corners[] = {
        {right - xRadius, top + yRadius, -M_PI / 2},
        {right - xRadius, bottom - yRadius, 0},
        {left + xRadius, bottom - yRadius, M_PI / 2},
        {left + xRadius, top + yRadius, M_PI},
    };
    cairo_new_sub_path(context);
    for (const Corner& corner : corners) {
        cairo_save(context);
        cairo_translate(context, corner.x, corner.y);
        cairo_scale(context, xRadius, yRadius);
        cairo_arc(context, 0, 0, 1, corner.start, corner.start + M_PI / 2);
        cairo_restore(context);
    }
    cairo_close_path(context);
}

void Painter::FillRoundRect(BRect rect, float xRadius, float yRadius, const PaintState& state,
                            const pattern& pattern)
{
    if (!rect.IsValid() || !_Begin(state, pattern, true))
        return;
    _RoundRectPath(floor(rect.left), floor(rect.top), floor(rect.right) + 1, floor(rect.bottom) + 1,
                   xRadius, yRadius);
    cairo_fill(static_cast<cairo_t*>(fContext));
    _End();
}

void Painter::StrokeRoundRect(BRect rect, float xRadius, float yRadius, const PaintState& state,
                              const pattern& pattern)
{
    if (!rect.IsValid() || !_Begin(state, pattern, true))
        return;
    cairo_t* context = static_cast<cairo_t*>(fContext);
    cairo_set_line_width(context, std::max(1.0f, state.penSize));
    _RoundRectPath(floor(rect.left) + 0.5, floor(rect.top) + 0.5, floor(rect.right) + 0.5,
                   floor(rect.bottom) + 0.5, xRadius, yRadius);
    cairo_stroke(context);
    _End();
}

// Returns the advance in pixels, even when the view cannot be drawn in, so that a caller can place
// what follows. Text is cleaned first, since invalid UTF-8 would put the context into an error
// state; it ends at the first NUL, if one comes before length.
float Painter::DrawString(const char* string, int32 length, BPoint baseline,
                          const PaintState& state)
{
    if (string == NULL || length <= 0)
        return 0;
    char* text = NULL;
    int32 textLength = 0;
    SanitizeUTF8(string, length, &text, &textLength);
    if (text == NULL)
        return 0;
    std::vector<FontRun> runs;
    FontTextRuns(state.fontFace, state.fontSize, text, &runs);
    double advance = 0;
    for (const FontRun& run : runs)
        advance += run.advance;
    if (_Begin(state, B_SOLID_HIGH, true)) {
        cairo_t* context = static_cast<cairo_t*>(fContext);
        cairo_set_font_size(context, state.fontSize);
        // The options used for measuring; other hinting could give the glyphs other widths than
        // the runs' advances.
        cairo_set_font_options(context, FontOptions());
        // Each run starts where the measured advances put it, so that what is drawn is
        // what StringWidth() and a text view's caret expect.
        double x = baseline.x;
        for (const FontRun& run : runs) {
            cairo_set_font_face(context, run.face);
            // The baseline is kept on a whole pixel row, while x may be fractional.
            cairo_move_to(context, x, floor(baseline.y));
            // Cairo reads up to a NUL, so one run among several needs a terminated copy; a single
            // run is the whole text.
            if (runs.size() == 1)
                cairo_show_text(context, text);
            else
                cairo_show_text(context, std::string(text + run.offset, run.length).c_str());
            // With x at 10 and advances of 24 and 12, the second run starts at 34 and the method
            // returns 36.
            x += run.advance;
        }
        _End();
    }
    free(text);
    return (float)advance;
}

// Converts the whole bitmap into a temporary premultiplied image, then paints the source part of
// it scaled to the destination. Colour spaces other than the three accepted draw nothing.
void Painter::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination,
                         const PaintState& state)
{
    if (bitmap == NULL || bitmap->InitCheck() != B_OK || !source.IsValid() ||
        !destination.IsValid())
        return;
    color_space space = bitmap->ColorSpace();
    if (space != B_RGB32 && space != B_RGBA32 && space != B_CMAP8)
        return;
    const color_map* palette = space == B_CMAP8 ? system_colors() : NULL;
    BRect bounds = bitmap->Bounds();
    int32 width = bounds.IntegerWidth() + 1;
    int32 height = bounds.IntegerHeight() + 1;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    cairo_surface_flush(image);
    uint8* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    const uint8* bits = (const uint8*)bitmap->Bits();
    // The top byte counts as alpha just for B_RGBA32 drawn with B_OP_ALPHA; otherwise pixels are
    // opaque unless they have the transparent colour, which B_OP_OVER and B_OP_ALPHA leave out.
    bool useAlpha = space == B_RGBA32 && state.mode == B_OP_ALPHA;
    bool useMagic = state.mode == B_OP_OVER || state.mode == B_OP_ALPHA;
    for (int32 y = 0; y < height; y++) {
        const uint32* in = (const uint32*)(bits + y * bitmap->BytesPerRow());
        uint32* out = (uint32*)(data + y * stride);
        if (palette != NULL) {
            const uint8* indices = bits + y * bitmap->BytesPerRow();
            for (int32 x = 0; x < width; x++) {
                // Index 255 is the transparent colour of 8-bit pictures.
                bool clear = indices[x] == B_TRANSPARENT_MAGIC_CMAP8 && useMagic;
                out[x] = _Premultiplied(palette->color_list[indices[x]], clear ? 0 : 255);
            }
            continue;
        }
        for (int32 x = 0; x < width; x++) {
            uint32 pixel = in[x];
            rgb_color color = make_color((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
            uint8 alpha = useAlpha ? (pixel >> 24) : 255;
            // Compared without the top byte, so the transparent colour is recognised whatever
            // alpha the pixel carries.
            if (useMagic && (pixel & 0x00ffffff) == B_TRANSPARENT_MAGIC_RGBA32)
                alpha = 0;
            out[x] = _Premultiplied(color, alpha);
        }
    }
    // Tells Cairo that the memory was written behind its back, so that it does not use an older
    // state of the image.
    cairo_surface_mark_dirty(image);

    // The mode's transparency is already in the image's alpha, so it must not be applied again.
    // _Begin() serves here for the save and the operator; its colour source is replaced below.
    PaintState plain = state;
    plain.mode = B_OP_COPY;
    if (_Begin(plain, B_SOLID_HIGH, false)) {
        cairo_t* context = static_cast<cairo_t*>(fContext);
        // Both sizes count their last pixel: source 0 to 15 into destination 0 to 31 gives 32 / 16
        // = 2.
        double scaleX = (floor(destination.right) - floor(destination.left) + 1) /
                        (floor(source.right) - floor(source.left) + 1);
        double scaleY = (floor(destination.bottom) - floor(destination.top) + 1) /
                        (floor(source.bottom) - floor(source.top) + 1);
        cairo_rectangle(context, floor(destination.left), floor(destination.top),
                        floor(destination.right) - floor(destination.left) + 1,
                        floor(destination.bottom) - floor(destination.top) + 1);
        // Painting covers the whole clip, so this keeps bitmap parts outside the source rectangle
        // from showing. _End() lifts it again.
        cairo_clip(context);
        cairo_translate(context, floor(destination.left), floor(destination.top));
        cairo_scale(context, scaleX, scaleY);
        // The offset is in bitmap pixels, as the scale is already in force. The image starts at
        // the bitmap's bounds: with bounds.left 0 and source.left 4 it moves by -4, which puts
        // column 4 at the destination's left edge.
        cairo_set_source_surface(context, image, -(floor(source.left) - bounds.left),
                                 -(floor(source.top) - bounds.top));
        // Has to follow the call that sets the source, since it changes that source. Nearest keeps
        // enlarged pixels sharp and stops neighbours from bleeding into each other.
        cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_NEAREST);
        cairo_paint(context);
        _End();
    }
    cairo_surface_destroy(image);
}

} // namespace BPrivate
