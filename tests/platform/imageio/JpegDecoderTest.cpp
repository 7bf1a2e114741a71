#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/IntakeLimits.h"

#include "support/testutils.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using testsupport::AllocationLimit;
using testsupport::fixturePath;

namespace {

QByteArray fixture(const char* name) { return testsupport::fileContents(fixturePath(QString::fromLatin1(name))); }

QByteArray writtenByQt(const QImage& image, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}

// What the image source read for the bytes before: Qt's reader alone.
QImage readByQt(const QByteArray& data)
{
    auto decoder = QtImageDecoderCreate(data);
    return decoder ? decoder->read() : QImage();
}

QImage readNow(const QByteArray& data)
{
    auto decoder = ImageDecoderCreate(data, QString());
    return decoder ? decoder->read() : QImage();
}

void expectSameImage(const QImage& actual, const QImage& expected)
{
    ASSERT_EQ(actual.isNull(), expected.isNull());
    EXPECT_EQ(actual.format(), expected.format());
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected) << "pixels differ";
    EXPECT_EQ(actual.colorSpace(), expected.colorSpace());
    EXPECT_EQ(actual.dotsPerMeterX(), expected.dotsPerMeterX());
    EXPECT_EQ(actual.dotsPerMeterY(), expected.dotsPerMeterY());
}

void expectSameHeader(const ImageHeader& actual, const ImageHeader& expected)
{
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.type, expected.type);
    EXPECT_EQ(actual.hasAlpha, expected.hasAlpha);
    EXPECT_EQ(actual.depth, expected.depth);
    EXPECT_EQ(actual.grey, expected.grey);
    EXPECT_EQ(actual.cmyk, expected.cmyk);
    EXPECT_EQ(actual.indexed, expected.indexed);
    EXPECT_EQ(actual.dpi, expected.dpi);
    EXPECT_EQ(actual.exemptFromDensityCheck, expected.exemptFromDensityCheck);
    EXPECT_EQ(actual.upright, expected.upright);
}

QImage withProfile(QImage image, QColorSpace::NamedColorSpace space)
{
    image.setColorSpace(QColorSpace(space));
    return image;
}

QImage withDotsPerMeter(QImage image, int dotsPerMeter)
{
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

} // namespace

// Odd sizes leave partial blocks at the right and bottom edges, where
// upsampling and the inverse DCT differ most between decoder settings.
TEST(JpegDecoder, DecodesAsQtsReaderDoes)
{
    const QImage picture = testsupport::gradientImage().convertToFormat(QImage::Format_RGB32);
    struct Case {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        {"4:2:0 17x13", fixture("jpeg-420.jpg")},
        {"4:2:2", fixture("jpeg-422.jpg")},
        {"4:4:4", fixture("jpeg-444.jpg")},
        {"progressive", fixture("jpeg-progressive.jpg")},
        {"grey", fixture("jpeg-grey.jpg")},
        {"restart markers", fixture("jpeg-restart.jpg")},
        {"300 dpi in JFIF, EXIF", fixture("metadata.jpg")},
        {"written by Qt", writtenByQt(picture)},
        {"progressive by Qt", writtenByQt(picture, true)},
        {"ICC profile", writtenByQt(withProfile(picture, QColorSpace::AdobeRgb))},
        {"2 dots per inch", writtenByQt(withDotsPerMeter(picture, 79))}, // 78.74 dots per metre
        {"47 dots per centimetre", writtenByQt(withDotsPerMeter(picture, 4700))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoder = JpegDecoderCreate(c.data);
        ASSERT_TRUE(decoder);
        auto qt = QtImageDecoderCreate(c.data);
        ASSERT_TRUE(qt);
        expectSameHeader(*decoder->header(), *qt->header());
        expectSameImage(decoder->read(), qt->read());
    }
}

TEST(JpegDecoder, LeavesCmykToQt)
{
    const QByteArray cmyk = fixture("jpeg-cmyk.jpg");
    EXPECT_FALSE(JpegDecoderCreate(cmyk));
    const QImage image = readNow(cmyk);
    EXPECT_EQ(image.size(), QSize(17, 13));
    expectSameImage(image, readByQt(cmyk));
    EXPECT_FALSE(JpegDecoderCreate(fixture("format.bmp")));
}

// Cut short anywhere, or with any byte spoilt, a file reads as it did: the
// same partial picture, or nothing.
TEST(JpegDecoder, ReadsDamagedFilesAsBefore)
{
    const QImage picture = testsupport::gradientImage(64, 48).convertToFormat(QImage::Format_RGB32);
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const QByteArray whole = writtenByQt(picture, progressive);
        for (qsizetype cut = 2; cut < whole.size(); cut += 7) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut);
            const QByteArray data = whole.left(cut);
            expectSameImage(readNow(data), readByQt(data));
        }
        for (qsizetype at = 2; at < whole.size(); at += 5) {
            SCOPED_TRACE(testing::Message() << "spoilt at " << at);
            QByteArray data = whole;
            data[at] = static_cast<char>(data[at] ^ 0x5A);
            expectSameImage(readNow(data), readByQt(data));
        }
    }
}

