/*
 * Checks the small helpers the effects share: access to bitmap rows as pixel records, conversions
 * between colour number formats, context sizes, solid panes, the vignette mask and blended
 * drawing. The tests draw into small contexts or create images and read single pixels back, with
 * expected values worked out from 8-bit arithmetic. Nil contexts and images are passed as well,
 * and the helpers have to take them quietly.
 */
#include "effects/kernels/fxUtils.h"

#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

namespace {

QRgb pixelAt(const CGImageRef& image, int x, int y) { return image->qimage().pixel(x, y); }

} // namespace

// A pixel written as a QRgb word must be readable through the record's named fields, so the
// record's layout has to match the word in memory. Converting back to a number drops the alpha:
// 0x80123456 becomes 0x00123456.
TEST(FxUtils, PixRecLiesOverTheWorkingBitmapWords)
{
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 3, 2), true);
    CGBitmapContextGetQImage(c)->setPixel(2, 1, qRgba(0x12, 0x34, 0x56, 0x80));
    const pixRec p = fxRowAddress(c, 1).pix()[2];
    EXPECT_EQ(p.a, 0x80);
    EXPECT_EQ(p.r, 0x12);
    EXPECT_EQ(p.g, 0x34);
    EXPECT_EQ(p.b, 0x56);
    EXPECT_EQ(FXUTILS_PIXREC2LONGINT(p), 0x00123456);
    // The bitmap has rows 0 and 1, so row 2 is the first one past the end and gives a null
    // address, as does a nil context.
    EXPECT_FALSE(fxRowAddress(c, 2).bytes);
    EXPECT_FALSE(fxRowAddress(nullptr, 0).bytes);
}

TEST(FxUtils, ColourNumbersConvert)
{
    const pixRec p = FXUTILS_LONGINT2PIXREC(0x00ABCDEF);
    EXPECT_EQ(p.a, 0);
    EXPECT_EQ(p.r, 0xAB);
    EXPECT_EQ(p.g, 0xCD);
    EXPECT_EQ(p.b, 0xEF);
    // Widening puts the byte in the upper half and leaves the lower half 0, so 0xFF becomes
    // 0xFF00, not 0xFFFF. Narrowing keeps the upper byte without rounding, so 0x00FF becomes 0.
    EXPECT_EQ(FXUTILS_LONGINT2RGBCOLOR(0x00FF8000), (RGBColor{0xFF00, 0x8000, 0}));
    EXPECT_EQ(FXUTILS_RGBCOLOR2LONGINT(RGBColor{0xFFFF, 0x80FF, 0x00FF}), 0x00FF8000);
    const NSRect r = FXUTILS_NSRECTMAKE(0.1, 2, 3, 4);
    EXPECT_EQ(r.origin.x, double(0.1f)) << "held as 32-bit floats";
    EXPECT_EQ(r.size.height, 4);
}

TEST(FxUtils, ContextDimensions)
{
    // Starting from 7 shows that the nil call really writes zeros and does not just leave the
    // variables alone.
    SInt32 w = 7, h = 7;
    FXUTILS_GETCONTEXTDIMS(nullptr, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 5, 3), true);
    FXUTILS_GETCONTEXTDIMS(c, w, h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
}

TEST(FxUtils, ColourPanesFillTheirWholeSize)
{
    // The origin (5, 5) must not shift or shrink the pane: the image is 4 × 3 and filled from its
    // first pixel to its last. Half of 255 is 127.5, stored as 128 in both alpha and premultiplied
    // red.
    const CGImageRef pane = FXUTILS_CREATERGBCOLORPANE(CGRectMake(5, 5, 4, 3), 1, 0, 0, 0.5);
    ASSERT_TRUE(pane);
    EXPECT_EQ(CGImageGetWidth(pane), 4u);
    EXPECT_EQ(CGImageGetHeight(pane), 3u);
    for (QPoint at : {QPoint(0, 0), QPoint(3, 2)})
        EXPECT_EQ(pixelAt(pane, at.x(), at.y()), qRgba(128, 0, 0, 128)) << "premultiplied half red";

    const CGImageRef grey = FXUTILS_CREATECOLORPANE(CGRectMake(0, 0, 2, 2), RGBColor{0x80FF, 0xFFFF, 0});
    EXPECT_EQ(pixelAt(grey, 1, 1), qRgba(0x80, 0xFF, 0, 0xFF));
}

