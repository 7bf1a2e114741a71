#pragma once
// Bitmap drawing contexts over a QImage, with the y axis pointing up.
//
// Ownership: CGContextRef owns its context (move-only, nil-able). It converts
// implicitly to CGContext*, and every CGContext... procedure takes a CGContext*
// that may be null (a null context does nothing and answers zero), so callers
// write CGContextFillRect(ctx, r) with ctx a CGContextRef. CGContextRelease resets.
//
// Geometry: user space is y-up in pixels, (0, 0) the bottom-left corner. The
// image's row 0 is the top row (y = height − 1 … height): the flip happens once,
// here, and images and text drawn come out upright.
//
// Pixels: RGB contexts are QImage::Format_ARGB32_Premultiplied (one 0xAARRGGBB
// word per pixel, host order, rows of exactly 4 × width bytes); grey contexts are
// Format_Grayscale8 whose stride is whatever CGBitmapContextGetBytesPerRow says.
// Read and write them through CGBitmapContextGetData or CGBitmapContextGetQImage.
// CGBitmapContextCreateImage takes a snapshot the context can no longer change.

#include "platform/quartz/CGAffineTransform.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGImage.h"
#include "platform/quartz/CGPath.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

enum CGBlendMode : int {
    kCGBlendModeNormal,
    kCGBlendModeMultiply,
    kCGBlendModeScreen,
    kCGBlendModeOverlay,
    kCGBlendModeDarken,
    kCGBlendModeLighten,
    kCGBlendModeColorDodge,
    kCGBlendModeColorBurn,
    kCGBlendModeSoftLight,
    kCGBlendModeHardLight,
    kCGBlendModeDifference,
    kCGBlendModeExclusion,
    kCGBlendModeHue,
    kCGBlendModeSaturation,
    kCGBlendModeColor,
    kCGBlendModeLuminosity,
    kCGBlendModeClear,
    kCGBlendModeCopy,
    kCGBlendModeSourceIn,
    kCGBlendModeSourceOut,
    kCGBlendModeSourceAtop,
    kCGBlendModeDestinationOver,
    kCGBlendModeDestinationIn,
    kCGBlendModeDestinationOut,
    kCGBlendModeDestinationAtop,
    kCGBlendModeXOR,
    kCGBlendModePlusDarker,
    kCGBlendModePlusLighter
};

enum CGLineCap : int { kCGLineCapButt, kCGLineCapRound, kCGLineCapSquare };
enum CGLineJoin : int { kCGLineJoinMiter, kCGLineJoinRound, kCGLineJoinBevel };
enum CGPathDrawingMode : int { kCGPathFill, kCGPathEOFill, kCGPathStroke, kCGPathFillStroke, kCGPathEOFillStroke };
enum CGTextDrawingMode : int {
    kCGTextFill,
    kCGTextStroke,
    kCGTextFillStroke,
    kCGTextInvisible,
    kCGTextFillClip,
    kCGTextStrokeClip,
    kCGTextFillStrokeClip,
    kCGTextClip
};
enum CGTextEncoding : int { kCGEncodingFontSpecific, kCGEncodingMacRoman };
enum CGInterpolationQuality : int {
    kCGInterpolationDefault,
    kCGInterpolationNone,
    kCGInterpolationLow,
    kCGInterpolationHigh,
    kCGInterpolationMedium
};

// Only the two pixel formats of the working bitmaps exist: kCGImageAlphaNone
// and kCGImageAlphaPremultipliedFirst (CGImageAlphaInfo, CGImage.h).
using CGBitmapInfo = std::uint32_t;

// Fonts are held as outlines at this size and scaled to the size asked for.
inline constexpr CGFloat kCGFontReferenceSize = 1000;

class CGContext {
public:
    // Over a QImage of one of the two formats; use CGBitmapContextCreate.
    // ownsPixels: the QImage allocated its own memory (not the caller's, not a buffer).
    CGContext(QImage image, bool ownsPixels);
    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    // The context keeps a buffer it was made on alive for as long as it lives.
    void adoptBuffer(std::unique_ptr<unsigned char[]> buffer) { buffer_ = std::move(buffer); }
    bool drawsIntoOwnBuffer() const { return buffer_ != nullptr; }

