/*
 * Greys the pixels and stretches that grey about a pivot level taken from a, by a factor taken
 * from b.
 */
#include "effects/kernels/brtMagnifyCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "effects/kernels/tonalPivot.h"
#include "platform/quartz/CGContext.h"

void BRTMAGNIFYCTX_BRTMAGNIFYFX(CGContext* context, float a, float b)
{
    if (!fxFinite(a, b))
        return;
    const tonalPivot<float> pivot = makeTonalPivot(a, b);
    const double k = pivot.factor;
    const int p = pivot.level;
    fxForEachPixel(context, [k, p](pixRec& px) {
        const int grey = (px.r + px.g + px.b) / 3;
        // With a = 50 and b = 100, p is 127 and k is 6: in an opaque pixel grey 130 becomes 145
        // and grey 100 drops to 0.
        px.r = px.g = px.b = fxLevel((grey - p) * k + p, px.a);
    });
}
