// Every format written through an image destination and read back by libvips
// (exiftool where vips does not report the resolution).

#include "platform/imageio/ImageDestination.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/UTCoreTypes.h"

#include "support/readback.h"
#include "support/testutils.h"
#include "support/writefailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Where the stored resolution is read back from: the figure vips reports, exiftool's tags, or the
// pixel size of a PDF page rendered at a known dpi.
enum class DpiFrom { Vips, Exiftool, PdfPageSize };

// One format and what a read back must show. The optional function at the end is called only for
// DpiFrom::Exiftool, so an entry with that value has to supply it.
struct FormatCase {
    const char* name;
    QString type;
    QString extension;
    // When false, the picture read back is compared with the source composited over black, even if
    // alpha was asked for.
    bool keepsAlpha;
    // Largest difference of any channel of any pixel; -1 for a lossy format,
    // whose mean difference is checked instead.
    int tolerance;
    DpiFrom dpiFrom;
    // The resolution in one direction ("X" or "Y") from exiftool's tags.
    double (*exiftoolDpi)(const QVariantMap& tags, const QString& axis) = nullptr;
};

// The capture resolution of a JP2 file counts pixels per 10^-E metres.
double jp2Dpi(const QVariantMap& tags, const QString& axis)
{
    const QString tag = QStringLiteral("Jpeg2000:Capture%1Resolution").arg(axis);
    // The value times 10^unit is pixels per metre, and an inch is 0.0254 metres. For example
    // 1.181102 with unit 4 is 11811.02 per metre, or 300 dpi. A missing tag counts as 0 and so
    // fails the caller's check.
    return tags.value(tag).toDouble() * std::pow(10.0, tags.value(tag + "Unit").toDouble()) * 0.0254;
}

double psdDpi(const QVariantMap& tags, const QString& axis)
{
    // The tag is already in dots per inch, so it needs no scaling.
    return tags.value(QStringLiteral("Photoshop:%1Resolution").arg(axis)).toDouble();
}

// Rendered at the resolution the page was made for, on a transparent background.
const QString kPdfLoadOptions = QStringLiteral("dpi=%1,background=0 0 0 0");

// GoogleTest finds this overload through the parameter's namespace and prints the format's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const FormatCase& format, std::ostream* os) { *os << format.name; }

// GIF is not in the table: its palette and one-bit alpha change the pixels, so it has a test of
// its own with looser rules.
const FormatCase kFormats[] = {
    {"JPEG", kUTTypeJPEG, "jpg", false, -1, DpiFrom::Vips},
    {"JPEG2000", kUTTypeJPEG2000, "j2k", true, 0, DpiFrom::Exiftool, jp2Dpi},
    {"PNG", kUTTypePNG, "png", true, 0, DpiFrom::Vips},
    {"TIFF", kUTTypeTIFF, "tif", true, 0, DpiFrom::Vips},
    // The reader takes the composite's white out again, to within one level.
    {"Photoshop", kUTTypePhotoshop, "psd", true, 1, DpiFrom::Exiftool, psdDpi},
    {"PDF", kUTTypePDF, "pdf", true, 1, DpiFrom::PdfPageSize},
};

QVariantMap writeProperties(double dpiX, double dpiY, bool alpha)
{
    // Width carries the horizontal and height the vertical resolution. Without alpha the key is
    // left out rather than set to false, so the tests rely on a missing key meaning no alpha.
    QVariantMap properties{{kCGImagePropertyDPIWidth, dpiX}, {kCGImagePropertyDPIHeight, dpiY}};
    if (alpha)
        properties.insert(kCGImagePropertyHasAlpha, true);
    return properties;
}

bool writeFile(const QString& path, const QString& type, const QImage& image, const QVariantMap& properties)
{
    // The destination is created for exactly one image, which has to be added before finalizing.
    // The outcome of the whole write is the result of the finalize call.
    auto destination = CGImageDestinationCreateWithURL(QUrl::fromLocalFile(path), type, 1);
    CGImageDestinationAddImage(destination, CGImageCreateWithQImage(image), properties);
    return CGImageDestinationFinalize(destination);
}