    bool ownsPixels() const { return ownsPixels_ && !buffer_; }
    // The pixels drawn into; inside a transparency layer, the layer's. Pixels
    // shared with an image (sharePixels) become the context's own first;
    // reading needs only the const one.
    QImage& image();
    const QImage& image() const { return image_; }
    // The pixels handed over as they are, shared or own, for these.
    QImage exchangePixels(QImage replacement);
    // Holds the pixels of an opaque image of its size and format instead of its
    // own, until they are written: what drawing the image over the whole
    // bitmap would give, without the copy. Only outside transparency layers
    // and while nobody has been given the pixels or a way to them, so that no
    // pointer into the old memory is left; false otherwise.
    bool sharePixels(const QImage& opaque);

    // A tile pattern fill (CGPattern.h): one cell and its place in y-up base space.
    struct FillPattern {
        QImage cell;
        QTransform cellToBase;
    };

    // In the platform's default shadow colour, black at one third alpha.
    struct Shadow {
        CGSize offset; // y-up device space, whatever the CTM
        CGFloat blur = 0;
    };

    struct GState {
        QTransform ctm;                   // user space to y-up device space
        std::optional<QPainterPath> clip; // y-up device space; none = whole bitmap
        QColor fill = Qt::black;
        std::optional<FillPattern> fillPattern; // fills rectangles and paths instead of fill
        QColor stroke = Qt::black;
        CGFloat lineWidth = 1;
        CGLineCap lineCap = kCGLineCapButt;
        CGLineJoin lineJoin = kCGLineJoinMiter;
        CGFloat alpha = 1;
        CGBlendMode blendMode = kCGBlendModeNormal;
        std::optional<Shadow> shadow; // cast by transparency layers
        bool shouldAntialias = true;
        bool allowsAntialiasing = true;
        CGInterpolationQuality interpolation = kCGInterpolationDefault;
        QRawFont font; // at kCGFontReferenceSize pixels
        CGFloat fontSize = 0;
        CGFloat characterSpacing = 0;
        CGTextDrawingMode textMode = kCGTextFill;
    };
    // Only the CGContext... procedures change the state.
    const GState& gstate() const { return state_; }

private:
    friend class CGContextInternal;

    // A transparency layer begun and not yet ended: the bitmap it will be laid
    // on (null when the drawings go straight onto it), the state and the
    // number of saved states at its beginning.
    struct Layer {
        QImage backdrop;
        GState state;
        std::size_t savedBefore = 0;
    };

    QImage image_;
    bool ownsPixels_ = false;
    // Its own fresh pixels, of which nothing has been handed out since it was made.
    bool untouched_ = false;
    // image_ reads another image's pixels (sharePixels).
    bool sharesPixels_ = false;
    std::unique_ptr<unsigned char[]> buffer_;
    GState state_;
    std::vector<GState> savedStates_;
    std::vector<Layer> layers_;
    QPainterPath path_;                                        // y-up device space, fixed when added
    CGAffineTransform textMatrix_ = CGAffineTransformIdentity; // not saved; its translation is the text position
};

class CGContextRef {
public:
    CGContextRef() = default;
    CGContextRef(std::nullptr_t) {}
    explicit CGContextRef(std::unique_ptr<CGContext> context) : context_(std::move(context)) {}
    operator CGContext*() const { return context_.get(); }
    CGContext* operator->() const { return context_.get(); }
    CGContext* get() const { return context_.get(); }
    void reset() { context_.reset(); }

private:
    std::unique_ptr<CGContext> context_;
};

inline void CGContextRelease(CGContextRef& context) { context.reset(); }

