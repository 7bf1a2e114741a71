#include "platform/coreimage/CIColorSpace.h"
#include "platform/coreimage/CIFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

constexpr int kSide = 17;
// Pixel (8, 8) sits on the screens' centre.
const CIValue kCentre = CIVector{8.5, 8.5, 0, 0};

CIImageRef flatImage(CIPixel pixel)
{
    CIBitmap bitmap(QRect(0, 0, kSide, kSide));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            bitmap(x, y) = pixel;
    return CIImage::imageWithBitmap(std::move(bitmap));
}

CIBitmap screened(const QString& name, const CIImageRef& image, const CIValueMap& inputs)
{
    const auto filter = CIFilter::filterWithName(name);
    EXPECT_TRUE(filter) << name.toStdString();
    if (!filter)
        return {};
    filter->setDefaults();
    filter->setValue(image, "inputImage");
    for (const auto& [key, value] : inputs)
        filter->setValue(value, key);
    return filter->outputImage()->render(QRect(0, 0, kSide, kSide));
}

double shade(double tone, double spot, double sharpness)
{
    const double band = std::max(1 - sharpness, 0.001);
    return std::clamp(0.5 + (tone - (band / 2 + spot * (1 - band))) / band, 0.0, 1.0);
}

double dotSpot(double vx, double vy, double w)
{
    return 0.5 + 0.25 * (std::cos(2 * pi * vx / w) + std::cos(2 * pi * vy / w));
}

double lineSpot(double v, double w) { return 0.5 + 0.5 * std::cos(2 * pi * v / w); }

} // namespace

TEST(HalftoneFilters, ScreensCompareTheToneWithTheirSpotAtHandPickedPixels)
{
    // Linear grey 0.4 under alpha 0.5; width 8, sharpness 0.5 (a soft band of 0.5).
    const CIImageRef grey = flatImage({0.2f, 0.2f, 0.2f, 0.5f});
    const double tone = 0.4;
    struct Case {
        const char* filter;
        double angle;
        int x, y;
        double paper;
    } cases[] = {
        {"CIDotScreen", 0, 8, 8, shade(tone, 1, 0.5)},     // cell centre: full ink
        {"CIDotScreen", 0, 10, 8, shade(tone, 0.75, 0.5)}, // a quarter cell across
        {"CIDotScreen", 0, 12, 12, shade(tone, 0, 0.5)},   // cell corner: paper
        {"CILineScreen", 0, 8, 10, shade(tone, 0.5, 0.5)}, // lines run along x
        {"CILineScreen", 0, 12, 8, shade(tone, 1, 0.5)},
        {"CILineScreen", pi / 2, 12, 8, shade(tone, 0, 0.5)}, // turned a quarter: along y
        {"CILineScreen", pi / 2, 8, 12, shade(tone, 1, 0.5)},
        {"CIHatchedScreen", 0, 10, 12, std::min(shade(tone, 0, 0.5), shade(2 * tone, 0.5, 0.5))},
        {"CIHatchedScreen", 0, 12, 10, std::min(shade(tone, 0.5, 0.5), shade(2 * tone, 0, 0.5))},
        {"CICircularScreen", 0, 11, 12, shade(tone, lineSpot(5, 8), 0.5)}, // 5 px out: between rings
        {"CICircularScreen", 0, 8, 16, shade(tone, 1, 0.5)},               // 8 px out: on a ring
    };
    for (const Case& c : cases) {
        const CIBitmap out =
            screened(c.filter, grey,
                     {{"inputCenter", kCentre}, {"inputWidth", 8.0}, {"inputAngle", c.angle}, {"inputSharpness", 0.5}});
        const CIPixel p = out.at(c.x, c.y);
        const std::string where = std::string(c.filter) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_NEAR(p.r, c.paper * 0.5, 1e-5) << where;
        EXPECT_EQ(p.r, p.g) << where;
        EXPECT_EQ(p.r, p.b) << where;
        EXPECT_EQ(p.a, 0.5f) << where;
    }
}

