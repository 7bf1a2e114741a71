#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGBlendModes.h"
#include "platform/quartz/ImageBuffer.h"
#include "platform/quartz/PixelRows.h"

#include <array>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

QPainter::CompositionMode compositionMode(CGBlendMode mode)
{
    // The four non-separable modes (hue, saturation, colour, luminosity) have no
    // Qt counterpart: they paint normally into a layer that CGBlendModes blends.
    static constexpr std::array<QPainter::CompositionMode, 28> modes{
        QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Multiply,
        QPainter::CompositionMode_Screen, QPainter::CompositionMode_Overlay,
        QPainter::CompositionMode_Darken, QPainter::CompositionMode_Lighten,
        QPainter::CompositionMode_ColorDodge, QPainter::CompositionMode_ColorBurn,
        QPainter::CompositionMode_SoftLight, QPainter::CompositionMode_HardLight,
        QPainter::CompositionMode_Difference, QPainter::CompositionMode_Exclusion,
        QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_SourceOver,
        QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_SourceOver,
        QPainter::CompositionMode_Clear, QPainter::CompositionMode_Source,
        QPainter::CompositionMode_SourceIn, QPainter::CompositionMode_SourceOut,
        QPainter::CompositionMode_SourceAtop, QPainter::CompositionMode_DestinationOver,
        QPainter::CompositionMode_DestinationIn, QPainter::CompositionMode_DestinationOut,
        QPainter::CompositionMode_DestinationAtop, QPainter::CompositionMode_Xor,
        QPainter::CompositionMode_Multiply, QPainter::CompositionMode_Plus};
    const auto index = static_cast<std::size_t>(mode);
    return index < modes.size() ? modes[index] : QPainter::CompositionMode_SourceOver;
}

QColor rgba(CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    auto clamp = [](CGFloat v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(clamp(r), clamp(g), clamp(b), clamp(a));
}

QRectF toQRect(CGRect r)
{
    r = CGRectStandardize(r);
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

CGRect toCGRect(const QRectF& r) { return CGRectMake(r.x(), r.y(), r.width(), r.height()); }

QPointF device(const CGContext* c, CGFloat x, CGFloat y) { return c->gstate().ctm.map(QPointF(x, y)); }

QPen strokePen(const CGContext::GState& s)
{
    static constexpr Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    static constexpr Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin};
    QPen pen(QBrush(s.stroke), s.lineWidth, Qt::SolidLine, caps[s.lineCap], joins[s.lineJoin]);
    pen.setMiterLimit(10);
    return pen;
}

// A transform that moves whole pixels onto whole pixels (quarter turns, mirrors,
// integer shifts), snapped to exact values; none for any other.
std::optional<QTransform> pixelExact(const QTransform& t)
{
    auto near = [](qreal v, qreal to) { return std::fabs(v - to) < 1e-9; };
    auto unit = [&](qreal v) { return near(v, 0) || near(v, 1) || near(v, -1); };
    if (!unit(t.m11()) || !unit(t.m12()) || !unit(t.m21()) || !unit(t.m22()) || t.type() == QTransform::TxProject)
        return std::nullopt;
    const QTransform snapped(std::round(t.m11()), std::round(t.m12()), std::round(t.m21()), std::round(t.m22()),
                             std::round(t.dx()), std::round(t.dy()));
    if (std::fabs(snapped.determinant()) != 1 || !near(t.dx(), snapped.dx()) || !near(t.dy(), snapped.dy()))
        return std::nullopt;
    return snapped;
}

QPainterPath rectPath(CGRect rect)
{
    QPainterPath path;
    path.addRect(toQRect(rect));
    return path;
}

QPainterPath ellipsePath(CGRect rect)
{
    QPainterPath path;
    path.addEllipse(toQRect(rect));
    return path;
}

void addUserPath(CGContext* c, const QPainterPath& userPath) { c->path().addPath(c->gstate().ctm.map(userPath)); }

void clipTo(CGContext* c, QPainterPath area)
{
    c->gstate().clip = c->gstate().clip ? c->gstate().clip->intersected(area) : std::move(area);
}

// x × a / 255 for each byte of a premultiplied pixel, rounded.
QRgb scaledPixel(QRgb x, uint a)
{
    quint64 t = ((quint64(x) & 0xff00ff00ull) << 24 | (x & 0x00ff00ffu)) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
    t &= 0x00ff00ff00ff00ffull;
    return QRgb(t | t >> 24);
}

// Where each part of a path, stroked, can reach: its bounds grown by the
// margin, within the area; or the whole area when the parts' rects together
// are larger. A part that is one straight line has no joins, and its caps
// reach no further than half the width: lineMargin. The rects may overlap.
std::vector<QRect> strokeReach(const QPainterPath& devicePath, qreal margin, qreal lineMargin, const QRect& area)
{
    std::vector<QRect> reach;
    qint64 pixels = 0;
    qreal left = 0, top = 0, right = 0, bottom = 0;
    int elements = 0;
    const auto add = [&] {
        const qreal m = elements == 2 ? lineMargin : margin;
        const QRect r =
            QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-m, -m, m, m).toAlignedRect() & area;
        pixels += qint64(r.width()) * r.height();
        if (!r.isEmpty())
            reach.push_back(r);
    };
    for (int i = 0; i < devicePath.elementCount(); ++i) {
        const QPainterPath::Element e = devicePath.elementAt(i);
        if (i > 0 && e.isMoveTo())
            add();
        const bool first = i == 0 || e.isMoveTo();
        elements = first ? 1 : elements + 1;
        left = first ? e.x : std::min(left, e.x);
        right = first ? e.x : std::max(right, e.x);
        top = first ? e.y : std::min(top, e.y);
        bottom = first ? e.y : std::max(bottom, e.y);
    }
    if (devicePath.elementCount() > 0)
        add();
    if (pixels >= qint64(area.width()) * area.height())
        return {area};
    return reach;
}

