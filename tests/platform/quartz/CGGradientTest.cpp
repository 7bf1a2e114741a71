/*
 * Draws white-to-black gradients over red, reads single pixels back and compares them with levels
 * worked out by hand. Two helpers do the drawing: one paints concentric circles and returns the
 * level at one column, the other paints a straight ramp and returns a whole row. Both return -1
 * where red is left, so a test can tell a black part of the gradient from a part that was not
 * painted. Further tests check what creation refuses, a ramp with no length and a possible gap
 * between the inner disc and the ring.
 */
#include "platform/quartz/CGGradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Two colours of red, green, blue and alpha. The callers that pass null locations get the first at
// 0 and the second at 1.
constexpr CGFloat whiteToBlack[] = {1, 1, 1, 1, 0, 0, 0, 1};

// Grey level of row 10 (the centre row) of a 21 × 21 context at column x,
// after a white-to-black ring from radius 3 to 7 (or the given radii) about
// the centre over red.
int ringLevel(CGGradientDrawingOptions options, int x, CGFloat startRadius = 3, CGFloat endRadius = 7)
{
    CGContextRef c =
        CGBitmapContextCreate(nullptr, 21, 21, 8, 0, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    // Red cannot come out of a grey ramp: its red and blue differ (255 and 0), while each grey has
    // them equal.
    CGBitmapContextGetQImage(c)->fill(0xFFFF0000);
    const CGGradientRef gradient =
        CGGradientCreateWithColorComponents(CGColorSpaceCreateDeviceRGB(), whiteToBlack, nullptr, 2);
    CGContextDrawRadialGradient(c, gradient, CGPointMake(10.5, 10.5), startRadius, CGPointMake(10.5, 10.5), endRadius,
                                options);
    // The centre of pixel x lies at x + 0.5 and the circles' centre at 10.5, so the distance from
    // it is |x - 10|: column 10 is at 0, column 15 at 5 and column 20 at 10.
    const QRgb p = CGBitmapContextGetQImage(c)->pixel(x, 10);
    return qRed(p) == qBlue(p) ? qBlue(p) : -1; // -1: untouched red
}

} // namespace

TEST(CGGradient, RadialRampRunsFromStartToEndCircle)
{
    const CGGradientDrawingOptions both = kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation;
    EXPECT_EQ(ringLevel(both, 10), 255) << "inside the start circle: the first colour";
    // Distance 5 between radii 3 and 7 gives t = (5 - 3) / 4 = 0.5, a level of 127.5. One pixel is
    // worth about 64 levels here, so the margin of 20 is less than a third of a pixel.
    EXPECT_NEAR(ringLevel(both, 15), 128, 20) << "half way along the ramp";
    EXPECT_EQ(ringLevel(both, 20), 0) << "beyond the end circle: the last colour";
}

// The circles then shrink from the start to the end: the extensions trade places.
TEST(CGGradient, RadialRampRunsInwardsWhenTheEndCircleLiesInsideTheStartCircle)
{
    const CGGradientDrawingOptions both = kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation;
    EXPECT_EQ(ringLevel(both, 20, 7, 3), 255) << "beyond the start circle: the first colour";
    EXPECT_NEAR(ringLevel(both, 15, 7, 3), 128, 20) << "half way along the ramp";
    EXPECT_EQ(ringLevel(both, 10, 7, 3), 0) << "inside the end circle: the last colour";
    // One option at a time: after the end fills just the inner disc and before the start just the
    // outside, the reverse of a growing ring.
    EXPECT_EQ(ringLevel(kCGGradientDrawsAfterEndLocation, 10, 7, 3), 0);
    EXPECT_EQ(ringLevel(kCGGradientDrawsAfterEndLocation, 20, 7, 3), -1);
    EXPECT_EQ(ringLevel(kCGGradientDrawsBeforeStartLocation, 10, 7, 3), -1);
    EXPECT_EQ(ringLevel(kCGGradientDrawsBeforeStartLocation, 20, 7, 3), 255);
}

TEST(CGGradient, OptionsDecideWhetherTheGradientExtends)
{
    // Distances 0 and 10 both lie off the ring from 3 to 7, so with no extension the red stays.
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
    // Grey colours take two components each, level and alpha: black at full alpha, then white at
    // half. The second location, 2, lies out of range on purpose.
    const CGFloat greys[] = {0, 1, 1, 0.5};
    const CGFloat at[] = {0.25, 2};
    const CGGradientRef g = CGGradientCreateWithColorComponents(CGColorSpaceCreateDeviceGray(), greys, at, 2);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->stops[0].first, 0.25);
    EXPECT_EQ(g->stops[1].first, 1) << "locations are limited to 0 to 1";
    EXPECT_EQ(g->stops[1].second, QColor::fromRgbF(1, 1, 1, 0.5));
}

