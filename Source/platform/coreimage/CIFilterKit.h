#pragma once
// Building blocks the filter families share: images made band by band from
// their input (point operations, operations over a neighbourhood), warps that
// sample the input anywhere, the noise reduction, the Sobel gradient and the
// seed hash.

#include "platform/coreimage/CIBlur.h"
#include "platform/coreimage/CIColorSpace.h"
#include "platform/coreimage/CIFilter.h"
#include "platform/coreimage/CISampler.h"
#include "platform/quartz/PixelRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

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

// Changes every pixel of bitmap in place by change(CIPixel&, x, y), rows split across cores.
template <typename Change>
void CIChangeBitmap(CIBitmap& bitmap, Change change)
{
    const QRect area = bitmap.area();
    forEachRowBand(area.height(), area.width(), [&](int first, int last) {
        for (int j = first; j < last; ++j) {
            CIPixel* row = bitmap.row(j);
            for (int i = 0; i < area.width(); ++i)
                change(row[i], area.x() + i, area.y() + j);
        }
    });
}

// An image over input's extent whose area is made from the input's pixels
// over that area grown by grow on every side (clipped to clip when it is set:
// filters that repeat the picture's border read only inside it). The result
// covers what the input covers, unless ownCoverage says that make sets it.
struct CIAreaFilter {
    int grow = 0;
    bool clipToExtent = false;
    bool ownCoverage = false;
};
CIImageRef CIAreaImage(const CIImageRef& input, CIAreaFilter how,
                       std::function<CIBitmap(const CIBitmap& band, QRect area)> make);

// An image over input's extent with change(CIPixel& premultiplied, x, y) done to every pixel.
template <typename Change>
CIImageRef CIPointImage(const CIImageRef& input, Change change)
{
    return std::make_shared<CIImage>(
        input->extent(),
        [input, change](QRect area) {
            CIBitmap band = input->render(area);
            CIChangeBitmap(band, change);
            return band;
        },
        input->reach());
}

// The pixel unpremultiplied (transparent stays zero).
inline CIPixel CIUnpremultiply(const CIPixel& p)
{
    return p.a > 0 ? CIPixel{p.r / p.a, p.g / p.a, p.b / p.a, p.a} : CIPixel{};
}

// The input image with each pixel's colour through recolour(CIPixel&), which sees
// and changes the unpremultiplied r, g, b (as an opaque pixel, so that its
// luminance is that of the colour); transparent pixels stay as they are.
template <typename Recolour>
CIImageRef CIRecolouredImage(const CIImageRef& input, Recolour recolour)
{
    return CIPointImage(input, [recolour](CIPixel& p, int, int) {
        if (p.a <= 0)
            return;
        if (p.a == 1) {
            recolour(p);
            return;
        }
        CIPixel c = CIUnpremultiply(p);
        c.a = 1;
        recolour(c);
        p = {c.r * p.a, c.g * p.a, c.b * p.a, p.a};
    });
}

// The matrix taking channel k of a colour c to keep[k] · c[k] + mix[k] · (grey · c) + offset[k]:
// a share of itself, a share of a weighted grey and a constant.
using CIChannels = std::array<float, 3>;
inline CIColorMatrix CIMixingMatrix(CIChannels keep, CIChannels mix, CIChannels grey, CIChannels offset)
{
    CIColorMatrix m{};
    for (std::size_t k = 0; k < 3; ++k) {
        for (std::size_t c = 0; c < 3; ++c)
            m[k][c] = mix[k] * grey[c] + (k == c ? keep[k] : 0.0f);
        m[k][3] = offset[k];
    }
    return m;
}

// The curve at every 8-bit level of each channel, in the working space.
using CIChannelLevels = std::array<std::array<float, 256>, 3>;

// A picture's area with its opaque pixels through the level tables and the
// others through curved(CIPixel& premultiplied).
template <typename Curved>
CIBitmap CICurvedPicture(const QImage& picture, QRect area, const CIChannelLevels& t, Curved curved)
{
    const QRect whole(0, 0, picture.width(), picture.height()), inside = area & whole;
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    CIBitmap out(area);
    forEachRowBand(inside.height(), inside.width(), [&](int first, int last) {
        for (int j = first; j < last; ++j) {
            const int y = inside.top() + j;
            const uchar* line = picture.constScanLine(whole.height() - 1 - y);
            CIPixel* to = out.row(y - area.top()) + (inside.left() - area.left());
            for (int i = 0; i < inside.width(); ++i) {
                if (grey) {
                    const uchar g = line[inside.left() + i];
                    to[i] = {t[0][g], t[1][g], t[2][g], 1};
                    continue;
                }
                const QRgb word = reinterpret_cast<const QRgb*>(line)[inside.left() + i];
                if (qAlpha(word) == 255) {
                    to[i] = {t[0][qRed(word)], t[1][qGreen(word)], t[2][qBlue(word)], 1};
                } else {
                    to[i] = CIWorkingPixel(word);
                    curved(to[i]);
                }
            }
        }
    });
    out.setCoveredRect(whole);
    return out;
}