TEST(HalftoneFilters, SharpScreensAreBlackAndWhiteAndWidthIsKeptFromZero)
{
    // Full sharpness: ink where the spot is above the tone, paper below it.
    const CIImageRef grey = flatImage({0.5f, 0.5f, 0.5f, 1});
    const CIBitmap hard =
        screened("CIDotScreen", grey, {{"inputCenter", kCentre}, {"inputWidth", 8.0}, {"inputSharpness", 1.0}});
    EXPECT_EQ(hard.at(8, 8).r, 0.0f);
    EXPECT_EQ(hard.at(12, 12).r, 1.0f);
    // A width below one pixel is taken as one, never a division by zero.
    for (const char* name : {"CIDotScreen", "CILineScreen", "CIHatchedScreen", "CICircularScreen", "CICMYKHalftone"}) {
        const CIBitmap out = screened(name, grey, {{"inputCenter", kCentre}, {"inputWidth", 0.0}});
        for (int x = 0; x < kSide; ++x)
            ASSERT_TRUE(std::isfinite(out.at(x, 3).r) && std::isfinite(out.at(x, 3).b)) << name;
    }
}

TEST(HalftoneFilters, CmykHalftoneSeparatesAndPrintsItsInksOnWhite)
{
    const CIValueMap screen{
        {"inputCenter", kCentre}, {"inputWidth", 8.0}, {"inputAngle", 0.0}, {"inputSharpness", 0.5}};
    // Neutral grey with full replacement and removal is printed in black alone, at 45°.
    CIValueMap blackOnly = screen;
    blackOnly["inputGCR"] = 1.0;
    blackOnly["inputUCR"] = 1.0;
    const CIBitmap grey = screened("CICMYKHalftone", flatImage({0.5f, 0.5f, 0.5f, 1}), blackOnly);
    const CIPixel p = grey.at(10, 8); // (2, 0) from the centre, turned back 45°: (√2, −√2)
    const double black = shade(0.5, dotSpot(std::sqrt(2.0), -std::sqrt(2.0), 8), 0.5);
    EXPECT_NEAR(p.r, black, 1e-5);
    EXPECT_NEAR(p.g, black, 1e-5);
    EXPECT_NEAR(p.b, black, 1e-5);
    // Pure red without replacement: cyan (15°) prints nothing, magenta (75°) and yellow (0°) fully,
    // black (45°) nothing; each ink leaves the paper its shade allows.
    CIValueMap noBlack = screen;
    noBlack["inputGCR"] = 0.0;
    const CIBitmap red = screened("CICMYKHalftone", flatImage({1, 0, 0, 1}), noBlack);
    const auto paper = [](double ink, double degrees) {
        const double t = -degrees * pi / 180; // pixel (12, 12) lies at (4, 4) from the centre
        return shade(1 - ink, dotSpot(4 * std::cos(t) - 4 * std::sin(t), 4 * std::sin(t) + 4 * std::cos(t), 8), 0.5);
    };
    const CIPixel q = red.at(12, 12);
    EXPECT_NEAR(q.r, paper(0, 15) * paper(0, 45), 1e-5);
    EXPECT_NEAR(q.g, paper(1, 75) * paper(0, 45), 1e-5);
    EXPECT_NEAR(q.b, paper(1, 0) * paper(0, 45), 1e-5);
    EXPECT_EQ(paper(1, 0), 0); // full yellow covers even its cell's corner
}

TEST(HalftoneFilters, WhiteStaysPaperBlackStaysInkAndNoSharpnessLeavesTheTone)
{
    for (const char* name : {"CIDotScreen", "CILineScreen", "CIHatchedScreen", "CICircularScreen", "CICMYKHalftone"}) {
        // The centre on a pixel centre puts cell centres and corners right on pixels.
        const CIValueMap inputs{{"inputCenter", kCentre}, {"inputWidth", 4.0}, {"inputGCR", 1.0}, {"inputUCR", 1.0}};
        const CIBitmap white = screened(name, flatImage({1, 1, 1, 1}), inputs);
        const CIBitmap black = screened(name, flatImage({0, 0, 0, 1}), inputs);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Within float rounding of the luminance weights, far below one device level.
                const CIPixel w = white.at(x, y), b = black.at(x, y);
                ASSERT_NEAR(w.r + w.g + w.b, 3, 1e-4) << name << " " << x << "," << y;
                ASSERT_EQ(b.r + b.g + b.b, 0) << name << " " << x << "," << y;
            }
    }
    CIValueMap soft{{"inputCenter", kCentre}, {"inputSharpness", 0.0}};
    const CIBitmap grey = screened("CILineScreen", flatImage({0.3f, 0.3f, 0.3f, 1}), soft);
    for (int y = 0; y < kSide; ++y)
        ASSERT_NEAR(grey.at(5, y).r, 0.3f, 1e-6) << y;
}
