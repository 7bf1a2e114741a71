/*
 * Tests how image sources open files and bytes, describe them and decode them, whole or reduced to
 * a display. Most tests make a source from a fixture, or from bytes encoded here, then compare its
 * image, properties or failure text with known values or with a second road to the same picture.
 * Helpers build JPEGs with a chosen orientation or a forged frame header, and TIFFs of chosen
 * layout. Other tests cap or refuse memory; the objects that do so act while in scope, so where
 * they stand among the other statements matters.
 */
#include "platform/imageio/CGImageSource.h"
#include "platform/core/FileContents.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/IntakeLimits.h"
#include "platform/imageio/Jpeg2000Encoder.h"
#include "platform/imageio/Orientation.h"
#include "platform/imageio/UTType.h"

#include "support/pngfiles.h"
#include "support/sanitizers.h"
#include "support/testutils.h"

#include <QBuffer>
#include <QColorSpace>
#include <QColorTransform>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

using testsupport::AllocationLimit;
using testsupport::fixturePath;

namespace {

CGImageSourceRef sourceFor(const QString& fixture)
{
    return CGImageSourceCreateWithURL(QUrl::fromLocalFile(fixturePath(fixture)));
}

CGImageRef imageOf(const QString& fixture) { return CGImageSourceCreateImageAtIndex(sourceFor(fixture), 0); }

// Each channel, alpha included, may differ by the tolerance. With 40, a red of 230 passes for 255
// but one of 210 does not, which leaves room for JPEG's losses without confusing the flat colours
// used here.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// Averages the colour channels and leaves alpha out: the result is opaque, so near() compares only
// colour between two means. The image must not be empty, since the pixel count is the divisor.
QRgb meanColour(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // The sums are 64 bits wide because an int would not do for large pictures: 4096 x 4096 white
    // pixels already add up to 4,278,190,080 in one channel.
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
    const qint64 n = qint64(argb.width()) * argb.height();
    return qRgb(int(r / n), int(g / n), int(b / n));
}

// A file that cannot be opened gives an empty array, which a caller cannot tell from an empty
// file.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Grey, RGB or RGB with unassociated alpha, as the image's format says.
void writeDirectory(TIFF* tif, const QImage& rgb, std::uint16_t compression, std::uint32_t rowsPerStrip,
                    std::uint32_t subfileType)
{
    // Any format other than these two is taken as three bytes a pixel, so a caller with an RGB32
    // image has to convert it first, as writeTiff does.
    const bool grey = rgb.format() == QImage::Format_Grayscale8, alpha = rgb.format() == QImage::Format_RGBA8888;
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, subfileType);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(rgb.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(rgb.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, grey ? 1 : alpha ? 4 : 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    // Four samples under an RGB photometric need this tag to say what the fourth one is;
    // unassociated means that the colours are not multiplied by alpha.
    if (alpha) {
        const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    // QImage may pad its rows to a multiple of four bytes, so they are handed over one at a time
    // and libtiff takes only the bytes that the width and samples call for. The cast is there
    // because the function wants a non-const pointer.
    for (int y = 0; y < rgb.height(); ++y)
        TIFFWriteScanline(tif, const_cast<uchar*>(rgb.constScanLine(y)), std::uint32_t(y));
    // Ends this directory and begins a fresh one, so tags set before this call do not carry over
    // to the next image in the file.
    TIFFWriteDirectory(tif);
}

// The picture as an RGB TIFF stored in that orientation, with a reduced image
// of a quarter its sides after it when asked.
void writeTiff(const QString& path, const QImage& picture, std::uint16_t compression, std::uint32_t rowsPerStrip,
               bool reducedToo, std::uint16_t orientation)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    // A failed ASSERT leaves only this function, not the test that called it; the caller would go
    // on and read back an empty array.
    ASSERT_TRUE(tif);
    // RGB32 keeps four bytes a pixel in the machine's order, while the file wants R, G, B bytes in
    // turn. Grayscale8 and RGBA8888 already lie in the order of the samples and pass unchanged.
    const QImage rgb =
        picture.format() == QImage::Format_RGB32 ? picture.convertToFormat(QImage::Format_RGB888) : picture;
    // Only the first directory gets the orientation, since the reduced one starts with fresh tags.
    // A reader that shows the reduced image therefore has to turn it by the first directory's
    // orientation, which the mirrored case further down relies on.
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    writeDirectory(tif, rgb, compression, rowsPerStrip, 0);
    if (reducedToo)
        writeDirectory(tif, rgb.scaled(rgb.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), compression,
                       rowsPerStrip, FILETYPE_REDUCEDIMAGE);
    TIFFClose(tif);
}

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

} // namespace

// The fixtures store red, green / blue, white quadrants of a 16 x 8 picture
// under each code; upright, the corners must be these.
TEST(CGImageSource, TurnsEveryOrientationUpright)
{
    struct Case {
        int code;
        int width, height;
        QRgb topLeft, topRight, bottomLeft, bottomRight;
    };
    // Codes 5 to 8 swap the sides, so 16 x 8 becomes 8 x 16. Code 6 is a quarter turn clockwise:
    // the stored bottom left, blue, comes to the top left, and the stored top left, red, to the
    // top right.
    const Case cases[] = {
        {1, 16, 8, kRed, kGreen, kBlue, kWhite}, {2, 16, 8, kGreen, kRed, kWhite, kBlue},
        {3, 16, 8, kWhite, kBlue, kGreen, kRed}, {4, 16, 8, kBlue, kWhite, kRed, kGreen},
        {5, 8, 16, kRed, kBlue, kGreen, kWhite}, {6, 8, 16, kBlue, kRed, kWhite, kGreen},
        {7, 8, 16, kWhite, kGreen, kBlue, kRed}, {8, 8, 16, kGreen, kWhite, kRed, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CGImageSourceRef source = sourceFor(QStringLiteral("orient%1.jpg").arg(c.code));
        const CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0);
        ASSERT_TRUE(image);
        const QImage& q = image->qimage();
        ASSERT_EQ(q.size(), QSize(c.width, c.height));
        EXPECT_TRUE(near(q.pixel(0, 0), c.topLeft, 40));
        EXPECT_TRUE(near(q.pixel(c.width - 1, 0), c.topRight, 40));
        EXPECT_TRUE(near(q.pixel(0, c.height - 1), c.bottomLeft, 40));
        EXPECT_TRUE(near(q.pixel(c.width - 1, c.height - 1), c.bottomRight, 40));
        // A JPEG has no alpha, so the fourth byte of each pixel must be reported as one to skip.
        EXPECT_EQ(CGImageGetAlphaInfo(image), kCGImageAlphaNoneSkipFirst);
        const auto properties = CGImageSourceCopyPropertiesAtIndex(source, 0);
        ASSERT_TRUE(properties);
        // The properties describe the picture as it is handed out, already upright. Reporting the
        // stored code here or in the TIFF dictionary would make a caller turn the picture a second
        // time.
        EXPECT_EQ(properties->value(kCGImagePropertyOrientation).toInt(), 1);
        EXPECT_EQ(properties->value(kCGImagePropertyPixelWidth).toInt(), c.width);
        EXPECT_EQ(properties->value(kCGImagePropertyPixelHeight).toInt(), c.height);
        EXPECT_EQ(
            properties->value(kCGImagePropertyTIFFDictionary).toMap().value(kCGImagePropertyTIFFOrientation).toInt(),
            1);
    }
}

namespace {

// Gives an empty array when the encoder fails, which callers have to check where it matters.
QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return QImageWriter(&buffer, "jpeg").write(image) ? bytes : QByteArray();
}

// The JPEG with the EXIF segment of the orientation fixture for code put in
// after its JFIF segment.
QByteArray withOrientation(QByteArray jpeg, int code)
{
    // A segment is a two-byte marker and a big-endian length that counts itself but not the
    // marker. A segment at 2 with length 16 thus ends at 2 + 2 + 16 = 20, where the next one
    // begins.
    const auto segmentEnd = [](const QByteArray& data, qsizetype at) {
        return at + 2 + (qsizetype(uchar(data[at + 2])) << 8 | uchar(data[at + 3]));
    };
    const QByteArray fixture = testsupport::fileContents(fixturePath(QStringLiteral("orient%1.jpg").arg(code)));
    // This relies on the fixture having its EXIF segment straight after JFIF; the copy below takes
    // it whole, marker and length included.
    const qsizetype exif = segmentEnd(fixture, 2); // after SOI and JFIF
    // A JPEG that does not begin with a JFIF segment gets the EXIF right after its two-byte start
    // marker.
    const qsizetype at = jpeg.startsWith("\xFF\xD8\xFF\xE0") ? segmentEnd(jpeg, 2) : 2;
    return jpeg.insert(at, fixture.mid(exif, segmentEnd(fixture, exif) - exif));
}

// Only labels the pixels with the colour space and changes none of them, so the same numbers come
// to stand for other colours.
QImage withColorSpace(QImage image, QColorSpace::NamedColorSpace space)
{
    image.setColorSpace(QColorSpace(space));
    return image;
}

// A JPEG of fine grain, many times larger than its header and metadata.
QByteArray grainyJpeg() { return jpegOf(testsupport::grainyPicture(600, 400)); }

// The JPEG with its frame header claiming that size and sample precision.
QByteArray withFrame(QByteArray jpeg, QSize claimed, int precision)
{
    // FF C0 begins a baseline frame header: two bytes of marker, two of length, then precision,
    // height and width. The five bytes from frame + 4 on are replaced, height before width; 60000
    // becomes EA 60. The pixel data stays as it was, so only the claim changes.
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    const char fields[] = {char(precision), char(claimed.height() >> 8), char(claimed.height() & 255),
                           char(claimed.width() >> 8), char(claimed.width() & 255)};
    return jpeg.replace(frame + 4, qsizetype(sizeof fields), fields, qsizetype(sizeof fields));
}

} // namespace

