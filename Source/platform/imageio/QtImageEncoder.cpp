#include "platform/imageio/QtImageEncoder.h"

#include <QBuffer>
#include <QImageWriter>

EncodedBytes encodeWithQImageWriter(const EncodeRequest& request, const QByteArray& format, bool withAlpha,
                                    int compression)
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
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(pixels))
        return std::nullopt;
    return bytes;
}

EncodedBytes encodeBmp(const EncodeRequest& request)
{
    return encodeWithQImageWriter(request, "bmp", writesAlpha(request));
}
