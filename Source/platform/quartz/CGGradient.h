#pragma once
// Colour gradients and their drawing into a context.

#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"

#include <QColor>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct CGGradient {
    std::vector<std::pair<CGFloat, QColor>> stops; // by location (0 to 1), colour
};
using CGGradientRef = std::shared_ptr<const CGGradient>;

using CGGradientDrawingOptions = std::uint32_t;
inline constexpr CGGradientDrawingOptions kCGGradientDrawsBeforeStartLocation = 1;
inline constexpr CGGradientDrawingOptions kCGGradientDrawsAfterEndLocation = 2;

// count colours, each the space's components followed by alpha; locations null
// spaces them evenly from 0 to 1. Nil for a nil space or no colours.
CGGradientRef CGGradientCreateWithColorComponents(const CGColorSpaceRef& space, const CGFloat* components,
                                                  const CGFloat* locations, std::size_t count);
inline void CGGradientRelease(CGGradientRef& gradient) { gradient.reset(); }

// Paints the lines across the axis from startPoint to endPoint over the clip
// area, in user space; the options extend the first colour before the start and
// the last after the end. A zero-length axis paints nothing.
void CGContextDrawLinearGradient(CGContext* c, const CGGradientRef& gradient, CGPoint startPoint, CGPoint endPoint,
                                 CGGradientDrawingOptions options);

// Paints the circles from the start circle to the end circle over the clip area,
// in user space. Without kCGGradientDrawsBeforeStartLocation nothing is painted
// inside the start circle, without kCGGradientDrawsAfterEndLocation nothing
// outside the end circle (exact when one circle lies inside the other, either
// way round).
void CGContextDrawRadialGradient(CGContext* c, const CGGradientRef& gradient, CGPoint startCenter, CGFloat startRadius,
                                 CGPoint endCenter, CGFloat endRadius, CGGradientDrawingOptions options);