// Lays the opaque layer's pixels on the target at the opacity, within the
// rects, and clears them there: the layer is all zero again afterwards, and
// a pixel under two rects is laid on once.
void layOnAndClear(QImage& layer, QImage& target, QPoint at, const std::vector<QRect>& rects, qreal opacity)
{
    const uint alpha = uint(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    QRect bounds;
    qint64 pixels = 0;
    for (const QRect& r : rects) {
        bounds |= r;
        pixels += qint64(r.width()) * r.height();
    }
    if (bounds.isEmpty())
        return;
    // The rows' bases taken once: a writable scanLine() per row from several
    // threads makes them fight over the images' shared counters.
    uchar* const layerBits = layer.bits();
    uchar* const targetBits = target.bits();
    const qsizetype layerStride = layer.bytesPerLine(), targetStride = target.bytesPerLine();
    // Bands of rows, each through every rect in turn: rects may overlap, and
    // only one thread visits any row.
    forEachRowBand(bounds.height(), pixels / bounds.height(), [&](int first, int last) {
        const int top = bounds.top() + first, bottom = bounds.top() + last;
        for (const QRect& r : rects) {
            for (int y = std::max(r.top(), top); y < std::min(r.bottom() + 1, bottom); ++y) {
                auto* from = reinterpret_cast<QRgb*>(layerBits + (y - at.y()) * layerStride) - at.x();
                auto* to = reinterpret_cast<QRgb*>(targetBits + y * targetStride);
                for (int x = r.left(); x <= r.right(); ++x) {
                    if (!from[x])
                        continue;
                    const QRgb source = scaledPixel(from[x], alpha);
                    to[x] = source + scaledPixel(to[x], 255 - qAlpha(source));
                    from[x] = 0;
                }
            }
        }
    });
}

// A scratch layer per thread, all zero between strokes and kept up to about a
// large window's size, so that painting a view allocates nothing. Null for larger.
QImage* strokeScratch(QSize size)
{
    constexpr qint64 kKeptPixels = qint64(3600) * 2400;
    thread_local QImage scratch;
    if (qint64(size.width()) * size.height() > kKeptPixels)
        return nullptr;
    if (scratch.width() < size.width() || scratch.height() < size.height())
        scratch = newImageBuffer(size.expandedTo(scratch.size()), QImage::Format_ARGB32_Premultiplied);
    return scratch.isNull() ? nullptr : &scratch;
}

// A path strokes as one shape: where its lines cross, a translucent colour
// blends once. Qt blends each crossing again, so grids would show bright dots;
// stroking opaquely into a layer (clipped as the context is) and laying it on
// at the pen's alpha does not.
bool strokeTranslucentThroughLayer(const CGContext::GState& state, const QTransform& toDevice, const QTransform& flip,
                                   QPainter& painter, const QPainterPath& userPath)
{
    const qreal penAlpha = state.stroke.alphaF();
    if (penAlpha <= 0 || penAlpha >= 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    auto& target = *static_cast<QImage*>(painter.device());
    const qreal scale = std::max(std::hypot(toDevice.m11(), toDevice.m12()), std::hypot(toDevice.m21(), toDevice.m22()));
    const qreal margin = state.lineWidth * scale * 5 + 2; // miter joins reach past half the width
    const qreal lineMargin = state.lineWidth * scale / 2 + 2;
    const QPainterPath devicePath = toDevice.map(userPath);
    const QRect area =
        devicePath.controlPointRect().adjusted(-margin, -margin, margin, margin).toAlignedRect() & target.rect();
    if (area.isEmpty())
        return true;
    const bool working = target.format() == QImage::Format_ARGB32_Premultiplied;
    QImage* scratch = working ? strokeScratch(area.size()) : nullptr;
    QImage fresh = scratch ? QImage() : newImageBuffer(area.size(), QImage::Format_ARGB32_Premultiplied);
    QImage& layer = scratch ? *scratch : fresh;
    if (layer.isNull())
        return false;
    {
        const QTransform toLayer = QTransform::fromTranslate(-area.x(), -area.y());
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(painter.renderHints());
        layerPainter.setClipRect(QRect(QPoint(), area.size()));
        if (state.clip) {
            layerPainter.setTransform(flip * toLayer);
            layerPainter.setClipPath(*state.clip, Qt::IntersectClip);
        }
        layerPainter.setTransform(toDevice * toLayer);
        QPen pen = strokePen(state);
        QColor opaque = state.stroke;
        opaque.setAlphaF(1);
        pen.setColor(opaque);
        layerPainter.strokePath(userPath, pen);
    }
    if (working) {
        layOnAndClear(layer, target, area.topLeft(), strokeReach(devicePath, margin, lineMargin, area),
                      painter.opacity() * penAlpha);
    } else {
        painter.setTransform(QTransform());
        painter.setOpacity(painter.opacity() * penAlpha);
        painter.drawImage(area.topLeft(), layer, QRect(QPoint(), area.size()));
    }
    return true;
}

} // namespace

CGContext::CGContext(QImage image, bool ownsPixels) : image_(std::move(image)), ownsPixels_(ownsPixels) {}
CGContext::~CGContext() = default;

QTransform CGContext::flip() const { return QTransform(1, 0, 0, -1, 0, image_.height()); }

QBrush CGContext::fillBrush(const QTransform& painterTransform) const
{
    if (!state_.fillPattern)
        return state_.fill;
    QBrush brush(state_.fillPattern->cell);
    // Brush space goes through the painter's transform; undo it so the tiles stay in base space.
    brush.setTransform(state_.fillPattern->cellToBase * flip() * painterTransform.inverted());
    return brush;
}

void CGContext::paintDevicePath(const QPainterPath& devicePath, CGPathDrawingMode mode)
{
    auto painter = userPainter();
    const bool fill = mode != kCGPathStroke;
    const bool stroke = mode == kCGPathStroke || mode == kCGPathFillStroke || mode == kCGPathEOFillStroke;
    if (fill) {
        QPainterPath path = devicePath;
        path.setFillRule(mode == kCGPathEOFill || mode == kCGPathEOFillStroke ? Qt::OddEvenFill : Qt::WindingFill);
        painter->setTransform(flip());
        painter->fillPath(path, fillBrush(flip()));
    }
    bool invertible = false;
    const QTransform inverse = state_.ctm.inverted(&invertible);
    if (stroke && invertible) {
        const QPainterPath userPath = inverse.map(devicePath);
        if (!strokeTranslucentThroughLayer(state_, state_.ctm * flip(), flip(), *painter, userPath)) {
            painter->setTransform(state_.ctm * flip());
            painter->strokePath(userPath, strokePen(state_));
        }
    }
}


CGContext::PainterEnd::PainterEnd(QImage* target, std::unique_ptr<QImage> layer, CGBlendMode mode, CGFloat alpha)
    : target_(target), layer_(std::move(layer)), mode_(mode), alpha_(alpha)
{
}

void CGContext::PainterEnd::operator()(QPainter* painter) const
{
    delete painter;
    if (layer_ && target_)
        CGBlendNonSeparable(*target_, *layer_, mode_, alpha_);
}

CGContext::Painter CGContext::userPainter()
{
    Painter painter;
    if (CGBlendModeIsNonSeparable(state_.blendMode) && image_.format() == QImage::Format_ARGB32_Premultiplied) {
        auto layer = std::make_unique<QImage>(newImageBuffer(image_.size(), image_.format()));
        QImage* device = layer.get();
        painter = Painter(new QPainter(device), PainterEnd(&image_, std::move(layer), state_.blendMode, state_.alpha));
    } else {
        painter = Painter(new QPainter(&image_));
        painter->setOpacity(state_.alpha);
        painter->setCompositionMode(compositionMode(state_.blendMode));
    }
    if (state_.clip) {
        painter->setTransform(flip());
        painter->setClipPath(*state_.clip);
    }
    painter->setTransform(state_.ctm * flip());
    painter->setRenderHint(QPainter::Antialiasing, state_.shouldAntialias && state_.allowsAntialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, state_.interpolation != kCGInterpolationNone);
    return painter;
}

CGContextRef CGBitmapContextCreate(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                   std::size_t bytesPerRow, const CGColorSpaceRef& space, CGBitmapInfo bitmapInfo)
{
    if (!space || bitsPerComponent != 8 || width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        return nullptr;
    QImage::Format format;
    std::size_t bytesPerPixel;
    if (space->model == CGColorSpaceModel::RGB && bitmapInfo == kCGImageAlphaPremultipliedFirst) {
        format = QImage::Format_ARGB32_Premultiplied;
        bytesPerPixel = 4;
    } else if (space->model == CGColorSpaceModel::Monochrome && bitmapInfo == kCGImageAlphaNone) {
        format = QImage::Format_Grayscale8;
        bytesPerPixel = 1;
    } else {
        return nullptr;
    }
    if (bytesPerRow != 0 && bytesPerRow < width * bytesPerPixel)
        return nullptr;
    QImage image;
    if (data) {
        const auto stride = static_cast<qsizetype>(bytesPerRow ? bytesPerRow : width * bytesPerPixel);
        image = QImage(static_cast<uchar*>(data), int(width), int(height), stride, format);
    } else {
        image = newImageBuffer(QSize(int(width), int(height)), format);
    }
    if (image.isNull())
        return nullptr;
    return CGContextRef(std::make_unique<CGContext>(std::move(image), data == nullptr));
}

std::size_t CGBitmapContextGetWidth(const CGContext* c) { return c ? std::size_t(c->image().width()) : 0; }
std::size_t CGBitmapContextGetHeight(const CGContext* c) { return c ? std::size_t(c->image().height()) : 0; }
std::size_t CGBitmapContextGetBytesPerRow(const CGContext* c) { return c ? std::size_t(c->image().bytesPerLine()) : 0; }
std::size_t CGBitmapContextGetBitsPerPixel(const CGContext* c) { return c ? std::size_t(c->image().depth()) : 0; }
std::size_t CGBitmapContextGetBitsPerComponent(const CGContext* c) { return c ? 8 : 0; }
void* CGBitmapContextGetData(CGContext* c) { return c ? c->image().bits() : nullptr; }
QImage* CGBitmapContextGetQImage(CGContext* c) { return c ? &c->image() : nullptr; }

CGImageRef CGBitmapContextCreateImage(CGContext* c)
{
    // A deep copy: the context may draw on, or its pixels be written through a
    // pointer the caller holds, without touching the image.
    return c ? CGImageCreateWithQImage(c->image().copy()) : nullptr;
}

CGImageRef CGBitmapContextCreateImageAndRelease(CGContextRef& context)
{
    if (!context || !context->ownsPixels()) {
        CGImageRef image = CGBitmapContextCreateImage(context);
        context.reset();
        return image;
    }
    QImage pixels = std::move(context->image());
    context.reset();
    return CGImageCreateWithQImage(pixels);
}

CGImageRef CGBitmapContextTakeImage(CGContext* c)
{
    if (!c || !c->ownsPixels())
        return nullptr;
    QImage& pixels = c->image();
    QImage fresh = newImageBuffer(pixels.size(), pixels.format());
    if (fresh.isNull() || fresh.bytesPerLine() != pixels.bytesPerLine())
        return nullptr;
    return CGImageCreateWithQImage(std::exchange(pixels, std::move(fresh)));
}

void CGBitmapContextPutBackImage(CGContext* c, const CGImageRef& taken)
{
    if (c && taken)
        c->image() = taken->qimage();
}

bool CGContext::restoreGState()
{
    if (savedStates_.empty())
        return false;
    state_ = std::move(savedStates_.back());
    savedStates_.pop_back();
    return true;
}

void CGContextSaveGState(CGContext* c)
{
    if (c)
        c->saveGState();
}

void CGContextRestoreGState(CGContext* c)
{
    if (c)
        c->restoreGState();
}

void CGContextSetAlpha(CGContext* c, CGFloat alpha)
{
    if (c)
        c->gstate().alpha = std::clamp(alpha, 0.0, 1.0);
}
void CGContextSetBlendMode(CGContext* c, CGBlendMode mode)
{
    if (c)
        c->gstate().blendMode = mode;
}
void CGContextSetShouldAntialias(CGContext* c, bool antialias)
{
    if (c)
        c->gstate().shouldAntialias = antialias;
}
void CGContextSetAllowsAntialiasing(CGContext* c, bool allows)
{
    if (c)
        c->gstate().allowsAntialiasing = allows;
}
void CGContextSetInterpolationQuality(CGContext* c, CGInterpolationQuality quality)
{
    if (c)
        c->gstate().interpolation = quality;
}
void CGContextSetRGBFillColor(CGContext* c, CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    if (!c)
        return;
    c->gstate().fill = rgba(r, g, b, a);
    c->gstate().fillPattern.reset();
}
void CGContextSetRGBStrokeColor(CGContext* c, CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    if (c)
        c->gstate().stroke = rgba(r, g, b, a);
}
void CGContextSetGrayFillColor(CGContext* c, CGFloat grey, CGFloat a) { CGContextSetRGBFillColor(c, grey, grey, grey, a); }
void CGContextSetGrayStrokeColor(CGContext* c, CGFloat grey, CGFloat a) { CGContextSetRGBStrokeColor(c, grey, grey, grey, a); }

void CGContextSetFillColorWithColor(CGContext* c, const CGColorRef& color)
{
    if (c && color) {
        c->gstate().fill = rgba(color->red, color->green, color->blue, color->alpha);
        c->gstate().fillPattern.reset();
    }
}

void CGContextSetStrokeColorWithColor(CGContext* c, const CGColorRef& color)
{
    if (c && color)
        c->gstate().stroke = rgba(color->red, color->green, color->blue, color->alpha);
}

void CGContextSetLineWidth(CGContext* c, CGFloat width)
{
    if (c)
        c->gstate().lineWidth = std::max(0.0, width);
}
void CGContextSetLineCap(CGContext* c, CGLineCap cap)
{
    if (c)
        c->gstate().lineCap = cap;
}
void CGContextSetLineJoin(CGContext* c, CGLineJoin join)
{
    if (c)
        c->gstate().lineJoin = join;
}
void CGContextFlush(CGContext*) {}

CGAffineTransform CGContextGetCTM(const CGContext* c)
{
    return c ? CGAffineTransformFromQTransform(c->gstate().ctm) : CGAffineTransformIdentity;
}

void CGContextConcatCTM(CGContext* c, const CGAffineTransform& t)
{
    if (c)
        c->gstate().ctm = CGAffineTransformToQTransform(t) * c->gstate().ctm;
}

void CGContextTranslateCTM(CGContext* c, CGFloat tx, CGFloat ty) { CGContextConcatCTM(c, CGAffineTransformMakeTranslation(tx, ty)); }
void CGContextScaleCTM(CGContext* c, CGFloat sx, CGFloat sy) { CGContextConcatCTM(c, CGAffineTransformMakeScale(sx, sy)); }
void CGContextRotateCTM(CGContext* c, CGFloat angle) { CGContextConcatCTM(c, CGAffineTransformMakeRotation(angle)); }

namespace {

// The current path becomes part of the clip, and is consumed.
void clipToPath(CGContext* c, Qt::FillRule rule)
{
    if (!c)
        return;
    QPainterPath area = std::exchange(c->path(), QPainterPath());
    area.setFillRule(rule);
    clipTo(c, std::move(area));
}

} // namespace

void CGContextClipToRect(CGContext* c, CGRect rect)
{
    if (!c)
        return;
    clipTo(c, c->gstate().ctm.map(rectPath(rect)));
}

void CGContextClip(CGContext* c) { clipToPath(c, Qt::WindingFill); }
void CGContextEOClip(CGContext* c) { clipToPath(c, Qt::OddEvenFill); }

CGRect CGContextGetClipBoundingBox(const CGContext* c)
{
    if (!c)
        return CGRectNull;
    const QRectF bitmap(0, 0, c->image().width(), c->image().height());
    const QRectF area = c->gstate().clip ? c->gstate().clip->boundingRect().intersected(bitmap) : bitmap;
    return toCGRect(c->gstate().ctm.inverted().mapRect(area));
}

void CGContextBeginPath(CGContext* c)
{
    if (c)
        c->path() = QPainterPath();
}
void CGContextMoveToPoint(CGContext* c, CGFloat x, CGFloat y)
{
    if (c)
        c->path().moveTo(device(c, x, y));
}

void CGContextAddLineToPoint(CGContext* c, CGFloat x, CGFloat y)
{
    if (c)
        c->path().lineTo(device(c, x, y));
}

void CGContextAddCurveToPoint(CGContext* c, CGFloat cx1, CGFloat cy1, CGFloat cx2, CGFloat cy2, CGFloat x, CGFloat y)
{
    if (c)
        c->path().cubicTo(device(c, cx1, cy1), device(c, cx2, cy2), device(c, x, y));
}

void CGContextAddArc(CGContext* c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, int clockwise)
{
    if (!c)
        return;
    constexpr CGFloat twoPi = 2 * std::numbers::pi;
    CGFloat sweep = endAngle - startAngle;
    if (!clockwise && sweep < 0)
        sweep = std::fmod(sweep, twoPi) + twoPi;
    if (clockwise && sweep > 0)
        sweep = std::fmod(sweep, twoPi) - twoPi;
    sweep = std::clamp(sweep, -twoPi, twoPi);

    const QPointF start = device(c, x + radius * std::cos(startAngle), y + radius * std::sin(startAngle));
    if (c->path().elementCount() == 0)
        c->path().moveTo(start);
    else
        c->path().lineTo(start);
    // Cubic pieces of at most a quarter turn.
    const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const CGFloat step = sweep / pieces;
    const CGFloat k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const CGFloat a0 = startAngle + i * step, a1 = a0 + step;
        const CGFloat c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        c->path().cubicTo(device(c, x + radius * (c0 - k * s0), y + radius * (s0 + k * c0)),
                          device(c, x + radius * (c1 + k * s1), y + radius * (s1 - k * c1)),
                          device(c, x + radius * c1, y + radius * s1));
    }
}

void CGContextAddArcToPoint(CGContext* c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius)
{
    if (!c)
        return;
    if (c->path().elementCount() == 0) {
        CGContextMoveToPoint(c, x1, y1);
        return;
    }
    const CGPoint p0 = CGContextGetPathCurrentPoint(c);
    CGFloat ux = p0.x - x1, uy = p0.y - y1, vx = x2 - x1, vy = y2 - y1;
    const CGFloat lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    const CGFloat cross = ux * vy - uy * vx;
    if (radius <= 0 || lu == 0 || lv == 0 || std::fabs(cross) < 1e-12 * lu * lv) {
        CGContextAddLineToPoint(c, x1, y1);
        return;
    }
    ux /= lu; uy /= lu; vx /= lv; vy /= lv;
    const CGFloat half = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0)) / 2;
    const CGFloat tangent = radius / std::tan(half);
    const CGFloat bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
    const CGFloat cx = x1 + bx / lb * radius / std::sin(half), cy = y1 + by / lb * radius / std::sin(half);
    const CGFloat t1x = x1 + ux * tangent, t1y = y1 + uy * tangent;
    const CGFloat t2x = x1 + vx * tangent, t2y = y1 + vy * tangent;
    CGContextAddArc(c, cx, cy, radius, std::atan2(t1y - cy, t1x - cx), std::atan2(t2y - cy, t2x - cx), cross > 0);
}

