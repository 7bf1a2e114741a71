#include "platform/quartz/CGGradient.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace {

QColor componentsColour(CGColorSpaceModel model, const CGFloat* c)
{
    auto unit = [](CGFloat v) { return float(std::clamp(v, 0.0, 1.0)); };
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

} // namespace

CGGradientRef CGGradientCreateWithColorComponents(const CGColorSpaceRef& space, const CGFloat* components,
                                                  const CGFloat* locations, std::size_t count)
{
    if (!space || !components || count == 0)
        return nullptr;
    const std::size_t perColour = space->model == CGColorSpaceModel::Monochrome ? 2 : 4;
    CGGradient gradient;
    for (std::size_t i = 0; i < count; ++i) {
        const CGFloat at = locations ? locations[i] : (count > 1 ? CGFloat(i) / CGFloat(count - 1) : 0);
        gradient.stops.emplace_back(std::clamp(at, 0.0, 1.0), componentsColour(space->model, components + i * perColour));
    }
    std::stable_sort(gradient.stops.begin(), gradient.stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return std::make_shared<const CGGradient>(std::move(gradient));
}

void CGContextDrawRadialGradient(CGContext* c, const CGGradientRef& gradient, CGPoint startCenter, CGFloat startRadius,
                                 CGPoint endCenter, CGFloat endRadius, CGGradientDrawingOptions options)
{
    if (!c || !gradient)
        return;
    bool invertible = false;
    const QTransform toUser = c->state.ctm.inverted(&invertible);
    if (!invertible)
        return;
    QPainterPath area;
    area.addRect(toUser.mapRect(QRectF(0, 0, c->image().width(), c->image().height())));
    if (!(options & kCGGradientDrawsAfterEndLocation))
        area = area.intersected(circle(endCenter, endRadius));
    // Qt leaves the inside of the start circle unpainted: it gets the first colour here.
    const QPainterPath start = circle(startCenter, startRadius);
    const QPainterPath before = area.intersected(start);
    area = area.subtracted(start);

    QRadialGradient brush(QPointF(endCenter.x, endCenter.y), std::max(0.0, endRadius),
                          QPointF(startCenter.x, startCenter.y), std::max(0.0, startRadius));
    brush.setSpread(QGradient::PadSpread);
    for (const auto& [at, colour] : gradient->stops)
        brush.setColorAt(at, colour);
    auto painter = c->userPainter();
    painter->fillPath(area, brush);
    if (options & kCGGradientDrawsBeforeStartLocation)
        painter->fillPath(before, gradient->stops.front().second);
}