// A picture to be turned is turned in bands of rows as it is decoded; it must
// come out as the whole stored picture read, converted to sRGB and turned.
TEST(CGImageSource, TurnsAsItDecodesWhatAWholeReadWouldGive)
{
    QImage picture = testsupport::distinctPicture(150, 181); // the last band is partial
    // The two resolutions differ so that a quarter turn which forgets to swap them shows.
    picture.setDotsPerMeterX(3000);
    picture.setDotsPerMeterY(5000);
    QImage adobe = picture;
    adobe.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const struct {
        const char* name;
        QImage image;
    } pictures[] = {
        {"colour", picture},
        {"Adobe RGB", adobe},
        {"grey", picture.convertToFormat(QImage::Format_Grayscale8)},
        // Over a megabyte: decoded in bands on all cores, each turned by its core.
        {"large", withColorSpace(testsupport::grainyPicture(2600, 1600), QColorSpace::AdobeRgb)},
    };
    for (const auto& p : pictures) {
        const QByteArray stored = jpegOf(p.image);
        ASSERT_FALSE(stored.isEmpty());
        // Guards the test itself: should the large picture ever compress to a megabyte or less,
        // the decoding on several cores would no longer be what is tested.
        ASSERT_TRUE(p.image.width() < 1000 || stored.size() > (1 << 20));
        for (int code = 1; code <= 8; ++code) {
            SCOPED_TRACE(testing::Message() << p.name << ", code " << code);
            const CGImageRef image =
                CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithData(withOrientation(stored, code)), 0);
            ASSERT_TRUE(image);
            // The reference is decoded from the JPEG without the EXIF segment, so no turning takes
            // place inside the decoder. The steps then follow one by one: whole read, conversion
            // to sRGB if there is a profile, and turning.
            QImage whole = ImageDecoderCreate(stored, QString())->read();
            if (whole.colorSpace().isValid())
                whole.convertToColorSpace(QColorSpace::SRgb);
            // The reference goes through CGImageCreateWithQImage too, so that its pixel format is
            // settled in the same way as that of the image under test. The QImage is copied
            // because the image that holds it ends with the statement.
            const QImage expected =
                CGImageCreateWithQImage(orientedUpright(whole, orientationFromCode(code)))->qimage();
            const QImage& actual = image->qimage();
            EXPECT_EQ(actual.format(), expected.format());
            // Comparing two QImages covers their pixels and not the colour space or resolution,
            // hence the separate checks after it.
            EXPECT_TRUE(actual == expected) << "pixels differ";
            EXPECT_EQ(actual.colorSpace(), expected.colorSpace());
            EXPECT_EQ(actual.dotsPerMeterX(), expected.dotsPerMeterX());
            EXPECT_EQ(actual.dotsPerMeterY(), expected.dotsPerMeterY());
        }
    }
}

