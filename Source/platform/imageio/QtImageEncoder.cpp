#include "platform/imageio/QtImageEncoder.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

EncodedBytes encodeWithQImageWriter(const EncodeRequest& request, const QByteArray& format, bool withAlpha)
{
    QImage pixels = encoderPixels(request.image, withAlpha);
    pixels.setDotsPerMeterX(dotsPerMeter(request.dpiX));
    pixels.setDotsPerMeterY(dotsPerMeter(request.dpiY));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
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
