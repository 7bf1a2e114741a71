/*
 * Builds a whole Photoshop file in memory as header, empty colour-mode data, resources, layer
 * section and composite, in that fixed order. encodePsd has the image split into channels and each
 * row PackBits-coded before it writes, because the row lengths go out ahead of the rows. With
 * alpha the pixels are packed twice: blended over white for the composite, and plain for the
 * single layer. The numbers go through QDataStream, whose default big-endian order is the one the
 * format wants.
 */
#include "platform/imageio/PsdEncoder.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>
#include <vector>

namespace {

constexpr int kMaxSide = 30000;
constexpr quint16 kResolutionInfo = 0x03ED;

// 16.16 fixed point: 72.5 becomes 72.5 * 65536 = 0x00488000.
quint32 fixed16(double value) { return static_cast<quint32>(std::lround(value * 65536.0)); }

QByteArray resolutionResource(double dpiX, double dpiY)
{
    QByteArray resource;
    QDataStream out(&resource, QIODevice::WriteOnly);
    out.writeRawData("8BIM", 4);
    // The zero quint16 is an empty name, its length byte plus a pad. The size 16 counts the two
    // resolutions of four bytes and the four units of two written below.
    out << kResolutionInfo << quint16(0) << quint32(16);
    // Pixels per inch, sizes shown in inches.
    out << fixed16(dpiX) << quint16(1) << quint16(1) << fixed16(dpiY) << quint16(1) << quint16(1);
    return resource;
}

constexpr quint16 kRle = 1;

// Per channel, per row, the PackBits-coded samples.
using PackedChannels = std::vector<std::vector<QByteArray>>;

void writeBytes(QDataStream& out, const QByteArray& bytes)
{
    // Streaming the QByteArray with << would put a length in front of the bytes; the raw write
    // does not.
    out.writeRawData(bytes.constData(), static_cast<int>(bytes.size()));
}

// The sample of one channel of a prepared pixel row: grey, or red, green, blue, alpha.
void extractChannel(const QImage& pixels, int y, int channel, std::vector<uchar>& row)
{
    const uchar* line = pixels.constScanLine(y);
    if (pixels.format() == QImage::Format_Grayscale8) {
        row.assign(line, line + pixels.width());
        return;
    }
    // Whatever is not Grayscale8 is read as 32-bit QRgb, and `row` must already hold width()
    // entries, since this branch assigns by index.
    const auto* rgb = reinterpret_cast<const QRgb*>(line);
    for (int x = 0; x < pixels.width(); ++x) {
        const QRgb p = rgb[x];
        row[static_cast<std::size_t>(x)] = static_cast<uchar>(channel == 0   ? qRed(p)
                                                              : channel == 1 ? qGreen(p)
                                                              : channel == 2 ? qBlue(p)
                                                                             : qAlpha(p));
    }
}

// Photoshop keeps the composite of a transparent image blended over white,
// with the alpha beside it; readers take the white out again.
QImage compositeOverWhite(const QImage& straight)
{
    QImage composite(straight.size(), QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(composite.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            const int a = qAlpha(in[x]);
            // Adding 127 rounds to the nearest value. Black at alpha 128 gives (0 + 255 * 127 +
            // 127) / 255 = 127, and alpha 0 gives pure white whatever the colour.
            const auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            out[x] = qRgba(blend(qRed(in[x])), blend(qGreen(in[x])), blend(qBlue(in[x])), a);
        }
    }
    return composite;
}

PackedChannels packChannels(const QImage& pixels, int channels)
{
    PackedChannels packed(static_cast<std::size_t>(channels));
    std::vector<uchar> row(static_cast<std::size_t>(pixels.width()));
    for (int c = 0; c < channels; ++c) {
        packed[c].reserve(static_cast<std::size_t>(pixels.height()));
        for (int y = 0; y < pixels.height(); ++y) {
            extractChannel(pixels, y, c, row);
            packed[c].push_back(packBits(row.data(), pixels.width()));
        }
    }
    return packed;
}

// Readers take transparency from layers, so an image with alpha also gets one
// layer holding the same pixels; the negative layer count says the composite's
// fourth channel is its transparency.
QByteArray transparentLayerSection(const QImage& pixels, const PackedChannels& packed)
{
    // The order matches extractChannel's red, green, blue, alpha; -1 is the id of a layer's
    // transparency.
    static const qint16 channelIds[] = {0, 1, 2, -1};
    QByteArray info;
    QDataStream out(&info, QIODevice::WriteOnly);
    out << qint16(-1);
    // The layer's rectangle as top, left, bottom, right, covering the full picture, then its
    // channel count.
    out << qint32(0) << qint32(0) << qint32(pixels.height()) << qint32(pixels.width()) << quint16(4);
    for (std::size_t c = 0; c < 4; ++c) {
        // A channel's length includes its two-byte compression code and a two-byte count per row
        // besides the coded bytes. It must match what the loop further down writes, or readers
        // lose their place at the next channel.
        qint64 length = 2;
        for (const QByteArray& row : packed[c])
            length += 2 + row.size();
        out << channelIds[c] << quint32(length);
    }
    out.writeRawData("8BIMnorm", 8);
    out << quint8(255) << quint8(0) << quint8(0) << quint8(0);
    const QByteArray name("\x05Image\0\0", 8); // Pascal string padded to four bytes
    // The extra data is two empty blocks, each just a four-byte zero length, and the name: 8 + 8 =
    // 16 bytes.
    out << quint32(8 + name.size()) << quint32(0) << quint32(0);
    writeBytes(out, name);
    for (const auto& channel : packed) {
        // In a layer each channel has its own compression code and row table, unlike the
        // composite, which has one of each for all channels.
        out << kRle;
        for (const QByteArray& row : channel)
            out << quint16(row.size());
        for (const QByteArray& row : channel)
            writeBytes(out, row);
    }
    // Padded to an even size before the length is taken, so the pad byte is counted in it.
    if (info.size() % 2)
        info.append('\0');

    QByteArray section;
    QDataStream sectionOut(&section, QIODevice::WriteOnly);
    sectionOut << quint32(info.size());
    writeBytes(sectionOut, info);
    sectionOut << quint32(0); // no global layer mask
    return section;
}

} // namespace

