/*
 * Masks small images with grey ones and checks the resulting alpha. One function replaces the
 * image's alpha by the mask, the other multiplies the two. The last test checks that pixels owned
 * by nobody else are changed in place.
 */
#include "platform/quartz/CGImage.h"

#include <gtest/gtest.h>

namespace {

CGImageRef greyImage(std::initializer_list<int> levels)
{
    QImage grey(int(levels.size()), 1, QImage::Format_Grayscale8);
    int x = 0;
    for (int level : levels)
        grey.scanLine(0)[x++] = uchar(level);
    return CGImageCreateWithQImage(grey);
}

} // namespace

TEST(CGImageMask, AlphaMaskReplacesTheImagesOwnAlpha)
{
    QImage colour(4, 1, QImage::Format_ARGB32_Premultiplied);
    colour.setPixel(0, 0, qRgba(100, 50, 0, 128)); // half transparent
    colour.setPixel(1, 0, qRgba(200, 100, 0, 255));
    colour.setPixel(2, 0, 0); // transparent: stays so
    colour.setPixel(3, 0, qRgba(10, 20, 30, 255));
    const CGImageRef image = CGImageCreateWithQImage(colour);
    const CGImageRef mask = greyImage({128, 128, 255, 0});

    const QImage once = CGImageCreateWithAlphaMask(image, mask)->qimage();
    // Pixel 0 already has alpha 128, so replacing it by 128 changes nothing. Pixel 1 is opaque and
    // scales down: 200 × 128 / 255 is about 100.
    EXPECT_EQ(once.pixel(0, 0), qRgba(100, 50, 0, 128)) << "a mask of the image's own alpha counts once";
    EXPECT_EQ(once.pixel(1, 0), qRgba(100, 50, 0, 128));
    EXPECT_EQ(once.pixel(2, 0), 0u);
    EXPECT_EQ(once.pixel(3, 0), 0u);
    // Here the alphas multiply: 128 × 128 / 255 is about 64.
    EXPECT_EQ(qAlpha(CGImageCreateWithMask(image, mask)->qimage().pixel(0, 0)), 64)
        << "where the platform's squares it";

    // Two mask pixels stretch over four image pixels; just the outer ones are checked, as the
    // middle may blend.
    const QImage stretched = CGImageCreateWithAlphaMask(image, greyImage({255, 0}))->qimage();
    EXPECT_EQ(qAlpha(stretched.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(stretched.pixel(3, 0)), 0);

    EXPECT_FALSE(CGImageCreateWithAlphaMask(nullptr, mask));
    EXPECT_FALSE(CGImageCreateWithAlphaMask(image, nullptr));
    EXPECT_FALSE(CGImageCreateWithAlphaMask(image, image)) << "the mask must be grey";
}

TEST(CGImageMask, HandedOverPixelsChangeWithoutACopy)
{
    QImage colour(64, 64, QImage::Format_ARGB32_Premultiplied);
    colour.fill(0xFF204060);
    CGImageRef image = CGImageCreateWithQImage(colour);
    // Drops the test's own share of the pixels. QImage copies on write while a buffer is shared,
    // so a second holder would change the address compared below.
    colour = QImage();
    const uchar* before = image->qimage().constBits();
    QImage grey(64, 64, QImage::Format_Grayscale8);
    grey.fill(200);
    const CGImageRef result = CGImageCreateWithAlphaMask(std::move(image), CGImageCreateWithQImage(grey));
    EXPECT_EQ(result->qimage().constBits(), before);
    EXPECT_EQ(qAlpha(result->qimage().pixel(5, 5)), 200);
}
