#include "platform/quartz/CGGradient.h"

#include <gtest/gtest.h>

namespace {

constexpr CGFloat whiteToBlack[] = {1, 1, 1, 1, 0, 0, 0, 1};

// Grey level of row 10 (the centre row) of a 21 × 21 context at column x,
// after a white-to-black ring from radius 3 to 7 about the centre over red.
int ringLevel(CGGradientDrawingOptions options, int x)
{
    CGContextRef c = CGBitmapContextCreate(nullptr, 21, 21, 8, 0, CGColorSpaceCreateDeviceRGB(),
                                           kCGImageAlphaPremultipliedFirst);
    CGBitmapContextGetQImage(c)->fill(0xFFFF0000);
    const CGGradientRef gradient =
        CGGradientCreateWithColorComponents(CGColorSpaceCreateDeviceRGB(), whiteToBlack, nullptr, 2);
    CGContextDrawRadialGradient(c, gradient, CGPointMake(10.5, 10.5), 3, CGPointMake(10.5, 10.5), 7, options);
    const QRgb p = CGBitmapContextGetQImage(c)->pixel(x, 10);
    return qRed(p) == qBlue(p) ? qBlue(p) : -1; // -1: untouched red
}

} // namespace

TEST(CGGradient, RadialRampRunsFromStartToEndCircle)
{
    const CGGradientDrawingOptions both = kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation;
    EXPECT_EQ(ringLevel(both, 10), 255) << "inside the start circle: the first colour";
    EXPECT_NEAR(ringLevel(both, 15), 128, 20) << "half way along the ramp";
    EXPECT_EQ(ringLevel(both, 20), 0) << "beyond the end circle: the last colour";
}

TEST(CGGradient, OptionsDecideWhetherTheGradientExtends)
{
    EXPECT_EQ(ringLevel(0, 10), -1);
    EXPECT_EQ(ringLevel(0, 20), -1);
    EXPECT_EQ(ringLevel(kCGGradientDrawsAfterEndLocation, 10), -1);
    EXPECT_EQ(ringLevel(kCGGradientDrawsAfterEndLocation, 20), 0);
    EXPECT_EQ(ringLevel(kCGGradientDrawsBeforeStartLocation, 10), 255);
    EXPECT_EQ(ringLevel(kCGGradientDrawsBeforeStartLocation, 20), -1);
}

TEST(CGGradient, NeedsASpaceAndColours)
{
    EXPECT_FALSE(CGGradientCreateWithColorComponents(nullptr, whiteToBlack, nullptr, 2));
    EXPECT_FALSE(CGGradientCreateWithColorComponents(CGColorSpaceCreateDeviceRGB(), whiteToBlack, nullptr, 0));
    const CGFloat greys[] = {0, 1, 1, 0.5};
    const CGFloat at[] = {0.25, 2};
    const CGGradientRef g = CGGradientCreateWithColorComponents(CGColorSpaceCreateDeviceGray(), greys, at, 2);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->stops[0].first, 0.25);
    EXPECT_EQ(g->stops[1].first, 1) << "locations are limited to 0 to 1";
    EXPECT_EQ(g->stops[1].second, QColor::fromRgbF(1, 1, 1, 0.5));
}
