/*
 * Maps a to exposure stops: 0 gives −1, 50 gives 0, 100 gives +1.
 */
#include "effects/exposureAdjustCtx.h"

#include "effects/coreImageKernel.h"

void EXPOSUREADJUSTCTX_EXPOSUREADJUSTFX(CGContext* context, float a)
{
    applyCoreImageFilter(context, "CIExposureAdjust", {{"inputEV", a / 50.0 - 1}});
}
