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
