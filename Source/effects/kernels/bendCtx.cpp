/*
 * Turns percentages into CICircularWrap inputs relative to the bitmap's size.
 */
#include "effects/kernels/bendCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void BENDCTX_BENDFX(CGContext* context, double a, double b, double c, double d)
{
    const CIKernelFrame f(context);
    // The radius never starts below 2 pixels at c = 0; a width of 1000 and c = 50 give about
    // 355.6.
    applyCoreImageFilter(context, "CICircularWrap",
                         {{"inputCenter", f.centre(a, b)},
                          {"inputRadius", c / 100 * f.lengthScale + 2},
                          {"inputAngle", d / 100 * 6.28}});
}