// Each file holds a 12 x 8 gradient from red (top) to blue (bottom) written by
// another program; the alpha ones at half opacity.
TEST(CGImageSource, OpensEveryFormat)
{
    struct Case {
        const char* file;
        QString type;
        bool alpha;
        // Cleared for the files with several pages or frames, whose first picture is checked only
        // for its size and top left corner.
        bool gradient = true;
    };
    const Case cases[] = {
        {"format-alpha.png", kUTTypePNG, true},     {"format.jp2", kUTTypeJPEG2000, true},
        {"format.psd", kUTTypePhotoshop, true},     {"format-flat.psd", kUTTypePhotoshop, false},
        {"format.bmp", kUTTypeBMP, false},          {"format.webp", kUTTypeWebP, true},
        {"format.gif", kUTTypeGIF, false},          {"multipage.tif", kUTTypeTIFF, false, false},
        {"animated.gif", kUTTypeGIF, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CGImageSourceRef source = sourceFor(QString::fromLatin1(c.file));
        EXPECT_EQ(CGImageSourceGetType(source), c.type);
        // Several pages or frames still count as a single image, the first.
        ASSERT_EQ(CGImageSourceGetCount(source), 1u);
        const CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0);
        ASSERT_TRUE(image);
        // ARGB32 keeps colour apart from alpha. In a premultiplied format the half-opaque red
        // would read as about 128, 0, 0 and miss the expected 255, 0, 0.
        const QImage q = image->qimage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(q.size(), QSize(12, 8)); // first page or frame only
        const int alpha = c.alpha ? 128 : 255;
        EXPECT_TRUE(near(q.pixel(0, 0), qRgba(255, 0, 0, alpha), 12)) << std::hex << q.pixel(0, 0);
        if (c.gradient) {
            EXPECT_TRUE(near(q.pixel(11, 7), qRgba(0, 0, 255, alpha), 12)) << std::hex << q.pixel(11, 7);
        }
        const auto properties = CGImageSourceCopyPropertiesAtIndex(source, 0);
        ASSERT_TRUE(properties);
        EXPECT_EQ(properties->value(kCGImagePropertyHasAlpha).toBool(), c.alpha);
    }
}

