/*
 * Reads an image's pixels at fractional positions, whichever way the image is stored.
 * CISampler::of picks the storage: the 8-bit picture, a held float bitmap, or a half-float copy
 * rendered in the constructor. The shared template turns a position into bilinear taps and fetches
 * each through the storage's inside(), which checks no bounds. So the template must first either
 * test the tap against the area, giving an empty pixel outside, or wrap it into the area.
 */
#include "platform/coreimage/CISampler.h"

#include "platform/coreimage/CIColorSpace.h"
#include "platform/coreimage/CIHalf.h"
#include "platform/quartz/PixelRows.h"

namespace {

int wrapped(int i, int origin, int size)
{
    // The remainder takes the sign of its left side, so a negative k is moved up by one size: with
    // origin 0 and size 4, i = -1 gives k = -1 and column 3. The size must be positive.
    const int k = (i - origin) % size;
    return origin + (k < 0 ? k + size : k);
}

// Each sampler answers pixel() from its own storage; the sampling is written once.
template <typename Self>
class SamplerOf : public CISampler {
public:
    using CISampler::CISampler;

    CIPixel sample(double x, double y, float* coverage) const override
    {
        const CIBilinearTaps taps(x, y);
        if (coverage)
            *coverage = taps.inside(area_);
        return taps.mix([this](int i, int j) { return self().at(i, j); });
    }

    CIPixel sampleRepeated(double x, double y) const override
    {
        const CIBilinearTaps taps(x, y);
        const int w = area_.width(), h = area_.height();
        // An empty area would make wrapped() divide by zero.
        if (w <= 0 || h <= 0)
            return {};
        // Each tap wraps on its own, so a read on the right edge blends the last column with the
        // first and the repeats join without a gap.
        return taps.mix(
            [&](int i, int j) { return self().inside(wrapped(i, area_.left(), w), wrapped(j, area_.top(), h)); });
    }

    CIPixel pixel(int x, int y) const override { return self().at(x, y); }

protected:
    CIPixel at(int x, int y) const { return area_.contains(x, y) ? self().inside(x, y) : CIPixel{}; }

private:
    // Valid only while Self is the class that derives from SamplerOf<Self>; the taps then reach
    // the storage without a virtual call.
    const Self& self() const { return static_cast<const Self&>(*this); }
    friend Self;
};

// The 8-bit picture itself, y up.
class DeviceSampler final : public SamplerOf<DeviceSampler> {
public:
    explicit DeviceSampler(const QImage& image)
        : SamplerOf(QRect(0, 0, image.width(), image.height())), image_(image),
          grey_(image.format() == QImage::Format_Grayscale8)
    {}
    CIPixel inside(int x, int y) const
    {
        // Scan lines run from the top down, so y = 0 reads the last one.
        const uchar* line = image_.constScanLine(image_.height() - 1 - y);
        if (grey_) {
            const float g = CIDecodedLevel(line[x]);
            return {g, g, g, 1};
        }
        return CIWorkingPixel(reinterpret_cast<const QRgb*>(line)[x]);
    }
    using SamplerOf::at;

private:
    // Held by reference, so the image must outlive the sampler.
    const QImage& image_;
    bool grey_;
};

// A bitmap held in working floats (an image made from one).
class BitmapSampler final : public SamplerOf<BitmapSampler> {
public:
    // The base is initialised before the member, so the area is read before the pointer is moved
    // from.
    explicit BitmapSampler(std::shared_ptr<const CIBitmap> bitmap)
        : SamplerOf(bitmap->area()), bitmap_(std::move(bitmap))
    {}
    CIPixel inside(int x, int y) const { return bitmap_->at(x, y); }
    using SamplerOf::at;

private:
    std::shared_ptr<const CIBitmap> bitmap_;
};

// Any other bounded image, rendered over its extent into half floats.
class HalfSampler final : public SamplerOf<HalfSampler> {
public:
    explicit HalfSampler(const CIImage& image) : SamplerOf(image.pixelExtent())
    {
        const int w = area_.width(), h = area_.height();
        pixels_.resize(std::size_t(w) * std::size_t(h) * 4);
        // Bands hold about a million pixels, which limits the full-float memory in use at once: a
        // width of 4000 gives 262 rows. Very wide images still get one row, and an empty width
        // does not divide by zero.
        const int bandRows = std::max(1, (1 << 20) / std::max(1, w));
        for (int y = 0; y < h; y += bandRows) {
            const CIBitmap band = image.render(QRect(area_.left(), area_.top() + y, w, std::min(bandRows, h - y)));
            forEachRowBand(band.height(), w, [&](int first, int last) {
                for (int j = first; j < last; ++j) {
                    const CIPixel* in = band.row(j);
                    // The row counts from the top of the whole extent (y + j), not of the band, so
                    // each row fills its own part of pixels_.
                    CIHalf* out = pixels_.data() + (std::size_t(y + j) * std::size_t(w)) * 4;
                    for (int i = 0; i < w; ++i) {
                        out[4 * i] = CIHalfFromFloat(in[i].r), out[4 * i + 1] = CIHalfFromFloat(in[i].g);
                        out[4 * i + 2] = CIHalfFromFloat(in[i].b), out[4 * i + 3] = CIHalfFromFloat(in[i].a);
                    }
                }
            });
        }
    }
    CIPixel inside(int x, int y) const
    {
        const CIHalf* p =
            pixels_.data()
            + (std::size_t(y - area_.top()) * std::size_t(area_.width()) + std::size_t(x - area_.left())) * 4;
        return {CIHalfToFloat(p[0]), CIHalfToFloat(p[1]), CIHalfToFloat(p[2]), CIHalfToFloat(p[3])};
    }
    using SamplerOf::at;

private:
    std::vector<CIHalf> pixels_;
};

} // namespace

std::unique_ptr<CISampler> CISampler::of(const CIImage& image)
{
    if (const QImage* device = image.devicePixels())
        return std::make_unique<DeviceSampler>(*device);
    if (image.heldBitmap())
        return std::make_unique<BitmapSampler>(image.heldBitmap());
    // Renders the whole extent at once, so the image must be bounded.
    return std::make_unique<HalfSampler>(image);
}
