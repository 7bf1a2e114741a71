#include "effects/kernels/UMaskGenerators.h"

#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

constexpr int W = 48, H = 20;

CGContextRef greyMask(int width = W, int height = H)
{
    return CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, width, height), true);
}

int level(CGContext* c, int x, int row) { return CGBitmapContextGetQImage(c)->constScanLine(row)[x]; }

// Compares every pixel with the expected grey (0 to 1) at the pixel's centre,
// given in y-up coordinates from the bitmap's centre.
void expectGreys(CGContext* c, const std::function<double(double dx, double dy)>& expected, int tolerance = 2)
{
    const int w = int(CGBitmapContextGetWidth(c)), h = int(CGBitmapContextGetHeight(c));
    int worst = 0, worstX = 0, worstRow = 0;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const double want = 255 * std::clamp(expected(x + 0.5 - w / 2.0, h / 2.0 - row - 0.5), 0.0, 1.0);
            const int off = int(std::abs(level(c, x, row) - want));
            if (off > worst)
                worst = off, worstX = x, worstRow = row;
        }
    EXPECT_LE(worst, tolerance) << "at column " << worstX << ", row " << worstRow << " (0 at the top)";
}

const double diagonal = std::sqrt(W * W + H * H);

} // namespace

TEST(MaskGenerators, LinearRampAcrossTheDiagonal)
{
    CGContextRef c = greyMask();
    UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(c, false, 0, 100, 100, 50, 50, 0);
    // Black D / 2 left of the centre, white D / 2 right of it, mid-grey on the centre line.
    expectGreys(c, [](double dx, double) { return 0.5 + dx / diagonal; });

    UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(c, true, 0, 100, 100, 50, 50, 0);
    expectGreys(c, [](double dx, double) { return 0.5 - dx / diagonal; });

    UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(c, false, 0, 100, 100, 50, 50, 25);
    expectGreys(c, [](double, double dy) { return 0.5 + dy / diagonal; });
    EXPECT_LT(level(c, 5, H - 1), level(c, 5, 0)) << "a quarter turn runs from the bottom up";
}

TEST(MaskGenerators, LinearRampMovedShortenedAndOfOtherGreys)
{
    CGContextRef c = greyMask();
    // Centre 12 pixels right of the middle, ramp D / 4 long, from 20 % to 80 % grey.
    UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(c, false, 20, 80, 25, 75, 50, 0);
    expectGreys(c, [](double dx, double) { return 0.2 + 0.6 * std::clamp(0.5 + (dx - 12) / (diagonal / 4), 0.0, 1.0); });
    EXPECT_EQ(level(c, 0, 0), 51);
    EXPECT_EQ(level(c, W - 1, 0), 204);
    // No length at all: a hard edge at the centre, not an empty mask.
    UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(c, false, 0, 100, 0, 50, 50, 0);
    EXPECT_EQ(level(c, W / 2 - 1, 3), 0);
    EXPECT_EQ(level(c, W / 2, 3), 255);
}

TEST(MaskGenerators, BandIsLightestOnItsMiddleLine)
{
    CGContextRef c = greyMask();
    UMASKGENERATORS_COSETUPGRADIENTDUALDIRECTIONALBLEND(c, false, 0, 100, 100, 50, 50, 0);
    expectGreys(c, [](double dx, double) { return 1 - std::abs(dx) / (diagonal / 2); });
    // A narrower band: black from D / 8 on both sides.
    UMASKGENERATORS_COSETUPGRADIENTDUALDIRECTIONALBLEND(c, false, 0, 100, 25, 50, 50, 0);
    expectGreys(c, [](double dx, double) { return 1 - std::abs(dx) / (diagonal / 8); });
    EXPECT_EQ(level(c, 0, 0), 0);
    UMASKGENERATORS_COSETUPGRADIENTDUALDIRECTIONALBLEND(c, true, 0, 100, 25, 50, 50, 0);
    expectGreys(c, [](double dx, double) { return std::abs(dx) / (diagonal / 8); });
}

TEST(MaskGenerators, OvalRingsAndShapes)
{
    CGContextRef c = greyMask();
    // Outer radius D / 2, inner half of it; a circle at s7 = 50.
    const double r = diagonal / 2;
    UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(c, false, 100, 0, 100, 50, 50, 50, 50, 0);
    expectGreys(c, [r](double dx, double dy) { return 1 - (std::hypot(dx, dy) - r / 2) / (r / 2); });
    // s7 = 100: 1.5 times as wide and two thirds as high.
    UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(c, false, 100, 0, 100, 50, 50, 50, 100, 0);
    expectGreys(c, [r](double dx, double dy) { return 1 - (std::hypot(dx / 1.5, dy * 1.5) - r / 2) / (r / 2); });
    UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(c, true, 100, 0, 100, 50, 50, 50, 100, 0);
    expectGreys(c, [r](double dx, double dy) { return (std::hypot(dx / 1.5, dy * 1.5) - r / 2) / (r / 2); });
}

TEST(MaskGenerators, OvalOfNoRadiusIsOnePixelWide)
{
    CGContextRef c = greyMask(9, 9);
    UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(c, false, 100, 0, 0, 50, 50, 0, 50, 0);
    for (int row = 0; row < 9; ++row)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(level(c, x, row), x == 4 && row == 4 ? 255 : 0) << x << ", " << row;
}

TEST(MaskGenerators, ValuesThatAreNotFiniteLeaveTheContextAsItWas)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    CGContextRef c = greyMask();
    CGBitmapContextGetQImage(c)->fill(77);
    for (const float bad : {nan, inf, -inf}) {
        UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(c, false, 0, 100, bad, 50, 50, 0);
        UMASKGENERATORS_COSETUPGRADIENTDUALDIRECTIONALBLEND(c, false, 0, 100, 25, 50, 50, bad);
        UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(c, false, 100, 0, bad, 50, 50, 30, 50, 0);
        UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(c, false, 100, 0, 25, 50, 50, bad, 50, 0);
        UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(c, false, 100, 0, 25, 50, 50, 30, bad, 0);
    }
    for (int row = 0; row < H; ++row)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(level(c, x, row), 77) << x << ", " << row;
}

TEST(MaskGenerators, NilContextIsLeftAlone)
{
    UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(nullptr, false, 0, 100, 100, 50, 50, 0);
    UMASKGENERATORS_COSETUPGRADIENTDUALDIRECTIONALBLEND(nullptr, false, 0, 100, 100, 50, 50, 0);
    UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(nullptr, false, 0, 100, 100, 50, 50, 0, 50, 0);
}