// Bitmap contexts. data null: the context allocates (zero-filled) and owns the
// pixels; otherwise it draws into the caller's memory, which must outlive it.
// bytesPerRow 0 picks the natural stride. 8 bits per component only: device RGB
// with kCGImageAlphaPremultipliedFirst, or device grey with kCGImageAlphaNone.
// Nil when the arguments do not describe one of these or the memory cannot be had.
CGContextRef CGBitmapContextCreate(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                   std::size_t bytesPerRow, const CGColorSpaceRef& space, CGBitmapInfo bitmapInfo);
std::size_t CGBitmapContextGetWidth(const CGContext* c);
std::size_t CGBitmapContextGetHeight(const CGContext* c);
std::size_t CGBitmapContextGetBytesPerRow(const CGContext* c);
std::size_t CGBitmapContextGetBitsPerPixel(const CGContext* c);
std::size_t CGBitmapContextGetBitsPerComponent(const CGContext* c);
void* CGBitmapContextGetData(CGContext* c);
// Our own: the pixels as a QImage (row 0 at the top); null for a null context.
// Write to it in place; a copy of the QImage is not a snapshot (use CGBitmapContextCreateImage).
QImage* CGBitmapContextGetQImage(CGContext* c);
// A snapshot image of the pixels (a deep copy); nil for nil.
CGImageRef CGBitmapContextCreateImage(CGContext* c);
// Our own: the image of a context that is done with, released at once; the
// pixels are handed over without a copy when they are the context's own.
CGImageRef CGBitmapContextCreateImageAndRelease(CGContextRef& context);
// Our own, for a drawing that reads the pixels while it writes their
// replacement: the pixels handed over as an image without a copy, the context
// left on fresh transparent pixels of the same size, format and stride. Nil,
// the context unchanged, when the pixels are not the context's own (their owner
// reads them where they are) or no memory can be had.
CGImageRef CGBitmapContextTakeImage(CGContext* c);
// Our own: the pixels CGBitmapContextTakeImage handed over become the context's
// again, in their own memory once the caller lets go of the image.
void CGBitmapContextPutBackImage(CGContext* c, const CGImageRef& taken);

// Graphics state.
void CGContextSaveGState(CGContext* c);
void CGContextRestoreGState(CGContext* c);
void CGContextSetAlpha(CGContext* c, CGFloat alpha);
void CGContextSetBlendMode(CGContext* c, CGBlendMode mode);
void CGContextSetShouldAntialias(CGContext* c, bool antialias);
void CGContextSetAllowsAntialiasing(CGContext* c, bool allows);
void CGContextSetInterpolationQuality(CGContext* c, CGInterpolationQuality quality);
void CGContextSetRGBFillColor(CGContext* c, CGFloat r, CGFloat g, CGFloat b, CGFloat a);
void CGContextSetRGBStrokeColor(CGContext* c, CGFloat r, CGFloat g, CGFloat b, CGFloat a);
void CGContextSetGrayFillColor(CGContext* c, CGFloat grey, CGFloat a);
void CGContextSetGrayStrokeColor(CGContext* c, CGFloat grey, CGFloat a);
void CGContextSetFillColorWithColor(CGContext* c, const CGColorRef& color);
void CGContextSetStrokeColorWithColor(CGContext* c, const CGColorRef& color);
void CGContextSetLineWidth(CGContext* c, CGFloat width);
void CGContextSetLineCap(CGContext* c, CGLineCap cap);
void CGContextSetLineJoin(CGContext* c, CGLineJoin join);
// Part of the saved state. Only a transparency layer casts the shadow, as one
// drawing: the layer's coverage, moved by the offset and blurred by about the blur.
void CGContextSetShadow(CGContext* c, CGSize offset, CGFloat blur);
void CGContextFlush(CGContext* c);

// Transparency layers: what is drawn between begin and end is laid on the
// bitmap as one image when the layer ends, in the clip, alpha, blend mode and
// shadow in force at the beginning, which the state inside the layer starts
// without. Ending restores the state as it was at the beginning. A grey bitmap
// has no alpha to hold a layer: there (and when no memory can be had) the
// drawings go straight onto the bitmap in the state as it was, with no shadow.
void CGContextBeginTransparencyLayer(CGContext* c);
void CGContextEndTransparencyLayer(CGContext* c);

