/*
 * Builds the grain on a separate copy and blends it back, so the context itself is written only by
 * the final draw.
 */
#include "effects/kernels/filmGrainCtx.h"

#include "effects/kernels/fxUtils.h"
#include "effects/kernels/gaussBlurCtx.h"
#include "effects/kernels/monochromeCtx.h"
#include "effects/kernels/pointillizeCtx.h"

void FILMGRAINCTX_FILMGRAINFX(CGContext* context, float a)
{
    if (!fxFinite(a))
        return;
    const CGImageRef grain = fxCreateTreatedCopy(context, [](CGContext* copy) {
        POINTILLIZECTX_POINTILLIZEFX(copy, 50, 50, 0);
        MONOCHROMECTX_MONOCHROMEFX(copy, 100, 1, 1, 1);
        GAUSSBLURCTX_GAUSSBLURFX(copy, 17);
    });
    // Slider 0 still draws at alpha 0.5 and 100 at alpha 1; a nil grain draws nothing.
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(context, grain, kCGBlendModeSoftLight, a / 200 + 0.5f);
}
