/*
 * Recolours a bitmap by grey level through a gradient. Each effect picks its colour stops and
 * turns its sliders into a dissolve and a brightness offset. The shared mapper computes all 256
 * gradient colours once, then replaces each pixel by the entry for its grey, so the interpolation
 * is not repeated per pixel.
 */
#include "effects/kernels/rainbowCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"

#include <algorithm>
#include <initializer_list>

namespace {

pixRec stop(unsigned char r, unsigned char g, unsigned char b)
{
    pixRec colour{};
    colour.a = 255, colour.r = r, colour.g = g, colour.b = b;
    return colour;
}

// Takes at most as many stops as the array holds, since the copy does not check; unused places
// stay zero.
PixRecArray palette(std::initializer_list<pixRec> stops)
{
    PixRecArray colours{};
    std::copy(stops.begin(), stops.end(), colours.begin());
    return colours;
}

// Six stops alternating between two colours.
PixRecArray alternating(const pixRec& first, const pixRec& second)
{
    return palette({first, second, first, second, first, second});
}

void mapThroughGradient(CGContext* context, const PixRecArray& stops, SInt16 n, double dissolve, int offset)
{
    if (!fxIsPixelBitmap(context))
        return;
    std::array<pixRec, 256> table;
    for (int i = 0; i < 256; ++i)
        table[std::size_t(i)] = RAINBOWCTX_INDEX2COLORDISSOLVE(SInt16(i), stops, n, dissolve);
    fxForEachPixel(context, [&table, offset](pixRec& p) {
        const int grey = (p.r + p.g + p.b) / 3;
        // The offset is never negative, so only the upper end of the index needs holding.
        p = fxUnderAlpha(table[std::size_t(std::min(255, grey + offset))], p.a);
    });
}

int brightnessOffset(double s2)
{
    const double offset = s2 / 100 * 0.125 * 255;
    // The inner clamp makes a huge value fit an int before the conversion, the outer one gives the
    // final range. s2 = 100 comes to 31.875 and so 31.
    return std::clamp(int(std::clamp(offset, -1.0, 256.0)), 0, 255);
}

void mapSixStops(CGContext* context, const PixRecArray& stops, double s1, double s2)
{
    // A higher s1 means softer: 0 gives a dissolve of 1 and hard bands, 100 gives 0 and a
    // continuous ramp.
    mapThroughGradient(context, stops, 6, 1 - s1 / 100, brightnessOffset(s2));
}

} // namespace

pixRec RAINBOWCTX_INDEX2COLORDISSOLVE(SInt16 index, const PixRecArray& palette, SInt16 n, double dissolve)
{
    index = std::clamp<SInt16>(index, 0, 255);
    n = std::min<SInt16>(n, SInt16(palette.size()));
    if (n < 2)
        return stop(static_cast<unsigned char>(index), static_cast<unsigned char>(index),
                    static_cast<unsigned char>(index));
    // 256, not 255: f stays below 1, so the segment is at most the last one.
    const double f = index / 256.0, step = 1.0 / (n - 1);
    // With 6 stops, index 128 gives f = 0.5 and a step of 0.2, so i = 2 and frac = 0.5, halfway
    // from stop 2 to stop 3.
    const int i = int(f / step);
    const double frac = (f - i * step) / step;
    const double held = dissolve / 2;
    const pixRec& from = palette[std::size_t(i)];
    const pixRec& to = palette[std::size_t(i + 1)];
    // This can hold only while held is below one half, so the division below never meets zero.
    // With a dissolve of 1 every index takes the nearer stop's solid colour.
    if (held < frac && frac < 1 - held) {
        const double t = (frac - held) / (1 - 2 * held);
        auto ramp = [t](int a, int b) { return static_cast<unsigned char>(int(a + (b - a) * t)); };
        return stop(ramp(from.r, to.r), ramp(from.g, to.g), ramp(from.b, to.b));
    }
    const pixRec& solid = frac < 0.5 ? from : to;
    return stop(solid.r, solid.g, solid.b);
}

void RAINBOWCTX_PHOTOPAPERFX(CGContext* context, double s)
{
    if (!fxFinite(s))
        return;
    // Here the slider is the dissolve itself, so a higher s is harder: at 100, greys below 128
    // turn black and the rest white.
    mapThroughGradient(context, palette({stop(0, 0, 0), stop(255, 255, 255)}), 2, s / 100, 0);
}

void RAINBOWCTX_QUICKSILVERFX(CGContext* context, double s1, double s2)
{
    // A NaN would survive the clamps in brightnessOffset and reach its integer conversion.
    if (!fxFinite(s1, s2))
        return;
    mapSixStops(context, alternating(stop(0, 0, 0), stop(255, 255, 255)), s1, s2);
}

void RAINBOWCTX_QUICKGOLDFX(CGContext* context, double s1, double s2)
{
    if (!fxFinite(s1, s2))
        return;
    mapSixStops(context, alternating(stop(0, 0, 0), stop(245, 164, 10)), s1, s2);
}

void RAINBOWCTX_FUNKYFX(CGContext* context, double s1, double s2)
{
    if (!fxFinite(s1, s2))
        return;
    mapSixStops(context,
                palette({stop(255, 0, 0), stop(255, 255, 0), stop(0, 255, 0), stop(0, 255, 255), stop(0, 0, 255),
                         stop(255, 0, 255)}),
                s1, s2);
}
