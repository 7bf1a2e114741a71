/*
 * Bridges QuickDraw ports and rectangles, whose y runs down, to Quartz drawing, whose y runs up.
 * The many public port functions are mostly thin: image calls fill an ImageState and go through
 * drawImageInPort, shape calls build a ShapeStyle and go through drawShapeInPort. Images have
 * their rectangles converted to y-up coordinates, while shapes are drawn after the whole space is
 * flipped, so they use port coordinates directly. Each of those two helpers obtains a context for
 * the port, applies clip, blend mode and optional shadow, paints, and flushes unless told not to.
 */
#include "toolkit/CGglue.h"

#include "platform/carbon/QDCGContext.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_gworlds.h"

#include <cmath>
#include <functional>
#include <optional>

CGRect CGGLUE_CGRECTMAKE(float x, float y, float width, float height) { return CGRectMake(x, y, width, height); }

// The rectangle counts from the frame's top left, the result's y from below. In a frame with
// bottom 100, a rectangle from top 10 to bottom 30 gets y 70 and height 20.
CGRect CGGLUE_QDRECTTOGCRECT(const Rect& rectangle, const Rect& frame)
{
    return CGRectMake(frame.left + rectangle.left, frame.bottom - rectangle.bottom, rectangle.right - rectangle.left,
                      rectangle.bottom - rectangle.top);
}

// Shifts by the frame's origin without turning y over, so the result stays y-down.
CGRect CGGLUE_QDRECTTOQDCGRECT(const Rect& rectangle, const Rect& frame)
{
    return CGRectMake(frame.left + rectangle.left, frame.top + rectangle.top, rectangle.right - rectangle.left,
                      rectangle.bottom - rectangle.top);
}

// The same flip for a single point: v 30 in a frame with bottom 100 gives y 70.
void CGGLUE_QDCOORDS2CGCOORDS(SInt16 h, SInt16 v, const Rect& frame, float& x, float& y)
{
    x = float(frame.left + h);
    y = float(frame.bottom - v);
}

// Image rows count from the top, as the crop does, so nothing is flipped and the image is not
// consulted.
CGRect CGGLUE_QDCROP2CGCROP(const Rect& crop, const CGImageRef&)
{
    return CGRectMake(crop.left, crop.top, crop.right - crop.left, crop.bottom - crop.top);
}

void CGGLUE_GETIMAGEDIMS(const CGImageRef& image, SInt32& width, SInt32& height)
{
    width = SInt32(CGImageGetWidth(image));
    height = SInt32(CGImageGetHeight(image));
}

Rect CGGLUE_GETIMAGERECT(const CGImageRef& image)
{
    SInt32 width, height;
    CGGLUE_GETIMAGEDIMS(image, width, height);
    Rect r;
    // A Rect holds 16-bit sides, so the image's 32-bit ones are clamped; left and top keep their
    // defaults.
    r.right = clampToSInt16(width);
    r.bottom = clampToSInt16(height);
    return r;
}

Rect CGGLUE_CALCPROPORTIONALIMAGEFORFRAME(const CGImageRef& image, const Rect& frame)
{
    if (!image)
        return Rect{};
    SInt32 width, height;
    CGGLUE_GETIMAGEDIMS(image, width, height);
    // Fitting works on the 32-bit sides and the clamp comes after it, so a very large image keeps
    // its proportions.
    fitSizeIntoFrame(width, height, frame);
    Rect r;
    r.right = clampToSInt16(width);
    r.bottom = clampToSInt16(height);
    return r;
}

