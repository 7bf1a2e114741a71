#include "effects/kernels/UMaskGenerators.h"

#include "effects/kernels/fxUtils.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGradient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr CGGradientDrawingOptions kExtendBothWays =
    kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation;

// Evenly spaced grey stops (percent of white), each opaque.
CGGradientRef greyGradient(std::initializer_list<float> greys)
{
    std::vector<CGFloat> components;
    for (float grey : greys)
        components.insert(components.end(), {grey / 100.0, 1.0});
    return CGGradientCreateWithColorComponents(CGColorSpaceCreateDeviceGray(), components.data(), nullptr,
                                               greys.size());
}

void drawRamp(CGContext* context, const CGGradientRef& gradient, float length, float s4, float s5, float s6)
{
    const CGFloat w = CGFloat(CGBitmapContextGetWidth(context)), h = CGFloat(CGBitmapContextGetHeight(context));
    const CGFloat diagonal = std::sqrt(w * w + h * h);
    // A ramp of no length is the hard edge that ever shorter ramps approach; a
    // negative length runs it the other way.
    const CGFloat half = std::max(std::abs(length / 100.0 * diagonal), 1.0 / 1024) / 2 * (length < 0 ? -1 : 1);
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, s4 * w / 100, s5 * h / 100);
    CGContextRotateCTM(context, s6 / 100.0 * 2 * std::numbers::pi);
    CGContextDrawLinearGradient(context, gradient, CGPointMake(-half, 0), CGPointMake(half, 0), kExtendBothWays);
    CGContextFlush(context);
    CGContextRestoreGState(context);
}

} // namespace

void UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(CGContext* context, bool invert, float s1, float s2, float s3, float s4,
                                               float s5, float s6)
{
    if (!context || !fxFinite(s1, s2, s3, s4, s5, s6))
        return;
    if (invert)
        std::swap(s1, s2);
    drawRamp(context, greyGradient({s1, s2}), s3, s4, s5, s6);
}

void UMASKGENERATORS_COSETUPGRADIENTDUALDIRECTIONALBLEND(CGContext* context, bool invert, float s1, float s2, float s3,
                                                         float s4, float s5, float s6)
{
    if (!context || !fxFinite(s1, s2, s3, s4, s5, s6))
        return;
    if (invert)
        std::swap(s1, s2);
    drawRamp(context, greyGradient({s1, s2, s1}), s3, s4, s5, s6);
}

void UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(CGContext* context, bool invert, float s1, float s2, float s3, float s4,
                                              float s5, float s6, float s7, float /*s8*/)
{
    if (!context || !fxFinite(s1, s2, s3, s4, s5, s6, s7))
        return;
    if (invert)
        std::swap(s1, s2);
    const auto w = std::int64_t(CGBitmapContextGetWidth(context)), h = std::int64_t(CGBitmapContextGetHeight(context));
    // The squares are whole numbers; 64 bits, as 32 would overflow past 46340 pixels a side.
    const CGFloat diagonal = std::sqrt(CGFloat(w * w + h * h));
    const CGFloat outer = std::max(s6 / 100.0 * diagonal, 1.0);
    // An inner radius below zero has no circle: the ramp starts at the centre.
    const CGFloat inner = std::max(outer / 2 * s3 / 100, 0.0);
    const CGFloat k = 1 + (s7 - 50) / 100.0;
    CGContextSaveGState(context);
    if (k == 0) {
        // An oval of no width and endless height: every pixel lies beyond it.
        CGContextSetGrayFillColor(context, s2 / 100.0, 1);
        CGContextFillRect(context, CGRectMake(0, 0, CGFloat(w), CGFloat(h)));
    } else {
        CGContextTranslateCTM(context, s4 / 100.0 * CGFloat(w), s5 / 100.0 * CGFloat(h));
        CGContextScaleCTM(context, k, 1 / k);
        CGContextDrawRadialGradient(context, greyGradient({s1, s2}), CGPointMake(0, 0), inner, CGPointMake(0, 0), outer,
                                    kExtendBothWays);
    }
    CGContextFlush(context);
    CGContextRestoreGState(context);
}
