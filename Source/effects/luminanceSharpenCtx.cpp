/*
 * Runs Core Image's luminance sharpening; a = 100 gives a sharpness of 2.
 */
#include "effects/luminanceSharpenCtx.h"

#include "effects/coreImageKernel.h"

void LUMINANCESHARPENCTX_LUMINANCESHARPENFX(CGContext* context, double a)
{
    applyCoreImageFilter(context, "CISharpenLuminance", {{"inputSharpness", a / 50}});
}