TEST(FxUtils, VignetteRampsFromWhiteToBlack)
{
    // Both odd sides put pixel (20, 15) exactly in the middle. With no inner radius and no ramp
    // width, a pixel 10 columns away is already black, and opaque black rather than transparent.
    const CGImageRef sharp = FXUTILS_CREATEVIGNETTEIMAGE(CGRectMake(0, 0, 41, 31), 0, 0);
    ASSERT_TRUE(sharp);
    EXPECT_EQ(qGray(pixelAt(sharp, 0, 0)), 0);
    EXPECT_EQ(qGray(pixelAt(sharp, 30, 15)), 0);
    EXPECT_EQ(qAlpha(pixelAt(sharp, 30, 15)), 255);
    EXPECT_GT(qGray(pixelAt(sharp, 20, 15)), 100) << "the centre keeps some white";

    // The diagonal is about 51.4, so an inner radius of 100 percent lies well past the corners,
    // which are about 25.7 from the centre.
    const CGImageRef white = FXUTILS_CREATEVIGNETTEIMAGE(CGRectMake(0, 0, 41, 31), 100, 10);
    EXPECT_EQ(pixelAt(white, 0, 0), 0xFFFFFFFFu) << "the ramp starts beyond the corners";

    // Inner 10 %, width 30 % of a diagonal of 50: white to radius 5, black from 20.
    const CGImageRef ramp = FXUTILS_CREATEVIGNETTEIMAGE(CGRectMake(0, 0, 40, 30), 10, 30);
    EXPECT_EQ(qGray(pixelAt(ramp, 20, 15)), 255);
    EXPECT_EQ(qGray(pixelAt(ramp, 0, 0)), 0);
    // Halfway along the ramp: (12.5 − 5) / 15 = 0.5, or about level 128. The wide tolerance leaves
    // room for how the gradient is sampled.
    const int middle = qGray(pixelAt(ramp, 32, 15)); // 12.5 from the centre
    EXPECT_NEAR(middle, 128, 20);
}

TEST(FxUtils, BlendedDrawingStretchesOverTheWholeContext)
{
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 8, 6), true);
    CGBitmapContextGetQImage(c)->fill(0xFF808080);
    const CGImageRef half = FXUTILS_CREATERGBCOLORPANE(CGRectMake(0, 0, 1, 1), 0, 0, 1, 1);

    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(c, half, kCGBlendModeMultiply, 1);
    // A reference to the context's image, so the checks after the second drawing see the new
    // pixels.
    const QImage& pixels = *CGBitmapContextGetQImage(c);
    for (QPoint at : {QPoint(0, 0), QPoint(7, 5), QPoint(3, 2)})
        EXPECT_EQ(pixels.pixel(at), 0xFF000080u) << "grey × blue at every pixel";

    // Normal at alpha 0.5 mixes half way; the context's own state stays as it was.
    CGContextSetAlpha(c, 0.25);
    // White at 0.5 takes red from 0 to 128 and blue from 128 to 192. The alpha argument replaces
    // the context's 0.25 for this drawing; a quarter of white would have given a red of about 64.
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(c, FXUTILS_CREATERGBCOLORPANE(CGRectMake(0, 0, 2, 2), 1, 1, 1, 1),
                                                    kCGBlendModeNormal, 0.5);
    EXPECT_NEAR(qRed(pixels.pixel(4, 4)), 128, 1);
    EXPECT_NEAR(qBlue(pixels.pixel(4, 4)), 192, 1);
    EXPECT_EQ(c->gstate().alpha, 0.25);
    EXPECT_EQ(c->gstate().blendMode, kCGBlendModeNormal);

    // Nil image and nil context have no result to check; the calls just have to return.
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(c, nullptr, 1, 1);
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(nullptr, half, 1, 1);
}

TEST(FxUtils, HueBlendTurnsThePictureGrey)
{
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 3, 3), true);
    CGBitmapContextGetQImage(c)->fill(qRgb(200, 100, 50));
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(c, FXUTILS_CREATERGBCOLORPANE(CGRectMake(0, 0, 1, 1), 0, 0, 0, 1),
                                                    kCGBlendModeHue, 1);
    // Black has no hue or saturation to give, so the hue blend leaves a grey with the backdrop's
    // luminosity: 0.3 × 200 + 0.59 × 100 + 0.11 × 50 = 124.5.
    const QRgb p = CGBitmapContextGetQImage(c)->pixel(1, 1);
    EXPECT_NEAR(qRed(p), 124, 1);
    EXPECT_EQ(qRed(p), qGreen(p));
    EXPECT_EQ(qGreen(p), qBlue(p));
}
