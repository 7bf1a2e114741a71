/*
 * Builds the bytes that stand before a JPEG 2000 codestream in a JP2 file. Content is made first
 * and then wrapped, because a box opens with its own length; nested boxes are simply the content
 * of the outer one. Nothing is shared between calls, and the caller joins the results in file
 * order: header boxes, metadata boxes, then the header of the codestream box.
 */
#include "platform/imageio/Jp2Boxes.h"

#include "platform/imageio/WrittenMetadata.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>
#include <utility>

namespace {

// Resolution in pixels per metre as N / D * 10^E with 16-bit N and D.
std::pair<quint16, qint8> resolutionParts(double dpi)
{
    // 72 dpi gives 360000, which one division brings to 36000 with exponent 1: 36000 / 127 * 10 is
    // 2834.6 pixels per metre.
    double numerator = dpi * 5000.0; // dpi / 0.0254 m, over D = 127
    qint8 exponent = 0;
    // Anything below 65535.5 rounds to 65535 at most, the largest value 16 bits hold.
    while (numerator >= 65535.5) {
        numerator /= 10.0;
        ++exponent;
    }
    return {static_cast<quint16>(std::lround(numerator)), exponent};
}

// A box: its length, its type and what it holds; lengths are big-endian.
QByteArray box(const char (&type)[5], const QByteArray& content)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The length counts its own four bytes and the four of the type. QDataStream writes big-endian
    // unless told otherwise.
    out << quint32(8 + content.size());
    out.writeRawData(type, 4);
    return bytes + content;
}

// Each value takes the width of its own type, so callers must cast every one: a bare int would
// take four bytes.
template <typename... Values>
QByteArray bigEndian(Values... values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    (out << ... << values);
    return bytes;
}

QByteArray imageHeader(const Jp2Layout& layout)
{
    // 8 bits a component (stored as 7), wavelet compression (7), colour space known, no rights data.
    return box("ihdr", bigEndian(quint32(layout.height), quint32(layout.width), quint16(layout.components), quint8(7),
                                 quint8(7), quint8(0), quint8(0)));
}

QByteArray colourSpecification(const Jp2Layout& layout)
{
    const quint32 enumerated = layout.components == 1 ? 17 : 16; // greyscale or sRGB
    // Method 1 means that the colour space is given by number rather than by a profile; the two
    // zeros are precedence and approximation.
    return box("colr", bigEndian(quint8(1), quint8(0), quint8(0), enumerated));
}

// Colours belong to their own channels; the alpha channel is the whole image's opacity.
QByteArray channelDefinitions(const Jp2Layout& layout)
{
    QByteArray content = bigEndian(quint16(layout.components));
    for (int i = 0; i < layout.components; ++i) {
        // The last component counts as alpha whatever their number, so this suits only layouts
        // that have one. Four components give (0, 0, 1), (1, 0, 2), (2, 0, 3) and (3, 1, 0).
        const bool alpha = i == layout.components - 1;
        content += bigEndian(quint16(i), quint16(alpha ? 1 : 0), quint16(alpha ? 0 : i + 1));
    }
    return box("cdef", content);
}

QByteArray captureResolution(const Jp2Layout& layout)
{
    const auto [vn, ve] = resolutionParts(layout.dpiY);
    const auto [hn, he] = resolutionParts(layout.dpiX);
    // Vertical comes before horizontal, and both exponents follow the two fractions.
    return box("res ", box("resc", bigEndian(vn, quint16(127), hn, quint16(127), ve, he)));
}

QByteArray uuidBox(const char (&uuid)[17], const QByteArray& content)
{
    // No content gives no box at all, so the caller can join the results without testing them.
    return content.isEmpty() ? QByteArray() : box("uuid", QByteArray(uuid, 16) + content);
}

// The uuids Exiv2 and other readers look for.
constexpr char kExifUuid[17] = "JpgTiffExif->JP2";
constexpr char kIptcUuid[17] = "\x33\xC7\xA4\xD2\xB8\x1D\x47\x23\xA0\xBA\xF1\xA3\xE0\x97\xAD\x38";
constexpr char kXmpUuid[17] = "\xBE\x7A\xCF\xCB\x97\xA9\x42\xE8\x9C\x71\x99\x94\x91\xE3\xAF\xAC";

} // namespace

QByteArray jp2HeaderBoxes(const Jp2Layout& layout)
{
    QByteArray header = imageHeader(layout) + colourSpecification(layout);
    if (layout.components == 4)
        header += channelDefinitions(layout);
    header += captureResolution(layout);
    // The file type's content holds zero bytes, so its length of 12 is given; read as a C string
    // it would end at the first of them.
    return box("jP  ", bigEndian(quint32(0x0D0A870A))) + box("ftyp", QByteArray("jp2 \0\0\0\0jp2 ", 12))
           + box("jp2h", header);
}

QByteArray jp2MetadataBoxes(const WrittenMetadata& metadata)
{
    Exiv2::Blob exif;
    Exiv2::ExifParser::encode(exif, Exiv2::littleEndian, metadata.exif);
    const Exiv2::DataBuf iptc = Exiv2::IptcParser::encode(metadata.iptc);
    std::string xmp;
    // A failed encoding may leave part of the text behind; emptied, it gives no box.
    if (!metadata.xmp.empty() && Exiv2::XmpParser::encode(xmp, metadata.xmp) != 0)
        xmp.clear();
    return uuidBox(kExifUuid, QByteArray(reinterpret_cast<const char*>(exif.data()), qsizetype(exif.size())))
           + uuidBox(kIptcUuid, QByteArray(reinterpret_cast<const char*>(iptc.pData_), iptc.size_))
           + uuidBox(kXmpUuid, QByteArray::fromStdString(xmp));
}

QByteArray jp2CodestreamBoxHeader(quint32 codestreamBytes)
{
    // The sum must fit in 32 bits, so codestreamBytes may be at most UINT32_MAX - 8; writeJpeg2000
    // checks this before it calls.
    return bigEndian(quint32(8 + codestreamBytes)) + QByteArray("jp2c", 4);
}
