/*
 * Runs Core Image's unsharp mask with both sliders divided by 10, so 25 gives 2.5.
 */
#include "effects/kernels/unsharpenMaskCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void UNSHARPENMASKCTX_UNSHARPENMASKFX(CGContext* context, double a, double b)
{
    applyCoreImageFilter(context, "CIUnsharpMask", {{"inputRadius", a / 10}, {"inputIntensity", b / 10}});
}
