#include "platform/imageio/JpegEncoder.h"
#include "platform/imageio/QtImageEncoder.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

// The bytes must be those Qt's JPEG writer gave for the same request: files
// written before and after read and compare the same, down to the JFIF density.
TEST(JpegEncoder, WritesTheBytesQtsWriterWrote)
{
    const QImage colour = testsupport::gradientImage(); // odd size, alpha varying
    QImage grey(29, 17, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = static_cast<uchar>((x * 37 + y * 91) & 255);
    const double resolutions[] = {72, 300, 96.5, 254, 127.3, 1, 0.01, 0, 5000, 72.009};
    for (const QImage& image : {colour, grey}) {
        for (double dpiX : resolutions) {
            for (double dpiY : {72.0, dpiX}) {
                SCOPED_TRACE(testing::Message() << image.format() << " " << dpiX << " x " << dpiY);
                const EncodeRequest request{image, false, dpiX, dpiY};
                const EncodedBytes written = encodeJpeg(request);
                const EncodedBytes expected = encodeWithQImageWriter(request, "jpeg", false);
                ASSERT_TRUE(written && expected);
                EXPECT_EQ(*written, *expected);
            }
        }
    }
}

namespace {

// Detail in every block, so that a block out of place or decoded against the
// wrong predictor shows.
QImage detailed(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint v = uint(x * 37 + y * 91 + (x * y) % 23);
            image.setPixel(
                x, y,
                format == QImage::Format_Grayscale8 ? v & 255 : qRgb(int(v & 255), int(v / 3 & 255), int(v / 7 & 255)));
        }
    return image;
}

} // namespace

// A large picture is written in strips on all cores, joined by restart
// markers; it must read back pixel for pixel as the one stream Qt wrote.
TEST(JpegEncoder, WritesLargePicturesInStripsThatReadBackAsOneStream)
{
    const struct {
        const char* name;
        QImage image;
        const char* lastMarker; // the restart marker of the highest number the strips need
    } pictures[] = {
        // More than eight strips, so the markers' numbers wrap; the last strip short and not whole blocks.
        {"colour", detailed(701, 3391, QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied),
         "\xFF\xD7"},
        {"grey", detailed(1203, 1301, QImage::Format_Grayscale8), "\xFF\xD0"},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const EncodeRequest request{p.image, false, 300, 300};
        const EncodedBytes written = encodeJpeg(request);
        const EncodedBytes expected = encodeWithQImageWriter(request, "jpeg", false);
        ASSERT_TRUE(written && expected);
        EXPECT_TRUE(written->contains("\xFF\xDD")) << "no restart interval: written in one stream";
        EXPECT_TRUE(written->contains(p.lastMarker)) << "fewer strips than expected";
        const QImage read = QImage::fromData(*written, "jpeg");
        ASSERT_FALSE(read.isNull());
        EXPECT_TRUE(read == QImage::fromData(*expected, "jpeg")) << "pixels differ";
        EXPECT_EQ(read.dotsPerMeterX(), dotsPerMeter(300));
        EXPECT_LT(written->size(), expected->size() + 1024);
    }
}