// Transformation of user space.
CGAffineTransform CGContextGetCTM(const CGContext* c);
void CGContextConcatCTM(CGContext* c, const CGAffineTransform& t);
void CGContextTranslateCTM(CGContext* c, CGFloat tx, CGFloat ty);
void CGContextScaleCTM(CGContext* c, CGFloat sx, CGFloat sy);
void CGContextRotateCTM(CGContext* c, CGFloat angle);

// Clipping: intersects the clip with the area, fixed by the CTM in force; part of the saved state.
void CGContextClipToRect(CGContext* c, CGRect rect);
void CGContextClip(CGContext* c);
void CGContextEOClip(CGContext* c);
CGRect CGContextGetClipBoundingBox(const CGContext* c);

// Paths: points are fixed by the CTM in force when they are added; drawing or
// clipping consumes the path.
void CGContextBeginPath(CGContext* c);
void CGContextMoveToPoint(CGContext* c, CGFloat x, CGFloat y);
void CGContextAddLineToPoint(CGContext* c, CGFloat x, CGFloat y);
void CGContextAddCurveToPoint(CGContext* c, CGFloat cx1, CGFloat cy1, CGFloat cx2, CGFloat cy2, CGFloat x, CGFloat y);
// Angles in radians from the x axis; clockwise as seen with y up.
void CGContextAddArc(CGContext* c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                     int clockwise);
void CGContextAddArcToPoint(CGContext* c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius);
void CGContextAddRect(CGContext* c, CGRect rect);
void CGContextAddEllipseInRect(CGContext* c, CGRect rect);
void CGContextClosePath(CGContext* c);
// The path's points, in user space, fixed by the CTM in force.
void CGContextAddPath(CGContext* c, const CGPathRef& path);
bool CGContextIsPathEmpty(const CGContext* c);
CGPoint CGContextGetPathCurrentPoint(const CGContext* c);
CGRect CGContextGetPathBoundingBox(const CGContext* c);
void CGContextDrawPath(CGContext* c, CGPathDrawingMode mode);
void CGContextFillPath(CGContext* c);
void CGContextEOFillPath(CGContext* c);
void CGContextStrokePath(CGContext* c);

// Painting.
void CGContextFillRect(CGContext* c, CGRect rect);
void CGContextStrokeRect(CGContext* c, CGRect rect);
void CGContextStrokeRectWithWidth(CGContext* c, CGRect rect, CGFloat width);
void CGContextFillEllipseInRect(CGContext* c, CGRect rect);
void CGContextStrokeEllipseInRect(CGContext* c, CGRect rect);
// Makes the area transparent (black in a grey context), whatever alpha and blend mode say.
void CGContextClearRect(CGContext* c, CGRect rect);
// Draws the image upright, scaled to fill rect.
void CGContextDrawImage(CGContext* c, CGRect rect, const CGImageRef& image);

// Text. Glyphs are shown one after another without kerning, each followed by the
// character spacing; the text position moves by the advance. Text space is the
// text matrix (whose translation is the text position) in user space, y up.
// The clip drawing modes paint like their plain counterparts.
// A font name unknown to fontconfig falls back to its default family.
void CGContextSelectFont(CGContext* c, const char* name, CGFloat size, CGTextEncoding encoding);
void CGContextSetFontSize(CGContext* c, CGFloat size);
void CGContextSetCharacterSpacing(CGContext* c, CGFloat spacing);
void CGContextSetTextDrawingMode(CGContext* c, CGTextDrawingMode mode);
void CGContextSetTextMatrix(CGContext* c, const CGAffineTransform& t);
CGAffineTransform CGContextGetTextMatrix(const CGContext* c);
void CGContextSetTextPosition(CGContext* c, CGFloat x, CGFloat y);
CGPoint CGContextGetTextPosition(const CGContext* c);
// bytes in Mac OS Roman, length of them.
void CGContextShowText(CGContext* c, const char* bytes, std::size_t length);
void CGContextShowTextAtPoint(CGContext* c, CGFloat x, CGFloat y, const char* bytes, std::size_t length);