TEST(CGImageSource, GivesNothingForBadInput)
{
    testsupport::Sandbox sandbox;
    QFile empty(sandbox.file("empty.jpg"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile text(sandbox.file("text.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is not a picture.\n");
    text.close();
    const QString files[] = {sandbox.file("empty.jpg"), sandbox.file("text.jpg"), fixturePath("corrupted.jpeg"),
                             fixturePath("claims-100000x100000.png"), sandbox.file("missing.png")};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // A file for which no source can be made passes a null source on, so this also shows that
        // asking a null source for an image gives a null image.
        EXPECT_FALSE(CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithURL(QUrl::fromLocalFile(file)), 0));
    }
    EXPECT_FALSE(CGImageSourceCreateWithURL(QUrl::fromLocalFile(sandbox.file("missing.png"))));
    // Only local files are opened; a network address gives no source and no request has to be
    // answered for the test to pass.
    EXPECT_FALSE(CGImageSourceCreateWithURL(QUrl(QStringLiteral("http://127.0.0.1/a.png"))));
    // A file that is not a picture still gets a source, but one that counts no images.
    EXPECT_EQ(CGImageSourceGetCount(CGImageSourceCreateWithURL(QUrl::fromLocalFile(sandbox.file("text.jpg")))), 0u);
}

TEST(CGImageSource, SaysWhyAFileGivesNoImage)
{
    testsupport::Sandbox sandbox;
    ASSERT_TRUE(testsupport::putFileContents(sandbox.file("empty.jpg"), {}));
    ASSERT_TRUE(testsupport::putFileContents(sandbox.file("text.jpg"), "This is not a picture.\n"));
    // Large JPEGs, whose headers are read before their pixels.
    ASSERT_TRUE(
        testsupport::putFileContents(sandbox.file("precision0.jpg"), withFrame(grainyJpeg(), QSize(600, 400), 0)));
    // The forged claim of 60000 x 60000 pixels goes into a real JPEG with sound data, so the
    // refusal must come from the header's numbers and not from damage.
    ASSERT_TRUE(testsupport::putFileContents(sandbox.file("claims-60000x60000.jpg"),
                                             withFrame(grainyJpeg(), QSize(60000, 60000), 8)));
    const struct {
        QString file;
        QString reason;
    } cases[] = {
        {sandbox.file("empty.jpg"), QStringLiteral("The file is empty.")},
        {sandbox.file("text.jpg"), QStringLiteral("It is not a picture this program can read.")},
        {fixturePath("truncated.png"), QStringLiteral("The picture is damaged or incomplete.")},
        {fixturePath("corrupted.jpeg"), QStringLiteral("The picture is damaged or incomplete.")},
        {fixturePath("claims-4000x4000.png"),
         QStringLiteral("The picture is damaged: it claims 4000 \u00d7 4000 pixels, more than its data can hold.")},
        {fixturePath("claims-100000x100000.png"),
         QStringLiteral("The picture is too large: 100000 \u00d7 100000 pixels is more than this program opens.")},
        {fixturePath("claims-2147483647x2147483647.tif"),
         QStringLiteral(
             "The picture is too large: 2147483647 \u00d7 2147483647 pixels is more than this program opens.")},
        {sandbox.file("precision0.jpg"), QStringLiteral("The picture is damaged or incomplete.")},
        {sandbox.file("claims-60000x60000.jpg"),
         QStringLiteral("The picture is too large: 60000 \u00d7 60000 pixels is more than this program opens.")},
        // 564 MB of picture, and three times that of the decoder's own beside it.
        {fixturePath("j2k-rgb-16x8816980.j2k"),
         QStringLiteral("The picture is too large: 16 \u00d7 8816980 pixels is more than this program opens.")},
        {fixturePath("jpeg-101-scans.jpg"),
         QStringLiteral("The picture is stored in more than 100 scans, more than this program opens.")},
        {fixturePath("jpeg-cmyk-101-scans.jpg"),
         QStringLiteral("The picture is stored in more than 100 scans, more than this program opens.")},
        {sandbox.file("missing.png"), QStringLiteral("The file does not exist.")},
        {sandbox.path(), QStringLiteral("It is a folder.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Starting from a text no call would give shows that the failure is written in every case,
        // even when it has to be cleared.
        QString failure = QStringLiteral("unset");
        const CGImageSourceRef source = CGImageSourceCreateWithURL(QUrl::fromLocalFile(c.file), &failure);
        // Some files fail when the source is made and others only when the image is asked for. A
        // source that was made must have cleared the text; the image then has to supply the
        // reason.
        if (source) {
            EXPECT_TRUE(failure.isEmpty());
            EXPECT_FALSE(CGImageSourceCreateImageAtIndex(source, 0, &failure));
        }
        EXPECT_EQ(failure, c.reason);
    }
    // A hundred scans are still accepted, one fewer than the fixtures refused above, and a success
    // must leave the failure text empty.
    for (const char* sound : {"format.gif", "jpeg-100-scans.jpg"}) {
        QString failure = QStringLiteral("unset");
        EXPECT_TRUE(CGImageSourceCreateImageAtIndex(sourceFor(QString::fromLatin1(sound)), 0, &failure)) << sound;
        EXPECT_TRUE(failure.isEmpty()) << "a sound picture gives no reason";
    }
}

// OpenJPEG decodes a picture into 32-bit samples of each component: they and
// the picture must fit the intake's limit together, else it is refused before
// any decoding.
TEST(CGImageSource, CountsTheDecodersOwnMemoryWithThePicture)
{
    // Opaque, so three components: 3 MiB of samples beside 1 MiB of picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeJpeg2000(EncodeRequest{testsupport::grainyPicture(512, 512), true, 72.0, 72.0}, buffer));
    // The samples take 512 x 512 x 3 x 4 bytes, which is 3 MiB, and the picture 512 x 512 x 4,
    // which is 1 MiB. The limit of 4 is met exactly and passes; 3 would hold either part alone but
    // not both.
    for (const int megabytes : {4, 3}) {
        SCOPED_TRACE(megabytes);
        const AllocationLimit limit(megabytes);
        QString failure;
        const CGImageRef image = CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithData(bytes), 0, &failure);
        EXPECT_EQ(bool(image), megabytes == 4);
        EXPECT_EQ(failure, megabytes == 4 ? QString()
                                          : QStringLiteral("The picture is too large: 512 \u00d7 512 pixels is "
                                                           "more than this program opens."));
    }
}

// A picture whose memory cannot be had is too large for the memory available,
// whichever decoder and road read it; never damaged, nor read another way.
TEST(CGImageSource, SaysWhenThePicturesMemoryCannotBeHad)
{
    for (const char* file :
         {"jpeg-444.jpg", "jpeg-progressive.jpg", "jpeg-grey.jpg", "orient6.jpg", "format.jp2", "format.psd"}) {
        SCOPED_TRACE(file);
        // The source is made before the refusal begins, so what fails is the memory for the pixels
        // and not the opening of the file.
        const CGImageSourceRef source = sourceFor(QString::fromLatin1(file));
        QString failure;
        const testsupport::PixelMemoryRefused refused;
        EXPECT_FALSE(CGImageSourceCreateImageAtIndex(source, 0, &failure));
        EXPECT_EQ(failure, ImageIntakeOutOfMemory());
    }
}

// Memory for a file's bytes that cannot be had is too: a JPEG, whose head
// alone is read at first, opens and fails when the rest is read for its
// pixels; a file read whole at once fails at once.
TEST(CGImageSource, SaysWhenTheFilesMemoryCannotBeHad)
{
    testsupport::Sandbox box;
    // Stands for the part of a JPEG read at first. Requests up to this size are granted and larger
    // ones refused, which separates reading the head from reading the rest.
    constexpr qint64 kHead = 64 * 1024;
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && testsupport::grainyPicture(600, 400).save(&buffer, "png"));
    const struct {
        const char* name;
        QByteArray stored;
        bool opens;
    } cases[] = {{"picture.jpg", grainyJpeg(), true}, {"picture.png", png, false}};
    const testsupport::FileMemoryRefused refused([](qint64 bytes) { return bytes > kHead; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files must be larger than the head, or reading them whole would be granted and
        // nothing would fail.
        ASSERT_GT(c.stored.size(), kHead);
        const QString path = box.file(QString::fromLatin1(c.name));
        ASSERT_TRUE(testsupport::putFileContents(path, c.stored));
        QString failure;
        const CGImageSourceRef source = CGImageSourceCreateWithURL(QUrl::fromLocalFile(path), &failure);
        ASSERT_EQ(bool(source), c.opens);
        if (source) {
            // The head is in memory already, so the properties are still there although the pixels
            // can no longer be had.
            EXPECT_TRUE(CGImageSourceCopyPropertiesAtIndex(source, 0));
            EXPECT_FALSE(CGImageSourceCreateReducedImageAtIndex(source, 0, QSize(60, 40)));
            EXPECT_FALSE(CGImageSourceCreateImageAtIndex(source, 0, &failure));
        }
        // For the PNG the text was set when the source was made, for the JPEG by the full read
        // just above; both must name the same cause.
        EXPECT_EQ(failure, ImageIntakeOutOfMemory());
    }
}

// Under an address-space limit (ulimit -v) the system refuses a picture's
// memory as where memory runs out, on libjpeg's road and Qt's readers' alike.
// The child answers by its exit status alone.
TEST(AddressSpaceLimitDeathTest, APictureTheSystemHasNoRoomForIsTooLargeForTheMemory)
{
#ifdef UNDER_THE_SANITIZERS
    GTEST_SKIP() << "the sanitizers' shadow memory takes more address space than a limit leaves";
#endif
    // In this style the child runs the program afresh and goes through the test from its start up
    // to the death statement, in place of forking a process that may have threads. It therefore
    // makes its own sandbox and pictures.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const testsupport::Sandbox sandbox;
    // One byte a pixel makes 4096 x 4096 = 16,777,216 bytes. The child is left 8 MiB beyond what
    // is mapped, so a buffer for the whole picture cannot fit.
    QImage picture(4096, 4096, QImage::Format_Grayscale8); // 16 MiB
    picture.fill(90);
    for (const char* format : {"jpeg", "png"}) {
        SCOPED_TRACE(format);
        const QString path = sandbox.file(QStringLiteral("grey.") + QString::fromLatin1(format));
        ASSERT_TRUE(picture.save(path, format));
        // The source is opened before the limit falls, so only the decoding runs short. The reason
        // goes to standard error for whoever reads a failed run, and _Exit ends the child without
        // destructors or exit handlers, which might themselves want memory.
        EXPECT_EXIT(
            {
                const CGImageSourceRef source = CGImageSourceCreateWithURL(QUrl::fromLocalFile(path));
                testsupport::limitAddressSpaceToWhatIsMappedAnd(8 << 20);
                QString failure;
                const bool opened = bool(CGImageSourceCreateImageAtIndex(source, 0, &failure));
                std::fprintf(stderr, "%s\n", qPrintable(failure));
                std::_Exit(!opened && failure == ImageIntakeOutOfMemory() ? EXIT_SUCCESS : EXIT_FAILURE);
            },
            ::testing::ExitedWithCode(EXIT_SUCCESS), "");
    }
}

// A JPEG larger than its header and metadata opens from those alone and
// gives what the whole file gives; its pixels are read from the file when
// they are decoded, as the file is by then, under the same cap. A format
// whose header may lie anywhere is read whole at once.
TEST(CGImageSource, ReadsAJpegsPixelsFromTheFileWhenTheyAreDecoded)
{
    testsupport::Sandbox box;
    // The picture takes 600 x 400 x 4 = 960,000 bytes and so fits under a cap of one megabyte. The
    // low cap also keeps the file small that has to be grown past it.
    const testsupport::AllocationLimit limit(1);
    // Code 6 makes the picture upright at 400 x 600, so turning is covered along with the late
    // read.
    const QByteArray jpeg = withOrientation(grainyJpeg(), 6);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && testsupport::grainyPicture(600, 400).save(&buffer, "png"));
    const QString path = box.file(QStringLiteral("picture.jpg"));
    const QSize display(100, 100);
    const struct {
        const char* what;
        const QByteArray& stored;
        // What becomes of the file once the source is made.
        std::function<bool()> change;
        // False also covers a read that gives no image at all, as the comparison below counts that
        // as different.
        bool sameAsWhole;
        bool refusedAsTooLarge;
    } cases[] = {
        {"a JPEG left as it was", jpeg, [] { return true; }, true, false},
        {"a JPEG cut short", jpeg, [&] { return QFile::resize(path, jpeg.size() / 2); }, false, false},
        {"a JPEG grown past the cap", jpeg, [&] { return QFile::resize(path, ImageIntakeAllocationLimit() + 1); },
         false, true},
        {"a PNG cut short", png, [&] { return QFile::resize(path, png.size() / 2); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made from the bytes in memory, so nothing done to the file later can touch this
        // reference.
        const CGImageSourceRef whole = CGImageSourceCreateWithData(c.stored);
        ASSERT_TRUE(testsupport::putFileContents(path, c.stored));
        const CGImageSourceRef source = CGImageSourceCreateWithURL(QUrl::fromLocalFile(path));
        // The change has to come after the source is made and before anything is asked of it; that
        // gap is what the test is about.
        ASSERT_TRUE(c.change());
        // Even with the file cut or grown, the properties must equal those of the whole, since
        // they come from what was read at opening.
        EXPECT_EQ(CGImageSourceCopyPropertiesAtIndex(source, 0), CGImageSourceCopyPropertiesAtIndex(whole, 0));
        EXPECT_TRUE(CGImageSourceExceedsDisplay(source, 0, display));
        QString failure;
        const CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0, &failure);
        const QImage expected = CGImageSourceCreateImageAtIndex(whole, 0)->qimage();
        EXPECT_EQ(image && image->qimage() == expected, c.sameAsWhole);
        // The expected reason is taken from reading the changed file under the same cap, so the
        // test holds no wording of its own. The JPEG cut short must give no reason at all.
        EXPECT_EQ(failure,
                  c.refusedAsTooLarge ? readFileContents(path, ImageIntakeAllocationLimit()).failure : QString());
    }
    // The reduced picture too comes from the file read on.
    ASSERT_TRUE(testsupport::putFileContents(path, jpeg));
    const CGImageRef reduced =
        CGImageSourceCreateReducedImageAtIndex(CGImageSourceCreateWithURL(QUrl::fromLocalFile(path)), 0, display);
    ASSERT_TRUE(reduced);
    EXPECT_TRUE(reduced->qimage()
                == CGImageSourceCreateReducedImageAtIndex(CGImageSourceCreateWithData(jpeg), 0, display)->qimage());
}

TEST(CGImageSource, ReadsContentsWhateverTheExtension)
{
    // The bytes are those of a PNG although the name says JPEG; choosing a decoder by the
    // extension would fail here.
    const CGImageRef image = imageOf(QStringLiteral("png-with-jpeg-extension.jpg"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->qimage().size(), QSize(4, 4));
    // A picture one pixel wide and 10000 high must not trip the size limits or lose its narrow
    // side.
    const CGImageRef tall = imageOf(QStringLiteral("1x10k.png"));
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->qimage().size(), QSize(1, 10000));
}

TEST(CGImageSource, ConvertsEmbeddedProfilesToSRGB)
{
    QImage stored(4, 4, QImage::Format_RGB32);
    stored.fill(qRgb(40, 160, 90));
    // Setting the space leaves the stored numbers at 40, 160, 90 and has the PNG carry the profile
    // that gives them another meaning.
    stored.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(stored));
    const CGImageRef image = CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithData(png), 0);
    ASSERT_TRUE(image);
    const QRgb expected =
        QColorSpace(QColorSpace::AdobeRgb).transformationToColorSpace(QColorSpace::SRgb).map(qRgb(40, 160, 90));
    // If the conversion left this colour alone, a picture that was never converted would pass the
    // check below, so the two must differ. The tolerance of 1 there allows for rounding.
    EXPECT_NE(expected, qRgb(40, 160, 90));
    EXPECT_TRUE(near(image->qimage().pixel(1, 1), expected, 1)) << std::hex << image->qimage().pixel(1, 1);
}