// Qt's reader counts 4 bytes a pixel against its limit, grey pictures too.
TEST(JpegDecoder, KeepsQtsAllocationLimit)
{
    const AllocationLimit limit(1);
    struct Case {
        QSize size;
        QImage::Format format;
        bool read;
    };
    const Case cases[] = {
        {{512, 512}, QImage::Format_RGB32, true}, // 1 MiB
        {{513, 512}, QImage::Format_RGB32, false},      {{512, 512}, QImage::Format_Grayscale8, true},
        {{2621, 100}, QImage::Format_Grayscale8, true}, {{2622, 100}, QImage::Format_Grayscale8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " " << c.format);
        QImage image(c.size, c.format);
        image.fill(Qt::darkCyan);
        const QByteArray data = writtenByQt(image);
        auto decoder = JpegDecoderCreate(data);
        ASSERT_TRUE(decoder);
        const QImage read = decoder->read();
        EXPECT_EQ(!read.isNull(), c.read);
        EXPECT_EQ(!readByQt(data).isNull(), c.read);
    }
}

namespace {

// The fixture of 101 scans with its last scan repeated until it has that many.
QByteArray jpegOfScans(int scans)
{
    QByteArray file = fixture("jpeg-101-scans.jpg");
    const qsizetype last = file.lastIndexOf("\xFF\xDA");
    const QByteArray scan = file.mid(last, file.size() - 2 - last); // up to the end of the image
    return file.insert(last, scan.repeated(scans - 101));
}

} // namespace

// A progressive JPEG's scans are all taken in before its first row: a file of
// more than the intake reads is refused on each road to its pixels, before a
// scan is taken in (a read stopped from the start, which the library would
// end at once, still refuses it), and no other reader is tried; one of as
// many reads.
TEST(JpegDecoder, RefusesMoreScansThanTheIntakeReads)
{
    const struct {
        const char* what;
        QByteArray file;
        bool refused;
        bool bands; // decoded a band at a time (not Qt's reader)
    } cases[] = {
        {"100 scans", fixture("jpeg-100-scans.jpg"), false, true},
        {"101 scans", fixture("jpeg-101-scans.jpg"), true, true},
        {"5001 scans", jpegOfScans(5001), true, true},
        {"101 scans in CMYK", fixture("jpeg-cmyk-101-scans.jpg"), true, false},
    };
    const auto refused = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const ImageDecodeRefused& refusal) {
            return refusal.reason == ImageIntakeTooManyScans();
        }
        return false;
    };
    const auto anyBand = [](QImage, int) { return true; };
    for (const auto& c : cases) {
        for (const bool stopped : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (stopped ? ", stopped from the start" : ""));
            const auto decoder = ImageDecoderCreate(c.file, QString());
            ASSERT_TRUE(decoder);
            std::atomic<bool> stop = stopped;
            decoder->setStop(&stop);
            const bool decodes = !stopped || !c.bands; // Qt's reader does not stop
            EXPECT_EQ(refused([&] { EXPECT_EQ(decoder->read().isNull(), !decodes); }), c.refused);
            EXPECT_EQ(refused([&] { EXPECT_EQ(decoder->readReduced(QSize(4, 4)).isNull(), !decodes); }), c.refused);
            if (c.bands) {
                EXPECT_EQ(refused([&] { EXPECT_EQ(decoder->readBands(anyBand), decodes); }), c.refused);
                EXPECT_EQ(refused([&] { decoder->readBandsAtOnce(anyBand); }), c.refused);
            }
        }
    }
}

// A JPEG's header and metadata lie in the bytes up to the end of its first
// scan's header: its header reads from those alone. Fewer ask for more;
// anything the library would skip or stop on is not measured.
TEST(JpegDecoder, MeasuresTheBytesBeforeThePixels)
{
    const QByteArray jpeg = writtenByQt(testsupport::gradientImage(64, 48));
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    const qsizetype end = scan + 2 + (qsizetype(uchar(jpeg[scan + 2])) << 8 | uchar(jpeg[scan + 3]));
    const qsizetype afterJfif = 4 + (qsizetype(uchar(jpeg[4])) << 8 | uchar(jpeg[5]));
    const struct {
        const char* what;
        QByteArray data;
        qsizetype end;
    } cases[] = {
        {"the whole file", jpeg, end},
        {"its header alone", jpeg.left(end), end},
        {"a byte short", jpeg.left(end - 1), end},
        {"cut inside the scan's length", jpeg.left(scan + 3), scan + 4},
        {"cut inside the scan's marker", jpeg.left(scan + 1), scan + 2},
        {"fill bytes before a marker", QByteArray(jpeg).insert(afterJfif, "\xFF\xFF"), end + 2},
        {"other bytes between segments", QByteArray(jpeg).insert(afterJfif, "xy"), -1},
        {"a segment shorter than its length field", jpeg.left(afterJfif) + QByteArray("\xFF\xE1\x00\x01", 4), -1},
        {"the end before any scan", jpeg.left(afterJfif) + "\xFF\xD9", -1},
        {"a PNG", fixture("format-alpha.png"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JpegHeaderEnd(c.data), c.end);
    }
    auto whole = JpegDecoderCreate(jpeg);
    auto head = JpegDecoderCreate(jpeg.left(end));
    ASSERT_TRUE(whole && head);
    expectSameHeader(*head->header(), *whole->header());
}
