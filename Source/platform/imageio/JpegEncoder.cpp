#include "platform/imageio/JpegEncoder.h"

#include "platform/imageio/JpegLibrary.h"
#include "platform/imageio/JpegSegments.h"
#include "platform/quartz/PixelRows.h"

#include <QtMath>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

namespace {

constexpr int kQuality = 75;
// A strip of at least this many pixels is worth a task of its own.
constexpr qint64 kStripPixels = qint64(1) << 18;

// The compressed bytes go straight into one array, reserved once for a
// quarter of the uncompressed size (a photo at this quality takes less) and
// doubled only for pictures that compress worse.
struct ByteSink {
    jpeg_destination_mgr manager;
    QByteArray* bytes;
};

ByteSink& sinkOf(j_compress_ptr info) { return *reinterpret_cast<ByteSink*>(info->dest); }

void startSink(j_compress_ptr info)
{
    ByteSink& sink = sinkOf(info);
    sink.bytes->resize(sink.bytes->capacity());
    sink.manager.next_output_byte = reinterpret_cast<JOCTET*>(sink.bytes->data());
    sink.manager.free_in_buffer = static_cast<size_t>(sink.bytes->size());
}

boolean growSink(j_compress_ptr info)
{
    ByteSink& sink = sinkOf(info);
    const qsizetype used = sink.bytes->size(); // the library calls this only when the buffer is full
    sink.bytes->resize(used * 2);
    sink.manager.next_output_byte = reinterpret_cast<JOCTET*>(sink.bytes->data() + used);
    sink.manager.free_in_buffer = static_cast<size_t>(sink.bytes->size() - used);
    return TRUE;
}

void endSink(j_compress_ptr info)
{
    ByteSink& sink = sinkOf(info);
    sink.bytes->resize(sink.bytes->size() - static_cast<qsizetype>(sink.manager.free_in_buffer));
}

// One libjpeg writer, made and released with the object.
struct Compression {
    jpeg_compress_struct info;
    JpegErrors errors;
    ByteSink sink;

    explicit Compression(QByteArray& bytes)
    {
        std::memset(&info, 0, sizeof info);
        sink.manager.init_destination = startSink;
        sink.manager.empty_output_buffer = growSink;
        sink.manager.term_destination = endSink;
        sink.bytes = &bytes;
    }
    ~Compression() { jpeg_destroy_compress(&info); } // safe on a struct never created
    Compression(const Compression&) = delete;
    Compression& operator=(const Compression&) = delete;
};

// Qt's writer picks the JFIF unit, inch or centimetre, that holds the
// resolution in dots per metre with the smaller rounding error.
void setDensity(jpeg_compress_struct& info, int dpmX, int dpmY)
{
    const qreal inchX = dpmX * 2.54 / 100., inchY = dpmY * 2.54 / 100.;
    const qreal diffInch = qAbs(inchX - qRound(inchX)) + qAbs(inchY - qRound(inchY));
    const qreal diffCm = (qAbs(dpmX / 100. - qRound(dpmX / 100.)) + qAbs(dpmY / 100. - qRound(dpmY / 100.))) * 2.54;
    if (diffInch < diffCm) {
        info.density_unit = 1;
        info.X_density = static_cast<UINT16>(qRound(inchX));
        info.Y_density = static_cast<UINT16>(qRound(inchY));
    } else {
        info.density_unit = 2;
        info.X_density = static_cast<UINT16>((dpmX + 50) / 100);
        info.Y_density = static_cast<UINT16>((dpmY + 50) / 100);
    }
}

// The library steps; their frames hold nothing to destroy, as the jump back
// skips destructors.
bool setUp(Compression& c, int width, int height, bool grey, int dpmX, int dpmY)
{
    c.info.err = JpegErrorsInstall(c.errors);
    if (setjmp(c.errors.jump))
        return false;
    jpeg_create_compress(&c.info);
    c.info.dest = &c.sink.manager;
    c.info.image_width = static_cast<JDIMENSION>(width);
    c.info.image_height = static_cast<JDIMENSION>(height);
    c.info.input_components = grey ? 1 : 4;
    c.info.in_color_space = grey ? JCS_GRAYSCALE : kJpegRgb32ColorSpace;
    jpeg_set_defaults(&c.info);
    setDensity(c.info, dpmX, dpmY);
    jpeg_set_quality(&c.info, kQuality, TRUE);
    return true;
}

bool writeRows(Compression& c, JSAMPROW* rows)
{
    if (setjmp(c.errors.jump))
        return false;
    jpeg_start_compress(&c.info, TRUE);
    while (c.info.next_scanline < c.info.image_height)
        jpeg_write_scanlines(&c.info, rows + c.info.next_scanline, c.info.image_height - c.info.next_scanline);
    jpeg_finish_compress(&c.info);
    return true;
}

// The complete file of rows [first, first + count) of the pixels as a
// picture of their own; empty where the library gave up.
QByteArray encodeRows(const QImage& pixels, int first, int count)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * pixels.bytesPerLine() / 4 + 65536);
    Compression c(bytes);
    const bool grey = pixels.format() == QImage::Format_Grayscale8;
    if (!setUp(c, pixels.width(), count, grey, pixels.dotsPerMeterX(), pixels.dotsPerMeterY()))
        return {};
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(count));
    for (int y = 0; y < count; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(pixels.constScanLine(first + y)); // only read
    return writeRows(c, rows.data()) ? bytes : QByteArray();
}

