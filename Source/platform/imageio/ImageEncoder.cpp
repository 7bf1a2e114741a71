#include "platform/imageio/ImageEncoder.h"

#include <memory>

namespace {

// Read as RGB32, which ignores the alpha byte, premultiplied pixels are the
// image composited over black. The view shares the pixels and keeps them alive.
QImage sharedAs(const QImage& premultiplied, QImage::Format format)
{
    auto owner = std::make_unique<QImage>(premultiplied);
    QImage view(
        owner->constBits(), owner->width(), owner->height(), owner->bytesPerLine(), format,
        [](void* image) { delete static_cast<QImage*>(image); }, owner.get());
    // A null view (from a null picture) never calls its cleanup.
    if (view.isNull())
        return view;
    owner.release();
    view.setDotsPerMeterX(premultiplied.dotsPerMeterX());
    view.setDotsPerMeterY(premultiplied.dotsPerMeterY());
    return view;
}

QImage flattenedOverBlack(const QImage& premultiplied) { return sharedAs(premultiplied, QImage::Format_RGB32); }

} // namespace

bool isOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return true;
    const auto format = image.format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb all = 0xFF000000u;
        for (int x = 0; x < image.width(); ++x)
            all &= row[x];
        if (qAlpha(all) != 255)
            return false;
    }
    return true;
}

namespace {

// Opaque pixels read the same premultiplied or straight, so a photo without
// a mask needs no converted copy.
QImage straight(const QImage& premultiplied)
{
    return isOpaque(premultiplied) ? sharedAs(premultiplied, QImage::Format_ARGB32)
                                   : premultiplied.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage encoderPixels(const QImage& image, bool withAlpha)
{
    if (image.format() == QImage::Format_Grayscale8)
        return image;
    const QImage working = image.format() == QImage::Format_ARGB32_Premultiplied
                               ? image
                               : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return withAlpha ? straight(working) : flattenedOverBlack(working);
}
