// The metadata step, checked with exiftool on the files the destinations write.

#include "platform/imageio/MetadataWriter.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/ImageDestination.h"
#include "platform/imageio/ImageMetadataReader.h"
#include "platform/imageio/PngEncoder.h"
#include "platform/imageio/UTCoreTypes.h"

#include "support/pngfiles.h"
#include "support/readback.h"
#include "support/testutils.h"

#include <QColorSpace>
#include <QFile>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

struct MetadataFormat {
    const char* name;
    QString type;
    QString extension;
};

// GoogleTest finds this by argument lookup and prints the name for a parameter, where it would
// otherwise dump the struct's bytes.
void PrintTo(const MetadataFormat& format, std::ostream* os) { *os << format.name; }

// Each entry runs every test of the parameterized suite below. The name also ends up in the test's
// name, so it must be unique and hold only letters, digits and underscores.
const MetadataFormat kMetadataFormats[] = {
    {"JPEG", kUTTypeJPEG, "jpg"}, {"JPEG2000", kUTTypeJPEG2000, "j2k"},   {"PNG", kUTTypePNG, "png"},
    {"TIFF", kUTTypeTIFF, "tif"}, {"Photoshop", kUTTypePhotoshop, "psd"},
};

// A dictionary as intake leaves it for a camera picture turned on its side.
QVariantMap cameraProperties()
{
    // Several values contradict the image written with them: orientation 6, 300 dpi against 98,
    // 4000 x 3000 pixels against 47 x 33, another software name. One that is carried over instead
    // of replaced therefore shows in the tags.
    return {
        {kCGImagePropertyDPIWidth, 98.0},
        {kCGImagePropertyDPIHeight, 98.0},
        {kCGImagePropertyOrientation, 6},
        {kCGImagePropertyTIFFDictionary, QVariantMap{{"Make", "Maker"},
                                                     {"Model", "Camera"},
                                                     {"Orientation", 6},
                                                     {"Software", "Camera firmware"},
                                                     {"XResolution", 300},
                                                     {"Compression", 6}}},
        {kCGImagePropertyExifDictionary, QVariantMap{{"ExposureTime", 0.004},
                                                     {"FNumber", 2.8},
                                                     {"ISOSpeedRatings", QVariantList{200}},
                                                     {"DateTimeOriginal", "2020:01:02 03:04:05"},
                                                     {"PixelXDimension", 4000},
                                                     {"PixelYDimension", 3000},
                                                     {"ExifVersion", QVariantList{2, 3, 1}}}},
        {kCGImagePropertyGPSDictionary,
         QVariantMap{{"Latitude", 48.8583}, {"LatitudeRef", "N"}, {"Longitude", 2.2945}, {"LongitudeRef", "E"}}},
        {kCGImagePropertyIPTCDictionary, QVariantMap{{"Keywords", QVariantList{"tower", "paris"}}}},
    };
}

// Gives the path of the written file, or an empty string if the destination could not be
// finalized. The name depends on the extension alone, so a second call for the same format in one
// sandbox writes to the same path.
QString writeWith(const Sandbox& sandbox, const MetadataFormat& format, const QVariantMap& properties)
{
    const QString path = sandbox.file(QStringLiteral("out.%1").arg(format.extension));
    auto destination = CGImageDestinationCreateWithURL(QUrl::fromLocalFile(path), format.type, 1);
    CGImageDestinationAddImage(destination, CGImageCreateWithQImage(gradientImage()), properties);
    return CGImageDestinationFinalize(destination) ? path : QString();
}

