#include "platform/imageio/PropertiesToExiv2.h"

#include "platform/imageio/CGImageProperties.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace {

const QString kExifAuxDictionary = QStringLiteral("{ExifAux}");

// Dictionary names that Exiv2 spells differently.
const QHash<QString, QString> kExifNames = {
    {"SubsecTime", "SubSecTime"},
    {"SubsecTimeOriginal", "SubSecTimeOriginal"},
    {"SubsecTimeOrginal", "SubSecTimeOriginal"},
    {"SubsecTimeDigitized", "SubSecTimeDigitized"},
    {"FocalLenIn35mmFilm", "FocalLengthIn35mmFilm"},
    {"FlashPixVersion", "FlashpixVersion"},
};

const QHash<QString, QString> kExifAuxNames = {
    {"LensInfo", "LensSpecification"},   {"LensModel", "LensModel"},
    {"SerialNumber", "BodySerialNumber"}, {"LensSerialNumber", "LensSerialNumber"},
    {"OwnerName", "CameraOwnerName"},
};

const QHash<QString, QString> kIptcNames = {
    {"Caption/Abstract", "Caption"},
    {"By-line", "Byline"},
    {"By-lineTitle", "BylineTitle"},
    {"CopyrightNotice", "Copyright"},
    {"Province/State", "ProvinceState"},
    {"Country/PrimaryLocationName", "CountryName"},
    {"Country/PrimaryLocationCode", "CountryCode"},
    {"Writer/Editor", "Writer"},
    {"SupplementalCategory", "SuppCategory"},
    {"OriginatingProgram", "Program"},
    {"ContentLocationName", "LocationName"},
    {"ContentLocationCode", "LocationCode"},
    {"Sub-location", "SubLocation"},
    {"OriginalTransmissionReference", "TransmissionReference"},
    {"SubjectReference", "Subject"},
    {"Contact", "Contact"},
};

const QSet<QString> kPixelLayoutTags = {
    "ImageWidth",    "ImageLength",   "BitsPerSample", "Compression",  "PhotometricInterpretation",
    "SamplesPerPixel", "PlanarConfiguration", "StripOffsets", "StripByteCounts", "RowsPerStrip",
    "TileWidth",     "TileLength",    "TileOffsets",   "TileByteCounts", "ExtraSamples", "SampleFormat",
    "JPEGInterchangeFormat", "JPEGInterchangeFormatLength", "YCbCrSubSampling", "YCbCrPositioning",
};

const QSet<QString> kGpsAngles = {"Latitude", "Longitude", "DestLatitude", "DestLongitude"};

bool isRational(Exiv2::TypeId type)
{
    return type == Exiv2::unsignedRational || type == Exiv2::signedRational;
}

// Exif versions come as "0231" or as the numbers [2, 3, 1]; Exiv2 reads undefined bytes as decimals.
std::string undefinedBytes(const QVariant& value)
{
    QByteArray ascii;
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList digits = value.toList();
        for (int i = 0; i < digits.size(); ++i)
            ascii += QByteArray::number(digits[i].toInt()).rightJustified(i == 0 ? 2 : 1, '0');
        ascii = ascii.leftJustified(4, '0');
    } else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        ascii = value.toByteArray();
    } else {
        return value.toString().toStdString();
    }
    QStringList numbers;
    for (const char c : ascii)
        numbers << QString::number(static_cast<uchar>(c));
    return numbers.join(' ').toStdString();
}

std::string valueText(const QVariant& value, Exiv2::TypeId type)
{
    if (type == Exiv2::undefined)
        return undefinedBytes(value);
    if (value.typeId() == QMetaType::QVariantList) {
        std::string joined;
        for (const QVariant& element : value.toList())
            joined += (joined.empty() ? "" : " ") + valueText(element, type);
        return joined;
    }
    bool numeric = false;
    const double number = value.toDouble(&numeric);
    if (isRational(type) && numeric && value.typeId() != QMetaType::QString)
        return rationalText(number);
    return value.toString().toStdString();
}

// Degrees, minutes and seconds (to 1/100) of an angle.
std::string angleText(double degrees)
{
    const double magnitude = std::fabs(degrees);
    const double whole = std::floor(magnitude);
    const double minutes = std::floor((magnitude - whole) * 60.0);
    const double seconds = ((magnitude - whole) * 60.0 - minutes) * 60.0;
    return QStringLiteral("%1/1 %2/1 %3/100").arg(whole).arg(minutes).arg(std::lround(seconds * 100.0)).toStdString();
}

