#include "platform/quartz/ImageBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool allZero(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        if (std::any_of(row, row + image.bytesPerLine(), [](uchar b) { return b != 0; }))
            return false;
    }
    return true;
}

// Small buffers come from QImage itself, large ones (a 3000 x 2000 photo) from
// their own mapping; both must look like any other QImage to their users.
TEST(ImageBuffer, SmallAndLargeBuffersAreZeroedQImagesWithTheUsualStride)
{
    struct Case {
        QSize size;
        QImage::Format format;
    };
    for (const Case& c :
         {Case{{7, 5}, QImage::Format_ARGB32_Premultiplied}, Case{{7, 5}, QImage::Format_Grayscale8},
          Case{{3000, 2000}, QImage::Format_ARGB32_Premultiplied}, Case{{3001, 1999}, QImage::Format_Grayscale8}}) {
        SCOPED_TRACE(c.size.width());
        const QImage image = newImageBuffer(c.size, c.format);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(image.bytesPerLine(), QImage(1, 1, c.format).scaled(c.size).bytesPerLine());
        EXPECT_TRUE(allZero(image));
    }
}

TEST(ImageBuffer, CopiesDetachBeforeWritingAndOutliveTheOriginal)
{
    QImage original = newImageBuffer({3000, 2000}, QImage::Format_ARGB32_Premultiplied);
    original.setPixel(10, 10, 0xff112233u);
    QImage copy = original;
    copy.setPixel(10, 10, 0xff445566u);
    EXPECT_EQ(original.pixel(10, 10), 0xff112233u);
    const QImage shared = original;
    original = QImage();
    EXPECT_EQ(shared.pixel(10, 10), 0xff112233u);
    EXPECT_EQ(shared.pixel(2999, 1999), 0u);
}

TEST(ImageBuffer, EmptyOrUnaddressableSizesGiveNull)
{
    EXPECT_TRUE(newImageBuffer({0, 10}, QImage::Format_ARGB32_Premultiplied).isNull());
    EXPECT_TRUE(newImageBuffer({10, -1}, QImage::Format_Grayscale8).isNull());
    EXPECT_TRUE(newImageBuffer({10, 10}, QImage::Format_Invalid).isNull());
    EXPECT_TRUE(newImageBuffer({1 << 30, 4}, QImage::Format_ARGB32_Premultiplied).isNull());
}

} // namespace
