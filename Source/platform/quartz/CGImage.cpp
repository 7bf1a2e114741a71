#include "platform/quartz/CGImage.h"

#include <QColorSpace>

#include <memory>

CGImageRef CGImageCreateWithQImage(QImage image)
{
    if (image.isNull())
        return nullptr;
    if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_ARGB32_Premultiplied)
        return std::make_shared<const CGImage>(std::move(image));
    // Opaque 0xffRRGGBB words are already premultiplied: a decoded photo needs no copy.
    if (image.format() == QImage::Format_RGB32 && image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied))
        return std::make_shared<const CGImage>(std::move(image), kCGImageAlphaNoneSkipFirst);
    const CGImageAlphaInfo alpha =
        image.hasAlphaChannel() ? kCGImageAlphaPremultipliedFirst : kCGImageAlphaNoneSkipFirst;
    return std::make_shared<const CGImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), alpha);
}

std::size_t CGImageGetWidth(const CGImageRef& image)
{
    return image ? static_cast<std::size_t>(image->qimage().width()) : 0;
}

std::size_t CGImageGetHeight(const CGImageRef& image)
{
    return image ? static_cast<std::size_t>(image->qimage().height()) : 0;
}

std::size_t CGImageGetBitsPerPixel(const CGImageRef& image)
{
    return image ? static_cast<std::size_t>(image->qimage().depth()) : 0;
}

std::size_t CGImageGetBytesPerRow(const CGImageRef& image)
{
    return image ? static_cast<std::size_t>(image->qimage().bytesPerLine()) : 0;
}

std::size_t CGImageGetBitsPerComponent(const CGImageRef& image) { return image ? 8 : 0; }

CGImageRef CGImageCreateCopy(const CGImageRef& image)
{
    return image ? std::make_shared<const CGImage>(image->qimage(), image->alphaInfo()) : nullptr;
}

namespace {

// The pixels under a rect inside the image. Images never change, so a 32-bit
// cut shares the rows of its source (kept alive by the cut) instead of copying
// a full-size crop; the read-only view copies itself before any write. Grey
// cuts that would start off a 32-bit boundary are copied.
QImage pixelsInRect(const QImage& pixels, const QRect& area)
{
    if (area == pixels.rect())
        return pixels;
    const int depth = pixels.depth();
    if (depth != 32 && (depth != 8 || area.x() % 4 != 0))
        return pixels.copy(area);
    const uchar* first = pixels.constScanLine(area.y()) + qsizetype(area.x()) * (depth / 8);
    auto source = std::make_unique<QImage>(pixels);
    QImage view(
        first, area.width(), area.height(), pixels.bytesPerLine(), pixels.format(),
        [](void* info) { delete static_cast<QImage*>(info); }, source.get());
    if (view.isNull())
        return pixels.copy(area);
    source.release(); // now owned by the view's cleanup
    view.setDotsPerMeterX(pixels.dotsPerMeterX());
    view.setDotsPerMeterY(pixels.dotsPerMeterY());
    view.setColorSpace(pixels.colorSpace());
    return view;
}

} // namespace

CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect)
{
    if (!image)
        return nullptr;
    const QImage& pixels = image->qimage();
    const CGRect area = CGRectIntersection(CGRectIntegral(rect), CGRectMake(0, 0, pixels.width(), pixels.height()));
    if (CGRectIsEmpty(area))
        return nullptr;
    return std::make_shared<const CGImage>(pixelsInRect(pixels, QRect(int(area.origin.x), int(area.origin.y),
                                                                      int(area.size.width), int(area.size.height))),
                                           image->alphaInfo());
}

CGImageRef CGImageCreateWithMask(const CGImageRef& image, const CGImageRef& mask)
{
    if (!image || !mask || mask->qimage().format() != QImage::Format_Grayscale8)
        return nullptr;
    QImage result = image->qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage weights = mask->qimage();
    if (weights.size() != result.size())
        weights = weights.scaled(result.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Every channel scaled by the same factor keeps colour at or below alpha.
    auto scale = [](QRgb p, unsigned m) {
        auto part = [m](unsigned v) { return (v * m + 127) / 255; };
        return qRgba(int(part(qRed(p))), int(part(qGreen(p))), int(part(qBlue(p))), int(part(qAlpha(p))));
    };
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        const uchar* m = weights.constScanLine(y);
        for (int x = 0; x < result.width(); ++x)
            row[x] = scale(row[x], m[x]);
    }
    return std::make_shared<const CGImage>(std::move(result));
}

CGImageAlphaInfo CGImageGetAlphaInfo(const CGImageRef& image) { return image ? image->alphaInfo() : kCGImageAlphaNone; }