// The side of the square of pixels the picture is coded in: 16 for 4:2:0 colour, 8 for grey.
int blockSide(QImage::Format format) { return format == QImage::Format_Grayscale8 ? 8 : 16; }

// The rows of one strip: whole rows of blocks of about kStripPixels; the
// picture's height for one strip only. A restart interval, counted in blocks,
// must fit in 16 bits.
int stripRows(QSize size, QImage::Format format)
{
    const int block = blockSide(format);
    const qint64 blocksAcross = (size.width() + block - 1) / block;
    if (blocksAcross > 65535)
        return size.height();
    const qint64 blockRows = std::clamp<qint64>(kStripPixels / (qint64(block) * size.width()), 1, 65535 / blocksAcross);
    return int(std::min<qint64>(blockRows * block, size.height()));
}

constexpr char kMarker = char(0xFF), kEndOfImage = char(0xD9), kRestartInterval = char(0xDD),
               kFirstRestart = char(0xD0);
constexpr unsigned char kStartOfFrame = 0xC0, kStartOfScan = 0xDA;

QByteArray marker(char code) { return QByteArray(1, kMarker) + code; }

// The strips, each a file of its own, as one file: the first strip's headers
// with the whole height and a restart interval of one strip, then every
// strip's scan with a restart marker between them. The scans of the strips
// are those the whole picture's scan holds between its restart markers, so
// the pixels read back as from one file. Each strip is let go of once joined.
// Empty for files of another make.
QByteArray joinedStrips(std::vector<QByteArray>& strips, int height, int restartBlocks)
{
    QByteArray joined;
    joined.reserve(std::accumulate(strips.begin(), strips.end(), qsizetype(64),
                                   [](qsizetype sum, const QByteArray& s) { return sum + s.size(); }));
    for (std::size_t k = 0; k < strips.size(); ++k) {
        const QByteArray& strip = strips[k];
        const std::optional<JpegSegment> scan = JpegFindSegment(strip, kStartOfScan);
        if (!scan || !strip.endsWith(marker(kEndOfImage)))
            return {};
        if (k == 0) {
            // The headers with the whole height in the frame's, and the interval.
            QByteArray headers = strip.left(scan->start);
            const std::optional<JpegSegment> frame = JpegFindSegment(strip, kStartOfFrame);
            if (!frame || !JpegSetFrameHeight(headers, *frame, height))
                return {};
            joined += headers + marker(kRestartInterval) + '\0' + char(4) + char(restartBlocks >> 8)
                      + char(restartBlocks & 0xFF) + strip.mid(scan->start, scan->end - scan->start);
        } else {
            joined += marker(char(kFirstRestart + (k - 1) % 8));
        }
        joined.append(strip.constData() + scan->end, strip.size() - 2 - scan->end);
        strips[k] = QByteArray();
    }
    return joined + marker(kEndOfImage);
}

// The file of a picture of that size and format whose strip of rows [first,
// first + count) encodeStrip writes as a file of its own (empty on failure).
EncodedBytes encodeInStrips(QSize size, QImage::Format format,
                            const std::function<QByteArray(int first, int count)>& encodeStrip)
{
    const int rows = stripRows(size, format);
    if (rows >= size.height()) {
        QByteArray bytes = encodeStrip(0, size.height());
        return bytes.isEmpty() ? std::nullopt : EncodedBytes(bytes);
    }
    // A large picture in strips on all cores, as libjpeg writes one on a single core.
    std::vector<QByteArray> strips(std::size_t((size.height() + rows - 1) / rows));
    forEachPixelTask(strips.size(), [&](std::size_t k) {
        const int first = int(k) * rows;
        strips[k] = encodeStrip(first, std::min(rows, size.height() - first));
    });
    if (std::any_of(strips.begin(), strips.end(), [](const QByteArray& s) { return s.isEmpty(); }))
        return std::nullopt;
    const int block = blockSide(format);
    QByteArray joined = joinedStrips(strips, size.height(), (size.width() + block - 1) / block * (rows / block));
    return joined.isEmpty() ? std::nullopt : EncodedBytes(joined);
}

// The pixels as written, with the request's resolution; set on the image,
// as QImage keeps its own for values it refuses.
QImage writtenPixels(const QImage& image, const EncodeRequest& request)
{
    QImage pixels = encoderPixels(image, false);
    pixels.setDotsPerMeterX(dotsPerMeter(request.dpiX));
    pixels.setDotsPerMeterY(dotsPerMeter(request.dpiY));
    return pixels;
}

} // namespace

EncodedBytes encodeJpeg(const EncodeRequest& request)
{
    if (request.bands) {
        // Each strip drawn by the core that encodes it.
        const BandSource& source = *request.bands;
        return encodeInStrips(source.size, source.format, [&](int first, int count) {
            const QImage strip = writtenPixels(source.rows(first, count), request);
            return strip.isNull() ? QByteArray() : encodeRows(strip, 0, count);
        });
    }
    const QImage pixels = writtenPixels(request.image, request);
    if (pixels.isNull())
        return std::nullopt;
    return encodeInStrips(pixels.size(), pixels.format(),
                          [&](int first, int count) { return encodeRows(pixels, first, count); });
}
