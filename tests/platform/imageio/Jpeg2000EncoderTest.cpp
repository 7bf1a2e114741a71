// The JPEG 2000 writer beyond what the destination's round trips show.

#include "platform/imageio/Jpeg2000Encoder.h"

#include "support/testutils.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray written(const QImage& image, int threads)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writeJpeg2000(EncodeRequest{image, true, 72.0, 72.0}, buffer, threads))
        return {};
    return bytes;
}

} // namespace

// Tiles are prepared on all cores and coded on OpenJPEG's threads; neither
// may change a byte. Several tiles each way, the last ones partial.
TEST(Jpeg2000Encoder, SameBytesForOneThreadAndForAll)
{
    const QImage picture = testsupport::gradientImage(2100, 1100);
    const QByteArray one = written(picture, 1);
    ASSERT_FALSE(one.isEmpty());
    EXPECT_EQ(written(picture, 0), one);
    EXPECT_EQ(written(picture, 3), one);
}
