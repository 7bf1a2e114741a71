/*
 * Creates gradients and paints them through Qt's gradient brushes. A gradient is an immutable,
 * shared list of stops, clamped to 0 to 1 and sorted by location. Both drawing functions map the
 * bitmap back into user space, work out the part of it to paint, and fill that part with a brush
 * in the same space. Qt's pad spread carries the end colours past both ends, so the two drawing
 * options act by widening or narrowing the painted area. A CTM that cannot be inverted paints
 * nothing.
 */
#include "platform/quartz/CGGradient.h"

#include "platform/quartz/CGContextInternal.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QColor componentsColour(CGColorSpaceModel model, const CGFloat* c)
{
    auto unit = [](CGFloat v) { return float(std::clamp(v, 0.0, 1.0)); };
    // Monochrome colours hold grey and alpha, two values; other models are read as red, green,
    // blue and alpha.
    if (model == CGColorSpaceModel::Monochrome)
        return QColor::fromRgbF(unit(c[0]), unit(c[0]), unit(c[0]), unit(c[1]));
    return QColor::fromRgbF(unit(c[0]), unit(c[1]), unit(c[2]), unit(c[3]));
}

QPainterPath circle(CGPoint centre, CGFloat radius)
{
    QPainterPath path;
    path.addEllipse(QPointF(centre.x, centre.y), radius, radius);
    return path;
}

void setStops(QGradient& brush, const CGGradient& gradient)
{
    brush.setSpread(QGradient::PadSpread);
    for (const auto& [at, colour] : gradient.stops)
        brush.setColorAt(at, colour);
}

// The same colours from the other end.
CGGradientRef reversed(const CGGradient& gradient)
{
    CGGradient backwards;
    // Walking backwards keeps the new locations in rising order: 0, 0.3, 1 becomes 0, 0.7, 1.
    for (auto stop = gradient.stops.rbegin(); stop != gradient.stops.rend(); ++stop)
        backwards.stops.emplace_back(1 - stop->first, stop->second);
    return std::make_shared<const CGGradient>(std::move(backwards));
}

} // namespace