CGColorRef CGGLUE_RGBCOLOR2CGCOLORREF(const RGBColor& color, SInt16 alpha, const CGColorSpaceRef& space)
{
    COMMONPROCS_ASSERT(space.get(), "NIL ColorSpace -- Color Space for allocation in RGBColor2CGColorRef");
    // Integer division by 256 keeps the high byte, so 0x80FF gives 128 / 255. Alpha runs from 0 to
    // 255. Three components and alpha are passed, so the space has to be one with three
    // components.
    const CGFloat components[] = {float(color.red / 256) / 255.0f, float(color.green / 256) / 255.0f,
                                  float(color.blue / 256) / 255.0f, float(alpha) / 255.0f};
    CGColorRef result = CGColorCreate(space, components);
    COMMONPROCS_ASSERT(result.get(), "NIL Color returned -- CGColorCreate returned NIL color in RGBColor2CGColorRef");
    return result;
}

namespace {

constexpr const char* kNilContext = "NIL context for DrawRotatedImageInQDRect";

CGBlendMode blendModeOf(int number)
{
    // A number outside the known modes is drawn as normal instead of being cast to an enumerator
    // that does not exist.
    return number >= kCGBlendModeNormal && number <= kCGBlendModePlusLighter ? static_cast<CGBlendMode>(number)
                                                                             : kCGBlendModeNormal;
}

// What a port member sets on the fresh context before the image is drawn.
struct Shadow {
    double dx = 0, dy = 0, blur = 0;
};

// The drawing casts one shadow as a whole, a shape's fill and stroke together;
// the shadow is this drawing's only.
void paintWithShadow(CGContext* c, const Shadow& shadow, const std::function<void(CGContext*)>& paint)
{
    // The shadow is set before the layer begins, so it applies to the finished layer and not to
    // each operation inside it. The restore takes the shadow off again.
    CGContextSaveGState(c);
    CGContextSetShadow(c, CGSizeMake(shadow.dx, shadow.dy), shadow.blur);
    CGContextBeginTransparencyLayer(c);
    paint(c);
    CGContextEndTransparencyLayer(c);
    CGContextRestoreGState(c);
}

// The defaults are a plain drawing, and callers name only what differs. Their designated
// initialisers must follow the order of these fields, so reordering them breaks the callers. The
// clip is borrowed and must outlive the call.
struct ImageState {
    const Rect* clip = nullptr;
    double alpha = 1;
    int blendMode = kCGBlendModeNormal;
    bool flush = true;
    std::optional<Shadow> shadow = std::nullopt;
};

// The common path of the image functions for ports. A nil port, a nil image or a port without a
// context ends it quietly, which keeps nil away from the assertions in the function that draws.
void drawImageInPort(CGrafPtr port, const CGImageRef& image, const Rect& rect, float angle, bool clear,
                     const ImageState& state)
{
    if (!port)
        return;
    const Rect frame = COMMONPROCS_GETPORTRECT(port);
    const CGRect r = CGGLUE_QDRECTTOGCRECT(rect, frame);
    if (!image)
        return;
    QDPortContext context(port);
    if (!context.get())
        return;
    // The clip is given in the same coordinates as the image rectangle, so it takes the same
    // conversion.
    if (state.clip)
        CGContextClipToRect(context.get(), CGGLUE_QDRECTTOGCRECT(*state.clip, frame));
    CGContextSetBlendMode(context.get(), blendModeOf(state.blendMode));
    CGContextSetAlpha(context.get(), state.alpha);
    if (state.shadow) {
        // The target is cleared here: in the shadow's layer clearing would change nothing.
        if (clear)
            CGContextClearRect(context.get(), r);
        // Clearing is passed as false because it was done above. That clear used the unturned
        // rectangle, which is the drawn one since both shadow functions pass angle 0.
        paintWithShadow(context.get(), *state.shadow,
                        [&](CGContext* c) { CGGLUE_DRAWROTATEDIMAGEINCGRECT(c, image, r, angle, false); });
    } else {
        CGGLUE_DRAWROTATEDIMAGEINCGRECT(context.get(), image, r, angle, clear);
    }
    // Callers that draw several things in a row can turn this off and flush once themselves.
    if (state.flush)
        CGContextFlush(context.get());
}

// The state of a shape drawn in a port, in the port's own y-down coordinates.
struct ShapeStyle {
    // One colour serves both fill and stroke.
    double red = 0, green = 0, blue = 0, alpha = 1;
    std::optional<double> lineWidth; // none: the context's current width
    std::optional<bool> antialias;   // none: the context's current setting
    int blendMode = kCGBlendModeNormal;
    const Rect* clip = nullptr;
    bool flush = true;
    std::optional<Shadow> shadow = std::nullopt;

