// Rendering in bands: every filter gives the same pixels in bands as in one
// piece, at neutral settings leaves even translucent pictures as they were,
// and copes with pictures one pixel wide; the wide blur keeps its σ.

#include "platform/coreimage/CIBlur.h"
#include "platform/coreimage/CIColorSpace.h"
#include "platform/coreimage/CIContext.h"
#include "platform/coreimage/CIFilter.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace testsupport;

namespace {

struct FilterCase {
    const char* name;
    CIValueMap inputs;
};

CIValue vec(double x, double y) { return CIVector{x, y, 0, 0}; }

// Every filter, with settings that change a small picture and reach across bands.
std::vector<FilterCase> everyFilter()
{
    const CIValue c = vec(20, 14);
    const CIImageRef map =
        CIImage::imageWithCGImage(CGImageCreateWithQImage(gradientImage(47, 33).mirrored(true, false)));
    return {
        {"CIColorControls", {{"inputSaturation", 1.4}, {"inputBrightness", 0.1}, {"inputContrast", 1.3}}},
        {"CIExposureAdjust", {{"inputEV", 0.7}}},
        {"CIGammaAdjust", {{"inputPower", 0.6}}},
        {"CIHueAdjust", {{"inputAngle", 1.0}}},
        {"CIWhitePointAdjust", {{"inputColor", CIColor{0.9, 0.7, 0.5, 1}}}},
        {"CIFalseColor", {}},
        {"CIColorMonochrome", {}},
        {"CIColorPosterize", {}},
        {"CISepiaTone", {}},
        {"CIHeightFieldFromMask", {{"inputRadius", 6.0}}},
        {"CIGaussianBlur", {{"inputRadius", 3.0}}},
        {"CIGaussianBlur", {{"inputRadius", 10.0}}},
        {"CIMotionBlur", {{"inputRadius", 6.0}, {"inputAngle", 1.0}}},
        {"CIZoomBlur", {{"inputCenter", c}, {"inputAmount", 9.0}}},
        {"CINoiseReduction", {{"inputNoiseLevel", 0.05}, {"inputSharpness", 1.0}}},
        {"CISharpenLuminance", {{"inputSharpness", 1.0}}},
        {"CIUnsharpMask", {{"inputRadius", 9.0}, {"inputIntensity", 2.0}}},
        {"CIComicEffect", {}},
        {"CICrystallize", {{"inputCenter", c}, {"inputRadius", 4.0}}},
        {"CIPointillize", {{"inputCenter", c}, {"inputRadius", 3.0}}},
        {"CIPixellate", {{"inputCenter", c}, {"inputScale", 6.0}}},
        {"CIHexagonalPixellate", {{"inputCenter", c}, {"inputScale", 7.0}}},
        {"CIBloom", {{"inputRadius", 12.0}}},
        {"CIGloom", {{"inputRadius", 4.0}}},
        {"CIEdges", {}},
        {"CILineOverlay", {{"inputThreshold", 0.02}}},
        {"CIEdgeWork", {{"inputRadius", 9.0}}},
        {"CICircularWrap", {{"inputCenter", c}, {"inputRadius", 6.0}}},
        {"CIBumpDistortion", {{"inputCenter", c}, {"inputRadius", 12.0}}},
        {"CIHoleDistortion", {{"inputCenter", c}, {"inputRadius", 5.0}}},
        {"CIBumpDistortionLinear", {{"inputCenter", c}, {"inputRadius", 8.0}, {"inputAngle", 0.5}}},
        {"CIPinchDistortion", {{"inputCenter", c}, {"inputRadius", 12.0}}},
        {"CICircleSplashDistortion", {{"inputCenter", c}, {"inputRadius", 5.0}}},
        {"CITwirlDistortion", {{"inputCenter", c}, {"inputRadius", 12.0}}},
        {"CIVortexDistortion", {{"inputCenter", c}, {"inputRadius", 12.0}}},
        {"CIKaleidoscope", {{"inputCenter", c}}},
        {"CIOpTile", {{"inputCenter", c}, {"inputWidth", 9.0}}},
        {"CIDisplacementDistortion", {{"inputDisplacementImage", map}, {"inputScale", 200.0}}},
        {"CIDotScreen", {{"inputCenter", c}}},
        {"CILineScreen", {{"inputCenter", c}}},
        {"CIHatchedScreen", {{"inputCenter", c}}},
        {"CICircularScreen", {{"inputCenter", c}}},
        {"CICMYKHalftone", {{"inputCenter", c}}},
    };
}

// The picture after the filter's output is drawn into it, in bands of bandRows (0: as the context chooses);
// the filter reads the picture itself unless given another input.
QImage drawn(const QImage& picture, const FilterCase& c, int bandRows, CIImageRef input = nullptr)
{
    CGContextRef context = contextWithImage(picture);
    const auto filter = CIFilter::filterWithName(c.name);
    EXPECT_TRUE(filter) << c.name;
    if (!filter)
        return {};
    filter->setDefaults();
    filter->setValue(input ? input : CIImage::imageWithCGImage(CGImageCreateWithQImage(picture)), "inputImage");
    for (const auto& [key, value] : c.inputs)
        filter->setValue(value, key);
    const auto ci = CIContext::contextWithCGContext(context);
    ci->setBandRows(bandRows);
    ci->drawImage(filter->outputImage(), CGPointMake(0, 0), CGRectMake(0, 0, picture.width(), picture.height()));
    return CGBitmapContextGetQImage(context)->copy();
}

} // namespace

