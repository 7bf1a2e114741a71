/*
 * Builds paths point by point in a QPainterPath. Points pass through mapped(), which applies the
 * caller's transform as they are added, so the path stores only the results and a later change of
 * that transform has no effect.
 */
#include "platform/quartz/CGPath.h"

namespace {

QPointF mapped(const CGAffineTransform* transform, CGFloat x, CGFloat y)
{
    const CGPoint p = transform ? CGPointApplyAffineTransform({x, y}, *transform) : CGPoint{x, y};
    return {p.x, p.y};
}

} // namespace

CGMutablePathRef CGPathCreateMutable() { return std::make_shared<CGPath>(); }

CGPathRef CGPathCreateWithRect(CGRect rect, const CGAffineTransform* transform)
{
    CGMutablePathRef path = CGPathCreateMutable();
    CGPathAddRect(path, transform, rect);
    return path;
}

void CGPathMoveToPoint(const CGMutablePathRef& path, const CGAffineTransform* transform, CGFloat x, CGFloat y)
{
    if (path)
        path->path.moveTo(mapped(transform, x, y));
}

// With no current point yet, QPainterPath starts the line at (0, 0), which the transform does not
// touch.
void CGPathAddLineToPoint(const CGMutablePathRef& path, const CGAffineTransform* transform, CGFloat x, CGFloat y)
{
    if (path)
        path->path.lineTo(mapped(transform, x, y));
}

void CGPathAddRect(const CGMutablePathRef& path, const CGAffineTransform* transform, CGRect rect)
{
    if (!path)
        return;
    // Makes negative sizes positive: (10, 0) of size -4 × 3 runs from x = 6 to 10. The corners are
    // then mapped singly, so a rotation gives a turned rectangle, not its bounding box.
    rect = CGRectStandardize(rect);
    const CGFloat x0 = rect.origin.x, y0 = rect.origin.y;
    const CGFloat x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    path->path.moveTo(mapped(transform, x0, y0));
    path->path.lineTo(mapped(transform, x1, y0));
    path->path.lineTo(mapped(transform, x1, y1));
    path->path.lineTo(mapped(transform, x0, y1));
    path->path.closeSubpath();
}

void CGPathCloseSubpath(const CGMutablePathRef& path)
{
    if (path)
        path->path.closeSubpath();
}

// Counts elements, so a path holding just a move is not empty, unlike with
// QPainterPath::isEmpty().
bool CGPathIsEmpty(const CGPathRef& path) { return !path || path->path.elementCount() == 0; }

CGRect CGPathGetBoundingBox(const CGPathRef& path)
{
    if (CGPathIsEmpty(path))
        return CGRectNull;
    const QRectF r = path->path.controlPointRect();
    return CGRectMake(r.x(), r.y(), r.width(), r.height());
}
