/*
 * Maps the slider linearly to Core Image's posterize levels, unrounded: 50 gives 16, 10 gives 4.8.
 */
#include "effects/kernels/posterizeCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void POSTERIZECTX_POSTERIZEFX(CGContext* context, float a)
{
    applyCoreImageFilter(context, "CIColorPosterize", {{"inputLevels", a / 100.0 * 28 + 2}});
}