void CGContextAddRect(CGContext* c, CGRect rect)
{
    if (c)
        addUserPath(c, rectPath(rect));
}

void CGContextAddEllipseInRect(CGContext* c, CGRect rect)
{
    if (c)
        addUserPath(c, ellipsePath(rect));
}

void CGContextClosePath(CGContext* c)
{
    if (c)
        c->path().closeSubpath();
}

void CGContextAddPath(CGContext* c, const CGPathRef& path)
{
    if (c && path)
        addUserPath(c, path->path);
}
bool CGContextIsPathEmpty(const CGContext* c) { return !c || c->path().elementCount() == 0; }

CGPoint CGContextGetPathCurrentPoint(const CGContext* c)
{
    if (!c || c->path().elementCount() == 0)
        return CGPointZero;
    const QPointF p = c->gstate().ctm.inverted().map(c->path().currentPosition());
    return {p.x(), p.y()};
}

CGRect CGContextGetPathBoundingBox(const CGContext* c)
{
    if (!c || c->path().elementCount() == 0)
        return CGRectNull;
    return toCGRect(c->gstate().ctm.inverted().map(c->path()).boundingRect());
}

void CGContextDrawPath(CGContext* c, CGPathDrawingMode mode)
{
    if (!c)
        return;
    c->paintDevicePath(c->path(), mode);
    c->path() = QPainterPath();
}

