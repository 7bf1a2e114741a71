/*
 * Passes the sliders to Core Image's pinch filter; the radius follows the bitmap's length scale,
 * the strength runs 0 to 1.
 */
#include "effects/kernels/pinchCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void PINCHCTX_PINCHFX(CGContext* context, double a, double b, double c, double d)
{
    const CIKernelFrame f(context);
    applyCoreImageFilter(
        context, "CIPinchDistortion",
        {{"inputCenter", f.centre(a, b)}, {"inputRadius", c / 100 * f.lengthScale}, {"inputScale", d / 100}});
}