TEST(BandRendering, BandsGiveThePixelsOfOnePiece)
{
    // 41 rows: bands of 5 and 16 rows end off the picture's height, and cut through every reach.
    const QImage pictures[] = {gradientImage(47, 41), distinctPicture(38, 41)};
    for (const FilterCase& c : everyFilter())
        for (const QImage& picture : pictures) {
            const QImage whole = drawn(picture, c, 1 << 20);
            for (const int rows : {5, 16, 0})
                EXPECT_EQ(maxChannelDifference(drawn(picture, c, rows), whole), 0) << c.name << " in bands of " << rows;
        }
}

TEST(BandRendering, NeutralSettingsLeaveATranslucentPictureAsItWas)
{
    const QImage picture = gradientImage(47, 33);
    const CIImageRef flat = CIImage::imageWithCGImage(CGImageCreateWithQImage(solidImage(47, 33, qRgb(90, 90, 90))));
    const CIValue c = vec(20, 14);
    const FilterCase neutral[] = {
        {"CIColorControls", {}},
        {"CIExposureAdjust", {}},
        {"CIGammaAdjust", {}},
        {"CIHueAdjust", {}},
        {"CIWhitePointAdjust", {}},
        {"CISepiaTone", {{"inputIntensity", 0.0}}},
        {"CIColorMonochrome", {{"inputIntensity", 0.0}}},
        {"CIGaussianBlur", {{"inputRadius", 0.0}}},
        {"CIMotionBlur", {{"inputRadius", 0.0}}},
        {"CIZoomBlur", {{"inputAmount", 0.0}}},
        {"CIUnsharpMask", {{"inputIntensity", 0.0}}},
        {"CISharpenLuminance", {{"inputSharpness", 0.0}}},
        {"CINoiseReduction", {{"inputNoiseLevel", 0.0}, {"inputSharpness", 0.0}}},
        {"CIBloom", {{"inputIntensity", 0.0}}},
        {"CIGloom", {{"inputIntensity", 0.0}}},
        {"CIPixellate", {{"inputScale", 1.0}}},
        {"CIBumpDistortion", {{"inputCenter", c}, {"inputScale", 0.0}}},
        {"CIPinchDistortion", {{"inputCenter", c}, {"inputScale", 0.0}}},
        {"CITwirlDistortion", {{"inputCenter", c}, {"inputAngle", 0.0}}},
        {"CICircleSplashDistortion", {{"inputCenter", c}, {"inputRadius", 0.0}}},
        {"CIOpTile", {{"inputCenter", c}, {"inputScale", 1.0}}},
        {"CIDisplacementDistortion", {{"inputDisplacementImage", flat}, {"inputScale", 1e4}}},
    };
    for (const FilterCase& c : neutral)
        EXPECT_EQ(maxChannelDifference(drawn(picture, c, 0), picture), 0) << c.name;
}

TEST(BandRendering, PicturesOnePixelAcrossOrHigh)
{
    // Nothing falls over, and the pixels stay well-formed.
    const QImage pictures[] = {gradientImage(1, 1), gradientImage(1, 40000), gradientImage(40000, 1)};
    for (const QImage& picture : pictures)
        for (const FilterCase& c : everyFilter()) {
            const QImage out = drawn(picture, c, 0);
            ASSERT_EQ(out.size(), picture.size()) << c.name;
            EXPECT_TRUE(colourWithinAlpha(out)) << c.name << " on " << picture.width() << " x " << picture.height();
        }
}

