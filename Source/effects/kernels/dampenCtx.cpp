/*
 * Runs CIGloom with a width-relative radius and an intensity from 0 to 1.
 */
#include "effects/kernels/dampenCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void DAMPENCTX_DAMPENFX(CGContext* context, double a, double b)
{
    const CIKernelFrame f(context);
    // The radius is still 1 pixel at a = 0.
    applyCoreImageFilter(context, "CIGloom",
                         {{"inputRadius", a / 100 * f.lengthScale / 10 + 1}, {"inputIntensity", b / 100}});
}
