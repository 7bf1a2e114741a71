#pragma once
// Random access to a bounded image's pixels, for the filters that read the
// input anywhere (distortions, tiles, streaks, seeds): an image made from a
// picture is read straight from its 8-bit pixels; any other is rendered over
// its extent once and kept in half floats (never a full-size float32 copy).

#include "platform/coreimage/CIImage.h"

#include <cmath>

class CISampler {
public:
    virtual ~CISampler() = default;
    // The pixels held; transparent outside.
    const QRect& area() const { return area_; }
    virtual CIPixel pixel(int x, int y) const = 0;
    // Bilinear over premultiplied values at a point of the plane, the surround
    // transparent; coverage, when asked for, gets the share of the weights that
    // fell inside the area.
    virtual CIPixel sample(double x, double y, float* coverage = nullptr) const = 0;
    // The same over the picture repeated across the plane.
    virtual CIPixel sampleRepeated(double x, double y) const = 0;

    static std::unique_ptr<CISampler> of(const CIImage& image);

protected:
    explicit CISampler(QRect area) : area_(area) {}
    QRect area_;
};

// The four taps around a point and their weights, shared by the samplers.
struct CIBilinearTaps {
    int x0, y0;
    float fx, fy;
    CIBilinearTaps(double x, double y)
    {
        const double u = x - 0.5, v = y - 0.5;
        const double fu = std::floor(u), fv = std::floor(v);
        x0 = int(std::clamp(fu, -1e9, 1e9));
        y0 = int(std::clamp(fv, -1e9, 1e9));
        fx = float(u - fu), fy = float(v - fv);
    }
    template <typename At>
    CIPixel mix(At at) const
    {
        const CIPixel bottom = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
        const CIPixel top = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
        return bottom * (1 - fy) + top * fy;
    }
    // The weights of the taps inside rect.
    float inside(const QRect& rect) const
    {
        const auto w = [](int i, int lo, int hi, float f) {
            return (i >= lo && i <= hi ? 1 - f : 0.0f) + (i + 1 >= lo && i + 1 <= hi ? f : 0.0f);
        };
        return w(x0, rect.left(), rect.right(), fx) * w(y0, rect.top(), rect.bottom(), fy);
    }
};