CGGradientRef CGGradientCreateWithColorComponents(const CGColorSpaceRef& space, const CGFloat* components,
                                                  const CGFloat* locations, std::size_t count)
{
    // Refusing a count of zero ensures there is a first stop, which the radial drawing reads
    // without checking.
    if (!space || !components || count == 0)
        return nullptr;
    // The components array must hold this many values for each of the count colours; its length
    // cannot be checked here.
    const std::size_t perColour = space->model == CGColorSpaceModel::Monochrome ? 2 : 4;
    CGGradient gradient;
    for (std::size_t i = 0; i < count; ++i) {
        // Without locations the colours are spread evenly: three fall at 0, 0.5 and 1. A single
        // colour sits at 0, which avoids dividing by zero.
        const CGFloat at = locations ? locations[i] : (count > 1 ? CGFloat(i) / CGFloat(count - 1) : 0);
        gradient.stops.emplace_back(std::clamp(at, 0.0, 1.0),
                                    componentsColour(space->model, components + i * perColour));
    }
    // A stable sort keeps colours that share a location in the order they were given.
    std::stable_sort(gradient.stops.begin(), gradient.stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return std::make_shared<const CGGradient>(std::move(gradient));
}

void CGContextDrawRadialGradient(CGContext* c, const CGGradientRef& gradient, CGPoint startCenter, CGFloat startRadius,
                                 CGPoint endCenter, CGFloat endRadius, CGGradientDrawingOptions options)
{
    if (!c || !gradient)
        return;
    // Qt's gradient runs outwards only: circles shrinking into one another are
    // the reversed gradient drawn from the inner circle out.
    if (std::hypot(endCenter.x - startCenter.x, endCenter.y - startCenter.y) + endRadius < startRadius) {
        // Start and end trade places, so the options must trade too. The swapped circles cannot
        // meet this condition again, so the call recurses only once.
        const CGGradientDrawingOptions swapped =
            (options & kCGGradientDrawsBeforeStartLocation ? kCGGradientDrawsAfterEndLocation : 0)
            | (options & kCGGradientDrawsAfterEndLocation ? kCGGradientDrawsBeforeStartLocation : 0);
        CGContextDrawRadialGradient(c, reversed(*gradient), endCenter, endRadius, startCenter, startRadius, swapped);
        return;
    }
    bool invertible = false;
    const QTransform toUser = c->gstate().ctm.inverted(&invertible);
    if (!invertible)
        return;
    QPainterPath area;
    // The visible bitmap in user space. Under rotation mapRect gives a larger box around it, which
    // still covers every pixel.
    area.addRect(toUser.mapRect(QRectF(0, 0, c->image().width(), c->image().height())));
    if (!(options & kCGGradientDrawsAfterEndLocation))
        area = area.intersected(circle(endCenter, endRadius));
    // Qt leaves the inside of the start circle unpainted: it gets the first colour
    // here, painted first and one device pixel wider, so that the two antialiased
    // edges leave no darker seam between them.
    const qreal devicePixel = std::max(std::hypot(toUser.m11(), toUser.m12()), std::hypot(toUser.m21(), toUser.m22()));
    // devicePixel is the longer side of one device pixel in user units, 0.5 at a CTM scale of 2.
    // This must be taken before the start circle is cut out of the area below.
    const QPainterPath before = area.intersected(circle(startCenter, startRadius + devicePixel));
    area = area.subtracted(circle(startCenter, startRadius));

    // Qt's centre circle is the end circle and its focal circle the start circle, so location 0
    // lies on the start circle and 1 on the end circle.
    QRadialGradient brush(QPointF(endCenter.x, endCenter.y), std::max(0.0, endRadius),
                          QPointF(startCenter.x, startCenter.y), std::max(0.0, startRadius));
    setStops(brush, *gradient);
    auto painter = CGContextInternal::userPainter(c);
    // Without this option the inside of the start circle stays unpainted, as it has already been
    // removed from the area.
    if (options & kCGGradientDrawsBeforeStartLocation)
        painter->fillPath(before, gradient->stops.front().second);
    painter->fillPath(area, brush);
}

void CGContextDrawLinearGradient(CGContext* c, const CGGradientRef& gradient, CGPoint startPoint, CGPoint endPoint,
                                 CGGradientDrawingOptions options)
{
    if (!c || !gradient)
        return;
    bool invertible = false;
    const QTransform toUser = c->gstate().ctm.inverted(&invertible);
    const QPointF start(startPoint.x, startPoint.y);
    const QPointF axis = QPointF(endPoint.x, endPoint.y) - start;
    const qreal length = std::hypot(axis.x(), axis.y());
    // An axis of zero length has no direction and would divide by zero below. Writing the test as
    // a negation also catches NaN.
    if (!invertible || !(length > 0))
        return;
    // The bitmap seen along the axis (u) and across it (v), from the start point.
    const QPointF u = axis / length, v(-u.y(), u.x());
    // The corners are mapped as a polygon rather than a box, so the extents measured from them
    // stay tight under rotation.
    const QPolygonF bitmap = toUser.map(QPolygonF(QRectF(0, 0, c->image().width(), c->image().height())));
    constexpr qreal huge = std::numeric_limits<qreal>::max();
    qreal uMin = huge, uMax = -huge, vMin = huge, vMax = -huge;
    for (const QPointF& corner : bitmap) {
        const qreal along = QPointF::dotProduct(corner - start, u), across = QPointF::dotProduct(corner - start, v);
        uMin = std::min(uMin, along), uMax = std::max(uMax, along);
        vMin = std::min(vMin, across), vMax = std::max(vMax, across);
    }
    // Distances along the axis from the start point. With an axis of 100 and a bitmap reaching
    // from -20 to 300, the band is 0 to 100; the options stretch it to -20 and to 300.
    const qreal from = options & kCGGradientDrawsBeforeStartLocation ? uMin : std::max<qreal>(uMin, 0);
    const qreal to = options & kCGGradientDrawsAfterEndLocation ? uMax : std::min(uMax, length);
    // The band is empty when the bitmap lies wholly before the start or past the end and the
    // matching option is off.
    if (!(to > from))
        return;
    // A rectangle aligned with the axis: it runs from one limit to the other and is wide enough
    // across to cover the whole bitmap.
    const QPolygonF area{start + u * from + v * vMin, start + u * to + v * vMin, start + u * to + v * vMax,
                         start + u * from + v * vMax};
    QLinearGradient brush(start, start + axis);
    setStops(brush, *gradient);
    QPainterPath path;
    path.addPolygon(area);
    CGContextInternal::userPainter(c)->fillPath(path, brush);
}
