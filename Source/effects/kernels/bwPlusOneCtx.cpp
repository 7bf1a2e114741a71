/*
 * Greys the pixels whose colour lies too far from a key colour and leaves the others untouched.
 */
#include "effects/kernels/bwPlusOneCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void BWPLUSONECTX_BWPLUSONEFX(CGContext* context, float t, float r, float g, float b)
{
    // Must come before the conversions below, as a value that is not finite has no int to become.
    if (!fxFinite(t, r, g, b))
        return;
    const int kr = int(std::lround(255 * r)), kg = int(std::lround(255 * g)), kb = int(std::lround(255 * b));
    // Beyond −1 … 255 every tolerance keeps all pixels or none; held there, it fits an int.
    const int tolerance = int(std::clamp(t / 100 * 255, -1.0f, 255.0f));
    fxForEachPixel(context, [=](pixRec& p) {
        // All three channels must pass: t = 10 gives a tolerance of 25, so one channel 26 away
        // greys the pixel.
        if (std::abs(kr - p.r) <= tolerance && std::abs(kg - p.g) <= tolerance && std::abs(kb - p.b) <= tolerance)
            return;
        // The sum is an int of at most 765, so the average fits a byte.
        const auto grey = static_cast<unsigned char>((p.r + p.g + p.b) / 3);
        p.r = p.g = p.b = grey;
    });
}
