#include "platform/imageio/ImageEncoder.h"

namespace {

// Read as RGB32, which ignores the alpha byte, premultiplied pixels are the
// image composited over black. The view shares the pixels and keeps them alive.
QImage flattenedOverBlack(const QImage& premultiplied)
{
    auto* owner = new QImage(premultiplied);
    QImage view(owner->constBits(), owner->width(), owner->height(), owner->bytesPerLine(), QImage::Format_RGB32,
                [](void* image) { delete static_cast<QImage*>(image); }, owner);
    view.setDotsPerMeterX(premultiplied.dotsPerMeterX());
    view.setDotsPerMeterY(premultiplied.dotsPerMeterY());
    return view;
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
