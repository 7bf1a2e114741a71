#pragma once
// An immutable image shared by handle. Colour images are held as
// QImage::Format_ARGB32_Premultiplied, grey images and masks as Format_Grayscale8.

#include "platform/quartz/CGGeometry.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

// Whether and how an image carries alpha, as the platform tells it (the values
// are the platform's). The pixels are premultiplied either way; an image
// without alpha is opaque throughout.
enum CGImageAlphaInfo : std::uint32_t {
    kCGImageAlphaNone,
    kCGImageAlphaPremultipliedLast,
    kCGImageAlphaPremultipliedFirst,
    kCGImageAlphaLast,
    kCGImageAlphaFirst,
    kCGImageAlphaNoneSkipLast,
    kCGImageAlphaNoneSkipFirst,
    kCGImageAlphaOnly,
};

class CGImage {
public:
    explicit CGImage(QImage image) : image_(std::move(image)), alphaInfo_(defaultAlphaInfo(image_)) {}
    CGImage(QImage image, CGImageAlphaInfo alphaInfo) : image_(std::move(image)), alphaInfo_(alphaInfo) {}
    const QImage& qimage() const { return image_; }
    CGImageAlphaInfo alphaInfo() const { return alphaInfo_; }

    // Grey images have none, colour images premultiplied alpha first.
    static CGImageAlphaInfo defaultAlphaInfo(const QImage& image)
    {
        return image.format() == QImage::Format_Grayscale8 ? kCGImageAlphaNone : kCGImageAlphaPremultipliedFirst;
    }

private:
    QImage image_;
    CGImageAlphaInfo alphaInfo_;
};

using CGImageRef = std::shared_ptr<const CGImage>;

// Null for a null QImage. Colour images are converted to the working format,
// 8-bit grey ones kept as they are. A colour image whose format has no alpha
// channel (a decoded JPEG) is marked kCGImageAlphaNoneSkipFirst.
CGImageRef CGImageCreateWithQImage(QImage image);

std::size_t CGImageGetWidth(const CGImageRef& image);
std::size_t CGImageGetHeight(const CGImageRef& image);
std::size_t CGImageGetBitsPerPixel(const CGImageRef& image);
// kCGImageAlphaNone for a null image.
CGImageAlphaInfo CGImageGetAlphaInfo(const CGImageRef& image);
// Resets the handle, as the platform's release does for the caller's reference.
inline void CGImageRelease(CGImageRef& image) { image.reset(); }
std::size_t CGImageGetBytesPerRow(const CGImageRef& image);
std::size_t CGImageGetBitsPerComponent(const CGImageRef& image);

// The same pixels under a new handle; nil for nil.
CGImageRef CGImageCreateCopy(const CGImageRef& image);
// The pixels under rect, in pixel coordinates with y down from the top row. The
// rect is standardised, rounded outward to whole pixels and clipped to the
// image; nil when nothing is left.
CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect);
// The image (as premultiplied ARGB) with each pixel scaled by the 8-bit grey
// mask's value there: white keeps, black clears. A mask of another size is
// stretched to the image. Nil for a nil image or a mask that is not 8-bit grey.
CGImageRef CGImageCreateWithMask(const CGImageRef& image, const CGImageRef& mask);
// Our own: the image's colours with the 8-bit grey mask as their alpha. Unlike
// CGImageCreateWithMask, the image's own alpha is taken out first, so a mask
// made from that alpha counts once; where the image is fully transparent it
// stays so. A mask of another size is stretched. The pixels are changed in
// place when the caller hands over the only handle. Nil as CGImageCreateWithMask.
CGImageRef CGImageCreateWithAlphaMask(CGImageRef image, const CGImageRef& mask);
