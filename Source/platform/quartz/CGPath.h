#pragma once
// Path objects apart from a context: geometry in user space (y up), shared
// immutable handles once made, mutable while being built. A transform given
// while adding is applied to the points added.

#include "platform/quartz/CGAffineTransform.h"
#include "platform/quartz/CGGeometry.h"

#include <QPainterPath>

#include <memory>

struct CGPath {
    QPainterPath path;
};
using CGPathRef = std::shared_ptr<const CGPath>;
using CGMutablePathRef = std::shared_ptr<CGPath>;

CGMutablePathRef CGPathCreateMutable();
CGPathRef CGPathCreateWithRect(CGRect rect, const CGAffineTransform* transform = nullptr);
inline void CGPathRelease(CGPathRef& path) { path.reset(); }

// Each does nothing for a nil path.
void CGPathMoveToPoint(const CGMutablePathRef& path, const CGAffineTransform* transform, CGFloat x, CGFloat y);
void CGPathAddLineToPoint(const CGMutablePathRef& path, const CGAffineTransform* transform, CGFloat x, CGFloat y);
void CGPathAddRect(const CGMutablePathRef& path, const CGAffineTransform* transform, CGRect rect);
void CGPathCloseSubpath(const CGMutablePathRef& path);

bool CGPathIsEmpty(const CGPathRef& path);
// The smallest rectangle holding every point of the path, control points
// included; CGRectNull for a nil or empty path.
CGRect CGPathGetBoundingBox(const CGPathRef& path);