    // These helpers answer a changed copy, so calls can be chained on a temporary and the original
    // stays as it was.
    ShapeStyle withoutFlush() const { return with(&ShapeStyle::flush, false); }
    // Only the address is kept, so the rectangle must live until the drawing is done.
    ShapeStyle clippedTo(const Rect& rect) const { return with(&ShapeStyle::clip, &rect); }
    template <typename T, typename V>
    ShapeStyle with(T ShapeStyle::*field, V value) const
    {
        // The field is chosen by member pointer. Its type and the value's type are separate
        // parameters, so a plain double or bool can be assigned to an optional field.
        ShapeStyle copy = *this;
        copy.*field = value;
        return copy;
    }
};

ShapeStyle rgba(double red, double green, double blue, double alpha)
{
    ShapeStyle style;
    style.red = red, style.green = green, style.blue = blue, style.alpha = alpha;
    return style;
}

// The common path of the shape functions: it sets up the port's context from the style, turns the
// space to y-down and runs the painter once. A nil port or missing context means the painter is
// not called.
void drawShapeInPort(CGrafPtr port, const ShapeStyle& style, const std::function<void(CGContext*)>& paint)
{
    if (!port)
        return;
    const Rect frame = COMMONPROCS_GETPORTRECT(port);
    QDPortContext context(port);
    CGContext* c = context.get();
    if (!c)
        return;
    CGContextSaveGState(c);
    // The clip has to be set before the flip below, because its converted rectangle is in y-up
    // coordinates.
    if (style.clip)
        CGContextClipToRect(c, CGGLUE_QDRECTTOGCRECT(*style.clip, frame));
    // The two steps together map y to bottom - y: with bottom 100, a point at 30 lands at 70,
    // where the rectangle conversion would put it. Scaling first would send the shift the other
    // way.
    CGContextTranslateCTM(c, 0, frame.bottom);
    CGContextScaleCTM(c, 1, -1);
    if (style.lineWidth)
        CGContextSetLineWidth(c, *style.lineWidth);
    CGContextSetRGBFillColor(c, style.red, style.green, style.blue, style.alpha);
    CGContextSetRGBStrokeColor(c, style.red, style.green, style.blue, style.alpha);
    CGContextSetBlendMode(c, blendModeOf(style.blendMode));
    // Without a stated preference both settings stay as the context has them.
    if (style.antialias) {
        CGContextSetAllowsAntialiasing(c, *style.antialias);
        CGContextSetShouldAntialias(c, *style.antialias);
    }
    if (style.shadow)
        paintWithShadow(c, *style.shadow, paint);
    else
        paint(c);
    if (style.flush)
        CGContextFlush(c);
    CGContextRestoreGState(c);
}

// Keeps top as y, which is right only in the y-down space a painter gets from drawShapeInPort.
CGRect flippedRect(const Rect& r) { return CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top); }

void addOutline(CGContext* c, const Rect& r)
{
    CGContextBeginPath(c);
    CGContextMoveToPoint(c, r.left, r.top);
    CGContextAddLineToPoint(c, r.right, r.top);
    CGContextAddLineToPoint(c, r.right, r.bottom);
    CGContextAddLineToPoint(c, r.left, r.bottom);
    // The outline returns to its first corner by a line and is not closed as a sub-path, so a
    // stroke has two line ends there and not a join.
    CGContextAddLineToPoint(c, r.left, r.top);
}

