#pragma once
// Building blocks the filter families share: images computed from their input,
// warps that sample the input at a mapped position, the Gaussian blur, the
// Sobel gradient and the seed hash.

#include "platform/coreimage/CIColorSpace.h"
#include "platform/coreimage/CIFilter.h"
#include "platform/quartz/PixelRows.h"

#include <cmath>
#include <cstdint>
#include <numbers>

// Fills every pixel of bitmap with pixel(x, y), rows split across cores.
template <typename PixelAt>
void CIFillBitmap(CIBitmap& bitmap, PixelAt pixel)
{
    const QRect area = bitmap.area();
    forEachRowBand(area.height(), area.width(), [&](int first, int last) {
        for (int j = first; j < last; ++j) {
            CIPixel* row = bitmap.row(j);
            const int y = area.y() + j;
            for (int i = 0; i < area.width(); ++i)
                row[i] = pixel(area.x() + i, y);
        }
    });
}

// An image over input's extent whose pixels compute makes from the input's pixels, at the first render.
CIImageRef CIComputedImage(const CIImageRef& input, std::function<CIBitmap(const CIBitmap& input)> compute);

// An unbounded image: each pixel centre p samples the input at the position
// map(p, q) stores in q, or is transparent where map answers false.
template <typename Map>
CIImageRef CIWarpImage(const CIImageRef& input, Map map)
{
    return std::make_shared<CIImage>(CIRectInfinite(), [input, map](QRect area) {
        const auto source = input->renderExtent();
        CIBitmap out(area);
        CIFillBitmap(out, [&](int x, int y) {
            CGPoint q{};
            return map(CGPoint{x + 0.5, y + 0.5}, q) ? source->sample(q.x, q.y) : CIPixel{};
        });
        return out;
    });
}

// Separable Gaussian with standard deviation sigma over the bitmap's own area,
// counting the surround as transparent; sigma ≤ 0 is the identity.
CIBitmap CIGaussianBlur(const CIBitmap& bitmap, double sigma);

// The same blur weighted by the share of the kernel that falls inside the
// area, so that a flat picture stays flat up to its border.
CIBitmap CIGaussianBlurWithin(const CIBitmap& bitmap, double sigma);

// Smooths changes of luminance below the noise level (a local blur of
// σ = 1) and sharpens the rest by sharpness; premultiplied, alpha included.
CIBitmap CINoiseReduction(const CIBitmap& input, double level, double sharpness);

// The Sobel gradient of a scalar field at (x, y), y up, scaled so that a ramp of slope s gives s.
template <typename Field>
CGPoint CISobel(Field f, int x, int y)
{
    const double gx = (f(x + 1, y - 1) + 2 * f(x + 1, y) + f(x + 1, y + 1)) - (f(x - 1, y - 1) + 2 * f(x - 1, y) + f(x - 1, y + 1));
    const double gy = (f(x - 1, y + 1) + 2 * f(x, y + 1) + f(x + 1, y + 1)) - (f(x - 1, y - 1) + 2 * f(x, y - 1) + f(x + 1, y - 1));
    return {gx / 8, gy / 8};
}

// A fixed value in [0, 1) for a lattice cell and a salt.
double CIHashUnit(int i, int j, std::uint32_t salt);

// The pixel unpremultiplied (transparent stays zero).
inline CIPixel CIUnpremultiply(const CIPixel& p)
{
    return p.a > 0 ? CIPixel{p.r / p.a, p.g / p.a, p.b / p.a, p.a} : CIPixel{};
}

// The input image with each pixel's colour through recolour(CIPixel&), which sees
// and changes the unpremultiplied r, g, b; transparent pixels stay as they are.
template <typename Recolour>
CIImageRef CIRecolouredImage(const CIImageRef& input, Recolour recolour)
{
    return CIComputedImage(input, [recolour](const CIBitmap& input) {
        CIBitmap out(input.area());
        CIFillBitmap(out, [&](int x, int y) {
            const CIPixel p = input.at(x, y);
            if (p.a <= 0)
                return p;
            CIPixel c = CIUnpremultiply(p);
            recolour(c);
            return CIPixel{c.r * p.a, c.g * p.a, c.b * p.a, p.a};
        });
        return out;
    });
}

// The length of a vector (plain square root: the overflow care of hypot costs too much per pixel).
inline double CILength(CGPoint v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A point turned counter-clockwise by angle about the origin.
inline CGPoint CIRotate(CGPoint p, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

inline CGPoint CICentre(const CIFilterInputs& in) { return {in.vector("inputCenter").x, in.vector("inputCenter").y}; }
inline CIValue CIVectorValue(CGFloat x, CGFloat y) { return CIVector{x, y, 0, 0}; }
