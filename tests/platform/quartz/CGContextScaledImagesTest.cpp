/*
 * Checks how images are resampled when drawn larger or smaller than they are. Reductions are
 * measured on a zone plate, whose fine rings turn into false patterns if pixels are merely picked,
 * and are compared with filteredReduction where the image fills the bitmap exactly. Further cases
 * cover translucent sources, images whose rows are produced by a callback, and enlargement, which
 * has to match a plain QPainter drawing.
 */
#include "platform/quartz/CGContext.h"
#include "platform/quartz/FilteredReduction.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstring>
#include <functional>

using testsupport::levelDeviation;
using testsupport::zonePlate;

namespace {

CGContextRef rgbContext(int width, int height)
{
    return CGBitmapContextCreate(nullptr, std::size_t(width), std::size_t(height), 8, 0, CGColorSpaceCreateDeviceRGB(),
                                 kCGImageAlphaPremultipliedFirst);
}

// The 600 × 400 plate; its top-left 120 × 80 pixels hold rings finer than 0.4 of its size can.
const CGImageRef& plate()
{
    // Built once and shared by the tests; RGB32 makes it opaque.
    static const CGImageRef image = CGImageCreateWithQImage(zonePlate(600, 400).convertToFormat(QImage::Format_RGB32));
    return image;
}

// Where the image's pixel lands in the bitmap (rows from the top), drawn into rect.
QPoint deviceOf(CGContext* c, CGRect rect, QPointF pixel)
{
    // Image rows count downwards while user y points up, hence the subtraction from the rect's
    // top. In the 240 × 160 case pixel (60, 40) maps to user (24, 144) and so to bitmap row 160 −
    // 1 − 144 = 15.
    const CGPoint user = CGPointMake(rect.origin.x + pixel.x() * rect.size.width / 600,
                                     rect.origin.y + rect.size.height - pixel.y() * rect.size.height / 400);
    const CGPoint device = CGPointApplyAffineTransform(user, CGContextGetCTM(c));
    return QPoint(int(device.x), CGBitmapContextGetQImage(c)->height() - 1 - int(device.y));
}

} // namespace

// Point sampling leaves tens of levels of false rings where the plate's rings
// are finer than the drawn size; however the smaller drawing is placed, they
// are filtered away first. Without interpolation the pixels are sampled as they fall.
TEST(CGContextScaledImages, ImagesDrawnSmallerAreFilteredFirst)
{
    const struct {
        const char* placed;
        std::function<void(CGContext*)> setUp;
        CGRect rect;
        bool filtered;
    } cases[] = {
        {"over a whole bitmap", [](CGContext*) {}, CGRectMake(0, 0, 240, 160), true},
        {"between pixels", [](CGContext*) {}, CGRectMake(10.5, 7.25, 200, 130), true},
        {"mirrored",
         [](CGContext* c) {
             // Together the two calls map x to 240 − x, so the mirrored image still lands on the
             // bitmap.
             CGContextScaleCTM(c, -1, 1);
             CGContextTranslateCTM(c, -240, 0);
         },
         CGRectMake(0, 0, 240, 160), true},
        {"turned",
         [](CGContext* c) {
             // Moves the origin to the bitmap's centre first, so that the rect, itself centred on
             // the origin, turns about that point.
             CGContextTranslateCTM(c, 120, 80);
             CGContextRotateCTM(c, 0.5);
         },
         CGRectMake(-100, -60, 200, 120), true},
        {"without interpolation", [](CGContext* c) { CGContextSetInterpolationQuality(c, kCGInterpolationNone); },
         CGRectMake(0, 0, 240, 160), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placed);
        CGContextRef context = rgbContext(240, 160);
        c.setUp(context);
        CGContextDrawImage(context, c.rect, plate());
        const QImage& drawn = *CGBitmapContextGetQImage(context);
        // Pixel (60, 40) is the middle of the finely ringed 120 × 80 corner. At scale 0.4 the
        // corner measures 48 × 32 pixels, so the 10 × 10 window stays inside it.
        const QPoint at = deviceOf(context, c.rect, QPointF(60, 40));
        const double deviation = levelDeviation(drawn, QRect(at - QPoint(5, 5), QSize(10, 10)));
        // Properly filtered, rings too fine for the drawn size average out to an even grey, so
        // almost no deviation may remain.
        if (c.filtered)
            EXPECT_LE(deviation, 2.0);
        else
            EXPECT_GT(deviation, 20.0);
    }
    CGContextRef whole = rgbContext(240, 160);
    CGContextDrawImage(whole, CGRectMake(0, 0, 240, 160), plate());
    // Filling the bitmap exactly leaves nothing to resample after the reduction, so every pixel
    // has to match.
    EXPECT_EQ(*CGBitmapContextGetQImage(whole), filteredReduction(*plate(), QSize(240, 160)));
}