void strokeOutline(CGContext* c, const Rect& r)
{
    addOutline(c, r);
    CGContextStrokePath(c);
}

void fillAndStrokeRect(CGContext* c, const Rect& r)
{
    // The stroke is centred on the edge, so the painted area grows by half the line width on each
    // side: at width 1, a 20 × 10 rectangle covers 21 × 11.
    CGContextFillRect(c, flippedRect(r));
    CGContextStrokeRect(c, flippedRect(r));
}

void fillAndStrokeOval(CGContext* c, const Rect& r)
{
    CGContextFillEllipseInRect(c, flippedRect(r));
    CGContextStrokeEllipseInRect(c, flippedRect(r));
}

void line(CGrafPtr port, SInt16 startX, SInt16 startY, SInt16 endX, SInt16 endY, const ShapeStyle& style)
{
    // The painter captures by reference; that holds because drawShapeInPort runs it before
    // returning.
    drawShapeInPort(port, style, [&](CGContext* c) {
        CGContextBeginPath(c);
        CGContextMoveToPoint(c, startX, startY);
        CGContextAddLineToPoint(c, endX, endY);
        CGContextStrokePath(c);
    });
}

// Turns user space about r's centre; answers r in the turned space.
CGRect turnAboutCentre(CGContext* context, CGRect r, float angle)
{
    // The move must precede the rotation, or the turn would be about the old origin. For a rect at
    // (10, 20) of 40 × 20 the origin goes to (30, 30) and the answer is (-20, -10, 40, 20). The
    // caller has to save and restore the context's state around this.
    CGContextTranslateCTM(context, r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    CGContextRotateCTM(context, angle);
    return CGRectMake(-r.size.width / 2, -r.size.height / 2, r.size.width, r.size.height);
}

// The rectangle turned about its centre, filled or stroked.
void rotatedRect(CGContext* context, CGRect rect, double red, double green, double blue, double alpha, float angle,
                 bool fill)
{
    // A nil context is an assertion here and not a quiet return, so callers that may have none
    // must test first.
    COMMONPROCS_ASSERT(context, Str255(kNilContext));
    CGContextSaveGState(context);
    const CGRect turned = turnAboutCentre(context, rect, angle);
    if (fill) {
        CGContextSetRGBFillColor(context, red, green, blue, alpha);
        CGContextFillRect(context, turned);
    } else {
        CGContextSetRGBStrokeColor(context, red, green, blue, alpha);
        CGContextStrokeRect(context, turned);
    }
    CGContextRestoreGState(context);
}

} // namespace

void CGGLUE_DRAWROTATEDIMAGEINCGRECT(CGContext* context, const CGImageRef& image, CGRect r, float angle, bool clear)
{
    // Both context and image are required, so the callers above and below test the image before
    // they come here.
    COMMONPROCS_ASSERT(context, Str255(kNilContext));
    COMMONPROCS_ASSERT(image != nullptr, Str255("NIL Image for DrawRotatedImageInQDRect"));
    CGContextSaveGState(context);
    const CGRect drawing = turnAboutCentre(context, r, angle);
    // This happens after the turn, so exactly the turned rectangle is emptied before the image
    // goes in.
    if (clear)
        CGContextClearRect(context, drawing);
    CGContextDrawImage(context, drawing, image);
    CGContextRestoreGState(context);
}

void CGGLUE_DRAWCGIMAGEINQDRECT(CGrafPtr port, const CGImageRef& image, const Rect& rect, float angle, bool clear)
{
    // The empty state stands for full alpha, normal blending, no clip, no shadow and a flush.
    drawImageInPort(port, image, rect, angle, clear, {});
}

void CGGLUE_DRAWCGIMAGEINQDRECTWITHCLIP(CGrafPtr port, const CGImageRef& image, const Rect& rect, const Rect& clip,
                                        float angle, bool clear)
{
    drawImageInPort(port, image, rect, angle, clear, {.clip = &clip});
}

