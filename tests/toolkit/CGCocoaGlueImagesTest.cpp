/*
 * Checks turning, cropping, drawing, copying and erasing of images by comparing pixels. Expected
 * positions are worked out separately from the code under test, either by a mapping from result to
 * source pixels or by laws such as four quarter turns giving the original. QImage rows run
 * downward while the CG rectangles count y upward, so many expected values contain that flip.
 */
#include "toolkit/CGCocoaGlue.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace {

// A 3 × 2 image whose every pixel differs, so any misplacement shows.
QImage asymmetricImage()
{
    // The pixels are opaque, so premultiplied storage keeps their colours exactly and they can be
    // compared for equality.
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgba(40 * x + 10, 100 * y + 20, 7 * (x + y), 255));
    return image;
}

// Writes grey bytes straight into the rows. The steps 31 and 17 make neighbours differ along both
// axes, so a shift by one pixel shows.
QImage greyImage(int width, int height)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar((x * 31 + y * 17) % 256);
    return image;
}

// Feeds each result into the next turn, so rounding or misplacement would add up. With times at 0
// the image itself comes back.
CGImageRef turnedTimes(CGImageRef image, int orientation, int times)
{
    for (int i = 0; i < times; ++i)
        image = CGCOCOAGLUE_COCREATEROTATEIMAGEFROMIMAGE(image, orientation);
    return image;
}

} // namespace

TEST(CGCocoaGlueImages, OrientationPlacesEveryPixel)
{
    const QImage source = asymmetricImage();
    const int W = source.width(), H = source.height();
    // Where the pixel at column i, row j of the result comes from (rows downward).
    struct Case {
        // Codes 6 and 8 are quarter turns and swap the sides. For 6 the result's top left pixel
        // comes from the source's bottom left, (0, H - 1), which is a clockwise turn; 8 goes the
        // other way and 3 is the half turn.
        int orientation;
        QSize size;
        std::function<QPoint(int, int)> from;
    } const cases[] = {
        {6, {H, W}, [&](int i, int j) { return QPoint(j, H - 1 - i); }},
        {8, {H, W}, [&](int i, int j) { return QPoint(W - 1 - j, i); }},
        {3, {W, H}, [&](int i, int j) { return QPoint(W - 1 - i, H - 1 - j); }},
        {1, {W, H}, [&](int i, int j) { return QPoint(i, j); }},
    };
    const CGImageRef image = CGImageCreateWithQImage(source);
    for (const auto& c : cases) {
        const CGImageRef turned = CGCOCOAGLUE_COCREATEROTATEIMAGEFROMIMAGE(image, c.orientation);
        ASSERT_TRUE(turned);
        const QImage& result = turned->qimage();
        // Has to stop the test on a wrong size, since the mapping below would then ask for points
        // outside the source.
        ASSERT_EQ(result.size(), c.size) << c.orientation;
        for (int j = 0; j < result.height(); ++j)
            for (int i = 0; i < result.width(); ++i)
                EXPECT_EQ(result.pixel(i, j), source.pixel(c.from(i, j))) << c.orientation << " at " << i << "," << j;
    }
}

TEST(CGCocoaGlueImages, OtherCodesGiveAnUnchangedCopy)
{
    const CGImageRef image = CGImageCreateWithQImage(testsupport::gradientImage());
    // Just 3, 6 and 8 turn the image. The mirrored EXIF orientations 2, 4, 5 and 7 are returned
    // unmirrored, like codes outside the range.
    for (int code : {0, 1, 2, 4, 5, 7, 9}) {
        const CGImageRef copy = CGCOCOAGLUE_COCREATEROTATEIMAGEFROMIMAGE(image, code);
        ASSERT_TRUE(copy);
        // Even when nothing is turned the result is a new image object, not the one passed in.
        EXPECT_NE(copy, image);
        EXPECT_EQ(testsupport::maxChannelDifference(copy->qimage(), image->qimage()), 0) << code;
    }
    EXPECT_FALSE(CGCOCOAGLUE_COCREATEROTATEIMAGEFROMIMAGE(nullptr, 6));
    EXPECT_FALSE(CGCOCOAGLUE_COCREATELEFTROTATEDIMAGE(nullptr));
}

