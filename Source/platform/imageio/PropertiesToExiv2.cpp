/*
 * Fills Exiv2's Exif, IPTC and XMP containers from nested property maps. metadataFromProperties
 * goes through the field table, looks up each value by dictionary and key, and picks the container
 * by the prefix of the tag. Values travel as text: tagText writes them in the form Exiv2 parses
 * for the tag's type, and rationalText supplies the fractions. A value that Exiv2 refuses is
 * skipped and the rest go on.
 */
#include "platform/imageio/PropertiesToExiv2.h"

#include "platform/imageio/ImageMetadataTable.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

using C = MetadataConversion;

// Tags describing how the source file laid out its pixels: the written file has its own.
const QSet<QByteArray> kPixelLayoutTags = {
    "Exif.Image.Compression",
    "Exif.Image.PhotometricInterpretation",
};

bool isRational(Exiv2::TypeId type) { return type == Exiv2::unsignedRational || type == Exiv2::signedRational; }

QVariantList asList(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList{value};
}

// Exiv2 reads undefined-type values as decimal byte values, so "0231" becomes "48 50 51 49". The
// cast keeps bytes above 127 from turning negative.
QString decimalBytes(const QByteArray& bytes)
{
    QStringList numbers;
    for (const char c : bytes)
        numbers << QString::number(static_cast<uchar>(c));
    return numbers.join(' ');
}

// [2, 3, 1] is version 2.3.1, stored as the four digits "0231".
QByteArray versionDigits(const QVariantList& parts)
{
    // Only the first part is padded to two digits; missing parts are filled with zeros at the end,
    // so [2, 3] gives "0230".
    QByteArray digits;
    for (int i = 0; i < parts.size(); ++i)
        digits += QByteArray::number(parts[i].toInt()).rightJustified(i == 0 ? 2 : 1, '0');
    return digits.leftJustified(4, '0').left(4);
}

// Degrees, minutes and seconds (to 1/100) of an angle.
QString angleText(double degrees)
{
    // The sign is dropped: 12.5125 and -12.5125 both give "12/1 30/1 4500/100".
    const double magnitude = std::fabs(degrees);
    const double whole = std::floor(magnitude);
    const double minutes = std::floor((magnitude - whole) * 60.0);
    const double seconds = ((magnitude - whole) * 60.0 - minutes) * 60.0;
    return QStringLiteral("%1/1 %2/1 %3/100").arg(whole).arg(minutes).arg(std::lround(seconds * 100.0));
}

QString timeText(const QString& time)
{
    // "10:20:30.5" becomes "10/1 20/1 3050/100". Text without exactly three parts is passed on as
    // it is.
    const QStringList parts = time.split(':');
    if (parts.size() != 3)
        return time;
    return QStringLiteral("%1/1 %2/1 %3/100")
        .arg(parts[0].toInt())
        .arg(parts[1].toInt())
        .arg(std::lround(parts[2].toDouble() * 100.0));
}

QString scalarText(const QVariant& value, Exiv2::TypeId type)
{
    // Strings are kept as written even when they read as numbers; only true numbers become
    // fractions, and only for rational tags.
    bool numeric = false;
    const double number = value.toDouble(&numeric);
    if (isRational(type) && numeric && value.typeId() != QMetaType::QString)
        return QString::fromStdString(rationalText(number));
    return value.toString();
}