void CGGLUE_DRAWCGIMAGEINQDRECTWITHSHADOW(CGrafPtr port, const CGImageRef& image, const Rect& rect, double dx,
                                          double dy, double blur, bool clear)
{
    drawImageInPort(port, image, rect, 0, clear, {.shadow = Shadow{dx, dy, blur}});
}

void CGGLUE_DRAWCGIMAGEINQDRECTWITHSHADOWANDCLIP(CGrafPtr port, const CGImageRef& image, const Rect& rect,
                                                 const Rect& clip, double dx, double dy, double blur, bool clear)
{
    drawImageInPort(port, image, rect, 0, clear, {.clip = &clip, .shadow = Shadow{dx, dy, blur}});
}

void CGGLUE_DRAWCGIMAGEINQDRECTWITHALPHA(CGrafPtr port, const CGImageRef& image, const Rect& rect, float angle,
                                         bool clear, double alpha)
{
    drawImageInPort(port, image, rect, angle, clear, {.alpha = alpha});
}

void CGGLUE_DRAWCGIMAGEINQDRECTWITHALPHANOFLUSH(CGrafPtr port, const CGImageRef& image, const Rect& rect, float angle,
                                                bool clear, double alpha)
{
    drawImageInPort(port, image, rect, angle, clear, {.alpha = alpha, .flush = false});
}

void CGGLUE_DRAWCGIMAGEINQDRECTWITHBLENDMODE(CGrafPtr port, const CGImageRef& image, const Rect& rect, float angle,
                                             bool clear, SInt16 blendMode)
{
    drawImageInPort(port, image, rect, angle, clear, {.blendMode = blendMode});
}

void CGGLUE_DRAWCGIMAGEINQDRECTWITHBLENDMODENOFLUSH(CGrafPtr port, const CGImageRef& image, const Rect& rect,
                                                    float angle, bool clear, SInt16 blendMode)
{
    drawImageInPort(port, image, rect, angle, clear, {.blendMode = blendMode, .flush = false});
}

void CGGLUE_DRAWCGIMAGEINQDRECTWITHBLENDMODEANDALPHA(CGrafPtr port, const CGImageRef& image, const Rect& rect,
                                                     float angle, bool clear, SInt16 blendMode, double alpha)
{
    drawImageInPort(port, image, rect, angle, clear, {.alpha = alpha, .blendMode = blendMode});
}

void CGGLUE_DRAWCGIMAGEINQDRECTWITHBLENDMODEANDALPHANOFLUSH(CGrafPtr port, const CGImageRef& image, const Rect& rect,
                                                            float angle, bool clear, SInt16 blendMode, double alpha)
{
    drawImageInPort(port, image, rect, angle, clear, {.alpha = alpha, .blendMode = blendMode, .flush = false});
}

void CGGLUE_DRAWCGIMAGEINCONTEXTWITHQDRECTBLENDMODEANDALPHA(CGContext* context, const Rect& frame,
                                                            const CGImageRef& image, const Rect& rect, float angle,
                                                            bool clear, SInt16 blendMode, double alpha)
{
    // A nil image is skipped quietly here because the drawing function asserts on one.
    if (!image)
        return;
    // The context belongs to the caller, so blend mode and alpha are put back afterwards.
    CGContextSaveGState(context);
    CGContextSetBlendMode(context, blendModeOf(blendMode));
    CGContextSetAlpha(context, alpha);
    CGGLUE_DRAWROTATEDIMAGEINCGRECT(context, image, CGGLUE_QDRECTTOGCRECT(rect, frame), angle, clear);
    CGContextFlush(context);
    CGContextRestoreGState(context);
}

