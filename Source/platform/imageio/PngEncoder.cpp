#include "platform/imageio/PngEncoder.h"

#include "platform/imageio/DeflateBands.h"
#include "platform/imageio/QtImageEncoder.h"

#include <QColorSpace>
#include <QtEndian>

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kZlibLevel = 4;
// Qt's scale of 0-100 for the same zlib level.
constexpr int kQtCompression = 50;

enum ColourType : uchar { kGrey = 0, kRgb = 2, kRgba = 6 };

int bytesPerPixel(ColourType type)
{
    return type == kGrey ? 1 : type == kRgb ? 3 : 4;
}

ColourType colourType(const QImage& pixels)
{
    return pixels.format() == QImage::Format_Grayscale8 ? kGrey
        : pixels.format() == QImage::Format_ARGB32      ? kRgba
                                                        : kRgb;
}

// One row of the image in PNG byte order.
void packRow(const QImage& pixels, ColourType type, int y, uchar* out)
{
    if (type == kGrey) {
        std::memcpy(out, pixels.constScanLine(y), std::size_t(pixels.width()));
        return;
    }
    const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
        *out++ = uchar(qRed(in[x]));
        *out++ = uchar(qGreen(in[x]));
        *out++ = uchar(qBlue(in[x]));
        if (type == kRgba)
            *out++ = uchar(qAlpha(in[x]));
    }
}

uchar paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uchar(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

uchar filtered(int filter, const uchar* row, const uchar* prior, std::size_t i, std::size_t bpp)
{
    const int left = i >= bpp ? row[i - bpp] : 0;
    const int up = prior[i];
    const int upLeft = i >= bpp ? prior[i - bpp] : 0;
    switch (filter) {
    case 1: return uchar(row[i] - left);
    case 2: return uchar(row[i] - up);
    case 3: return uchar(row[i] - ((left + up) >> 1));
    case 4: return uchar(row[i] - paeth(left, up, upLeft));
    default: return row[i];
    }
}

// The filter with the smallest sum of residuals read as signed bytes (the
// usual adaptive choice); ties go to the simpler filter.
int chooseFilter(const uchar* row, const uchar* prior, std::size_t bytes, std::size_t bpp)
{
    std::array<std::uint64_t, 5> sums{};
    for (std::size_t i = 0; i < bytes; ++i) {
        for (int filter = 0; filter < 5; ++filter) {
            const uchar residual = filtered(filter, row, prior, i, bpp);
            sums[std::size_t(filter)] += residual < 128 ? residual : 256 - residual;
        }
    }
    int best = 0;
    for (int filter = 1; filter < 5; ++filter)
        best = sums[std::size_t(filter)] < sums[std::size_t(best)] ? filter : best;
    return best;
}

void filterRow(const uchar* row, const uchar* prior, std::size_t bytes, std::size_t bpp, uchar* out)
{
    const int filter = chooseFilter(row, prior, bytes, bpp);
    out[0] = uchar(filter);
    for (std::size_t i = 0; i < bytes; ++i)
        out[i + 1] = filtered(filter, row, prior, i, bpp);
}

std::vector<QByteArray> compressedRows(const QImage& pixels, ColourType type)
{
    const std::size_t bpp = std::size_t(bytesPerPixel(type));
    const std::size_t packedBytes = std::size_t(pixels.width()) * bpp;
    DeflateRowsRequest request;
    request.rowCount = pixels.height();
    request.rowBytes = qsizetype(packedBytes) + 1;
    request.level = kZlibLevel;
    request.strategy = Z_FILTERED;
    request.rows = [&](qsizetype first, qsizetype count, uchar* out) {
        std::vector<uchar> prior(packedBytes, 0), row(packedBytes);
        if (first > 0)
            packRow(pixels, type, int(first - 1), prior.data());
        for (qsizetype y = first; y < first + count; ++y) {
            packRow(pixels, type, int(y), row.data());
            filterRow(row.data(), prior.data(), packedBytes, bpp, out + (y - first) * request.rowBytes);
            row.swap(prior);
        }
    };
    return deflateRowBands(request);
}

void appendChunk(QByteArray& png, const char type[4], const QByteArray& data)
{
    uchar length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(reinterpret_cast<const char*>(length), 4);
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    uchar crc[4];
    qToBigEndian(quint32(crc32_z(0, reinterpret_cast<const uchar*>(png.constData() + start), std::size_t(data.size() + 4))),
                 crc);
    png.append(reinterpret_cast<const char*>(crc), 4);
}

QByteArray bigEndianFields(std::initializer_list<quint32> words, std::initializer_list<uchar> bytes)
{
    QByteArray out;
    for (quint32 word : words) {
        uchar b[4];
        qToBigEndian(word, b);
        out.append(reinterpret_cast<const char*>(b), 4);
    }
    for (uchar byte : bytes)
        out.append(char(byte));
    return out;
}

QByteArray pngFile(const QImage& pixels, ColourType type, const std::vector<QByteArray>& idat)
{
    qsizetype size = 8 + 25 + 21 + 12;
    for (const QByteArray& piece : idat)
        size += piece.size() + 12;
    QByteArray png;
    png.reserve(size);
    png.append("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", bigEndianFields({quint32(pixels.width()), quint32(pixels.height())}, {8, type, 0, 0, 0}));
    if (pixels.dotsPerMeterX() > 0 || pixels.dotsPerMeterY() > 0)
        appendChunk(png, "pHYs",
                    bigEndianFields({quint32(pixels.dotsPerMeterX()), quint32(pixels.dotsPerMeterY())}, {1}));
    for (const QByteArray& piece : idat)
        appendChunk(png, "IDAT", piece);
    appendChunk(png, "IEND", {});
    return png;
}

// Qt's writer also turns a colour space, texts and an offset into chunks; such
// rare images keep going through it.
bool carriesExtraChunks(const QImage& pixels)
{
    return pixels.colorSpace().isValid() || !pixels.textKeys().isEmpty() || !pixels.offset().isNull();
}

} // namespace

EncodedBytes encodePng(const EncodeRequest& request)
{
    const bool alpha = writesAlpha(request) && !isOpaque(request.image);
    QImage pixels = encoderPixels(request.image, alpha);
    if (pixels.isNull() || carriesExtraChunks(pixels))
        return encodeWithQImageWriter(request, "png", alpha, kQtCompression);
    pixels.setDotsPerMeterX(dotsPerMeter(request.dpiX));
    pixels.setDotsPerMeterY(dotsPerMeter(request.dpiY));
    const ColourType type = colourType(pixels);
    const std::vector<QByteArray> idat = compressedRows(pixels, type);
    if (idat.empty())
        return std::nullopt;
    return pngFile(pixels, type, idat);
}
