/*
 * Scales the sliders to the inputs of Core Image's linear bump filter.
 */
#include "effects/kernels/linearBumpCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void LINEARBUMPCTX_LINEARBUMPFX(CGContext* context, double a, double b, double c, double d, double e)
{
    const CIKernelFrame f(context);
    // The scale is centred on the slider's middle: d = 0 gives -1, 50 gives 0, 100 gives 1.
    applyCoreImageFilter(context, "CIBumpDistortionLinear",
                         {{"inputCenter", f.centre(a, b)},
                          {"inputRadius", c / 100 * f.lengthScale},
                          {"inputScale", d / 100 * 2 - 1},
                          {"inputAngle", e / 100 * 6.28}});
}
