/*
 * Replaces each channel by its scaled distance from that channel's own pivot, with the three
 * pivots worked out once before the pixel loop.
 */
#include "effects/kernels/colorPointCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "effects/kernels/tonalPivot.h"
#include "platform/quartz/CGContext.h"

#include <cmath>

void COLORPOINTCTX_COLORPOINTFX(CGContext* context, double a1, double b1, double a2, double b2, double a3, double b3)
{
    if (!fxFinite(a1, b1, a2, b2, a3, b3))
        return;
    const tonalPivot<double> red = makeTonalPivot(a1, b1), green = makeTonalPivot(a2, b2),
                             blue = makeTonalPivot(a3, b3);
    fxForEachPixel(context, [&](pixRec& px) {
        auto distance = [&px](unsigned char c, const tonalPivot<double>& pivot) {
            // abs comes before the limiting, or everything below the pivot would turn black. With
            // level 127 and factor 6, both 117 and 137 give 60, if alpha allows.
            return fxLevel(std::abs((c - pivot.level) * pivot.factor), px.a);
        };
        px.r = distance(px.r, red);
        px.g = distance(px.g, green);
        px.b = distance(px.b, blue);
    });
}