namespace {

// Row 0 of a 20 × 3 white-to-black ramp from x = 5 to x = 15 (turned by the
// CTM when angle is not 0) over red; -1 where the red is left.
std::vector<int> rampLevels(CGGradientDrawingOptions options, CGFloat angle = 0)
{
    CGContextRef c =
        CGBitmapContextCreate(nullptr, 20, 3, 8, 0, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    CGBitmapContextGetQImage(c)->fill(0xFFFF0000);
    const CGGradientRef gradient =
        CGGradientCreateWithColorComponents(CGColorSpaceCreateDeviceRGB(), whiteToBlack, nullptr, 2);
    // The origin moves to the middle of the picture before the turn, so the ramp turns about its
    // own centre. Turned first by half a circle, the same move would take the ramp out of the
    // picture.
    CGContextTranslateCTM(c, 10, 1.5);
    CGContextRotateCTM(c, angle);
    CGContextDrawLinearGradient(c, gradient, CGPointMake(-5, 0), CGPointMake(5, 0), options);
    std::vector<int> levels;
    for (int x = 0; x < 20; ++x) {
        const QRgb p = CGBitmapContextGetQImage(c)->pixel(x, 0);
        levels.push_back(qRed(p) == qBlue(p) ? qBlue(p) : -1);
    }
    return levels;
}

} // namespace

TEST(CGGradient, LinearRampAlongItsAxisExtendedByTheOptions)
{
    const CGGradientDrawingOptions both = kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation;
    const std::vector<int> full = rampLevels(both);
    EXPECT_EQ(full[0], 255);
    EXPECT_EQ(full[19], 0);
    // At the pixel's centre t = (x + 0.5 - 5) / 10, and the level drops 25.5 for each unit of x:
    // column 5 gives 255 - 12.75 = 242.25.
    for (int x = 5; x < 15; ++x)
        EXPECT_NEAR(full[std::size_t(x)], 255 - (x + 0.5 - 5) * 25.5, 3) << x;
    const std::vector<int> none = rampLevels(0);
    EXPECT_EQ(none[2], -1);
    EXPECT_EQ(none[17], -1);
    EXPECT_NEAR(none[10], 115, 3) << "t = 0.55 at the pixel's centre";
    EXPECT_EQ(rampLevels(kCGGradientDrawsBeforeStartLocation)[17], -1);
    EXPECT_EQ(rampLevels(kCGGradientDrawsAfterEndLocation)[17], 0);
    // Turned half round, the ramp runs from black on the left to white.
    const std::vector<int> turned = rampLevels(both, M_PI);
    EXPECT_EQ(turned[0], 0);
    EXPECT_EQ(turned[19], 255);
}

TEST(CGGradient, LinearWithoutAxisPaintsNothing)
{
    CGContextRef c = CGBitmapContextCreate(nullptr, 4, 4, 8, 0, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone);
    const CGGradientRef gradient =
        CGGradientCreateWithColorComponents(CGColorSpaceCreateDeviceRGB(), whiteToBlack, nullptr, 2);
    // Start and end coincide, so there is no direction to run along. Even with both extensions
    // asked for (3 is the two options together), the pixels must stay black.
    CGContextDrawLinearGradient(c, gradient, CGPointMake(2, 2), CGPointMake(2, 2), 3);
    EXPECT_EQ(CGBitmapContextGetQImage(c)->pixelColor(1, 1), QColor(Qt::black));
    // Has no expectation of its own: the call with a null context just has to return.
    CGContextDrawLinearGradient(nullptr, gradient, CGPointMake(0, 0), CGPointMake(2, 2), 3);
}

TEST(CGGradient, RadialLeavesNoSeamAtTheStartCircle)
{
    // One grey from start to end, over black: any darker pixel is a seam.
    CGContextRef c = CGBitmapContextCreate(nullptr, 15, 15, 8, 0, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone);
    const CGFloat white[] = {1, 1, 1, 1};
    const CGGradientRef gradient =
        CGGradientCreateWithColorComponents(CGColorSpaceCreateDeviceGray(), white, nullptr, 2);
    // The unequal scale puts the centre at (7.5, 7.5), the middle of the picture, and turns the
    // start circle into an ellipse with half axes 4.95 and 2.475. Its edge therefore cuts through
    // pixels, where a disc and a ring drawn apart could leave a partly covered one.
    CGContextScaleCTM(c, 1.5, 0.75);
    CGContextDrawRadialGradient(c, gradient, CGPointMake(5, 10), 3.3, CGPointMake(5, 10), 6, 3);
    const QImage& image = *CGBitmapContextGetQImage(c);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_EQ(image.constScanLine(y)[x], 255) << x << ", " << y;
}
