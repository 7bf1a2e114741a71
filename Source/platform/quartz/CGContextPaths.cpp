/*
 * Builds the context's current path. Points and shapes arrive in user space and are mapped through
 * the CTM as they are added, so the stored path is in device space and a later CTM change does not
 * move what is already there. The queries that return coordinates go back through the inverse of
 * the CTM in force when they are called. Arcs become cubic curves, and a rounded corner is worked
 * out in user space and then handed to the arc code.
 */
#include "platform/quartz/CGContextInternal.h"

#include <cmath>
#include <numbers>

using namespace cgcontext;

namespace {

QPointF device(const CGContext* c, CGFloat x, CGFloat y) { return c->gstate().ctm.map(QPointF(x, y)); }

// Maps the outline itself, so a rectangle under a rotated CTM stays a rotated rectangle instead of
// growing to its bounding box.
void addUserPath(CGContext* c, const QPainterPath& userPath) { path(c).addPath(c->gstate().ctm.map(userPath)); }

} // namespace

void CGContextBeginPath(CGContext* c)
{
    if (c)
        path(c) = QPainterPath();
}
void CGContextMoveToPoint(CGContext* c, CGFloat x, CGFloat y)
{
    if (c)
        path(c).moveTo(device(c, x, y));
}

void CGContextAddLineToPoint(CGContext* c, CGFloat x, CGFloat y)
{
    if (c)
        path(c).lineTo(device(c, x, y));
}

void CGContextAddCurveToPoint(CGContext* c, CGFloat cx1, CGFloat cy1, CGFloat cx2, CGFloat cy2, CGFloat x, CGFloat y)
{
    if (c)
        path(c).cubicTo(device(c, cx1, cy1), device(c, cx2, cy2), device(c, x, y));
}

void CGContextAddArc(CGContext* c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                     int clockwise)
{
    if (!c)
        return;
    constexpr CGFloat twoPi = 2 * std::numbers::pi;
    CGFloat sweep = endAngle - startAngle;
    // fmod keeps the sign of the sweep, so adding a full turn gives the positive way round: from 0
    // to -π/2 becomes 3π/2. The clockwise case mirrors this.
    if (!clockwise && sweep < 0)
        sweep = std::fmod(sweep, twoPi) + twoPi;
    if (clockwise && sweep > 0)
        sweep = std::fmod(sweep, twoPi) - twoPi;
    sweep = std::clamp(sweep, -twoPi, twoPi);

    const QPointF start = device(c, x + radius * std::cos(startAngle), y + radius * std::sin(startAngle));
    // An arc joins an existing path with a straight line; CGContextAddArcToPoint relies on this
    // for the leg before its corner.
    if (path(c).elementCount() == 0)
        path(c).moveTo(start);
    else
        path(c).lineTo(start);
    // Cubic pieces of at most a quarter turn.
    const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    // The tiny allowance above keeps rounding from splitting an exact quarter turn in two, and the
    // minimum of one piece keeps this division valid for a zero sweep.
    const CGFloat step = sweep / pieces;
    // Distance of the control points along the tangents, as a share of the radius: about 0.552 for
    // a quarter turn. It takes the sign of the step, so one formula serves both directions.
    const CGFloat k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const CGFloat a0 = startAngle + i * step, a1 = a0 + step;
        const CGFloat c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        path(c).cubicTo(device(c, x + radius * (c0 - k * s0), y + radius * (s0 + k * c0)),
                        device(c, x + radius * (c1 + k * s1), y + radius * (s1 - k * c1)),
                        device(c, x + radius * c1, y + radius * s1));
    }
}

void CGContextAddArcToPoint(CGContext* c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius)
{
    if (!c)
        return;
    if (path(c).elementCount() == 0) {
        CGContextMoveToPoint(c, x1, y1);
        return;
    }
    const CGPoint p0 = CGContextGetPathCurrentPoint(c);
    CGFloat ux = p0.x - x1, uy = p0.y - y1, vx = x2 - x1, vy = y2 - y1;
    const CGFloat lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    const CGFloat cross = ux * vy - uy * vx;
    // With no real corner there is nothing to round, so the path just runs to the corner point.
    // The cross product grows with both leg lengths, hence the scaled tolerance.
    if (radius <= 0 || lu == 0 || lv == 0 || std::fabs(cross) < 1e-12 * lu * lv) {
        CGContextAddLineToPoint(c, x1, y1);
        return;
    }
    ux /= lu;
    uy /= lu;
    vx /= lv;
    vy /= lv;
    const CGFloat half = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0)) / 2;
    const CGFloat tangent = radius / std::tan(half);
    const CGFloat bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
    const CGFloat cx = x1 + bx / lb * radius / std::sin(half), cy = y1 + by / lb * radius / std::sin(half);
    const CGFloat t1x = x1 + ux * tangent, t1y = y1 + uy * tangent;
    const CGFloat t2x = x1 + vx * tangent, t2y = y1 + vy * tangent;
    // Legs (0,0) to (10,0) to (10,10) with radius 2 give centre (8,2), tangent points (8,0) and
    // (10,2), and angles from -90° to 0°. The sign of cross picks the short way round.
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
        path(c).closeSubpath();
}

// The parameter hides the path(c) accessor inside this function, so the append has to go through
// addUserPath.
void CGContextAddPath(CGContext* c, const CGPathRef& path)
{
    if (c && path)
        addUserPath(c, path->path);
}
bool CGContextIsPathEmpty(const CGContext* c) { return !c || path(c).elementCount() == 0; }

CGPoint CGContextGetPathCurrentPoint(const CGContext* c)
{
    if (!c || path(c).elementCount() == 0)
        return CGPointZero;
    // A point added at (10,0) under the identity reads back as (5,0) once the CTM scales by 2.
    const QPointF p = c->gstate().ctm.inverted().map(path(c).currentPosition());
    return {p.x(), p.y()};
}

CGRect CGContextGetPathBoundingBox(const CGContext* c)
{
    if (!c || path(c).elementCount() == 0)
        return CGRectNull;
    // The path is mapped back before it is measured; mapping a device-space box back would give
    // too large a result under rotation.
    return toCGRect(c->gstate().ctm.inverted().map(path(c)).boundingRect());
}