void CGGLUE_DRAWCGIMAGEINBITMAPCONTEXTWITHQDRECT(CGContext* context, const CGImageRef& image, const Rect& rect,
                                                 float angle, bool clear, double alpha)
{
    if (!context || !image)
        return;
    const auto width = CGBitmapContextGetWidth(context), height = CGBitmapContextGetHeight(context);
    if (width == 0 || height == 0)
        return;
    // The order is top, left, bottom, right, so the frame is the whole bitmap and rect counts from
    // its top left. In a bitmap 200 high, a rect from top 10 to bottom 60 is drawn at y 140. Both
    // sides must fit in 16 bits.
    const Rect frame{0, 0, static_cast<SInt16>(height), static_cast<SInt16>(width)};
    CGGLUE_DRAWCGIMAGEINCONTEXTWITHQDRECTBLENDMODEANDALPHA(context, frame, image, rect, angle, clear,
                                                           kCGBlendModeNormal, alpha);
}

void CGGLUE_GWCLEARRECT(CGrafPtr port, const Rect& rect)
{
    drawShapeInPort(port, {}, [&](CGContext* c) { CGContextClearRect(c, flippedRect(rect)); });
}

void CGGLUE_GWPAINTRECTWITHALPHA(CGrafPtr port, const Rect& rect, const RGBColor& color, UInt8 alpha)
{
    // A nil port is an assertion here, where the other shape functions simply draw nothing.
    COMMONPROCS_ASSERT(port, Str255("NIL GWorld in GWPaintRect"));
    // The high byte of the 16-bit component becomes a fraction of 255, and an alpha of 128
    // likewise becomes about 0.502.
    const auto component = [](UInt16 value) { return (value / 256) / 255.0; };
    const ShapeStyle style = rgba(component(color.red), component(color.green), component(color.blue), alpha / 255.0);
    drawShapeInPort(port, style, [&](CGContext* c) { CGContextFillRect(c, flippedRect(rect)); });
}

void CGGLUE_CONTEXTCLEARRECT(CGContext* context, CGRect rect, double red, double green, double blue, double alpha)
{
    // The rectangle is filled with the colour and not erased, so an alpha below 1 lets the old
    // content show through under normal blending. The fill colour stays set on the context.
    CGContextSetRGBFillColor(context, red, green, blue, alpha);
    CGContextFillRect(context, rect);
}

void CGGLUE_FRAMEROTATEDRECTINCGRECT(CGContext* context, CGRect rect, double red, double green, double blue,
                                     double alpha, float angle)
{
    // The angle is in radians, and the line width is whatever the context currently has.
    rotatedRect(context, rect, red, green, blue, alpha, angle, false);
}

void CGGLUE_PAINTROTATEDRECTINCGRECT(CGContext* context, CGRect rect, double red, double green, double blue,
                                     double alpha, float angle)
{
    rotatedRect(context, rect, red, green, blue, alpha, angle, true);
}

void CGGLUE_CGLINEINGW(CGrafPtr port, SInt16 startX, SInt16 startY, SInt16 endX, SInt16 endY, double red, double green,
                       double blue, double alpha, double lineWidth, bool antialias)
{
    // The line is drawn in port coordinates, y-down, with the given width and smoothing in place
    // of the context's own.
    line(port, startX, startY, endX, endY,
         rgba(red, green, blue, alpha).with(&ShapeStyle::lineWidth, lineWidth).with(&ShapeStyle::antialias, antialias));
}

void CGGLUE_CGLINEINGWNOFLUSH(CGrafPtr port, SInt16 startX, SInt16 startY, SInt16 endX, SInt16 endY, double red,
                              double green, double blue, double alpha, double lineWidth, bool antialias)
{
    line(port, startX, startY, endX, endY,
         rgba(red, green, blue, alpha)
             .with(&ShapeStyle::lineWidth, lineWidth)
             .with(&ShapeStyle::antialias, antialias)
             .withoutFlush());
}

