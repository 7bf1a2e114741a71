/*
 * Turns each pixel into the scaled distance of its grey from a pivot level.
 */
#include "effects/kernels/brtPointCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "effects/kernels/tonalPivot.h"
#include "platform/quartz/CGContext.h"

#include <cmath>

void BRTPOINTCTX_BRTPOINTFX(CGContext* context, float a, float b)
{
    if (!fxFinite(a, b))
        return;
    const tonalPivot<float> pivot = makeTonalPivot(a, b);
    const double k = pivot.factor;
    const int p = pivot.level;
    fxForEachPixel(context, [k, p](pixRec& px) {
        const int grey = (px.r + px.g + px.b) / 3;
        // Without abs, greys below p would be cut to black. With p = 127 and k = 6, greys 124 and
        // 130 both give 18.
        px.r = px.g = px.b = fxLevel(std::abs((grey - p) * k), px.a);
    });
}
