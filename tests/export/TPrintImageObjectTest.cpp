#include "export/TPrintImageObject.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

CGImageRef solidImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFF0000);
    return CGImageCreateWithQImage(image);
}

CGContextRef pageContext(const TPrintImageObject& view)
{
    return CGBitmapContextCreate(nullptr, view.width(), view.height(), 8, 0, CGColorSpaceCreateDeviceRGB(),
                                 kCGImageAlphaPremultipliedFirst);
}

// The pixel at y-up user coordinates.
QRgb pagePixel(CGContext* c, int x, int y)
{
    const QImage& image = *CGBitmapContextGetQImage(c);
    return image.pixel(x, image.height() - 1 - y);
}

} // namespace

TEST(TPrintImageObject, FitsWithoutEnlargingAndCentres)
{
    struct Case {
        int imageWidth, imageHeight;
        CGRect target;
    };
    const Case cases[] = {
        {3000, 1000, CGRectMake(1, 1 + (800 - 1000.0 / 3) / 2, 1000, 1000.0 / 3)},
        {100, 50, CGRectMake(451, 376, 100, 50)},
        {500, 4000, CGRectMake(1 + (1000 - 100) / 2.0, 1, 100, 800)},
    };
    TPrintImageObject view(CGRectMake(0, 0, 1002, 802));
    EXPECT_EQ(view.getTargetBounds(), CGRectZero);
    for (const Case& c : cases) {
        view.theImage = solidImage(c.imageWidth, c.imageHeight);
        const CGRect target = view.getTargetBounds();
        EXPECT_NEAR(target.origin.x, c.target.origin.x, 1e-6) << c.imageWidth;
        EXPECT_NEAR(target.origin.y, c.target.origin.y, 1e-6) << c.imageWidth;
        EXPECT_NEAR(target.size.width, c.target.size.width, 1e-6) << c.imageWidth;
        EXPECT_NEAR(target.size.height, c.target.size.height, 1e-6) << c.imageWidth;
    }
}

TEST(TPrintImageObject, DrawsTheImageOnWhiteAndNothingWithoutOne)
{
    TPrintImageObject view(CGRectMake(0, 0, 202, 102));
    CGContextRef blank = pageContext(view);
    view.drawRect(blank);
    EXPECT_EQ(pagePixel(blank, 0, 0), 0u) << "no image: not even the white fill";

    view.theImage = solidImage(20, 10);
    CGContextRef page = pageContext(view);
    view.drawRect(page);
    EXPECT_EQ(pagePixel(page, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pagePixel(page, 100, 50), 0xFFFF0000u);
    EXPECT_EQ(pagePixel(page, 89, 50), 0xFFFFFFFFu) << "not enlarged: 20 x 10 at (91, 46)";
    EXPECT_EQ(pagePixel(page, 100, 57), 0xFFFFFFFFu);
}

TEST(TPrintImageObject, APictureMadeSmallerIsFiltered)
{
    TPrintImageObject view(CGRectMake(0, 0, 242, 162));
    view.theImage = CGImageCreateWithQImage(testsupport::zonePlate(600, 400));
    CGContextRef page = pageContext(view);
    view.drawRect(page);
    // Drawn at (1, 1, 240, 160): the corner where the plate's rings are too fine for that.
    EXPECT_LE(testsupport::levelDeviation(*CGBitmapContextGetQImage(page), QRect(1, 1, 48, 32)), 2.0);
}