void CGContextFillPath(CGContext* c) { CGContextDrawPath(c, kCGPathFill); }
void CGContextEOFillPath(CGContext* c) { CGContextDrawPath(c, kCGPathEOFill); }
void CGContextStrokePath(CGContext* c) { CGContextDrawPath(c, kCGPathStroke); }

void CGContextFillRect(CGContext* c, CGRect rect)
{
    if (!c)
        return;
    auto painter = c->userPainter();
    painter->fillRect(toQRect(rect), c->fillBrush(painter->transform()));
}

void CGContextStrokeRect(CGContext* c, CGRect rect)
{
    if (c)
        c->paintDevicePath(c->gstate().ctm.map(rectPath(rect)), kCGPathStroke);
}

void CGContextStrokeRectWithWidth(CGContext* c, CGRect rect, CGFloat width)
{
    if (!c)
        return;
    CGContextSaveGState(c);
    CGContextSetLineWidth(c, width);
    CGContextStrokeRect(c, rect);
    CGContextRestoreGState(c);
}

void CGContextFillEllipseInRect(CGContext* c, CGRect rect)
{
    if (c)
        c->paintDevicePath(c->gstate().ctm.map(ellipsePath(rect)), kCGPathFill);
}

void CGContextStrokeEllipseInRect(CGContext* c, CGRect rect)
{
    if (c)
        c->paintDevicePath(c->gstate().ctm.map(ellipsePath(rect)), kCGPathStroke);
}