void CGGLUE_QDFRAMERECTINGW(CGrafPtr port, const Rect& rect, double red, double green, double blue)
{
    if (!port)
        return;
    // The value is rounded to 8 bits and moved to the high byte: 0.5 gives 128 × 256 = 32768 and 1
    // gives 65280. Inputs must lie between 0 and 1 to stay within 16 bits.
    const auto component = [](double value) { return static_cast<UInt16>(std::lround(value * 255) * 256); };
    CGrafPtr previous = nullptr;
    // QuickDraw draws into the current port, so the caller's port is remembered here and made
    // current again at the end. The colour and pen size set below remain with the drawn port.
    GetPort(&previous);
    SetPort(port);
    RGBForeColor({component(red), component(green), component(blue)});
    PenState pen;
    // The state is read first so that only the pen size changes and its location, mode and pattern
    // are kept.
    GetPenState(&pen);
    pen.pnSize = {1, 1};
    SetPenState(pen);
    // QuickDraw keeps this frame inside the rectangle, whereas the Quartz strokes in the functions
    // below are centred on its edge.
    FrameRect(rect);
    SetPort(previous);
}

void CGGLUE_CGFRAMERECTINGW(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha,
                            double lineWidth)
{
    CGGLUE_CGFRAMERECTINGWWITHBLENDMODE(port, rect, red, green, blue, alpha, lineWidth, kCGBlendModeNormal);
}

void CGGLUE_CGFRAMERECTINGWWITHBLENDMODE(CGrafPtr port, const Rect& rect, double red, double green, double blue,
                                         double alpha, double lineWidth, UInt8 blendMode)
{
    // Smoothing is turned off so that the frame's straight edges are not blurred over neighbouring
    // pixels.
    drawShapeInPort(port,
                    rgba(red, green, blue, alpha)
                        .with(&ShapeStyle::lineWidth, lineWidth)
                        .with(&ShapeStyle::antialias, false)
                        .with(&ShapeStyle::blendMode, int{blendMode}),
                    [&](CGContext* c) { strokeOutline(c, rect); });
}

void CGGLUE_CGFRAMERECTINGWNOFLUSH(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha)
{
    // No width or smoothing is stated, so the context's own settings apply, unlike in the flushing
    // version above.
    drawShapeInPort(port, rgba(red, green, blue, alpha).withoutFlush(), [&](CGContext* c) { strokeOutline(c, rect); });
}

void CGGLUE_CGFRAMERECTINGWNOFLUSHWITHCLIP(CGrafPtr port, const Rect& rect, const Rect& clip, double red, double green,
                                           double blue, double alpha)
{
    drawShapeInPort(port, rgba(red, green, blue, alpha).clippedTo(clip).withoutFlush(),
                    [&](CGContext* c) { strokeOutline(c, rect); });
}

void CGGLUE_CGFRAMERECTINGWWITHROT(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha,
                                   double angle)
{
    if (!port)
        return;
    // The y-up rectangle is used because the turning function works without the flip. A positive
    // angle thus turns counter-clockwise, as it does for images; in the flipped space of the other
    // shapes it would go the other way.
    const CGRect r = CGGLUE_QDRECTTOGCRECT(rect, COMMONPROCS_GETPORTRECT(port));
    QDPortContext context(port);
    if (!context.get())
        return;
    CGContextSetShouldAntialias(context.get(), false);
    CGGLUE_FRAMEROTATEDRECTINCGRECT(context.get(), r, red, green, blue, alpha, static_cast<float>(angle));
    CGContextFlush(context.get());
}

void CGGLUE_CGFRAMEOVALINGW(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha)
{
    drawShapeInPort(port, rgba(red, green, blue, alpha),
                    [&](CGContext* c) { CGContextStrokeEllipseInRect(c, flippedRect(rect)); });
}

void CGGLUE_CGPAINTRECTINGW(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha)
{
    drawShapeInPort(port, rgba(red, green, blue, alpha),
                    [&](CGContext* c) { CGContextFillRect(c, flippedRect(rect)); });
}

