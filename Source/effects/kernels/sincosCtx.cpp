/*
 * Maps levels through the absolute value of a sine where a pixel's average lies in a band. Both
 * kernels turn away non-finite sliders, then build one sineBand and share its test and curve; the
 * grey one feeds it the average, the colour one each channel.
 */
#include "effects/kernels/sincosCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"

#include <cmath>
#include <numbers>

namespace {

// The limits are turned from percent into levels once: lo = 20 becomes 51. With lo above hi the
// band holds nothing.
struct sineBand {
    long double frequency;
    float lo, hi;
    sineBand(float a, float lo, float hi)
        : frequency(std::numbers::pi_v<long double> * a / 100), lo(lo * 255 / 100), hi(hi * 255 / 100)
    {}
    bool contains(double v) const { return lo <= v && v <= hi; }
    double level(float phase, double v) const
    {
        // With a = 100, phase 0 and v = 127.5 the sine's argument is π / 2, which gives the peak,
        // 255.
        return double(255 * std::fabs(std::sin(frequency * (phase / 100.0L + v / 255.0L))));
    }
};

double average(const pixRec& px) { return (px.r + px.g + px.b) / 3.0; }

} // namespace

void SINCOSCTX_SINBRTFX(CGContext* context, float a, float b, float lo, float hi)
{
    if (!fxFinite(a, b, lo, hi))
        return;
    const sineBand band(a, lo, hi);
    fxForEachPixel(context, [&band, b](pixRec& px) {
        double v = average(px);
        if (band.contains(v))
            v = band.level(b, v);
        // Pixels outside the band turn grey too, at their unmapped average.
        px.r = px.g = px.b = fxLevel(v, px.a);
    });
}

void SINCOSCTX_SINCOLORFX(CGContext* context, float a, float pr, float pg, float pb, float lo, float hi)
{
    if (!fxFinite(a, pr, pg, pb, lo, hi))
        return;
    const sineBand band(a, lo, hi);
    fxForEachPixel(context, [&band, pr, pg, pb](pixRec& px) {
        if (!band.contains(average(px)))
            return;
        px.r = fxLevel(band.level(pr, px.r), px.a);
        px.g = fxLevel(band.level(pg, px.g), px.a);
        px.b = fxLevel(band.level(pb, px.b), px.a);
    });
}