void CGContextClearRect(CGContext* c, CGRect rect)
{
    if (!c)
        return;
    // Clearing ignores the blend mode, so it must not paint into a blend layer.
    const CGBlendMode mode = std::exchange(c->gstate().blendMode, kCGBlendModeNormal);
    {
        auto painter = c->userPainter();
        painter->setOpacity(1);
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(toQRect(rect), Qt::transparent);
    }
    c->gstate().blendMode = mode;
}

void CGContextDrawImage(CGContext* c, CGRect rect, const CGImageRef& image)
{
    if (!c || !image || image->qimage().isNull())
        return;
    rect = CGRectStandardize(rect);
    if (CGRectIsEmpty(rect))
        return;
    const QImage& pixels = image->qimage();
    // Image rows run downward: row 0 goes to the rect's top edge.
    const QTransform place(rect.size.width / pixels.width(), 0, 0, -rect.size.height / pixels.height(),
                           rect.origin.x, rect.origin.y + rect.size.height);
    auto painter = c->userPainter();
    const QTransform full = place * c->gstate().ctm * c->flip();
    if (const auto exact = pixelExact(full)) {
        // Whole pixels onto whole pixels: copy them exactly, without resampling.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setTransform(*exact);
    } else {
        painter->setTransform(full);
    }
    painter->drawImage(QPointF(0, 0), pixels);
}