void CGGLUE_CGPAINTRECTINGWNOFLUSH(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha)
{
    drawShapeInPort(port, rgba(red, green, blue, alpha).withoutFlush(), [&](CGContext* c) {
        // The outline already ends on its first corner, so the fill covers the same area as
        // filling the rectangle directly, without the extra stroke of the clipped version.
        addOutline(c, rect);
        CGContextFillPath(c);
    });
}

void CGGLUE_CGPAINTRECTINGWWITHCLIP(CGrafPtr port, const Rect& rect, const Rect& clip, double red, double green,
                                    double blue, double alpha)
{
    // The stroke reaches past the rectangle's edge, and the clip limits that too. As with the
    // NoFlush functions, flushing is left to the caller.
    drawShapeInPort(port, rgba(red, green, blue, alpha).clippedTo(clip).withoutFlush(),
                    [&](CGContext* c) { fillAndStrokeRect(c, rect); });
}

void CGGLUE_CGPAINTOVALINGW(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha)
{
    // Fill and stroke share the colour, so the oval comes out half a line width larger all round
    // than the fill alone.
    drawShapeInPort(port, rgba(red, green, blue, alpha), [&](CGContext* c) { fillAndStrokeOval(c, rect); });
}

void CGGLUE_CGPAINTOVALINGWNOFLUSH(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha)
{
    drawShapeInPort(port, rgba(red, green, blue, alpha).withoutFlush(),
                    [&](CGContext* c) { fillAndStrokeOval(c, rect); });
}

void CGGLUE_CGPAINTRECTINGWWITHSHADOW(CGrafPtr port, const Rect& rect, double red, double green, double blue,
                                      double alpha, double dx, double dy, double blur)
{
    drawShapeInPort(port, rgba(red, green, blue, alpha).with(&ShapeStyle::shadow, Shadow{dx, dy, blur}),
                    [&](CGContext* c) { fillAndStrokeRect(c, rect); });
}

void CGGLUE_CGPAINTJUSTIFIEDRECTINGWFORLEN(CGrafPtr port, const Rect& rect, SInt16 justification, SInt32 length,
                                           double red, double green, double blue, double alpha)
{
    // The bar is length + 2 wide for justifications 1 to 3, so a length of 0 still shows 2 units;
    // it is not limited to the rectangle. Any other justification paints the whole rectangle.
    Rect bar = rect;
    const SInt32 width = rect.right - rect.left;
    switch (justification) {
    case 1: bar.right = static_cast<SInt16>(bar.left + 2 + length); break;
    case 2:
        // In a rectangle from 0 to 100 with length 20, left is 50 - 10 - 1 = 39 and right is 61,
        // so the bar is centred on 50.
        bar.left = static_cast<SInt16>(rect.left + width / 2 - length / 2 - 1);
        bar.right = static_cast<SInt16>(bar.left + 2 + length);
        break;
    // Here the right edge stays and the left moves: with right at 100 and length 20 the bar starts
    // at 78.
    case 3: bar.left = static_cast<SInt16>(rect.right - 2 - length); break;
    default: break;
    }
    CGGLUE_CGPAINTRECTINGW(port, bar, red, green, blue, alpha);
}

CGImageRef CGGLUE_GWORLD2CGIMAGE(CGrafPtr port)
{
    QDPortContext context(port);
    // The image holds the port's pixels as they are now; later drawing in the port does not change
    // it. It can be nil, so callers have to test it.
    return CGBitmapContextCreateImage(context.get());
}

void CGGLUE_CGDRAWGWINGWWITHROT(CGrafPtr source, CGrafPtr destination, const Rect& rect, double angle)
{
    if (!source || !destination)
        return;
    // The source goes through an image because the turning is done by the image functions; without
    // an image the destination is left untouched.
    const CGImageRef image = CGGLUE_GWORLD2CGIMAGE(source);
    if (image)
        CGGLUE_DRAWCGIMAGEINQDRECT(destination, image, rect, static_cast<float>(angle), false);
}