TEST(CGImageSource, FillsTheSubDictionaries)
{
    const auto properties = CGImageSourceCopyPropertiesAtIndex(sourceFor(QStringLiteral("metadata.jpg")), 0);
    ASSERT_TRUE(properties);
    const QVariantMap tiff = properties->value(kCGImagePropertyTIFFDictionary).toMap();
    const QVariantMap exif = properties->value(kCGImagePropertyExifDictionary).toMap();
    const QVariantMap aux = properties->value(kCGImagePropertyExifAuxDictionary).toMap();
    const QVariantMap gps = properties->value(kCGImagePropertyGPSDictionary).toMap();
    const QVariantMap iptc = properties->value(kCGImagePropertyIPTCDictionary).toMap();
    // Both sides are variants, so that one table can hold numbers, text, flags and lists and be
    // checked by one loop.
    struct Case {
        QVariant actual;
        QVariant expected;
    };
    // The longitude stays positive and its reference W carries the direction, so a caller needs
    // both. An exposure of 0.008 is 1/125 of a second.
    const Case cases[] = {
        {properties->value(kCGImagePropertyPixelWidth), 6ll},
        {properties->value(kCGImagePropertyPixelHeight), 12ll},
        {properties->value(kCGImagePropertyDPIWidth), 300.0},
        {properties->value(kCGImagePropertyHasAlpha), false},
        {properties->value(kCGImagePropertyColorModel), QStringLiteral("RGB")},
        {tiff.value(kCGImagePropertyTIFFMake), QStringLiteral("Qor Camera Works")},
        {tiff.value(kCGImagePropertyTIFFModel), QStringLiteral("QC-1")},
        {tiff.value(kCGImagePropertyTIFFSoftware), QStringLiteral("Original Software 1.0")},
        {tiff.value(kCGImagePropertyTIFFDateTime), QStringLiteral("2021:02:03 04:05:06")},
        {tiff.value(kCGImagePropertyTIFFOrientation), 1ll},
        {tiff.value(kCGImagePropertyTIFFXResolution), 300.0},
        {tiff.value(kCGImagePropertyTIFFResolutionUnit), 2ll},
        {exif.value(kCGImagePropertyExifExposureTime), 0.008},
        {exif.value(kCGImagePropertyExifFNumber), 2.8},
        {exif.value(kCGImagePropertyExifISOSpeedRatings), QVariantList{200ll}},
        {exif.value(kCGImagePropertyExifVersion), QVariantList{2, 3, 2}},
        {exif.value(kCGImagePropertyExifFlashPixVersion), QVariantList{1, 0}},
        {exif.value(kCGImagePropertyExifDateTimeOriginal), QStringLiteral("2021:02:03 04:05:06")},
        {exif.value(kCGImagePropertyExifFocalLength), 35.0},
        {exif.value(kCGImagePropertyExifFlash), 16ll},
        {exif.value(kCGImagePropertyExifUserComment), QStringLiteral("first light")},
        {exif.value(kCGImagePropertyExifPixelXDimension), 6ll}, // swapped with the axes
        {exif.value(kCGImagePropertyExifPixelYDimension), 12ll},
        {exif.value(kCGImagePropertyExifLensModel), QStringLiteral("QC 35mm F2.8")},
        {aux.value(kCGImagePropertyExifAuxLensModel), QStringLiteral("QC 35mm F2.8 aux")},
        {aux.value(kCGImagePropertyExifAuxSerialNumber), QStringLiteral("SN 4711")},
        {gps.value(kCGImagePropertyGPSLatitude), 48.5},
        {gps.value(kCGImagePropertyGPSLatitudeRef), QStringLiteral("N")},
        {gps.value(kCGImagePropertyGPSLongitude), 2.25},
        {gps.value(kCGImagePropertyGPSLongitudeRef), QStringLiteral("W")},
        {gps.value(kCGImagePropertyGPSAltitude), 120.0},
        {gps.value(kCGImagePropertyGPSTimeStamp), QStringLiteral("12:30:15")},
        {gps.value(kCGImagePropertyGPSVersion), QVariantList{2ll, 3ll, 0ll, 0ll}},
        {iptc.value(kCGImagePropertyIPTCKeywords), QVariantList{QStringLiteral("harbour"), QStringLiteral("dawn")}},
        {iptc.value(kCGImagePropertyIPTCCaptionAbstract), QStringLiteral("Boats at dawn")},
        {iptc.value(kCGImagePropertyIPTCCity), QStringLiteral("Brest")},
        {iptc.value(kCGImagePropertyIPTCByline), QVariantList{QStringLiteral("A. Photographer")}},
    };
    // Numbers the rows from zero in the failure output, since they have no names.
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        // Variants of different number types can compare equal, for instance an int 6 and a long
        // long 6, so the type is checked on its own before the value.
        EXPECT_EQ(c.actual.metaType(), c.expected.metaType()) << c.actual.typeName();
        EXPECT_EQ(c.actual, c.expected) << c.actual.toString().toStdString();
    }
}

