#include "effects/kernels/bwPlusOneCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"

#include <cmath>
#include <cstdlib>

void BWPLUSONECTX_BWPLUSONEFX(CGContext* context, float t, float r, float g, float b)
{
    if (!fxFinite(t, r, g, b))
        return;
    const int kr = int(std::lround(255 * r)), kg = int(std::lround(255 * g)), kb = int(std::lround(255 * b));
    const int tolerance = int(t / 100 * 255);
    fxForEachPixel(context, [=](pixRec& p) {
        if (std::abs(kr - p.r) <= tolerance && std::abs(kg - p.g) <= tolerance && std::abs(kb - p.b) <= tolerance)
            return;
        const auto grey = static_cast<unsigned char>((p.r + p.g + p.b) / 3);
        p.r = p.g = p.b = grey;
    });
}
