#include "platform/imageio/Jp2Boxes.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>
#include <utility>

namespace {

quint32 bigEndian32(const QByteArray& bytes, qsizetype offset)
{
    quint32 value = 0;
    QDataStream(bytes.sliced(offset, 4)) >> value;
    return value;
}

QByteArray bigEndianBytes(quint32 value)
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << value;
    return bytes;
}

// Resolution in pixels per metre as N / D * 10^E with 16-bit N and D.
std::pair<quint16, qint8> resolutionParts(double dpi)
{
    double numerator = dpi * 5000.0; // dpi / 0.0254 m, over D = 127
    qint8 exponent = 0;
    while (numerator >= 65535.5) {
        numerator /= 10.0;
        ++exponent;
    }
    return {static_cast<quint16>(std::lround(numerator)), exponent};
}

} // namespace

std::optional<Jp2Box> findJp2Box(const QByteArray& file, const char (&type)[5])
{
    qsizetype offset = 0;
    while (offset + 8 <= file.size()) {
        const qsizetype length = bigEndian32(file, offset);
        // Extended (1) and to-the-end (0) lengths appear only on the codestream box.
        if (length < 8 || offset + length > file.size())
            return std::nullopt;
        if (file.sliced(offset + 4, 4) == QByteArrayView(type, 4))
            return Jp2Box{offset, length};
        offset += length;
    }
    return std::nullopt;
}

std::optional<QByteArray> appendToJp2Header(const QByteArray& file, const QByteArray& box)
{
    const auto header = findJp2Box(file, "jp2h");
    if (!header)
        return std::nullopt;
    QByteArray result = file;
    result.insert(header->offset + header->length, box);
    result.replace(header->offset, 4, bigEndianBytes(static_cast<quint32>(header->length + box.size())));
    return result;
}

std::optional<QByteArray> replaceJp2Header(const QByteArray& file, const QByteArray& headerSource)
{
    const auto target = findJp2Box(file, "jp2h");
    const auto source = findJp2Box(headerSource, "jp2h");
    if (!target || !source)
        return std::nullopt;
    QByteArray result = file;
    result.replace(target->offset, target->length, headerSource.sliced(source->offset, source->length));
    return result;
}

QByteArray jp2ResolutionBox(double dpiX, double dpiY)
{
    const auto [vn, ve] = resolutionParts(dpiY);
    const auto [hn, he] = resolutionParts(dpiX);
    QByteArray box;
    QDataStream out(&box, QIODevice::WriteOnly);
    out << quint32(26);
    out.writeRawData("res ", 4);
    out << quint32(18);
    out.writeRawData("resc", 4);
    out << vn << quint16(127) << hn << quint16(127) << ve << he;
    return box;
}
