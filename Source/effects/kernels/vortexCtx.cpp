/*
 * Runs Core Image's vortex distortion with sliders scaled to the context's frame.
 */
#include "effects/kernels/vortexCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void VORTEXCTX_VORTEXFX(CGContext* context, double a, double b, double c, double d)
{
    const CIKernelFrame f(context);
    // The angle runs from -94.25 at d = 0 to 94.25 at 100, so the slider's halves turn opposite
    // ways.
    applyCoreImageFilter(context, "CIVortexDistortion",
                         {{"inputCenter", f.centre(a, b)},
                          {"inputRadius", c / 100 * f.lengthScale},
                          {"inputAngle", d / 100 * 188.5 - 94.25}});
}