// What an opaque format shows of a transparent image: the image composited over black.
QImage overBlack(const QImage& image)
{
    // A new QImage holds uninitialised pixels, so the black fill must come before the painting.
    // White at alpha 128, for instance, ends up as a grey of about 128.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::black);
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

// Lossless formats give every pixel back (PDF up to its renderer's rounding);
// JPEG stays close on average.
void expectPixels(const QImage& read, const QImage& expected, int tolerance)
{
    // A negative tolerance selects the mean check, at most 4 levels for JPEG. Otherwise the worst
    // single channel counts: 0 demands identical pixels and 1 allows, say, 200 to come back as
    // 201.
    if (tolerance < 0)
        EXPECT_LE(meanChannelDifference(read, expected), 4.0);
    else
        EXPECT_LE(maxChannelDifference(read, expected), tolerance);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing it with non-empty bytes fails
    // without a separate check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ImageDestinationFormats : public ::testing::TestWithParam<FormatCase> {
protected:
    // A skip raised here also keeps the test body from running, so the tests below can call both
    // tools without checking for them again.
    void SetUp() override
    {
        if (!haveTool("vips") || !haveTool("exiftool"))
            GTEST_SKIP() << "vips and exiftool are needed (scripts/install-deps)";
    }
    // GoogleTest builds a new fixture object for each test and format, so each run has its own
    // Sandbox.
    Sandbox sandbox;
};

TEST_P(ImageDestinationFormats, RoundTripKeepsSizeAlphaPixelsAndResolution)
{
    const FormatCase& format = GetParam();
    const QImage source = gradientImage(47, 33);
    for (const bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
        // Both passes use the same path, so the second write also has to replace the file of the
        // first.
        const QString path = sandbox.file(QStringLiteral("out.%1").arg(format.extension));
        ASSERT_TRUE(writeFile(path, format.type, source, writeProperties(98.0, 98.0, alpha)));

        const bool pdf = format.dpiFrom == DpiFrom::PdfPageSize;
        // A PDF has no pixel size of its own. Rendering at the 98 dpi it was written with gives
        // one pixel for each source pixel: 47 pixels are 47/98 inch, which becomes 47 pixels
        // again.
        const auto read = readWithVips(path, pdf ? kPdfLoadOptions.arg(98) : "");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->image.size(), source.size());
        // Both the request and the format must allow alpha. JPEG written with the alpha property
        // still has to come back with three bands and as the picture over black.
        const bool expectAlpha = alpha && format.keepsAlpha;
        // The page is rendered on a transparent background, so its band count would not tell
        // whether the file itself stores alpha.
        if (!pdf) {
            EXPECT_EQ(read->bands, expectAlpha ? 4 : 3);
        }
        const QImage expected = expectAlpha ? source : overBlack(source);
        expectPixels(read->image, expected, format.tolerance);
    }
}

TEST_P(ImageDestinationFormats, StoresTheHorizontalAndVerticalResolutions)
{
    const FormatCase& format = GetParam();
    const QString path = sandbox.file(QStringLiteral("out.%1").arg(format.extension));
    // The two resolutions differ so that a writer or reader that swaps the axes is caught.
    ASSERT_TRUE(writeFile(path, format.type, gradientImage(), writeProperties(300.0, 150.0, false)));
    switch (format.dpiFrom) {
    case DpiFrom::Vips: {
        const auto read = readWithVips(path);
        ASSERT_TRUE(read);
        EXPECT_NEAR(read->dpiX, 300.0, 0.1);
        EXPECT_NEAR(read->dpiY, 150.0, 0.1);
        break;
    }
    case DpiFrom::Exiftool: {
        const QVariantMap tags = exiftoolTags(path);
        EXPECT_NEAR(format.exiftoolDpi(tags, "X"), 300.0, 0.1);
        EXPECT_NEAR(format.exiftoolDpi(tags, "Y"), 150.0, 0.1);
        break;
    }
    case DpiFrom::PdfPageSize: {
        // The page is 47 pixels at 300 dpi wide and 33 pixels at 150 dpi high.
        const auto read = readWithVips(path, kPdfLoadOptions.arg(300));
        ASSERT_TRUE(read);
        // At 300 dpi the 33 rows stored at 150 dpi are doubled to 66, while the 47 columns stay as
        // they are. Swapped axes would give 94 by 33 instead.
        EXPECT_EQ(read->image.size(), QSize(47, 66));
        break;
    }
    }
}

