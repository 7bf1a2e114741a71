/*
 * Scales the sliders for Core Image's noise reduction: noise level 0 to 0.5, sharpness 0 to 2.
 */
#include "effects/kernels/noiseReductionCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void NOISEREDUCTIONCTX_REDUCENOISEFX(CGContext* context, double a, double b)
{
    applyCoreImageFilter(context, "CINoiseReduction", {{"inputNoiseLevel", a / 200}, {"inputSharpness", b / 50}});
}
