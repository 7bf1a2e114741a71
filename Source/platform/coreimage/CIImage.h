#pragma once
// Core Image images: float pixels in the linear working space, premultiplied,
// over a y-up plane whose origin is the lower-left corner of the picture.
// Pixel (x, y) covers [x, x + 1) × [y, y + 1); everything outside an image's
// extent is transparent. An image is drawn lazily, band by band: it renders
// only the rectangle asked for, from the areas of its input it needs for it,
// so no full-size float copy of a picture is ever made and an output may be
// unbounded.
//
// Beside its pixels, a rendered area carries its coverage: how much of each
// pixel the result stands for (1 where it has a result, 0 where it has none,
// such as outside the picture or inside a hole). Drawing replaces the covered
// share of the bitmap's pixels, so a filter that changes nothing leaves even
// translucent pixels as they were.

#include "platform/coreimage/CIBandMemory.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGImage.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct CIPixel {
    float r = 0, g = 0, b = 0, a = 0;
};

inline CIPixel operator+(CIPixel p, CIPixel q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
inline CIPixel operator*(CIPixel p, float k) { return {p.r * k, p.g * k, p.b * k, p.a * k}; }

// A colour matrix: r, g, b each become row · (r, g, b, 1) of the unpremultiplied
// colour, alpha stays. Being affine, it is the same on premultiplied pixels
// with alpha in place of 1, so it needs no division.
using CIColorMatrix = std::array<std::array<float, 4>, 3>;

// count premultiplied pixels through the matrix in place; transparent ones stay as they are.
inline void CIApplyColorMatrix(CIPixel* pixels, int count, const CIColorMatrix& m)
{
    for (int i = 0; i < count; ++i) {
        CIPixel& p = pixels[i];
        if (p.a <= 0)
            continue;
        const float r = p.r, g = p.g, b = p.b;
        p.r = m[0][0] * r + m[0][1] * g + m[0][2] * b + m[0][3] * p.a;
        p.g = m[1][0] * r + m[1][1] * g + m[1][2] * b + m[1][3] * p.a;
        p.b = m[2][0] * r + m[2][1] * g + m[2][2] * b + m[2][3] * p.a;
    }
}

// Pixels of an integer rectangle, bottom row first, with their coverage.
class CIBitmap {
public:
    CIBitmap() = default;
    explicit CIBitmap(QRect area) : CIBitmap(area, true) {}
    // Pixels left as the memory held them, for a caller that writes every one before reading any.
    static CIBitmap unfilled(QRect area) { return CIBitmap(area, false); }

    const QRect& area() const { return area_; }
    int width() const { return area_.width(); }
    int height() const { return area_.height(); }
    // Transparent outside the area.
    CIPixel at(int x, int y) const { return area_.contains(x, y) ? pixels_[index(x, y)] : CIPixel{}; }
    CIPixel& operator()(int x, int y) { return pixels_[index(x, y)]; }
    // A row by its index from the bottom (0 … height − 1).
    CIPixel* row(int j) { return pixels_.data() + std::size_t(j) * std::size_t(area_.width()); }
    const CIPixel* row(int j) const { return pixels_.data() + std::size_t(j) * std::size_t(area_.width()); }
    // Bilinear over premultiplied values at a point of the plane.
    CIPixel sample(double x, double y) const;

    // Coverage: whole (1 over the area) unless a plane or a covered rectangle is set.
    bool coversWhole() const { return plane_.empty() && !coveredRect_; }
    // The coverage is 1 inside rect and 0 outside it.
    void setCoveredRect(QRect rect);
    // Per pixel, in the pixels' order; the caller fills it.
    std::vector<float>& coveragePlane();
    // Takes over another area's coverage over the part of it this area shares.
    void copyCoverage(const CIBitmap& from);
    float coverage(int x, int y) const;
    // Row j's coverage, written to scratch when it is not held as a plane; nil where whole.
    const float* coverageRow(int j, std::vector<float>& scratch) const;
    // The rectangle when the coverage is one, else nothing (whole counts as the area).
    std::optional<QRect> coveredRect() const;

private:
    CIBitmap(QRect area, bool fill)
        : area_(area), pixels_(std::size_t(std::max(0, area.width())) * std::size_t(std::max(0, area.height())),
                               CIBandAllocator<CIPixel>(fill))
    {}
    std::size_t index(int x, int y) const
    {
        return std::size_t(y - area_.y()) * std::size_t(area_.width()) + std::size_t(x - area_.x());
    }
    QRect area_;
    std::vector<CIPixel, CIBandAllocator<CIPixel>> pixels_;
    std::vector<float> plane_;
    std::optional<QRect> coveredRect_;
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
class CISampler;

class CIImage {
public:
    // Renders an area; called from any thread, for any area.
    using Renderer = std::function<CIBitmap(QRect area)>;
    // reach: how many rows beyond an output band the rendering reads of the
    // picture, along the whole chain (the context sizes its bands by it).
    CIImage(CGRect extent, Renderer renderer, int reach = 0);
    ~CIImage();

    // From a snapshot, decoded into the working space (grey reads as opaque grey); nil for nil.
    static CIImageRef imageWithCGImage(const CGImageRef& image);
    // A bitmap held as it is (its coverage too).
    static CIImageRef imageWithBitmap(CIBitmap bitmap);
    // The input's pixels through a colour matrix.
    static CIImageRef imageWithColorMatrix(const CIImageRef& input, const CIColorMatrix& matrix);

    CGRect extent() const { return extent_; }
    // The extent's pixels (the pixels the extent touches); empty for an unbounded image.
    QRect pixelExtent() const;
    int reach() const { return reach_; }
    // The image's pixels over area, transparent where it has none.
    CIBitmap render(QRect area) const { return renderer_(area); }
    // Random access to the pixels of a bounded image: the picture itself for an
    // image made from one, otherwise the extent rendered once and kept in half floats.
    const CISampler& sampler() const;
    // The 8-bit picture behind an image made from one (a leaf); nil otherwise.
    const QImage* devicePixels() const { return device_ ? &device_->qimage() : nullptr; }
    // The bitmap behind an image made from one; nil otherwise.
    const std::shared_ptr<const CIBitmap>& heldBitmap() const { return held_; }
    // For an image made by a colour matrix: its input and the matrix, so that a
    // context can run the step in the loop that reads a picture's rows; nil otherwise.
    struct ColorMatrixStep {
        CIImageRef input;
        CIColorMatrix matrix;
    };
    const ColorMatrixStep* colorMatrixStep() const { return matrixStep_ ? &*matrixStep_ : nullptr; }

private:
    CGRect extent_;
    Renderer renderer_;
    int reach_ = 0;
    CGImageRef device_;
    std::shared_ptr<const CIBitmap> held_;
    std::optional<ColorMatrixStep> matrixStep_;
    mutable std::once_flag samplerMade_;
    mutable std::unique_ptr<CISampler> sampler_;
};

// The extent of an unbounded output.
inline CGRect CIRectInfinite()
{
    constexpr CGFloat half = std::numeric_limits<CGFloat>::max() / 2;
    return CGRectMake(-half, -half, 2 * half, 2 * half);
}

inline bool CIRectIsInfinite(CGRect rect) { return rect.size.width > 1e300; }
