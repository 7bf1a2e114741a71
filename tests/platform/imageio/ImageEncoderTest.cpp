#include "platform/imageio/ImageEncoder.h"

#include <gtest/gtest.h>

#include <cstring>

// Straight pixels for writers with alpha: opaque photos skip the conversion,
// so a single translucent pixel, even the very last, must still be converted.
TEST(ImageEncoder, StraightPixelsMatchQtsConversion)
{
    QImage opaque(301, 200, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x)
            opaque.setPixel(x, y, qRgb(x & 255, y & 255, (x * y) & 255));
    QImage lastTranslucent = opaque.copy();
    lastTranslucent.setPixel(300, 199, qPremultiply(qRgba(200, 100, 50, 77)));
    QImage firstTranslucent = opaque.copy();
    firstTranslucent.setPixel(0, 0, qPremultiply(qRgba(200, 100, 50, 77)));

    for (const QImage& premultiplied : {opaque, lastTranslucent, firstTranslucent}) {
        const QImage straight = encoderPixels(premultiplied, true);
        ASSERT_EQ(straight.format(), QImage::Format_ARGB32);
        const QImage expected = premultiplied.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(straight.size(), expected.size());
        for (int y = 0; y < expected.height(); ++y)
            ASSERT_EQ(
                std::memcmp(straight.constScanLine(y), expected.constScanLine(y), std::size_t(expected.width()) * 4), 0)
                << "row " << y;
    }
}

// Under LeakSanitizer this also shows that nothing is kept alive for a null picture.
TEST(ImageEncoder, ANullPictureGivesNullPixels)
{
    for (bool withAlpha : {false, true})
        EXPECT_TRUE(encoderPixels(QImage(), withAlpha).isNull()) << withAlpha;
}
