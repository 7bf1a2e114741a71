/*
 * Runs CIDotScreen with the inputs angledScreenInputs builds from the bitmap's measures and the
 * five values.
 */
#include "effects/kernels/dotScreenCtx.h"

#include "effects/kernels/halftoneScreen.h"
#include "platform/quartz/CGContext.h"

void DOTSCREENCTX_DOTSCREENFX(CGContext* context, float a, float b, float c, float d, float e)
{
    const CIKernelFrame f(context);
    applyCoreImageFilter(context, "CIDotScreen", angledScreenInputs(f, a, b, c, d, e));
}
