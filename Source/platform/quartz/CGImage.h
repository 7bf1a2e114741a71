#pragma once
// An immutable image shared by handle. Colour images are held as
// QImage::Format_ARGB32_Premultiplied, grey images and masks as Format_Grayscale8.

#include <QImage>

#include <cstddef>
#include <memory>

class CGImage {
public:
    explicit CGImage(QImage image) : image_(std::move(image)) {}
    const QImage& qimage() const { return image_; }

private:
    QImage image_;
};

using CGImageRef = std::shared_ptr<const CGImage>;

// Null for a null QImage. Colour images are converted to the working format,
// 8-bit grey ones kept as they are.
CGImageRef CGImageCreateWithQImage(const QImage& image);

std::size_t CGImageGetWidth(const CGImageRef& image);
std::size_t CGImageGetHeight(const CGImageRef& image);
std::size_t CGImageGetBitsPerPixel(const CGImageRef& image);
// Resets the handle, as the platform's release does for the caller's reference.
inline void CGImageRelease(CGImageRef& image) { image.reset(); }
