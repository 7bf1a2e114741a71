// The TIFF writer read back by libtiff's own reader and by Qt's.

#include "platform/imageio/TiffEncoder.h"

#include "support/testutils.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <tiffio.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A photo-like picture: smooth shapes with some grain; opaque unless asked.
QImage picture(int width, int height, bool translucent = false)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = (x * 7919 + y * 104729) % 7;
            const int alpha = translucent ? 40 + (x * 3 + y) % 216 : 255;
            row[x] = qPremultiply(qRgba((x / 3 + grain) & 255, (y / 2 + grain) & 255, ((x + y) / 5) & 255, alpha));
        }
    }
    return image;
}

QByteArray written(const QImage& image, bool withAlpha)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writeTiff(EncodeRequest{image, withAlpha, 300.0, 150.0}, buffer))
        return {};
    return bytes;
}

struct Layout {
    int samples = 0;
    int extra = 0; // the kind of the one extra sample, 0 for none
    float dpiX = 0, dpiY = 0;
};

// What libtiff reads from the file's directory; the file must open cleanly.
Layout layoutOf(const QByteArray& bytes)
{
    const testsupport::Sandbox sandbox;
    const QString path = sandbox.file("layout.tif");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    Layout layout;
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    EXPECT_TRUE(tif);
    if (!tif)
        return layout;
    std::uint16_t samples = 0, extraCount = 0;
    std::uint16_t* extras = nullptr;
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extras);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &layout.dpiX);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &layout.dpiY);
    layout.samples = samples;
    layout.extra = extraCount == 1 ? extras[0] : 0;
    TIFFClose(tif);
    return layout;
}

bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    const std::size_t rowBytes = std::size_t(a.width()) * std::size_t(a.depth() / 8);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0)
            return false;
    }
    return true;
}

} // namespace

// Widths of one and odd pixels, single rows, a picture of several strips and
// passes, and every kind of pixels the writer takes: opaque pictures are RGB
// even when alpha is asked for, translucent ones keep unassociated alpha.
TEST(TiffEncoder, RoundTripsEveryKindOfPicture)
{
    const QSize sizes[] = {{1, 1}, {1, 700}, {700, 1}, {47, 33}, {1500, 1100}};
    enum Kind { Opaque, Translucent, NoAlpha, Grey };
    for (const QSize size : sizes) {
        for (const Kind kind : {Opaque, Translucent, NoAlpha, Grey}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " kind " << kind);
            QImage image = picture(size.width(), size.height(), kind == Translucent);
            if (kind == Grey)
                image = image.convertToFormat(QImage::Format_Grayscale8);
            const QByteArray tiff = written(image, kind != NoAlpha);
            ASSERT_FALSE(tiff.isEmpty());
            const Layout layout = layoutOf(tiff);
            EXPECT_EQ(layout.samples, kind == Grey ? 1 : kind == Translucent ? 4 : 3);
            EXPECT_EQ(layout.extra, kind == Translucent ? EXTRASAMPLE_UNASSALPHA : 0);
            EXPECT_FLOAT_EQ(layout.dpiX, 300.0f);
            EXPECT_FLOAT_EQ(layout.dpiY, 150.0f);
            QBuffer buffer(const_cast<QByteArray*>(&tiff));
            const QImage read = QImageReader(&buffer, "tiff").read();
            const QImage::Format compared = kind == Grey ? QImage::Format_Grayscale8 : QImage::Format_ARGB32;
            EXPECT_TRUE(samePixels(read.convertToFormat(compared), image.convertToFormat(compared)));
        }
    }
}
