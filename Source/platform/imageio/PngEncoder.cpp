/*
 * Writes a PNG by packing each row into PNG byte order, choosing a filter for it, and deflating
 * the rows in bands that go to the device as IDAT chunks. The chunks around the image data are
 * built first as a small file, so that metadata can be added to it before any output. Images that
 * are null or carry a colour space, texts or an offset take the other path, through Qt's writer.
 * encodePng runs the same code into a memory buffer.
 */
#include "platform/imageio/PngEncoder.h"

#include "platform/imageio/DeflateBands.h"
#include "platform/imageio/DeviceSink.h"
#include "platform/imageio/PngChunks.h"
#include "platform/imageio/QtImageEncoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kZlibLevel = 4;
// Qt's scale of 0-100 for the same zlib level.
constexpr int kQtCompression = 50;

// The values are PNG's own colour type codes and go into IHDR unchanged.
enum ColourType : uchar { kGrey = 0, kRgb = 2, kRgba = 6 };

int bytesPerPixel(ColourType type) { return type == kGrey ? 1 : type == kRgb ? 3 : 4; }

// ARGB32 is the only format written with alpha; any other format that is not grey is packed as RGB
// from 32-bit pixels, and its fourth byte is dropped.
ColourType colourType(const QImage& pixels)
{
    return pixels.format() == QImage::Format_Grayscale8 ? kGrey
           : pixels.format() == QImage::Format_ARGB32   ? kRgba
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
    const int width = pixels.width();
    for (int x = 0; x < width; ++x) {
        *out++ = uchar(qRed(in[x]));
        *out++ = uchar(qGreen(in[x]));
        *out++ = uchar(qBlue(in[x]));
        if (type == kRgba)
            *out++ = uchar(qAlpha(in[x]));
    }
}

// The five filters of one row, each in its own tight loop, and the one whose
// residuals read as signed bytes sum smallest (the usual adaptive choice;
// ties go to the simpler filter).
class RowFilter {
public:
    // Capping bpp at the row length keeps the first loop of filterAll inside the row. The buffer
    // holds the five candidate rows one after another and is reused for every row.
    RowFilter(std::size_t bytes, std::size_t bpp) : bytes_(bytes), bpp_(std::min(bpp, bytes)), residuals_(5 * bytes) {}

    // row and prior hold bytes_ bytes each; out needs one more, for the filter type in front.
    void run(const uchar* row, const uchar* prior, uchar* out)
    {
        uchar* candidates[5];
        for (std::size_t f = 0; f < 5; ++f)
            candidates[f] = residuals_.data() + f * bytes_;
        filterAll(row, prior, candidates);
        std::size_t best = 0;
        std::uint64_t bestSum = UINT64_MAX;
        for (std::size_t f = 0; f < 5; ++f) {
            const std::uint64_t sum = signedSum(candidates[f]);
            if (sum < bestSum) {
                best = f;
                bestSum = sum;
            }
        }
        out[0] = uchar(best);
        std::memcpy(out + 1, candidates[best], bytes_);
    }

private:
    void filterAll(const uchar* row, const uchar* prior, uchar* const* to) const
    {
        // The first pixel has no left neighbour, so left and upper left count as 0. Sub then
        // leaves the byte as it is, Average subtracts half the byte above, and Paeth always picks
        // the byte above, which makes it equal to Up.
        for (std::size_t i = 0; i < bpp_; ++i) {
            to[0][i] = row[i];
            to[1][i] = row[i];
            to[2][i] = uchar(row[i] - prior[i]);
            to[3][i] = uchar(row[i] - (prior[i] >> 1));
            to[4][i] = uchar(row[i] - prior[i]);
        }
        for (std::size_t i = bpp_; i < bytes_; ++i) {
            // a is the byte to the left, b the one above, c the one above left. Paeth takes
            // whichever is nearest to a + b - c, with ties going to a, then b. For a = 100, b =
            // 110, c = 105 the distances are 5, 5 and 0, so c is chosen, and a byte of 107 leaves
            // 2. Differences wrap modulo 256 in the cast, which a decoder undoes by adding.
            const int a = row[i - bpp_], b = prior[i], c = prior[i - bpp_];
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            to[0][i] = row[i];
            to[1][i] = uchar(row[i] - a);
            to[2][i] = uchar(row[i] - b);
            to[3][i] = uchar(row[i] - ((a + b) >> 1));
            to[4][i] = uchar(row[i] - paeth);
        }
    }

    // Reading bytes as signed makes small steps down as cheap as small steps up: 254 counts as 2
    // and 3 as 3.
    std::uint64_t signedSum(const uchar* residuals) const
    {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < bytes_; ++i)
            sum += std::uint64_t(std::abs(int(static_cast<signed char>(residuals[i]))));
        return sum;
    }

    std::size_t bytes_;
    std::size_t bpp_;
    std::vector<uchar> residuals_;
};