TEST(CGContextScaledImages, TranslucentPixelsMadeSmallerLieOverWhatWasThere)
{
    const CGImageRef gradient = CGImageCreateWithQImage(testsupport::gradientImage(470, 330));
    const QImage reduced = filteredReduction(*gradient, QSize(47, 33));
    CGContextRef fresh = rgbContext(47, 33);
    CGContextDrawImage(fresh, CGRectMake(0, 0, 47, 33), gradient);
    // Over transparent pixels source-over returns the source itself, so the reduction must arrive
    // unchanged.
    EXPECT_EQ(*CGBitmapContextGetQImage(fresh), reduced);

    CGContextRef white = testsupport::whiteContext(47, 33);
    CGContextDrawImage(white, CGRectMake(0, 0, 47, 33), gradient);
    const QRgb over = CGBitmapContextGetQImage(white)->pixel(20, 10), under = reduced.pixel(20, 10);
    EXPECT_EQ(qAlpha(over), 255);
    // Premultiplied source-over on white is source + 255 − alpha: red 60 at alpha 100 would give
    // 215.
    EXPECT_NEAR(qRed(over), qRed(under) + 255 - qAlpha(under), 1);
}

// Made smaller, an image drawn on demand is read a band at a time; enlarged,
// an image is drawn as the painter draws it.
TEST(CGContextScaledImages, OnDemandImagesAreNotDrawnWholeAndEnlargingIsThePaintersOwn)
{
    const QImage pixels = plate()->qimage();
    // The callback holds pixels by reference, so that image has to outlive this one. It fills
    // whatever band it is handed, with first as the source row of the band's top.
    const CGImageRef lazy = CGImageCreateDrawnOnDemand(
        pixels.size(), pixels.format(), kCGImageAlphaNoneSkipFirst, [&](QImage& rows, int first) {
            for (int y = 0; y < rows.height(); ++y)
                std::memcpy(rows.scanLine(y), pixels.constScanLine(first + y), std::size_t(rows.bytesPerLine()));
        });
    CGContextRef small = rgbContext(150, 100);
    CGContextDrawImage(small, CGRectMake(0, 0, 150, 100), lazy);
    // Still on demand after the drawing: the reduction must not have turned it into a whole image
    // in memory.
    EXPECT_TRUE(lazy->drawsOnDemand());
    EXPECT_EQ(*CGBitmapContextGetQImage(small), filteredReduction(*plate(), QSize(150, 100)));

    const QImage tile = testsupport::gradientImage(7, 5);
    CGContextRef large = rgbContext(21, 15);
    CGContextDrawImage(large, CGRectMake(0, 0, 21, 15), CGImageCreateWithQImage(tile));
    QImage painted(21, 15, QImage::Format_ARGB32_Premultiplied);
    painted.fill(0);
    QPainter painter(&painted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // No flip is needed here, since the context draws images upright and both bitmaps keep the top
    // row first.
    painter.setTransform(QTransform::fromScale(3, 3));
    painter.drawImage(QPointF(0, 0), tile);
    // Ends the painting before the image is compared.
    painter.end();
    EXPECT_EQ(*CGBitmapContextGetQImage(large), painted);
}
