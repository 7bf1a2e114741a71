/*
 * Runs CIPixellate with a centre and cell side worked out from percentages.
 */
#include "effects/kernels/CIpixellateCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void CIPIXELLATECTX_CIPIXELLATEFX(CGContext* context, double a, double b, double c)
{
    const CIKernelFrame f(context);
    // The side ignores the bitmap's size: c = 50 gives 50.5 pixels.
    applyCoreImageFilter(context, "CIPixellate", {{"inputCenter", f.centre(a, b)}, {"inputScale", c / 100 * 99 + 1}});
}
