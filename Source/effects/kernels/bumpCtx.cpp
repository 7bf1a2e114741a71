/*
 * Runs CIBumpDistortion with size-relative centre and radius.
 */
#include "effects/kernels/bumpCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void BUMPCTX_BUMPFX(CGContext* context, double a, double b, double c, double d)
{
    const CIKernelFrame f(context);
    // A width of 1000 and c = 50 give a radius of about 353.6; d = 50 gives scale 0, no bulge.
    applyCoreImageFilter(
        context, "CIBumpDistortion",
        {{"inputCenter", f.centre(a, b)}, {"inputRadius", c / 100 * f.lengthScale}, {"inputScale", d / 100 * 2 - 1}});
}