TEST_P(ImageDestinationFormats, GreyImagesStayGrey)
{
    const FormatCase& format = GetParam();
    const QImage grey = gradientImage().convertToFormat(QImage::Format_Grayscale8);
    const QString path = sandbox.file(QStringLiteral("grey.%1").arg(format.extension));
    // Alpha is requested although a Grayscale8 image has none. The single band expected below
    // means that the property alone must not add a channel.
    ASSERT_TRUE(writeFile(path, format.type, grey, writeProperties(72.0, 72.0, true)));
    const auto read = readWithVips(path, format.dpiFrom == DpiFrom::PdfPageSize ? kPdfLoadOptions.arg(72) : "");
    ASSERT_TRUE(read);
    if (format.dpiFrom != DpiFrom::PdfPageSize) {
        EXPECT_EQ(read->bands, 1);
    }
    // The grey is widened to equal red, green and blue, so that the same colour comparison serves
    // here too.
    expectPixels(read->image, grey.convertToFormat(QImage::Format_RGB32), format.tolerance);
}

TEST_P(ImageDestinationFormats, DataDestinationWritesTheSameBytesAsAFile)
{
    const FormatCase& format = GetParam();
    const QString path = sandbox.file(QStringLiteral("out.%1").arg(format.extension));
    const QVariantMap properties = writeProperties(98.0, 98.0, true);
    ASSERT_TRUE(writeFile(path, format.type, gradientImage(), properties));
    QByteArray data;
    // The destination fills the caller's array when it is finalized, so data must outlive it and
    // is compared only afterwards.
    auto destination = CGImageDestinationCreateWithData(data, format.type, 1);
    CGImageDestinationAddImage(destination, CGImageCreateWithQImage(gradientImage()), properties);
    ASSERT_TRUE(CGImageDestinationFinalize(destination));
    // Equal bytes also require the encoders to be repeatable: anything that varied from one write
    // to the next, or depended on the path, would fail here.
    EXPECT_EQ(data, fileBytes(path));
}

// An export image drawn on demand (a turned crop) is written a band at a time
// where the format allows, and must come out as its pixels drawn whole would.
TEST_P(ImageDestinationFormats, AnImageDrawnOnDemandWritesAsItsWholePixels)
{
    const FormatCase& format = GetParam();
    const QImage pattern = gradientImage(1500, 400); // a JPEG of several strips
    // Each call makes a fresh image that draws rows only when asked, with first as the image row
    // that belongs in row 0 of the buffer. The callback refers to pattern, which must therefore
    // outlive the images. The copy length comes from the target row, so pattern needs the same
    // width and pixel layout.
    auto lazy = [&] {
        return CGImageCreateDrawnOnDemand(pattern.size(), QImage::Format_ARGB32_Premultiplied,
                                          kCGImageAlphaPremultipliedFirst, [&](QImage& rows, int first) {
                                              for (int y = 0; y < rows.height(); ++y)
                                                  std::memcpy(rows.scanLine(y), pattern.constScanLine(first + y),
                                                              std::size_t(rows.bytesPerLine()));
                                          });
    };
    const QVariantMap properties = writeProperties(98.0, 98.0, true);
    QByteArray fromBands, fromWhole;
    const CGImageRef drawn = lazy();
    auto destination = CGImageDestinationCreateWithData(fromBands, format.type, 1);
    CGImageDestinationAddImage(destination, drawn, properties);
    ASSERT_TRUE(CGImageDestinationFinalize(destination));
    destination = CGImageDestinationCreateWithData(fromWhole, format.type, 1);
    // The whole picture is drawn from a second lazy image, not from drawn. That leaves the check
    // on drawn at the end to show only what its own write did to it.
    CGImageDestinationAddImage(destination, CGImageCreateWithQImage(lazy()->qimage()), properties);
    ASSERT_TRUE(CGImageDestinationFinalize(destination));
    EXPECT_EQ(fromBands, fromWhole);
    if (format.type == kUTTypeJPEG) {
        EXPECT_TRUE(drawn->drawsOnDemand()) << "written without drawing it whole";
    }
}