// The text Exiv2 reads back into a tag of the type, undoing the reader's conversion.
QString tagText(const QVariant& value, C conversion, Exiv2::TypeId type)
{
    switch (conversion) {
    case C::Version:
        // Tags of another type get the parts joined by spaces instead, through the List case.
        return type == Exiv2::undefined ? decimalBytes(versionDigits(asList(value))) : tagText(value, C::List, type);
    case C::Data: return decimalBytes(value.toByteArray());
    case C::Comment: {
        const QString text = value.toString();
        const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
        return (ascii ? "charset=Ascii " : "charset=Unicode ") + text;
    }
    case C::Degrees: return angleText(value.toDouble());
    case C::Time: return timeText(value.toString());
    case C::Plain:
    case C::List:
    case C::Bytes: break;
    }
    if (value.typeId() == QMetaType::QByteArray && type == Exiv2::undefined)
        return decimalBytes(value.toByteArray());
    // Exiv2 separates components by spaces: [0.5, 3] for a rational tag gives "1/2 3/1".
    QStringList parts;
    for (const QVariant& element : asList(value))
        parts << scalarText(element, type);
    return parts.join(' ');
}

void putExif(Exiv2::ExifData& exif, const MetadataField& field, const QVariant& value)
{
    const Exiv2::ExifKey key(field.tag);
    Exiv2::Exifdatum datum(key);
    // A nonzero result means the text was not accepted; returning here keeps any entry already
    // present.
    if (datum.setValue(tagText(value, field.conversion, key.defaultTypeId()).toStdString()) != 0)
        return;
    const auto existing = exif.findKey(key);
    // ExifData::add does not replace, so the old entry is erased first to avoid a duplicate.
    if (existing != exif.end())
        exif.erase(existing);
    exif.add(datum);
}

void putIptc(Exiv2::IptcData& iptc, const MetadataField& field, const QVariant& value)
{
    const Exiv2::IptcKey key(field.tag);
    // Each list element becomes an entry of its own, as repeatable IPTC tags such as keywords
    // need. Nothing already present is erased.
    for (const QVariant& single : asList(value)) {
        Exiv2::Iptcdatum datum(key);
        if (datum.setValue(single.toString().toStdString()) == 0)
            iptc.add(datum);
    }
}

void putXmp(Exiv2::XmpData& xmp, const MetadataField& field, const QVariant& value)
{
    // Indexing creates the entry or reuses the present one. As the type is text, numbers are not
    // turned into fractions.
    xmp[field.tag] = tagText(value, field.conversion, Exiv2::xmpText).toStdString();
}

} // namespace

std::string rationalText(double value)
{
    // Whole numbers give n/1, including 0, which therefore does not reach the division below.
    const double rounded = std::round(value);
    if (std::fabs(value - rounded) < 1e-9)
        return QStringLiteral("%1/1").arg(static_cast<qint64>(rounded)).toStdString();
    const double reciprocal = 1.0 / value;
    // Keeps exposure times exact: 0.008 has the reciprocal 125 and gives "1/125". Others are
    // rounded to 1/10000, so 2.8 gives "28000/10000".
    if (std::fabs(value) < 1.0 && std::fabs(reciprocal - std::round(reciprocal)) < 1e-6)
        return QStringLiteral("%1/%2")
            .arg(reciprocal < 0 ? -1 : 1)
            .arg(static_cast<qint64>(std::fabs(std::round(reciprocal))))
            .toStdString();
    return QStringLiteral("%1/10000").arg(std::llround(value * 10000.0)).toStdString();
}

void metadataFromProperties(const QVariantMap& properties, Exiv2::ExifData& exif, Exiv2::IptcData& iptc,
                            Exiv2::XmpData& xmp)
{
    for (const MetadataField& field : metadataFields()) {
        // A missing dictionary reads as an empty map, so its fields come out invalid and are
        // skipped.
        const QVariant value = properties.value(field.dictionary).toMap().value(field.key);
        if (!value.isValid() || kPixelLayoutTags.contains(field.tag))
            continue;
        // Inside the loop, so that an exception costs one field and not those after it.
        try {
            const std::string_view tag = field.tag;
            if (tag.starts_with("Exif."))
                putExif(exif, field, value);
            else if (tag.starts_with("Iptc."))
                putIptc(iptc, field, value);
            else
                putXmp(xmp, field, value);
        } catch (const Exiv2::AnyError&) {
            // A value Exiv2 cannot take for the tag is left out.
        }
    }
}
