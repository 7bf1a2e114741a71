#include "platform/quartz/CGImage.h"

CGImageRef CGImageCreateWithQImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_ARGB32_Premultiplied)
        return std::make_shared<const CGImage>(image);
    return std::make_shared<const CGImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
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
