#include "platform/imageio/QtImageEncoder.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

// Qt's scale of 0-100 maps to zlib levels 0-9: 50 gives level 4, about as
// small as the strongest level and several times faster.
constexpr int kPngCompression = 50;

EncodedBytes encodeWithQImageWriter(const EncodeRequest& request, const QByteArray& format, bool withAlpha)
{
    QImage pixels = encoderPixels(request.image, withAlpha);
    pixels.setDotsPerMeterX(dotsPerMeter(request.dpiX));
    pixels.setDotsPerMeterY(dotsPerMeter(request.dpiY));
    QByteArray bytes;
    // Room for the uncompressed pixels up front: growing a buffer of tens of
    // megabytes step by step copies it again and again.
    bytes.reserve(pixels.sizeInBytes() + 65536);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "png")
        writer.setCompression(kPngCompression);
    if (!writer.write(pixels))
        return std::nullopt;
    return bytes;
}

} // namespace

EncodedBytes encodeJpeg(const EncodeRequest& request)
{
    return encodeWithQImageWriter(request, "jpeg", false);
}

EncodedBytes encodePng(const EncodeRequest& request)
{
    return encodeWithQImageWriter(request, "png", writesAlpha(request));
}

EncodedBytes encodeTiff(const EncodeRequest& request)
{
    return encodeWithQImageWriter(request, "tiff", writesAlpha(request));
}

EncodedBytes encodeBmp(const EncodeRequest& request)
{
    return encodeWithQImageWriter(request, "bmp", writesAlpha(request));
}
