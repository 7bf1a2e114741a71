#include "platform/quartz/CGContextInternal.h"

#include <cmath>
#include <optional>

namespace {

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

// Drawn in place of every pixel, the opaque image leaves nothing of what was there.
bool coversWholly(const CGContext* c, const CGImageRef& image)
{
    const CGContext::GState& s = c->gstate();
    return image->alphaInfo() == kCGImageAlphaNoneSkipFirst && !s.clip && s.alpha == 1
           && s.blendMode == kCGBlendModeNormal && image->qimage().size() == c->image().size();
}

} // namespace

void CGContextDrawImage(CGContext* c, CGRect rect, const CGImageRef& image)
{
    if (!c || !image || image->qimage().isNull())
        return;
    rect = CGRectStandardize(rect);
    if (CGRectIsEmpty(rect))
        return;
    const QImage& pixels = image->qimage();
    // Image rows run downward: row 0 goes to the rect's top edge.
    const QTransform place(rect.size.width / pixels.width(), 0, 0, -rect.size.height / pixels.height(), rect.origin.x,
                           rect.origin.y + rect.size.height);
    const QTransform full = place * c->gstate().ctm * CGContextInternal::flip(c);
    const auto exact = pixelExact(full);
    if (exact && exact->isIdentity() && coversWholly(c, image) && c->sharePixels(pixels))
        return;
    auto painter = CGContextInternal::userPainter(c);
    if (exact) {
        // Whole pixels onto whole pixels: copy them exactly, without resampling.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setTransform(*exact);
    } else {
        painter->setTransform(full);
    }
    painter->drawImage(QPointF(0, 0), pixels);
}
