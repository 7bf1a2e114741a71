/*
 * Parses a file's bytes with Exiv2 and walks the metadata field table, looking up each field's tag
 * and converting its value to a QVariant. Valid values are gathered into sub-dictionaries; an
 * invalid QVariant means there is no entry. Orientation and resolution are worked out last,
 * because they are taken from the finished TIFF dictionary. The helpers may throw on malformed
 * values: the entry point turns that into an empty result for the whole file, except when memory
 * runs out.
 */
#include "platform/imageio/ImageMetadataReader.h"

#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/ImageMetadataTable.h"

#include <exiv2/exiv2.hpp>

#include <QVariantList>

#include <cmath>
#include <mutex>
#include <new>
#include <optional>

namespace {

// Exiv2's log level and XMP parser are global to the process, so they are set up once; a second
// thread arriving meanwhile waits until that is done.
void quietExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

bool isInteger(Exiv2::TypeId type)
{
    switch (type) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::tiffIfd:
    case Exiv2::unsignedLongLong:
    case Exiv2::signedLongLong: return true;
    default: return false;
    }
}

// A rational with a zero denominator counts as 0 instead of dividing by it. The numerator is made
// a double first, so 28/10 gives 2.8 and not 2. An index past a rational's values throws from
// at().
double realAt(const Exiv2::Value& value, long i)
{
    if (value.typeId() == Exiv2::unsignedRational) {
        const auto& v = static_cast<const Exiv2::URationalValue&>(value).value_.at(static_cast<std::size_t>(i));
        return v.second == 0 ? 0.0 : static_cast<double>(v.first) / v.second;
    }
    if (value.typeId() == Exiv2::signedRational) {
        const auto& v = static_cast<const Exiv2::RationalValue&>(value).value_.at(static_cast<std::size_t>(i));
        return v.second == 0 ? 0.0 : static_cast<double>(v.first) / v.second;
    }
    return static_cast<double>(value.toFloat(i));
}

