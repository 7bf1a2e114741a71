#include "platform/quartz/CGContextInternal.h"
#include "platform/quartz/FilteredReduction.h"

#include <algorithm>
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

bool isOpaque(CGImageAlphaInfo alphaInfo)
{
    return alphaInfo == kCGImageAlphaNoneSkipFirst || alphaInfo == kCGImageAlphaNone;
}

// Drawn unmoved and plainly over the whole bitmap.
bool coversWholly(const CGContext* c, QSize size)
{
    const CGContext::GState& s = c->gstate();
    return !s.clip && s.alpha == 1 && s.blendMode == kCGBlendModeNormal && size == c->image().size();
}

// The size to which an image drawn under the transform is first reduced: each
// side that the transform makes smaller takes the length it is drawn at, so
// that what is left to the painter is a move, a turn or an enlargement. The
// image's own size where nothing is made smaller.
QSize reducedSize(QSize size, const QTransform& full)
{
    if (full.type() == QTransform::TxProject)
        return size;
    auto side = [](int length, qreal scale) {
        return scale < 1 ? std::clamp(int(std::lround(length * scale)), 1, length) : length;
    };
    return {side(size.width(), std::hypot(full.m11(), full.m12())),
            side(size.height(), std::hypot(full.m21(), full.m22()))};
}

// Draws pixels (of an image with that alpha) under the transform from their
// own coordinates to the bitmap's.
void drawPixels(CGContext* c, const QImage& pixels, CGImageAlphaInfo alphaInfo, const QTransform& full)
{
    const auto exact = pixelExact(full);
    if (exact && exact->isIdentity() && isOpaque(alphaInfo) && coversWholly(c, pixels.size()) && c->sharePixels(pixels))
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

} // namespace

void CGContextDrawImage(CGContext* c, CGRect rect, const CGImageRef& image)
{
    if (!c || !image)
        return;
    rect = CGRectStandardize(rect);
    if (CGRectIsEmpty(rect))
        return;
    const QSize size = image->size();
    // Image rows run downward: row 0 goes to the rect's top edge.
    const QTransform place(rect.size.width / size.width(), 0, 0, -rect.size.height / size.height(), rect.origin.x,
                           rect.origin.y + rect.size.height);
    const QTransform full = place * c->gstate().ctm * CGContextInternal::flip(c);
    // Made smaller, a picture is filtered first: sampled as it falls, detail
    // finer than the drawn size would fold back as false patterns.
    const QSize reduced = reducedSize(size, full);
    if (reduced != size && c->gstate().interpolation != kCGInterpolationNone) {
        const QTransform stretch =
            QTransform::fromScale(qreal(size.width()) / reduced.width(), qreal(size.height()) / reduced.height());
        const auto exact = pixelExact(stretch * full);
        // Straight into the bitmap where it would only be copied there: over
        // all of it, opaque or onto clear pixels.
        const bool copied = exact && exact->isIdentity() && coversWholly(c, reduced)
                            && (isOpaque(image->alphaInfo()) || CGContextInternal::isFresh(c))
                            && image->format() == c->image().format();
        if (copied && reduceFiltered(*image, c->image()))
            return;
        const QImage pixels = filteredReduction(*image, reduced);
        if (!pixels.isNull()) {
            drawPixels(c, pixels, image->alphaInfo(), stretch * full);
            return;
        }
    }
    const QImage& pixels = image->qimage();
    if (!pixels.isNull())
        drawPixels(c, pixels, image->alphaInfo(), full);
}
