/*
 * Maps the slider linearly to the gamma filter's power: 50 gives 0.5 × 2.9 + 0.1 = 1.55.
 */
#include "effects/kernels/gammaAdjustCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void GAMMAADJUSTCTX_GAMMAADJUSTFX(CGContext* context, float a)
{
    applyCoreImageFilter(context, "CIGammaAdjust", {{"inputPower", a / 100.0 * 2.9 + 0.1}});
}
