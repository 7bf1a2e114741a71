#include "platform/quartz/CGContextInternal.h"
#include "platform/quartz/ImageBuffer.h"
#include "platform/quartz/PixelRows.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace cgcontext;

namespace {

QPen strokePen(const GState& s)
{
    static constexpr Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    static constexpr Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin};
    QPen pen(QBrush(s.stroke), s.lineWidth, Qt::SolidLine, caps[s.lineCap], joins[s.lineJoin]);
    pen.setMiterLimit(10);
    return pen;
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
bool strokeTranslucentThroughLayer(const GState& state, const QTransform& toDevice, const QTransform& flip,
                                   QPainter& painter, const QPainterPath& userPath)
{
    const qreal penAlpha = state.stroke.alphaF();
    if (penAlpha <= 0 || penAlpha >= 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    auto& target = *static_cast<QImage*>(painter.device());
    const qreal scale =
        std::max(std::hypot(toDevice.m11(), toDevice.m12()), std::hypot(toDevice.m21(), toDevice.m22()));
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

void CGContextInternal::paintDevicePath(CGContext* c, const QPainterPath& devicePath, CGPathDrawingMode mode)
{
    const GState& state = c->state_;
    auto painter = userPainter(c);
    const bool fill = mode != kCGPathStroke;
    const bool stroke = mode == kCGPathStroke || mode == kCGPathFillStroke || mode == kCGPathEOFillStroke;
    if (fill) {
        QPainterPath area = devicePath;
        area.setFillRule(mode == kCGPathEOFill || mode == kCGPathEOFillStroke ? Qt::OddEvenFill : Qt::WindingFill);
        painter->setTransform(flip(c));
        painter->fillPath(area, fillBrush(c, flip(c)));
    }
    bool invertible = false;
    const QTransform inverse = state.ctm.inverted(&invertible);
    if (stroke && invertible) {
        const QPainterPath userPath = inverse.map(devicePath);
        if (!strokeTranslucentThroughLayer(state, state.ctm * flip(c), flip(c), *painter, userPath)) {
            painter->setTransform(state.ctm * flip(c));
            painter->strokePath(userPath, strokePen(state));
        }
    }
}

void CGContextDrawPath(CGContext* c, CGPathDrawingMode mode)
{
    if (!c)
        return;
    CGContextInternal::paintDevicePath(c, path(c), mode);
    path(c) = QPainterPath();
}

void CGContextFillPath(CGContext* c) { CGContextDrawPath(c, kCGPathFill); }
void CGContextEOFillPath(CGContext* c) { CGContextDrawPath(c, kCGPathEOFill); }
void CGContextStrokePath(CGContext* c) { CGContextDrawPath(c, kCGPathStroke); }

void CGContextFillRect(CGContext* c, CGRect rect)
{
    if (!c)
        return;
    auto painter = CGContextInternal::userPainter(c);
    painter->fillRect(toQRect(rect), CGContextInternal::fillBrush(c, painter->transform()));
}

void CGContextStrokeRect(CGContext* c, CGRect rect)
{
    if (c)
        CGContextInternal::paintDevicePath(c, c->gstate().ctm.map(rectPath(rect)), kCGPathStroke);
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
        CGContextInternal::paintDevicePath(c, c->gstate().ctm.map(ellipsePath(rect)), kCGPathFill);
}

void CGContextStrokeEllipseInRect(CGContext* c, CGRect rect)
{
    if (c)
        CGContextInternal::paintDevicePath(c, c->gstate().ctm.map(ellipsePath(rect)), kCGPathStroke);
}

void CGContextClearRect(CGContext* c, CGRect rect)
{
    if (!c)
        return;
    // Clearing ignores the blend mode, so it must not paint into a blend layer.
    const CGBlendMode mode = std::exchange(state(c).blendMode, kCGBlendModeNormal);
    {
        auto painter = CGContextInternal::userPainter(c);
        painter->setOpacity(1);
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(toQRect(rect), Qt::transparent);
    }
    state(c).blendMode = mode;
}
