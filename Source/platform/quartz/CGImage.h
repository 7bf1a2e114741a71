#pragma once
// An immutable image shared by handle. Colour images are held as
// QImage::Format_ARGB32_Premultiplied, grey images and masks as Format_Grayscale8.

#include "platform/quartz/CGGeometry.h"

#include <QImage>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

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

// Draws rows [first, first + rows.height()) of a lazily drawn image, whole
// rows, into rows (cleared, in the image's format). Called on any thread,
// several at once.
using CGImageDrawer = std::function<void(QImage& rows, int first)>;

class CGImage {
public:
    explicit CGImage(QImage image) : CGImage(image, defaultAlphaInfo(image)) {}
    CGImage(QImage image, CGImageAlphaInfo alphaInfo)
        : image_(std::move(image)), size_(image_.size()), format_(image_.format()), alphaInfo_(alphaInfo), whole_(true)
    {}
    // Drawn only as its pixels are asked for, so that an image written out a
    // band of rows at a time is never held whole. It is drawn in bands of
    // kDrawnBandRows rows from the top, each by one call of the drawer, and
    // what is asked for is cut from them: a drawing's pixels can depend on
    // where the drawn part starts, and the image reads the same however it is
    // asked for.
    static constexpr int kDrawnBandRows = 16;
    CGImage(QSize size, QImage::Format format, CGImageAlphaInfo alphaInfo, CGImageDrawer drawer)
        : size_(size), format_(format), alphaInfo_(alphaInfo), drawer_(std::move(drawer))
    {}
    CGImage(const CGImage&) = delete;
    CGImage& operator=(const CGImage&) = delete;

    // A lazily drawn image is drawn whole the first time (null where the
    // memory cannot be had) and kept.
    const QImage& qimage() const;
    QSize size() const { return size_; }
    QImage::Format format() const { return format_; }
    CGImageAlphaInfo alphaInfo() const { return alphaInfo_; }
    // Lazily drawn and not drawn whole yet.
    bool drawsOnDemand() const { return !whole_.load(std::memory_order_acquire); }
    // The pixels of area (inside the image) as an image of their own: a view
    // of the stored rows, or drawn for this call alone. Null where the memory
    // cannot be had.
    QImage pixelsIn(const QRect& area) const;
    // Puts the part whose top-left pixel is at origin into pixels (cleared,
    // in the image's format, inside the image); false, pixels partly drawn,
    // where the memory to draw it cannot be had.
    bool drawPart(QImage& pixels, QPoint origin) const;

    // Grey images have none, colour images premultiplied alpha first.
    static CGImageAlphaInfo defaultAlphaInfo(const QImage& image)
    {
        return image.format() == QImage::Format_Grayscale8 ? kCGImageAlphaNone : kCGImageAlphaPremultipliedFirst;
    }

private:
    mutable QImage image_;
    QSize size_;
    QImage::Format format_;
    CGImageAlphaInfo alphaInfo_;
    CGImageDrawer drawer_;
    mutable std::once_flag drawing_;
    mutable std::atomic<bool> whole_ = false;

    bool drawBand(int first, QImage& pixels, QPoint origin) const;
};

using CGImageRef = std::shared_ptr<const CGImage>;

// Null for a null QImage, and where the memory to convert it cannot be had.
// Colour images are converted to the working format, 8-bit grey ones kept as
// they are. A colour image whose format has no alpha channel (a decoded JPEG)
// is marked kCGImageAlphaNoneSkipFirst.
CGImageRef CGImageCreateWithQImage(QImage image);
// A lazily drawn image (CGImage's drawer); nil for an empty size.
CGImageRef CGImageCreateDrawnOnDemand(QSize size, QImage::Format format, CGImageAlphaInfo alphaInfo,
                                      CGImageDrawer drawer);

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
// Our own: the pixels of an image of that size under rect, in pixel
// coordinates with y down from the top row: the rect standardised, rounded
// outward to whole pixels and clipped to the image; empty when nothing is left.
QRect CGImagePixelRect(QSize size, CGRect rect);
// The pixels under rect (CGImagePixelRect); nil when nothing is left. The part
// of a lazily drawn image is drawn on demand too.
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
