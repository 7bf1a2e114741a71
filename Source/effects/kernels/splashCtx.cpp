/*
 * Runs Core Image's circle splash distortion with sliders scaled to the context's frame; c = 50
 * gives a radius of half lengthScale.
 */
#include "effects/kernels/splashCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void SPLASHCTX_SPLASHFX(CGContext* context, double a, double b, double c)
{
    const CIKernelFrame f(context);
    applyCoreImageFilter(context, "CICircleSplashDistortion",
                         {{"inputCenter", f.centre(a, b)}, {"inputRadius", c / 100 * f.lengthScale}});
}