// Sizes at the edges of the codecs written here: a single pixel, and a row
// longer than a JPEG 2000 tile with runs longer than a PackBits run.
TEST_P(ImageDestinationFormats, EdgeSizesRoundTrip)
{
    const FormatCase& format = GetParam();
    // The first 600 pixels of each row are one colour and the gradient fills the other 425, 1025
    // in all. A PackBits run holds at most 128 bytes, so the flat part needs at least five runs
    // per channel.
    QImage wide(1025, 3, QImage::Format_ARGB32_Premultiplied);
    wide.fill(qRgba(10, 200, 30, 255));
    QPainter(&wide).drawImage(600, 0, gradientImage(425, 3));
    for (const QImage& source : {gradientImage(1, 1), wide}) {
        SCOPED_TRACE(source.width());
        const QString path = sandbox.file(QStringLiteral("edge.%1").arg(format.extension));
        ASSERT_TRUE(writeFile(path, format.type, source, writeProperties(72.0, 72.0, true)));
        const bool pdf = format.dpiFrom == DpiFrom::PdfPageSize;
        const auto read = readWithVips(path, pdf ? kPdfLoadOptions.arg(72) : "");
        ASSERT_TRUE(read);
        // Alpha is always requested here, so only the format decides whether the source or its
        // composite over black is expected.
        expectPixels(read->image, format.keepsAlpha ? source : overBlack(source), format.tolerance);
    }
}

TEST(ImageDestinationGif, KeepsSizeAndPaletteColoursWithOneBitAlpha)
{
    if (!haveTool("vips"))
        GTEST_SKIP() << "vips is needed (scripts/install-deps)";
    Sandbox sandbox;
    const QImage source = gradientImage(47, 33);
    for (const bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
        const QString path = sandbox.file("out.gif");
        ASSERT_TRUE(writeFile(path, kUTTypeGIF, source, writeProperties(98.0, 98.0, alpha)));
        const auto read = readWithVips(path);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->image.size(), source.size());
        // Transparent below half alpha, opaque from there; colours as the palette allows.
        QImage expected = alpha ? source.convertToFormat(QImage::Format_ARGB32) : overBlack(source);
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb p = expected.pixel(x, y);
                // Alpha 127 becomes fully transparent black, while 128 becomes opaque and keeps
                // its colour. Without alpha the source is already composited, so each pixel has
                // alpha 255 and passes unchanged.
                expected.setPixel(x, y, qAlpha(p) < 128 ? qRgba(0, 0, 0, 0) : (p | 0xff000000u));
                EXPECT_EQ(qAlpha(read->image.pixel(x, y)), qAlpha(expected.pixel(x, y))) << x << "," << y;
            }
        }
        // The mean leaves room for colours moved to the nearest palette entry; alpha was compared
        // exactly in the loop.
        EXPECT_LE(meanChannelDifference(read->image, expected), 6.0);
    }
}

// A picture allowed alpha but wholly opaque loses only its alpha channel in the
// lossless formats that can do without: the same pixels read back.
TEST(ImageDestinationOpaque, DropsTheAlphaChannelAndKeepsThePixels)
{
    if (!haveTool("vips"))
        GTEST_SKIP() << "vips is needed (scripts/install-deps)";
    Sandbox sandbox;
    // Compositing makes every pixel opaque, and the conversion then gives the image an alpha
    // channel again. The writer can only learn that the channel is unneeded from the pixels, since
    // both the format and the properties announce alpha.
    const QImage opaque = overBlack(gradientImage(1100, 40)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const auto& [type, name] : {std::pair{kUTTypePNG, "opaque.png"}, std::pair{kUTTypeTIFF, "opaque.tif"},
                                     std::pair{kUTTypeJPEG2000, "opaque.jp2"}}) {
        SCOPED_TRACE(name);
        const QString path = sandbox.file(name);
        ASSERT_TRUE(writeFile(path, type, opaque, writeProperties(72.0, 72.0, true)));
        const auto read = readWithVips(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->bands, 3);
        EXPECT_EQ(maxChannelDifference(read->image, opaque), 0);
    }
}