std::string timeText(const QString& time)
{
    const QStringList parts = time.split(':');
    if (parts.size() != 3)
        return time.toStdString();
    return QStringLiteral("%1/1 %2/1 %3/100")
        .arg(parts[0].toInt())
        .arg(parts[1].toInt())
        .arg(std::lround(parts[2].toDouble() * 100.0))
        .toStdString();
}

void putExif(Exiv2::ExifData& exif, const std::string& key, const QVariant& value,
             std::string (*text)(const QVariant&, Exiv2::TypeId) = valueText)
{
    try {
        const Exiv2::ExifKey exifKey(key);
        Exiv2::Exifdatum datum(exifKey);
        if (datum.setValue(text(value, exifKey.defaultTypeId())) != 0)
            return;
        const auto existing = exif.findKey(exifKey);
        if (existing != exif.end())
            exif.erase(existing);
        exif.add(datum);
    } catch (const Exiv2::AnyError&) {
        // Not a tag Exiv2 knows: left out.
    }
}

void putFamily(Exiv2::ExifData& exif, const QVariantMap& family, const std::string& group,
               const QHash<QString, QString>& names, bool onlyNamed = false)
{
    for (auto it = family.cbegin(); it != family.cend(); ++it) {
        if (kPixelLayoutTags.contains(it.key()) || (onlyNamed && !names.contains(it.key())))
            continue;
        putExif(exif, group + names.value(it.key(), it.key()).toStdString(), it.value());
    }
}

void putGps(Exiv2::ExifData& exif, const QVariantMap& gps)
{
    for (auto it = gps.cbegin(); it != gps.cend(); ++it) {
        const QString& name = it.key();
        if (kGpsAngles.contains(name)) {
            putExif(exif, "Exif.GPSInfo.GPS" + name.toStdString(), it.value(),
                    [](const QVariant& v, Exiv2::TypeId) { return angleText(v.toDouble()); });
        } else if (name == "TimeStamp") {
            putExif(exif, "Exif.GPSInfo.GPSTimeStamp", it.value(),
                    [](const QVariant& v, Exiv2::TypeId) { return timeText(v.toString()); });
        } else {
            putExif(exif, "Exif.GPSInfo.GPS" + (name == "Version" ? QStringLiteral("VersionID") : name).toStdString(),
                    it.value());
        }
    }
}

void putIptc(Exiv2::IptcData& iptc, const std::string& key, const QVariant& value)
{
    try {
        const Exiv2::IptcKey iptcKey(key);
        const QVariantList values =
            value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList{value};
        for (const QVariant& single : values) {
            Exiv2::Iptcdatum datum(iptcKey);
            if (datum.setValue(single.toString().toStdString()) == 0)
                iptc.add(datum);
        }
    } catch (const Exiv2::AnyError&) {
        // Not a dataset Exiv2 knows: left out.
    }
}

} // namespace

std::string rationalText(double value)
{
    const double rounded = std::round(value);
    if (std::fabs(value - rounded) < 1e-9)
        return QStringLiteral("%1/1").arg(static_cast<qint64>(rounded)).toStdString();
    const double reciprocal = 1.0 / value;
    if (std::fabs(value) < 1.0 && std::fabs(reciprocal - std::round(reciprocal)) < 1e-6)
        return QStringLiteral("%1/%2")
            .arg(reciprocal < 0 ? -1 : 1)
            .arg(static_cast<qint64>(std::fabs(std::round(reciprocal))))
            .toStdString();
    return QStringLiteral("%1/10000").arg(std::llround(value * 10000.0)).toStdString();
}

void exifFromProperties(const QVariantMap& properties, Exiv2::ExifData& exif)
{
    putFamily(exif, properties.value(kCGImagePropertyTIFFDictionary).toMap(), "Exif.Image.", {});
    putFamily(exif, properties.value(kCGImagePropertyExifDictionary).toMap(), "Exif.Photo.", kExifNames);
    putFamily(exif, properties.value(kExifAuxDictionary).toMap(), "Exif.Photo.", kExifAuxNames, true);
    putGps(exif, properties.value(kCGImagePropertyGPSDictionary).toMap());
}

void iptcFromProperties(const QVariantMap& properties, Exiv2::IptcData& iptc)
{
    const QVariantMap family = properties.value(kCGImagePropertyIPTCDictionary).toMap();
    for (auto it = family.cbegin(); it != family.cend(); ++it)
        putIptc(iptc, "Iptc.Application2." + kIptcNames.value(it.key(), it.key()).toStdString(), it.value());
}
