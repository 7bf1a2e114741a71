/*
 * Checks the blend modes that mix the colour channels with one another, by drawing on small
 * bitmaps and reading pixels back. Most cases go through drawnPixel, which lays one solid image
 * over a solid backdrop; expectNear then allows for rounding. The remaining tests cover clipping,
 * clearing and grey bitmaps, where the mode must not reach beyond the painted area or must have no
 * effect.
 */
#include "platform/quartz/CGBlendModes.h"

#include "platform/quartz/CGContext.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The fill writes the raw pixel value past the graphics state, so a translucent backdrop has to be
// given premultiplied.
CGContextRef filledContext(QRgb backdrop, int width = 4, int height = 3)
{
    CGContextRef c = CGBitmapContextCreate(nullptr, std::size_t(width), std::size_t(height), 8, 0,
                                           CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    CGBitmapContextGetQImage(c)->fill(backdrop);
    return c;
}

CGImageRef solid(QRgb colour)
{
    QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return CGImageCreateWithQImage(image);
}

QRgb drawnPixel(QRgb backdrop, QRgb source, CGBlendMode mode, CGFloat alpha = 1)
{
    CGContextRef c = filledContext(backdrop);
    CGContextSetBlendMode(c, mode);
    CGContextSetAlpha(c, alpha);
    // The 2 × 2 source is stretched over the whole 4 × 3 bitmap; being of one colour, it gives the
    // same value wherever it is sampled.
    CGContextDrawImage(c, CGRectMake(0, 0, 4, 3), solid(source));
    return CGBitmapContextGetQImage(c)->pixel(1, 1);
}

void expectNear(QRgb actual, QRgb expected, const char* what)
{
    // The worst of the four channels decides, and one level is left for rounding.
    auto off = [&](int (*channel)(QRgb)) { return std::abs(channel(actual) - channel(expected)); };
    EXPECT_LE(std::max({off(qAlpha), off(qRed), off(qGreen), off(qBlue)}), 1)
        << what << ": got " << std::hex << actual << ", expected " << expected;
}

} // namespace

TEST(CGBlendModes, NonSeparableModesFollowThePdfRules)
{
    constexpr QRgb backdrop = 0xFFC86432; // (200, 100, 50): luminosity 124.5
    struct Case {
        const char* what;
        QRgb backdrop, source;
        CGBlendMode mode;
        CGFloat alpha;
        // Worked for the half alpha case: the backdrop's luminosity is 0.3·200 + 0.59·100 +
        // 0.11·50 = 124.5, so black's hue gives grey 124.5. Half way from (200, 100, 50) to it
        // lies (162, 112, 87), which is A27057.
        QRgb expected;
    } cases[] = {
        {"hue of black keeps only the backdrop's luminosity", backdrop, 0xFF000000, kCGBlendModeHue, 1, 0xFF7C7C7C},
        {"half alpha goes half way", backdrop, 0xFF000000, kCGBlendModeHue, 0.5, 0xFFA27057},
        {"hue of a grey is grey as well", 0xFF102030, 0xFF808080, kCGBlendModeHue, 1, 0xFF1D1D1D},
        {"saturation of a grey removes the colour", backdrop, 0xFF808080, kCGBlendModeSaturation, 1, 0xFF7C7C7C},
        {"colour of a grey gives that grey at the backdrop's luminosity", backdrop, 0xFF404040, kCGBlendModeColor, 1,
         0xFF7C7C7C},
        {"colour keeps the backdrop's luminosity", 0xFF808080, 0xFFFF0000, kCGBlendModeColor, 1, 0xFFFF4A4A},
        {"luminosity of white is white", backdrop, 0xFFFFFFFF, kCGBlendModeLuminosity, 1, 0xFFFFFFFF},
        {"luminosity of the backdrop itself changes nothing", backdrop, backdrop, kCGBlendModeLuminosity, 1, backdrop},
        {"over a transparent backdrop the source shows as it is", 0x00000000, 0xFF336699, kCGBlendModeHue, 1,
         0xFF336699},
        {"a transparent source changes nothing", backdrop, 0x00000000, kCGBlendModeLuminosity, 1, backdrop},
    };
    for (const Case& c : cases)
        expectNear(drawnPixel(c.backdrop, c.source, c.mode, c.alpha), c.expected, c.what);
}

TEST(CGBlendModes, HalfTransparentBackdropStaysPremultiplied)
{
    // Backdrop (200, 100, 50) at alpha 128, white luminosity over it.
    const QRgb result = drawnPixel(qRgba(100, 50, 25, 128), 0xFFFFFFFF, kCGBlendModeLuminosity);
    EXPECT_EQ(qAlpha(result), 255);
    expectNear(result, 0xFFFFFFFF, "opaque source");
    const QRgb half = drawnPixel(qRgba(100, 50, 25, 128), qRgba(0, 0, 0, 128), kCGBlendModeHue);
    // In premultiplied pixels no channel may exceed alpha; blending without dividing by alpha and
    // multiplying again could break that.
    EXPECT_LE(qRed(half), qAlpha(half));
    EXPECT_LE(qGreen(half), qAlpha(half));
    EXPECT_LE(qBlue(half), qAlpha(half));
    // 128 + 128 − 128·128/255 = 191.75, rounded to 192.
    EXPECT_EQ(qAlpha(half), 192) << "αs + αb − αs·αb";
}

TEST(CGBlendModes, OnlyThePaintedAreaIsBlendedAndClearingIgnoresTheMode)
{
    CGContextRef c = filledContext(0xFFC86432);
    CGContextSetBlendMode(c, kCGBlendModeHue);
    CGContextSetRGBFillColor(c, 0, 0, 0, 1);
    CGContextClipToRect(c, CGRectMake(0, 0, 4, 2));
    // The fill spans x 1–4 and y 0–3, the clip y 0–2. Row 2 of the image is y 0, so only columns 1
    // to 3 of rows 1 and 2 may change.
    CGContextFillRect(c, CGRectMake(1, 0, 3, 3));
    const QImage& pixels = *CGBitmapContextGetQImage(c);
    expectNear(pixels.pixel(0, 2), 0xFFC86432, "left of the fill");
    expectNear(pixels.pixel(2, 0), 0xFFC86432, "outside the clip");
    expectNear(pixels.pixel(2, 2), 0xFF7C7C7C, "filled");

    // Under the hue mode a transparent source would leave the backdrop as it is; the zero shows
    // that clearing does not blend.
    CGContextClearRect(c, CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(CGBitmapContextGetQImage(c)->pixel(0, 2), 0u);
}

TEST(CGBlendModes, GreyContextsAndOtherModesAreLeftToThePainter)
{
    EXPECT_FALSE(CGBlendModeIsNonSeparable(kCGBlendModeMultiply));
    EXPECT_TRUE(CGBlendModeIsNonSeparable(kCGBlendModeLuminosity));
    CGContextRef grey = CGBitmapContextCreate(nullptr, 2, 2, 8, 0, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone);
    CGContextSetBlendMode(grey, kCGBlendModeHue);
    CGContextSetGrayFillColor(grey, 1, 1);
    CGContextFillRect(grey, CGRectMake(0, 0, 2, 2));
    // Hue would keep the luminosity of the black backdrop and give 0, so 255 tells the two apart.
    EXPECT_EQ(qGray(CGBitmapContextGetQImage(grey)->pixel(0, 0)), 255) << "paints as normal";
}
