/*
 * Hands the slider to Core Image's luminance sharpening as a sharpness of 0 to 2.
 */
#include "effects/kernels/luminanceSharpenCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void LUMINANCESHARPENCTX_LUMINANCESHARPENFX(CGContext* context, double a)
{
    applyCoreImageFilter(context, "CISharpenLuminance", {{"inputSharpness", a / 50}});
}
