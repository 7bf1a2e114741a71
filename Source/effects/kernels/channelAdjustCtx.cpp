/*
 * Scales red, green and blue separately, so 100 leaves a channel alone and 0 clears it.
 */
#include "effects/kernels/channelAdjustCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"

void CHANNELADJUSTCTX_CHANNELADJUSTCTXWITHDELTA(CGContext* context, double a, double b, double c)
{
    if (!fxFinite(a, b, c))
        return;
    const double kr = a / 100, kg = b / 100, kb = c / 100;
    fxForEachPixel(context, [kr, kg, kb](pixRec& px) {
        // With b = 150, green 200 would become 300 and is held at the pixel's alpha.
        px.r = fxLevel(px.r * kr, px.a), px.g = fxLevel(px.g * kg, px.a), px.b = fxLevel(px.b * kb, px.a);
    });
}