TEST(CGCocoaGlueImages, TurnsComposeToTheOriginal)
{
    // Colour with varying alpha, and grey, which stays grey.
    for (const QImage& source : {testsupport::gradientImage(), greyImage(47, 33)}) {
        const CGImageRef image = CGImageCreateWithQImage(source);
        const struct {
            int orientation, times;
        } laws[] = {{6, 4}, {8, 4}, {3, 2}};
        // Each law adds up to a full circle: four quarter turns or two half turns. The difference
        // must be 0, so even the pixels with partial alpha may not drift.
        for (const auto& law : laws) {
            const CGImageRef back = turnedTimes(image, law.orientation, law.times);
            EXPECT_EQ(back->qimage().format(), source.format());
            EXPECT_EQ(testsupport::maxChannelDifference(back->qimage(), source), 0) << law.orientation;
        }
        const CGImageRef leftRight = CGCOCOAGLUE_COCREATERIGHTROTATEDIMAGE(CGCOCOAGLUE_COCREATELEFTROTATEDIMAGE(image));
        EXPECT_EQ(testsupport::maxChannelDifference(leftRight->qimage(), source), 0);
        // Links the codes to each other: two clockwise quarter turns must equal one half turn,
        // which the full-circle laws alone would not show.
        EXPECT_EQ(
            testsupport::maxChannelDifference(turnedTimes(image, 6, 2)->qimage(), turnedTimes(image, 3, 1)->qimage()),
            0);
    }
}

TEST(CGCocoaGlueImages, WideImagesKeepTheirSize)
{
    QImage wide(40000, 4, QImage::Format_ARGB32_Premultiplied);
    wide.fill(0xFF112233);
    // Marks the top right corner. A clockwise turn takes it to the bottom right, (3, 39999), and
    // the length of 40000 goes past the signed 16-bit range.
    wide.setPixel(39999, 0, 0xFFFFFFFF);
    const CGImageRef turned = CGCOCOAGLUE_COCREATERIGHTROTATEDIMAGE(CGImageCreateWithQImage(wide));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->qimage().size(), QSize(4, 40000));
    EXPECT_EQ(turned->qimage().pixel(3, 39999), 0xFFFFFFFF);
}

TEST(CGCocoaGlueImages, SubImageByRelativeRect)
{
    const QImage source = testsupport::gradientImage(10, 10);
    const CGImageRef image = CGImageCreateWithQImage(source);
    struct Case {
        // In fractions of the image with y upward, so (0.2, 0, 0.5, 0.3) of 10 by 10 pixels is the
        // bottom three rows, starting at row 7 from the top.
        CGRect rel;
        QRect pixels; // rows downward
    } const cases[] = {
        {CGRectMake(0, 0, 1, 1), QRect(0, 0, 10, 10)},
        {CGRectMake(0.2, 0, 0.5, 0.3), QRect(2, 7, 5, 3)},     // the bottom rows
        {CGRectMake(0, 0.7, 0.3, 0.3), QRect(0, 0, 3, 3)},     // the top-left corner
        {CGRectMake(0.15, 0.15, 0.5, 0.5), QRect(1, 3, 6, 6)}, // rounded outward
        {CGRectMake(0.5, -0.5, 1, 1), QRect(5, 5, 5, 5)},      // clipped to the image
    };
    // Rounding outward takes 1.5 to 6.5 as 1 to 7, so 6 pixels. Counted from the top, rows 1 to 7
    // from below start at 10 - 7 = 3.
    for (const auto& c : cases) {
        const CGImageRef sub = CGCOCOAGLUE_COSUBIMAGEWITHCGRELRECT(image, c.rel, false);
        ASSERT_TRUE(sub);
        EXPECT_EQ(testsupport::maxChannelDifference(sub->qimage(), source.copy(c.pixels)), 0)
            << c.pixels.x() << "," << c.pixels.y();
    }
    // A rectangle wholly outside the image leaves nothing after clipping and gives null, as does a
    // null image.
    EXPECT_FALSE(CGCOCOAGLUE_COSUBIMAGEWITHCGRELRECT(image, CGRectMake(2, 2, 1, 1), false));
    EXPECT_FALSE(CGCOCOAGLUE_COSUBIMAGEWITHCGRELRECT(nullptr, CGRectMake(0, 0, 1, 1), true));

    // Into the working format: a grey image comes back as premultiplied ARGB.
    const QImage grey = greyImage(8, 6);
    const CGImageRef working =
        CGCOCOAGLUE_COSUBIMAGEWITHCGRELRECT(CGImageCreateWithQImage(grey), CGRectMake(0.25, 0.5, 0.5, 0.5), true);
    ASSERT_TRUE(working);
    EXPECT_EQ(working->qimage().format(), QImage::Format_ARGB32_Premultiplied);
    // Of 8 by 6 pixels, x starts at 2 with width 4, and the upper half is rows 0 to 2.
    EXPECT_EQ(testsupport::maxChannelDifference(working->qimage(), grey.copy(2, 0, 4, 3)), 0);
}

