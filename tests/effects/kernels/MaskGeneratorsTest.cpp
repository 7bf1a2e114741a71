#include "effects/kernels/UMaskGenerators.h"

#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
    expectGreys(c,
                [](double dx, double) { return 0.2 + 0.6 * std::clamp(0.5 + (dx - 12) / (diagonal / 4), 0.0, 1.0); });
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

namespace {

// The slider values of a mask, and the formulas the mask must follow for them,
// at a point (dx, dy) from the bitmap's centre, y up.
struct MaskCase {
    const char* what;
    std::array<float, 7> s; // s1 … s7
};

// Where the point lies along a ramp: 0 at its start, 1 at its end.
double alongRamp(const std::array<float, 7>& s, double dx, double dy)
{
    const double x = dx + W / 2.0 - s[3] * W / 100.0, y = dy + H / 2.0 - s[4] * H / 100.0;
    const double turn = s[5] / 100.0 * 2 * std::numbers::pi;
    return 0.5 + (x * std::cos(turn) + y * std::sin(turn)) / (s[2] / 100.0 * diagonal);
}

// Between the two greys; a grey beyond black or white is taken as the nearer of them.
double between(const std::array<float, 7>& s, double t)
{
    const double from = std::clamp(s[0], 0.0f, 100.0f), to = std::clamp(s[1], 0.0f, 100.0f);
    return (from + (to - from) * std::clamp(t, 0.0, 1.0)) / 100;
}

double ovalAt(const std::array<float, 7>& s, double dx, double dy)
{
    const double k = 1 + (s[6] - 50) / 100.0;
    const double x = dx + W / 2.0 - s[3] * W / 100.0, y = dy + H / 2.0 - s[4] * H / 100.0;
    const double r = std::hypot(x / k, y * k);
    const double outer = std::max(s[5] / 100.0 * diagonal, 1.0), inner = std::max(outer / 2 * s[2] / 100, 0.0);
    return between(s, (r - inner) / (outer - inner));
}

} // namespace

// Far beyond the sliders' range (a hundred times it), each mask still follows its formula.
TEST(MaskGenerators, FollowTheirFormulasFarBeyondTheSliders)
{
    const MaskCase ramps[]{
        {"a negative length runs the ramp backwards", {0, 100, -1000, 50, 50, 0, 0}},
        {"a short negative length", {10, 90, -60, 50, 50, 0, 0}},
        {"a centre far to the left of a long ramp", {0, 100, 10000, -3000, 50, 0, 0}},
        {"a centre far above", {0, 100, 10000, 50, 8000, 25, 0}},
        {"many turns and an eighth", {0, 100, 200, 50, 50, 9987.5f, 0}},
        {"turned backwards", {0, 100, 200, 50, 50, -10000 + 12.5f, 0}},
        {"greys beyond white and black", {-10000, 10000, 10000, 50, 50, 0, 0}},
    };
    CGContextRef c = greyMask();
    for (const MaskCase& m : ramps) {
        SCOPED_TRACE(m.what);
        const auto& s = m.s;
        UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(c, false, s[0], s[1], s[2], s[3], s[4], s[5]);
        expectGreys(c, [&](double dx, double dy) { return between(s, alongRamp(s, dx, dy)); });
        UMASKGENERATORS_COSETUPGRADIENTDUALDIRECTIONALBLEND(c, false, s[0], s[1], s[2], s[3], s[4], s[5]);
        expectGreys(c, [&](double dx, double dy) { return between(s, 1 - std::abs(2 * alongRamp(s, dx, dy) - 1)); });
    }
    const MaskCase ovals[]{
        {"a negative inner radius starts the ramp at the centre", {100, 0, -50, 50, 50, 30, 50}},
        {"an inner radius beyond the outer one turns the ramp round", {100, 0, 1000, 50, 50, 20, 50}},
        {"a centre far to the right", {100, 0, 0, 10000, 50, 10000, 50}},
        {"a centre far below", {100, 0, 50, 50, -10000, 10000, 50}},
        {"no width at all", {100, 0, 25, 50, 50, 30, -50}},
        {"mirrored and narrow", {100, 0, 0, 50, 50, 400, -10000}},
        {"wide and flat", {100, 0, 0, 50, 50, 400, 10000}},
        {"an outer radius far beyond the bitmap", {0, 100, 0, 50, 50, 10000, 50}},
    };
    for (const MaskCase& m : ovals) {
        SCOPED_TRACE(m.what);
        const auto& s = m.s;
        UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(c, false, s[0], s[1], s[2], s[3], s[4], s[5], s[6], 0);
        expectGreys(c, [&](double dx, double dy) { return ovalAt(s, dx, dy); });
    }
}

// As the blend's default ramp on a 400 × 300 picture, a thousand percent long the other way.
TEST(MaskGenerators, NegativeRampLengthGivesTheReversedRampsGreys)
{
    CGContextRef c = greyMask(400, 300);
    UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(c, false, 0, 100, -1000, 50, 50, 0);
    EXPECT_NEAR(level(c, 10, 150), 137, 1);
    EXPECT_NEAR(level(c, 390, 150), 118, 1);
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