// The generator ends each test name with the format's name, such as PNG, instead of an index.
// GoogleTest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllFormats, ImageDestinationFormats, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

class ImageDestinationWriting : public ::testing::Test {
protected:
    bool write(const QString& path, const QString& type = kUTTypePNG, const QImage& image = gradientImage())
    {
        return writeFile(path, type, image, writeProperties(98.0, 98.0, true));
    }
    Sandbox sandbox;
};

TEST_F(ImageDestinationWriting, RefusesWhatItCannotWrite)
{
    QByteArray data;
    // Each creation breaks one condition: a type that is known but not written, an unknown type, a
    // URL that is not a local file, and more than one image.
    EXPECT_FALSE(CGImageDestinationCreateWithURL(QUrl::fromLocalFile(sandbox.file("x.pct")), kUTTypePICT, 1));
    EXPECT_FALSE(CGImageDestinationCreateWithData(data, "public.unknown", 1));
    EXPECT_FALSE(CGImageDestinationCreateWithURL(QUrl("http://127.0.0.1/x.png"), kUTTypePNG, 1));
    EXPECT_FALSE(CGImageDestinationCreateWithURL(QUrl::fromLocalFile(sandbox.file("x.png")), kUTTypePNG, 2));
    EXPECT_FALSE(CGImageDestinationFinalize(nullptr));
}

TEST_F(ImageDestinationWriting, FinalizesOnceAndOnlyWithAnImage)
{
    QByteArray data;
    auto destination = CGImageDestinationCreateWithData(data, kUTTypePNG, 1);
    // Finalizing without an image fails but does not use up the destination: the image added next
    // is still written.
    EXPECT_FALSE(CGImageDestinationFinalize(destination));
    CGImageDestinationAddImage(destination, CGImageCreateWithQImage(gradientImage()), {});
    EXPECT_TRUE(CGImageDestinationFinalize(destination));
    const QByteArray written = data;
    // After a success the destination is spent. Another call has to fail and leave the bytes
    // already delivered as they were.
    EXPECT_FALSE(CGImageDestinationFinalize(destination));
    EXPECT_EQ(data, written);
    EXPECT_TRUE(QImage::fromData(data).size() == QSize(47, 33));
}

TEST_F(ImageDestinationWriting, ReplacesAnOldFileWhole)
{
    const QString path = sandbox.file("out.png");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    ASSERT_TRUE(write(path));
    EXPECT_EQ(QImage(path).size(), QSize(47, 33));
    // The listing must show the target alone, so a file written under another name first would
    // have to be gone by now.
    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::Files), QStringList{"out.png"});
}

// The old file stays byte for byte, and no temporary file is left behind,
// whether the folder cannot be written, the disk fills up midway, or the
// image cannot be encoded in the format.
TEST_F(ImageDestinationWriting, AFailedWriteLeavesTheOldFileUntouched)
{
    const QString path = sandbox.file("out.psd");
    const QByteArray oldBytes("an older picture the user keeps");
    // The old file is written once and then faces all three failures in turn, so each must leave
    // it intact for the next. The length check catches a short write of the old bytes themselves.
    const auto writeOld = [&] {
        QFile old(path);
        return old.open(QIODevice::WriteOnly) && old.write(oldBytes) == oldBytes.size();
    };
    const auto expectUntouched = [&] {
        EXPECT_EQ(fileBytes(path), oldBytes);
        EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::Files), QStringList{"out.psd"});
    };
    ASSERT_TRUE(writeOld());
    {
        SCOPED_TRACE("read-only folder");
        setFolderWritable(sandbox.path(), false);
        {
            PermissionsEnforced enforced;
            // Some accounts can write in spite of the folder's permissions. The probe makes sure
            // that creating a file really fails, since otherwise the refusal checked next would
            // prove nothing.
            ASSERT_FALSE(QFile(sandbox.file("probe")).open(QIODevice::WriteOnly)) << "the folder is still writable";
            EXPECT_FALSE(write(path, kUTTypePhotoshop));
        }
        setFolderWritable(sandbox.path(), true);
        expectUntouched();
    }
    {
        SCOPED_TRACE("disk full midway");
        // The limit ends with this block, before the old file is checked. At three bytes a pixel
        // the picture is 360000 bytes raw, far beyond 4096.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(write(path, kUTTypePhotoshop, gradientImage(400, 300)));
    }
    expectUntouched();
    {
        SCOPED_TRACE("too wide for the format");
        // Photoshop files are at most 30000 pixels wide, so this picture is one pixel over.
        EXPECT_FALSE(write(path, kUTTypePhotoshop, gradientImage(30001, 1)));
        expectUntouched();
    }
}

