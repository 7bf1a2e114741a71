/*
 * Shrinks small pictures by whole factors and compares each result with block means worked out by
 * hand. The same reduction is then run on images that draw their rows on demand, which must stay
 * undrawn as a whole and still give the pixels of the picture held in memory. When memory for some
 * of the rows is refused, the result must be null rather than partly filled.
 */
#include "platform/quartz/ReducedPixels.h"

#include "support/testutils.h"

#include <atomic>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// 5 × 3 pixels whose channels count up, so that each mean is known.
QImage countingPicture(QImage::Format format)
{
    QImage picture(5, 3, format);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Runs from 0 to 140, so it fits a byte and 255 - v stays positive. Alpha is 255, so
            // premultiplying changes nothing.
            const int v = 10 * (y * 5 + x);
            if (format == QImage::Format_Grayscale8)
                picture.scanLine(y)[x] = uchar(v);
            else
                picture.setPixel(x, y, qRgba(v, v / 2, 255 - v, 255));
        }
    }
    return picture;
}

// The picture drawn a band at a time as its rows are asked for.
CGImageRef drawnOnDemand(const QImage& picture)
{
    // The lambda holds its own QImage, so the pixels live as long as the image drawn from them.
    // Row y of a band is row first + y of the picture.
    return CGImageCreateDrawnOnDemand(
        picture.size(), picture.format(), kCGImageAlphaPremultipliedFirst, [picture](QImage& rows, int first) {
            for (int y = 0; y < rows.height(); ++y)
                std::memcpy(rows.scanLine(y), picture.constScanLine(first + y), std::size_t(rows.bytesPerLine()));
        });
}

} // namespace

TEST(ReducedPixels, EachPixelIsTheMeanOfItsBlockFewerAlongTheEdges)
{
    const CGImage colour(countingPicture(QImage::Format_ARGB32_Premultiplied));
    const QImage halved = reducedPixels(colour, 2);
    ASSERT_EQ(halved.size(), QSize(3, 2));
    // Levels 0, 10, 50, 60; in the last column 40 and 90; in the last row 100
    // and 110; 140 alone in the corner.
    EXPECT_EQ(halved.pixel(0, 0), qRgba(30, 15, 225, 255));
    // Halves round up: the greens 20 and 45 have the mean 32.5, which gives 33.
    EXPECT_EQ(halved.pixel(2, 0), qRgba(65, 33, 190, 255));
    EXPECT_EQ(halved.pixel(0, 1), qRgba(105, 53, 150, 255));
    EXPECT_EQ(halved.pixel(2, 1), qRgba(140, 70, 115, 255));

    const CGImage grey(countingPicture(QImage::Format_Grayscale8));
    const QImage greyHalved = reducedPixels(grey, 2);
    ASSERT_EQ(greyHalved.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(greyHalved.constScanLine(0)[1], 50); // 20, 30, 70, 80
    EXPECT_EQ(reducedPixels(grey, 1), grey.qimage());
    EXPECT_TRUE(reducedPixels(grey, 0).isNull());
}

TEST(ReducedPixels, FactorsAcrossAndDownMayDiffer)
{
    const CGImage grey(countingPicture(QImage::Format_Grayscale8));
    // Two across and three down: 5 columns make 3 blocks, the last one pixel wide, and 3 rows make
    // one.
    const QImage reduced = reducedPixels(grey, QSize(2, 3));
    ASSERT_EQ(reduced.size(), QSize(3, 1));
    // Levels 0, 10, 50, 60, 100, 110; then 20, 30, 70, 80, 120, 130; 40, 90, 140 alone.
    EXPECT_EQ(reduced.constScanLine(0)[0], 55);
    // 450 over 6 pixels; the edge column below is 270 over 3, divided by the pixels there and not
    // by a full block.
    EXPECT_EQ(reduced.constScanLine(0)[1], 75);
    EXPECT_EQ(reduced.constScanLine(0)[2], 90);
}

TEST(ReducedPixels, AnImageDrawnOnDemandIsNotDrawnWhole)
{
    const QImage picture = countingPicture(QImage::Format_ARGB32_Premultiplied).scaled(400, 90);
    const CGImageRef lazy = drawnOnDemand(picture);
    const QImage reduced = reducedPixels(*lazy, 3);
    EXPECT_TRUE(lazy->drawsOnDemand());
    EXPECT_EQ(reduced, reducedPixels(CGImage(picture), 3));
}

TEST(ReducedPixels, FailsWhereABandsMemoryCannotBeHad)
{
    const QImage picture = countingPicture(QImage::Format_ARGB32_Premultiplied).scaled(400, 900);
    const CGImageRef lazy = drawnOnDemand(picture);
    std::atomic<int> buffers = 0;
    // The first two requests pass and each later one is refused. The count is atomic because bands
    // may ask from several threads.
    const testsupport::PixelMemoryRefused bandsAfterTheFirstRefused([&](std::size_t) { return ++buffers > 2; });
    EXPECT_TRUE(reducedPixels(*lazy, 3).isNull());
    EXPECT_GT(buffers, 2) << "bands were refused";
}
