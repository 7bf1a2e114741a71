#pragma once
// Core Image images: float pixels in the linear working space, premultiplied,
// over a y-up plane whose origin is the lower-left corner of the picture.
// Pixel (x, y) covers [x, x + 1) × [y, y + 1); everything outside an image's
// extent is transparent. A filter's output is drawn lazily: it renders only the
// rectangle a context asks for, so an output may be unbounded.

#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGImage.h"

#include <QRect>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

struct CIPixel {
    float r = 0, g = 0, b = 0, a = 0;
};

inline CIPixel operator+(CIPixel p, CIPixel q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
inline CIPixel operator*(CIPixel p, float k) { return {p.r * k, p.g * k, p.b * k, p.a * k}; }

// Pixels of an integer rectangle, bottom row first.
class CIBitmap {
public:
    CIBitmap() = default;
    explicit CIBitmap(QRect area)
        : area_(area), pixels_(std::size_t(std::max(0, area.width())) * std::size_t(std::max(0, area.height())))
    {
    }

    const QRect& area() const { return area_; }
    int width() const { return area_.width(); }
    int height() const { return area_.height(); }
    // Transparent outside the area.
    CIPixel at(int x, int y) const
    {
        return area_.contains(x, y) ? pixels_[index(x, y)] : CIPixel{};
    }
    CIPixel& operator()(int x, int y) { return pixels_[index(x, y)]; }
    // A row by its index from the bottom (0 … height − 1).
    CIPixel* row(int j) { return pixels_.data() + std::size_t(j) * std::size_t(area_.width()); }
    const CIPixel* row(int j) const { return pixels_.data() + std::size_t(j) * std::size_t(area_.width()); }
    // Bilinear over premultiplied values at a point of the plane.
    CIPixel sample(double x, double y) const;

private:
    std::size_t index(int x, int y) const
    {
        return std::size_t(y - area_.y()) * std::size_t(area_.width()) + std::size_t(x - area_.x());
    }
    QRect area_;
    std::vector<CIPixel> pixels_;
};

struct CIVector {
    CGFloat x = 0, y = 0, z = 0, w = 0;
};

// Unpremultiplied, encoded as the device's colours are (0 … 1).
struct CIColor {
    CGFloat red = 0, green = 0, blue = 0, alpha = 1;
};

class CIImage;
using CIImageRef = std::shared_ptr<const CIImage>;

class CIImage {
public:
    using Renderer = std::function<CIBitmap(QRect area)>;
    CIImage(CGRect extent, Renderer renderer) : extent_(extent), renderer_(std::move(renderer)) {}

    // From a snapshot, decoded into the working space (grey reads as opaque grey); nil for nil.
    static CIImageRef imageWithCGImage(const CGImageRef& image);
    // A bitmap held as it is.
    static CIImageRef imageWithBitmap(CIBitmap bitmap);

    CGRect extent() const { return extent_; }
    // The image's pixels over area, transparent where it has none.
    CIBitmap render(QRect area) const { return renderer_(area); }
    // The pixels of the whole extent (which must be finite); an image made from
    // a bitmap hands over its own without a copy.
    std::shared_ptr<const CIBitmap> renderExtent() const;

private:
    CGRect extent_;
    Renderer renderer_;
    std::shared_ptr<const CIBitmap> pixels_;
};

// The extent of an unbounded output.
inline CGRect CIRectInfinite()
{
    constexpr CGFloat half = std::numeric_limits<CGFloat>::max() / 2;
    return CGRectMake(-half, -half, 2 * half, 2 * half);
}
