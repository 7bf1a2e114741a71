/*
 * Checks transparency layers: what beginning one does to the graphics state, how its content is
 * laid on the bitmap at the end, and which state is in force afterwards. Drawing between begin and
 * end gathers in the layer, and the alpha, clip and shadow set before the beginning are applied
 * once to the whole. Begin and end therefore have to be paired, and saved states must nest within
 * them. Grey bitmaps and null contexts get no layer.
 */
#include "platform/quartz/CGContext.h"

#include <gtest/gtest.h>

namespace {

CGContextRef rgbContext(std::size_t width, std::size_t height)
{
    return CGBitmapContextCreate(nullptr, width, height, 8, 0, CGColorSpaceCreateDeviceRGB(),
                                 kCGImageAlphaPremultipliedFirst);
}

// The pixel at device coordinates (x, y), y up.
QRgb devicePixel(CGContext* c, int x, int y)
{
    const QImage& image = *CGBitmapContextGetQImage(c);
    return image.pixel(x, image.height() - 1 - y);
}

// The colour stays set in the graphics state after the call, which the tests use to see whether a
// layer's end brings the old one back.
void fill(CGContext* c, CGRect rect, CGFloat r, CGFloat g, CGFloat b)
{
    CGContextSetRGBFillColor(c, r, g, b, 1);
    CGContextFillRect(c, rect);
}

} // namespace

TEST(CGContextLayers, LayerIsLaidOnAsOneImageInTheStateOfItsBeginning)
{
    CGContextRef c = rgbContext(6, 1);
    CGContextSetAlpha(c, 0.5);
    CGContextClipToRect(c, CGRectMake(0, 0, 4, 1));
    CGContextBeginTransparencyLayer(c);
    // Alpha and clip wait for the end; left in force inside, alpha would count twice.
    EXPECT_EQ(c->gstate().alpha, 1);
    EXPECT_FALSE(c->gstate().clip);
    fill(c, CGRectMake(0, 0, 3, 1), 1, 0, 0);
    // Reaches x 6 inside the layer, but the clip of the beginning cuts it at 4 when the layer is
    // laid on.
    fill(c, CGRectMake(2, 0, 4, 1), 0, 0, 1);
    CGContextEndTransparencyLayer(c);

    // 255 · 0.5 = 127.5, and a premultiplied full red equals its alpha.
    EXPECT_NEAR(qAlpha(devicePixel(c, 0, 0)), 128, 1);
    EXPECT_NEAR(qRed(devicePixel(c, 0, 0)), 128, 1);
    // Blue covered red inside the layer; drawn one after the other at half
    // alpha, red would show through.
    EXPECT_NEAR(qAlpha(devicePixel(c, 2, 0)), 128, 1);
    EXPECT_EQ(qRed(devicePixel(c, 2, 0)), 0);
    EXPECT_EQ(devicePixel(c, 4, 0), 0u) << "clipped when laid on";
    EXPECT_EQ(c->gstate().alpha, 0.5);
    EXPECT_TRUE(c->gstate().clip);
    EXPECT_EQ(c->gstate().fill, QColor(Qt::black)) << "the colour set inside ends with the layer";

    // A layer inside a layer is laid on the outer one, and both alphas count.
    CGContextRef nested = rgbContext(1, 1);
    CGContextSetAlpha(nested, 0.5);
    CGContextBeginTransparencyLayer(nested);
    CGContextSetAlpha(nested, 0.5);
    CGContextBeginTransparencyLayer(nested);
    fill(nested, CGRectMake(0, 0, 1, 1), 1, 0, 0);
    CGContextEndTransparencyLayer(nested);
    CGContextEndTransparencyLayer(nested);
    // 255 · 0.5 · 0.5 = 63.75.
    EXPECT_NEAR(qAlpha(devicePixel(nested, 0, 0)), 64, 1);
}