TEST(CGImageSource, RefusesAHugeClaimQuickly)
{
    // The header claims 100000 x 100000 pixels: nothing is allocated, nothing decoded.
    const CGImageSourceRef source = sourceFor(QStringLiteral("claims-100000x100000.png"));
    // The claimed size can still be read and shown to the user; only the request for pixels is
    // refused.
    const auto properties = CGImageSourceCopyPropertiesAtIndex(source, 0);
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value(kCGImagePropertyPixelWidth).toLongLong(), 100000);
    EXPECT_FALSE(CGImageSourceCreateImageAtIndex(source, 0));
}

// libpng would make room for all the bytes a chunk claims and read to the end
// of the file before failing: such a file is refused as damaged before any read.
TEST(CGImageSource, RefusesAPngChunkClaimingMoreThanTheFileHolds)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG"));
    // The explicit length of 13 counts the zero byte between keyword and text (7 + 1 + 5), where a
    // plain string would end.
    QByteArray text = testsupport::pngChunk("tEXt", QByteArray("Comment\0hello", 13));
    // The first four bytes of a chunk are its big-endian length, which now claims 2^30 bytes, a
    // gigabyte, where 13 follow.
    qToBigEndian(quint32(1) << 30, text.data());
    // The signature takes 8 bytes and the header chunk 25, so 33 is the first place after it. The
    // end chunk is 12 bytes long: length, type and checksum without data.
    const qsizetype afterHeader = 33, beforeEnd = png.size() - 12;
    for (const qsizetype at : {afterHeader, beforeEnd}) {
        SCOPED_TRACE(at);
        const CGImageSourceRef source = CGImageSourceCreateWithData(QByteArray(png).insert(at, text));
        // The refusal comes as early as the count, before an image is asked for.
        EXPECT_EQ(CGImageSourceGetCount(source), 0u);
        QString failure;
        EXPECT_FALSE(CGImageSourceCreateImageAtIndex(source, 0, &failure));
        EXPECT_EQ(failure, QStringLiteral("The picture is damaged or incomplete."));
    }
    // The same PNG without the added chunk opens, so the refusals above are due to the chunk
    // alone.
    EXPECT_TRUE(CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithData(png), 0));
}

