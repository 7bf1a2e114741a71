/*
 * Runs the hatched screen filter with its centre, cell width, angle and sharpness built by the
 * shared screen helper.
 */
#include "effects/kernels/hatchScreenCtx.h"

#include "effects/kernels/halftoneScreen.h"
#include "platform/quartz/CGContext.h"

void HATCHSCREENCTX_HATCHSCREENFX(CGContext* context, float a, float b, float c, float d, float e)
{
    const CIKernelFrame f(context);
    applyCoreImageFilter(context, "CIHatchedScreen", angledScreenInputs(f, a, b, c, d, e));
}