// Each finalize that fails says at which stage and why; the file's own
// failures (covered whole in WriteFailureTest) come in the system's words.
TEST_F(ImageDestinationWriting, AFailedFinalizeSaysWhereAndWhy)
{
    // Finalizes, expects that to fail and returns the recorded failure. With addImage false the
    // destination is used as it stands, which serves for a spent, an empty and a null one.
    const auto failureOf = [](const CGImageDestinationRef& destination, const QImage& image, bool addImage) {
        if (addImage)
            CGImageDestinationAddImage(destination, CGImageCreateWithQImage(image), {});
        EXPECT_FALSE(CGImageDestinationFinalize(destination));
        return CGImageDestinationGetFailure(destination);
    };
    const QUrl psd = QUrl::fromLocalFile(sandbox.file("out.psd"));
    QByteArray data;
    auto again = CGImageDestinationCreateWithData(data, kUTTypePNG, 1);
    CGImageDestinationAddImage(again, CGImageCreateWithQImage(gradientImage()), {});
    EXPECT_FALSE(CGImageDestinationGetFailure(again).failed()) << "before finalizing";
    ASSERT_TRUE(CGImageDestinationFinalize(again));
    EXPECT_FALSE(CGImageDestinationGetFailure(again).failed()) << "after a success";

    // A destination that is already finalized and one that never got an image both fail before any
    // encoding starts. A null destination reports the same stage with an empty reason.
    EXPECT_EQ(failureOf(again, gradientImage(), false).stage, WriteStage::Prepare);
    EXPECT_EQ(failureOf(CGImageDestinationCreateWithData(data, kUTTypePNG, 1), gradientImage(), false).stage,
              WriteStage::Prepare);
    EXPECT_EQ(failureOf(nullptr, gradientImage(), false), (WriteFailure{WriteStage::Prepare, QString()}));
    const WriteFailure tooWide =
        failureOf(CGImageDestinationCreateWithURL(psd, kUTTypePhotoshop, 1), gradientImage(30001, 1), true);
    EXPECT_EQ(tooWide.stage, WriteStage::Encode);
    EXPECT_FALSE(tooWide.reason.isEmpty());
    // This limit lasts until the end of the test, so it also stops the TIFF and JPEG 2000 writes
    // below. EFBIG is the system's error for a file growing past its limit.
    FileSizeLimit limit(4096);
    EXPECT_EQ(failureOf(CGImageDestinationCreateWithURL(psd, kUTTypePhotoshop, 1), gradientImage(400, 300), true),
              (WriteFailure{WriteStage::Write, qt_error_string(EFBIG)}));
    // TIFF and JPEG 2000 are written into the file as they are encoded: the disk fills up mid-encoding.
    for (const auto& [type, name] : {std::pair{kUTTypeTIFF, "out.tif"}, std::pair{kUTTypeJPEG2000, "out.jp2"}}) {
        SCOPED_TRACE(name);
        const QUrl url = QUrl::fromLocalFile(sandbox.file(name));
        EXPECT_EQ(failureOf(CGImageDestinationCreateWithURL(url, type, 1), gradientImage(400, 300), true),
                  (WriteFailure{WriteStage::Write, qt_error_string(EFBIG)}));
        // There was no earlier file at this path, so a failed write must not leave a partial one
        // there.
        EXPECT_FALSE(QFileInfo::exists(sandbox.file(name)));
    }
}

TEST_F(ImageDestinationWriting, FailsWhenTheFolderIsMissing)
{
    EXPECT_FALSE(write(sandbox.file("missing/out.png")));
    // The writer must not create the missing folder on its way to failing.
    EXPECT_FALSE(QFileInfo::exists(sandbox.file("missing")));
}

} // namespace
