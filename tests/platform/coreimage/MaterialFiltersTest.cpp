/*
 * Draws CIShadedMaterial over small pictures and checks which part of the shading image the
 * surface's slope picks. The picture's grey levels act as heights: flat pictures should take the
 * shading's centre, while ramps should take the side they face. The helpers build the ramps and
 * two-coloured shadings, and one of them runs the filter and returns the bitmap it was drawn into.
 * The last test looks at the filter's output directly, without drawing.
 */
#include "platform/coreimage/CIContext.h"
#include "platform/coreimage/CIFilter.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255), kGreen = qRgb(0, 255, 0), kGrey = qRgb(90, 90, 90);

// The picture after the shaded material's output is drawn over it.
QImage shaded(const QImage& picture, const QImage& shading, double scale)
{
    CGContextRef context = contextWithImage(picture);
    const auto filter = CIFilter::filterWithName("CIShadedMaterial");
    EXPECT_TRUE(filter);
    // EXPECT_TRUE records the failure but carries on, so a missing filter has to return here, with
    // a null image, before it is dereferenced.
    if (!filter)
        return {};
    filter->setDefaults();
    filter->setValue(CIImage::imageWithCGImage(CGBitmapContextCreateImage(context)), "inputImage");
    filter->setValue(CIImage::imageWithCGImage(CGImageCreateWithQImage(shading)), "inputShadingImage");
    filter->setValue(scale, "inputScale");
    CIContext::contextWithCGContext(context)->drawImage(filter->outputImage(), CGPointMake(0, 0),
                                                        CGRectMake(0, 0, picture.width(), picture.height()));
    return CGBitmapContextGetQImage(context)->copy();
}

// A 64 × 64 shading of two halves: left and right, or (across) bottom and top.
QImage halves(QRgb first, QRgb second, bool across)
{
    // Image rows count from the top, so with across the second colour fills the upper half and the
    // first stays below.
    QImage shading = solidImage(64, 64, first);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (across ? y < 32 : x >= 32)
                shading.setPixel(x, y, second);
    return shading;
}

// Grey levels rising along x (or, with upward, along y towards the top), by step a pixel.
QImage ramp(int from, int step, bool upward)
{
    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Row 15 is the bottom one, so an upward ramp starts there: from 40 by 10 it reaches
            // 190 in the top row.
            const int level = from + step * (upward ? 15 - y : x);
            picture.setPixel(x, y, qRgb(level, level, level));
        }
    return picture;
}

} // namespace

TEST(MaterialFilters, AFlatPictureTakesTheShadingsCentreColourAtAnyDepth)
{
    // Only the four pixels about the centre are green.
    QImage shading = solidImage(64, 64, kRed);
    // With an even side of 64 the centre is the corner shared by pixels 31 and 32, so sampling any
    // of the four, or blending them, gives pure green.
    for (int y = 31; y <= 32; ++y)
        for (int x = 31; x <= 32; ++x)
            shading.setPixel(x, y, kGreen);
    // A flat picture has no slope for the scale to magnify, so a small and a large scale must
    // agree.
    for (double scale : {0.1, 10.0}) {
        const QImage out = shaded(solidImage(9, 7, kGrey), shading, scale);
        EXPECT_EQ(maxChannelDifference(out, solidImage(9, 7, kGreen)), 0) << scale;
    }
    // A translucent picture keeps its alpha: the colour is scaled by it.
    const QImage out = shaded(solidImage(5, 5, qRgba(45, 45, 45, 128)), shading, 10);
    EXPECT_EQ(out.pixel(2, 2), qRgba(0, 128, 0, 128));
}

TEST(MaterialFilters, TheSlopeTheSurfaceFacesChoosesTheSideOfTheShading)
{
    struct Case {
        const char* what;
        QImage picture;
        QImage shading;
        QRgb expected;
    };
    // Each half is one solid colour, so these cases test the direction of the shift from the
    // centre and not its exact length.
    const Case cases[] = {
        {"falling along x faces +x: the right half", ramp(200, -10, false), halves(kRed, kBlue, false), kBlue},
        {"rising along x faces -x: the left half", ramp(40, 10, false), halves(kRed, kBlue, false), kRed},
        {"falling upwards faces +y: the upper half", ramp(200, -10, true), halves(kRed, kBlue, true), kBlue},
        {"rising upwards faces -y: the lower half", ramp(40, 10, true), halves(kRed, kBlue, true), kRed},
    };
    for (const Case& c : cases) {
        const QImage out = shaded(c.picture, c.shading, 10);
        // Inside, away from the repeated border.
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 14; ++x)
                ASSERT_EQ(out.pixel(x, y), c.expected) << c.what << " at " << x << "," << y;
    }
}

TEST(MaterialFilters, WithoutAShadingImageThePictureStays)
{
    // Only the picture is set after the defaults, so the null output also shows that the defaults
    // bring no shading image.
    const QImage picture = distinctPicture();
    CGContextRef context = contextWithImage(picture);
    const auto filter = CIFilter::filterWithName("CIShadedMaterial");
    ASSERT_TRUE(filter);
    filter->setDefaults();
    filter->setValue(CIImage::imageWithCGImage(CGBitmapContextCreateImage(context)), "inputImage");
    EXPECT_EQ(filter->outputImage(), nullptr);
}
