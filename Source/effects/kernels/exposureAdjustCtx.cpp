/*
 * Maps the slider linearly to stops for the exposure filter: 75 gives 75 / 50 − 1 = 0.5.
 */
#include "effects/kernels/exposureAdjustCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void EXPOSUREADJUSTCTX_EXPOSUREADJUSTFX(CGContext* context, float a)
{
    applyCoreImageFilter(context, "CIExposureAdjust", {{"inputEV", a / 50.0 - 1}});
}
