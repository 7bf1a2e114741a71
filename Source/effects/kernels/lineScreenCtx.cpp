/*
 * Passes the sliders through the shared angled-screen inputs, measured against the bitmap's frame,
 * to Core Image's line screen.
 */
#include "effects/kernels/lineScreenCtx.h"

#include "effects/kernels/halftoneScreen.h"
#include "platform/quartz/CGContext.h"

void LINESCREENCTX_LINESCREENFX(CGContext* context, float a, float b, float c, float d, float e)
{
    const CIKernelFrame f(context);
    applyCoreImageFilter(context, "CILineScreen", angledScreenInputs(f, a, b, c, d, e));
}
