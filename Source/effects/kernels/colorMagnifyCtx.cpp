/*
 * Builds one pivot per channel before the pixel loop, then stretches red, green and blue
 * independently, so unequal settings shift the hues.
 */
#include "effects/kernels/colorMagnifyCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "effects/kernels/tonalPivot.h"
#include "platform/quartz/CGContext.h"

void COLORMAGNIFYCTX_COLORMAGNIFYFX(CGContext* context, double a1, double b1, double a2, double b2, double a3,
                                    double b3)
{
    if (!fxFinite(a1, b1, a2, b2, a3, b3))
        return;
    const tonalPivot<double> red = makeTonalPivot(a1, b1), green = makeTonalPivot(a2, b2),
                             blue = makeTonalPivot(a3, b3);
    fxForEachPixel(context, [&](pixRec& px) {
        auto stretch = [&px](unsigned char c, const tonalPivot<double>& pivot) {
            // The difference is signed, so levels below the pivot move down: with level 127 and
            // factor 6, 120 becomes 85 and 100 falls below zero and is held at 0.
            return fxLevel((c - pivot.level) * pivot.factor + pivot.level, px.a);
        };
        px.r = stretch(px.r, red);
        px.g = stretch(px.g, green);
        px.b = stretch(px.b, blue);
    });
}
