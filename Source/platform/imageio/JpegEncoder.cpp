#include "platform/imageio/JpegEncoder.h"

#include "platform/imageio/JpegLibrary.h"

#include <QtMath>

#include <cstring>
#include <vector>

namespace {

constexpr int kQuality = 75;

// The compressed bytes go straight into one array, reserved once for the
// uncompressed size and doubled only for pictures that do not compress.
struct ByteSink {
    jpeg_destination_mgr manager;
    QByteArray* bytes;
};

ByteSink& sinkOf(j_compress_ptr info)
{
    return *reinterpret_cast<ByteSink*>(info->dest);
}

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

} // namespace

EncodedBytes encodeJpeg(const EncodeRequest& request)
{
    QImage pixels = encoderPixels(request.image, false);
    if (pixels.isNull())
        return std::nullopt;
    // Set on the image first, as QImage keeps its own for values it refuses.
    pixels.setDotsPerMeterX(dotsPerMeter(request.dpiX));
    pixels.setDotsPerMeterY(dotsPerMeter(request.dpiY));
    QByteArray bytes;
    bytes.reserve(pixels.sizeInBytes() + 65536);
    Compression c(bytes);
    const bool grey = pixels.format() == QImage::Format_Grayscale8;
    if (!setUp(c, pixels.width(), pixels.height(), grey, pixels.dotsPerMeterX(), pixels.dotsPerMeterY()))
        return std::nullopt;
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(pixels.constScanLine(y)); // the library only reads them
    if (!writeRows(c, rows.data()))
        return std::nullopt;
    return bytes;
}
