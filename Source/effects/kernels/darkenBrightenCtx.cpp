/*
 * Applies one gain and one offset to the three colour channels, gain first.
 */
#include "effects/kernels/darkenBrightenCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"

void DARKENBRIGHTENCTX_DARKENBRIGHTENFX(CGContext* context, float s1, float s2)
{
    if (!fxFinite(s1, s2))
        return;
    const double gain = 1 + (double(s1) - 50) / 50;
    const double offset = (double(s2) - 50) * 2 * 255 / 100;
    fxForEachPixel(context, [=](pixRec& p) {
        // With s1 = 75 and s2 = 60 the gain is 1.5 and the offset 51, so 100 becomes 201 in an
        // opaque pixel.
        for (unsigned char* c : {&p.r, &p.g, &p.b})
            *c = fxLevel(*c * gain + offset, p.a);
    });
}