QByteArray packBits(const uchar* row, int length)
{
    QByteArray packed;
    int i = 0;
    while (i < length) {
        int run = 1;
        while (i + run < length && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 2) {
            // A run of 4 is coded as -3 and the longest, 128, as -127, so the no-op code -128 does
            // not arise.
            packed.append(static_cast<char>(1 - run));
            packed.append(static_cast<char>(row[i]));
            i += run;
            continue;
        }
        // A literal stretch ends where a repeat of two or more begins.
        int literal = 1;
        // For A B C C C the stretch stops after B, giving 1 A B and then -2 C. The inner bound
        // keeps the look-ahead inside the row at its last sample.
        while (i + literal < length && literal < 128
               && !(i + literal + 1 < length && row[i + literal] == row[i + literal + 1]))
            ++literal;
        packed.append(static_cast<char>(literal - 1));
        packed.append(reinterpret_cast<const char*>(row + i), literal);
        i += literal;
    }
    return packed;
}

EncodedBytes encodePsd(const EncodeRequest& request)
{
    const QImage pixels = encoderPixels(request.image, writesAlpha(request));
    if (pixels.width() > kMaxSide || pixels.height() > kMaxSide)
        return std::nullopt;
    const bool grey = pixels.format() == QImage::Format_Grayscale8;
    const int channels = grey ? 1 : (writesAlpha(request) ? 4 : 3);
    const PackedChannels packed = packChannels(channels == 4 ? compositeOverWhite(pixels) : pixels, channels);

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.writeRawData("8BPS", 4);
    // Version 1, six reserved zero bytes, then height before width. Mode 1 is grey, 3 is RGB.
    out << quint16(1) << quint16(0) << quint32(0) << quint16(channels) << quint32(pixels.height())
        << quint32(pixels.width()) << quint16(8) << quint16(grey ? 1 : 3);
    out << quint32(0); // no colour-mode data
    const QByteArray resources = resolutionResource(request.dpiX, request.dpiY);
    out << quint32(resources.size());
    writeBytes(out, resources);
    // Packed anew from the plain pixels, since `packed` holds the blend over white here.
    const QByteArray layers =
        channels == 4 ? transparentLayerSection(pixels, packChannels(pixels, channels)) : QByteArray();
    out << quint32(layers.size());
    writeBytes(out, layers);

    // The composite: one compression code, every row's packed length, then the rows.
    out << kRle;
    // Two bytes are enough for a row length: the costliest pattern, a lone sample between pairs,
    // takes 4 bytes for 3 samples, so 30000 samples make at most about 40000.
    for (const auto& channel : packed)
        for (const QByteArray& row : channel)
            out << quint16(row.size());
    for (const auto& channel : packed)
        for (const QByteArray& row : channel)
            writeBytes(out, row);
    if (out.status() != QDataStream::Ok)
        return std::nullopt;
    return file;
}