// Texts in EXIF are often stored with their terminating NUL, and sometimes padded with more; those
// at the end are dropped, while one inside the text stays.
QString textOf(const Exiv2::Value& value)
{
    QString text = QString::fromStdString(value.toString());
    while (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

QVariant elementAt(const Exiv2::Value& value, long i)
{
    const Exiv2::TypeId type = value.typeId();
    if (isInteger(type) || type == Exiv2::undefined)
        return QVariant::fromValue<qlonglong>(value.toLong(i));
    if (type == Exiv2::unsignedRational || type == Exiv2::signedRational || type == Exiv2::tiffFloat
        || type == Exiv2::tiffDouble)
        return realAt(value, i);
    return QString::fromStdString(value.toString(i));
}

// Tells whether count() is a number of separate values. For texts and undefined data it counts
// characters or bytes, so a five-letter text must not be taken for an array of five.
bool isArrayType(Exiv2::TypeId type)
{
    return isInteger(type) || type == Exiv2::unsignedRational || type == Exiv2::signedRational
           || type == Exiv2::tiffFloat || type == Exiv2::tiffDouble || type == Exiv2::xmpBag || type == Exiv2::xmpSeq;
}

// A text becomes a list of one item, and a value with no elements an empty list.
QVariantList elements(const Exiv2::Value& value)
{
    QVariantList list;
    if (!isArrayType(value.typeId()) && value.typeId() != Exiv2::undefined) {
        list.append(textOf(value));
        return list;
    }
    for (long i = 0; i < value.count(); ++i)
        list.append(elementAt(value, i));
    return list;
}

QByteArray bytesOf(const Exiv2::Value& value)
{
    // copy() writes size() bytes without checking the room, so the buffer has that length
    // beforehand.
    QByteArray bytes(static_cast<qsizetype>(value.size()), '\0');
    value.copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::littleEndian);
    return bytes;
}

QVariant version(const Exiv2::Value& value)
{
    QVariantList parts;
    if (value.typeId() == Exiv2::undefined && value.size() == 4) {
        // Four ASCII digits: "0231" is 2.3.1, "0100" is 1.0.
        const QByteArray d = bytesOf(value);
        // The first two digits form one number and a last digit of 0 is left out: "0231" gives 2,
        // 3, 1 and "0230" gives 2, 3.
        parts = {(d[0] - '0') * 10 + (d[1] - '0'), d[2] - '0'};
        if (d[3] != '0')
            parts.append(d[3] - '0');
        return parts;
    }
    return elements(value);
}

// Hours, minutes and seconds of a time of day; anything else from the file
// is no time and is shown as the tag's own text.
std::optional<QString> timeText(const Exiv2::Value& value)
{
    // The caller makes sure there are three values. The test below is written as a negated range
    // so that a NaN, which fails every comparison, is refused too.
    const double hours = realAt(value, 0), minutes = realAt(value, 1), seconds = realAt(value, 2);
    // 60 seconds is a leap second.
    if (!(hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60 && seconds >= 0 && seconds < 61))
        return std::nullopt;
    // Whole seconds take two digits, 5 giving "05"; others take five characters with the point,
    // 5.25 giving "05.25".
    const QString s = seconds == std::floor(seconds)
                          ? QStringLiteral("%1").arg(static_cast<int>(seconds), 2, 10, QChar('0'))
                          : QStringLiteral("%1").arg(seconds, 5, 'f', 2, QChar('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(static_cast<int>(hours), 2, 10, QChar('0'))
        .arg(static_cast<int>(minutes), 2, 10, QChar('0'))
        .arg(s);
}

// The conversions that return here ignore the rules for plain values below the switch. An invalid
// QVariant means that the tag has nothing to show.
QVariant convert(const Exiv2::Value& value, MetadataConversion conversion)
{
    switch (conversion) {
    case MetadataConversion::List: return elements(value);
    case MetadataConversion::Version: return version(value);
    case MetadataConversion::Bytes: return elements(value);
    case MetadataConversion::Data: return bytesOf(value);
    case MetadataConversion::Comment:
        if (auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&value))
            return QString::fromStdString(comment->comment());
        return textOf(value);
    case MetadataConversion::Degrees:
        if (value.count() < 3)
            return value.count() > 0 ? QVariant(realAt(value, 0)) : QVariant();
        // 48, 51, 30 gives 48 + 0.85 + 0.00833 = 48.85833. No sign is applied for the hemisphere.
        // With fewer than three values the first is taken as the degrees.
        return realAt(value, 0) + realAt(value, 1) / 60.0 + realAt(value, 2) / 3600.0;
    case MetadataConversion::Time:
        if (value.count() >= 3)
            if (const std::optional<QString> time = timeText(value))
                return *time;
        return textOf(value);
    case MetadataConversion::Plain: break;
    }
    if (value.count() > 1 && isArrayType(value.typeId()))
        return elements(value);
    // Undefined data stays raw bytes unless it is a single byte, which becomes a number below.
    // Empty data gives an empty but valid byte array.
    if (value.typeId() == Exiv2::undefined && value.count() != 1)
        return bytesOf(value);
    if (isArrayType(value.typeId()) || value.typeId() == Exiv2::undefined)
        return value.count() == 1 ? elementAt(value, 0) : QVariant();
    return textOf(value);
}

// A tag's value, or none; IPTC datasets may repeat and then make an array.
QVariant lookup(const Exiv2::Image& image, const MetadataField& field)
{
    const std::string tag = field.tag;
    // The tag's prefix chooses the container; whatever is neither Exif nor Xmp is taken as an IPTC
    // key.
    if (tag.rfind("Exif.", 0) == 0) {
        const auto it = image.exifData().findKey(Exiv2::ExifKey(tag));
        return it == image.exifData().end() ? QVariant() : convert(it->value(), field.conversion);
    }
    if (tag.rfind("Xmp.", 0) == 0) {
        const auto it = image.xmpData().findKey(Exiv2::XmpKey(tag));
        return it == image.xmpData().end() ? QVariant() : convert(it->value(), field.conversion);
    }
    QVariantList values;
    const Exiv2::IptcKey key(tag);
    for (const auto& datum : image.iptcData())
        if (datum.key() == key.key())
            values.append(textOf(datum.value()));
    if (values.isEmpty())
        return {};
    // Only List keeps repeated datasets; any other conversion takes the first one's text.
    return field.conversion == MetadataConversion::List ? QVariant(values) : values.first();
}

// A missing tag reads as 0, as does a zero denominator, and either gives no resolution. A missing
// unit counts as 2, inches; 3 is centimetres, so 118.11 becomes about 300 dots per inch. Other
// units give no physical size.
std::optional<QSizeF> tiffResolution(const QVariantMap& tiff)
{
    const double x = tiff.value(kCGImagePropertyTIFFXResolution).toDouble();
    const double y = tiff.value(kCGImagePropertyTIFFYResolution).toDouble();
    if (x <= 0 || y <= 0)
        return std::nullopt;
    const qlonglong unit = tiff.value(kCGImagePropertyTIFFResolutionUnit, 2).toLongLong();
    if (unit == 3)
        return QSizeF(x * 2.54, y * 2.54);
    if (unit == 2)
        return QSizeF(x, y);
    return std::nullopt;
}

ImageMetadata collect(const Exiv2::Image& image)
{
    ImageMetadata result;
    for (const MetadataField& field : metadataFields()) {
        const QVariant value = lookup(image, field);
        if (!value.isValid())
            continue;
        // The nested map is held by value in a QVariant, so it is copied out, extended and put
        // back.
        QVariantMap dictionary = result.dictionaries.value(field.dictionary).toMap();
        dictionary.insert(field.key, value);
        result.dictionaries.insert(field.dictionary, dictionary);
    }
    const QVariantMap tiff = result.dictionaries.value(kCGImagePropertyTIFFDictionary).toMap();
    // The XMP orientation is consulted only when the TIFF entry is absent, not when its code is a
    // bad one.
    if (tiff.contains(kCGImagePropertyTIFFOrientation)) {
        result.orientation = orientationFromCode(tiff.value(kCGImagePropertyTIFFOrientation).toLongLong());
    } else {
        const auto xmp = image.xmpData().findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
        if (xmp != image.xmpData().end())
            result.orientation = orientationFromCode(xmp->value().toLong());
    }
    result.dpi = tiffResolution(tiff);
    return result;
}

} // namespace

ImageMetadata ImageMetadataRead(const QByteArray& fileContents)
{
    quietExiv2();
    if (fileContents.isEmpty())
        return {};
    try {
        // Exiv2 reads from the caller's buffer, which outlives the image here; what is returned
        // holds its own copies.
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(fileContents.constData()),
                                               static_cast<long>(fileContents.size()));
        if (!image.get())
            return {};
        // The containers that collect() searches stay empty until this has run.
        image->readMetadata();
        return collect(*image);
    } catch (const std::bad_alloc&) {
        throw; // not the file's fault: the intake says so
    } catch (...) {
        // Exiv2 reports unreadable metadata by exceptions of several kinds.
        return {};
    }
}