// Each unpremultiplied channel k through curve(value, k) on its own, its
// result taken as a float. Opaque pixels of a picture go through a table of
// its 256 levels per channel. A template, so that the curve is inlined.
template <typename Curve>
CIImageRef CIChannelImage(const CIImageRef& input, Curve curve)
{
    const auto curved = [curve](CIPixel& p) {
        if (p.a <= 0)
            return;
        const CIPixel c = CIUnpremultiply(p);
        p = {float(curve(c.r, 0)) * p.a, float(curve(c.g, 1)) * p.a, float(curve(c.b, 2)) * p.a, p.a};
    };
    const QImage* picture = input->devicePixels();
    if (!picture)
        return CIPointImage(input, [curved](CIPixel& p, int, int) { curved(p); });
    auto tables = std::make_shared<CIChannelLevels>();
    for (int k = 0; k < 3; ++k)
        for (int level = 0; level < 256; ++level)
            (*tables)[std::size_t(k)][std::size_t(level)] = float(curve(CIDecodedLevel(level), k));
    return std::make_shared<CIImage>(input->extent(), [input, picture, tables, curved](QRect area) {
        return CICurvedPicture(*picture, area, *tables, curved);
    });
}

// An unbounded image: each pixel centre p samples the input at the position
// map(p, q) stores in q, or has nothing where map answers false.
template <typename Map>
CIImageRef CIWarpImage(const CIImageRef& input, Map map)
{
    return std::make_shared<CIImage>(CIRectInfinite(), [input, map](QRect area) {
        const CISampler& source = input->sampler();
        CIBitmap out(area);
        std::vector<float>& coverage = out.coveragePlane();
        forEachRowBand(area.height(), area.width(), [&](int first, int last) {
            for (int j = first; j < last; ++j) {
                CIPixel* row = out.row(j);
                float* covered = coverage.data() + std::size_t(j) * std::size_t(area.width());
                for (int i = 0; i < area.width(); ++i) {
                    CGPoint q{};
                    covered[i] = 0;
                    if (map(CGPoint{area.x() + i + 0.5, area.y() + j + 0.5}, q))
                        row[i] = source.sample(q.x, q.y, &covered[i]);
                }
            }
        });
        return out;
    });
}

// Reads of a band with the coordinates clamped into its area: the border pixels repeated outward.
inline CIPixel CIClampedAt(const CIBitmap& band, int x, int y)
{
    const QRect& a = band.area();
    return band.at(std::clamp(x, a.left(), a.right()), std::clamp(y, a.top(), a.bottom()));
}

// A value of every pixel of a band, worked out once for the taps of a
// neighbourhood; reads outside the band repeat its border.
template <typename Value>
class CIClampedPlane {
public:
    template <typename ValueOf>
    CIClampedPlane(const CIBitmap& band, ValueOf valueOf) : area_(band.area())
    {
        values_.resize(std::size_t(std::max(0, area_.width())) * std::size_t(std::max(0, area_.height())));
        forEachRowBand(area_.height(), area_.width(), [&](int first, int last) {
            for (int j = first; j < last; ++j) {
                const CIPixel* row = band.row(j);
                Value* to = values_.data() + std::size_t(j) * std::size_t(area_.width());
                for (int i = 0; i < area_.width(); ++i)
                    to[i] = valueOf(row[i]);
            }
        });
    }
    Value at(int x, int y) const
    {
        if (values_.empty())
            return {};
        const int i = std::clamp(x, area_.left(), area_.right()) - area_.left();
        const int j = std::clamp(y, area_.top(), area_.bottom()) - area_.top();
        return values_[std::size_t(j) * std::size_t(area_.width()) + std::size_t(i)];
    }

private:
    QRect area_;
    std::vector<Value> values_;
};

// How far the noise reduction reads beyond a pixel.
int CINoiseReductionReach();
// Smooths changes of luminance below the noise level (a local blur of σ = 1,
// within the picture) and sharpens the rest by sharpness; premultiplied,
// alpha included. The band holds area grown by CINoiseReductionReach().
CIBitmap CINoiseReduction(const CIBitmap& band, QRect area, double level, double sharpness);

// The Sobel gradient of a scalar field at (x, y), y up, scaled so that a ramp of slope s gives s.
template <typename Field>
CGPoint CISobel(Field f, int x, int y)
{
    const double gx =
        (f(x + 1, y - 1) + 2 * f(x + 1, y) + f(x + 1, y + 1)) - (f(x - 1, y - 1) + 2 * f(x - 1, y) + f(x - 1, y + 1));
    const double gy =
        (f(x - 1, y + 1) + 2 * f(x, y + 1) + f(x + 1, y + 1)) - (f(x - 1, y - 1) + 2 * f(x, y - 1) + f(x + 1, y - 1));
    return {gx / 8, gy / 8};
}

// A fixed value in [0, 1) for a lattice cell and a salt.
double CIHashUnit(int i, int j, std::uint32_t salt);

// The length of a vector (plain square root: the overflow care of hypot costs too much per pixel).
inline double CILength(CGPoint v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A turn counter-clockwise by an angle, its cosine and sine worked out once
// for filters that turn every pixel by the same angle.
struct CITurn {
    explicit CITurn(double angle) : cos(std::cos(angle)), sin(std::sin(angle)) {}
    CGPoint operator()(CGPoint p) const { return {cos * p.x - sin * p.y, sin * p.x + cos * p.y}; }
    double cos, sin;
};

// A point turned counter-clockwise by angle about the origin.
inline CGPoint CIRotate(CGPoint p, double angle) { return CITurn(angle)(p); }

// A centre further than this from the origin lies as far as any: held there,
// so that the cell and pixel numbers worked out from it stay in 32 bits.
inline constexpr double kCIFarthestCentre = 1e7;
inline CGPoint CICentre(const CIFilterInputs& in)
{
    const CIVector c = in.vector("inputCenter");
    return {std::clamp(c.x, -kCIFarthestCentre, kCIFarthestCentre),
            std::clamp(c.y, -kCIFarthestCentre, kCIFarthestCentre)};
}
inline CIValue CIVectorValue(CGFloat x, CGFloat y) { return CIVector{x, y, 0, 0}; }