// Holds for any file whose metadata was written for 47 x 33 pixels at 98 dpi, the default
// gradient's size. Orientation 1 is upright and resolution unit 2 is inches.
void expectWrittenImageFacts(const QVariantMap& tags)
{
    EXPECT_EQ(tags.value("IFD0:Orientation").toInt(), 1);
    EXPECT_EQ(tags.value("IFD0:Software").toString(), kWrittenImageSoftware);
    EXPECT_EQ(tags.value("IFD0:XResolution").toDouble(), 98.0);
    EXPECT_EQ(tags.value("IFD0:YResolution").toDouble(), 98.0);
    EXPECT_EQ(tags.value("IFD0:ResolutionUnit").toInt(), 2);
    EXPECT_EQ(tags.value("ExifIFD:ExifImageWidth").toInt(), 47);
    EXPECT_EQ(tags.value("ExifIFD:ExifImageHeight").toInt(), 33);
    // Goes through the tags of every group, so a thumbnail left in XMP fails as one in Exif does.
    for (const QString& tag : tags.keys())
        EXPECT_FALSE(tag.contains("Thumbnail") || tag.contains("Preview")) << tag.toStdString();
}

class MetadataWriting : public ::testing::TestWithParam<MetadataFormat> {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test's body from running.
        if (!haveTool("exiftool"))
            GTEST_SKIP() << "exiftool is needed (scripts/install-deps)";
    }
    // GoogleTest makes a new fixture object for each test, so every format writes into its own
    // sandbox.
    Sandbox sandbox;
};

TEST_P(MetadataWriting, KeepsTheSourceMetadataWithTheWrittenImagesFacts)
{
    const QString path = writeWith(sandbox, GetParam(), cameraProperties());
    ASSERT_FALSE(path.isEmpty());
    const QVariantMap tags = exiftoolTags(path);
    expectWrittenImageFacts(tags);
    EXPECT_EQ(tags.value("IFD0:Make").toString(), "Maker");
    EXPECT_EQ(tags.value("IFD0:Model").toString(), "Camera");
    EXPECT_DOUBLE_EQ(tags.value("ExifIFD:ExposureTime").toDouble(), 0.004);
    EXPECT_DOUBLE_EQ(tags.value("ExifIFD:FNumber").toDouble(), 2.8);
    EXPECT_EQ(tags.value("ExifIFD:ISO").toInt(), 200);
    EXPECT_EQ(tags.value("ExifIFD:DateTimeOriginal").toString(), "2020:01:02 03:04:05");
    // The dictionary's numbers 2, 3, 1 come out as the four characters Exif wants, with a leading
    // zero.
    EXPECT_EQ(tags.value("ExifIFD:ExifVersion").toString(), "0231");
    // Exif holds an angle as fractions for degrees, minutes and seconds, here 48, 51 and 29.88, so
    // it is compared with a tolerance.
    EXPECT_NEAR(tags.value("GPS:GPSLatitude").toDouble(), 48.8583, 1e-4);
    EXPECT_EQ(tags.value("GPS:GPSLatitudeRef").toString(), "N");
    EXPECT_NEAR(tags.value("GPS:GPSLongitude").toDouble(), 2.2945, 1e-4);
    EXPECT_EQ(tags.value("IPTC:Keywords").toStringList(), (QStringList{"tower", "paris"}));
    // The source's pixel layout tags (its compression) must not break the written file.
    if (haveTool("vips")) {
        // A second reader decodes the picture itself, which exiftool does not. The size must still
        // be 47 x 33: orientation 6 in the source must not turn the pixels.
        const auto read = readWithVips(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->image.size(), QSize(47, 33));
    }
}

TEST_P(MetadataWriting, WithoutADictionaryStillNamesTheSoftwareAndTheImage)
{
    // Only the resolution is given, so orientation, software name and pixel size must come from
    // the step itself.
    const QString path =
        writeWith(sandbox, GetParam(), {{kCGImagePropertyDPIWidth, 98.0}, {kCGImagePropertyDPIHeight, 98.0}});
    ASSERT_FALSE(path.isEmpty());
    expectWrittenImageFacts(exiftoolTags(path));
}