TEST(CGCocoaGlueImages, RotatedDrawingWithAlphaAndClearing)
{
    QImage red(2, 2, QImage::Format_ARGB32_Premultiplied);
    red.fill(0xFFFF0000);
    const CGImageRef image = CGImageCreateWithQImage(red);
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 4, 4), true);
    // Fills the context with opaque blue, so that blending, clearing and untouched pixels can be
    // told apart.
    CGCOCOAGLUE_COERASECONTEXT(c, 0, 0, 1, 1);
    CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(c, image, CGRectMake(0, 0, 2, 2), 0, 0.5, false);
    // A half turn of a plain square covers the same pixels, so the angle does not disturb the
    // expected values. The last argument clears the target first, which the call above leaves out.
    CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(c, image, CGRectMake(2, 2, 2, 2), std::numbers::pi, 0.5, true);
    const QImage& pixels = *CGBitmapContextGetQImage(c);
    // Rows run downward here: (0, 3) is the bottom left square, (3, 0) the top right one, and (3,
    // 3) lies outside both.
    const QRgb blended = pixels.pixel(0, 3), cleared = pixels.pixel(3, 0), untouched = pixels.pixel(3, 3);
    EXPECT_EQ(qAlpha(blended), 255);
    // Half red over opaque blue gives about 127.5 in each channel, hence the tolerance of 1 for
    // either rounding.
    EXPECT_NEAR(qRed(blended), 128, 1);
    EXPECT_NEAR(qBlue(blended), 127, 1);
    EXPECT_NEAR(qAlpha(cleared), 128, 1) << "cleared to transparent, then half red";
    EXPECT_EQ(qBlue(cleared), 0);
    EXPECT_EQ(untouched, 0xFF0000FFu);
}

TEST(CGCocoaGlueImages, ContextCopyAndErase)
{
    EXPECT_FALSE(CGCOCOAGLUE_CGCONTEXTCREATECOPY(nullptr, true));
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 47, 33), true);
    CGContextDrawImage(c, CGRectMake(0, 0, 47, 33), CGImageCreateWithQImage(testsupport::gradientImage()));
    CGContextRef copy = CGCOCOAGLUE_CGCONTEXTCREATECOPY(c, true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(testsupport::maxChannelDifference(*CGBitmapContextGetQImage(copy), testsupport::gradientImage()), 0);

    CGCOCOAGLUE_COERASECONTEXT(copy, 1, 1, 1, 1);
    // (46, 32) is the last pixel of 47 by 33, so the erasing reached the far corner.
    EXPECT_EQ(CGBitmapContextGetQImage(copy)->pixel(46, 32), 0xFFFFFFFFu);
    // The original still holds the gradient after the copy was erased, so the two do not share
    // pixels.
    EXPECT_EQ(testsupport::maxChannelDifference(*CGBitmapContextGetQImage(c), testsupport::gradientImage()), 0);
    // No result to check: the call on a null context just has to return.
    CGCOCOAGLUE_COERASECONTEXT(nullptr, 1, 1, 1, 1);
}
