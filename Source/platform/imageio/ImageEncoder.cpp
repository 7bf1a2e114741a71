#include "platform/imageio/ImageEncoder.h"

namespace {

// Dropping the alpha byte of a premultiplied pixel leaves it composited over black.
QImage flattenedOverBlack(const QImage& image)
{
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.setDotsPerMeterX(image.dotsPerMeterX());
    opaque.setDotsPerMeterY(image.dotsPerMeterY());
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out[x] = in[x] | 0xff000000u;
    }
    return opaque;
}

} // namespace

QImage encoderPixels(const QImage& image, bool withAlpha)
{
    if (image.format() == QImage::Format_Grayscale8)
        return image;
    const QImage working = image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return withAlpha ? working.convertToFormat(QImage::Format_ARGB32) : flattenedOverBlack(working);
}