// The reduced picture goes through the full read's steps: turned upright (all
// eight codes), in sRGB, and never smaller than the display needs once fitted.
TEST(CGImageSource, ReducesAPictureLargerThanTheDisplay)
{
    const QSize display(4, 4);
    QStringList files{"jpeg-cmyk.jpg", "jpeg-grey.jpg", "jpeg-progressive.jpg", "jpeg-444.jpg", "multipage.tif"};
    for (int code = 1; code <= 8; ++code)
        files.append(QStringLiteral("orient%1.jpg").arg(code));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const CGImageSourceRef source = sourceFor(file);
        const CGImageRef reduced = CGImageSourceCreateReducedImageAtIndex(source, 0, display);
        const CGImageRef full = CGImageSourceCreateImageAtIndex(source, 0);
        ASSERT_TRUE(reduced);
        ASSERT_TRUE(full);
        const QImage& small = reduced->qimage();
        const QImage& whole = full->qimage();
        // The size the display would really show: a 16 x 8 picture fits a 4 x 4 display as 4 x 2.
        // The reduced one may be larger than that but not smaller on either side.
        const QSize fitted = whole.size().scaled(display, Qt::KeepAspectRatio);
        EXPECT_GE(small.width(), fitted.width());
        EXPECT_GE(small.height(), fitted.height());
        EXPECT_LT(small.width(), whole.width());
        // A picture turned only in the full read, or only in the reduced one, would be upright in
        // one and lying in the other.
        EXPECT_EQ(small.width() < small.height(), whole.width() < whole.height());
        EXPECT_EQ(small.colorSpace().isValid(), whole.colorSpace().isValid());
        // Means are compared because the sizes differ. The tolerance is wide as the pictures are
        // tiny and each averages its pixels in its own way.
        EXPECT_TRUE(near(meanColour(small), meanColour(whole), 24))
            << std::hex << meanColour(small) << " " << meanColour(whole);
        if (!file.startsWith(QLatin1String("orient")))
            continue;
        // The quadrants are flat, so the corners must match too.
        const QPoint corners[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (const QPoint& c : corners) {
            // Each corner is a pair of 0 and 1 that multiplies the last column and row, so the
            // same pair picks matching corners in pictures of different size.
            const QRgb a = small.pixel(c.x() * (small.width() - 1), c.y() * (small.height() - 1));
            const QRgb b = whole.pixel(c.x() * (whole.width() - 1), c.y() * (whole.height() - 1));
            EXPECT_TRUE(near(a, b, 60)) << std::hex << a << " " << b;
        }
    }
}

// A JPEG's half serves a display it falls short of by at most an eighth,
// as a preview that the whole picture soon replaces; further short, the
// picture is read whole.
TEST(CGImageSource, ReducesAJpegToHalfWhereThatNearlyCoversTheDisplay)
{
    const CGImageSourceRef source = sourceFor(QStringLiteral("jpeg-444.jpg")); // 17 x 13, the half 9 x 7
    // The empty size in the last case means that no reduced image is expected. A width of 9 falls
    // short of 10 by a tenth, less than an eighth, but short of 12 by a quarter.
    const struct {
        QSize display, reduced;
    } cases[] = {
        {QSize(9, 7), QSize(9, 7)},  // fitted 9 x 6: covered
        {QSize(10, 8), QSize(9, 7)}, // fitted 10 x 7: a tenth short
        {QSize(12, 10), QSize()},    // fitted 12 x 9: a quarter short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display.width());
        const CGImageRef reduced = CGImageSourceCreateReducedImageAtIndex(source, 0, c.display);
        // A missing image is turned into the same invalid size that the table uses, so one
        // comparison covers both outcomes.
        EXPECT_EQ(reduced ? reduced->qimage().size() : QSize(), c.reduced);
    }
}

