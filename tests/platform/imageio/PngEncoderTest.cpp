#include "platform/imageio/PngEncoder.h"

#include "platform/imageio/QtImageEncoder.h"

#include "support/pngfiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The chunk types in file order (one IDAT for a run of them), and the IHDR colour type.
struct PngLayout {
    std::vector<std::string> chunks;
    int colourType = -1;
};

PngLayout layoutOf(const QByteArray& png)
{
    PngLayout layout;
    for (const auto& chunk : testsupport::pngChunksOf(png)) {
        if (chunk.type == "IHDR" && chunk.data.size() == 13)
            layout.colourType = uchar(chunk.data.at(9));
        if (chunk.type != "IDAT" || layout.chunks.empty() || layout.chunks.back() != "IDAT")
            layout.chunks.push_back(chunk.type);
    }
    return layout;
}

QImage readWithQt(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// libpng's own reader, into straight RGBA bytes, as an ARGB32 image.
QImage readWithLibpng(const QByteArray& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.constData(), std::size_t(png.size())))
        return {};
    image.format = PNG_FORMAT_BGRA;
    QImage out(int(image.width), int(image.height), QImage::Format_ARGB32);
    if (!png_image_finish_read(&image, nullptr, out.bits(), png_int_32(out.bytesPerLine()), nullptr))
        return {};
    return out;
}

bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width()) * 4) != 0)
            return false;
    }
    return true;
}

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

EncodeRequest request(const QImage& image, bool withAlpha) { return EncodeRequest{image, withAlpha, 300.0, 150.0}; }

} // namespace

// A photo asked with alpha but wholly opaque is written as RGB: a quarter less
// to filter and deflate, and the same pixels read back.
TEST(PngEncoder, OpaqueImageIsWrittenAsRgbWithTheSamePixels)
{
    const QImage opaque = picture(301, 97);
    const auto png = encodePng(request(opaque, true));
    ASSERT_TRUE(png);
    EXPECT_EQ(layoutOf(*png).colourType, 2);
    const QImage expected = opaque.convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(samePixels(readWithQt(*png), expected));
    EXPECT_TRUE(samePixels(readWithLibpng(*png), expected));
}

TEST(PngEncoder, OneTranslucentPixelKeepsRgbaWithStraightPixels)
{
    QImage image = picture(301, 97);
    image.setPixel(300, 96, qPremultiply(qRgba(200, 100, 50, 77)));
    const auto png = encodePng(request(image, true));
    ASSERT_TRUE(png);
    EXPECT_EQ(layoutOf(*png).colourType, 6);
    const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(samePixels(readWithQt(*png), expected));
    EXPECT_TRUE(samePixels(readWithLibpng(*png), expected));
}

// Widths of one and odd pixels, single rows, a picture of several bands, and
// every kind of pixels the encoder takes; read back by Qt and by libpng.
TEST(PngEncoder, RoundTripsThroughQtAndLibpng)
{
    const QSize sizes[] = {{1, 1}, {1, 700}, {3, 2}, {47, 33}, {700, 1}, {1500, 1100}};
    enum Kind { Opaque, Translucent, NoAlpha, Grey };
    for (const QSize size : sizes) {
        for (const Kind kind : {Opaque, Translucent, NoAlpha, Grey}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " kind " << kind);
            QImage image = picture(size.width(), size.height(), kind == Translucent);
            if (kind == Grey)
                image = image.convertToFormat(QImage::Format_Grayscale8);
            const auto png = encodePng(request(image, kind != NoAlpha));
            ASSERT_TRUE(png);
            EXPECT_EQ(layoutOf(*png).colourType, kind == Grey ? 0 : kind == Translucent ? 6 : 2);
            const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
            EXPECT_TRUE(samePixels(readWithQt(*png), expected));
            EXPECT_TRUE(samePixels(readWithLibpng(*png), expected));
        }
    }
}

// The same chunks as Qt's writer and about its size (same zlib level, filters
// chosen the same way); a colour space, which only Qt's writer turns into a
// chunk, sends the image through it unchanged.
TEST(PngEncoder, MatchesQtsWriterInChunksAndSize)
{
    for (const bool translucent : {false, true}) {
        const QImage image = picture(1200, 900, translucent);
        const auto ours = encodePng(request(image, true));
        const auto qts = encodeWithQImageWriter(request(image, true), "png", translucent, 50);
        ASSERT_TRUE(ours && qts);
        EXPECT_EQ(layoutOf(*ours).chunks, layoutOf(*qts).chunks);
        EXPECT_EQ(layoutOf(*ours).chunks, (std::vector<std::string>{"IHDR", "pHYs", "IDAT", "IEND"}));
        EXPECT_NEAR(double(ours->size()) / double(qts->size()), 1.0, 0.03) << "translucent " << translucent;
    }
    QImage tagged = picture(64, 48, true);
    tagged.setColorSpace(QColorSpace::SRgb);
    EXPECT_EQ(encodePng(request(tagged, true)), encodeWithQImageWriter(request(tagged, true), "png", true, 50));
}