// The rows in PNG byte order, each after its filter type, for deflating.
DeflateRowsRequest filteredRows(const QImage& pixels, ColourType type)
{
    const std::size_t bpp = std::size_t(bytesPerPixel(type));
    const std::size_t packedBytes = std::size_t(pixels.width()) * bpp;
    DeflateRowsRequest request;
    request.rowCount = pixels.height();
    // One byte more than the pixels, for the filter type: 100 RGB pixels make 301.
    request.rowBytes = qsizetype(packedBytes) + 1;
    request.level = kZlibLevel;
    request.strategy = Z_FILTERED;
    // Runs after this function has returned: everything by value.
    request.rows = [pixels, type, packedBytes, bpp, rowBytes = request.rowBytes](qsizetype first, qsizetype count,
                                                                                 uchar* out) {
        // Buffers and filter belong to the call, so calls for different bands share only the
        // pixels, which they just read.
        std::vector<uchar> prior(packedBytes, 0), row(packedBytes);
        RowFilter filter(packedBytes, bpp);
        // Filters look at the unfiltered row above, so a band packs the last row of the band
        // before it again. The image's first row is filtered against zeros, as PNG requires.
        if (first > 0)
            packRow(pixels, type, int(first - 1), prior.data());
        for (qsizetype y = first; y < first + count; ++y) {
            packRow(pixels, type, int(y), row.data());
            filter.run(row.data(), prior.data(), out + (y - first) * rowBytes);
            // The row just filtered becomes the prior one without a copy; the old prior is
            // overwritten by the next packRow.
            row.swap(prior);
        }
    };
    return request;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The chunks of a file without image data: header, resolution and IEND.
QByteArray pngFileAround(QSize size, ColourType type, QSize dotsPerMeter)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // Bit depth 8, the colour type, then deflate, the standard filter set and no interlacing.
    const char depthTypeAndMethods[] = {8, char(type), 0, 0, 0};
    appendPngChunk(png, "IHDR",
                   bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()))
                       + QByteArray(depthTypeAndMethods, 5));
    // The closing byte 1 gives the unit as the metre.
    if (dotsPerMeter.width() > 0 || dotsPerMeter.height() > 0)
        appendPngChunk(png, "pHYs",
                       bigEndian(quint32(dotsPerMeter.width())) + bigEndian(quint32(dotsPerMeter.height())) + '\1');
    appendPngChunk(png, "IEND", {});
    return png;
}

QSize dotsPerMeterOf(const EncodeRequest& request)
{
    return QSize(dotsPerMeter(request.dpiX), dotsPerMeter(request.dpiY));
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
    QByteArray png;
    QBuffer buffer(&png);
    EncodeRequest withoutMetadata = request;
    // Cleared in a copy, so that neither path of writePng adds metadata.
    withoutMetadata.addMetadata = nullptr;
    if (!buffer.open(QIODevice::WriteOnly) || !writePng(withoutMetadata, buffer))
        return std::nullopt;
    return png;
}

bool writePng(const EncodeRequest& request, QIODevice& device)
{
    // isOpaque is asked only when alpha would be written; a wholly opaque image then goes out as
    // RGB.
    const bool alpha = writesAlpha(request) && !isOpaque(request.image);
    const QImage pixels = encoderPixels(request.image, alpha);
    DeviceSink sink{device};
    if (pixels.isNull() || carriesExtraChunks(pixels)) {
        EncodedBytes png = encodeWithQImageWriter(request, "png", alpha, kQtCompression);
        // Here the metadata goes into the finished file, before its single write.
        return png && (!request.addMetadata || request.addMetadata(*png)) && sink.write(png->constData(), png->size());
    }
    // The chunks around the image data, with the metadata, are written first
    // and last; the image data goes to the file band by band as it is deflated.
    const ColourType type = colourType(pixels);
    QByteArray around = pngFileAround(pixels.size(), type, dotsPerMeterOf(request));
    // Must precede the first write: a failure here leaves the device untouched.
    if (request.addMetadata && !request.addMetadata(around))
        return false;
    // Looked up only now, because adding metadata moves IEND. The chain below writes the leading
    // chunks, then the image data, then IEND, and stops at the first failure, by which time the
    // device may hold part of a file.
    const auto place = pngImageDataPlace(around);
    return place && sink.write(around.constData(), *place)
           && deflateRowBands(filteredRows(pixels, type),
                              [&sink](const QByteArray& piece) {
                                  // Each deflated piece becomes an IDAT chunk of its own; the 12
                                  // extra bytes are length, type and CRC.
                                  QByteArray chunk;
                                  chunk.reserve(piece.size() + 12);
                                  appendPngChunk(chunk, "IDAT", piece);
                                  return sink.write(chunk.constData(), chunk.size());
                              })
           && sink.write(around.constData() + *place, around.size() - *place);
}
