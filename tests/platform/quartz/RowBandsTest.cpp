#include "platform/quartz/RowBands.h"

#include "platform/quartz/CGContext.h"
#include "platform/quartz/PixelRows.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <optional>

using namespace testsupport;

namespace {

constexpr QRgb kUntouched = 0xff204060;

// What a crop view paints in bands: an opaque ground on whole pixels, a
// translucent picture placed on whole pixels, and translucent fills whose
// edges lie between pixels, across bands and next to the ground's edge. The
// ground covers only part, so that drawing any pixel twice shows.
void drawScene(CGContext* context, const CGImageRef& picture)
{
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, CGRectMake(1, 1, 40, 36));
    CGContextDrawImage(context, CGRectMake(7, 3, 47, 33), picture);
    CGContextSetRGBFillColor(context, 1, 0, 0, 0.5);
    CGContextFillRect(context, CGRectMake(1, 1, 99, 8.37));
    CGContextFillRect(context, CGRectMake(1, 8.37, 20.61, 17.9));
    CGContextFillRect(context, CGRectMake(71.3, 8.37, 100 - 71.3, 27.63));
}

QImage untouchedImage(QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(kUntouched);
    return image;
}

} // namespace

// Drawn in bands of rows, each on its own thread and clipped to its rows, the
// scene gives the pixels drawing it whole gives, at either scale, and rows
// outside those asked for stay as they were.
TEST(RowBands, BandsPaintWhatTheWholeDrawingPaints)
{
    struct Case {
        qreal ratio;
        int first, last; // device rows asked for
    };
    const Case cases[] = {{1, 0, 38}, {2, 0, 76}, {1, 5, 29}, {2, 3, 61}};
    const CGImageRef picture = CGImageCreateWithQImage(gradientImage());
    for (const Case& c : cases) {
        const QSize pixels(int(101 * c.ratio), int(38 * c.ratio));
        CGContextRef whole =
            CGBitmapContextCreate(nullptr, std::size_t(pixels.width()), std::size_t(pixels.height()), 8, 0,
                                  CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
        CGBitmapContextGetQImage(whole)->fill(kUntouched);
        CGContextScaleCTM(whole, c.ratio, c.ratio);
        drawScene(whole, picture);
        const QImage& expected = *CGBitmapContextGetQImage(whole);

        // On the pool, and one band after another, where a band painting
        // beyond its rows could not hide behind threads racing to write them.
        for (const bool serial : {false, true}) {
            std::optional<SerialPixelLoops> oneThread;
            if (serial)
                oneThread.emplace();
            QImage banded = untouchedImage(pixels);
            drawInRowBands(banded, c.ratio, c.first, c.last, [&](CGContext* band, int top, int bottom) {
                EXPECT_TRUE(top >= c.first && bottom <= c.last && top < bottom);
                drawScene(band, picture);
            });
            for (int y = 0; y < pixels.height(); ++y) {
                const bool asked = y >= c.first && y < c.last;
                for (int x = 0; x < pixels.width(); ++x)
                    ASSERT_EQ(banded.pixel(x, y), asked ? expected.pixel(x, y) : kUntouched)
                        << "scale " << c.ratio << " rows " << c.first << "-" << c.last << (serial ? " serial" : "")
                        << " at " << x << ", " << y;
            }
        }
    }
}