TEST(CGContextLayers, ShadowFallsByItsOffsetInDeviceSpaceWhateverTheTransform)
{
    CGContextRef c = rgbContext(16, 10);
    fill(c, CGRectMake(0, 0, 16, 10), 1, 1, 1);
    CGContextScaleCTM(c, 2, 2);
    // In device space the drawing at x 2–6, y 4–6 casts its shadow at x 5–9, y 2–4. Without blur
    // the edges are hard, so single pixels can be tested.
    CGContextSetShadow(c, CGSizeMake(3, -2), 0);
    CGContextBeginTransparencyLayer(c);
    EXPECT_FALSE(c->gstate().shadow) << "drawings inside the layer cast none of their own";
    fill(c, CGRectMake(1, 2, 2, 1), 1, 0, 0); // device x 2–6, y 4–6
    CGContextEndTransparencyLayer(c);

    EXPECT_EQ(devicePixel(c, 5, 4), 0xFFFF0000u) << "the drawing over its shadow";
    EXPECT_NEAR(qRed(devicePixel(c, 7, 3)), 255 * 2 / 3, 1) << "black at a third over white";
    EXPECT_EQ(qRed(devicePixel(c, 7, 3)), qBlue(devicePixel(c, 7, 3)));
    // An offset scaled by 2 would be (6, −4) and put the shadow at x 8–12, y 0–2, right over this
    // pixel.
    EXPECT_EQ(devicePixel(c, 9, 1), 0xFFFFFFFFu) << "the offset is not scaled by the transform";
    EXPECT_EQ(devicePixel(c, 4, 1), 0xFFFFFFFFu);

    // The shadow must be back in the state, or the next check would pass for the wrong reason.
    ASSERT_TRUE(c->gstate().shadow);
    fill(c, CGRectMake(0, 4, 1, 1), 0, 0, 1); // device x 0–2, y 8–10
    // A shadow of this fill would cover x 3–5, y 6–8.
    EXPECT_EQ(devicePixel(c, 3, 6), 0xFFFFFFFFu) << "a drawing outside a layer casts no shadow";
}

TEST(CGContextLayers, EndingRestoresTheStateOfTheBeginningAndSavedStatesStayPaired)
{
    CGContextRef c = rgbContext(2, 2);
    CGContextSetRGBFillColor(c, 0, 0, 1, 1);
    CGContextSaveGState(c);
    CGContextSetShadow(c, CGSizeMake(1, 1), 2);
    CGContextTranslateCTM(c, 1, 0);
    CGContextBeginTransparencyLayer(c);
    // Has nothing to pop within the layer; popping the outer state would set tx back to 0 and
    // leave the later restore without its partner.
    CGContextRestoreGState(c);
    EXPECT_EQ(CGContextGetCTM(c).tx, 1) << "a state saved before the layer is not restored inside it";
    // Left open on purpose: the end of the layer has to drop this state, so that the restore
    // further down meets the one saved first.
    CGContextSaveGState(c);
    CGContextSetAlpha(c, 0.2);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextEndTransparencyLayer(c);

    EXPECT_EQ(c->gstate().alpha, 1);
    EXPECT_EQ(c->gstate().fill, QColor(Qt::blue));
    EXPECT_EQ(CGContextGetCTM(c).tx, 1);
    EXPECT_TRUE(c->gstate().shadow);
    CGContextRestoreGState(c);
    EXPECT_FALSE(c->gstate().shadow) << "the shadow is part of the saved state";
    EXPECT_TRUE(CGAffineTransformIsIdentity(CGContextGetCTM(c)));
    CGContextEndTransparencyLayer(c);
    EXPECT_EQ(c->gstate().fill, QColor(Qt::blue)) << "an end without a beginning changes nothing";
}

TEST(CGContextLayers, GreyBitmapsAndNullContextsDrawStraightOn)
{
    CGContextRef grey = CGBitmapContextCreate(nullptr, 2, 1, 8, 0, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone);
    CGContextSetAlpha(grey, 0.5);
    CGContextSetShadow(grey, CGSizeMake(1, 0), 0);
    CGContextBeginTransparencyLayer(grey);
    EXPECT_EQ(grey->gstate().alpha, 0.5) << "no layer: the state is left as it was";
    fill(grey, CGRectMake(0, 0, 1, 1), 1, 1, 1);
    EXPECT_NEAR(CGBitmapContextGetQImage(grey)->constScanLine(0)[0], 128, 1);
    // Even without a layer, beginning saves the state and ending brings it back, so this change
    // must be undone.
    CGContextSetAlpha(grey, 1);
    CGContextEndTransparencyLayer(grey);
    EXPECT_EQ(grey->gstate().alpha, 0.5);
    EXPECT_EQ(CGBitmapContextGetQImage(grey)->constScanLine(0)[1], 0) << "no shadow";

    // Nothing is compared here; the calls only have to return.
    CGContextRef none;
    CGContextSetShadow(none, CGSizeMake(1, 1), 1);
    CGContextBeginTransparencyLayer(none);
    CGContextEndTransparencyLayer(none);
}
