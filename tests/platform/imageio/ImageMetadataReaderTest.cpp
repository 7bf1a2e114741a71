/*
 * Checks how a GPS time stamp in a JPEG comes back through ImageMetadataRead: as clock text when
 * it is a time of day, otherwise as the stored numbers. One test builds its JPEGs in memory with
 * Exiv2 and reads them back; the other starts from a fixture and passes the properties read to
 * metadataFromProperties, to see the same numbers reach the Exif data again.
 */
#include "platform/imageio/ImageMetadataReader.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/PropertiesToExiv2.h"

#include "support/testutils.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using testsupport::fixturePath;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stamp that is missing or held as another type gives "not a text", so the comparison fails
// visibly instead of passing through a silent conversion.
std::string gpsTimeStamp(const QByteArray& jpeg)
{
    const QVariant stamp = ImageMetadataRead(jpeg)
                               .dictionaries.value(kCGImagePropertyGPSDictionary)
                               .toMap()
                               .value(kCGImagePropertyGPSTimeStamp);
    return stamp.typeId() == QMetaType::QString ? stamp.toString().toStdString() : "not a text";
}

// A small JPEG whose GPS time stamp holds the value given, of the value's own type.
QByteArray jpegWithTimeStamp(const Exiv2::Value& stamp)
{
    const QByteArray plain = readBytes(fixturePath(QStringLiteral("jpeg-444.jpg")));
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(plain.constData()),
                                           static_cast<long>(plain.size()));
    Exiv2::ExifData exif;
    exif.add(Exiv2::ExifKey("Exif.GPSInfo.GPSTimeStamp"), &stamp);
    image->setExifData(exif);
    // The image was opened from memory, so this rewrites its own buffer and leaves the fixture
    // file alone; the result is then read from the start.
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
    return QByteArray(reinterpret_cast<const char*>(written.pData_), written.size_);
}

} // namespace

// Only a time of day reads as one; any other stamp, however large or odd, is
// shown as the tag's text, which writes back unchanged.
TEST(ImageMetadataReader, ReadsAGpsTimeStampAsATimeOfDayOrAsItsText)
{
    Exiv2::XmpParser::initialize();
    struct Case {
        Exiv2::TypeId type;
        const char* stored;
        const char* expected;
    };
    // 1525/100 is 15.25 seconds, shown with its fraction. Second 60 still counts as a time of day,
    // while hour 24, minute 60 and second 61 lie just past the range.
    const Case cases[] = {
        {Exiv2::unsignedRational, "12/1 30/1 15/1", "12:30:15"},
        {Exiv2::unsignedRational, "0/1 0/1 1525/100", "00:00:15.25"},
        {Exiv2::unsignedRational, "23/1 59/1 60/1", "23:59:60"}, // a leap second
        {Exiv2::unsignedRational, "24/1 0/1 0/1", "24/1 0/1 0/1"},
        {Exiv2::unsignedRational, "12/1 60/1 0/1", "12/1 60/1 0/1"},
        {Exiv2::unsignedRational, "12/1 0/1 61/1", "12/1 0/1 61/1"},
        {Exiv2::unsignedRational, "4294967295/1 0/1 0/1", "4294967295/1 0/1 0/1"},
        {Exiv2::signedRational, "-1/1 0/1 0/1", "-1/1 0/1 0/1"},
        {Exiv2::signedRational, "0/1 -2147483648/1 0/1", "0/1 -2147483648/1 0/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto stamp = Exiv2::Value::create(c.type);
        ASSERT_EQ(stamp->read(c.stored), 0);
        EXPECT_EQ(gpsTimeStamp(jpegWithTimeStamp(*stamp)), c.expected);
    }

    // Set directly rather than parsed from text. NaN makes every ordered comparison false, so a
    // range check that only rejects values too small or too large would let it through.
    Exiv2::DoubleValue notANumber;
    notANumber.value_ = {std::nan(""), 0.0, 0.0};
    EXPECT_EQ(gpsTimeStamp(jpegWithTimeStamp(notANumber)), "nan 0 0");
}

TEST(ImageMetadataReader, KeepsAStampBeyondADayThroughReadingAndWriting)
{
    // 2280000000 exceeds the largest signed 32-bit number, 2147483647, but fits an unsigned
    // rational's numerator.
    const ImageMetadata read = ImageMetadataRead(readBytes(fixturePath(QStringLiteral("gps-time-2280000000h.jpg"))));
    EXPECT_EQ(read.dictionaries.value(kCGImagePropertyGPSDictionary).toMap().value(kCGImagePropertyGPSTimeStamp),
              QVariant(QStringLiteral("2280000000/1 0/1 0/1")));

    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
    metadataFromProperties(read.dictionaries, exif, iptc, xmp);
    const auto written = exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSTimeStamp"));
    ASSERT_NE(written, exif.end());
    EXPECT_EQ(written->value().toString(), "2280000000/1 0/1 0/1");
}