TEST(BandRendering, WideBlurMatchesTheGaussianOfItsSigmaOnAStep)
{
    // A black-to-white step across a wide picture; the least-squares erf through the blurred
    // row (in the working space) has the stated σ within 1 %.
    for (const double sigma : {5.0, 10.0, 25.5, 60.0}) {
        const int w = 600, half = w / 2;
        QImage step = solidImage(w, 3, qRgb(0, 0, 0));
        for (int y = 0; y < 3; ++y)
            for (int x = half; x < w; ++x)
                step.setPixel(x, y, qRgb(255, 255, 255));
        const CIBitmap band = CIImage::imageWithCGImage(CGImageCreateWithQImage(step))
                                  ->render(QRect(-CIBlurReach(sigma), -CIBlurReach(sigma), w + 2 * CIBlurReach(sigma),
                                                 3 + 2 * CIBlurReach(sigma)));
        // The row is away from the picture's left and right ends, and its neighbours above and below
        // count: normalising by the coverage leaves the step alone.
        const CIBitmap blurred = CIBlurredWithin(band, QRect(0, 1, w, 1), sigma);
        const auto misfit = [&](double s) {
            double sum = 0;
            for (int x = half - 4 * int(sigma); x < half + 4 * int(sigma); ++x) {
                const double model = 0.5 * (1 + std::erf((x + 0.5 - half) / (s * std::numbers::sqrt2)));
                sum += (blurred.at(x, 1).r - model) * (blurred.at(x, 1).r - model);
            }
            return sum;
        };
        double best = sigma, least = misfit(sigma);
        for (double s = 0.95 * sigma; s <= 1.05 * sigma; s += sigma / 2000)
            if (misfit(s) < least)
                least = misfit(s), best = s;
        EXPECT_NEAR(best / sigma, 1, 0.01) << sigma;
    }
}

TEST(BandRendering, BlurReadsAPictureAsItsLeafRendersIt)
{
    // The blur of a picture straight from its rows gives the pixels and coverage of the blur of its rendered band,
    // although it skips the transparent surround: areas inside, across the edges, cutting through the reach, beside
    // the picture and beyond its reach; pictures narrower than the reach and of one pixel.
    const QImage pictures[] = {gradientImage(47, 41), distinctPicture(38, 41),
                               gradientImage(47, 41).convertToFormat(QImage::Format_Grayscale8), gradientImage(3, 60),
                               gradientImage(1, 1)};
    const QRect areas[] = {QRect(5, 6, 30, 20), QRect(-20, -3, 90, 50), QRect(-5, 17, 60, 6), QRect(50, -30, 25, 12),
                           QRect(400, 30, 9, 9)};
    for (const QImage& picture : pictures)
        for (const double sigma : {3.0, 10.0, 20.0, 107.0})
            for (const QRect area : areas) {
                const int reach = CIBlurReach(sigma);
                const CIImageRef leaf = CIImage::imageWithCGImage(CGImageCreateWithQImage(picture));
                const CIBitmap rendered =
                    CIBlurred(leaf->render(area.adjusted(-reach, -reach, reach, reach)), area, sigma);
                const CIBitmap read = CIBlurredPicture(picture, area, sigma);
                int differing = 0;
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x) {
                        const CIPixel p = rendered.at(x, y), q = read.at(x, y);
                        differing += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a
                                     || rendered.coverage(x, y) != read.coverage(x, y);
                    }
                EXPECT_EQ(differing, 0) << "σ " << sigma << " over " << area.x() << ", " << area.y() << " of a "
                                        << (picture.format() == QImage::Format_Grayscale8 ? "grey" : "colour")
                                        << " picture";
            }
}

TEST(BandRendering, BloomAndGloomReadAPictureAsTheyReadItsRenderedBand)
{
    // A picture's copies are blurred straight from its rows; held as a bitmap it takes the route of any other input.
    const QImage pictures[] = {gradientImage(47, 41), distinctPicture(38, 41),
                               gradientImage(47, 41).convertToFormat(QImage::Format_Grayscale8)};
    for (const QImage& picture : pictures) {
        const CIImageRef leaf = CIImage::imageWithCGImage(CGImageCreateWithQImage(picture));
        const CIImageRef held = CIImage::imageWithBitmap(leaf->render(QRect(0, 0, picture.width(), picture.height())));
        for (const char* name : {"CIBloom", "CIGloom"})
            for (const double radius : {3.0, 20.0, 107.0}) {
                const FilterCase c{name, {{"inputRadius", radius}, {"inputIntensity", 0.8}}};
                EXPECT_EQ(maxChannelDifference(drawn(picture, c, 16), drawn(picture, c, 16, held)), 0)
                    << name << " " << radius << " on a " << picture.width() << " x " << picture.height() << " "
                    << (picture.format() == QImage::Format_Grayscale8 ? "grey" : "colour") << " picture";
            }
    }
}