// Formats read small by their own means: JPEG 2000 by resolution levels, TIFF
// from a reduced image it holds or by rows its strips let it skip. The reduced
// picture covers the display, is smaller than the whole one and shows the
// same picture; TIFF strips that must all be decoded give none.
TEST(CGImageSource, ReducesOtherFormatsByTheirOwnMeans)
{
    // Flat quadrants, so that a turn or mirror shows in the corners.
    QImage picture(640, 400, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, y < 200 ? (x < 320 ? kRed : kGreen) : (x < 320 ? kBlue : kWhite));
    const auto jpeg2000 = [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        writeJpeg2000(EncodeRequest{picture, true, 72.0, 72.0}, buffer);
        return bytes;
    };
    QTemporaryDir dir;
    const auto tiff = [&](const char* name, std::uint16_t compression, std::uint32_t rowsPerStrip, bool reducedToo,
                          std::uint16_t orientation = ORIENTATION_TOPLEFT,
                          QImage::Format format = QImage::Format_RGB32) {
        // Each case has a file name of its own in the directory. libtiff writes to a file, which
        // is then read back, so all cases reach the source as bytes.
        const QString path = dir.filePath(QString::fromLatin1(name));
        writeTiff(path, picture.convertToFormat(format), compression, rowsPerStrip, reducedToo, orientation);
        return readBytes(path);
    };
    // An invalid size, which counts as empty, marks the case where no reduced image may come.
    const QSize none;
    // On a 100 x 100 display 640 x 400 fits as 100 x 62. Halving gives 320 x 200, then 160 x 100,
    // while 80 x 50 would be too small. Every sixth pixel and row gives 107 x 67, rounded up,
    // where every seventh would give only 92 x 58. For 300 x 300 the reduced image of 160 x 100 is
    // too small, and every second row gives 320 x 200.
    const struct {
        const char* format;
        QByteArray data;
        QSize display;
        // How strips decide: with every sixth row wanted, LZW strips of 2 rows leave two of three
        // untouched. Strips of 8 rows each hold a wanted row, such as 12 in rows 8 to 15, so
        // nothing could be skipped and no reduced image is given.
        QSize reduced;
    } cases[] = {
        {"jp2 to a quarter", jpeg2000(), QSize(100, 100), QSize(160, 100)},
        {"jp2 by one level", jpeg2000(), QSize(300, 300), QSize(320, 200)},
        {"tiff reduced image", tiff("r.tif", COMPRESSION_ADOBE_DEFLATE, 400, true), QSize(100, 100), QSize(160, 100)},
        {"tiff reduced image too small", tiff("s.tif", COMPRESSION_NONE, 400, true), QSize(300, 300), QSize(320, 200)},
        {"tiff uncompressed rows", tiff("u.tif", COMPRESSION_NONE, 400, false), QSize(100, 100), QSize(107, 67)},
        {"tiff short strips", tiff("l.tif", COMPRESSION_LZW, 2, false), QSize(100, 100), QSize(107, 67)},
        {"tiff strips to decode whole", tiff("w.tif", COMPRESSION_LZW, 8, false), QSize(100, 100), none},
        {"tiff turned", tiff("t.tif", COMPRESSION_NONE, 400, false, ORIENTATION_RIGHTTOP), QSize(100, 100),
         QSize(67, 107)},
        {"tiff grey", tiff("g.tif", COMPRESSION_NONE, 400, false, ORIENTATION_TOPLEFT, QImage::Format_Grayscale8),
         QSize(100, 100), QSize(107, 67)},
        {"tiff with alpha", tiff("a.tif", COMPRESSION_NONE, 3, false, ORIENTATION_TOPLEFT, QImage::Format_RGBA8888),
         QSize(100, 100), QSize(107, 67)},
        {"tiff reduced image mirrored", tiff("m.tif", COMPRESSION_NONE, 400, true, ORIENTATION_BOTLEFT),
         QSize(100, 100), QSize(160, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const CGImageSourceRef source = CGImageSourceCreateWithData(c.data);
        const CGImageRef reduced = CGImageSourceCreateReducedImageAtIndex(source, 0, c.display);
        const CGImageRef full = CGImageSourceCreateImageAtIndex(source, 0);
        // For this case the reduced read alone is judged, and the loop goes on before the full
        // image is looked at.
        if (c.reduced.isEmpty()) {
            EXPECT_FALSE(reduced);
            continue;
        }
        ASSERT_TRUE(reduced);
        ASSERT_TRUE(full);
        EXPECT_EQ(reduced->qimage().size(), c.reduced);
        const QImage& small = reduced->qimage();
        const QImage& whole = full->qimage();
        // Flat areas survive reduction almost unchanged, so the tolerance here can be far tighter
        // than for the small fixtures above.
        EXPECT_TRUE(near(meanColour(small), meanColour(whole), 8))
            << std::hex << meanColour(small) << " " << meanColour(whole);
        // The four quadrants have different colours, so a reduced image that was not turned or
        // mirrored like the whole one differs in at least one corner.
        for (const QPoint& c : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
            const QRgb a = small.pixel(c.x() * (small.width() - 1), c.y() * (small.height() - 1));
            const QRgb b = whole.pixel(c.x() * (whole.width() - 1), c.y() * (whole.height() - 1));
            EXPECT_TRUE(near(a, b, 8)) << std::hex << a << " " << b;
        }
    }
}

// Nothing to reduce: the picture fits, the display is empty, or the format has
// no cheaper read than the whole picture.
TEST(CGImageSource, ReducesNothingElse)
{
    // The first display equals the picture's 16 x 8, the second is larger and the third is empty.
    // The PNG and WebP exceed 4 x 4 but have to be decoded whole anyway, and damaged files must
    // give no image either.
    const struct {
        const char* file;
        QSize display;
    } cases[] = {
        {"orient1.jpg", QSize(16, 8)},     {"orient1.jpg", QSize(1920, 1080)}, {"orient1.jpg", QSize()},
        {"format-alpha.png", QSize(4, 4)}, {"format.webp", QSize(4, 4)},       {"truncated.png", QSize(4, 4)},
        {"corrupted.jpeg", QSize(4, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(CGImageSourceCreateReducedImageAtIndex(sourceFor(QString::fromLatin1(c.file)), 0, c.display));
    }
    // A null source gives no image, and neither does index 1, as a source holds at most the one
    // image at index 0.
    EXPECT_FALSE(CGImageSourceCreateReducedImageAtIndex(nullptr, 0, QSize(4, 4)));
    EXPECT_FALSE(CGImageSourceCreateReducedImageAtIndex(sourceFor(QStringLiteral("orient1.jpg")), 1, QSize(4, 4)));
}
