/*
 * Makes images that are rendered lazily from a widened band of their input, and supplies the noise
 * reduction and the lattice hash. A rendered area pulls its band from the input first, then make
 * turns that band into the output.
 */
#include "platform/coreimage/CIFilterKit.h"

#include <algorithm>
#include <vector>

namespace {

double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

CIImageRef CIAreaImage(const CIImageRef& input, CIAreaFilter how,
                       std::function<CIBitmap(const CIBitmap& band, QRect area)> make)
{
    const QRect extent = input->pixelExtent();
    return std::make_shared<CIImage>(
        input->extent(),
        [input, how, make, extent](QRect area) {
            QRect grown = area.adjusted(-how.grow, -how.grow, how.grow, how.grow);
            if (how.clipToExtent && !extent.isEmpty())
                grown &= extent;
            // When the clip leaves nothing, the unclipped area is rendered instead, so make still
            // gets a band of the size asked for.
            const CIBitmap band = input->render(grown.isEmpty() ? area : grown);
            CIBitmap out = make(band, area);
            if (!how.ownCoverage)
                out.copyCoverage(band);
            return out;
        },
        input->reach() + how.grow);
}

int CINoiseReductionReach() { return CIBlurReach(1); }

CIBitmap CINoiseReduction(const CIBitmap& band, QRect area, double level, double sharpness)
{
    const CIBitmap blurred = CIBlurredWithin(band, area, 1);
    CIBitmap out(area);
    CIFillBitmap(out, [&](int x, int y) {
        const CIPixel c = band.at(x, y), b = blurred.at(x, y);
        const double delta = std::abs(CILuminance(c) - CILuminance(b));
        // Level 0 would make both edges equal and divide by zero, hence the fixed weight. With
        // level 0.02, a delta of 0.03 gives t = 0.5 and an even mix of blurred and sharpened.
        const auto w = float(level > 0 ? smoothstep(level, 2 * level, delta) : 1);
        const CIPixel sharp = c + (c + b * -1) * float(sharpness);
        return b + (sharp + b * -1) * w;
    });
    out.copyCoverage(band);
    return out;
}

double CIHashUnit(int i, int j, std::uint32_t salt)
{
    std::uint32_t h = std::uint32_t(i) * 0x8da6b343u ^ std::uint32_t(j) * 0xd8163841u ^ salt * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // The top 24 bits over 2^24 stay below 1: at most 16777215 / 16777216.
    return double(h >> 8) / double(1u << 24);
}