INSTANTIATE_TEST_SUITE_P(HoldingMetadata, MetadataWriting, ::testing::ValuesIn(kMetadataFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    // Opening for writing alone truncates, so no tail of a longer earlier file stays behind the
    // new bytes.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that already carries metadata of an uncropped, sideways source:
// Exif and XMP orientation 6 and a thumbnail in both.
TEST(MetadataStep, RightsOrientationAndDropsThumbnailsInMetadataAlreadyThere)
{
    if (!haveTool("exiftool"))
        GTEST_SKIP() << "exiftool is needed (scripts/install-deps)";
    Sandbox sandbox;
    const QString thumbnail = sandbox.file("thumb.jpg");
    const QString path = sandbox.file("sideways-with-thumbnail.jpg");
    // The gradient's alpha varies and JPEG has none, hence the conversion; the suffix of the path
    // picks the format.
    ASSERT_TRUE(gradientImage(8, 8).convertToFormat(QImage::Format_RGB32).save(thumbnail));
    ASSERT_TRUE(gradientImage(200, 100).convertToFormat(QImage::Format_RGB32).save(path));
    // With <= exiftool takes the value from a file, and with #= it takes the raw number 6 instead
    // of a description in words. The artist and the title are there to be kept.
    ASSERT_TRUE(runTool("exiftool", {"-q", "-overwrite_original", "-ThumbnailImage<=" + thumbnail,
                                     "-XMP-xmp:ThumbnailImage<=" + thumbnail, "-XMP-xmp:ThumbnailFormat=JPEG",
                                     "-IFD0:Orientation#=6", "-XMP-tiff:Orientation#=6", "-IFD0:Artist=Someone",
                                     "-XMP-dc:Title=Tower", path}));

    QByteArray bytes = readAll(path);
    // The properties are empty, so what survives comes from the file. The size passed is 47 x 33
    // though the picture is 200 x 100: the tags must follow the facts given here, which is also
    // what lets the shared check be used.
    ASSERT_TRUE(writeImageMetadata(bytes, {}, WrittenImage{47, 33, 98.0, 98.0}));
    ASSERT_TRUE(writeAll(path, bytes));

    const QVariantMap tags = exiftoolTags(path);
    expectWrittenImageFacts(tags);
    // XMP has an orientation of its own; left at 6, it would contradict the Exif one.
    EXPECT_EQ(tags.value("XMP-tiff:Orientation").toInt(), 1);
    EXPECT_EQ(tags.value("XMP-xmp:CreatorTool").toString(), kWrittenImageSoftware);
    EXPECT_EQ(tags.value("IFD0:Artist").toString(), "Someone");
    EXPECT_EQ(tags.value("XMP-dc:Title").toString(), "Tower");
}

// What the writer puts in, the intake reader gets back, family by family,
// except the facts the step sets for the written image.
TEST(MetadataStep, TheIntakeReaderReadsBackWhatWasWritten)
{
    QVariantMap properties = cameraProperties();
    // Replaces the camera's Exif dictionary, leaving out the pixel dimensions: the step writes 47
    // and 33 there, and the list of skipped keys below does not name them. The comment has letters
    // outside ASCII, so its encoding is tested both ways.
    properties[kCGImagePropertyExifDictionary] = QVariantMap{{"ExposureTime", 0.004},
                                                             {"FNumber", 2.8},
                                                             {"ISOSpeedRatings", QVariantList{200}},
                                                             {"ExifVersion", QVariantList{2, 3, 1}},
                                                             {"UserComment", "Über den Dächern"},
                                                             {"Flash", 16}};
    properties[kCGImagePropertyExifAuxDictionary] = QVariantMap{{"LensModel", "50mm"}};
    properties[kCGImagePropertyGPSDictionary] = QVariantMap{{"GPSVersion", QVariantList{2, 2, 0, 0}},
                                                            {"Latitude", 48.8583},
                                                            {"LatitudeRef", "N"},
                                                            {"TimeStamp", "12:34:56.78"},
                                                            {"Altitude", 35.5}};
    // A list of one must come back as a list and the caption as plain text, so the reader has to
    // know which fields repeat.
    properties[kCGImagePropertyIPTCDictionary] = QVariantMap{
        {"Keywords", QVariantList{"tower", "paris"}}, {"Caption/Abstract", "Evening"}, {"By-line", QVariantList{"Me"}}};
    // JPEG goes through Exiv2's rewrite; TIFF and JPEG 2000 take the metadata as they are written.
    for (const QString& type : {kUTTypeJPEG, kUTTypeTIFF, kUTTypeJPEG2000}) {
        SCOPED_TRACE(type.toStdString());
        // Finalizing the destination fills this array, so it is declared first and outlives the
        // destination.
        QByteArray bytes;
        auto destination = CGImageDestinationCreateWithData(bytes, type, 1);
        CGImageDestinationAddImage(destination, CGImageCreateWithQImage(gradientImage()), properties);
        ASSERT_TRUE(CGImageDestinationFinalize(destination));

        const QVariantMap read = ImageMetadataRead(bytes).dictionaries;
        // These describe the written image, not the source, so their values may differ from what
        // was put in. The keys are skipped in whichever family they occur.
        const QStringList setByTheStep = {"Orientation", "Software", "XResolution", "YResolution", "Compression"};
        for (const QString& family :
             {kCGImagePropertyTIFFDictionary, kCGImagePropertyExifDictionary, kCGImagePropertyExifAuxDictionary,
              kCGImagePropertyGPSDictionary, kCGImagePropertyIPTCDictionary}) {
            const QVariantMap written = properties.value(family).toMap();
            const QVariantMap back = read.value(family).toMap();
            // Walks the keys that were put in, so further ones that the step or the encoder adds
            // do not fail the test.
            for (auto it = written.cbegin(); it != written.cend(); ++it) {
                if (setByTheStep.contains(it.key()))
                    continue;
                SCOPED_TRACE((family + " " + it.key()).toStdString());
                // Ends the whole test at the first missing key, the remaining formats included; a
                // wrong value below only records a failure.
                ASSERT_TRUE(back.contains(it.key()));
                // Numbers such as 2.8 or 48.8583 pass through fractions in the file and need not
                // return to the last bit.
                if (it.value().typeId() == QMetaType::Double) {
                    EXPECT_NEAR(back.value(it.key()).toDouble(), it.value().toDouble(), 1e-6);
                } else if (it.value().typeId() == QMetaType::QVariantList) {
                    EXPECT_EQ(back.value(it.key()).toList(), it.value().toList());
                } else {
                    // Compared as text, so an integer may come back in another numeric type: Flash
                    // matches as "16".
                    EXPECT_EQ(back.value(it.key()).toString(), it.value().toString());
                }
            }
        }
    }
}

TEST(MetadataStep, LeavesBytesItCannotReadAsTheyAre)
{
    QByteArray bytes("not an image file");
    // A refusal must leave the array untouched, since the step works on the caller's bytes in
    // place.
    EXPECT_FALSE(writeImageMetadata(bytes, {}, WrittenImage{1, 1, 72.0, 72.0}));
    EXPECT_EQ(bytes, QByteArray("not an image file"));
}

TEST(MetadataStep, PdfNamesItsCreator)
{
    if (!haveTool("exiftool"))
        GTEST_SKIP() << "exiftool is needed (scripts/install-deps)";
    Sandbox sandbox;
    // PDF is not among the formats above because its creator is an entry of the document, not an
    // Exif tag. The source's own software name must not get in there.
    const QString path = writeWith(sandbox, {"PDF", kUTTypePDF, "pdf"}, cameraProperties());
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(exiftoolTags(path).value("PDF:Creator").toString(), kWrittenImageSoftware);
}

} // namespace

// The image data of a PNG never goes through Exiv2, yet the file comes out as
// when it does: a private chunk after the data makes Exiv2 take the file whole.
TEST(MetadataStep, PngImageDataSkipsExiv2WithTheSameBytes)
{
    const auto png = encodePng(EncodeRequest{gradientImage(300, 200), true, 98.0, 98.0});
    ASSERT_TRUE(png);
    // In a PNG chunk's name the small first letter means that a reader may ignore it, and the
    // small second one that it is private.
    const QByteArray privateChunk = pngChunk("prVt", "kept as it is");
    QByteArray whole = *png;
    // The closing IEND chunk is 12 bytes: length, name and checksum of 4 each, with no data. The
    // insertion thus falls after the image data and before the end.
    whole.insert(whole.size() - 12, privateChunk);

    QByteArray bypassing = *png;
    ASSERT_TRUE(writeImageMetadata(bypassing, cameraProperties(), WrittenImage{300, 200, 98.0, 98.0}));
    ASSERT_TRUE(writeImageMetadata(whole, cameraProperties(), WrittenImage{300, 200, 98.0, 98.0}));
    // Found again by its full bytes, so the chunk must have come through unchanged, its checksum
    // included.
    const qsizetype at = whole.indexOf(privateChunk);
    ASSERT_GT(at, 0);
    EXPECT_EQ(whole.remove(at, privateChunk.size()), bypassing);
    // Equal results alone would also fit a step that added nothing to either file.
    EXPECT_GT(bypassing.size(), png->size());
}

// A PNG goes to its destination as its rows are deflated; the bytes must be
// those of the whole file encoded in memory and given its metadata, in every
// band and on Qt's writer (a colour space) alike.
TEST(MetadataStep, PngWrittenAsItIsDeflatedHasTheBytesOfTheWholeFile)
{
    const QImage photo = distinctPicture(1100, 1500); // several deflate bands
    QImage tagged = gradientImage(300, 200);
    tagged.setColorSpace(QColorSpace(QColorSpace::SRgb));
    const struct {
        const char* name;
        QImage image;
        bool alpha;
    } cases[] = {
        {"opaque, alpha allowed", photo, true},
        {"translucent", gradientImage(300, 200), true},
        {"opaque", photo, false},
        {"grey", photo.convertToFormat(QImage::Format_Grayscale8), false},
        {"colour space", tagged, true},
    };
    for (const auto& c : cases) {
        // Each map is copied, as the loop adds to it. The bare one gives a width resolution only,
        // and the file is expected to have 72 dpi on both axes.
        for (QVariantMap properties : {cameraProperties(), QVariantMap{{kCGImagePropertyDPIWidth, 72.0}}}) {
            SCOPED_TRACE(testing::Message() << c.name << (properties.size() > 1 ? ", camera" : ", bare"));
            // Must follow the trace above, which tells the maps apart by their size: with this key
            // the bare one has two entries as well.
            properties.insert(kCGImagePropertyHasAlpha, c.alpha);
            const double dpi = properties.value(kCGImagePropertyDPIWidth).toDouble();
            const CGImageRef image = CGImageCreateWithQImage(c.image);
            QByteArray written;
            auto destination = CGImageDestinationCreateWithData(written, kUTTypePNG, 1);
            CGImageDestinationAddImage(destination, image, properties);
            ASSERT_TRUE(CGImageDestinationFinalize(destination));
            // Takes the pixels from the created image and not from the case, so that both ways
            // start from the same picture.
            auto whole = encodePng(EncodeRequest{image->qimage(), c.alpha, dpi, dpi});
            ASSERT_TRUE(whole);
            ASSERT_TRUE(
                writeImageMetadata(*whole, properties, WrittenImage{c.image.width(), c.image.height(), dpi, dpi}));
            // Compared as a plain condition, since a failed equality check would print both files;
            // the two sizes are enough to start from.
            EXPECT_TRUE(written == *whole) << written.size() << " bytes against " << whole->size();
        }
    }
}

TEST(MetadataStep, TheSoftwareNameCarriesTheProjectVersion)
{
    // Made from the build's project version: a version bump must change it on purpose.
    EXPECT_EQ(kWrittenImageSoftware, QStringLiteral("qo/r luma vista 2.1.2"));
}
